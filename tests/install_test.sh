#!/usr/bin/env bash
# `cmake --install` puts the editor, spftool, the editor's skin, its desktop
# entry and the sprite file type in place: the entry opens *.spf files in
# the editor and the MIME database knows the type; spftool runs from there
# without a display.
#
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d /tmp/install-test-XXXXXX)
trap 'rm -rf "$prefix"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >/dev/null
[[ -x "$prefix/bin/cutout" ]] || fail "no editor in bin/"
[[ -x "$prefix/bin/spftool" ]] || fail "no spftool in bin/"
env -u DISPLAY "$prefix/bin/spftool" --version | grep -q "^spftool " || fail "the installed spftool does not run"
[[ -f "$prefix/share/cutout/skins/default/skin.cfg" ]] || fail "no skin"
entry="$prefix/share/applications/cutout.desktop"
grep -qx "Exec=cutout %f" "$entry" || fail "the desktop entry does not pass the file"
grep -qx "MimeType=application/x-cutout-sprite;" "$entry" || fail "the desktop entry declares no sprite file type"
grep -q "application/x-cutout-sprite:\*\.spf" "$prefix/share/mime/globs2" ||
  fail "the MIME database does not map *.spf to the sprite file type"
echo "install: all passed"
