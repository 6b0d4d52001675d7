/*
 * Checks the block-wise spark step functions against a plain loop over single particles, bit for
 * bit. Sparks from a seeded generator go both into blocks of lanes and into a reference vector;
 * each frame the step advances the blocks, the loop advances the reference, and positions, fall
 * speed, age and spent flags are compared. Lanes beyond the spark count are filled too, to show
 * that they are never flagged.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/render/ParticleFlight.h"
#include "engine/render/ParticlePool.h"

namespace tk {
namespace {

// Comparing bits tells 0.0 from -0.0 and lets identical NaNs match, neither of which float
// equality does.
std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

// Holds a reference into the vector of blocks, so it must not outlive a resize of that vector.
struct Lane {
    SparkBlock& block;
    int k;
};

Lane LaneOf(std::vector<SparkBlock>& blocks, int i) {
    return {blocks[static_cast<std::size_t>(i / kSparkBlock)], i % kSparkBlock};
}

void Put(std::vector<SparkBlock>& blocks, int i, const Particle& p) {
    const Lane l = LaneOf(blocks, i);
    l.block.x[l.k] = p.position.x;
    l.block.y[l.k] = p.position.y;
    l.block.z[l.k] = p.position.z;
    l.block.vx[l.k] = p.velocity.x;
    l.block.vy[l.k] = p.velocity.y;
    l.block.vz[l.k] = p.velocity.z;
    l.block.age[l.k] = p.age;
    l.block.lifetime[l.k] = p.lifetime;
    l.block.size[l.k] = p.size;
}

// The braces fill Particle by position, so this order has to match its field order: position,
// velocity, age, lifetime, size.
Particle Get(std::vector<SparkBlock>& blocks, int i) {
    const Lane l = LaneOf(blocks, i);
    const SparkBlock& b = l.block;
    const int k = l.k;
    return {{b.x[k], b.y[k], b.z[k]}, {b.vx[k], b.vy[k], b.vz[k]}, b.age[k], b.lifetime[k], b.size[k]};
}

// Odd values and short lifetimes, so that sparks die on many frames, several on one.
struct SparkMaker {
    // Must not be zero: the shifts and xors in Unit would then yield zero forever.
    std::uint32_t state = 777;
    float Unit() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Keeps the top 24 bits, which a float holds exactly, and scales by 2^-24, so the result
        // runs from 0 up to but not including 1.
        return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
    }
    // An age of up to 0.2 against a lifetime from 0.05 means some sparks are spent from the
    // outset. The rest pass their lifetime, about 0.55 at most, within the 24 frames of 1/30,
    // which add 0.8.
    Particle Next() {
        Particle p;
        p.position = {Unit() * 40.0f - 20.0f, Unit() * 3.0f, Unit() * -17.3f};
        p.velocity = {Unit() * 9.0f - 4.5f, Unit() * 14.0f, Unit() * 0.7f - 0.35f};
        p.age = Unit() * 0.2f;
        p.lifetime = 0.05f + Unit() * 0.5f;
        p.size = 0.3f + Unit();
        return p;
    }
};

// Each step (the plain one every target has, and the wide one where this processor has it) against
// the loop over sparks one by one, spent ones included, since the pool lets them go only after the
// step. The lanes past the last spark hold what a spent spark leaves: they must never count.
TEST(ParticleFlightTest, EachStepFliesAsTheLoopOverSparksAndFlagsOnlyRealSpentOnes) {
    std::vector<std::pair<const char*, SparkFlightStep>> steps{{"plain", &StepSparkFlightPlain}};
    // A null result means there is no wide step to run here, and only the plain one is tested.
    if (const SparkFlightStep wide = WideSparkFlight()) steps.emplace_back("wide", wide);
    const float dt = 1.0f / 30.0f;
    const float fall = 18.0f * dt;
    for (const auto& [name, step] : steps) {
        for (const int count : {1, 5, 8, 9, 16, 23, 67}) {
            SCOPED_TRACE(std::string(name) + ", " + std::to_string(count) + " sparks");
            // Rounds up, so a single spark still gets a whole block and an exactly full block adds
            // no extra one.
            const int blocks = (count + kSparkBlock - 1) / kSparkBlock;
            std::vector<SparkBlock> sparks(static_cast<std::size_t>(blocks));
            std::vector<Particle> reference;
            SparkMaker maker;
            for (int i = 0; i < blocks * kSparkBlock; ++i) {
                Particle p = maker.Next();
                // Twice the lifetime makes each lane past the count look spent, so a step that
                // forgets to mask it out raises a flag.
                if (i >= count) p.age = 2.0f * p.lifetime;
                Put(sparks, i, p);
                if (i < count) reference.push_back(p);
            }
            for (int frame = 0; frame < 24; ++frame) {
                // The fill sets bits 0, 2, 5 and 7 beforehand, so a step that only adds flags,
                // without overwriting the byte, leaves false ones behind.
                std::vector<std::uint8_t> spent(static_cast<std::size_t>(blocks), 0xA5);
                const bool any = step(sparks.data(), count, dt, fall, spent.data());
                bool anyWanted = false;
                for (int i = 0; i < blocks * kSparkBlock; ++i) {
                    const bool flagged =
                        (spent[static_cast<std::size_t>(i / kSparkBlock)] >> (i % kSparkBlock)) & 1;
                    if (i >= count) {
                        ASSERT_FALSE(flagged) << "frame " << frame << ", lane " << i << " holds no spark";
                        continue;
                    }
                    Particle& p = reference[static_cast<std::size_t>(i)];
                    p.age += dt;
                    const bool dead = p.age >= p.lifetime;
                    // Order matters for exact bits: speed drops before the position uses it.
                    // Moving first would leave y higher by fall * dt, that is 0.6 / 30 = 0.02 each
                    // frame.
                    p.velocity.y -= fall;
                    p.position += p.velocity * dt;
                    // Sparks spent in earlier frames stay in the reference and count again, so the
                    // step must keep returning true for them.
                    anyWanted = anyWanted || dead;
                    ASSERT_EQ(flagged, dead) << "frame " << frame << ", spark " << i;
                    const Particle got = Get(sparks, i);
                    // These five are the values the reference loop changes; f in a failure message
                    // indexes them in this order.
                    const float a[] = {got.position.x, got.position.y, got.position.z, got.velocity.y,
                                       got.age};
                    const float b[] = {p.position.x, p.position.y, p.position.z, p.velocity.y, p.age};
                    for (int f = 0; f < 5; ++f)
                        ASSERT_EQ(Bits(a[f]), Bits(b[f]))
                            << "frame " << frame << ", spark " << i << ", field " << f;
                }
                ASSERT_EQ(any, anyWanted) << "frame " << frame;
            }
        }
    }
}

}  // namespace
}  // namespace tk
