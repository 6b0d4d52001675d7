/*
 * Checks that LaneSpace gives the same floats, bit for bit, as the Transform calls it stands in
 * for. A table of parent chains feeds the parameterised tests: each builds its chain in a fresh
 * world, makes a LaneSpace from the last transform and compares points and marker positions with
 * what the transforms return. Two further tests cover a lane without a spawn point and the markers
 * for which no offset exists.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "traffic/LaneSpace.h"

namespace tk {
namespace {

// Compares bits where == would compare values: 0.0 and -0.0 count as different here, and a
// difference in the last place fails as well.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool SameBits(const glm::vec3& a, const glm::vec3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Turn and scale default to none, so a chain that gives positions alone is made of pure
// translations.
struct Level {
    glm::vec3 position;
    glm::vec3 degrees{0.0f};
    glm::vec3 scale{1.0f};
};

struct ChainCase {
    std::string name;
    std::vector<Level> levels;  // from the root down to the spawn point
    friend std::ostream& operator<<(std::ostream& os, const ChainCase& c) { return os << c.name; }
};

// Offsets that do not cancel out in floats, as a lane anchored far from the origin has them.
std::vector<Level> Repeated(int count, const Level& level) {
    return std::vector<Level>(static_cast<std::size_t>(count), level);
}

// The chains cover plain offsets, a turn or a scale at different levels, and depths at kMaxDepth
// and three beyond it. Values such as 0.3 and 1.7 have no exact float form, so adding them up in
// another order can change the last bits.
const std::vector<ChainCase>& Chains() {
    static const std::vector<ChainCase> chains = {
        {"one level", {{{12.3f, 0.7f, -6.4f}}}},
        {"a map's lane",
         {{{0.0f, 0.0f, 0.0f}}, {{3.1f, 0.0f, 0.0f}}, {{0.0f, 0.0f, -19.2f}}, {{-40.1f, 0.25f, 0.0f}}}},
        {"far from the origin", {{{1e5f, -3.3f, 7777.7f}}, {{0.1f, 0.2f, -0.3f}}, {{-0.7f, 0.0f, 1e-3f}}}},
        {"a turned level", {{{5.0f, 0.0f, 0.0f}, {0.0f, 30.0f, 0.0f}}, {{-2.5f, 1.0f, 4.0f}}}},
        {"a turned spawn point", {{{5.0f, 0.0f, 0.0f}}, {{-2.5f, 1.0f, 4.0f}, {0.0f, 0.0f, 12.0f}}}},
        {"a scaled level",
         {{{5.0f, 0.0f, 0.0f}, glm::vec3(0.0f), {2.0f, 1.0f, 0.5f}}, {{-2.5f, 1.0f, 4.0f}}}},
        {"deeper than the space walks", Repeated(LaneSpace::kMaxDepth + 3, {{0.3f, -0.1f, 1.7f}})},
        {"as deep as the space walks", Repeated(LaneSpace::kMaxDepth, {{0.3f, -0.1f, 1.7f}})},
    };
    return chains;
}

class LaneSpaceTest : public ::testing::TestWithParam<ChainCase> {
  protected:
    // The chain of the case, and the spawn point at its end.
    Transform& BuildChain() {
        // Null makes the first level a root; each later one hangs under the level before it. A
        // chain needs at least one level, because the last object is dereferenced at the end.
        GameObject* parent = nullptr;
        for (const Level& level : GetParam().levels) {
            GameObject* o = world.CreateObject("Level", parent);
            o->transform.SetLocalPosition(level.position);
            o->transform.SetLocalEulerAngles(level.degrees);
            o->transform.SetLocalScale(level.scale);
            parent = o;
        }
        return parent->transform;
    }
    // A car under the spawn point, turned and scaled as given, with a nose marker.
    GameObject* Car(Transform& spawn, const glm::vec3& degrees, const glm::vec3& scale) {
        GameObject* car = world.CreateObject("Car", &spawn.gameObject());
        car->transform.SetLocalPosition({0.4f, 0.0f, -0.2f});
        car->transform.SetLocalEulerAngles(degrees);
        car->transform.SetLocalScale(scale);
        // The marker must stay the car's first child, since the marker test fetches it as
        // children()[0].
        world.CreateObject("Front", car)->transform.SetLocalPosition({0.1f, -0.2f, 2.3f});
        return car;
    }

    World world;
};

TEST_P(LaneSpaceTest, AWorldPointLandsWhereTheSpawnPointsInverseSendsIt) {
    Transform& spawn = BuildChain();
    const LaneSpace space(&spawn);
    // The spawn point itself should land near zero, the negative zeros test the sign of a zero,
    // and the last point mixes a very large and a very small coordinate.
    const std::vector<glm::vec3> points = {spawn.position(),
                                           {0.0f, 0.0f, 0.0f},
                                           {-0.0f, 0.0f, -0.0f},
                                           {61.7f, 0.5f, -33.3f},
                                           {-1e4f, 3.0f, 1e-4f}};
    for (const glm::vec3& p : points) {
        const glm::vec3 expected = spawn.InverseTransformPoint(p);
        const glm::vec3 got = space.ToLocal(p);
        EXPECT_TRUE(SameBits(got, expected))
            << p.x << " " << p.y << " " << p.z << ": " << got.x << " " << got.y << " " << got.z << " against "
            << expected.x << " " << expected.y << " " << expected.z;
    }
}

TEST_P(LaneSpaceTest, AMarkersXIsWhatAPeekAtItWorksOut) {
    Transform& spawn = BuildChain();
    // The skip leaves the test body at once, so no offset is asked for under such a spawn point.
    if (!spawn.IsTranslationOnly()) GTEST_SKIP() << "the lane peeks under a turned or scaled spawn point";
    const LaneSpace space(&spawn);
    struct CarCase {
        const char* name;
        glm::vec3 degrees, scale;
    };
    // The car's own turn and scale go into the offset. Turned by 90 degrees about y, the nose's
    // 2.3 along z becomes an x offset of about 2.3, or 3.91 with the z scale of 1.7; unturned, it
    // is the marker's own 0.1.
    const CarCase cars[] = {
        {"turned along the lane", {0.0f, 90.0f, 0.0f}, glm::vec3(1.0f)},
        {"unturned", glm::vec3(0.0f), glm::vec3(1.0f)},
        {"turned at an odd angle", {3.0f, 33.3f, -7.0f}, glm::vec3(1.0f)},
        {"turned and scaled", {0.0f, 90.0f, 0.0f}, {1.3f, 0.9f, 1.7f}},
        {"scaled only", glm::vec3(0.0f), {1.3f, 0.9f, 1.7f}},
    };
    for (const CarCase& c : cars) {
        GameObject* car = Car(spawn, c.degrees, c.scale);
        const Transform& nose = car->children()[0]->transform;
        // Taken once, before the car moves. The offset leaves out the car's position, so it must
        // hold for the three steps that follow.
        const std::optional<float> offset = LaneSpace::MarkerOffsetX(car->transform, nose);
        ASSERT_TRUE(offset.has_value()) << c.name;
        // Moved, as a step moves it: the peek then works out the car's pose in passing; read, the
        // marker's own pose is kept.
        for (int step = 0; step < 3; ++step) {
            car->transform.SetLocalPosition(car->transform.localPosition() + glm::vec3(0.37f, 0.0f, 0.0f));
            const float got = space.MarkerX(car->transform.localPosition(), *offset);
            // The peek has to come before position(): once that has kept the marker's pose, a peek
            // would no longer have to work it out.
            EXPECT_TRUE(SameBits(got, nose.PeekPosition().x)) << c.name << " step " << step;
            EXPECT_TRUE(SameBits(got, nose.position().x)) << c.name << " step " << step;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Chains, LaneSpaceTest, ::testing::ValuesIn(Chains()),
                         [](const ::testing::TestParamInfo<ChainCase>& info) {
                             // Test names may hold letters, digits and underscores, so the rest is
                             // dropped: "a map's lane" becomes "amapslane". Chain names must still
                             // differ after that. The cast is needed because isalnum is undefined
                             // for negative char values.
                             std::string name;
                             for (char ch : info.param.name)
                                 if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                             return name;
                         });

TEST(LaneSpace, WithoutASpawnPointTheWorldIsTheLanesSpace) {
    World world;
    const LaneSpace space(nullptr);
    // The negative zero shows that the point passes through untouched, since adding a zero offset
    // would turn it into a positive one.
    const glm::vec3 p{-0.0f, 12.5f, 1e-7f};
    EXPECT_TRUE(SameBits(space.ToLocal(p), p));

    GameObject* car = world.CreateObject("Car");
    car->transform.SetLocalPosition({7.3f, 0.0f, -1.1f});
    car->transform.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    GameObject* front = world.CreateObject("Front", car);
    front->transform.SetLocalPosition({0.0f, 0.0f, 2.2f});
    // The 90 degree turn brings the marker's 2.2 along z onto x, so the marker stands at about 7.3
    // + 2.2 = 9.5.
    const std::optional<float> offset = LaneSpace::MarkerOffsetX(car->transform, front->transform);
    ASSERT_TRUE(offset.has_value());
    EXPECT_TRUE(
        SameBits(space.MarkerX(car->transform.localPosition(), *offset), front->transform.position().x));
}

// An empty result tells the caller to peek at the marker instead. What decides is the parent link:
// model gets an offset although it sits at the car's own origin, while its child does not.
TEST(LaneSpace, OnlyAChildOfTheCarHasAnOffsetTheOthersArePeekedAt) {
    World world;
    GameObject* car = world.CreateObject("Car");
    GameObject* model = world.CreateObject("Model", car);
    GameObject* deep = world.CreateObject("Front", model);
    GameObject* elsewhere = world.CreateObject("Front");
    EXPECT_FALSE(LaneSpace::MarkerOffsetX(car->transform, deep->transform).has_value()) << "below a child";
    EXPECT_FALSE(LaneSpace::MarkerOffsetX(car->transform, car->transform).has_value()) << "the car itself";
    EXPECT_FALSE(LaneSpace::MarkerOffsetX(car->transform, elsewhere->transform).has_value())
        << "another tree";
    EXPECT_TRUE(LaneSpace::MarkerOffsetX(car->transform, model->transform).has_value());
}

}  // namespace
}  // namespace tk
