#!/usr/bin/env bash
# The value widgets under real keyboard and mouse input, which carries the
# key codes and characters of the X server rather than a script's: editing
# keys in a spin box's field, Enter in an edit box, a scroller's arrow and a
# slider's track.
#
#   values_test.sh SOURCE_DIR GALLERY
SOURCE_DIR=$1
gallery=$2
source "$SOURCE_DIR/tests/xvfb/session.sh"

start_xvfb
write_config
start_program "$gallery" --trace
wait_window --onlyvisible --name "Kit gallery" >/dev/null
wait_output "^widget slider "

# The centre of a widget the trace listed.
centre() {
  local x y w h
  read -r _ _ x y w h < <(grep "^widget $1 " "$scratch/out")
  echo "$((x + w / 2)) $((y + h / 2))"
}

key() {
  xdotool key "$@"
  sleep 0.2
}

# Key events reach the window only while the pointer is over it.
pointer_to 300 300

read -r x y < <(centre spinbox)
click "$((x - 15))" "$y"
key End BackSpace 4 2 Return
wait_output "^event spinbox 29 42$"
key Home Delete Return
wait_output "^event spinbox 29 -40$"
key End Left 1 Return
wait_output "^event spinbox 29 10$"
key Up
wait_output "^event spinbox 29 1$"

read -r x y < <(centre editbox)
click "$x" "$y"
key a Return
wait_output "^event editbox 27 0$"

read -r x y < <(grep "^widget scroller " "$scratch/out" | awk '{ print $3 + $5 - 2, $4 + $6 / 2 }')
click "$x" "$y"
wait_output "^event scroller 29 1$"

read -r x y < <(grep "^widget slider " "$scratch/out" | awk '{ print $3 + $5 - 1, $4 + $6 / 2 }')
click "$x" "$y"
wait_output "^event slider 29 255$"
