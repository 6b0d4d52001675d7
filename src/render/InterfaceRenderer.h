#pragma once

#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "render/Painter.h"
#include "render/RichText.h"

namespace tk {

class Button;
class GameObject;
class Image;
class Slider;
class Text;
class TextCache;
struct CachedText;

// Draws an interface tree (the game's canvas) from the widgets' state alone, in hierarchy order:
// parents under their children, later siblings on top. Per object, its image first, then its
// slider, then its text. A button that cannot be used greys itself and everything under it; a
// held one sinks (smaller, darker) with everything on it, a refused one shakes, a highlighted one
// glows; an animator's clip moves, scales or fades its object and everything under it.
class InterfaceRenderer {
  public:
    explicit InterfaceRenderer(TextCache& texts) : texts_(texts) {}

    void Draw(const GameObject& root, Painter& painter);

    // Letters are never drawn smaller than this many points (CSS pixels) high, whatever the
    // screen's density.
    static constexpr int kSmallestTextPoints = 12;
    // The size of the smallest text of the last Draw, in pixels; infinity when it drew none.
    float SmallestTextPixels() const { return smallestTextPixels_; }

  private:
    void Visit(const GameObject& object, const PaintEffect& inherited, Painter& painter);
    static PaintEffect FingerEffect(const Button& button, const glm::vec4& rect);
    void DrawGlow(const Image& image, const glm::vec4& rect, Painter& painter);
    void DrawImage(const Image& image, const glm::vec4& rect, bool pressable, Painter& painter);
    static void DrawFrame(const glm::vec4& rect, float cornerRadius, float width, Color c, Painter& painter);
    void DrawSlider(const Slider& slider, const glm::vec4& rect, Painter& painter);
    void DrawText(const Text& text, const glm::vec4& rect, float unitScale, Painter& painter);

    struct PlacedRun {
        const CachedText* texture;
        Color color;
        float width, height, ascent;  // reference units
        int line;
    };
    struct LineMetrics {
        float width = 0, ascent = 0, descent = 0;
    };

    TextCache& texts_;
    std::vector<TextRun> runs_;
    std::vector<PlacedRun> placed_;
    std::vector<LineMetrics> lines_;
    std::set<std::string, std::less<>> reportedIcons_;
    float smallestTextPixels_ = 0;
};

}  // namespace tk
