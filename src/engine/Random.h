#pragma once

#include <cstdint>

namespace tk {

// The one seeded generator of a world (xoshiro256**, seeded through splitmix64).
class Random {
  public:
    explicit Random(uint64_t seed = 0) { Seed(seed); }
    void Seed(uint64_t seed);

    // Uniform in [min, max], both ends included; min may exceed max (the bounds swap roles).
    float Range(float min, float max);
    // Uniform in [min, maxExclusive); returns min when the range is empty.
    int Range(int min, int maxExclusive);
    uint64_t Next();

  private:
    uint64_t s_[4];
};

}  // namespace tk
