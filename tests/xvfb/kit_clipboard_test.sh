#!/usr/bin/env bash
# The kit's clipboard against owners that misbehave: one that offers only
# text but answers any request with it holds no picture; one that sends a
# picture's pieces without end is stopped at the largest picture file the
# program reads, or at the deadline when it sends slowly, and never takes
# more memory than that; and a wait can be cancelled, as Escape does.
#
#   kit_clipboard_test.sh SOURCE_DIR CLIPBOARD_OWNER CLIPBOARD_PROBE
SOURCE_DIR=$1
owner=$2
probe=$3
source "$SOURCE_DIR/tests/xvfb/session.sh"

owner_pid=
stop_owner() {
  if [[ -n "$owner_pid" ]]; then kill "$owner_pid" 2>/dev/null || true; wait "$owner_pid" 2>/dev/null || true; fi
  owner_pid=
}
trap 'stop_owner; finish' EXIT

# Starts the owner with the arguments given and waits until it holds the
# clipboard.
start_owner() {
  stop_owner
  timeout -s KILL 120 "$owner" "$@" >"$scratch/owner.out" 2>&1 &
  owner_pid=$!
  local deadline=$((SECONDS + 10))
  until grep -q ready "$scratch/owner.out" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the clipboard owner did not start: $(cat "$scratch/owner.out")"
    sleep 0.05
  done
}

# Runs the probe; sets result, bytes, seconds and mib.
ask() {
  read -r result bytes seconds mib < <(timeout -s KILL 60 "$probe" "$@")
  echo "  $result, $bytes bytes in $seconds s, $mib MiB"
}

start_xvfb

echo "an owner of text only"
start_owner text
ask
[[ $result == no-picture ]] || fail "text on the clipboard came back as $result, not as no picture"

echo "an owner that announces more than the largest picture file"
start_owner endless 1024 0 300000000
ask
[[ $result == too-large ]] || fail "an announced 300 MB came back as $result, not as too large"

# Stopped at the cap, or at a piece or the whole coming late on a loaded
# machine: either way soon, and within the cap's memory.
echo "an owner that sends 1 MiB pieces without end"
start_owner endless 1048576 0
ask
[[ $result == too-large || $result == no-answer ]] || fail "endless pieces came back as $result"
((mib < 700)) || fail "endless pieces took $mib MiB"
[[ ${seconds%.*} -lt 40 ]] || fail "endless pieces were waited on for $seconds s"

echo "an owner that sends a small piece every half second without end"
start_owner endless 1024 500
ask
[[ $result == no-answer ]] || fail "slow endless pieces came back as $result, not as no answer"
[[ ${seconds%.*} -lt 40 ]] || fail "slow endless pieces were waited on for $seconds s"

# A new owner: the last one ended with an error once the window it sent
# its pieces to was gone.
echo "the same, the wait cancelled after a second"
start_owner endless 1024 500
ask 1000
[[ $result == cancelled ]] || fail "a cancelled wait came back as $result"
[[ ${seconds%.*} -lt 3 ]] || fail "a wait cancelled after a second ended after $seconds s"

echo "kit clipboard: all passed"
