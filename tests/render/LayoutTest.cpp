// The screen holds together at every scale the game reaches: every map, every lane count, both
// framings, on a desktop window, two tall phones and a landscape window. The rules are the ones a
// player notices: every open gate and the head of its queue on screen, no control over a gate,
// no text below 12 CSS pixels as drawn, no label over another label or an icon.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/sdl/TtfTextRasterizer.h"
#include "content/MapLayout.h"
#include "dump/StateDump.h"
#include "engine/ui/Image.h"
#include "engine/ui/PressTargets.h"
#include "engine/ui/RectTransform.h"
#include "platform/Log.h"
#include "render/ScreenFit.h"
#include "render/TextRasterizer.h"
#include "scenario/GameFixture.h"
#include "world/CameraController.h"

namespace tk::testing {
namespace {

struct ScreenCase {
    const char* name;
    glm::ivec2 pixels;
    float density;  // pixels a CSS pixel
};

constexpr ScreenCase kScreens[] = {
    {"720x1280 window", {720, 1280}, 1.0f},
    {"1080x2340 phone", {1080, 2340}, 2.75f},
    {"1179x2556 phone", {1179, 2556}, 3.0f},
    {"1280x720 desktop window", {1280, 720}, 1.0f},
};

constexpr float kSmallestText = 12.0f;  // CSS pixels
constexpr float kTouching = 1.0f;       // units two rectangles may share at their edges

bool Overlap(const glm::vec4& a, const glm::vec4& b) {
    return a.x + a.z - kTouching > b.x && b.x + b.z - kTouching > a.x && a.y + a.w - kTouching > b.y &&
           b.y + b.w - kTouching > a.y;
}

bool IsAncestor(const GameObject* maybe, const GameObject* of) {
    for (const GameObject* p = of->parent(); p; p = p->parent())
        if (p == maybe) return true;
    return false;
}

std::string Rect(const glm::vec4& r) {
    std::ostringstream out;
    out << "[" << r.x << ", " << r.y << ", " << r.z << ", " << r.w << "]";
    return out.str();
}

// Text widths from the font the window draws with, measured once at a large size.
class TextWidths {
  public:
    float Width(const std::string& line, float fontSize, bool bold) {
        if (line.empty()) return 0.0f;
        const auto key = std::make_pair(line, bold);
        auto it = em_.find(key);
        if (it == em_.end()) {
            TextBitmap bitmap;
            const float measured = rasterizer_.Rasterize(line, kMeasureSize, bold, bitmap)
                                       ? static_cast<float>(bitmap.width)
                                       : 0.0f;
            it = em_.emplace(key, measured / static_cast<float>(kMeasureSize)).first;
        }
        return it->second * fontSize;
    }

  private:
    static constexpr int kMeasureSize = 200;
    TtfTextRasterizer rasterizer_;
    std::map<std::pair<std::string, bool>, float> em_;
};

// A label as the renderer draws it: shrunk to its box, never below the smallest size.
struct DrawnText {
    const GameObject* object;
    std::string text;
    glm::vec4 ink;    // the rectangle its letters cover, in units
    float cssPixels;  // its size on the player's screen
};

DrawnText Drawn(const GameObject& object, const Text& text, const ScreenShape& screen, TextWidths& widths) {
    const auto* rect = object.GetComponent<RectTransform>();
    const glm::vec4 box = rect->ScreenRect();
    const float unitScale = rect->size.y > 0 ? box.w / rect->size.y : 1.0f;
    const float size = text.fontSize * unitScale;
    const std::string plain = text.PlainText();
    float widest = 0.0f;
    int lines = 0;
    std::istringstream in(plain);
    for (std::string line; std::getline(in, line);) {
        widest = std::max(widest, widths.Width(line, size, text.bold));
        ++lines;
    }
    float fit = widest > box.z && box.z > 0 ? box.z / widest : 1.0f;
    const float smallestUnits = kSmallestText / screen.pointsPerUnit;
    fit = std::min(1.0f, std::max(fit, smallestUnits / std::max(size, 1e-3f)));
    const float width = widest * fit;
    // Letters stand about an em high, a line a little more.
    const float height = size * fit * (0.8f + 1.16f * static_cast<float>(std::max(0, lines - 1)));
    float x = box.x + (box.z - width) * 0.5f;
    if (text.align == TextAlign::Left) x = box.x;
    if (text.align == TextAlign::Right) x = box.x + box.z - width;
    const float y = box.y + (box.w - height) * 0.5f;
    return {&object, plain, {x, y, width, height}, size * fit * screen.pointsPerUnit};
}

class LayoutTest : public GameFixture {
  protected:
    TextWidths widths;
    std::vector<std::string> faults;
    LogCapture log;  // every map switch writes its stamp

    void StartBusy(const ScreenCase& screen) {
        // Every map open, a full experience bar (the level-up button and the bar slid out of its
        // way), a booster running (its countdown shown), and time for the ship to dock and an
        // offer to show: as crowded as the screen gets without a pop-up.
        store.SetString("playerData", "{\"level\":30,\"currentXP\":1e30,\"requiredXP\":10}");
        store.SetString("Speed2X",
                        "{\"startTimeString\":\"05/01/2026 12:00:00\",\"durationInSeconds\":3000,"
                        "\"boosterType\":2,\"IsActive\":true}");
        store.SetString("Gold2X",
                        "{\"startTimeString\":\"05/01/2026 12:00:00\",\"durationInSeconds\":3000,"
                        "\"boosterType\":0,\"IsActive\":true}");
        for (int map = 0; map < 3; ++map) {
            store.SetString("scene_" + std::to_string(map), "{\"money\":1e52,\"unlockedLaneCount\":1}");
            store.SetInt("mapSeen" + std::to_string(map), 1);
        }
        Start();
        const float d = screen.density;
        game->SetScreen(ScreenShape::ForPoints(glm::vec2(screen.pixels) / d, d));
        Run(45);
    }

    void Frame(int map, int lanes, CamState framing) {
        Map(map).unlockedLaneCount = lanes;
        game->gameManager().SwitchScene(map);
        game->gameManager().cameraController->SetCameraState(framing);
        Run(0.5);
    }

    void Check(const std::string& where) {
        const ScreenShape& screen = game->screen();
        const StateDumpSource source = StateDumpSourceOf(*game, 0, 0);
        const GameObject& canvas = game->canvas();
        const GameObject* laneLabels = canvas.FindChild("Lane Labels");
        const GameObject* popUps = canvas.FindChild("Pop-Ups");
        const GameObject* hint = canvas.FindDescendant("tutorialHint");

        if (source.gateRects.size() != static_cast<std::size_t>(Map(source.shownScene).unlockedLaneCount))
            faults.push_back(where + ": " + std::to_string(source.gateRects.size()) + " gates for " +
                             std::to_string(Map(source.shownScene).unlockedLaneCount) + " lanes");
        for (std::size_t i = 0; i < source.gateRects.size(); ++i) {
            const glm::vec4 g = source.gateRects[i];
            // The gate, and the head of its queue just below it.
            const glm::vec4 head{g.x, g.y - g.w, g.z, g.w * 2};
            if (head.x < 0 || head.y < 0 || head.x + head.z > screen.size.x ||
                head.y + head.w > screen.size.y)
                faults.push_back(where + ": lane " + std::to_string(i + 1) +
                                 "'s gate or queue off screen at " + Rect(head));
        }

        std::vector<DrawnText> texts;
        std::vector<const GameObject*> icons;
        std::vector<const GameObject*> stack{&canvas};
        while (!stack.empty()) {
            const GameObject* o = stack.back();
            stack.pop_back();
            if (!o->activeInHierarchy()) continue;
            // A pop-up takes the whole screen by design; the screen is judged without one.
            if (popUps && IsAncestor(popUps, o) &&
                (o->name == "Dimmer" || o->name == "CityPanel" || o->name == "mapSelectionPanel"))
                faults.push_back(where + ": a pop-up is open: " + o->parent()->name);
            for (const GameObject* child : o->children()) stack.push_back(child);
            const auto* rect = o->GetComponent<RectTransform>();
            if (!rect || o == &canvas) continue;
            const bool lane = laneLabels && (o == laneLabels || IsAncestor(laneLabels, o));
            const auto* text = o->GetComponent<Text>();
            const auto* image = o->GetComponent<Image>();
            const bool drawn = (text && !text->text.empty()) || (image && image->color.a > 0.0f);
            if (drawn && !lane) {
                for (std::size_t i = 0; i < source.gateRects.size(); ++i)
                    if (Overlap(rect->ScreenRect(), source.gateRects[i]))
                        faults.push_back(where + ": " + o->name + " " + Rect(rect->ScreenRect()) +
                                         " covers lane " + std::to_string(i + 1) + "'s gate " +
                                         Rect(source.gateRects[i]));
            }
            if (text && !text->text.empty() && text->color.a > 0.0f) {
                DrawnText d = Drawn(*o, *text, screen, widths);
                // Judged at rest: a label that an animation is scaling in grows to its size.
                const float scale = rect->ScreenRect().w / std::max(rect->size.y, 1e-3f);
                if (scale < 1.0f) d.cssPixels /= scale;
                if (d.cssPixels < kSmallestText - 0.05f)
                    faults.push_back(where + ": \"" + d.text + "\" (" + o->name + ") is " +
                                     std::to_string(d.cssPixels) + " CSS px");
                if (!lane) texts.push_back(std::move(d));
            }
            // The hint's hand rests on the button it points at, label and all.
            const bool pointing = hint && IsAncestor(hint, o);
            if (image && image->shape == ImageShape::Icon && !lane && !pointing) icons.push_back(o);
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                const DrawnText& a = texts[i];
                const DrawnText& b = texts[j];
                if (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
                if (Overlap(a.ink, b.ink))
                    faults.push_back(where + ": \"" + a.text + "\" " + Rect(a.ink) + " and \"" + b.text +
                                     "\" " + Rect(b.ink) + " overlap");
            }
            for (const GameObject* icon : icons) {
                if (IsAncestor(icon, texts[i].object) || IsAncestor(texts[i].object, icon)) continue;
                const glm::vec4 r = icon->GetComponent<RectTransform>()->ScreenRect();
                if (Overlap(texts[i].ink, r))
                    faults.push_back(where + ": \"" + texts[i].text + "\" " + Rect(texts[i].ink) +
                                     " runs into " + icon->name + " " + Rect(r));
            }
        }
    }
};

TEST_F(LayoutTest, EveryMapLaneCountAndFramingHoldsOnEveryScreen) {
    for (const ScreenCase& screen : kScreens) {
        StartBusy(screen);
        for (int map = 0; map < static_cast<int>(layout::kMaps.size()); ++map) {
            for (int lanes = 1; lanes <= layout::kMaps[static_cast<std::size_t>(map)].laneCount; ++lanes) {
                for (const CamState framing : {CamState::Toll, CamState::City}) {
                    Frame(map, lanes, framing);
                    Check(std::string(screen.name) + ", map " + std::to_string(map) + ", " +
                          std::to_string(lanes) + (lanes == 1 ? " lane, " : " lanes, ") +
                          (framing == CamState::Toll ? "toll view" : "city view"));
                }
            }
        }
    }
    std::string all;
    for (std::size_t i = 0; i < faults.size() && i < 40; ++i) all += faults[i] + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first ones:\n" << all;
}

// The settings panel open over the same crowded screen: its window on the screen, every text of
// it readable, within the window and clear of the others, and every control of it in reach.
TEST_F(LayoutTest, TheOpenSettingsPanelFitsAndReadsOnEveryScreen) {
    for (const ScreenCase& screen : kScreens) {
        const std::string where = screen.name;
        StartBusy(screen);
        ASSERT_TRUE(Press("settingsButton"));
        Run(0.1);
        const GameObject* popUp = game->canvas().FindDescendant("settingsPopUp");
        ASSERT_TRUE(popUp && popUp->activeInHierarchy());
        const glm::vec4 window = popUp->FindChild("Window")->GetComponent<RectTransform>()->ScreenRect();
        const glm::vec2 size = game->screen().size;
        if (window.x < 0 || window.y < 0 || window.x + window.z > size.x || window.y + window.w > size.y)
            faults.push_back(where + ": the window " + Rect(window) + " is off screen");

        std::vector<DrawnText> texts;
        std::vector<const GameObject*> stack{popUp};
        while (!stack.empty()) {
            const GameObject* o = stack.back();
            stack.pop_back();
            if (!o->activeInHierarchy()) continue;
            for (const GameObject* child : o->children()) stack.push_back(child);
            if (const auto* button = o->GetComponent<Button>(); button && !PressReaches(game->canvas(), *o))
                faults.push_back(where + ": " + o->name + " is out of reach");
            const auto* text = o->GetComponent<Text>();
            if (!text || text->text.empty()) continue;
            DrawnText d = Drawn(*o, *text, game->screen(), widths);
            if (d.cssPixels < kSmallestText - 0.05f)
                faults.push_back(where + ": \"" + d.text + "\" is " + std::to_string(d.cssPixels) +
                                 " CSS px");
            const glm::vec4 ink = d.ink;
            if (ink.x < window.x || ink.y < window.y || ink.x + ink.z > window.x + window.z ||
                ink.y + ink.w > window.y + window.w)
                faults.push_back(where + ": \"" + d.text + "\" " + Rect(ink) + " runs out of the window");
            for (const DrawnText& other : texts)
                if (Overlap(ink, other.ink))
                    faults.push_back(where + ": \"" + d.text + "\" and \"" + other.text + "\" overlap");
            texts.push_back(std::move(d));
        }
        ASSERT_TRUE(Press("settingsCloseButton"));
        Run(0.1);
        EXPECT_FALSE(popUp->activeInHierarchy());
    }
    std::string all;
    for (std::size_t i = 0; i < faults.size() && i < 40; ++i) all += faults[i] + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first ones:\n" << all;
}

}  // namespace
}  // namespace tk::testing
