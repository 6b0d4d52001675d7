#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/World.h"

namespace tk {
namespace {

// The world pose worked out from scratch through the parent chain, level by level, with no cache.
glm::mat4 ChainMatrix(const Transform& t) {
    const glm::mat4 local = t.LocalMatrix();
    return t.parent() ? ChainMatrix(*t.parent()) * local : local;
}

void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-4f) << what << " axis " << i;
}

void ExpectMatchesChain(const Transform& t, const char* what) {
    const glm::mat4 m = ChainMatrix(t);
    ExpectNear(t.position(), glm::vec3(m[3]), what);
    const glm::mat4& cached = t.WorldMatrix();
    for (int c = 0; c < 4; ++c) ExpectNear(glm::vec3(cached[c]), glm::vec3(m[c]), what);
    ExpectNear(t.TransformPoint({1, 2, 3}), glm::vec3(m * glm::vec4(1, 2, 3, 1)), what);
}

// Maps > lane > car > nose, the shape of the game's busiest chain, with a rotation and a scale on the way.
class TransformCache : public ::testing::Test {
  public:
    TransformCache() {
        maps = world.CreateObject("Maps");
        lane = world.CreateObject("Lane", maps);
        car = world.CreateObject("Car", lane);
        nose = world.CreateObject("Front", car);
        maps->transform.SetLocalPosition({100, 0, 0});
        lane->transform.SetLocalPosition({0, 0, 6.4f});
        lane->transform.SetLocalScale({2, 1, 1});
        car->transform.SetLocalEulerAngles({0, 90, 0});
        car->transform.SetLocalPosition({-30, 0, 0});
        nose->transform.SetLocalPosition({0, 0, 2.3f});
    }

    World world;
    GameObject* maps = nullptr;
    GameObject* lane = nullptr;
    GameObject* car = nullptr;
    GameObject* nose = nullptr;
};

TEST_F(TransformCache, EveryChangeAboveAPoseReachesIt) {
    ExpectMatchesChain(nose->transform, "at first");
    const struct {
        const char* what;
        void (*change)(TransformCache&);
    } cases[] = {
        {"own position",
         [](TransformCache& f) {
             f.nose->transform.SetLocalPosition({1, 0, 3});
         }},
        {"parent moved",
         [](TransformCache& f) {
             f.car->transform.Translate({0, 0, 0.6f});
         }},
        {"parent turned",
         [](TransformCache& f) {
             f.car->transform.SetLocalEulerAngles({0, 45, 10});
         }},
        {"grandparent scaled",
         [](TransformCache& f) {
             f.lane->transform.SetLocalScale({1, 3, 0.5f});
         }},
        {"root moved",
         [](TransformCache& f) {
             f.maps->transform.SetLocalPosition({-5, 2, 1});
         }},
        {"root turned",
         [](TransformCache& f) {
             f.maps->transform.SetLocalRotation(QuatFromEuler({0, 0, 30}));
         }},
        {"world position set",
         [](TransformCache& f) {
             f.car->transform.SetPosition({7, 8, 9});
         }},
        {"world rotation set",
         [](TransformCache& f) {
             f.car->transform.SetRotation(QuatFromEuler({0, 180, 0}));
         }},
    };
    for (const auto& c : cases) {
        // Read first, so that each change has to reach a clean cache.
        (void)nose->transform.position();
        (void)nose->transform.WorldMatrix();
        c.change(*this);
        ExpectMatchesChain(nose->transform, c.what);
        ExpectMatchesChain(car->transform, c.what);
    }
}

// A peek works the position out without keeping it; it must be what the read then gives, to the
// bit, whichever levels are stale: none, the car and its nose, or everything from the lane down.
TEST_F(TransformCache, APeekIsWhatTheReadGivesToTheBit) {
    const struct {
        const char* what;
        void (*change)(TransformCache&);
    } cases[] = {
        {"nothing changed", [](TransformCache&) {}},
        {"the car moved",
         [](TransformCache& f) {
             f.car->transform.Translate({0, 0, 0.37f});
         }},
        {"the car turned and shrank",
         [](TransformCache& f) {
             f.car->transform.SetLocalEulerAngles({0, 75, 5});
             f.car->transform.SetLocalScale(glm::vec3(0.3f));
         }},
        {"the lane unscaled, the car moved",
         [](TransformCache& f) {
             f.lane->transform.SetLocalScale(glm::vec3(1.0f));
             (void)f.lane->transform.position();
             f.car->transform.SetLocalPosition({-12.1f, 0.2f, 0.3f});
         }},
        {"the lane moved",
         [](TransformCache& f) {
             f.lane->transform.SetLocalPosition({0.1f, 0, 3.3f});
         }},
    };
    for (const auto& c : cases) {
        (void)nose->transform.position();
        c.change(*this);
        const glm::vec3 peeks[] = {nose->transform.PeekPosition(), car->transform.PeekPosition(),
                                   lane->transform.PeekPosition()};
        EXPECT_EQ(peeks[0], nose->transform.position()) << c.what;
        EXPECT_EQ(peeks[1], car->transform.position()) << c.what;
        EXPECT_EQ(peeks[2], lane->transform.position()) << c.what;
    }
}

TEST_F(TransformCache, RotationAndScaleAreTheProductsOfTheChain) {
    maps->transform.SetLocalEulerAngles({0, 0, 90});
    const glm::quat expected = maps->transform.localRotation() * car->transform.localRotation();
    EXPECT_NEAR(glm::dot(nose->transform.rotation(), expected), 1.0f, 1e-6f);
    ExpectNear(nose->transform.lossyScale(), {2, 1, 1}, "scale");
    lane->transform.SetLocalScale(glm::vec3(0.5f));
    ExpectNear(nose->transform.lossyScale(), glm::vec3(0.5f), "scale after the change");
}

TEST_F(TransformCache, ReparentingACleanSubtreeUnderAMovedParentMovesIt) {
    lane->transform.SetLocalScale(glm::vec3(2.0f));  // a skewed scale cannot be kept by a new parent
    GameObject* other = world.CreateObject("Other");
    other->transform.SetLocalPosition({0, 50, 0});
    (void)nose->transform.position();
    (void)other->transform.position();
    // Kept in place, then carried along by the new parent.
    const glm::vec3 before = nose->transform.position();
    car->SetParent(other);
    ExpectNear(nose->transform.position(), before, "world pose kept");
    other->transform.SetLocalPosition({0, 60, 0});
    ExpectNear(nose->transform.position(), before + glm::vec3(0, 10, 0), "follows the new parent");
    // Without keeping the pose, the local values now count from the new parent.
    lane->transform.SetLocalPosition({0, 0, 0});
    car->SetParent(lane, false);
    ExpectMatchesChain(nose->transform, "local pose kept");
}

TEST_F(TransformCache, TranslateMovesAlongTheOwnAxesInTheParentsUnits) {
    lane->transform.SetLocalScale(glm::vec3(2.0f));
    const glm::vec3 before = car->transform.position();
    car->transform.Translate({0, 0, 1});  // the car faces +x
    ExpectNear(car->transform.position() - before, {1, 0, 0}, "one unit along +x");
    ExpectNear(car->transform.localPosition(), {-29.5f, 0, 0}, "half a unit in the doubled lane");
}

}  // namespace
}  // namespace tk
