#!/usr/bin/env bash
# The canvas in a real window: an object made with NEW OBJECT and given a
# picture through the path box and IMPORT PIC shows at the centre, goes
# where a left-button drag lets go of it, comes back with Ctrl+Z and goes
# again with Ctrl+Y, and moves with a right-button pan.
#
#   canvas_test.sh SOURCE_DIR CUTOUT WM_CLOSE
SOURCE_DIR=$1
cutout=$2
wm_close=$3
source "$SOURCE_DIR/tests/xvfb/session.sh"


red="255,0,0" blue="0,0,255" black="0,0,0"

start_xvfb
# 40 x 30, red with a blue top-left quarter.
convert -size 40x30 xc:red -fill blue -draw "rectangle 0,0 19,14" "BMP3:$scratch/arm.bmp"
start_editor

new_object "arm"
import_picture "arm.bmp"
screenshot imported
# The canvas spans 130..529 x 50..349; frame (0, 0) is its centre, 330, 200.
expect_pixel imported 320 190 "$blue"
expect_pixel imported 340 210 "$red"
expect_pixel imported 360 230 "$black"

drag 1 330 200 400 250
screenshot dragged
expect_pixel dragged 390 240 "$blue"
expect_pixel dragged 410 260 "$red"
expect_pixel dragged 320 190 "$black"

xdotool key ctrl+z
sleep 0.4
screenshot undone
expect_pixel undone 320 190 "$blue"
expect_pixel undone 340 210 "$red"
expect_pixel undone 410 260 "$black"
xdotool key ctrl+y
sleep 0.4

drag 3 300 300 250 270
screenshot panned
expect_pixel panned 340 210 "$blue"
expect_pixel panned 360 230 "$red"
expect_pixel panned 410 260 "$black"

close_discarding "$wm_close" "$window"
[[ $(program_status) == 0 ]] || fail "closing the editor gave status $(cat "$scratch/status")"
echo "canvas: all passed"
