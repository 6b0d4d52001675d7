#pragma once

#include <cstdint>

namespace tk {

// Sparks are kept and stepped in blocks of this many.
inline constexpr int kSparkBlock = 8;

// A block of sparks, each field of all of them side by side, so that one instruction steps the
// field of the whole block where the processor has vectors that wide. The alignment keeps a
// field's lanes on one cache line.
struct alignas(32) SparkBlock {
    float x[kSparkBlock], y[kSparkBlock], z[kSparkBlock];
    float vx[kSparkBlock], vy[kSparkBlock], vz[kSparkBlock];
    float age[kSparkBlock], lifetime[kSparkBlock], size[kSparkBlock];
};

// Steps the first `count` sparks of `blocks` as a loop over them one by one would: the age plus
// `dt`, `fall` off the upward speed, then the speed times `dt` onto the position. The lanes past
// `count` in its last block are stepped too and mean nothing. Sets bit k of `spent[b]` when the
// age of spark k of block b has reached its lifetime; returns whether any has.
using SparkFlightStep = bool (*)(SparkBlock* blocks, int count, float dt, float fall, std::uint8_t* spent);

// The fastest step this processor has.
SparkFlightStep SparkFlight();
// The step every target has, in vectors of four.
bool StepSparkFlightPlain(SparkBlock* blocks, int count, float dt, float fall, std::uint8_t* spent);
// The step in vectors of eight, or null where the processor has none.
SparkFlightStep WideSparkFlight();

}  // namespace tk
