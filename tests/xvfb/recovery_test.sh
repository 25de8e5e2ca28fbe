#!/usr/bin/env bash
# Crash recovery in a real window: an editor killed (SIGKILL) after a change
# leaves its document in the recovery folder; the next editor offers it,
# and Restore brings it back as a modified, untitled document.
#
#   recovery_test.sh SOURCE_DIR CUTOUT WM_CLOSE
SOURCE_DIR=$1
cutout=$2
wm_close=$3
source "$SOURCE_DIR/tests/xvfb/session.sh"

start_xvfb
start_editor "autosave_seconds = 1"

new_object "walk"
sleep 2                 # past one autosave
[[ $(xdotool getwindowname "$window") == "Cutout - untitled *" ]] ||
  fail "the title is \"$(xdotool getwindowname "$window")\""
ls "$XDG_STATE_HOME"/cutout/*.spf >/dev/null 2>&1 || fail "no recovery file was written"
stop_program            # SIGKILL: nothing runs at its end

start_program "$cutout"
window=$(wait_window --onlyvisible --name "Cutout")
pointer_to 320 150
screenshot offered
xdotool key Return      # Restore has the focus
sleep 0.5
screenshot restored
[[ $(pixel restored 80 57) == "52,101,164" ]] || fail "the object list holds no restored object"
[[ $(xdotool getwindowname "$window") == "Cutout - untitled *" ]] ||
  fail "the restored document is titled \"$(xdotool getwindowname "$window")\""

close_discarding "$wm_close" "$window"
[[ $(program_status) == 0 ]] || fail "closing the editor gave status $(cat "$scratch/status")"
ls "$XDG_STATE_HOME"/cutout/*.spf >/dev/null 2>&1 && fail "a clean end left a recovery file"
echo "recovery: all passed"
