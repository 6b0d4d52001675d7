#include <algorithm>

#include "render/FontBytes.h"

namespace tk {

namespace {

// The largest index a coverage table gives, or nothing when the table does not fit in `in`.
// -1 when it covers no glyph. Formats stb_truetype does not know cover nothing for it.
std::optional<int64_t> LargestCoverageIndex(const FontBytes& font, const FontTable& in, uint64_t at) {
    if (!in.Holds(at, 4)) return std::nullopt;
    const uint32_t format = *font.U16(at);
    const uint32_t count = *font.U16(at + 2);
    if (format == 1) {
        if (!in.Holds(at + 4, 2 * static_cast<uint64_t>(count))) return std::nullopt;
        return static_cast<int64_t>(count) - 1;
    }
    if (format == 2) {
        if (!in.Holds(at + 4, 6 * static_cast<uint64_t>(count))) return std::nullopt;
        int64_t largest = -1;
        for (uint32_t r = 0; r < count; ++r) {
            const uint64_t range = at + 4 + 6 * static_cast<uint64_t>(r);
            const int64_t start = *font.U16(range), end = *font.U16(range + 2), first = *font.U16(range + 4);
            if (end >= start) largest = std::max(largest, first + end - start);
        }
        return largest;
    }
    return -1;
}

bool ClassDefinitionFits(const FontBytes& font, const FontTable& in, uint64_t at) {
    if (!in.Holds(at, 2)) return false;
    const uint32_t format = *font.U16(at);
    if (format == 1) return in.Holds(at, 6) && in.Holds(at + 6, 2 * static_cast<uint64_t>(*font.U16(at + 4)));
    if (format == 2) return in.Holds(at, 4) && in.Holds(at + 4, 6 * static_cast<uint64_t>(*font.U16(at + 2)));
    return true;  // not read further
}

// One pair adjustment subtable, as far as stb_truetype reads it: only those that move the first
// glyph's advance, by pairs of glyphs (format 1) or by classes (format 2).
bool PairAdjustmentFits(const FontBytes& font, const FontTable& gpos, uint64_t at) {
    if (!gpos.Holds(at, 8)) return false;
    const uint32_t format = *font.U16(at);
    const auto largest = LargestCoverageIndex(font, gpos, at + *font.U16(at + 2));
    if (!largest) return false;
    if (*largest < 0 || *font.U16(at + 4) != 4 || *font.U16(at + 6) != 0) return true;
    if (format == 1) {
        if (!gpos.Holds(at, 10)) return false;
        const uint32_t pairSets = *font.U16(at + 8);
        // stb_truetype reads the pair set's offset before it compares the index with the count.
        if (*largest >= pairSets || !gpos.Holds(at + 10, 2 * static_cast<uint64_t>(pairSets))) return false;
        for (uint32_t p = 0; p < pairSets; ++p) {
            const uint64_t set = at + *font.U16(at + 10 + 2 * static_cast<uint64_t>(p));
            if (!gpos.Holds(set, 2) || !gpos.Holds(set + 2, 4 * static_cast<uint64_t>(*font.U16(set))))
                return false;
        }
        return true;
    }
    if (format == 2) {
        if (!gpos.Holds(at, 16)) return false;
        if (!ClassDefinitionFits(font, gpos, at + *font.U16(at + 8)) ||
            !ClassDefinitionFits(font, gpos, at + *font.U16(at + 10)))
            return false;
        const uint64_t records = static_cast<uint64_t>(*font.U16(at + 12)) * *font.U16(at + 14);
        return gpos.Holds(at + 16, 2 * records);
    }
    return true;
}

bool PositioningFits(const FontBytes& font, const FontTable& gpos) {
    if (!gpos.Holds(gpos.offset, 4)) return false;
    if (*font.U16(gpos.offset) != 1 || *font.U16(gpos.offset + 2) != 0) return true;  // ignored
    if (!gpos.Holds(gpos.offset, 10)) return false;
    const uint64_t list = gpos.offset + *font.U16(gpos.offset + 8);
    if (!gpos.Holds(list, 2)) return false;
    const uint32_t lookups = *font.U16(list);
    if (!gpos.Holds(list + 2, 2 * static_cast<uint64_t>(lookups))) return false;
    for (uint32_t l = 0; l < lookups; ++l) {
        const uint64_t lookup = list + *font.U16(list + 2 + 2 * static_cast<uint64_t>(l));
        if (!gpos.Holds(lookup, 6)) return false;
        if (*font.U16(lookup) != 2) continue;
        const uint32_t subtables = *font.U16(lookup + 4);
        if (!gpos.Holds(lookup + 6, 2 * static_cast<uint64_t>(subtables))) return false;
        for (uint32_t t = 0; t < subtables; ++t)
            if (!PairAdjustmentFits(font, gpos,
                                    lookup + *font.U16(lookup + 6 + 2 * static_cast<uint64_t>(t))))
                return false;
    }
    return true;
}

}  // namespace

bool CheckKerning(const FontBytes& font, const std::optional<FontTable>& gpos,
                  const std::optional<FontTable>& kern, std::string& why) {
    if (gpos && !PositioningFits(font, *gpos)) return FontCheckFails(why, "its kerning points outside it");
    if (kern) {
        // stb_truetype reads the first subtable's pairs whenever the table says it has one.
        if (!kern->Holds(kern->offset, 4)) return FontCheckFails(why, "its kerning pairs are cut short");
        if (*font.U16(kern->offset + 2) > 0 &&
            (!kern->Holds(kern->offset, 18) ||
             !kern->Holds(kern->offset + 18, 6 * static_cast<uint64_t>(*font.U16(kern->offset + 10)))))
            return FontCheckFails(why, "its kerning pairs are cut short");
    }
    return true;
}

}  // namespace tk
