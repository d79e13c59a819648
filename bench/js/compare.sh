#!/usr/bin/env bash
# Ulimf against break_infinity.js on node: the same four operations on the same values
# (bench/core/UlimfPeer_bench.cpp and bench/js/break_infinity_bench.js), both pinned to one core,
# taken in turn for a few rounds; prints the best ops/s of each side and the ratio.
#   bench/js/compare.sh [BUILD_DIR]      (default build/; needs bench_core built, node and npm)
#   BENCH_CORE=3 BENCH_GROUPS=5 ROUNDS=3 bench/js/compare.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
core=${BENCH_CORE:-$(($(nproc) - 1))}
groups=${BENCH_GROUPS:-5}
rounds=${ROUNDS:-3}
bench=$build/bench/bench_core
[ -x "$bench" ] || { echo "no $bench: build the bench_core target first" >&2; exit 2; }
peer=$("$root/bench/js/install.sh" "$build/bench-js")
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for ((r = 1; r <= rounds; ++r)); do
  taskset -c "$core" "$bench" --benchmark_filter="BM_Peer_.*/$groups\$" --benchmark_min_time=0.5 \
    --benchmark_format=json >"$out/ours.$r.json" 2>/dev/null
  taskset -c "$core" node "$root/bench/js/break_infinity_bench.js" "$peer" "$groups" >"$out/theirs.$r.txt"
done
node - "$out" "$rounds" "$groups" "$core" <<'JS'
const fs = require('fs');
const [dir, rounds, groups, core] = process.argv.slice(2);
const names = { add: 'Add', multiply: 'Multiply', compare: 'Compare', text: 'Text' };
const ours = {}, theirs = {};
for (let r = 1; r <= Number(rounds); ++r) {
  for (const b of JSON.parse(fs.readFileSync(`${dir}/ours.${r}.json`)).benchmarks) {
    const op = Object.keys(names).find((k) => b.name.startsWith(`BM_Peer_${names[k]}/`));
    if (op) ours[op] = Math.max(ours[op] || 0, b.items_per_second);
  }
  for (const line of fs.readFileSync(`${dir}/theirs.${r}.txt`, 'utf8').trim().split('\n')) {
    const [op, v] = line.split(' ');
    theirs[op] = Math.max(theirs[op] || 0, Number(v));
  }
}
const m = (v) => (v / 1e6).toFixed(1).padStart(8);
console.log(`${groups} groups, core ${core}, best of ${rounds} rounds (million ops/s)`);
console.log('operation      Ulimf  break_infinity.js   ratio');
for (const op of Object.keys(names))
  console.log(`${op.padEnd(10)} ${m(ours[op])}  ${m(theirs[op])}          ${(ours[op] / theirs[op]).toFixed(2)}x`);
JS
