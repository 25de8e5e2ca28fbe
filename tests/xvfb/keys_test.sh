#!/usr/bin/env bash
# The new keys as the real driver delivers them: a click gives the canvas
# the focus and its ring; the arrows (Shift too) nudge the object; the
# keypad's + and the wheel, which X sends as buttons 4 and 5, zoom about
# the pointer; and a click elsewhere takes the ring away.
#
#   keys_test.sh SOURCE_DIR CUTOUT WM_CLOSE
SOURCE_DIR=$1
cutout=$2
wm_close=$3
source "$SOURCE_DIR/tests/xvfb/session.sh"

red="255,0,0" blue="0,0,255" black="0,0,0" ring="52,101,164" back="232,232,232"

start_xvfb
# 40 x 30, red with a blue top-left quarter.
convert -size 40x30 xc:red -fill blue -draw "rectangle 0,0 19,14" "BMP3:$scratch/arm.bmp"
start_editor

new_object "arm"
import_picture "arm.bmp"
screenshot imported
expect_pixel imported 129 49 "$back"

# The canvas spans 130..529 x 50..349; the click puts the arm's centre at
# 330, 200, where it stands already.
click 330 200
for _ in 1 2 3 4 5; do xdotool key Right; sleep 0.05; done
xdotool key shift+Down
sleep 0.4
screenshot nudged
expect_pixel nudged 129 49 "$ring"
expect_pixel nudged 530 350 "$ring"
# 5 right and 10 down: the blue quarter spans 315..334 x 195..209.
expect_pixel nudged 316 196 "$blue"
expect_pixel nudged 312 196 "$black"
expect_pixel nudged 333 212 "$red"

# At 2x about 400, 150 the blue quarter's corner at 315, 195 goes twice as
# far from the pointer: to 230, 240.
xdotool mousemove 400 150
sleep 0.2
xdotool key KP_Add
sleep 0.4
screenshot zoomed
expect_pixel zoomed 231 241 "$blue"
expect_pixel zoomed 228 241 "$black"
xdotool click 4
sleep 0.4
screenshot wheeled_in
# At 4x the blue quarter reaches from 60, 330 to 139, 389: only its corner
# by the canvas's bottom left shows, the red beside it.
expect_pixel wheeled_in 135 335 "$blue"
expect_pixel wheeled_in 145 335 "$red"
expect_pixel wheeled_in 129 200 "$ring"
xdotool click 5
sleep 0.2
xdotool click 5
sleep 0.4
screenshot wheeled_out
expect_pixel wheeled_out 316 196 "$blue"
expect_pixel wheeled_out 312 196 "$black"

click 50 200
screenshot unfocused
expect_pixel unfocused 129 49 "$back"
expect_pixel unfocused 530 350 "$back"

close_discarding "$wm_close" "$window"
[[ $(program_status) == 0 ]] || fail "closing the editor gave status $(cat "$scratch/status")"
echo "keys: all passed"
