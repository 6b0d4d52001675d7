#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace tk {

// A TrueType font made of nothing but the tables stb_truetype reads, with glyphs given as their
// bytes: small enough to put one damaged field exactly where a test wants it.
struct TinyFont {
    struct Part {
        uint16_t glyph = 0;
        int16_t dx = 0, dy = 0;
        int16_t scale = 0;  // 2.14 fixed point (16384 is 1); 0 for none
    };

    uint16_t unitsPerEm = 1000;
    // Glyph 0 is the missing-glyph box; `Bytes` maps 'A', 'B', ... to glyphs 1, 2, ...
    std::vector<std::vector<uint8_t>> glyphs;
    // The one Unicode character map subtable; empty for the format-6 one `Bytes` makes.
    std::vector<uint8_t> characterMap;

    static void Put16(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value) {
        bytes[at] = static_cast<uint8_t>(value >> 8);
        bytes[at + 1] = static_cast<uint8_t>(value);
    }
    static void Put32(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value) {
        Put16(bytes, at, value >> 16);
        Put16(bytes, at + 2, value & 0xFFFF);
    }
    static void Append16(std::vector<uint8_t>& bytes, uint32_t value) {
        bytes.resize(bytes.size() + 2);
        Put16(bytes, bytes.size() - 2, value);
    }

    // A glyph header: the contour count and the box the glyph claims.
    static std::vector<uint8_t> Header(int16_t contours, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
        std::vector<uint8_t> bytes;
        for (const int16_t value : {contours, x0, y0, x1, y1}) Append16(bytes, static_cast<uint16_t>(value));
        return bytes;
    }
    // A filled square: one contour of four points on the curve.
    static std::vector<uint8_t> Square(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
        std::vector<uint8_t> bytes = Header(1, x0, y0, x1, y1);
        Append16(bytes, 3);                              // the contour ends at point 3
        Append16(bytes, 0);                              // no instructions
        for (int i = 0; i < 4; ++i) bytes.push_back(1);  // on the curve, 16-bit steps
        for (const int step : {int{x0}, 0, x1 - x0, 0}) Append16(bytes, static_cast<uint16_t>(step));
        for (const int step : {int{y0}, y1 - y0, 0, y0 - y1}) Append16(bytes, static_cast<uint16_t>(step));
        return bytes;
    }
    static std::vector<uint8_t> Composite(const std::vector<Part>& parts, int16_t x0 = 0, int16_t y0 = 0,
                                          int16_t x1 = 1000, int16_t y1 = 1000) {
        std::vector<uint8_t> bytes = Header(-1, x0, y0, x1, y1);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const Part& part = parts[i];
            // 16-bit offsets, placed by them, a scale when asked, more parts after all but the last
            const uint32_t flags = 1 | 2 | (part.scale ? 8 : 0) | (i + 1 < parts.size() ? 32 : 0);
            Append16(bytes, flags);
            Append16(bytes, part.glyph);
            Append16(bytes, static_cast<uint16_t>(part.dx));
            Append16(bytes, static_cast<uint16_t>(part.dy));
            if (part.scale) Append16(bytes, static_cast<uint16_t>(part.scale));
        }
        return bytes;
    }

    struct Table {
        const char* tag;
        std::vector<uint8_t> bytes;
    };

    std::vector<Table> Tables() const {
        const uint32_t count = static_cast<uint32_t>(glyphs.size());
        std::vector<uint8_t> glyf, loca;
        Append16(loca, 0);
        Append16(loca, 0);
        for (const auto& glyph : glyphs) {
            glyf.insert(glyf.end(), glyph.begin(), glyph.end());
            while (glyf.size() % 4) glyf.push_back(0);
            loca.resize(loca.size() + 4);
            Put32(loca, loca.size() - 4, static_cast<uint32_t>(glyf.size()));
        }
        std::vector<uint8_t> subtable = characterMap;
        if (subtable.empty()) {
            const uint32_t mapped = count > 1 ? count - 1 : 0;
            for (const uint32_t value : {6u, 10 + 2 * mapped, 0u, static_cast<uint32_t>('A'), mapped})
                Append16(subtable, value);
            for (uint32_t g = 1; g <= mapped; ++g) Append16(subtable, g);
        }
        std::vector<uint8_t> cmap;
        for (const uint32_t value : {0u, 1u, 3u, 1u}) Append16(cmap, value);  // one Windows Unicode map
        cmap.resize(cmap.size() + 4);
        Put32(cmap, 8, 12);
        cmap.insert(cmap.end(), subtable.begin(), subtable.end());

        std::vector<uint8_t> head(54, 0);
        Put32(head, 0, 0x00010000);
        Put32(head, 12, 0x5F0F3CF5);  // the magic number
        Put16(head, 18, unitsPerEm);
        Put16(head, 50, 1);  // the glyph index in long form
        std::vector<uint8_t> hhea(36, 0);
        Put32(hhea, 0, 0x00010000);
        Put16(hhea, 4, unitsPerEm * 4 / 5);                        // ascender
        Put16(hhea, 6, static_cast<uint16_t>(-(unitsPerEm / 5)));  // descender
        Put16(hhea, 34, count);
        std::vector<uint8_t> hmtx;
        for (uint32_t g = 0; g < count; ++g) {
            Append16(hmtx, unitsPerEm);
            Append16(hmtx, 0);
        }
        std::vector<uint8_t> maxp(6, 0);
        Put32(maxp, 0, 0x00005000);
        Put16(maxp, 4, count);
        return {{"cmap", cmap}, {"glyf", glyf}, {"head", head}, {"hhea", hhea},
                {"hmtx", hmtx}, {"loca", loca}, {"maxp", maxp}};
    }

    std::vector<uint8_t> Bytes() const {
        const std::vector<Table> tables = Tables();
        std::vector<uint8_t> bytes(12 + 16 * tables.size(), 0);
        Put32(bytes, 0, 0x00010000);
        Put16(bytes, 4, static_cast<uint32_t>(tables.size()));
        for (std::size_t i = 0; i < tables.size(); ++i) {
            const std::size_t record = 12 + 16 * i;
            std::memcpy(bytes.data() + record, tables[i].tag, 4);
            Put32(bytes, record + 8, static_cast<uint32_t>(bytes.size()));
            Put32(bytes, record + 12, static_cast<uint32_t>(tables[i].bytes.size()));
            bytes.insert(bytes.end(), tables[i].bytes.begin(), tables[i].bytes.end());
            while (bytes.size() % 4) bytes.push_back(0);
        }
        return bytes;
    }

    // Where the table directory records `tag`.
    static std::size_t Record(const std::vector<uint8_t>& bytes, const char* tag) {
        const std::size_t count = static_cast<std::size_t>(bytes[4] << 8 | bytes[5]);
        for (std::size_t i = 0; i < count; ++i)
            if (std::memcmp(bytes.data() + 12 + 16 * i, tag, 4) == 0) return 12 + 16 * i;
        return bytes.size();
    }
};

}  // namespace tk
