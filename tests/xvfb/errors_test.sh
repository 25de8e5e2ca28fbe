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

# Allegro shows the message with xmessage, a child of the program, and
# waits until it is dismissed.
expect_message_box() {
  local message=$1 box viewer
  box=$(wait_window --onlyvisible --class xmessage)
  viewer=$(pgrep -P "$(pgrep -P "$(cat "$scratch/pid")")" xmessage) || fail "no xmessage under the program"
  tr '\0' ' ' <"/proc/$viewer/cmdline" | grep -qF -- "$message" ||
    fail "the message box says: $(tr '\0' ' ' <"/proc/$viewer/cmdline")"
  xdotool mousemove --window "$box" 5 5
  sleep 0.1
  xdotool key Return
  [[ $(program_status) == 1 ]] || fail "after \"$message\" the status is $(cat "$scratch/status"), not 1"
}

write_config color_depth=12
start_program "$gallery"
expect_message_box "Error: initializing graphics mode!"

write_config skin="$scratch/no-such-skin"
start_program "$gallery"
expect_message_box "Error: skin description file not found!"

echo "errors: all passed"
