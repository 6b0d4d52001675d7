/*
 * Checks that a Transform whose local position comes from a PositionDriver reads exactly like one
 * written by hand. ArrayDriver stores positions with a moved flag for each key, and the transform
 * collects a pending move through TakeMoved when it needs one. The fixture builds two equal chains
 * of objects, drives the car of one and sets the other's directly, then compares the bits of what
 * both return. The remaining tests cover release, destruction in either order and a change of
 * driver.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/PositionDriver.h"
#include "engine/World.h"

namespace tk {
namespace {

// Positions kept in a plain array, as a container of moving things keeps them.
class ArrayDriver : public PositionDriver {
  public:
    // The key is the transform's index in the three parallel vectors. Slots are not reused, so a
    // key stays valid for as long as the driver lives.
    void Drive(Transform& t) {
        const auto key = static_cast<uint32_t>(positions.size());
        // The position is read before this driver takes over, so a move still pending with an
        // earlier driver is included in the starting value.
        positions.push_back(t.localPosition());
        moved.push_back(0);
        transforms.push_back(&t);
        // The base class is told last, when the slot for the key is already there for TakeMoved or
        // Forget to use.
        PositionDriver::Drive(t, key);
    }
    void Release(Transform& t) { PositionDriver::Release(t); }
    void Move(uint32_t key, const glm::vec3& to) {
        positions[key] = to;
        moved[key] = 1;
    }
    // Release has to happen here, while the vectors and the overrides below still exist. In the
    // base destructor a virtual call would no longer reach TakeMoved, and the last move could not
    // be fetched.
    ~ArrayDriver() {
        for (Transform* t : transforms)
            if (t) Release(*t);
    }

    std::vector<glm::vec3> positions;
    std::vector<uint8_t> moved;
    std::vector<Transform*> transforms;
    std::vector<uint32_t> forgotten;

  private:
    // Hands over each move once: the flag is cleared with the read, and false means that nothing
    // has changed since. Several moves between two reads collapse into the last, as Move
    // overwrites the position.
    bool TakeMoved(uint32_t key, glm::vec3& local) override {
        if (!moved[key]) return false;
        moved[key] = 0;
        local = positions[key];
        return true;
    }
    // Clearing the pointer keeps the destructor from releasing a transform that is gone or belongs
    // to another driver.
    void Forget(uint32_t key) override {
        forgotten.push_back(key);
        transforms[key] = nullptr;
    }
};

// A comparison of bytes catches differences that == on floats lets through, such as 0.0 against
// -0.0.
bool SameBits(const glm::vec3& a, const glm::vec3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool SameBits(const glm::mat4& a, const glm::mat4& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Two copies of lane > car > body > nose, turned and scaled on the way: the car of one is driven,
// the other's is set by hand. Every read of either must give the same bits.
class DrivenTransform : public ::testing::Test {
  protected:
    struct Chain {
        GameObject* lane;
        GameObject* car;
        GameObject* body;
        GameObject* nose;
    };
    Chain Build() {
        Chain c;
        c.lane = world.CreateObject("Lane");
        c.car = world.CreateObject("Car", c.lane);
        c.body = world.CreateObject("Body", c.car);
        c.nose = world.CreateObject("Front", c.body);
        // The uneven scales and the quarter turn make the order of the matrix products matter, so
        // a level that is skipped or applied twice shows in the nose's position.
        c.lane->transform.SetLocalPosition({-37.3f, 0.0f, 6.4f});
        c.lane->transform.SetLocalScale({1.5f, 1.0f, 1.0f});
        c.car->transform.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
        c.car->transform.SetLocalPosition({0.1f, 0.0f, 0.0f});
        c.body->transform.SetLocalScale({0.5f, 2.0f, 1.0f});
        c.nose->transform.SetLocalPosition({0.0f, 0.0f, 2.3f});
        return c;
    }
    // Moves both cars the same way, one through the driver and one by hand.
    void Move(const glm::vec3& to) {
        // Key 0 is the driven car, the first transform handed to the driver. A test must call
        // Drive before Move, or the slot does not exist.
        driver.Move(0, to);
        plain.car->transform.SetLocalPosition(to);
    }

    // The order of these members matters. The world must exist before Build runs, and as members
    // are destroyed in reverse, the driver releases its transforms while the world still holds
    // them.
    World world;
    ArrayDriver driver;
    Chain plain = Build();
    Chain driven = Build();
};

TEST_F(DrivenTransform, EveryReadSeesTheMovesAsIfTheyHadBeenWritten) {
    struct Read {
        const char* what;
        std::function<void(const Chain&, const Chain&)> expectSame;
    };
    // Wraps a function that reads a vector into a comparison of both chains. The inner lambda
    // copies what it captures, because it outlives this call.
    auto vec = [](const char* what, std::function<glm::vec3(const Chain&)> read) {
        return Read{what, [=](const Chain& a, const Chain& b) {
                        const glm::vec3 x = read(a), y = read(b);
                        EXPECT_TRUE(SameBits(x, y)) << what;
                    }};
    };
    const Read reads[] = {
        vec("the car's local position", [](const Chain& c) { return c.car->transform.localPosition(); }),
        vec("the car's position", [](const Chain& c) { return c.car->transform.position(); }),
        vec("the nose's position", [](const Chain& c) { return c.nose->transform.position(); }),
        vec("the nose peeked at", [](const Chain& c) { return c.nose->transform.PeekPosition(); }),
        vec("the body peeked at", [](const Chain& c) { return c.body->transform.PeekPosition(); }),
        vec("a point of the body",
            [](const Chain& c) {
                return c.body->transform.TransformPoint({1, 2, 3});
            }),
        vec("a world point in the nose",
            [](const Chain& c) {
                return c.nose->transform.InverseTransformPoint({4, 5, 6});
            }),
        {"the nose's drawn matrix",
         [](const Chain& a, const Chain& b) {
             EXPECT_TRUE(SameBits(a.nose->transform.WorldMatrix(), b.nose->transform.WorldMatrix()));
         }},
    };
    driver.Drive(driven.car->transform);
    // Each read alone, then all of them, between moves: what one read brought up to date must
    // not hide the next move from another.
    for (std::size_t only = 0; only <= std::size(reads); ++only) {
        for (int frame = 0; frame < 4; ++frame) {
            SCOPED_TRACE(only < std::size(reads) ? reads[only].what : "all");
            // The frame plus four times the pass gives a different number each time, so every move
            // changes the position. Pass 1, frame 0 gives x = 0.1 + 0.37 * 4 = 1.58.
            Move(
                {0.1f + 0.37f * (static_cast<float>(frame) + 4.0f * static_cast<float>(only)), 0.0f, -0.25f});
            for (std::size_t r = 0; r < std::size(reads); ++r)
                if (r == only || only == std::size(reads)) reads[r].expectSame(plain, driven);
        }
    }
}

TEST_F(DrivenTransform, AWriteWinsOverTheMovesBeforeItAndLosesToTheNext) {
    driver.Drive(driven.car->transform);
    Move({5.0f, 0.0f, 0.0f});
    // The move to 5 is still uncollected at this point. It must be discarded by the write instead
    // of turning up at the next read.
    driven.car->transform.SetPosition({1.0f, 2.0f, 3.0f});
    plain.car->transform.SetPosition({1.0f, 2.0f, 3.0f});
    EXPECT_TRUE(SameBits(driven.nose->transform.position(), plain.nose->transform.position()))
        << "the write, not the move before it";
    Move({7.0f, 0.0f, 0.0f});
    EXPECT_TRUE(SameBits(driven.nose->transform.position(), plain.nose->transform.position()))
        << "the move after it";
}

TEST_F(DrivenTransform, AnObjectHungUnderADrivenOneFollowsItAndStopsWhenTakenAway) {
    driver.Drive(driven.car->transform);
    driven.nose->transform.position();  // up to date before it moves
    GameObject* plainTag = world.CreateObject("Tag");
    GameObject* drivenTag = world.CreateObject("Tag");
    // Read while it still has no parent, so that a world position worked out earlier has to be
    // given up once the tag hangs under the body.
    drivenTag->transform.position();
    plainTag->SetParent(plain.body, false);
    drivenTag->SetParent(driven.body, false);
    Move({3.0f, 0.0f, 1.0f});
    EXPECT_TRUE(SameBits(drivenTag->transform.position(), plainTag->transform.position()));
    // The second move follows a read, so it also checks that the tag is told of changes after it
    // has been brought up to date.
    Move({4.0f, 0.0f, 1.0f});
    EXPECT_TRUE(SameBits(drivenTag->transform.position(), plainTag->transform.position()));

    // Under the lane the tag is no longer below the car. The next move must leave it alone and
    // still reach the nose.
    plainTag->SetParent(plain.lane, false);
    drivenTag->SetParent(driven.lane, false);
    Move({9.0f, 0.0f, 1.0f});
    EXPECT_TRUE(SameBits(drivenTag->transform.position(), plainTag->transform.position()));
    EXPECT_TRUE(SameBits(driven.nose->transform.position(), plain.nose->transform.position()));
}

TEST_F(DrivenTransform, ReleasedItKeepsTheLastMoveAndItsOwnWritesAgain) {
    driver.Drive(driven.car->transform);
    driven.nose->transform.position();
    // The nose was read before this move and not since, so Release has to fetch the move itself
    // and pass the change down the chain.
    Move({2.0f, 0.0f, 0.0f});
    driver.Release(driven.car->transform);
    EXPECT_TRUE(SameBits(driven.nose->transform.position(), plain.nose->transform.position()))
        << "the move made before it was released";
    // This goes to the driver alone, and the plain car stays where it was, so the comparison fails
    // if the released transform still listens.
    driver.Move(0, {50.0f, 0.0f, 0.0f});
    EXPECT_TRUE(SameBits(driven.nose->transform.position(), plain.nose->transform.position()))
        << "a released transform asks its driver no more";
    driven.car->transform.SetLocalPosition({6.0f, 0.0f, 0.0f});
    plain.car->transform.SetLocalPosition({6.0f, 0.0f, 0.0f});
    EXPECT_TRUE(SameBits(driven.nose->transform.position(), plain.nose->transform.position()));
}

TEST(PositionDriverLife, EitherMayGoFirst) {
    World world;
    {
        GameObject* car = world.CreateObject("Car");
        {
            ArrayDriver driver;
            driver.Drive(car->transform);
            // Nothing reads the transform before the driver is destroyed, so this move reaches it
            // only through the release in the destructor.
            driver.Move(0, {3.0f, 0.0f, 0.0f});
        }
        EXPECT_EQ(car->transform.position(), glm::vec3(3.0f, 0.0f, 0.0f))
            << "a driver that goes leaves its last move behind";
    }
    ArrayDriver driver;
    {
        // Here the world goes first. Both transforms have to report their keys while the driver,
        // declared outside the block, is still alive.
        World shortLived;
        driver.Drive(shortLived.CreateObject("Car")->transform);
        driver.Drive(shortLived.CreateObject("Other")->transform);
    }
    EXPECT_EQ(driver.forgotten, (std::vector<uint32_t>{0, 1})) << "a transform that goes says so";
    EXPECT_EQ(driver.transforms, (std::vector<Transform*>{nullptr, nullptr}));
}

TEST(PositionDriverLife, ASecondDriverTakesOverFromTheFirst) {
    World world;
    GameObject* car = world.CreateObject("Car");
    ArrayDriver first, second;
    first.Drive(car->transform);
    first.Move(0, {1.0f, 0.0f, 0.0f});
    second.Drive(car->transform);
    EXPECT_EQ(first.forgotten, (std::vector<uint32_t>{0}));
    EXPECT_EQ(second.positions[0], glm::vec3(1.0f, 0.0f, 0.0f)) << "it starts where the first left it";
    // The first driver still has its slot and marks it as moved, but the transform must now ask
    // the second alone, so 8 is not seen.
    first.Move(0, {8.0f, 0.0f, 0.0f});
    second.Move(0, {2.0f, 0.0f, 0.0f});
    EXPECT_EQ(car->transform.position(), glm::vec3(2.0f, 0.0f, 0.0f));
}

}  // namespace
}  // namespace tk
