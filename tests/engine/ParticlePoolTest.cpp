/*
 * Feeds one seeded run of sparks both to a ParticlePool and to a plain vector of Particle, steps
 * the two side by side and demands equal bits in every field after each add and each step.
 * ReferenceStep states the expected arithmetic and the order in which the dead are replaced,
 * SparkMaker supplies the sparks, and ExpectSameBits compares. Two further tests change the
 * capacity of a filled pool and check which sparks remain.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "engine/render/ParticlePool.h"

namespace tk {
namespace {

// The step over records that the pool must match bit for bit, spark by spark and in order.
void ReferenceStep(std::vector<Particle>& sparks, float dt, float fall) {
    int alive = static_cast<int>(sparks.size());
    // The index stays put when a spark dies, because the last one has just been moved into its
    // place and still needs its own step this frame. With A, B, C and only A dead, C lands in slot
    // 0, is stepped there, and the order becomes C, B.
    for (int i = 0; i < alive;) {
        Particle& p = sparks[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = sparks[static_cast<std::size_t>(--alive)];
            continue;
        }
        // Velocity changes before position, so the new speed already counts in this frame's move.
        // Swapping the two lines would change the bits.
        p.velocity.y -= fall;
        p.position += p.velocity * dt;
        ++i;
    }
    sparks.resize(static_cast<std::size_t>(alive));
}

void ExpectSameBits(const ParticlePool& pool, const std::vector<Particle>& reference, int frame) {
    ASSERT_EQ(pool.size(), static_cast<int>(reference.size())) << "frame " << frame;
    // Comparing bit patterns is stricter than comparing floats: 0.0 and -0.0 differ here, though
    // == calls them equal.
    const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    for (int i = 0; i < pool.size(); ++i) {
        const Particle a = pool.At(i);
        const Particle& b = reference[static_cast<std::size_t>(i)];
        const float got[] = {a.position.x, a.position.y, a.position.z, a.velocity.x, a.velocity.y,
                             a.velocity.z, a.age,        a.lifetime,   a.size};
        const float want[] = {b.position.x, b.position.y, b.position.z, b.velocity.x, b.velocity.y,
                              b.velocity.z, b.age,        b.lifetime,   b.size};
        for (int k = 0; k < 9; ++k)
            ASSERT_EQ(bits(got[k]), bits(want[k])) << "frame " << frame << ", spark " << i << ", field " << k;
    }
}

// Sparks of odd values and lifetimes, so that several die in one frame, the last ones among them.
struct SparkMaker {
    // The state must not be zero, since shifts and xors of zero give zero forever.
    std::uint32_t state = 12345;
    float Unit() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The top 24 bits fit a float exactly, so the result runs from 0 up to 16777215/16777216
        // and does not round up to 1.
        return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
    }
    Particle Next() {
        Particle p;
        p.position = {Unit() * 40.0f - 20.0f, Unit() * 3.0f, Unit() * -17.3f};
        p.velocity = {Unit() * 9.0f - 4.5f, Unit() * 14.0f, Unit() * 0.7f - 0.35f};
        p.lifetime = 0.05f + Unit() * 0.6f;
        p.size = 0.3f + Unit();
        return p;
    }
};

TEST(ParticlePoolTest, StepsAsTheLoopOverRecordsDid) {
    struct Case {
        const char* name;
        int capacity;
        int burst;     // sparks on the first frame
        int perFrame;  // sparks added every frame after
        float dt;
        float gravity;
    };
    const Case cases[] = {
        {"a burst dies out", 48, 40, 0, 1.0f / 60.0f, 18.0f},
        {"a stream", 64, 0, 3, 1.0f / 60.0f, 18.0f},
        {"a stream into a full pool", 20, 20, 5, 1.0f / 30.0f, 9.5f},
        {"long frames, no gravity", 33, 33, 1, 0.25f, 0.0f},
        {"one spark", 1, 1, 1, 0.1f, 4.0f},
        {"many blocks dying together", 130, 130, 9, 0.125f, 18.0f},
        {"a part of a block", 5, 5, 2, 1.0f / 20.0f, 18.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticlePool pool;
        pool.Reserve(c.capacity);
        std::vector<Particle> reference;
        SparkMaker maker;
        for (int frame = 0; frame < 90; ++frame) {
            for (int n = frame == 0 ? c.burst : c.perFrame; n > 0; --n) {
                const Particle p = maker.Next();
                pool.Add(p);
                // The pool is offered every spark, while the reference takes one only if there is
                // room, so a full pool has to drop the newcomer without disturbing the others.
                if (static_cast<int>(reference.size()) < c.capacity) reference.push_back(p);
            }
            ExpectSameBits(pool, reference, frame);
            pool.Step(c.dt, c.gravity * c.dt);
            ReferenceStep(reference, c.dt, c.gravity * c.dt);
            ExpectSameBits(pool, reference, frame);
            // A failed ASSERT in ExpectSameBits leaves only that helper, so the test has to ask
            // for the failure itself to stop.
            if (HasFatalFailure()) return;
        }
        EXPECT_LE(pool.size(), c.capacity);
    }
}

TEST(ParticlePoolTest, ShrinkingDropsTheSparksBeyondTheRoomAndAnEmptyPoolTakesNone) {
    ParticlePool pool;
    SparkMaker maker;
    pool.Reserve(8);
    for (int i = 0; i < 8; ++i) pool.Add(maker.Next());
    const Particle first = pool.At(0);
    pool.Reserve(3);
    EXPECT_EQ(pool.size(), 3);
    EXPECT_EQ(pool.At(0).position, first.position);
    // A negative request has to end as a capacity of 0, after which adding and stepping must leave
    // the pool empty.
    pool.Reserve(-2);
    EXPECT_EQ(pool.capacity(), 0);
    pool.Add(maker.Next());
    pool.Step(0.1f, 1.0f);
    EXPECT_EQ(pool.size(), 0);
}

TEST(ParticlePoolTest, GrowingKeepsTheSparksInFlight) {
    ParticlePool pool;
    SparkMaker maker;
    pool.Reserve(3);
    std::vector<Particle> sparks;
    for (int i = 0; i < 3; ++i) {
        sparks.push_back(maker.Next());
        pool.Add(sparks.back());
    }
    pool.Reserve(40);
    ASSERT_EQ(pool.size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pool.At(i).position, sparks[static_cast<std::size_t>(i)].position);
    // Three kept sparks and 37 new ones fill the 40 places exactly.
    for (int i = 3; i < 40; ++i) pool.Add(maker.Next());
    EXPECT_TRUE(pool.full());
}

}  // namespace
}  // namespace tk
