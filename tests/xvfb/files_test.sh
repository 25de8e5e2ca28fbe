#!/usr/bin/env bash
# Files in a real window: two objects made with the mouse and the keyboard,
# File > Save through the file chooser, File > New, then File > Load brings
# both back with the last one selected; corners typed into the spin boxes,
# File > "Export as bmp" writes a strip of their size; the sprite file named
# on the command line opens with the window.
#
#   files_test.sh SOURCE_DIR CUTOUT WM_CLOSE
SOURCE_DIR=$1
cutout=$2
wm_close=$3
source "$SOURCE_DIR/tests/xvfb/session.sh"

# Counts the dark pixels (text on a light background) of a screenshot's
# rectangle.
count_dark() {
  local shot=$1 x=$2 y=$3 w=$4 h=$5
  convert "$scratch/$shot.png" -crop "${w}x${h}+${x}+${y}" +repage -colorspace Gray -negate -threshold 70% \
    -format "%[fx:round(mean*w*h)]" info:
}

# File menu items, by their row in the dropdown.
file_menu() {
  click 17 9
  click 30 $((29 + 17 * $1))
}

# Types a name into the file chooser that is up and confirms it.
choose_file() {
  sleep 0.5
  xdotool type --delay 60 "$1"
  xdotool key Return
  sleep 0.5
}

# Types a number into a spin box's field.
type_into_spin() {
  click "$1" "$2"
  xdotool key ctrl+a BackSpace BackSpace BackSpace BackSpace
  xdotool type --delay 60 -- "$3"
  xdotool key Tab
  sleep 0.2
}

# The object list's rows are 15 pixels apart; the selected one is
# highlighted in the skin's selection colour, the others show dark text.
expect_two_objects_second_selected() {
  local shot=$1
  [[ $(pixel "$shot" 80 72) == "52,101,164" ]] || fail "$shot: the second object is not selected"
  [[ $(pixel "$shot" 80 57) != "52,101,164" ]] || fail "$shot: the first object is selected"
  [[ $(count_dark "$shot" 1 51 98 13) -gt 10 ]] || fail "$shot: the first object shows no name"
  [[ $(pixel "$shot" 80 87) == "255,255,255" ]] || fail "$shot: a third row is filled"
}

start_xvfb
start_editor

new_object head
new_object tail
file_menu 1  # Save
choose_file walk.spf
[[ $(head -c 4 "$scratch/walk.spf" 2>/dev/null) == "slh!" ]] || fail "File > Save wrote no sprite file"

file_menu 0  # New
sleep 0.3
screenshot emptied
[[ $(pixel emptied 80 57) == "255,255,255" ]] || fail "File > New left objects behind"

file_menu 2  # Load
choose_file walk.spf
screenshot loaded
expect_two_objects_second_selected loaded

type_into_spin 320 31 -20
type_into_spin 410 31 -30
type_into_spin 500 31 20
type_into_spin 590 31 30
file_menu 3  # Export as bmp
choose_file strip.bmp
[[ $(identify -format "%m %w %h" "$scratch/strip.bmp" 2>/dev/null) == "BMP3 40 60" ]] ||
  fail "the strip is not a 40 x 60 BMP: $(identify "$scratch/strip.bmp" 2>&1)"

close_discarding "$wm_close" "$window"
[[ $(program_status) == 0 ]] || fail "closing the editor gave status $(cat "$scratch/status")"

start_program "$cutout" walk.spf
window=$(wait_window --onlyvisible --name "Cutout")
pointer_to 118 120   # the background: over the canvas the cursor is a crosshair
screenshot opened
expect_two_objects_second_selected opened
close_discarding "$wm_close" "$window"
[[ $(program_status) == 0 ]] || fail "closing the editor gave status $(cat "$scratch/status")"

echo "files: all passed"
