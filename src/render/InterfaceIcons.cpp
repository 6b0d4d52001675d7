/*
 * Draws small named pictures out of plain shapes, with no image files. DrawIcon looks the name up
 * in a table, builds an IconSpace for the target rectangle and tint, and passes it to that icon's
 * function. The function issues its shapes from back to front, because later ones cover earlier
 * ones. Each icon takes one leading colour through Main, which a tint can replace, and passes its
 * other colours through Fixed, where a tint changes only the opacity.
 */
#include "render/InterfaceIcons.h"

#include <array>
#include <cmath>
#include <functional>

#include <glm/gtc/constants.hpp>

#include "render/Painter.h"

namespace tk {

namespace {

constexpr Color kWhite = Color::FromHex(0xFFFFFF);
constexpr Color kInk = Color::FromHex(0x1E2533);
constexpr Color kGlass = Color::FromHex(0x9FD8F5);
constexpr Color kTyre = Color::FromHex(0x222428);

// Scales the three channels towards black and keeps alpha, so a shade of a translucent tint stays
// as translucent as the tint.
Color Darker(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}
// Moves each channel the fraction f of its remaining way to 1: 0.2 with f 0.25 becomes 0.2 + 0.8 *
// 0.25 = 0.4. Alpha is kept.
Color Lighter(Color c, float f) {
    return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a};
}

// Icon drawing in a unit square (0..1 each way, y up) mapped onto the icon's square on screen.
class IconSpace {
  public:
    IconSpace(Painter& painter, const glm::vec4& rect, Color tint) : p_(painter), tint_(tint) {
        // The shorter side sets the scale and the icon is centred along the longer one, so it is
        // never stretched. A rectangle at (0, 0) of 100 by 60 gives side 60 and origin (20, 0).
        side_ = std::min(rect.z, rect.w);
        origin_ = {rect.x + (rect.z - side_) * 0.5f, rect.y + (rect.w - side_) * 0.5f};
    }
    // The icon's own colour unless the image is tinted; the image's alpha always applies.
    Color Main(Color own) const {
        // White stands for "no tint". The margin lets nearly white count too: 250/255 is about
        // 0.9804 and passes, 249/255 is about 0.976 and does not. Any other tint replaces the
        // icon's colour instead of multiplying it.
        const bool white = tint_.r > 0.98f && tint_.g > 0.98f && tint_.b > 0.98f;
        Color c = white ? own : tint_;
        c.a = own.a * tint_.a;
        return c;
    }
    // For details that must stay recognisable under a tint, such as glass or lamps: only the
    // tint's alpha is applied, so they fade with the rest.
    Color Fixed(Color own) const { return own.WithAlpha(own.a * tint_.a); }

    // P maps a position and so adds the origin; L maps a length and only scales. Mixing them up
    // would shift sizes by the icon's place on screen.
    glm::vec2 P(float u, float v) const { return origin_ + glm::vec2(u, v) * side_; }
    float L(float units) const { return units * side_; }

    // (u, v) is the corner with the smaller coordinates, not the centre as in Disc and Ring.
    void Box(float u, float v, float w, float h, float radius, Color c) {
        p_.RoundedRect({P(u, v), L(w), L(h)}, L(radius), c);
    }
    void Disc(float u, float v, float r, Color c) { p_.Circle(P(u, v), L(r), c); }
    void Ring(float u, float v, float outer, float inner, Color c) {
        p_.Ring(P(u, v), L(outer), L(inner), c);
    }
    void Tri(glm::vec2 a, glm::vec2 b, glm::vec2 c, Color color) {
        p_.Triangle(P(a.x, a.y), P(b.x, b.y), P(c.x, c.y), color);
    }
    void Poly(std::initializer_list<glm::vec2> pts, Color c) {
        std::array<glm::vec2, 12> mapped{};
        int n = 0;
        // Holds at most 12 points; further ones are dropped without notice, so a larger outline
        // needs a larger array. The points go to Convex, so list them in order around a convex
        // shape.
        for (glm::vec2 q : pts)
            if (n < 12) mapped[static_cast<std::size_t>(n++)] = P(q.x, q.y);
        p_.Convex(mapped.data(), n, c);
    }
    void Bar(glm::vec2 a, glm::vec2 b, float width, Color c) {
        p_.Line(P(a.x, a.y), P(b.x, b.y), L(width), c);
    }
    void ArcBand(float u, float v, float r, float thick, float from, float to, Color c) {
        p_.Arc(P(u, v), L(r), L(thick), from, to, c);
    }

  private:
    // Held by reference: an IconSpace must not outlive the painter. DrawIcon makes one for a
    // single call.
    Painter& p_;
    Color tint_;
    float side_ = 0;
    glm::vec2 origin_{0.0f};
};

void Ad(IconSpace& s) {
    const Color badge = s.Main(Color::FromHex(0x9B5DE5));
    // The badge's shadow: the same box 0.04 lower, so only a strip along the bottom stays visible.
    s.Box(0.04f, 0.14f, 0.92f, 0.72f, 0.18f, s.Fixed(Color::FromHex(0x000000, 0.25f)));
    s.Box(0.04f, 0.18f, 0.92f, 0.72f, 0.18f, badge);
    s.Box(0.1f, 0.5f, 0.8f, 0.34f, 0.14f, s.Fixed(kWhite.WithAlpha(0.12f)));
    s.Tri({0.38f, 0.32f}, {0.38f, 0.76f}, {0.72f, 0.54f}, s.Fixed(kWhite));
}

void Coin(IconSpace& s) {
    const Color gold = s.Main(Color::FromHex(0xFFD23F));
    // The coin's thickness: this darker disc sits 0.05 below the face and shows only beneath it.
    s.Disc(0.5f, 0.47f, 0.46f, Darker(gold, 0.72f));
    s.Disc(0.5f, 0.52f, 0.46f, Darker(gold, 0.85f));
    s.Disc(0.5f, 0.52f, 0.38f, gold);
    s.Ring(0.5f, 0.52f, 0.3f, 0.25f, Darker(gold, 0.82f));
    s.Box(0.45f, 0.34f, 0.1f, 0.36f, 0.04f, Darker(gold, 0.78f));
    s.Disc(0.36f, 0.68f, 0.07f, s.Fixed(kWhite.WithAlpha(0.7f)));
}

void Lock(IconSpace& s) {
    const Color body = s.Main(Color::FromHex(0xFFC94A));
    const Color metal = s.Fixed(Color::FromHex(0xAEB4BE));
    // Half a turn from angle 0 to pi gives the upper half of the shackle. It ends at u 0.5 - 0.2 =
    // 0.3 and 0.5 + 0.2 = 0.7, where the two bars of equal width carry on down into the body.
    s.ArcBand(0.5f, 0.6f, 0.2f, 0.09f, 0.0f, glm::pi<float>(), metal);
    s.Bar({0.3f, 0.6f}, {0.3f, 0.45f}, 0.09f, metal);
    s.Bar({0.7f, 0.6f}, {0.7f, 0.45f}, 0.09f, metal);
    // Reaches 0.03 lower than the body drawn over it, which leaves a dark lower edge.
    s.Box(0.16f, 0.06f, 0.68f, 0.48f, 0.1f, Darker(body, 0.8f));
    s.Box(0.16f, 0.09f, 0.68f, 0.45f, 0.1f, body);
    s.Disc(0.5f, 0.33f, 0.07f, s.Fixed(kInk));
    s.Tri({0.47f, 0.31f}, {0.53f, 0.31f}, {0.5f, 0.17f}, s.Fixed(kInk));
}

void Warning(IconSpace& s) {
    const Color fill = s.Main(Color::FromHex(0xFFC300));
    // The larger dark triangle goes first; what the smaller fill leaves uncovered is the sign's
    // border.
    s.Tri({0.02f, 0.06f}, {0.98f, 0.06f}, {0.5f, 0.96f}, s.Fixed(kInk));
    s.Tri({0.12f, 0.12f}, {0.88f, 0.12f}, {0.5f, 0.84f}, fill);
    s.Bar({0.5f, 0.62f}, {0.5f, 0.36f}, 0.1f, s.Fixed(kInk));
    s.Disc(0.5f, 0.24f, 0.06f, s.Fixed(kInk));
}

void CameraIcon(IconSpace& s) {
    const Color body = s.Main(Color::FromHex(0x2E3A50));
    s.Box(0.32f, 0.7f, 0.3f, 0.14f, 0.05f, Lighter(body, 0.15f));
    s.Box(0.06f, 0.16f, 0.88f, 0.6f, 0.12f, body);
    s.Disc(0.5f, 0.46f, 0.23f, s.Fixed(kWhite));
    s.Disc(0.5f, 0.46f, 0.16f, s.Fixed(Color::FromHex(0x3A86FF)));
    s.Disc(0.45f, 0.51f, 0.05f, s.Fixed(kWhite.WithAlpha(0.8f)));
    s.Disc(0.8f, 0.66f, 0.04f, s.Fixed(Color::FromHex(0xFFD23F)));
}

void Tap(IconSpace& s) {
    const Color hand = s.Main(kWhite);
    // The ring alphas are multiplied by the hand's own, so a faded tint fades the rings in step.
    s.Ring(0.42f, 0.7f, 0.28f, 0.23f, hand.WithAlpha(hand.a * 0.45f));
    s.Ring(0.42f, 0.7f, 0.17f, 0.13f, hand.WithAlpha(hand.a * 0.75f));
    // A pointing hand: the finger up to the ring's centre, the palm below.
    s.Box(0.36f, 0.32f, 0.13f, 0.4f, 0.065f, hand);
    s.Box(0.49f, 0.3f, 0.11f, 0.2f, 0.05f, hand);
    s.Box(0.6f, 0.28f, 0.11f, 0.18f, 0.05f, hand);
    s.Box(0.36f, 0.06f, 0.38f, 0.32f, 0.12f, hand);
    s.Bar({0.38f, 0.22f}, {0.26f, 0.36f}, 0.1f, hand);
}

void Car(IconSpace& s) {
    const Color body = s.Main(Color::FromHex(0xE63946));
    s.Poly({{0.26f, 0.5f}, {0.74f, 0.5f}, {0.66f, 0.74f}, {0.34f, 0.74f}}, Darker(body, 0.9f));
    s.Poly({{0.32f, 0.52f}, {0.68f, 0.52f}, {0.62f, 0.7f}, {0.38f, 0.7f}}, s.Fixed(kGlass));
    // Drawn after the cabin and window because it reaches up to 0.54 and hides their lower edges,
    // which start at 0.5 and 0.52.
    s.Box(0.04f, 0.24f, 0.92f, 0.3f, 0.1f, body);
    s.Box(0.06f, 0.42f, 0.88f, 0.08f, 0.04f, Lighter(body, 0.25f));
    s.Disc(0.26f, 0.24f, 0.12f, s.Fixed(kTyre));
    s.Disc(0.74f, 0.24f, 0.12f, s.Fixed(kTyre));
    s.Disc(0.26f, 0.24f, 0.05f, s.Fixed(Color::FromHex(0xC9C5BC)));
    s.Disc(0.74f, 0.24f, 0.05f, s.Fixed(Color::FromHex(0xC9C5BC)));
}

void Gate(IconSpace& s) {
    const Color roof = s.Main(Color::FromHex(0xE63946));
    s.Box(0.06f, 0.06f, 0.3f, 0.56f, 0.04f, s.Fixed(Color::FromHex(0xF1F1F1)));
    s.Box(0.1f, 0.36f, 0.22f, 0.18f, 0.03f, s.Fixed(kGlass));
    s.Box(0.02f, 0.6f, 0.38f, 0.1f, 0.03f, roof);
    s.Box(0.4f, 0.06f, 0.07f, 0.34f, 0.02f, s.Fixed(Color::FromHex(0x6C757D)));
    // The arm, striped, raised a little as if a car is about to pass.
    const glm::vec2 a{0.44f, 0.38f};
    // Normalised, so each step of 0.13 below is a true length along the arm. Four steps make 0.52
    // and end near (0.95, 0.49), still inside the icon.
    const glm::vec2 dir = glm::normalize(glm::vec2(1.0f, 0.22f));
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 from = a + dir * (0.13f * static_cast<float>(i));
        const glm::vec2 to = a + dir * (0.13f * static_cast<float>(i + 1));
        s.Bar(from, to, 0.08f, i % 2 == 0 ? roof : s.Fixed(kWhite));
    }
}

void Money(IconSpace& s) {
    const Color note = s.Main(Color::FromHex(0x3DBE6C));
    s.Box(0.1f, 0.3f, 0.84f, 0.46f, 0.06f, Darker(note, 0.75f));
    s.Box(0.04f, 0.22f, 0.84f, 0.46f, 0.06f, note);
    // This lighter box and the smaller one after it, inset by 0.04 on each side, leave a thin
    // light frame on the note.
    s.Box(0.09f, 0.27f, 0.74f, 0.36f, 0.04f, Lighter(note, 0.25f));
    s.Box(0.13f, 0.31f, 0.66f, 0.28f, 0.03f, note);
    s.Disc(0.46f, 0.45f, 0.1f, Darker(note, 0.7f));
    s.Disc(0.46f, 0.45f, 0.05f, Lighter(note, 0.4f));
}

void Lane(IconSpace& s) {
    const Color road = s.Main(Color::FromHex(0x4A4F57));
    s.Poly({{0.06f, 0.04f}, {0.94f, 0.04f}, {0.66f, 0.96f}, {0.34f, 0.96f}},
           s.Fixed(Color::FromHex(0x7CC35A)));
    s.Poly({{0.14f, 0.04f}, {0.86f, 0.04f}, {0.6f, 0.96f}, {0.4f, 0.96f}}, road);
    // The dashes get narrower (0.06, 0.044, 0.03) and shorter (0.18, 0.16, 0.14) going up,
    // matching the road's own narrowing with distance.
    s.Poly({{0.47f, 0.08f}, {0.53f, 0.08f}, {0.525f, 0.26f}, {0.475f, 0.26f}}, s.Fixed(kWhite));
    s.Poly({{0.478f, 0.4f}, {0.522f, 0.4f}, {0.518f, 0.56f}, {0.482f, 0.56f}}, s.Fixed(kWhite));
    s.Poly({{0.485f, 0.7f}, {0.515f, 0.7f}, {0.512f, 0.84f}, {0.488f, 0.84f}}, s.Fixed(kWhite));
}

void Traffic(IconSpace& s) {
    const Color housing = s.Main(Color::FromHex(0x2E3A50));
    // The post comes first, so the housing covers its top from 0.16 to 0.22.
    s.Box(0.45f, 0.02f, 0.1f, 0.2f, 0.02f, s.Fixed(Color::FromHex(0x6C757D)));
    s.Box(0.28f, 0.16f, 0.44f, 0.8f, 0.12f, housing);
    s.Disc(0.5f, 0.79f, 0.1f, s.Fixed(Color::FromHex(0xFF3B30)));
    s.Disc(0.5f, 0.56f, 0.1f, s.Fixed(Color::FromHex(0xFFC300)));
    s.Disc(0.5f, 0.33f, 0.1f, s.Fixed(Color::FromHex(0x4CD964)));
}

void City(IconSpace& s) {
    const Color tower = s.Main(Color::FromHex(0x457B9D));
    struct Block {
        float u, w, h;
    };
    constexpr std::array<Block, 4> blocks{
        {{0.04f, 0.22f, 0.5f}, {0.24f, 0.24f, 0.86f}, {0.5f, 0.2f, 0.64f}, {0.72f, 0.24f, 0.42f}}};
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const Block& b = blocks[i];
        const Color c = i % 2 == 0 ? Lighter(tower, 0.2f) : tower;
        s.Box(b.u, 0.06f, b.w, b.h, 0.02f, c);
        // A window is 0.06 tall but 0.08 is asked for, which keeps at least 0.02 of wall above the
        // last one. The block of height 0.5 ends at 0.56 and gets windows at 0.16, 0.30 and 0.44;
        // at 0.58 the loop stops.
        for (float v = 0.16f; v + 0.08f < 0.06f + b.h; v += 0.14f)
            s.Box(b.u + b.w * 0.25f, v, b.w * 0.5f, 0.06f, 0.01f, s.Fixed(Color::FromHex(0xFFE8A3)));
    }
    // Drawn last and up to 0.07, so it overlaps the towers' feet at 0.06 and leaves no gap.
    s.Box(0.02f, 0.02f, 0.96f, 0.05f, 0.02f, s.Fixed(Color::FromHex(0x6C757D)));
}

void Buildings(IconSpace& s) {
    const Color roof = s.Main(Color::FromHex(0xE76F51));
    const Color wall = s.Fixed(Color::FromHex(0xFFF1D6));
    const Color door = s.Fixed(Color::FromHex(0x8B5E34));
    // The rear house goes first: the front one overlaps its wall from 0.52 to 0.54.
    s.Box(0.52f, 0.06f, 0.4f, 0.36f, 0.02f, wall);
    s.Tri({0.48f, 0.4f}, {0.96f, 0.4f}, {0.72f, 0.62f}, Darker(roof, 0.85f));
    s.Box(0.66f, 0.06f, 0.1f, 0.16f, 0.01f, door);
    s.Box(0.08f, 0.06f, 0.46f, 0.48f, 0.02f, wall);
    s.Tri({0.03f, 0.52f}, {0.59f, 0.52f}, {0.31f, 0.84f}, roof);
    s.Box(0.25f, 0.06f, 0.12f, 0.2f, 0.01f, door);
    s.Box(0.13f, 0.32f, 0.1f, 0.1f, 0.01f, s.Fixed(kGlass));
    s.Box(0.39f, 0.32f, 0.1f, 0.1f, 0.01f, s.Fixed(kGlass));
}

void Ship(IconSpace& s) {
    const Color hull = s.Main(Color::FromHex(0x1D3557));
    s.Box(0.58f, 0.5f, 0.12f, 0.3f, 0.02f, s.Fixed(Color::FromHex(0xE63946)));
    s.Box(0.58f, 0.7f, 0.12f, 0.05f, 0.0f, s.Fixed(kWhite));
    s.Box(0.24f, 0.42f, 0.44f, 0.16f, 0.03f, s.Fixed(kWhite));
    s.Box(0.3f, 0.56f, 0.24f, 0.1f, 0.02f, s.Fixed(kWhite));
    // The hull follows the cabin because its top at 0.44 must cover the cabin's lower edge at
    // 0.42.
    s.Poly({{0.02f, 0.44f}, {0.98f, 0.44f}, {0.84f, 0.18f}, {0.16f, 0.18f}}, hull);
    // The stripe narrows downwards too, so its ends stay within the hull's sloping sides.
    s.Poly({{0.06f, 0.38f}, {0.94f, 0.38f}, {0.92f, 0.34f}, {0.08f, 0.34f}}, s.Fixed(kWhite.WithAlpha(0.8f)));
    s.Box(0.0f, 0.08f, 1.0f, 0.08f, 0.04f, s.Fixed(Color::FromHex(0x3FA9E0, 0.9f)));
}

// Eight teeth around a ring: the settings.
void Gear(IconSpace& s) {
    const Color metal = s.Main(Color::FromHex(0xD8DDE6));
    for (int tooth = 0; tooth < 8; ++tooth) {
        const float a = static_cast<float>(tooth) * glm::quarter_pi<float>();
        const glm::vec2 along{std::cos(a), std::sin(a)};
        // Each tooth starts at radius 0.28, inside the ring's outer 0.34, so the ring drawn
        // afterwards hides the joint. Tooth 1, at 45 degrees, runs from about (0.70, 0.70) to
        // (0.82, 0.82).
        s.Bar(glm::vec2(0.5f) + along * 0.28f, glm::vec2(0.5f) + along * 0.45f, 0.15f, metal);
    }
    s.Ring(0.5f, 0.5f, 0.34f, 0.13f, metal);
}

}  // namespace

// Names must match exactly, case included. An unknown name draws nothing and returns false, so the
// caller can tell and do something else.
bool DrawIcon(Painter& painter, std::string_view name, const glm::vec4& rect, Color tint) {
    using Draw = void (*)(IconSpace&);
    struct Known {
        std::string_view name;
        Draw draw;
    };
    // A new icon needs a row here and a larger count. A count raised without its row would still
    // compile and leave an entry whose draw is null.
    static constexpr std::array<Known, 15> kIcons{{{"ad", Ad},
                                                   {"coin", Coin},
                                                   {"lock", Lock},
                                                   {"warning", Warning},
                                                   {"camera", CameraIcon},
                                                   {"tap", Tap},
                                                   {"car", Car},
                                                   {"gate", Gate},
                                                   {"money", Money},
                                                   {"lane", Lane},
                                                   {"traffic", Traffic},
                                                   {"city", City},
                                                   {"buildings", Buildings},
                                                   {"ship", Ship},
                                                   {"gear", Gear}}};
    for (const Known& k : kIcons) {
        if (k.name != name) continue;
        IconSpace space(painter, rect, tint);
        k.draw(space);
        return true;
    }
    return false;
}

}  // namespace tk
