#!/usr/bin/env bash
# The paint tools in a real window: a line drawn with the mouse in
# single-bitmap mode and merged is in the sprite file saved afterwards; an
# area copied with the Select tool is a PNG on the desktop's CLIPBOARD for
# other programs (xclip here), and a PNG another program put there is pasted
# and put down on the picture.
#
#   paint_tools_test.sh SOURCE_DIR CUTOUT WM_CLOSE SPFTOOL
SOURCE_DIR=$1
cutout=$2
wm_close=$3
spftool=$4
source "$SOURCE_DIR/tests/xvfb/session.sh"


# A picture pixel's place on the screen: the 40 x 30 picture is centred on
# the canvas's centre, 330, 200.
screen_x() { echo $((330 - 20 + $1)); }
screen_y() { echo $((200 - 15 + $1)); }

# r,g,b of a pixel of a picture file.
file_pixel() {
  convert "$1" -crop "1x1+$2+$3" +repage -format "%[fx:round(255*r)],%[fx:round(255*g)],%[fx:round(255*b)]" info:
}

red="255,0,0" black="0,0,0" green="0,255,0"

start_xvfb
convert -size 40x30 xc:red "BMP3:$scratch/arm.bmp"
start_editor

new_object "arm"
import_picture "arm.bmp"
xdotool mousemove 118 120
sleep 0.1
xdotool key alt+v       # View
sleep 0.3
xdotool key Return      # Edit single bitmap
sleep 0.3

# L chooses the Line; the pointer stays over the window for the key.
xdotool mousemove 118 120
sleep 0.1
xdotool key l
sleep 0.2
drag 1 "$(screen_x 5)" "$(screen_y 20)" "$(screen_x 34)" "$(screen_y 20)"
screenshot line
expect_pixel line "$(screen_x 20)" "$(screen_y 20)" "$black"
expect_pixel line "$(screen_x 20)" "$(screen_y 19)" "$red"
click 405 457           # MERGE

click 17 9              # File
click 30 $((29 + 17))   # Save
sleep 0.5
xdotool type --delay 60 "walk.spf"
xdotool key Return
sleep 0.5
[[ $(head -c 4 "$scratch/walk.spf" 2>/dev/null) == "slh!" ]] || fail "File > Save wrote no sprite file"
"$spftool" pictures "$scratch/walk.spf" "$scratch/pictures" --format png || fail "spftool cannot read the saved file"
saved="$scratch/pictures/arm.png"
[[ $(file_pixel "$saved" 5 20) == "$black" ]] || fail "the line's start is $(file_pixel "$saved" 5 20) in the file"
[[ $(file_pixel "$saved" 34 20) == "$black" ]] || fail "the line's end is $(file_pixel "$saved" 34 20) in the file"
[[ $(file_pixel "$saved" 20 21) == "$red" ]] || fail "the file has more than the line"

# S chooses Select: an area of 10 x 4 over the line, copied.
xdotool mousemove 118 120
sleep 0.1
xdotool key s
sleep 0.2
drag 1 "$(screen_x 10)" "$(screen_y 18)" "$(screen_x 19)" "$(screen_y 21)"
xdotool mousemove 118 120
sleep 0.1
xdotool key ctrl+c
sleep 0.3
xclip -selection clipboard -t TARGETS -o | grep -qx "image/png" || fail "the clipboard offers no image/png"
xclip -selection clipboard -t image/png -o >"$scratch/copied.png" || fail "xclip got no picture"
[[ $(identify -format "%wx%h" "$scratch/copied.png") == "10x4" ]] ||
  fail "the copied picture is $(identify -format "%wx%h" "$scratch/copied.png"), not 10x4"
[[ $(file_pixel "$scratch/copied.png" 0 2) == "$black" ]] || fail "the copy has no line"
[[ $(file_pixel "$scratch/copied.png" 0 0) == "$red" ]] || fail "the copy is not the picture"

# Another program's picture, pasted at the area's corner and put down.
convert -size 3x2 xc:lime "PNG32:$scratch/green.png"
xclip -selection clipboard -t image/png -i "$scratch/green.png"
sleep 0.3
xdotool key ctrl+v
sleep 0.5
xdotool key Return
sleep 0.3
screenshot pasted
expect_pixel pasted "$(screen_x 10)" "$(screen_y 18)" "$green"
expect_pixel pasted "$(screen_x 12)" "$(screen_y 19)" "$green"
expect_pixel pasted "$(screen_x 14)" "$(screen_y 19)" "$red"   # right of the dashed outline

close_discarding "$wm_close" "$window"
[[ $(program_status) == 0 ]] || fail "closing the editor gave status $(cat "$scratch/status")"
echo "paint tools: all passed"
