/*
 * Exercises keyboard focus over on-screen buttons, the frame drawn around the focused one,
 * Escape's choice of what to close, and the reading and writing of key names. The fixture builds a
 * world with one canvas and a ring; tests add buttons, drive the ring with Move and Clear, and
 * compare the focused object's name. Move and Clear are expected to act at once, while changes
 * made directly to buttons or covers are checked after a world.Step. The table-driven focus tests
 * swap in a fresh canvas and ring for each case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CloseButton.h"
#include "engine/ui/ClosesOnOutsidePress.h"
#include "engine/ui/EscapePress.h"
#include "engine/ui/FocusRing.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyPress.h"
#include "engine/ui/RectTransform.h"

namespace tk {
namespace {

// A 720 × 1280 canvas, the focus ring, and buttons placed by their bottom-left corner.
class FocusTest : public ::testing::Test {
  protected:
    // Must stay declared before canvas: members are initialised in declaration order, and canvas's
    // initialiser already calls Node, which creates objects in this world.
    World world;
    GameObject* canvas = Node("Canvas", nullptr, {0, 0, 720, 1280});
    GameObject* frame = nullptr;
    FocusRing* ring = nullptr;

    // Builds the ring on whatever canvas currently points to, so tests that replace the canvas
    // call it again afterwards. The frame starts inactive, which is what the tests expect while
    // nothing is focused.
    void SetUp() override {
        GameObject* holder = Node("Keyboard", canvas, {0, 0, 720, 1280});
        frame = Node("frame", holder, {0, 0, 10, 10});
        frame->SetActive(false);
        ring = holder->AddComponent<FocusRing>();
        ring->canvas = canvas;
        ring->frame = frame;
    }

    // Takes r as x, y, width, height. With anchor and pivot both at zero, x and y run from the
    // parent's bottom-left corner to this object's own, so a child's position is relative to its
    // parent.
    GameObject* Node(std::string name, GameObject* parent, glm::vec4 r) {
        GameObject* o = world.CreateObject(std::move(name), parent);
        auto* rect = o->AddComponent<RectTransform>();
        rect->anchor = {0, 0};
        rect->pivot = {0, 0};
        rect->size = {r.z, r.w};
        rect->SetAnchoredPosition({r.x, r.y});
        return o;
    }
    Button* Add(std::string name, glm::vec4 r, GameObject* parent = nullptr) {
        return Node(std::move(name), parent ? parent : canvas, r)->AddComponent<Button>();
    }
    // A pop-up over the whole screen whose dimmer stops every press beneath it.
    GameObject* PopUp() {
        GameObject* popUp = Node("popUp", canvas, {0, 0, 720, 1280});
        popUp->AddComponent<Image>()->raycastTarget = true;
        // Above the ring's holder in the hierarchy, as a pop-up opened later would be drawn; the
        // ring itself takes no presses, so its place changes nothing.
        return popUp;
    }

    std::string Focused() const { return ring->focused() ? ring->focused()->gameObject().name : ""; }
    // Records the name after each move, so the focus held before the call is not in the result; a
    // move that focuses nothing adds an empty string.
    std::vector<std::string> Walk(bool forward, int steps) {
        std::vector<std::string> names;
        for (int i = 0; i < steps; ++i) {
            ring->Move(forward);
            names.push_back(Focused());
        }
        return names;
    }
    glm::vec4 FrameRect() const { return frame->GetComponent<RectTransform>()->ScreenRect(); }
};

// Row one shows the rule with numbers: rowOneLeft spans 1100 to 1200, so its middle is 1150, and
// the tops of rowOneMiddle (1190) and rowOneRight (1170) both lie above it. Within a row, x
// decides.
TEST_F(FocusTest, TabWalksTheUsableButtonsInReadingOrderAndShiftTabWalksBack) {
    // Listed out of order: the hierarchy's order is not the reading order. A button whose top is
    // above the middle of a row's first one belongs to that row, however ragged.
    Add("rowTwoRight", {400, 950, 100, 60});
    Add("rowOneMiddle", {300, 1090, 100, 100});
    Add("rowTwoLeft", {20, 900, 100, 100});
    Add("rowOneLeft", {20, 1100, 100, 100});
    Add("rowOneRight", {600, 1120, 50, 50});
    Add("bottom", {300, 40, 120, 80});
    // From here on each button is unfit for a different reason, the last because its x of 900 lies
    // beyond the 720-wide canvas. None of them may appear in the walk.
    Add("unusable", {200, 700, 80, 80})->interactable = false;
    Add("disabled", {300, 700, 80, 80})->SetEnabled(false);
    Add("hidden", {400, 700, 80, 80})->gameObject().SetActive(false);
    Add("sizeless", {500, 700, 0, 0});
    Add("offScreen", {900, 700, 80, 80});

    const std::vector<std::string> order{"rowOneLeft", "rowOneMiddle", "rowOneRight",
                                         "rowTwoLeft", "rowTwoRight",  "bottom"};
    std::vector<std::string> forward = order;
    forward.push_back(order.front());  // round again
    EXPECT_EQ(Walk(true, 7), forward);

    // With no focus to start from, a backward walk has to begin at the last button, so the
    // expected list is the reversed order plus one step of wrapping.
    ring->Clear();
    std::vector<std::string> back(order.rbegin(), order.rend());
    back.push_back(order.back());
    EXPECT_EQ(Walk(false, 7), back);
}

TEST_F(FocusTest, ACoveredButtonIsNeverFocused) {
    struct Case {
        const char* what;
        bool raycastCover;
        bool closingPanel;
        // Names expected from the walk, in alphabetical order because the walked names are sorted
        // before comparing.
        std::vector<std::string> ring;
    };
    const Case cases[] = {
        {"a pop-up's dimmer: only its own buttons", true, false, {"popUpOk"}},
        {"a panel that closes on outside presses: only its buttons", false, true, {"popUpOk"}},
        {"a shade that lets presses through: everything", false, false, {"plaza", "popUpOk"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh canvas a case: each builds its own covers.
        canvas->SetActive(false);
        // The old canvas stays in the world, merely inactive; SetUp has to follow this assignment
        // so that the new ring looks at the new canvas.
        canvas = Node("Canvas", nullptr, {0, 0, 720, 1280});
        SetUp();
        Add("plaza", {100, 1000, 200, 100});
        ring->Move(true);
        ASSERT_EQ(Focused(), "plaza");

        GameObject* popUp = Node("popUp", canvas, {200, 400, 300, 300});
        popUp->AddComponent<Image>()->raycastTarget = false;  // its window, drawn but not in the way
        if (c.raycastCover) {
            // The offset undoes the pop-up's own position of (200, 400), so the dimmer covers the
            // canvas exactly from (0, 0).
            GameObject* dimmer = Node("dimmer", popUp, {-200, -400, 720, 1280});
            dimmer->AddComponent<Image>()->raycastTarget = true;
        }
        if (c.closingPanel) popUp->AddComponent<ClosesOnOutsidePress>();
        Add("popUpOk", {50, 50, 200, 80}, popUp);
        world.Step(0.016f);
        // Only the covering cases lose the focus; where the list starts with plaza, the shade lets
        // presses through and plaza stays reachable.
        if (c.ring.front() != "plaza") {
            EXPECT_EQ(Focused(), "") << "the focus went with the cover";
            EXPECT_FALSE(frame->activeSelf());
        }
        // Sorting makes the starting point irrelevant. In the see-through case, a walk going on
        // from plaza gives popUpOk, then plaza, which sorts to the expected list.
        std::vector<std::string> walked = Walk(true, static_cast<int>(c.ring.size()));
        std::sort(walked.begin(), walked.end());
        EXPECT_EQ(walked, c.ring);
    }
}

// Losing interactable bars a button from being reached by Move but does not take away a focus it
// already has. Its place still counts, so both directions are tried from the middle: forward gives
// right, backward gives left.
TEST_F(FocusTest, AButtonTurnedUnusableKeepsTheFocusAndTabGoesOnFromItsPlace) {
    Add("left", {20, 600, 100, 100});
    Button* middle = Add("middle", {300, 600, 100, 100});
    Add("right", {600, 600, 100, 100});
    ring->Move(true);
    ring->Move(true);
    ASSERT_EQ(Focused(), "middle");
    middle->interactable = false;
    world.Step(0.016f);
    EXPECT_EQ(Focused(), "middle") << "still on screen, so Enter shakes it as a tap would";
    EXPECT_EQ(Walk(true, 1), std::vector<std::string>{"right"});
    ring->Move(false);
    ASSERT_EQ(Focused(), "left") << "the unusable one is skipped";
    // Clearing restarts the walk at left, so two moves bring the focus back to middle for the
    // backward check.
    ring->Clear();
    middle->interactable = true;
    ring->Move(true);
    ring->Move(true);
    middle->interactable = false;
    EXPECT_EQ(Walk(false, 1), std::vector<std::string>{"left"});
}

TEST_F(FocusTest, TheFrameStandsAroundTheFocusedButtonAndFollowsIt) {
    Button* button = Add("button", {100, 200, 160, 90});
    EXPECT_FALSE(frame->activeSelf());
    ring->Move(true);
    ASSERT_TRUE(frame->activeSelf());
    // The frame reaches m beyond the button on every side: its corner shifts by m, and its width
    // and height grow by 2 * m to cover both sides.
    const float m = ring->margin;
    EXPECT_EQ(FrameRect(), glm::vec4(100 - m, 200 - m, 160 + 2 * m, 90 + 2 * m));

    button->gameObject().GetComponent<RectTransform>()->SetAnchoredPosition({300, 500});
    // Moving the button does not go through the ring, so the frame is expected in its new place
    // only once a frame has been stepped.
    world.Step(0.016f);
    EXPECT_EQ(FrameRect(), glm::vec4(300 - m, 500 - m, 160 + 2 * m, 90 + 2 * m));

    button->gameObject().SetActive(false);
    world.Step(0.016f);
    EXPECT_EQ(Focused(), "");
    EXPECT_FALSE(frame->activeSelf());

    button->gameObject().SetActive(true);
    ring->Move(true);
    ring->Clear();
    EXPECT_FALSE(frame->activeSelf()) << "a finger's press clears it";
}

// A hidden button is the only one present, so Move has no candidate: it must leave the focus empty
// on repeated calls and keep the frame hidden.
TEST_F(FocusTest, NoButtonNoFocus) {
    Add("hidden", {100, 200, 160, 90})->gameObject().SetActive(false);
    EXPECT_EQ(Walk(true, 2), (std::vector<std::string>{"", ""}));
    EXPECT_FALSE(frame->activeSelf());
}

// Escape puts away the frontmost thing, as the player's own press would.
TEST_F(FocusTest, EscapePressesTheFrontmostCloseButtonOrClosesThePanel) {
    struct Case {
        const char* what;
        bool popUp;         // a pop-up with a dimmer and a close button
        bool closeShown;    // its close button is shown
        bool closingPanel;  // a panel over it that closes on outside presses
        bool closePressed;
        bool panelClosed;
    };
    const Case cases[] = {
        {"a pop-up: its close button", true, true, false, true, false},
        {"a pop-up whose close button is hidden: nothing", true, false, false, false, false},
        {"a closing panel: it closes", false, false, true, false, true},
        {"a closing panel over a pop-up: the panel first", true, true, true, false, true},
        {"nothing open: nothing", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        canvas->SetActive(false);
        canvas = Node("Canvas", nullptr, {0, 0, 720, 1280});
        SetUp();
        // The listener below captures this by reference, so it must not run after this pass of the
        // loop ends.
        int closes = 0;
        GameObject* popUp = nullptr;
        if (c.popUp) {
            popUp = PopUp();
            Button* close = Add("close", {500, 900, 80, 80}, popUp);
            close->gameObject().AddComponent<CloseButton>();
            close->gameObject().SetActive(c.closeShown);
            close->AddListener([&closes, popUp] {
                ++closes;
                popUp->SetActive(false);
            });
        }
        GameObject* panel = nullptr;
        if (c.closingPanel) {
            // Created after the pop-up under the same canvas, so it is the frontmost of the two
            // when a case has both.
            panel = Node("panel", canvas, {100, 100, 300, 300});
            panel->AddComponent<ClosesOnOutsidePress>();
        }
        // The close count is read before Hold(false), so the button's listener has to run within
        // this call, not on release.
        const PressDown down = PressEscape(*canvas);
        EXPECT_EQ(closes, c.closePressed ? 1 : 0);
        EXPECT_EQ(down.pressed, c.closePressed);
        EXPECT_EQ(down.held != nullptr, c.closePressed) << "held until the key comes up";
        if (down.held) down.held->Hold(false);
        EXPECT_EQ(down.closedPanel != nullptr, c.panelClosed);
        if (panel) {
            EXPECT_EQ(panel->activeSelf(), !c.panelClosed);
        }
        // Covers both the hidden close button and the panel in front: one Escape must not reach
        // past the panel to the pop-up.
        if (popUp && !c.closePressed) {
            EXPECT_TRUE(popUp->activeSelf());
        }
    }
}

TEST(KeyPressTest, NamesReadBackAsWritten) {
    for (const char* name : {"Tab", "Shift+Tab", "Enter", "Space", "Escape", "1", "5", "9", "Shift+3"}) {
        const std::optional<KeyPress> press = KeyPressOfName(name);
        ASSERT_TRUE(press) << name;
        EXPECT_EQ(KeyPressName(*press), name);
    }
    // A round trip alone would also pass if reading and writing shared the same mistake, so two
    // names are pinned to their key and shift values.
    EXPECT_EQ(KeyPressOfName("Shift+Tab"), (KeyPress{Key::Tab, true}));
    EXPECT_EQ(KeyPressOfName("4"), (KeyPress{Key::Digit4, false}));
    // Names match exactly: case counts, a leading space is not trimmed, a modifier needs a key
    // after it, and digits run from 1 to 9.
    for (const char* bad : {"", "tab", "Shift+", "Ctrl+Tab", "0", "10", "Return", " Tab"})
        EXPECT_FALSE(KeyPressOfName(bad)) << '\'' << bad << '\'';
}

}  // namespace
}  // namespace tk
