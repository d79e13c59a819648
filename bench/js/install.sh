#!/usr/bin/env bash
# Installs the JavaScript big-number library used as the benchmark peer (break_infinity.js, from
# the npm registry) into a folder outside the sources: build/bench-js by default, or $1.
# A pinned version and its published checksum; install scripts are not run. Never committed,
# never run by CI.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dest=${1:-$root/build/bench-js}
version=2.2.0
integrity='sha512-Li+150FfqGDj4gcJrgEJatFAR0OmfZyZLBGFKSHgjWKqKgWRm7GA+OmSSHwDFqkdOOjoY+R8X/jyDX/9MQEjmA=='
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
if [ ! -f "$dest/node_modules/break_infinity.js/package.json" ]; then
  printf '{"name":"sandreach-bench-peer","private":true,"dependencies":{"break_infinity.js":"%s"}}\n' \
    "$version" >"$dest/package.json"
  npm install --prefix "$dest" --ignore-scripts --no-audit --no-fund --silent
fi
# npm checks the tarball against the registry's checksum; this checks that checksum is the one
# this benchmark was written against.
got=$(node -e 'const l=require(process.argv[1]);const p=l.packages["node_modules/break_infinity.js"];
  console.log(p.version+" "+p.integrity)' "$dest/node_modules/.package-lock.json")
if [ "$got" != "$version $integrity" ]; then
  echo "break_infinity.js in $dest is not $version with the expected checksum ($got)" >&2
  exit 1
fi
echo "$dest"
