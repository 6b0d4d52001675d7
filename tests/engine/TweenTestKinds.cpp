/*
 * Plays tweens in a small world and compares the values they drive with numbers worked out by
 * hand. Each scene starts from known transforms, starts a tween, steps the world in quarter-second
 * frames and reads the result back through the object itself, not through the tween. Moves,
 * scales, fades and anchored positions share one table of cases. Rotations have their own tests,
 * because one orientation can be reached by different ways round and the path matters as much as
 * the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"

namespace tk {
namespace {

// Takes the rotation that leads from a to b and returns its angle, from 0 to 180. A quaternion and
// its negative are the same rotation, so the absolute w stops equal orientations from reading as
// 360 degrees apart. The arctangent stays accurate near zero, where an arccosine of w would lose
// the small angles these tests compare.
float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    const glm::quat d = glm::inverse(a) * b;
    return glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

// A child under a moved and scaled parent, a colour, and a panel under a canvas.
struct Scene {
    Scene() {
        parent->transform.SetLocalPosition({10, 0, 0});
        // With the parent at x 10 and scale 2, the child's local x of 1 lies at world x 10 + 2 * 1
        // = 12, so a world move that skipped the parent's transform would miss its expected
        // numbers.
        parent->transform.SetLocalScale(glm::vec3(2.0f));
        tf.SetLocalPosition({1, 2, 3});
        canvas->size = {720, 1280};
        panel->anchor = {0.5f, 0.0f};
        panel->SetAnchoredPosition({5, 10});
    }
    void Frames(int n) {
        // A quarter is exact in binary, so frame times add up without rounding: a 1 s tween is
        // exactly halfway after two frames and done after four.
        for (int i = 0; i < n; ++i) world.Step(0.25f);
    }

    // Must stay the first member: the initializers below run in declaration order and create their
    // objects in it, all before the constructor's body places them.
    World world;
    TweenManager& tweens = world.tweens();
    GameObject* parent = world.CreateObject("parent");
    Transform& tf = world.CreateObject("child", parent)->transform;
    Color color{0.2f, 0.4f, 0.6f, 1.0f};
    RectTransform* canvas = world.CreateObject("canvas")->AddComponent<RectTransform>();
    RectTransform* panel = world.CreateObject("panel", &canvas->gameObject())->AddComponent<RectTransform>();
};

struct KindCase {
    const char* name;
    std::function<TweenRef(Scene&)> start;  // a 1 s tween
    // Returns three numbers to compare, which need not be a position: the alpha case packs alpha,
    // red and blue, so a fade that touched the colour would fail too.
    std::function<glm::vec3(Scene&)> read;
    glm::vec3 half;
    glm::vec3 end;
};

TEST(TweenKindTest, EachKindDrivesItsOwnValueAndOnlyThat) {
    const auto local = [](Scene& s) { return s.tf.localPosition(); };
    const auto world = [](Scene& s) { return s.tf.position(); };  // starts at (12, 4, 6)
    const auto scale = [](Scene& s) { return s.tf.localScale(); };
    const auto anchored = [](Scene& s) { return glm::vec3(s.panel->anchoredPosition(), 0.0f); };
    const std::vector<KindCase> cases = {
        {"local move",
         [](Scene& s) {
             return s.tweens.LocalMove(s.tf, {3, 6, 9}, 1);
         },
         local,
         {2, 4, 6},
         {3, 6, 9}},
        {"local move on y",
         [](Scene& s) { return s.tweens.LocalMoveY(s.tf, 4, 1); },
         local,
         {1, 3, 3},
         {1, 4, 3}},
        {"local move on x, relative",
         [](Scene& s) { return s.tweens.LocalMoveX(s.tf, 4, 1).SetRelative(); },
         local,
         {3, 2, 3},
         {5, 2, 3}},
        {"local move on z",
         [](Scene& s) { return s.tweens.LocalMoveZ(s.tf, -1, 1); },
         local,
         {1, 2, 1},
         {1, 2, -1}},
        {"world move under a scaled parent",
         [](Scene& s) {
             return s.tweens.Move(s.tf, {30, 4, 6}, 1);
         },
         world,
         {21, 4, 6},
         {30, 4, 6}},
        {"world move on x", [](Scene& s) { return s.tweens.MoveX(s.tf, 0, 1); }, world, {6, 4, 6}, {0, 4, 6}},
        {"world move on y",
         [](Scene& s) { return s.tweens.MoveY(s.tf, 0, 1); },
         world,
         {12, 2, 6},
         {12, 0, 6}},
        {"world move on z",
         [](Scene& s) { return s.tweens.MoveZ(s.tf, 70, 1); },
         world,
         {12, 4, 38},
         {12, 4, 70}},
        {"scale",
         [](Scene& s) { return s.tweens.Scale(s.tf, glm::vec3(2, 3, 4), 1); },
         scale,
         {1.5f, 2, 2.5f},
         {2, 3, 4}},
        {"uniform scale", [](Scene& s) { return s.tweens.Scale(s.tf, 0.0f, 1); }, scale, glm::vec3(0.5f),
         glm::vec3(0.0f)},
        {"alpha",
         [](Scene& s) { return s.tweens.Fade(s.color, 0, 1); },
         [](Scene& s) { return glm::vec3(s.color.a, s.color.r, s.color.b); },
         {0.5f, 0.2f, 0.6f},
         {0, 0.2f, 0.6f}},
        {"anchored position",
         [](Scene& s) {
             return s.tweens.AnchorPos(*s.panel, {25, 30}, 1);
         },
         anchored,
         {15, 20, 0},
         {25, 30, 0}},
        {"anchored y",
         [](Scene& s) { return s.tweens.AnchorPosY(*s.panel, -100, 1); },
         anchored,
         {5, -45, 0},
         {5, -100, 0}},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case, so no tween or moved value carries over into the next.
        auto s = std::make_unique<Scene>();
        // Linear makes the value after two of four frames the plain midpoint, such as (12 + 30) /
        // 2 = 21 for the world move.
        c.start(*s).SetEase(Ease::Linear);
        s->Frames(2);
        const glm::vec3 half = c.read(*s);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(half[i], c.half[i], 1e-4f) << "axis " << i;
        s->Frames(2);
        const glm::vec3 end = c.read(*s);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(end[i], c.end[i], 1e-4f) << "axis " << i;
        // A finished tween must also leave the manager, on the very frame that reaches its end.
        EXPECT_EQ(s->tweens.ActiveCount(), 0u);
    }
}

TEST(TweenKindTest, AOneAxisMoveLeavesTheOtherAxesToWhoeverElseMovesThem) {
    Scene s;
    s.tweens.LocalMoveY(s.tf, 4, 1).SetEase(Ease::Linear);
    for (int i = 0; i < 4; ++i) {
        // Adds 1 to x before each of the four frames, so x goes from 1 to 5 while the tween takes
        // y from 2 to 4. A tween that wrote back the whole position it had at its start would
        // reset x to 1.
        s.tf.SetLocalPosition(s.tf.localPosition() + glm::vec3(1.0f, 0.0f, 0.0f));
        s.Frames(1);
    }
    EXPECT_EQ(s.tf.localPosition(), glm::vec3(5, 4, 3));
}

struct RotationCase {
    const char* name;
    glm::vec3 from;
    glm::vec3 to;
    RotateMode mode;
    bool relative;
    // All zeros means that no angles are given and the test measures along the arc instead, so a
    // case whose quarter really is zero cannot be told apart from that.
    glm::vec3 quarter;  // Euler angles a quarter of the way, linear
    glm::vec3 end;
};

TEST(TweenKindTest, RotationsTurnTheShortWayOrFollowTheAnglesBeyond360) {
    // The short way from 0 to 270 is -90, so a quarter of it is -22.5; from 300 to 10 it is +70,
    // giving 317.5. Beyond 360 the angles are mixed as they stand, so 270 gives 67.5.
    const std::vector<RotationCase> cases = {
        {"fast goes the short way",
         {0, 0, 0},
         {0, 0, 270},
         RotateMode::Fast,
         false,
         {0, 0, -22.5f},
         {0, 0, 270}},
        {"fast across zero", {0, 0, 300}, {0, 0, 10}, RotateMode::Fast, false, {0, 0, 317.5f}, {0, 0, 10}},
        {"fast on two axes", {0, 0, 0}, {40, 0, 80}, RotateMode::Fast, false, {}, {40, 0, 80}},
        {"beyond 360 follows the angles",
         {0, 0, 0},
         {0, 0, 270},
         RotateMode::FastBeyond360,
         false,
         {0, 0, 67.5f},
         {0, 0, 270}},
        {"a relative full turn backwards",
         {0, 30, 0},
         {0, 0, -360},
         RotateMode::FastBeyond360,
         true,
         {0, 30, -90},
         {0, 30, 0}},
        {"a relative full turn the short way is no turn",
         {0, 30, 0},
         {0, 0, -360},
         RotateMode::Fast,
         true,
         {0, 30, 0},
         {0, 30, 0}},
    };
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.tf.SetLocalEulerAngles(c.from);
        // In a relative case the target is an offset from the start: -360 on z is a whole turn
        // when the angles are followed, but the same orientation, and so no movement, when the
        // short way is taken.
        s.tweens.LocalRotate(s.tf, c.to, 1, c.mode).SetEase(Ease::Linear).SetRelative(c.relative);
        s.Frames(1);
        if (c.quarter != glm::vec3(0.0f)) {
            EXPECT_NEAR(DegreesBetween(s.tf.localRotation(), QuatFromEuler(c.quarter)), 0.0f, 0.01f);
        } else {
            // Off the axes, the short way is the great arc: a quarter of the full angle.
            const float full = DegreesBetween(QuatFromEuler(c.from), QuatFromEuler(c.to));
            EXPECT_NEAR(DegreesBetween(QuatFromEuler(c.from), s.tf.localRotation()), full / 4, 0.01f);
            // Both distances are needed. A quarter from the start alone would allow any axis; a
            // quarter and three quarters add up to the full angle only on the arc itself.
            EXPECT_NEAR(DegreesBetween(s.tf.localRotation(), QuatFromEuler(c.to)), full * 3 / 4, 0.01f);
        }
        s.Frames(3);
        EXPECT_NEAR(DegreesBetween(s.tf.localRotation(), QuatFromEuler(c.end)), 0.0f, 0.01f);
    }
}

// A FastBeyond360 turn sets the Euler rotation of the mixed angles, to the bit: when one axis
// turns (the other two factors are kept from frame to frame) and when all three do.
TEST(TweenKindTest, ABeyond360TurnIsTheEulerRotationOfItsMixedAngles) {
    const struct {
        glm::vec3 start;
        glm::vec3 end;
    } cases[] = {{{0, 0, 0}, {0, 360, 0}}, {{10, 20, 30}, {-50, 200, 95}}};
    for (const auto& c : cases) {
        Scene s;
        s.tf.SetLocalEulerAngles(c.start);
        // The start is read back from the stored quaternion, since converting angles there and
        // back may change their last bits and the comparison below is exact.
        const glm::vec3 from = EulerFromQuat(s.tf.localRotation());
        s.tweens.LocalRotate(s.tf, c.end, 3.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
        double elapsed = 0.0;
        // Stops at 2.75 s of the 3 s turn, so every frame compared is a mixed one and none is the
        // end value.
        for (int frame = 1; frame < 12; ++frame) {
            s.Frames(1);
            elapsed += 0.25;
            // The fraction is divided in double and narrowed to float once; narrowing earlier
            // could round differently and break the exact match.
            const glm::quat expected =
                QuatFromEuler(glm::mix(from, c.end, static_cast<float>(elapsed / 3.0)));
            EXPECT_EQ(s.tf.localRotation(), expected) << "frame " << frame;
        }
    }
}

TEST(TweenKindTest, AnEndlessRelativeTurnKeepsTurningFromItsStart) {
    Scene s;
    s.tf.SetLocalEulerAngles({0, 90, 0});
    int completions = 0;
    TweenRef t = s.tweens.LocalRotate(s.tf, {0, 0, -360}, 4, RotateMode::FastBeyond360)
                     .SetRelative()
                     .SetEase(Ease::Linear)
                     .SetLoops(-1)
                     .OnComplete([&completions] { ++completions; });
    // At 4 s a turn, 5 s is -450 degrees on z, which is the orientation of -90.
    s.Frames(20);  // 5 s: a turn and a quarter
    EXPECT_NEAR(DegreesBetween(s.tf.localRotation(), QuatFromEuler({0, 90, -90})), 0.0f, 0.01f);
    // Another 100 s is 25 whole turns, so the same orientation must come back; an error that grew
    // with each loop would show here.
    s.Frames(400);
    EXPECT_NEAR(DegreesBetween(s.tf.localRotation(), QuatFromEuler({0, 90, -90})), 0.0f, 0.01f);
    // A loop count of -1 has no last loop, so the end of a turn must not count as completion.
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(t.IsPlaying());
}

}  // namespace
}  // namespace tk
