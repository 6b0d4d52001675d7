#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "render/FontBytes.h"

namespace tk {

namespace {

// Composites nest a level or two in real fonts; deeper is damage, and stb_truetype recurses.
constexpr uint8_t kMaxCompositeDepth = 8;
constexpr uint8_t kUnseen = 0;
constexpr uint8_t kBeingChecked = 255;
// stb_truetype builds a composite by copying its parts' points, part after part, and builds each
// part again wherever it is used: a few parts used a few hundred times over a few levels would be
// millions of points and seconds of copying for one character. DejaVu's largest glyph (the
// snowman) has about 900 points and costs about 2,600; these leave room for far larger fonts.
constexpr uint64_t kMaxGlyphPoints = 1u << 15;
constexpr uint64_t kMaxGlyphWork = 1u << 21;
// stb_truetype keeps a point's coordinates as 16-bit integers and converts a composite part's
// moved and scaled points to them without a check: beyond this the conversion is undefined.
constexpr double kMaxCoordinate = 32767.0;

// What stb_truetype makes of one sound glyph.
struct GlyphShape {
    uint8_t depth = kUnseen;  // how deep it nests: 1 for an outline of its own
    uint64_t points = 0;      // how many points stb_truetype's outline of it holds at most
    uint64_t work = 0;        // what building that outline costs it, in points read or copied
    double reachX = 0;        // the largest magnitude of any x (or y) coordinate in that outline
    double reachY = 0;
};

struct GlyphWalk {
    const FontBytes& font;
    const FontTable& glyf;
    const FontTable& loca;
    bool longOffsets;
    uint32_t glyphCount;
    std::string& why;
    std::vector<GlyphShape> shapes;
    std::vector<uint8_t> pointFlags;  // the points' flags of the simple glyph being checked

    // The glyph's bytes inside glyf, empty for a glyph without outline.
    FontTable Extent(uint32_t glyph) const {
        const uint64_t entry = longOffsets ? 4 : 2;
        const auto read = [&](uint32_t g) -> uint64_t {
            const uint64_t at = loca.offset + entry * g;
            return longOffsets ? *font.U32(at) : 2 * static_cast<uint64_t>(*font.U16(at));
        };
        const uint64_t start = read(glyph);
        return FontTable{glyf.offset + start, read(glyph + 1) - start};
    }

    bool Simple(const FontTable& g, int32_t contours, GlyphShape& shape) {
        const uint64_t endPoints = g.offset + 10;
        if (!g.Holds(endPoints, 2 * static_cast<uint64_t>(contours) + 2))
            return FontCheckFails(why, "a glyph's contours are cut short");
        uint32_t previous = 0;
        for (int32_t c = 0; c < contours; ++c) {
            const uint32_t end = *font.U16(endPoints + 2 * static_cast<uint64_t>(c));
            if (c > 0 && end <= previous) return FontCheckFails(why, "a glyph's contours run backwards");
            previous = end;
        }
        const uint64_t points = static_cast<uint64_t>(previous) + 1;
        const uint64_t instructions = *font.U16(endPoints + 2 * static_cast<uint64_t>(contours));
        uint64_t at = endPoints + 2 * static_cast<uint64_t>(contours) + 2 + instructions;
        // The flags, read as stb_truetype reads them (a repeat count after a flag with bit 3), and
        // from them the bytes of the coordinates that follow.
        uint64_t coordinateBytes = 0;
        uint32_t flags = 0, repeat = 0, lastFlags = 0;
        pointFlags.resize(points);
        for (uint64_t i = 0; i < points; ++i) {
            if (repeat == 0) {
                if (!g.Holds(at, 1)) return FontCheckFails(why, "a glyph's points are cut short");
                flags = font.data[at++];
                if (flags & 8) {
                    if (!g.Holds(at, 1)) return FontCheckFails(why, "a glyph's points are cut short");
                    repeat = font.data[at++];
                }
            } else {
                --repeat;
            }
            coordinateBytes += (flags & 2) ? 1 : (flags & 16) ? 0 : 2;
            coordinateBytes += (flags & 4) ? 1 : (flags & 32) ? 0 : 2;
            pointFlags[i] = static_cast<uint8_t>(flags);
            lastFlags = flags;
        }
        if (!g.Holds(at, coordinateBytes)) return FontCheckFails(why, "a glyph's points are cut short");
        // The coordinates, as far as a composite using this glyph needs them: how far they reach.
        shape.reachX = Reach(at, 2, 16);
        shape.reachY = Reach(at, 4, 32);
        shape.points = points + 2 * static_cast<uint64_t>(contours);  // stb_truetype's own bound
        shape.work = 3 * points;
        // A last contour of one point off the curve makes stb_truetype look one point past its own.
        const uint32_t lastStart =
            contours > 1 ? *font.U16(endPoints + 2 * static_cast<uint64_t>(contours - 2)) + 1 : 0;
        if (lastStart == previous && !(lastFlags & 1))
            return FontCheckFails(why, "a glyph ends with a stray point");
        return true;
    }

    // The x coordinates (`shortBit` 2, `sameBit` 16) or the y ones (4 and 32) of the points whose
    // flags are in `pointFlags`, which start at `at`: the largest magnitude stb_truetype keeps of them,
    // as 16-bit integers. The points it makes between two of them lie within the same reach.
    double Reach(uint64_t at, uint32_t shortBit, uint32_t sameBit) const {
        int32_t value = 0, reach = 0;
        // The y coordinates follow all the x ones.
        if (shortBit == 4)
            for (const uint8_t flags : pointFlags) at += (flags & 2) ? 1 : (flags & 16) ? 0 : 2;
        for (const uint8_t flags : pointFlags) {
            if (flags & shortBit) {
                const int32_t step = font.data[at++];
                value += (flags & sameBit) ? step : -step;
            } else if (!(flags & sameBit)) {
                value += *font.S16(at);
                at += 2;
            }
            reach = std::max(reach, std::abs(static_cast<int32_t>(static_cast<int16_t>(value))));
        }
        return reach;
    }

    bool Composite(const FontTable& g, int level, GlyphShape& shape) {
        uint64_t at = g.offset + 10;
        shape.work = 1;
        for (bool more = true; more;) {
            if (!g.Holds(at, 4)) return FontCheckFails(why, "a composite glyph is cut short");
            const uint32_t flags = *font.U16(at);
            const uint32_t part = *font.U16(at + 2);
            at += 4;
            // Parts placed by matching points are not drawn by stb_truetype (it asserts on them).
            if (!(flags & 2))
                return FontCheckFails(why, "a composite glyph is of a kind this game does not read");
            // The part's place and its 2 x 2 matrix, as stb_truetype reads them.
            float matrix[6] = {1, 0, 0, 1, 0, 0};
            const uint64_t placeAt = at;
            at += (flags & 1) ? 4 : 2;
            const uint64_t matrixAt = at;
            at += (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
            if (at > g.end()) return FontCheckFails(why, "a composite glyph is cut short");
            if (part >= glyphCount)
                return FontCheckFails(why, "a composite glyph names a glyph the font lacks");
            if (flags & 1) {
                matrix[4] = static_cast<float>(*font.S16(placeAt));
                matrix[5] = static_cast<float>(*font.S16(placeAt + 2));
            } else {
                matrix[4] = static_cast<int8_t>(font.data[placeAt]);
                matrix[5] = static_cast<int8_t>(font.data[placeAt + 1]);
            }
            const auto entry = [&](uint64_t i) {
                return static_cast<float>(*font.S16(matrixAt + 2 * i)) / 16384.0f;
            };
            if (flags & 8) {
                matrix[0] = matrix[3] = entry(0);
            } else if (flags & 64) {
                matrix[0] = entry(0);
                matrix[3] = entry(1);
            } else if (flags & 128) {
                for (uint64_t i = 0; i < 4; ++i) matrix[i] = entry(i);
            }
            if (!Glyph(part, level + 1)) return false;
            const GlyphShape& used = shapes[part];
            shape.depth = std::max<uint8_t>(shape.depth, used.depth + 1);
            if (shape.depth > kMaxCompositeDepth)
                return FontCheckFails(why, "composite glyphs nest too deep");
            shape.work += 1 + used.work;
            if (used.points > 0) {
                // Every point of the part, its curves' control points included, is moved by this.
                const double scaleX = std::sqrt(static_cast<double>(matrix[0]) * matrix[0] +
                                                static_cast<double>(matrix[1]) * matrix[1]);
                const double scaleY = std::sqrt(static_cast<double>(matrix[2]) * matrix[2] +
                                                static_cast<double>(matrix[3]) * matrix[3]);
                const double x = scaleX * (std::abs(matrix[0]) * used.reachX +
                                           std::abs(matrix[2]) * used.reachY + std::abs(matrix[4]));
                const double y = scaleY * (std::abs(matrix[1]) * used.reachX +
                                           std::abs(matrix[3]) * used.reachY + std::abs(matrix[5]));
                // A float's rounding stays far below the one unit left here.
                if (x > kMaxCoordinate - 1 || y > kMaxCoordinate - 1)
                    return FontCheckFails(why, "a composite glyph moves a part too far");
                shape.reachX = std::max(shape.reachX, x);
                shape.reachY = std::max(shape.reachY, y);
                shape.points += used.points;
                shape.work += shape.points;  // the outline so far, copied with the part
            }
            if (shape.points > kMaxGlyphPoints || shape.work > kMaxGlyphWork)
                return FontCheckFails(why, "a glyph is too large to draw");
            more = flags & 32;
        }
        return true;
    }

    // `level` bounds this walk's own recursion as `depth` bounds stb_truetype's.
    bool Glyph(uint32_t glyph, int level) {
        if (level > kMaxCompositeDepth) return FontCheckFails(why, "composite glyphs nest too deep");
        if (shapes[glyph].depth == kBeingChecked)
            return FontCheckFails(why, "a composite glyph contains itself");
        if (shapes[glyph].depth != kUnseen) return true;
        shapes[glyph].depth = kBeingChecked;
        const FontTable g = Extent(glyph);
        GlyphShape shape;
        shape.depth = 1;
        shape.work = 1;
        if (g.length > 0) {
            const int32_t contours = *font.S16(g.offset);
            if (contours > 0 && !Simple(g, contours, shape)) return false;
            if (contours < 0 && !Composite(g, level, shape)) return false;
        }
        if (shape.points > kMaxGlyphPoints || shape.work > kMaxGlyphWork)
            return FontCheckFails(why, "a glyph is too large to draw");
        shapes[glyph] = shape;
        return true;
    }
};

}  // namespace

bool CheckGlyphOutlines(const FontBytes& font, const FontTable& glyf, const FontTable& loca, bool longOffsets,
                        uint32_t glyphCount, std::string& why) {
    GlyphWalk walk{font, glyf, loca, longOffsets, glyphCount, why, std::vector<GlyphShape>(glyphCount), {}};
    for (uint32_t glyph = 0; glyph < glyphCount; ++glyph)
        if (!walk.Glyph(glyph, 0)) return false;
    return true;
}

}  // namespace tk
