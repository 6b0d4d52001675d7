/*
 * Checks that a TrueType file's tables are consistent with each other and with the file's size, as
 * stb_truetype needs, and stops at the first failure with a reason in `why`. CheckTrueTypeFont
 * works from the outside in: directory, table ranges, table sizes, header fields, glyph index,
 * then outlines, kerning and character map. The order matters, because the early range checks are
 * what let later steps dereference the optional reads of FontBytes without testing each one.
 */
#include "render/FontFileCheck.h"

#include <optional>
#include <string_view>

#include "render/FontBytes.h"

namespace tk {

namespace {

// Returns the first record with this tag. The caller must have checked that all tableCount records
// lie in the file, since the tag is read straight from the data. Records take 16 bytes after a
// 12-byte header, so the third starts at byte 44.
std::optional<FontTable> FindTable(const FontBytes& font, uint32_t tableCount, std::string_view tag) {
    for (uint32_t i = 0; i < tableCount; ++i) {
        const uint64_t record = 12 + 16 * static_cast<uint64_t>(i);
        if (std::string_view(reinterpret_cast<const char*>(font.data.data() + record), 4) != tag) continue;
        return FontTable{*font.U32(record + 8), *font.U32(record + 12)};
    }
    return std::nullopt;
}

// The one character map stb_truetype will use: the last Unicode one, as it picks them.
bool CheckCharacterMap(const FontBytes& font, const FontTable& cmap, std::string& why) {
    const auto count = font.U16(cmap.offset + 2);
    // Each record is 8 bytes: platform, encoding and a 32-bit offset. This one range check covers
    // every dereference in the loop below.
    if (!count || !font.Has(cmap.offset + 4, 8 * static_cast<uint64_t>(*count)))
        return FontCheckFails(why, "its character map is cut short");
    std::optional<uint64_t> chosen;
    for (uint32_t i = 0; i < *count; ++i) {
        const uint64_t record = cmap.offset + 4 + 8 * static_cast<uint64_t>(i);
        const uint32_t platform = *font.U16(record);
        const uint32_t encoding = *font.U16(record + 2);
        // The subtable's offset counts from the start of cmap, not of the file.
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
            chosen = cmap.offset + *font.U32(record + 4);
    }
    if (!chosen) return FontCheckFails(why, "it has no Unicode character map");
    const uint64_t at = *chosen;
    // Bytes left in cmap from the subtable on. The comparison keeps the unsigned subtraction from
    // wrapping when the subtable starts past the end.
    const uint64_t room = cmap.offset + cmap.length > at ? cmap.offset + cmap.length - at : 0;
    const auto format = font.U16(at);
    if (!format || room < 4) return FontCheckFails(why, "its character map points outside it");
    switch (*format) {
        case 0: {
            // stb_truetype reads as many characters as the subtable's own length says.
            const auto length = font.U16(at + 2);
            if (!length || *length > room) return FontCheckFails(why, "its character map is cut short");
            return true;
        }
        case 6: {
            const auto entries = font.U16(at + 8);
            // A 10-byte header, then 2 bytes per entry: 100 entries need 210 bytes.
            if (!entries || room < 10 + 2 * static_cast<uint64_t>(*entries))
                return FontCheckFails(why, "its character map is cut short");
            return true;
        }
        case 4: {
            const auto length = font.U16(at + 2);
            const auto segCountX2 = font.U16(at + 6);
            const auto searchRange = font.U16(at + 8);
            const auto entrySelector = font.U16(at + 10);
            const auto rangeShift = font.U16(at + 12);
            // segCountX2 is twice the number of segments, hence even and at least 2. A 14-byte
            // header, four arrays of segCountX2 bytes and 2 bytes of padding make up the minimum:
            // 3 segments need 16 + 4 * 6 = 40 bytes.
            if (!length || !segCountX2 || !searchRange || !entrySelector || !rangeShift || *length > room ||
                *segCountX2 < 2 || *segCountX2 % 2 != 0 ||
                16 + 4 * static_cast<uint64_t>(*segCountX2) > *length)
                return FontCheckFails(why, "its character map is cut short");
            // The binary search steps by these; they must be the ones the segment count implies.
            const uint32_t segments = *segCountX2 / 2;
            // Finds the largest power of two not above the segment count. For 39 segments power is
            // 32 and log is 5, so the three fields must be 64, 5 and 14.
            uint32_t power = 1, log = 0;
            while (power * 2 <= segments) power *= 2, ++log;
            if (*searchRange != 2 * power || *entrySelector != log || *rangeShift != *segCountX2 - 2 * power)
                return FontCheckFails(why, "its character map's search fields are wrong");
            // With the last end code at the highest 16-bit value, a search for the first end code
            // not below a character always has a segment to stop at.
            if (*font.U16(at + 14 + *segCountX2 - 2) != 0xFFFF)
                return FontCheckFails(why, "its character map does not end at U+FFFF");
            for (uint32_t s = 0; s < segments; ++s) {
                const uint32_t end = *font.U16(at + 14 + 2 * s);
                const uint32_t start = *font.U16(at + 16 + *segCountX2 + 2 * s);
                // A non-zero range offset counts from its own 2-byte slot, so the slot's position
                // is part of the sum. With 3 segments, the slot of segment 1 is at 36; range
                // offset 4 and characters 65 to 90 then need 36 + 4 + 50 + 2 = 92 bytes.
                const uint64_t rangeOffsetAt = 16 + 3 * static_cast<uint64_t>(*segCountX2) + 2 * s;
                const uint32_t rangeOffset = *font.U16(at + rangeOffsetAt);
                if (start > end) return FontCheckFails(why, "its character map has a backward range");
                if (rangeOffset != 0 &&
                    rangeOffsetAt + rangeOffset + 2 * static_cast<uint64_t>(end - start) + 2 > *length)
                    return FontCheckFails(why, "its character map points outside it");
            }
            return true;
        }
        case 12:
        case 13: {
            const auto length = font.U32(at + 4);
            const auto groups = font.U32(at + 12);
            // Unlike format 4, length and group count are 32-bit here, so the product is taken in
            // 64 bits to keep a huge count from wrapping to a small size.
            if (!length || !groups || *length > room || 16 + 12 * static_cast<uint64_t>(*groups) > *length)
                return FontCheckFails(why, "its character map is cut short");
            return true;
        }
        default:
            return FontCheckFails(why, "its character map is of a kind this game does not read");
    }
}

}  // namespace

bool CheckTrueTypeFont(std::span<const uint8_t> bytes, std::string& why) {
    const FontBytes font{bytes};
    const auto version = font.U32(0);
    if (!version) return FontCheckFails(why, "it is too short to be a font");
    if (*version != 0x00010000u && *version != 0x74727565u /* 'true' */)
        return FontCheckFails(why, "it is not a TrueType font");
    const uint32_t tableCount = *font.U16(4);
    if (tableCount == 0 || !font.Has(12, 16 * static_cast<uint64_t>(tableCount)))
        return FontCheckFails(why, "its table directory is cut short");
    // Once this loop passes, every listed table lies inside the file, and later checks can measure
    // against the table's own length.
    for (uint32_t i = 0; i < tableCount; ++i) {
        const uint64_t record = 12 + 16 * static_cast<uint64_t>(i);
        if (!font.Has(*font.U32(record + 8), *font.U32(record + 12)))
            return FontCheckFails(why, "a table lies past the end of the file");
    }

    const auto head = FindTable(font, tableCount, "head");
    const auto hhea = FindTable(font, tableCount, "hhea");
    const auto hmtx = FindTable(font, tableCount, "hmtx");
    const auto maxp = FindTable(font, tableCount, "maxp");
    const auto loca = FindTable(font, tableCount, "loca");
    const auto glyf = FindTable(font, tableCount, "glyf");
    const auto cmap = FindTable(font, tableCount, "cmap");
    const auto gpos = FindTable(font, tableCount, "GPOS");
    const auto kern = FindTable(font, tableCount, "kern");
    // GPOS and kern may be absent; they go to CheckKerning as optionals.
    if (!head || !hhea || !hmtx || !maxp || !loca || !glyf || !cmap)
        return FontCheckFails(why, "it lacks a table every TrueType font has");
    // stb_truetype takes a table at offset 0 for a missing one: without glyf it reads the font as
    // the other kind of outlines, without maxp it believes in 65,535 glyphs. No sound font puts a
    // table over its own directory.
    const uint64_t directoryEnd = 12 + 16 * static_cast<uint64_t>(tableCount);
    for (const auto& table : {head, hhea, hmtx, maxp, loca, glyf, cmap, gpos, kern})
        if (table && table->offset < directoryEnd)
            return FontCheckFails(why, "a table lies over the table directory");
    // These minimums cover the fixed fields read from each table: the width count at hhea + 34,
    // for example, ends at byte 36.
    if (head->length < 54 || hhea->length < 36 || maxp->length < 6 || cmap->length < 4)
        return FontCheckFails(why, "a table is too short");

    const uint32_t unitsPerEm = *font.U16(head->offset + 18);
    const uint32_t longOffsets = *font.U16(head->offset + 50);
    const uint32_t glyphCount = *font.U16(maxp->offset + 4);
    const uint32_t metricCount = *font.U16(hhea->offset + 34);
    if (unitsPerEm < 16 || unitsPerEm > 16384) return FontCheckFails(why, "its em size is absurd");
    if (longOffsets > 1) return FontCheckFails(why, "its glyph index has an unknown form");
    if (glyphCount == 0) return FontCheckFails(why, "it has no glyphs");
    if (metricCount == 0 || metricCount > glyphCount)
        return FontCheckFails(why, "its glyph widths do not match its glyphs");
    // The first metricCount glyphs take 4 bytes each and the rest 2: 3 metrics for 5 glyphs need
    // 12 + 4 = 16 bytes.
    if (hmtx->length <
        4 * static_cast<uint64_t>(metricCount) + 2 * static_cast<uint64_t>(glyphCount - metricCount))
        return FontCheckFails(why, "its glyph widths are cut short");

    const uint64_t entrySize = longOffsets ? 4 : 2;
    // There is one entry more than there are glyphs, because a glyph ends where the next begins;
    // the loop below therefore includes glyphCount.
    if (loca->length < entrySize * (static_cast<uint64_t>(glyphCount) + 1))
        return FontCheckFails(why, "its glyph index is cut short");
    uint64_t previous = 0;
    for (uint32_t g = 0; g <= glyphCount; ++g) {
        const uint64_t at = loca->offset + entrySize * g;
        // Short entries store half the offset, so 50 means byte 100.
        const uint64_t offset = longOffsets ? *font.U32(at) : 2 * static_cast<uint64_t>(*font.U16(at));
        // Equal neighbours are allowed and mean a glyph without an outline; going backward would
        // give a negative length.
        if (offset < previous || offset > glyf->length)
            return FontCheckFails(why, "its glyph index points outside its glyphs");
        // A glyph with an outline starts with a 10-byte header.
        if (g > 0 && offset > previous && offset - previous < 10)
            return FontCheckFails(why, "a glyph is too short");
        previous = offset;
    }

    if (!CheckGlyphOutlines(font, *glyf, *loca, longOffsets != 0, glyphCount, why)) return false;
    if (!CheckKerning(font, gpos, kern, why)) return false;
    return CheckCharacterMap(font, *cmap, why);
}

}  // namespace tk
