#!/usr/bin/env bash
# Plays whole deathmatches with the fighter autopilot, one per seed, headless, and says
# how often it won and how many times faster than real time the matches ran (game time
# over wall time, start-up included).
#   bench/arena_matches.sh [BINARY] [SEEDS]     (default build/release/bin/snackfall, 20)
set -euo pipefail
bin=${1:-build/release/bin/snackfall}
seeds=${2:-20}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
won=0
game=0
wall=0
for seed in $(seq 1 "$seeds"); do
  start=$(date +%s.%N)
  line=$("$bin" --headless --scene Arcade2 --autopilot --seconds 0 --seed "$seed" --data-dir "$data/$seed" 2>/dev/null |
         grep '^autopilot:' || true)
  end=$(date +%s.%N)
  echo "seed $seed: ${line:-no outcome}"
  case "$line" in *" won "*) won=$((won + 1)) ;; esac
  t=$(sed -nE 's/.*game time ([0-9.]+) s.*/\1/p' <<<"$line")
  game=$(awk -v a="$game" -v b="${t:-0}" 'BEGIN { print a + b }')
  wall=$(awk -v a="$wall" -v s="$start" -v e="$end" 'BEGIN { print a + e - s }')
done
awk -v w="$won" -v n="$seeds" -v g="$game" -v t="$wall" \
  'BEGIN { printf "won %d of %d; %.1f s of game time in %.1f s: %.1fx real time\n", w, n, g, t, g / t }'
