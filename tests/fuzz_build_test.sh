#!/usr/bin/env bash
# The fuzz harnesses build with clang against the sprite core and the kit's
# pictures alone, and each runs over its seeds without a finding.
#
#   fuzz_build_test.sh SOURCE_DIR
set -euo pipefail
src=$1
scratch=$(mktemp -d /tmp/fuzz-build-XXXXXX)
trap 'rm -rf "$scratch"' EXIT

CC=clang CXX=clang++ cmake -S "$src" -B "$scratch/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCUTOUT_FUZZ=ON -DCUTOUT_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$scratch/build" -j2 --target fuzz_picture fuzz_sprite_file >/dev/null

# libFuzzer adds what it finds to the first folder it is given: a copy.
cp -r "$src/tests/sprite/sprite_seeds" "$scratch/seeds"
"$scratch/build/fuzz_sprite_file" -runs=20000 "$scratch/seeds" 2>"$scratch/sprite.log" ||
  { tail -30 "$scratch/sprite.log"; exit 1; }
mkdir "$scratch/pictures"
"$scratch/build/fuzz_picture" -runs=20000 "$scratch/pictures" 2>"$scratch/picture.log" ||
  { tail -30 "$scratch/picture.log"; exit 1; }
echo "fuzz harnesses: built and ran"
