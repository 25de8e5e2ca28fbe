#!/usr/bin/env bash
# A tween in a real window, through the frame list's context menu: the right
# button of the X server opens the menu at the pointer, its keys and clicks
# pick entries, and the Tween window's OK fills the frames between the two
# key frames.
#
#   tween_test.sh SOURCE_DIR CUTOUT WM_CLOSE
SOURCE_DIR=$1
cutout=$2
wm_close=$3
source "$SOURCE_DIR/tests/xvfb/session.sh"


# Right-clicks the frame list's row (15 pixels each, from y 51).
right_click_row() {
  local y=$((58 + 15 * $1))
  xdotool mousemove 560 "$y"
  sleep 0.1
  xdotool mousedown 3
  sleep 0.1
  xdotool mouseup 3
  sleep 0.3
}

# The middle of entry $2 of the menu opened on row $1: the menu's top-left
# corner is at the pointer, moved left to fit the screen; rows of 17 pixels
# under a 2-pixel frame.
entry_y() { echo $((58 + 15 * $1 + 2 + 17 * $2 + 8)); }

red="255,0,0" blue="0,0,255" black="0,0,0"

start_xvfb
# 40 x 30, red with a blue top-left quarter.
convert -size 40x30 xc:red -fill blue -draw "rectangle 0,0 19,14" "BMP3:$scratch/arm.bmp"
start_editor

new_object "arm"
import_picture "arm.bmp"

# Frame 0: the arm at (-40, -40); Set start from the menu's keys.
drag 1 330 200 290 160
screenshot posed
expect_pixel posed 280 152 "$blue"
right_click_row 0
xdotool key Down Down Down Down Return
sleep 0.3

# Frame 4: the arm at (40, 0); Set finish by a click on the entry.
right_click_row 4
click 575 "$(entry_y 4 4)"
drag 1 330 200 370 200

# Tween... opens the window; Enter is its OK (linear, the selected object).
right_click_row 2
click 575 "$(entry_y 2 5)"
sleep 0.3
xdotool key Return
sleep 0.3
click 560 88            # frame 2
screenshot tweened
# Half way: the arm centred on (0, -20), the canvas's (330, 180).
expect_pixel tweened 320 172 "$blue"
expect_pixel tweened 340 188 "$red"
expect_pixel tweened 340 205 "$black"

close_discarding "$wm_close" "$window"
[[ $(program_status) == 0 ]] || fail "closing the editor gave status $(cat "$scratch/status")"
echo "tween: all passed"
