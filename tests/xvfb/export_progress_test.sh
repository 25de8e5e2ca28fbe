#!/usr/bin/env bash
# A long export in a real window: 96 objects of 700 x 700, whose turned
# squares cover a 500 x 500 rectangle, all 256 frames, each object a
# checkerboard of its colour and the mask colour so that none hides the
# others and every one is drawn in full, all of them turning from frame to
# frame so that every frame is composed anew (turning_document.cpp). The
# progress window shows over the editor with its bar growing; Escape stops
# the export: the earlier file of that name stays as it was and nothing
# else is left in the folder.
#
#   export_progress_test.sh SOURCE_DIR CUTOUT WM_CLOSE TURNING_DOCUMENT
SOURCE_DIR=$1
cutout=$2
wm_close=$3
turning_document=$4
source "$SOURCE_DIR/tests/xvfb/session.sh"

select_colour="52,101,164"

# How many pixels of the bar's inside (278 wide, from 181,240 on the screen,
# the window centred) are filled, in a raw screenshot.
bar_filled() {
  convert "xwd:$scratch/$1.xwd" -crop 278x1+181+240 +repage -fill black +opaque "rgb($select_colour)" \
    -fill white -opaque "rgb($select_colour)" -format "%[fx:round(mean*w)]" info:
}

type_into_spin() {
  click "$1" "$2"
  xdotool key ctrl+a BackSpace BackSpace BackSpace BackSpace BackSpace
  xdotool type --delay 60 -- "$3"
  xdotool key Tab
  sleep 0.2
}

"$turning_document" "$scratch/big.spf" || fail "the document cannot be made"
echo "the old content" >"$scratch/strip.bmp"

start_xvfb
cp "$SOURCE_DIR/allegro.cfg" "$scratch/allegro.cfg"
start_program "$cutout" big.spf
window=$(wait_window --onlyvisible --name "Cutout")
pointer_to 118 120

type_into_spin 320 31 -250
type_into_spin 410 31 -250
type_into_spin 500 31 250
type_into_spin 590 31 250
click 585 57           # the frame list
xdotool key End        # frame 255
sleep 0.3
click 585 197          # SET FINISH
click 17 9
click 30 $((29 + 17 * 3))  # File > Export as bmp
sleep 0.5
xdotool type --delay 60 strip.bmp
xdotool key Return

# Raw screenshots until the bar shows, then more until it has grown, and
# Escape at once: the export is quick on a fast machine, and so slow under
# the sanitizers that the bar may take seconds to gain a pixel. Escape stops
# it while the frames are composed and while the file is written alike.
for _ in $(seq 1 50); do
  xwd -root -silent >"$scratch/early.xwd"
  corner=$(convert "xwd:$scratch/early.xwd" -crop 1x1+181+240 +repage \
    -format "%[fx:round(255*r)],%[fx:round(255*g)],%[fx:round(255*b)]" info:)
  [[ $corner == "$select_colour" ]] && break
done
early=$(bar_filled early)
later=$early
for _ in $(seq 1 50); do
  sleep 0.2
  xwd -root -silent >"$scratch/later.xwd"
  later=$(bar_filled later)
  ((later > early)) && break
done
xdotool key Escape
((early > 0)) || fail "no progress bar shows"
((later > early)) || fail "the bar did not grow: $early then $later pixels"

sleep 1
screenshot stopped
[[ $(pixel stopped 181 240) != "$select_colour" ]] || fail "the progress window stays after Escape"
[[ $(cat "$scratch/strip.bmp") == "the old content" ]] || fail "the earlier file changed"
leftover=$(find "$scratch" -maxdepth 1 -name '.cutout-*')
[[ -z "$leftover" ]] || fail "the export left $leftover"

close_discarding "$wm_close" "$window"
[[ $(program_status) == 0 ]] || fail "closing the editor gave status $(cat "$scratch/status")"
echo "export_progress: all passed"
