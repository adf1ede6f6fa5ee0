#!/usr/bin/env bash
# Plays an arcade level to its end with the autopilot, once per seed, headless, and
# prints one row per seed (won or lost, game time, food, what hurt the hero last) and
# the totals: the figure to rerun after every change to a level.
#   bench/arcade_runs.sh [SCENE] [STYLE] [SEEDS] [BINARY]
#   (defaults: Arcade1, good, 20, build/release/bin/snackfall; STYLE good or novice)
# Up to 4 seeds run side by side (JOBS=N to change it); a run that has not ended after
# 900 s of game time (LIMIT=S) counts as unfinished.
set -euo pipefail
scene=${1:-Arcade1}
style=${2:-good}
seeds=${3:-20}
bin=${4:-build/release/bin/snackfall}
jobs=${JOBS:-4}
limit=${LIMIT:-900}  # game seconds before a run that has not ended is given up
[[ -x "$bin" ]] || { echo "arcade_runs: no game at '$bin' (build the release preset)" >&2; exit 2; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# The medium level runs from the command line as a player starts it from the menu. The
# hard one needs the menu's difficulty flags, which only a scenario can set; it plays
# to the time limit after the level ends.
play() {
  local seed=$1 line
  if [[ "$scene" == *Hard ]]; then
    printf 'set flag ArcadeChoose.MediumMode false\nset flag ArcadeChoose.HardMode true\nseed %s\nscene %s\nautopilot on %s\nwait %s\n' \
      "$seed" "$scene" "$style" "$limit" >"$data/run.$seed.scenario"
    line=$("$bin" --scenario "$data/run.$seed.scenario" --data-dir "$data/$seed" 2>/dev/null | grep '^autopilot:' | head -1 || true)
  else
    line=$("$bin" --headless --scene "$scene" --autopilot "$style" --seconds "$limit" --seed "$seed" \
           --data-dir "$data/$seed" 2>/dev/null | grep '^autopilot:' || true)
  fi
  echo "${line:-autopilot: no outcome}" >"$data/out.$seed"
}

running=0
for seed in $(seq 1 "$seeds"); do
  play "$seed" &
  running=$((running + 1))
  if ((running >= jobs)); then wait -n; running=$((running - 1)); fi
done
wait

printf '%-5s %-11s %8s %9s  %s\n' seed result "time s" food "hurt by"
for seed in $(seq 1 "$seeds"); do
  line=$(cat "$data/out.$seed")
  result=$(sed -nE 's/^autopilot: ([a-z]+) .*/\1/p' <<<"$line")
  time=$(sed -nE 's/.*game time ([0-9.]+) s.*/\1/p' <<<"$line")
  food=$(sed -nE 's/.*food ([0-9]+ \/ [0-9]+).*/\1/p' <<<"$line")
  cause=$(sed -nE 's/.*hurt by ([^,]+).*/\1/p' <<<"$line")
  printf '%-5s %-11s %8s %9s  %s\n' "$seed" "${result:-none}" "${time:--}" "${food:--}" "${cause:--}"
done | tee "$data/table"

awk -v n="$seeds" -v scene="$scene" -v style="$style" '
  NR > 0 && $2 == "won" { won++; t = $3; sum += t; if (min == "" || t < min) min = t; if (t > max) max = t }
  $2 == "lost" && $3 < 60 { early++ }
  END {
    printf "%s, %s autopilot: won %d of %d", scene, style, won, n
    if (won) printf "; wins in %.0f..%.0f s, %.0f s on average", min, max, sum / won
    printf "; %d lost in the first minute\n", early
  }' "$data/table"
