// A small deterministic generator for seeded tests: the same numbers on
// every platform and with every standard library.
#pragma once

#include <cstdint>

namespace qtest {

struct Rng {
  uint64_t s;
  explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint32_t next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return (uint32_t)(s >> 16);
  }
  int pick(int n) { return (int)(next() % (uint32_t)n); }
};

}  // namespace qtest
