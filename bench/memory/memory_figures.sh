#!/usr/bin/env bash
# Where the game's resident memory goes, from the bottom up: a bare window and GL ES context
# (bench/memory/ContextFloor.cpp), the same with every library the game links loaded beside it,
# and the game itself on the late-game map (bench/idle/idle_figures.sh: its peak after 8 + N s).
#
#   bench/memory/memory_figures.sh [-b BUILD_DIR] [-s SECONDS]
#
# SDL_VIDEODRIVER decides where the windows go (default offscreen; run under xvfb-run for X11).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build
seconds=7
while [ $# -gt 0 ]; do
  case $1 in
    -b) build=$2; shift 2 ;;
    -s) seconds=$2; shift 2 ;;
    *) echo "usage: $0 [-b BUILD_DIR] [-s SECONDS]" >&2; exit 2 ;;
  esac
done
floor=$build/bench/context_floor
[ -x "$floor" ] && [ -x "$build/sandreach" ] || { echo "build sandreach and context_floor first ($build)" >&2; exit 2; }
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} SDL_AUDIODRIVER=dummy MESA_SHADER_CACHE_DISABLE=true

echo "== the window and context alone"
"$floor" | sed -n '3,4p'
# The game's own libraries (what its binary names), found where the loader finds them.
libs=$(ldd "$build/sandreach" | awk '$2 == "=>" && $3 ~ /^\// {print $3}' |
  grep -Ev '/(libc|libm|libstdc\+\+|libgcc_s|ld-linux[^/]*)\.so' | paste -sd: -)
echo "== with the game's $(tr ':' '\n' <<<"$libs" | wc -l) libraries loaded"
LD_PRELOAD=$libs "$floor" | sed -n '4p'
echo "== the game, late-game map"
"$root/bench/idle/idle_figures.sh" -b "$build" -s "$seconds" | grep -E "^peak resident memory"
