#!/usr/bin/env bash
# Crash recovery in a real window: an editor killed (SIGKILL) after a change
# leaves its document in the recovery folder; the next editor offers it,
# and Restore brings it back as a modified, untitled document. The same
# again with each editor the first process of a PID namespace of its own.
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

# Every run in a fresh PID namespace (a container, a sandboxed package) has
# the same process id: a run killed there is still offered to the next.
namespace=(unshare --pid --fork --kill-child)
"${namespace[@]}" true 2>/dev/null || namespace+=(--map-root-user)
if ! "${namespace[@]}" true 2>/dev/null; then
  echo "recovery: PID namespaces skipped: unshare may not make one here"
else
  start_program "${namespace[@]}" "$cutout"
  window=$(wait_window --onlyvisible --name "Cutout")
  pointer_to 118 120
  new_object "run"
  sleep 2
  ls "$XDG_STATE_HOME"/cutout/*.spf >/dev/null 2>&1 || fail "no recovery file was written in a namespace"
  stop_program

  start_program "${namespace[@]}" "$cutout"
  window=$(wait_window --onlyvisible --name "Cutout")
  pointer_to 320 150
  xdotool key Return
  sleep 0.5
  [[ $(xdotool getwindowname "$window") == "Cutout - untitled *" ]] ||
    fail "the second run in a namespace offered nothing: the title is \"$(xdotool getwindowname "$window")\""
  close_discarding "$wm_close" "$window"
  [[ $(program_status) == 0 ]] || fail "closing the editor gave status $(cat "$scratch/status")"
fi
echo "recovery: all passed"
