#!/usr/bin/env bash
# Joints in a real window: an arm hung on a body through the object list's
# context menu (Parent..., whose list takes the arrow keys and Enter)
# follows the body when the body turns by its Angle scroller's keys.
#
#   joints_test.sh SOURCE_DIR CUTOUT WM_CLOSE
SOURCE_DIR=$1
cutout=$2
wm_close=$3
source "$SOURCE_DIR/tests/xvfb/session.sh"

# The object list's rows are 15 pixels apart from y 51; a right click opens
# its menu with the top-left corner at the pointer, rows of 17 pixels under
# a 2-pixel frame.
row_y() { echo $((58 + 15 * $1)); }
entry_y() { echo $(($(row_y "$1") + 2 + 17 * $2 + 8)); }
right_click_row() {
  xdotool mousemove 30 "$(row_y "$1")"
  sleep 0.1
  xdotool mousedown 3
  sleep 0.1
  xdotool mouseup 3
  sleep 0.3
}

red="255,0,0" blue="0,0,255" black="0,0,0"

start_xvfb
convert -size 40x20 xc:red "BMP3:$scratch/body.bmp"
convert -size 10x30 xc:blue "BMP3:$scratch/arm.bmp"
start_editor

new_object "body"
import_picture "body.bmp"
new_object "arm"
import_picture "arm.bmp"
# The arm's centre, its pivot, to frame (25, 10): 25 right of the body's
# and 10 below. The canvas's frame (0, 0) is at 330, 200.
drag 1 330 200 355 210

# Parent... on the arm; the list opens on "(none)": Down picks the body.
right_click_row 1
click 70 "$(entry_y 1 5)"
sleep 0.3
xdotool key Down Return
sleep 0.3

# The body turns a quarter turn clockwise about its centre: the Angle
# scroller, focused by a click on its thumb, takes 64 presses of Right.
click 30 "$(row_y 0)"
click 213 438
xdotool key --delay 20 --repeat 64 Right
sleep 0.5
screenshot turned
# The arm has gone round with it: from (25, 10) to (-10, 25), lying across.
expect_pixel turned 320 225 "$blue"
expect_pixel turned 306 225 "$blue"
expect_pixel turned 355 210 "$black"
expect_pixel turned 330 190 "$red"

close_discarding "$wm_close" "$window"
[[ $(program_status) == 0 ]] || fail "closing the editor gave status $(cat "$scratch/status")"
echo "joints: all passed"
