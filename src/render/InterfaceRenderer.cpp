/*
 * Walks an interface tree and turns the state of its widgets into painter calls. Draw starts the
 * walk, and Visit goes down it, folding an object's clip, greying and finger effect into the
 * effect inherited from its parent, and passes the result to the children. The painter holds one
 * current effect, so Visit sets it before handing an object's image, slider and text to the
 * drawing methods. Rectangles are x, y, width, height from the bottom left with y up, so a smaller
 * y is lower on screen. DrawText refills the member buffers on each call and also records the
 * smallest letter size for the caller.
 */
#include "render/InterfaceRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/constants.hpp>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "platform/Log.h"
#include "render/AnimatorClips.h"
#include "render/InterfaceIcons.h"
#include "render/TextCache.h"

namespace tk {

namespace {

constexpr Color kShadow = Color::FromHex(0x000000, 0.22f);
constexpr Color kOutline = Color::FromHex(0x141A26, 0.6f);

// Weighs green most, as the eye does. DrawText compares the result with 0.6: pure yellow gives
// 0.89 and gets a dark rim, pure red gives 0.3 and does not.
float Luma(const Color& c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}
Color Scaled(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}
Color Lighter(Color c, float f) {
    return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a};
}

// Full-screen dimmers and backdrops throw no shadow: there is nothing under them to lift off.
bool CastsShadow(const glm::vec4& r, float alpha) {
    // Both sides must be under their limit, so a low bar across the full width casts none either.
    // The alpha tested is the image's own, not the animated one, so a fading panel does not lose
    // its shadow halfway.
    return alpha > 0.6f && r.z < Camera::kScreenWidth * 0.95f && r.w < Camera::kScreenHeight * 0.9f;
}

constexpr Color kGlow = Color::FromHex(0xFFE066, 0.55f);
constexpr float kGlowWidth = 10.0f;  // reference units around the button

}  // namespace

// What the finger does to a button, drawn within the frame: held, it sinks (smaller about its
// centre, darker) and springs back when let go; refused, it shakes and darkens for a moment.
PaintEffect InterfaceRenderer::FingerEffect(const Button& button, const glm::vec4& rect) {
    PaintEffect local;
    const float depth = button.PressDepth();
    const float refusal = button.RefusalStrength();
    // At rest the default effect is returned, which changes nothing when combined with another.
    if (depth <= 0.0f && refusal <= 0.0f) return local;
    local.scale = 1.0f - (1.0f - Button::kHeldScale) * depth;
    const glm::vec2 centre{rect.x + rect.z * 0.5f, rect.y + rect.w * 0.5f};
    // An effect scales about the screen's origin, so this shift puts the centre back where it was:
    // with the centre at x 200 and scale 0.9, 200 becomes 180 and the shift adds 20. The shake is
    // added on top, sideways.
    local.translate = centre * (1.0f - local.scale) + glm::vec2(button.RefusalOffset(), 0.0f);
    local.brightness = (1.0f - (1.0f - Button::kHeldBrightness) * depth) * (1.0f - 0.3f * refusal);
    return local;
}

// A halo behind a button whose state is worth a glance (the tap button while the pace is doubled).
void InterfaceRenderer::DrawGlow(const Image& image, const glm::vec4& r, Painter& painter) {
    if (r.z <= 0.0f || r.w <= 0.0f) return;
    if (image.shape == ImageShape::Circle) {
        const float radius = std::min(r.z, r.w) * 0.5f;
        const glm::vec2 centre{r.x + r.z * 0.5f, r.y + r.w * 0.5f};
        // Two discs of the same colour overlap, so the five units next to the button are covered
        // twice and the halo thins outwards in two steps.
        painter.Circle(centre, radius + kGlowWidth, kGlow);
        painter.Circle(centre, radius + kGlowWidth * 0.5f, kGlow);
        return;
    }
    const glm::vec4 outer{r.x - kGlowWidth, r.y - kGlowWidth, r.z + 2 * kGlowWidth, r.w + 2 * kGlowWidth};
    // The corner radius grows by the glow's width to keep the halo's curve parallel to the
    // button's: a 12 unit corner gets a 22 unit halo.
    painter.RoundedRect(outer, std::min(image.cornerRadius + kGlowWidth, std::min(outer.z, outer.w) * 0.5f),
                        kGlow);
}

void InterfaceRenderer::Draw(const GameObject& root, Painter& painter) {
    // Set before the early return, so that an inactive root also reports infinity, meaning no
    // text. DrawText lowers it with min.
    smallestTextPixels_ = std::numeric_limits<float>::infinity();
    // Visit checks an object's own flag alone, which is enough on the way down; the ancestors of
    // the root are covered here.
    if (!root.activeInHierarchy()) return;
    Visit(root, PaintEffect{}, painter);
    // The last visited object's effect is still set, and would move, fade or grey whatever this
    // painter draws next.
    painter.SetEffect(PaintEffect{});
}

void InterfaceRenderer::Visit(const GameObject& object, const PaintEffect& inherited, Painter& painter) {
    if (!object.activeSelf()) return;
    const auto* rectTransform = object.GetComponent<RectTransform>();
    // An object without a RectTransform draws nothing itself, but still hands its effect on to its
    // children.
    const glm::vec4 rect = rectTransform ? rectTransform->ScreenRect() : glm::vec4(0.0f);

    PaintEffect effect = inherited;
    if (const auto* animator = object.GetComponent<Animator>(); animator && animator->enabled()) {
        const ClipPose pose = PoseForClip(*animator, rect);
        // Returning here skips the children too, so a hidden pose hides the whole subtree.
        if (pose.hidden) return;
        effect = pose.effect.Within(inherited);
    }
    const auto* button = object.GetComponent<Button>();
    // Within joins grey flags with "or", so nothing further down can clear this one.
    if (button && (!button->interactable || !button->enabled())) effect.grey = true;
    // The finger effect goes innermost, because its centre is taken from `rect`, before the clip
    // or a parent has moved anything. Applied outside them, the button would shrink towards the
    // wrong point.
    if (button && rectTransform) effect = FingerEffect(*button, rect).Within(effect);
    // Alpha is multiplied down the tree, so once it is zero no child can bring it back and the
    // subtree can be skipped.
    if (effect.alpha <= 0.0f) return;

    if (rectTransform) {
        painter.SetEffect(effect);
        if (const auto* image = object.GetComponent<Image>(); image && image->enabled()) {
            if (button && button->highlighted) DrawGlow(*image, rect, painter);
            DrawImage(*image, rect, button != nullptr, painter);
        }
        if (const auto* slider = object.GetComponent<Slider>(); slider && slider->enabled())
            DrawSlider(*slider, rect, painter);
        if (const auto* text = object.GetComponent<Text>(); text && text->enabled()) {
            // How much larger the box is shown than it was laid out: 60 units high for a size of
            // 40 gives 1.5, which scales the letters with it. A box without height falls back to 1
            // rather than dividing by zero.
            const float unitScale = rectTransform->size.y > 0 ? rect.w / rectTransform->size.y : 1.0f;
            DrawText(*text, rect, unitScale, painter);
        }
    }
    for (const GameObject* child : object.children()) Visit(*child, effect, painter);
}

void InterfaceRenderer::DrawImage(const Image& image, const glm::vec4& r, bool pressable, Painter& painter) {
    const Color c = image.color;
    if (c.a <= 0.0f || r.z <= 0.0f || r.w <= 0.0f) return;
    switch (image.shape) {
        case ImageShape::Rect:
            painter.Rect(r, c);
            break;
        case ImageShape::RoundedRect: {
            const float radius = std::min(image.cornerRadius, std::min(r.z, r.w) * 0.5f);
            // Painted from back to front: the shadow six units down, the lip five units down, then
            // the face. One unit of shadow is left showing beneath the lip.
            if (CastsShadow(r, c.a)) {
                painter.RoundedRect({r.x, r.y - 6.0f, r.z, r.w}, radius, kShadow);
                // Pressable things stand on a darker lip, the way phone buttons invite a tap.
                if (pressable) painter.RoundedRect({r.x, r.y - 5.0f, r.z, r.w}, radius, Scaled(c, 0.72f));
            }
            // On a pressable face a lighter band follows, from 52% to 96% of the height: on a
            // button 100 units high, from 52 to 96. Faces of 24 units or less go without.
            painter.RoundedRect(r, radius, c);
            if (pressable && r.w > 24.0f)
                painter.RoundedRect({r.x + 4, r.y + r.w * 0.52f, r.z - 8, r.w * 0.44f},
                                    std::max(0.0f, radius - 4), Lighter(c, 0.18f).WithAlpha(c.a * 0.5f));
            break;
        }
        case ImageShape::Circle: {
            const float radius = std::min(r.z, r.w) * 0.5f;
            const glm::vec2 centre{r.x + r.z * 0.5f, r.y + r.w * 0.5f};
            if (CastsShadow(r, c.a)) painter.Circle(centre - glm::vec2(0, 4), radius, kShadow);
            painter.Circle(centre, radius, c);
            break;
        }
        case ImageShape::Frame:
            DrawFrame(r, image.cornerRadius, image.lineWidth, c, painter);
            break;
        case ImageShape::Icon:
            if (!DrawIcon(painter, image.icon, r, c)) {
                // The set outlives the frame, so an unknown name is logged once and not on every
                // Draw.
                if (!reportedIcons_.contains(image.icon)) {
                    reportedIcons_.insert(image.icon);
                    Log::Write("renderer: no icon named '" + image.icon + "'; drawing a plain badge");
                }
                painter.RoundedRect(r, std::min(r.z, r.w) * 0.25f, c);
            }
            break;
    }
}

// Four straight bands between four quarter arcs, all along the line `width / 2` inside the edges
// (square corners: bands alone, none over another, so a see-through colour stays even).
void InterfaceRenderer::DrawFrame(const glm::vec4& r, float cornerRadius, float width, Color c,
                                  Painter& painter) {
    // Capped at half the shorter side so that opposite bands meet at most: a 100 by 20 frame asked
    // for width 30 gets 10.
    const float w = std::min(width, std::min(r.z, r.w) * 0.5f);
    if (w <= 0.0f) return;
    const glm::vec2 lo{r.x + w * 0.5f, r.y + w * 0.5f};
    const glm::vec2 hi{r.x + r.z - w * 0.5f, r.y + r.w - w * 0.5f};
    // The radius of the band's middle line, not of its outer edge: corner 12 with width 4 gives
    // 10, so the band runs from 8 to 12 and its outside matches a filled shape with that corner.
    const float radius = std::clamp(cornerRadius - w * 0.5f, 0.0f, std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f);
    const float across = hi.x - lo.x - 2.0f * radius;
    const float up = hi.y - lo.y - 2.0f * radius;
    if (radius <= 0.0f) {
        painter.Rect({r.x, r.y, r.z, w}, c);
        painter.Rect({r.x, r.y + r.w - w, r.z, w}, c);
        painter.Rect({r.x, r.y + w, w, r.w - 2.0f * w}, c);
        painter.Rect({r.x + r.z - w, r.y + w, w, r.w - 2.0f * w}, c);
        return;
    }
    painter.Rect({lo.x + radius, r.y, across, w}, c);
    painter.Rect({lo.x + radius, r.y + r.w - w, across, w}, c);
    painter.Rect({r.x, lo.y + radius, w, up}, c);
    painter.Rect({r.x + r.z - w, lo.y + radius, w, up}, c);
    constexpr float kQuarter = glm::half_pi<float>();
    // Counter-clockwise from the top right corner. Each arc starts and ends exactly where a
    // straight band does, with the same width, so the joints neither gap nor overlap.
    painter.Arc({hi.x - radius, hi.y - radius}, radius, w, 0.0f, kQuarter, c);
    painter.Arc({lo.x + radius, hi.y - radius}, radius, w, kQuarter, 2.0f * kQuarter, c);
    painter.Arc({lo.x + radius, lo.y + radius}, radius, w, 2.0f * kQuarter, 3.0f * kQuarter, c);
    painter.Arc({hi.x - radius, lo.y + radius}, radius, w, 3.0f * kQuarter, 4.0f * kQuarter, c);
}

void InterfaceRenderer::DrawSlider(const Slider& slider, const glm::vec4& r, Painter& painter) {
    if (r.z <= 0.0f || r.w <= 0.0f) return;
    const float radius = r.w * 0.5f;
    painter.RoundedRect(r, radius, slider.backColor);
    const float value = std::clamp(slider.value(), 0.0f, 1.0f);
    if (value <= 0.0f) return;
    // Three units, or 15% of the height on tracks lower than 20 units, so that a slim track keeps
    // most of its fill.
    const float inset = std::min(3.0f, r.w * 0.15f);
    // The value scales the width inside the inset: a 200 by 20 track at 0.5 gets a fill 97 wide
    // and 14 high.
    const glm::vec4 inner{r.x + inset, r.y + inset, (r.z - 2 * inset) * value, r.w - 2 * inset};
    if (inner.z <= 0.0f || inner.w <= 0.0f) return;
    // Near zero the fill is narrower than it is high, so the radius follows the shorter side.
    painter.RoundedRect(inner, std::min(inner.w, inner.z) * 0.5f, slider.fillColor);
    // A sheen on the upper half gives the fill some body.
    const glm::vec4 sheen{inner.x + inner.w * 0.25f, inner.y + inner.w * 0.55f, inner.z - inner.w * 0.5f,
                          inner.w * 0.25f};
    // A fill narrower than half its height has no room for the sheen.
    if (sheen.z > 0) painter.RoundedRect(sheen, sheen.w * 0.5f, Color{1, 1, 1, 0.25f * slider.fillColor.a});
}

// Works in two passes: the first measures the runs into `placed_` and `lines_`, the second places
// them from the top line down once the common shrink factor is known. Texture sizes are divided by
// the pixels per unit, so the layout is in reference units.
void InterfaceRenderer::DrawText(const Text& text, const glm::vec4& r, float unitScale, Painter& painter) {
    if (text.text.empty() || text.color.a <= 0.0f) return;
    const float pixelsPerUnit = painter.screenFit().scale();
    if (pixelsPerUnit <= 0.0f) return;
    const float smallestPixels =
        static_cast<float>(kSmallestTextPoints) * painter.screenFit().pixelsPerPoint();
    // The style is made opaque because the label's alpha is multiplied into each run's colour
    // later; left in, an alpha of 0.5 would count twice and show as 0.25.
    ParseRichText(text.text, text.richText, TextStyle{text.fontSize, text.color.WithAlpha(1.0f), text.bold},
                  runs_);

    placed_.clear();
    lines_.clear();
    // One line exists from the start, so `lines_.back()` is valid even when the first run does not
    // start a line.
    lines_.emplace_back();
    float smallestRest = std::numeric_limits<float>::infinity();
    for (const TextRun& run : runs_) {
        if (run.startsLine) lines_.emplace_back();
        // Rendered at the size it shows on this window (animation aside), so it stays crisp.
        // At rest never below what reads on a desktop screen, however small the window; a label
        // scaled by an animation scales from there.
        const float restPixels = std::max(smallestPixels, run.size * pixelsPerUnit);
        const int pixelSize = static_cast<int>(std::lround(restPixels * unitScale));
        smallestRest = std::min(smallestRest, restPixels);
        const CachedText* texture = texts_.Get(run.text, pixelSize, run.bold);
        if (!texture) continue;
        PlacedRun placed{texture,
                         run.color,
                         static_cast<float>(texture->width) / pixelsPerUnit,
                         static_cast<float>(texture->height) / pixelsPerUnit,
                         static_cast<float>(texture->ascent) / pixelsPerUnit,
                         static_cast<int>(lines_.size()) - 1};
        LineMetrics& line = lines_.back();
        line.width += placed.width;
        line.ascent = std::max(line.ascent, placed.ascent);
        line.descent = std::max(line.descent, placed.height - placed.ascent);
        placed_.push_back(placed);
    }
    if (placed_.empty()) return;

    float widest = 0, blockHeight = 0;
    for (const LineMetrics& line : lines_) {
        widest = std::max(widest, line.width);
        blockHeight += line.ascent + line.descent;
    }
    // A label never spills out of its box sideways: too long a string is shrunk to fit, but not
    // below the smallest readable size (then it spills a little).
    float fit = widest > r.z && r.z > 0 ? r.z / widest : 1.0f;
    // `smallestRest` is never below `smallestPixels`, so the floor is at most 1. A 200 unit line
    // in a 100 unit box asks for 0.5, but with a minimum of 12 pixels and letters of 16 it stops
    // at 0.75 and is 150 wide.
    fit = std::min(1.0f, std::max(fit, smallestPixels / smallestRest));
    // Counts the box's own scaling and the shrinking, but not the painter's current effect.
    smallestTextPixels_ = std::min(smallestTextPixels_, smallestRest * fit * unitScale);
    const float outline = std::max(1.0f, text.fontSize * unitScale * 0.05f) * fit;
    const float alpha = text.color.a;

    float top = r.y + r.w * 0.5f + blockHeight * fit * 0.5f;
    // Runs were stored in line order, so a single index moves through them once across all lines.
    std::size_t next = 0;
    for (int lineIndex = 0; lineIndex < static_cast<int>(lines_.size()); ++lineIndex) {
        const LineMetrics& line = lines_[static_cast<std::size_t>(lineIndex)];
        const float baseline = top - line.ascent * fit;
        float x = r.x;
        if (text.align == TextAlign::Center) x = r.x + (r.z - line.width * fit) * 0.5f;
        if (text.align == TextAlign::Right) x = r.x + r.z - line.width * fit;
        for (; next < placed_.size() && placed_[next].line == lineIndex; ++next) {
            const PlacedRun& run = placed_[next];
            // The quad starts at its bottom, which lies below the baseline by the run's descent.
            // Runs of different sizes on a line thus share one baseline.
            const glm::vec4 quad{x, baseline + (run.ascent - run.height) * fit, run.width * fit,
                                 run.height * fit};
            const Color color = run.color.WithAlpha(run.color.a * alpha);
            // Light letters get a dark rim and a drop shadow so they read over any background.
            if (Luma(color) > 0.6f) {
                // The rim's alpha follows the letters', or fading text would leave its dark
                // outline behind.
                const Color rim = kOutline.WithAlpha(kOutline.a * color.a);
                painter.Image(run.texture->texture,
                              {quad.x + outline * 0.6f, quad.y - outline * 1.6f, quad.z, quad.w}, rim);
                // Four diagonal copies, each about one outline width away (0.7 both ways), make
                // the rim; the letters go over them last.
                for (int dx = -1; dx <= 1; dx += 2)
                    for (int dy = -1; dy <= 1; dy += 2)
                        painter.Image(
                            run.texture->texture,
                            {quad.x + outline * dx * 0.7f, quad.y + outline * dy * 0.7f, quad.z, quad.w},
                            rim);
            }
            painter.Image(run.texture->texture, quad, color);
            x += run.width * fit;
        }
        top -= (line.ascent + line.descent) * fit;
    }
}

}  // namespace tk
