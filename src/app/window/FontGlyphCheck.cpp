#include <algorithm>
#include <vector>

#include "app/window/FontBytes.h"

namespace tk {

namespace {

// Composites nest a level or two in real fonts; deeper is damage, and stb_truetype recurses.
constexpr uint8_t kMaxCompositeDepth = 8;
constexpr uint8_t kUnseen = 0;
constexpr uint8_t kBeingChecked = 255;

struct GlyphWalk {
    const FontBytes& font;
    const FontTable& glyf;
    const FontTable& loca;
    bool longOffsets;
    uint32_t glyphCount;
    std::string& why;
    std::vector<uint8_t> depth;  // how deep each sound glyph nests: 1 for an outline of its own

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

    bool Simple(const FontTable& g, int32_t contours) const {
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
            lastFlags = flags;
        }
        if (!g.Holds(at, coordinateBytes)) return FontCheckFails(why, "a glyph's points are cut short");
        // A last contour of one point off the curve makes stb_truetype look one point past its own.
        const uint32_t lastStart =
            contours > 1 ? *font.U16(endPoints + 2 * static_cast<uint64_t>(contours - 2)) + 1 : 0;
        if (lastStart == previous && !(lastFlags & 1))
            return FontCheckFails(why, "a glyph ends with a stray point");
        return true;
    }

    bool Composite(const FontTable& g, int level, uint8_t& nesting) {
        uint64_t at = g.offset + 10;
        for (bool more = true; more;) {
            if (!g.Holds(at, 4)) return FontCheckFails(why, "a composite glyph is cut short");
            const uint32_t flags = *font.U16(at);
            const uint32_t part = *font.U16(at + 2);
            at += 4;
            // Parts placed by matching points are not drawn by stb_truetype (it asserts on them).
            if (!(flags & 2))
                return FontCheckFails(why, "a composite glyph is of a kind this game does not read");
            at += (flags & 1) ? 4 : 2;
            at += (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
            if (at > g.end()) return FontCheckFails(why, "a composite glyph is cut short");
            if (part >= glyphCount)
                return FontCheckFails(why, "a composite glyph names a glyph the font lacks");
            if (!Glyph(part, level + 1)) return false;
            nesting = std::max<uint8_t>(nesting, depth[part] + 1);
            if (nesting > kMaxCompositeDepth) return FontCheckFails(why, "composite glyphs nest too deep");
            more = flags & 32;
        }
        return true;
    }

    // `level` bounds this walk's own recursion as `depth` bounds stb_truetype's.
    bool Glyph(uint32_t glyph, int level) {
        if (level > kMaxCompositeDepth) return FontCheckFails(why, "composite glyphs nest too deep");
        if (depth[glyph] == kBeingChecked) return FontCheckFails(why, "a composite glyph contains itself");
        if (depth[glyph] != kUnseen) return true;
        depth[glyph] = kBeingChecked;
        const FontTable g = Extent(glyph);
        uint8_t nesting = 1;
        if (g.length > 0) {
            const int32_t contours = *font.S16(g.offset);
            if (contours > 0 && !Simple(g, contours)) return false;
            if (contours < 0 && !Composite(g, level, nesting)) return false;
        }
        depth[glyph] = nesting;
        return true;
    }
};

}  // namespace

bool CheckGlyphOutlines(const FontBytes& font, const FontTable& glyf, const FontTable& loca, bool longOffsets,
                        uint32_t glyphCount, std::string& why) {
    GlyphWalk walk{font, glyf, loca, longOffsets, glyphCount, why, std::vector<uint8_t>(glyphCount, kUnseen)};
    for (uint32_t glyph = 0; glyph < glyphCount; ++glyph)
        if (!walk.Glyph(glyph, 0)) return false;
    return true;
}

}  // namespace tk
