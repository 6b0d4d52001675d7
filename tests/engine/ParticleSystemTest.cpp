/*
 * Runs a ParticleSystem on an object in a real World and checks its sparks from emission to death,
 * the limit set by maxParticles, and when the component takes part in updates. The fixture sets up
 * a small system without gravity; each test changes what it needs before playing or emitting, then
 * advances the world in frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/ParticleSystem.h"

namespace tk {
namespace {

class ParticleSystemTest : public ::testing::Test {
  protected:
    World world{1};
    ParticleSystem* particles = nullptr;

    void SetUp() override {
        GameObject* o = world.CreateObject("Sparks");
        o->transform.SetLocalPosition({5, 2, -3});
        particles = o->AddComponent<ParticleSystem>();
        particles->maxParticles = 20;
        particles->burstCount = 6;
        particles->lifetime = 0.5f;
        particles->gravity = 0.0f;
        particles->duration = 1.0f;
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) world.Step(1.0f / 60.0f);
    }
};

TEST_F(ParticleSystemTest, ABurstFliesOutFromTheObjectAndDiesAtItsLifetime) {
    particles->Play();
    ASSERT_EQ(particles->aliveCount(), 6);
    // No frame has passed since Play, so the burst must already exist and still sit exactly at the
    // object's position.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(particles->particles().At(i).position, glm::vec3(5, 2, -3));
    // Six frames are 0.1 s, so having gone more than 0.5 units means a speed above 5 units a
    // second.
    Step(6);
    for (int i = 0; i < particles->aliveCount(); ++i) {
        const Particle p = particles->particles().At(i);
        EXPECT_GT(glm::length(p.position - glm::vec3(5, 2, -3)), 0.5f);
        EXPECT_GT(p.velocity.y, 0.0f) << "thrown up along the axis";
        EXPECT_LT(particles->ColorAt(p).a, 1.0f) << "fading";
    }
    Step(60);  // every lifetime is within 0.35..0.65 s
    EXPECT_EQ(particles->aliveCount(), 0);
    EXPECT_FALSE(particles->isPlaying()) << "the emission ends after its duration";
}

TEST_F(ParticleSystemTest, AStreamIsBoundedByThePoolAndPlayingAgainWhileEmittingGoesOn) {
    particles->burstCount = 0;
    particles->rateOverTime = 600.0f;  // ten a frame
    particles->looping = true;
    particles->lifetime = 10.0f;
    particles->Play();
    Step(1);
    EXPECT_EQ(particles->aliveCount(), 10);
    particles->Play();
    EXPECT_EQ(particles->playCount(), 1) << "already emitting";
    // Ten more frames ask for 100 sparks on top of the 10 alive, but maxParticles is 20.
    Step(10);
    EXPECT_EQ(particles->aliveCount(), 20) << "a full pool drops new sparks";
    EXPECT_TRUE(particles->isPlaying()) << "looping";
    particles->Stop();
    EXPECT_FALSE(particles->isPlaying());
    EXPECT_EQ(particles->aliveCount(), 20) << "the sparks in flight live on";
    particles->gameObject().SetActive(false);
    EXPECT_EQ(particles->aliveCount(), 0) << "a hidden system keeps none";
}

TEST_F(ParticleSystemTest, AnEmptyPoolOrNoSparksAreHarmless) {
    particles->maxParticles = 0;
    particles->Play();
    Step(3);
    EXPECT_EQ(particles->aliveCount(), 0);
    particles->maxParticles = -4;
    // Play does not begin anew while a system is emitting, so the earlier run is stopped before
    // the negative limit is tried.
    particles->Stop();
    particles->Play();
    particles->Emit(100);
    EXPECT_EQ(particles->aliveCount(), 0);
}

// A system with nothing to step leaves the frame's updates; playing or emitting brings it back,
// and its sparks fly from the very next frame.
TEST_F(ParticleSystemTest, ASpentSystemSleepsUntilPlayedOrEmittingAgain) {
    // One frame is stepped first, so that the idle system has had its chance to drop out of the
    // updates.
    Step(1);
    EXPECT_FALSE(particles->receivesUpdates()) << "never played: nothing to step";
    // Each pass begins with the system asleep, the second because the first has just waited for
    // its sparks to die. Both ways of waking it are therefore really tried.
    for (bool byPlay : {true, false}) {
        SCOPED_TRACE(byPlay ? "Play" : "Emit");
        if (byPlay)
            particles->Play();
        else
            particles->Emit(3);
        EXPECT_TRUE(particles->receivesUpdates());
        const glm::vec3 before = particles->particles().At(0).position;
        Step(1);
        EXPECT_NE(particles->particles().At(0).position, before);
        // Stopping ends the emission but not the sparks, which must keep the system updating. The
        // 60 frames below last 1 s, longer than any spark's lifetime.
        particles->Stop();
        Step(1);
        EXPECT_TRUE(particles->receivesUpdates()) << "stopped, with sparks still in flight";
        Step(60);
        EXPECT_EQ(particles->aliveCount(), 0);
        EXPECT_FALSE(particles->receivesUpdates());
    }
}

// The axis is remembered between emissions; turning the system throws the next sparks the new way.
TEST_F(ParticleSystemTest, SparksFollowTheDirectionAtTheirEmission) {
    // Without spread a spark's velocity has to lie along the axis, so its direction can be
    // compared almost exactly.
    particles->spread = 0.0f;
    // The lengths vary because only the direction is compared. The last entry repeats the first,
    // which shows that the axis is worked out again after a change back as well.
    const glm::vec3 directions[] = {{0, 1, 0}, {0, -2, 0}, {3, 0, 0}, {0, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        particles->direction = directions[i];
        particles->Emit(1);
        // No frame is stepped between emissions, so no spark dies or moves to another slot, and
        // emission i is found at index i.
        const glm::vec3 v = particles->particles().At(i).velocity;
        EXPECT_GT(glm::dot(glm::normalize(v), glm::normalize(directions[i])), 0.999f) << "emission " << i;
    }
}

}  // namespace
}  // namespace tk
