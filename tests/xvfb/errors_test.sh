#!/usr/bin/env bash
# A kit that cannot be installed says why and ends with status 1: with no
# display at all (on the terminal), and with a display, in Allegro's message
# box, for a graphics mode that cannot be set and for a missing skin.
#
#   errors_test.sh SOURCE_DIR GALLERY
SOURCE_DIR=$1
gallery=$2
source "$SOURCE_DIR/tests/xvfb/session.sh"

write_config
start_program env -u DISPLAY "$gallery"
[[ $(program_status) == 1 ]] || fail "without a display the status is $(cat "$scratch/status"), not 1"
grep -q "^Error: initializing graphics mode!$" "$scratch/out" ||
  fail "without a display the program printed: $(cat "$scratch/out" "$scratch/err")"

start_xvfb

write_config color_depth=12
start_program "$gallery"
expect_message_box "Error: initializing graphics mode!"

write_config skin="$scratch/no-such-skin"
start_program "$gallery"
expect_message_box "Error: skin description file not found!"

echo "errors: all passed"
