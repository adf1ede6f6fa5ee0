#!/usr/bin/env bash
# A window session recorded and replayed: the game runs in its window on a virtual X
# screen while xdotool works the menu and the level through the X server (the events
# reach the game through SDL's event queue, as a player's do); the recording is then
# played headless and must give every hash the window run kept.
#
#   tests/replay/window-replay.sh PROGRAM
#
# Exit 77 (skipped) without Xvfb or xdotool.
set -euo pipefail
program=$1
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "window-replay: no Xvfb or xdotool; skipped"; exit 77; }

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "window-replay: $*" >&2
  [ -f "$work/data/snackfall.log" ] && { echo "--- the game's log:" >&2; tail -n 40 "$work/data/snackfall.log" >&2; }
  exit 1
}

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "window-replay: Xvfb did not start; skipped"; exit 77; }
export DISPLAY=":$(cat "$work/display")"
unset WAYLAND_DISPLAY
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
export SNACKFALL_CONFIG_DIR="$work/config"
# X and Mesa keep allocations of their own for the process's life.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

log="$work/data/snackfall.log"
wait_for() {
  for _ in $(seq $(($2 * 10))); do
    grep -qF -- "$1" "$log" 2>/dev/null && return 0
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended while waiting for \"$1\""
    sleep 0.1
  done
  fail "no \"$1\" in the log after $2 s"
}

recording="$work/session.rec"
"$program" --data-dir "$work/data" --window-size 1280x720 --max-fps 60 --seed 99 --record "$recording" \
  >"$work/out.txt" 2>&1 &
game_pid=$!
wait_for "window: scene 'Menu' running" 30
xdotool search --sync --onlyvisible --pid "$game_pid" >/dev/null 2>&1 || true
xdotool mousemove 640 360
sleep 1
xdotool mousedown 1 mouseup 1   # a click somewhere on the menu
sleep 0.5
xdotool key Return               # ARCADE
sleep 1
xdotool key Return               # Play
wait_for "window: scene 'Arcade1' running" 15
for key in Left Left Right space Right Left space Up; do
  xdotool keydown "$key"
  sleep 0.3
  xdotool keyup "$key"
done
# An orderly end: the window is asked to close (SDL's quit event).
kill -TERM "$game_pid"
code=0
wait "$game_pid" || code=$?
game_pid=
[ "$code" -eq 0 ] || fail "the window run exited with $code: $(cat "$work/out.txt")"
[ -s "$recording" ] || fail "no recording written"
events=$(grep -c '^e ' "$recording" || true)
[ "$events" -ge 10 ] || fail "the recording holds $events input events, fewer than the session sent"

"$program" --replay "$recording" --hash-every 0 >"$work/replay.txt" 2>&1 || fail "the replay failed: $(cat "$work/replay.txt")"
grep -q "replay: 0 divergences" "$work/replay.txt" || fail "the replay diverged: $(cat "$work/replay.txt")"
grep -q "ended in scene 'Arcade1'" "$work/replay.txt" || fail "the replay did not reach the level: $(cat "$work/replay.txt")"
frames=$(grep '^end ' "$recording" | cut -d' ' -f2)
echo "window-replay: $frames frames and $events input events of a window session replayed with 0 divergences"
