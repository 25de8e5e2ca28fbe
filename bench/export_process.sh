#!/usr/bin/env bash
# The strip export as a whole process, measured from outside: `spftool
# export FILE OUT.bmp` of the export benchmarks' small document (twenty
# 32 x 32 pictures, 256 frames of 200 x 160) beside plain_export, the same
# export written the plain way in C with Allegro's save_bmp. The two run in
# turn RUNS times in a scratch folder on disk (the writes reach the disk as
# they do for a user); prints the median wall, user and system seconds and
# minor page faults of each, and the plain program's median wall time over
# spftool's. Both must write the same picture.
#
#   bench/export_process.sh [BUILD] [RUNS]
#
# BUILD defaults to build/ of this checkout (spftool, small_parts_file and
# plain_export built there), RUNS to 10. TMPDIR chooses the scratch folder's
# place.
set -euo pipefail
SOURCE_DIR=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$SOURCE_DIR/build}")
runs=${2:-10}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"  # no allegro.cfg here: neither program reads settings
"$build/small_parts_file" parts.spf

# Appends "wall user sys faults" of one run of the command to FILE. The
# data the runs before left to write goes to the disk first, so that each
# program pays for its own writes only: plain_export leaves its 24 MB for
# the system to write later, which a sync of the next run would otherwise
# wait for too.
measure() {
  local file=$1
  shift
  sync
  /usr/bin/time -f '%e %U %S %R' -a -o "$file" "$@"
}

for ((i = 0; i < runs; ++i)); do
  measure ours.times "$build/spftool" export --quiet parts.spf ours.bmp
  measure plain.times "$build/plain_export" parts.spf plain.bmp
done
cmp -s ours.bmp plain.bmp || { echo "spftool and plain_export wrote different pictures" >&2; exit 1; }

# The median of column N of FILE.
median() {
  sort -g -k"$2","$2" "$1" | awk -v n="$2" '{ v[NR] = $n } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

printf '%-8s %8s %8s %8s %8s   (medians of %d runs)\n' program wall user sys faults "$runs"
for program in ours plain; do
  printf '%-8s %8s %8s %8s %8s\n' "$([[ $program == ours ]] && echo spftool || echo plain)" \
    "$(median $program.times 1)" "$(median $program.times 2)" "$(median $program.times 3)" "$(median $program.times 4)"
done
awk -v ours="$(median ours.times 1)" -v plain="$(median plain.times 1)" \
  'BEGIN { printf "speedup  %.2f (plain wall / spftool wall)\n", plain / ours }'
