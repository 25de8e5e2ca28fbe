#!/usr/bin/env bash
# Playback in a real window: an object posed in frames 0 and 1 (the second
# pose reached with Page Down), the export range made those two frames with
# SET FINISH, one frame a second from allegro.cfg. F5 shows frame 0, then
# frame 1, then frame 0 again on the canvas; F5 again stops it, and the
# canvas stays still.
#
#   playback_test.sh SOURCE_DIR CUTOUT WM_CLOSE
SOURCE_DIR=$1
cutout=$2
wm_close=$3
source "$SOURCE_DIR/tests/xvfb/session.sh"


# Waits until the canvas shows the object in one pose and not the other:
# pixel $2,$3 inside the picture red, pixel $4,$5 the black background.
# Screenshots are taken meanwhile; the last one is left in $scratch/$1.png.
wait_for_pose() {
  local shot=$1 deadline=$((SECONDS + 5))
  while ((SECONDS < deadline)); do
    screenshot "$shot"
    if [[ $(pixel "$shot" "$2" "$3") == "255,0,0" && $(pixel "$shot" "$4" "$5") == "0,0,0" ]]; then return; fi
    sleep 0.1
  done
  fail "the canvas never showed red at $2,$3 and black at $4,$5"
}

# The canvas spans 130..529 x 50..349; frame (0, 0) is its centre, 330, 200.
# Points inside the picture and off the crosshair through the origin:
first_pose="340 210" second_pose="440 260"

start_xvfb
convert -size 40x30 xc:red "BMP3:$scratch/arm.bmp"
start_editor "fps = 1"

new_object "arm"
import_picture "arm.bmp"
xdotool mousemove 118 120
sleep 0.1
xdotool key Next        # Page Down: frame 1
sleep 0.3
drag 1 330 200 430 250
click 585 197           # SET FINISH: frames 0 to 1
xdotool mousemove 118 120
sleep 0.2
wait_for_pose posed $second_pose $first_pose

xdotool key F5
wait_for_pose first $first_pose $second_pose
wait_for_pose second $second_pose $first_pose
wait_for_pose again $first_pose $second_pose

xdotool key F5
sleep 0.3
screenshot stopped
sleep 2.5
screenshot still
changed=$(compare -metric AE -crop 400x300+130+50 "$scratch/stopped.png" "$scratch/still.png" null: 2>&1 || true)
[[ "$changed" == "0" ]] || fail "the canvas changed after F5 stopped playback ($changed pixels)"

close_discarding "$wm_close" "$window"
[[ $(program_status) == 0 ]] || fail "closing the editor gave status $(cat "$scratch/status")"
echo "playback: all passed"
