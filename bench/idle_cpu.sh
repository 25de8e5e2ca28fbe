#!/usr/bin/env bash
# How much of a core the editor uses while nobody touches it: the editor
# runs in a real window on a private Xvfb display, and its CPU time (user and
# system, all threads) is read from /proc before and after 20 idle seconds.
# Prints the total and each thread's share.
#
#   bench/idle_cpu.sh [CUTOUT] [SECONDS] [SCALE]
#
# CUTOUT defaults to build/cutout of this checkout, SCALE (how many times
# the window is magnified: 1, 2, 3 or auto) to the checkout's allegro.cfg.
SOURCE_DIR=$(cd "$(dirname "$0")/.." && pwd)
cutout=$(realpath "${1:-$SOURCE_DIR/build/cutout}")
seconds=${2:-20}
scale=${3:-}
source "$SOURCE_DIR/tests/xvfb/session.sh"

ticks_per_second=$(getconf CLK_TCK)

# utime + stime, in clock ticks, from a stat line (the command name in
# parentheses may hold spaces, so fields are counted after it).
cpu_ticks() {
  local stat
  stat=$(cat "$1") || return 1
  set -- ${stat##*) }
  echo $((${12} + ${13}))
}

# Prints "tid name ticks" for every thread of the process.
thread_ticks() {
  local task
  for task in /proc/"$1"/task/*; do
    echo "${task##*/} $(cat "$task/comm") $(cpu_ticks "$task/stat")"
  done
}

# A screen with room for the window magnified three times.
start_xvfb 2048x1536
cp "$SOURCE_DIR/allegro.cfg" "$scratch/allegro.cfg"
if [[ -n "$scale" ]]; then
  sed -i '/^scale *=/d' "$scratch/allegro.cfg"
  sed -i "/^\[kit\]/a scale = $scale" "$scratch/allegro.cfg"
fi
start_program "$cutout"
window=$(wait_window --onlyvisible --name "Cutout")
xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print "window " w "x" h }'
pid=$(pgrep -P "$(cat "$scratch/pid")")
# The pointer rests on the canvas, as a user's hand leaves it, once start-up
# is over.
xdotool mousemove 320 250
sleep 2

before=$(cpu_ticks "/proc/$pid/stat")
thread_ticks "$pid" >"$scratch/threads.before"
sleep "$seconds"
after=$(cpu_ticks "/proc/$pid/stat")
thread_ticks "$pid" >"$scratch/threads.after"

used=$((after - before))
awk -v used="$used" -v hz="$ticks_per_second" -v s="$seconds" 'BEGIN {
  printf "idle for %d s: %.2f s of CPU, %.2f %% of a core\n", s, used / hz, 100 * used / hz / s
}'
join "$scratch/threads.before" "$scratch/threads.after" |
  awk -v hz="$ticks_per_second" -v s="$seconds" '{
    printf "  thread %s (%s): %.2f %% of a core\n", $1, $2, 100 * ($5 - $3) / hz / s
  }'
