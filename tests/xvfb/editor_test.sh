#!/usr/bin/env bash
# The editor in a real window: it starts from the shipped settings with its
# controls in place, NEW OBJECT driven by the mouse and keyboard puts the
# new name into the object list, and the close button ends it with status 0.
# Without a settings file it comes up with the kit's defaults and writes
# them at exit; when the graphics mode cannot be set it says so.
#
#   editor_test.sh SOURCE_DIR CUTOUT WM_CLOSE
SOURCE_DIR=$1
cutout=$2
wm_close=$3
source "$SOURCE_DIR/tests/xvfb/session.sh"

# Counts the light pixels (text drawn in the selection's text colour,
# smoothed at its edges) of a screenshot's rectangle.
count_light() {
  local shot=$1 x=$2 y=$3 w=$4 h=$5
  convert "$scratch/$shot.png" -crop "${w}x${h}+${x}+${y}" +repage -colorspace Gray -threshold 75% \
    -format "%[fx:round(mean*w*h)]" info:
}

# Counts the dark pixels (enabled captions; disabled ones are grey).
count_dark() {
  local shot=$1 x=$2 y=$3 w=$4 h=$5
  convert "$scratch/$shot.png" -crop "${w}x${h}+${x}+${y}" +repage -colorspace Gray -negate -threshold 70% \
    -format "%[fx:round(mean*w*h)]" info:
}

start_xvfb
start_editor
screenshot start

# The frame list's first entry is selected (the skin's selection colour),
# the object list is empty (its field colour), and the buttons' faces stand
# where the layout puts them.
expect_pixel start 600 58 "52,101,164"
expect_pixel start 50 100 "255,255,255"
for spot in "10 395" "110 205" "540 172" "540 230" "140 18"; do
  set -- $spot
  [[ $(pixel start "$1" "$2") != "$(pixel start 115 300)" ]] || fail "no control at $1,$2"
done

new_object "walk"
screenshot created
# The new entry is selected: a highlighted row with light text on it.
[[ $(pixel created 80 57) == "52,101,164" ]] || fail "no selected entry in the object list"
[[ $(count_light created 1 51 98 14) -gt 15 ]] || fail "the new entry shows no name"
# RENAME OBJ. is now enabled: its caption is drawn in the text colour.
[[ $(count_dark created 5 450 90 25) -gt 20 ]] || fail "RENAME OBJ. stayed disabled"

close_discarding "$wm_close" "$window"
[[ $(program_status) == 0 ]] || fail "closing the editor gave status $(cat "$scratch/status")"

# No settings file: the kit's defaults (full screen, 16 bits), written back.
rm "$scratch/allegro.cfg"
start_program "$cutout"
window=$(wait_window --name "Cutout")
sleep 0.5
close_discarding "$wm_close" "$window"
[[ $(program_status) == 0 ]] || fail "closing the default-sized editor gave status $(cat "$scratch/status")"
for line in "screen_width = 640" "screen_height = 480" "color_depth = 16" "fullscreen = 1"; do
  grep -qx "$line" "$scratch/allegro.cfg" || fail "the new settings file lacks \"$line\""
done

# A mode that cannot be set: the kit's message and status 1.
write_config color_depth=12
start_program "$cutout"
expect_message_box "Error: initializing graphics mode!"

echo "editor: all passed"
