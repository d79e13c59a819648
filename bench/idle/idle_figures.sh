#!/usr/bin/env bash
# The idle figures of the real game: a late-game record (every plot at its last stage, every
# special building, pyramid level 8, eight animals, the villagers) played windowed with no input
# for about 25 s. Prints the CPU of the process (all threads) as a share of one core between 8 s
# and 23 s and its peak resident memory, both read from /proc, then the game's own quit figures.
#
#   bench/idle/idle_figures.sh [-b BUILD_DIR] [-s SECONDS] [-- GAME OPTIONS...]
#   e.g. bench/idle/idle_figures.sh -- --idle-fps 0.5 --msaa 0
#
# SDL_VIDEODRIVER decides where the window goes (default offscreen; run under xvfb-run for X11).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build
seconds=15
while [ $# -gt 0 ]; do
  case $1 in
    -b) build=$2; shift 2 ;;
    -s) seconds=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "usage: $0 [-b BUILD_DIR] [-s SECONDS] [-- GAME OPTIONS...]" >&2; exit 2 ;;
  esac
done
game=$build/sandreach
fixture=$build/tests/record_fixture
[ -x "$game" ] && [ -x "$fixture" ] || { echo "build sandreach and record_fixture first ($build)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$fixture" "$work/settings.db" --late-game --gold 2000000000 --solar 2000000000 --summoned \
  --exit-time "$(date '+%m/%d/%Y %H:%M:%S')"

export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=${MESA_SHADER_CACHE_DISABLE:-true}
"$game" --settings "$work/settings.db" "$@" >"$work/out.txt" 2>&1 &
pid=$!
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
sleep 8
t0=$(cpu)
sleep "$seconds"
t1=$(cpu)
hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
kill -INT "$pid"
wait "$pid" || true
echo "cpu of one core, 8 s to $((8 + seconds)) s: $(( (t1 - t0) * 100 / (seconds * ticks) )) %"
echo "peak resident memory: $((hwm / 1024)) MiB"
grep -E "video:|logic ms|frames drawn|full rate|mean frame rate|still CPU|peak resident|frame ms" "$work/sandreach.log" || true
