#!/usr/bin/env bash
# The window magnified on a real display. The gallery at scale 2 is a
# 1280x960 window in which a click at twice a button's place presses it,
# and a screenshot of it shrunk by two is the unmagnified window's, pixel
# for pixel. "auto" takes the largest factor the desktop's work area holds,
# as the root window's _NET_WORKAREA gives it or else the screen's size.
# The editor's View > Window size resizes its window at once and keeps the
# choice in allegro.cfg, and the pointer keeps working in the new size; a
# factor whose window would not fit the work area is refused.
#
#   scale_test.sh SOURCE_DIR GALLERY CUTOUT WM_CLOSE
SOURCE_DIR=$1
gallery=$2
cutout=$3
wm_close=$4
source "$SOURCE_DIR/tests/xvfb/session.sh"

# Without a window manager the window sits at 0,0 of a screen large enough
# for 1920x1440.
start_xvfb 2048x1536

window_size() {
  xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}

expect_window_size() {
  local window=$1 want=$2 got deadline=$((SECONDS + 10))
  while ((SECONDS < deadline)); do
    got=$(window_size "$window")
    [[ "$got" == "$want" ]] && return
    sleep 0.05
  done
  fail "the window is $got, expected $want"
}

# The window is resized before the choice is written, so the file may lag
# the size by a moment.
expect_config_line() {
  local want=$1 deadline=$((SECONDS + 10))
  while ((SECONDS < deadline)); do
    grep -qx "$want" "$scratch/allegro.cfg" && return
    sleep 0.05
  done
  fail "\"$want\" was not kept at once: $(cat "$scratch/allegro.cfg")"
}

# The gallery at scale 1, then at scale 2, the pointer resting on the same
# point of it (600,340 lies on its bare background).
write_config scale=1
start_program "$gallery" --trace
window=$(wait_window --onlyvisible --name "Kit gallery")
expect_window_size "$window" 640x480
pointer_to 600 340
screenshot plain
"$wm_close" "$window"
[[ $(program_status) == 0 ]] || fail "closing the window at scale 1 gave status $(cat "$scratch/status")"

write_config scale=2
start_program "$gallery" --trace
window=$(wait_window --onlyvisible --name "Kit gallery")
expect_window_size "$window" 1280x960
pointer_to 1200 680 2
screenshot magnified
convert "$scratch/plain.png" -crop 640x480+0+0 +repage "$scratch/plain_window.png"
convert "$scratch/magnified.png" -crop 1280x960+0+0 +repage -sample 50% "$scratch/shrunk.png"
differing=$(compare -metric AE "$scratch/plain_window.png" "$scratch/shrunk.png" null: 2>&1 || true)
[[ "$differing" == 0 ]] || fail "shrunk by two, the window at scale 2 differs from scale 1 in $differing pixels"
# Each of the window's pixels is a 2x2 square: the shrunk picture, grown
# again, is the screenshot.
convert "$scratch/shrunk.png" -sample 200% "$scratch/regrown.png"
convert "$scratch/magnified.png" -crop 1280x960+0+0 +repage "$scratch/magnified_window.png"
differing=$(compare -metric AE "$scratch/magnified_window.png" "$scratch/regrown.png" null: 2>&1 || true)
[[ "$differing" == 0 ]] || fail "the window at scale 2 has $differing pixels that are not of 2x2 squares"

widget_rect button
click $((2 * (x + w / 2))) $((2 * (y + h / 2)))
wait_output "^event button 27 0$"
"$wm_close" "$window"
[[ $(program_status) == 0 ]] || fail "closing the window at scale 2 gave status $(cat "$scratch/status")"

# "auto": the largest factor that fits the work area with room for a frame.
auto_size() {
  write_config
  start_program "$gallery"
  window=$(wait_window --onlyvisible --name "Kit gallery")
  expect_window_size "$window" "$1"
  "$wm_close" "$window"
  [[ $(program_status) == 0 ]] || fail "closing the window at $1 gave status $(cat "$scratch/status")"
}
auto_size 1920x1440
xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 0, 1400, 1050"
auto_size 1280x960
xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 0, 1200, 1050"
auto_size 640x480
grep -qx "scale = auto" "$scratch/allegro.cfg" || fail "\"auto\" was not kept: $(cat "$scratch/allegro.cfg")"
xprop -root -remove _NET_WORKAREA

# The editor at scale 1: View > Window size > 2x from the keyboard (Alt+V,
# the third item, its submenu's second).
write_config scale=1
start_program "$cutout"
window=$(wait_window --onlyvisible --name "Cutout")
expect_window_size "$window" 640x480
pointer_to 115 300
xdotool key alt+v Down Down Right Down Return
expect_window_size "$window" 1280x960
expect_config_line "scale = 2"
# The pointer stays over the same point of the window, its cursor magnified.
pointer_to 230 600 2
# NEW OBJECT stands at 5,390 (90x25): clicked at twice its place, it asks
# for a name, and the new object marks the document modified.
click 100 804
sleep 0.3
xdotool type --delay 50 arm
xdotool key Return
wait_window --onlyvisible --name "Cutout - untitled \*" >/dev/null
screenshot editor
expect_pixel editor 180 110 "52,101,164"  # the new object's row in the list, selected
close_discarding "$wm_close" "$window"
[[ $(program_status) == 0 ]] || fail "closing the editor gave status $(cat "$scratch/status")"
grep -qx "scale = 2" "$scratch/allegro.cfg" || fail "2x was not kept at exit: $(cat "$scratch/allegro.cfg")"

# On a work area that holds 2x but not 3x, View > Window size > 3x is
# refused with a message in the middle of the window: the window and the
# kept choice stay as they were.
xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "0, 0, 1400, 1050"
write_config scale=2
start_program "$cutout"
window=$(wait_window --onlyvisible --name "Cutout")
expect_window_size "$window" 1280x960
pointer_to 230 600 2
screenshot unasked
xdotool key alt+v Down Down Right Down Down Return
sleep 0.5
screenshot asked
expect_window_size "$window" 1280x960
middle() { convert "$scratch/$1.png" -crop 300x80+490+440 +repage "$scratch/$1_middle.png"; }
middle unasked
middle asked
differing=$(compare -metric AE "$scratch/unasked_middle.png" "$scratch/asked_middle.png" null: 2>&1 || true)
[[ "$differing" != 0 ]] || fail "3x on a work area too small for it showed no message"
xdotool key Return
sleep 0.3
expect_window_size "$window" 1280x960
"$wm_close" "$window"
[[ $(program_status) == 0 ]] || fail "closing the editor after the refusal gave status $(cat "$scratch/status")"
grep -qx "scale = 2" "$scratch/allegro.cfg" || fail "the refused 3x was kept: $(cat "$scratch/allegro.cfg")"

# 3x kept from a larger screen starts as large as this work area holds,
# and stays the kept choice for the larger screen.
write_config scale=3
start_program "$cutout"
window=$(wait_window --onlyvisible --name "Cutout")
expect_window_size "$window" 1280x960
"$wm_close" "$window"
[[ $(program_status) == 0 ]] || fail "closing the editor started at 3x on a smaller screen gave status $(cat "$scratch/status")"
grep -qx "scale = 3" "$scratch/allegro.cfg" || fail "3x was not kept: $(cat "$scratch/allegro.cfg")"
xprop -root -remove _NET_WORKAREA

echo "scale: all passed"
