#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Transform.h"
#include "engine/tween/EulerTurnMemo.h"

namespace tk {
namespace {

bool SameBits(const glm::quat& a, const glm::quat& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The memo stands in for QuatFromEuler: whatever was asked before, in whatever order, each answer
// is the conversion's own, bit for bit.
TEST(EulerTurnMemo, AnswersAsTheConversionWhateverItWasAskedBefore) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<glm::vec3> asked = {
        {0, 0, 80},    {0, 0, 0},        {0, 0, 80},    {0, 0, 0},  // a gate arm, car after car
        {0, 0, -0.0f}, {-0.0f, 0, 0},    {0, 0, 0},                 // zeros of either sign are not one key
        {5, 0, 0},     {0, 5, 0},        {0, 0, 5},     {5, 5, 5},  // more than it keeps: the oldest go
        {0, 0, 80},    {0, 0, 80.0001f},                            // back to a dropped one, and a near miss
        {nan, 0, 0},   {nan, 0, 0},      {0, 0, 1e30f}, {720, -360, 45.5f},
    };
    EulerTurnMemo memo;
    for (std::size_t i = 0; i < asked.size(); ++i)
        EXPECT_TRUE(SameBits(memo.Turn(asked[i]), QuatFromEuler(asked[i]))) << "question " << i;
}

}  // namespace
}  // namespace tk
