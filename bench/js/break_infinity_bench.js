// The peer side of bench/core/UlimfPeer_bench.cpp: the same four operations on the same values,
// timed with break_infinity.js on node. Usage: node break_infinity_bench.js PEER_DIR [GROUPS]
// (PEER_DIR from install.sh). Prints one line per operation: name, ops/s (best of the rounds).
'use strict';
const path = require('path');

const peerDir = process.argv[2];
const groups = Number(process.argv[3] || 5);
if (!peerDir || !(groups >= 1)) {
  console.error('usage: node break_infinity_bench.js PEER_DIR [GROUPS]');
  process.exit(2);
}
const BigNum = require(path.join(path.resolve(peerDir), 'node_modules', 'break_infinity.js'));

// The amounts the C++ side builds: groups drawn from the Park-Miller generator (state * 48271
// mod 2^31 - 1, group = state mod 1000, least significant first, a zero top group becomes 1),
// each plus 0.25. A table of distinct values, walked in turn, so that no result can be kept
// from one operation to the next (V8 keeps the texts of recently printed numbers).
const kTable = 4096;
let state = 12345;
function amount(n) {
  const g = [];
  for (let i = 0; i < n; ++i) {
    state = (state * 48271) % 2147483647;
    g.push(state % 1000);
  }
  if (g[n - 1] === 0) g[n - 1] = 1;
  let v = 0;
  for (let i = n - 1; i >= 0; --i) v = v * 1000 + g[i];
  return v + 0.25;
}
const as = [], bs = [];
for (let i = 0; i < kTable; ++i) {
  as.push(new BigNum(amount(groups)));
  bs.push(new BigNum(amount(groups)));
}
const factor = new BigNum(1.15);
const sink = new Array(64).fill(null);

// Each body runs n operations and returns something that depends on every result.
const ops = {
  add(n) {
    for (let i = 0; i < n; ++i) sink[i & 63] = as[i & (kTable - 1)].add(bs[i & (kTable - 1)]);
    return sink[n & 63];
  },
  multiply(n) {
    for (let i = 0; i < n; ++i) sink[i & 63] = as[i & (kTable - 1)].mul(factor);
    return sink[n & 63];
  },
  compare(n) {
    let c = 0;
    for (let i = 0; i < n; ++i) c += as[i & (kTable - 1)].lt(bs[i & (kTable - 1)]) ? 1 : 0;
    return c;
  },
  text(n) {
    let len = 0;
    for (let i = 0; i < n; ++i) len += as[i & (kTable - 1)].toString().length;
    return len;
  },
};

const rounds = Number(process.env.PEER_ROUNDS || 5);
const roundNs = 200e6;
let keep = 0;
for (const [name, body] of Object.entries(ops)) {
  // Warm up until the JIT has settled, then time rounds of a fixed length.
  let n = 1000;
  for (let t = 0; t < 20; ++t) keep += body(n) ? 1 : 0;
  let best = 0;
  for (let r = 0; r < rounds; ++r) {
    let done = 0;
    const start = process.hrtime.bigint();
    let elapsed = 0;
    while (elapsed < roundNs) {
      keep += body(n) ? 1 : 0;
      done += n;
      elapsed = Number(process.hrtime.bigint() - start);
      if (elapsed < roundNs / 20) n *= 2;
    }
    best = Math.max(best, done / (elapsed / 1e9));
  }
  console.log(`${name} ${Math.round(best)}`);
}
if (keep < 0) console.log(keep);
