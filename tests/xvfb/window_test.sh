#!/usr/bin/env bash
# The kit's real window: its title, the kit's own cursor following the
# pointer, the close button ending the program with status 0, and the
# settings file written back at exit (created when it was missing).
#
#   window_test.sh SOURCE_DIR GALLERY WM_CLOSE
SOURCE_DIR=$1
gallery=$2
wm_close=$3
source "$SOURCE_DIR/tests/xvfb/session.sh"

start_xvfb
write_config
start_program "$gallery"
window=$(wait_window --onlyvisible --name "Kit gallery")

# The kit draws its own cursor, and shows it again whenever the pointer
# moves, even when nothing else changed. Both points lie on the gallery's
# bare background.
pointer_to 560 330
xdotool mousemove 400 350
sleep 0.3
screenshot moved
expect_pixel moved 401 352 "255,255,255"
[[ $(pixel moved 561 332) != "255,255,255" ]] || fail "the cursor stayed behind at 560,330"

"$wm_close" "$window"
[[ $(program_status) == 0 ]] || fail "closing the window gave status $(cat "$scratch/status")"
grep -q "^color_depth = 32$" "$scratch/allegro.cfg" || fail "the settings were not kept: $(cat "$scratch/allegro.cfg")"

# Without a settings file the kit's defaults apply: full screen at 16 bits
# (on Xvfb a window as large as the screen), written into a new file.
rm "$scratch/allegro.cfg"
start_program "$gallery"
window=$(wait_window --name "Kit gallery")
# Allegro's full screen is a window of its own, without a name.
deadline=$((SECONDS + 10))
while ((SECONDS < deadline)); do
  if xwininfo -root -children | grep -q "1024x768+0+0"; then break; fi
  sleep 0.05
done
xwininfo -root -children | grep -q "1024x768+0+0" || fail "with the defaults nothing covers the screen"
"$wm_close" "$window"
[[ $(program_status) == 0 ]] || fail "closing the full screen gave status $(cat "$scratch/status")"
for line in "screen_width = 640" "screen_height = 480" "color_depth = 16" "fullscreen = 1" "logic_fps = 50" "skin = default"; do
  grep -qx "$line" "$scratch/allegro.cfg" || fail "the new settings file lacks \"$line\": $(cat "$scratch/allegro.cfg")"
done

echo "window: all passed"
