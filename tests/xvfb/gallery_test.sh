#!/usr/bin/env bash
# The widget gallery in a real window: widgets answer the real mouse and
# keyboard and show it, a popup runs over the gallery, and the window's close button
# ends the program, popup and all, with status 0.
#
#   gallery_test.sh SOURCE_DIR GALLERY WM_CLOSE
SOURCE_DIR=$1
gallery=$2
wm_close=$3
source "$SOURCE_DIR/tests/xvfb/session.sh"

select_colour="52,101,164"  # the default skin's
field_colour="255,255,255"

start_xvfb
write_config
start_program "$gallery" --trace
window=$(wait_window --onlyvisible --name "Kit gallery")
pointer_to 600 340

# A click on its caption ticks the check box: the box fills with the
# selection colour (its left inner column never carries the tick itself).
# The click is as short as xdotool makes it, far shorter than a tick: the
# kit must not lose it between two polls.
widget_rect checkbox
screenshot unticked
expect_pixel unticked $((x + 3)) $((y + h / 2)) "$field_colour"
xdotool mousemove $((x + 60)) $((y + h / 2)) click 1
wait_output "^event checkbox 27 0$"
screenshot ticked
expect_pixel ticked $((x + 3)) $((y + h / 2)) "$select_colour"

# A click in the list selects the entry under the pointer, which is then
# painted in the selection colour while the first entry no longer is.
widget_rect list_box
click $((x + 40)) $((y + 40))
wait_output "^event list_box 29 [1-9]$"
screenshot list
expect_pixel list $((x + 100)) $((y + 40)) "$select_colour"
expect_pixel list $((x + 100)) $((y + 5)) "$field_colour"

widget_rect button
click $((x + w / 2)) $((y + h / 2))
wait_output "^event button 27 0$"

# Keys reach the focused edit box with their shift state; Enter activates
# it. The click near its right end puts the caret after the text.
widget_rect editbox
click $((x + w - 4)) $((y + h / 2))
xdotool key shift+h i Return
wait_output "^text editbox Edit meHi$"

# A popup shows over the middle of the gallery while the gallery's loop
# waits for it; the close button ends both.
screenshot before_popup
widget_rect message_box_button
click $((x + w / 2)) $((y + h / 2))
wait_output "^event message_box_button 27 "
sleep 0.3
screenshot popup
changed=$(compare -metric AE -extract 200x60+220+210 "$scratch/before_popup.png" "$scratch/popup.png" null: 2>&1 || true)
((changed > 1000)) || fail "the message box did not show in the middle of the screen ($changed pixels changed)"
"$wm_close" "$window"
[[ $(program_status) == 0 ]] || fail "closing the window over a popup gave status $(cat "$scratch/status")"
grep -q "^result message_box 0$" "$scratch/out" || fail "the message box did not return 0: $(cat "$scratch/out")"

echo "gallery: all passed"
