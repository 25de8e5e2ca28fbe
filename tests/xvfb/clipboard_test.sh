#!/usr/bin/env bash
# The desktop's clipboard in the editor's path box: a path another program
# put on the CLIPBOARD selection (xclip here, a file manager for a person)
# is pasted with Ctrl+V and imported with IMPORT PIC; the box's text,
# selected and copied with Ctrl+C, is what another program then pastes; and
# EXPORT PIC writes the imported picture to a path typed over it.
#
#   clipboard_test.sh SOURCE_DIR CUTOUT WM_CLOSE
SOURCE_DIR=$1
cutout=$2
wm_close=$3
source "$SOURCE_DIR/tests/xvfb/session.sh"

# Where the editor's layout puts them.
path_box="300 387"
new_object="50 402"
import_pic="482 435"
export_pic="482 455"

start_xvfb
# A picture in a folder whose name is not ASCII, so the path goes through
# the clipboard as UTF-8.
mkdir "$scratch/café"
picture="$scratch/café/walk.bmp"
convert -size 37x23 xc:"#c03010" "BMP3:$picture"

start_editor

click $new_object
sleep 0.3
xdotool type --delay 60 "walk"
xdotool key Return
sleep 0.5

printf '%s' "$picture" | xclip -selection clipboard
click $path_box
xdotool key ctrl+v
sleep 0.3
click $import_pic

# The box's text, selected and copied, is the pasted path, bytes and all.
click $path_box
xdotool key ctrl+a ctrl+c
sleep 0.3
copied=$(xclip -o -selection clipboard)
[[ "$copied" == "$picture" ]] || fail "the path box copied \"$copied\", not \"$picture\""

# A path typed over the selection takes the picture exported. (Typed in
# ASCII: xdotool types other characters by remapping a key for a moment, and
# a loaded machine may read the key after the mapping is gone.)
exported="$scratch/exported.bmp"
xdotool key ctrl+a
xdotool type --delay 30 "$exported"

# The picture exported to that path is the one the pasted path named.
click $export_pic
deadline=$((SECONDS + 10))
while [[ ! -s "$exported" ]] && ((SECONDS < deadline)); do sleep 0.1; done
[[ -s "$exported" ]] || fail "EXPORT PIC wrote nothing: the picture was not imported"
size=$(identify -format "%wx%h" "$exported")
[[ "$size" == "37x23" ]] || fail "the exported picture is $size, not the imported 37x23"
colour=$(convert "$exported" -crop 1x1+5+5 +repage \
  -format "%[fx:round(255*r)],%[fx:round(255*g)],%[fx:round(255*b)]" info:)
[[ "$colour" == "192,48,16" ]] || fail "the exported picture is $colour, not the imported 192,48,16"

close_discarding "$wm_close" "$window"
[[ $(program_status) == 0 ]] || fail "closing the editor gave status $(cat "$scratch/status")"
echo "clipboard: all passed"
