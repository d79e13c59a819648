/*
 * A lookup by exponent: kU64[s] is 10^s, so scaling by a decimal scale takes one load instead of a
 * loop.
 */
#pragma once
// Powers of ten that fit in 64 bits (10^0 .. 10^19), shared by the decimal and big-number code.
#include <cstdint>

namespace pow10 {

// Index 19 is the last valid one, since 10^20 exceeds the uint64_t maximum of about 1.8 * 10^19;
// callers must bound a scale before the lookup. Being constexpr, an entry can also serve as a
// compile-time divisor.
inline constexpr uint64_t kU64[20] = {1ull,
                                      10ull,
                                      100ull,
                                      1000ull,
                                      10000ull,
                                      100000ull,
                                      1000000ull,
                                      10000000ull,
                                      100000000ull,
                                      1000000000ull,
                                      10000000000ull,
                                      100000000000ull,
                                      1000000000000ull,
                                      10000000000000ull,
                                      100000000000000ull,
                                      1000000000000000ull,
                                      10000000000000000ull,
                                      100000000000000000ull,
                                      1000000000000000000ull,
                                      10000000000000000000ull};

}  // namespace pow10
