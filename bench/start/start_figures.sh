#!/usr/bin/env bash
# Start-up and memory of the real binary with a late-game record: makes the record with
# record_fixture, launches the game windowed (SDL's offscreen driver by default; run under
# xvfb-run for X) RUNS times for SECONDS each, and prints the median of the game's own figures:
# start-up to the first game frame, the part beyond the title's fixed waits, and peak memory.
#   bench/start/start_figures.sh [RUNS=5] [SECONDS=10]
# Environment: SANDREACH_BUILD_DIR (default build/), SDL_VIDEODRIVER (default offscreen).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${SANDREACH_BUILD_DIR:-$root/build}
runs=${1:-5}
seconds=${2:-10}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The late map: every village at its last stage with its residents, every monument built, the
# pyramid complete, all eight animals.
"$build/tests/record_fixture" "$work/s.db" --late-game --gold 1000000000 --solar 1000000000
cp "$work/s.db" "$work/record.db"

median() { sort -n | awk '{a[NR]=$1} END {if (NR) print (NR % 2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
: >"$work/startup" && : >"$work/beyond" && : >"$work/peak"
for i in $(seq "$runs"); do
  # Each run starts from the same record; the shader cache beside it is kept from the first run
  # on, as a player's is.
  cp "$work/record.db" "$work/s.db"
  rm -f "$work/sandreach.log"
  # The system's record of the peak (resident set, KiB) stands in when the game reports none.
  /usr/bin/time -f "%M" -o "$work/maxrss" "$build/sandreach" --settings "$work/s.db" --seconds "$seconds" \
    >/dev/null 2>&1 || true
  log="$work/sandreach.log"
  line=$(grep -m1 "start-up:" "$log" || true)
  ms=$(sed -n 's/.*start-up: \([0-9.]*\) ms to the first game frame, \([-0-9.]*\) ms beyond.*/\1 \2/p' <<<"$line")
  # A build from before that line logs only "startup ms:" at quit; its title waits were 0.4 s too.
  [ -z "$ms" ] && ms=$(sed -n 's/.*startup ms: \([0-9]*\).*/\1/p' "$log" | awk '{print $1, $1 - 400}')
  peak=$(sed -n 's/.*peak resident memory: \([0-9.]*\) MiB.*/\1/p' "$log" | tail -1)
  [ -z "$peak" ] && peak=$(awk '{printf "%.1f", $1 / 1024}' "$work/maxrss")
  printf 'run %d: start-up %s ms (beyond the title waits %s ms), peak memory %s MiB\n' \
    "$i" "${ms%% *}" "${ms##* }" "${peak:-?}"
  [ -n "$ms" ] && echo "${ms%% *}" >>"$work/startup" && echo "${ms##* }" >>"$work/beyond"
  [ -n "$peak" ] && echo "$peak" >>"$work/peak"
done
echo "median start-up: $(median <"$work/startup") ms to the first game frame," \
  "$(median <"$work/beyond") ms beyond the title waits"
echo "median peak memory: $(median <"$work/peak") MiB"
