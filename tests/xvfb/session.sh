# Helpers for the real-window tests, sourced by each of them: a private Xvfb
# display, the program under test in a scratch folder, xdotool input as the
# kit sees it, and screenshots read pixel by pixel.
#
# Every program runs under `timeout -s KILL` and is killed when the test
# ends: an Allegro program whose window is destroyed under it hangs on exit
# and ignores SIGTERM.

set -euo pipefail

scratch=$(mktemp -d /tmp/xvfb-test-XXXXXX)
# The editor's recovery files go to the scratch folder, never the user's.
export XDG_STATE_HOME="$scratch/state"
xvfb_pid=
watcher_pid=

finish() {
  stop_program
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  if [[ -n "${KEEP_SCRATCH:-}" ]]; then echo "kept $scratch" >&2; else rm -rf "$scratch"; fi
}
trap finish EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Starts Xvfb on a display number of this test's own and exports DISPLAY;
# its screen is 1024x768 unless a size is given ("2048x1536").
# The server keeps running as it is when its last client leaves (-noreset):
# by default it resets then, and a program connecting during the reset,
# right after the check below disconnected, is refused.
# Numbers come from the shell's pid rather than the lowest free one (what
# -displayfd picks): a server that another test is just shutting down keeps
# answering on its number for a moment after its lock is gone, and a program
# that connects to it then fails to open its window.
start_xvfb() {
  local size=${1:-1024x768} base=$((200 + $$ % 700)) n
  for n in $(seq "$base" $((base + 20))); do
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp -noreset >"$scratch/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local deadline=$((SECONDS + 10))
    while ((SECONDS < deadline)) && kill -0 "$xvfb_pid" 2>/dev/null; do
      # Ours once its lock names it and it answers.
      if [[ $(tr -d ' ' 2>/dev/null <"/tmp/.X$n-lock") == "$xvfb_pid" ]] && DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
        export DISPLAY=":$n"
        return
      fi
      sleep 0.05
    done
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  done
  cat "$scratch/xvfb.log" >&2
  fail "Xvfb did not start"
}

# Writes $scratch/allegro.cfg: a 640x480 window at 32 bits with the default
# skin, except for the "key=value" pairs given.
write_config() {
  declare -A kit=(
    [screen_width]=640 [screen_height]=480 [color_depth]=32 [fullscreen]=0
    [skin]="$SOURCE_DIR/skins/default"
  )
  local pair
  for pair in "$@"; do kit[${pair%%=*}]=${pair#*=}; done
  {
    echo "[kit]"
    for key in "${!kit[@]}"; do echo "$key = ${kit[$key]}"; done
  } >"$scratch/allegro.cfg"
}

# Starts a program in $scratch with its output in $scratch/out and
# $scratch/err; the id of its `timeout` lands in $scratch/pid and its exit
# status in $scratch/status.
start_program() {
  rm -f "$scratch/status" "$scratch/pid"
  (
    cd "$scratch"
    set +e
    timeout -s KILL 120 "$@" >out 2>err &
    echo $! >pid
    # A program killed at the end of a test is no news.
    exec 2>/dev/null
    wait $!
    echo $? >status
  ) &
  watcher_pid=$!
  while [[ ! -s "$scratch/pid" ]]; do sleep 0.01; done
}

# Kills the program started last, if it still runs, and waits until its
# status is written, so that nothing writes into the scratch folder later.
stop_program() {
  [[ -s "$scratch/pid" && ! -s "$scratch/status" ]] || return 0
  local timeout_pid
  timeout_pid=$(cat "$scratch/pid")
  pkill -KILL -P "$timeout_pid" || true
  kill -KILL "$timeout_pid" 2>/dev/null || true
  wait "$watcher_pid" 2>/dev/null || true
}

# Waits for the program started last to end and prints its exit status.
program_status() {
  local deadline=$((SECONDS + 20))
  while ((SECONDS < deadline)); do
    if [[ -s "$scratch/status" ]]; then
      cat "$scratch/status"
      return
    fi
    sleep 0.05
  done
  fail "the program did not end"
}

# Prints the id of the first window that `xdotool search` finds with the
# options given, waiting for it to appear while the program runs.
wait_window() {
  local deadline=$((SECONDS + 20)) id
  while ((SECONDS < deadline)) && [[ ! -s "$scratch/status" ]]; do
    id=$(xdotool search "$@" 2>/dev/null | head -n1 || true)
    if [[ -n "$id" ]]; then
      echo "$id"
      return
    fi
    sleep 0.05
  done
  cat "$scratch/out" "$scratch/err" >&2
  fail "no window matching \"$*\" appeared"
}

# Starts the editor ($cutout) in the scratch folder with the project's
# allegro.cfg and, in its [cutout] section, the "key = value" lines given;
# sets $window to its window and rests the pointer on the background, where
# the cursor is the arrow (over the canvas it is a crosshair).
start_editor() {
  cp "$SOURCE_DIR/allegro.cfg" "$scratch/allegro.cfg"
  if (($#)); then printf '[cutout]\n%s\n' "$@" >>"$scratch/allegro.cfg"; fi
  start_program "$cutout"
  window=$(wait_window --onlyvisible --name "Cutout")
  pointer_to 118 120
}

# Waits until a line matching the pattern shows in the program's output.
wait_output() {
  local deadline=$((SECONDS + 10))
  while ((SECONDS < deadline)); do
    if grep -q -- "$1" "$scratch/out"; then return; fi
    sleep 0.05
  done
  cat "$scratch/out" >&2
  fail "the program never printed \"$1\""
}

# Sets x, y, w, h to the rectangle that `kit_gallery --trace` printed for
# the widget named.
widget_rect() {
  local line
  line=$(grep "^widget $1 " "$scratch/out") || fail "the gallery shows no widget \"$1\""
  read -r _ _ x y w h <<<"$line"
}

# A click as a person makes it, the button held for a moment.
click() {
  xdotool mousemove "$1" "$2"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.2
}

# Presses a button (1 left, 3 right) at one point, moves the pointer in
# steps to another and lets go there.
drag() {
  local button=$1 x1=$2 y1=$3 x2=$4 y2=$5
  xdotool mousemove "$x1" "$y1"
  sleep 0.1
  xdotool mousedown "$button"
  sleep 0.15
  xdotool mousemove $(((x1 + x2) / 2)) $(((y1 + y2) / 2))
  sleep 0.15
  xdotool mousemove "$x2" "$y2"
  sleep 0.15
  xdotool mouseup "$button"
  sleep 0.4
}

# The editor's NEW OBJECT, the name typed and Enter pressed.
new_object() {
  click 50 402
  sleep 0.3
  xdotool type --delay 60 "$1"
  xdotool key Return
  sleep 0.5
}

# The picture file typed into the path box of the selected object, then
# IMPORT PIC (which keeps the focus: no list or text box has it after).
import_picture() {
  click 300 387
  xdotool type --delay 30 "$1"
  click 482 435
  sleep 0.3
}

screenshot() {
  xwd -root -silent | convert xwd:- "$scratch/$1.png"
}

# Prints "r,g,b" of a pixel of a screenshot.
pixel() {
  convert "$scratch/$1.png" -crop "1x1+$2+$3" +repage \
    -format "%[fx:round(255*r)],%[fx:round(255*g)],%[fx:round(255*b)]" info:
}

# Prints "r,g,b" of a pixel of the screen as it is now.
screen_pixel() {
  xwd -root -silent | convert xwd:- -crop "1x1+$1+$2" +repage \
    -format "%[fx:round(255*r)],%[fx:round(255*g)],%[fx:round(255*b)]" info:
}

# Moves the pointer to x,y and waits until the kit's cursor shows there: the
# inside of the default skin's arrow is white, starting two rows below the
# hot spot (2 x scale in a magnified window, scale 1 unless given). Allegro
# loses the pointer's motion for a moment after its window appears, so the
# pointer keeps moving until then.
pointer_to() {
  local x=$1 y=$2 scale=${3:-1} deadline=$((SECONDS + 20))
  while ((SECONDS < deadline)); do
    xdotool mousemove $((x + scale)) "$y" mousemove "$x" "$y"
    sleep 0.1
    # The one pixel straight from the screen: a whole screenshot written
    # and read back takes seconds on a loaded machine, a few tries of the
    # deadline.
    if [[ $(screen_pixel $((x + scale)) $((y + 2 * scale))) == "255,255,255" ]]; then return; fi
  done
  fail "the kit's cursor never showed at $x,$y"
}

expect_pixel() {
  local shot=$1 x=$2 y=$3 want=$4 got
  got=$(pixel "$shot" "$x" "$y")
  [[ "$got" == "$want" ]] || fail "pixel $x,$y of $shot is $got, expected $want"
}

# Closes the editor's window with its close button; when the editor asks
# whether to save a modified document, answers Discard (the second button:
# Tab from Save, then Space), the pointer held over the window for the keys.
close_discarding() {
  local wm_close=$1 window=$2 deadline
  "$wm_close" "$window"
  deadline=$((SECONDS + 2))
  while ((SECONDS < deadline)) && [[ ! -s "$scratch/status" ]]; do sleep 0.05; done
  [[ -s "$scratch/status" ]] && return
  xdotool mousemove 320 240
  sleep 0.2
  xdotool key Tab
  sleep 0.1
  xdotool key space
}

# Allegro shows a failed installation's message with xmessage, a child of
# the program, and waits until it is dismissed; the program then ends with
# status 1.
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
