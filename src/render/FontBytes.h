#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tk {

// The pieces the font checks share: big-endian reads that give nothing past the end instead of
// garbage, and one table's place in the file.
struct FontBytes {
    std::span<const uint8_t> data;

    bool Has(uint64_t offset, uint64_t length) const {
        return offset <= data.size() && length <= data.size() - offset;
    }
    std::optional<uint32_t> U16(uint64_t offset) const {
        if (!Has(offset, 2)) return std::nullopt;
        return static_cast<uint32_t>(data[offset] << 8 | data[offset + 1]);
    }
    std::optional<int32_t> S16(uint64_t offset) const {
        const auto value = U16(offset);
        if (!value) return std::nullopt;
        return static_cast<int32_t>(static_cast<int16_t>(*value));
    }
    std::optional<uint32_t> U32(uint64_t offset) const {
        if (!Has(offset, 4)) return std::nullopt;
        return static_cast<uint32_t>(data[offset]) << 24 | static_cast<uint32_t>(data[offset + 1]) << 16 |
               static_cast<uint32_t>(data[offset + 2]) << 8 | static_cast<uint32_t>(data[offset + 3]);
    }
};

struct FontTable {
    uint64_t offset = 0;
    uint64_t length = 0;
    uint64_t end() const { return offset + length; }
    // Whether `length` bytes from `at` (an absolute offset) lie inside this table.
    bool Holds(uint64_t at, uint64_t count) const {
        return at >= offset && at <= end() && count <= end() - at;
    }
};

inline bool FontCheckFails(std::string& why, std::string_view reason) {
    why = reason;
    return false;
}

// The outlines stb_truetype will walk: every glyph's points and flags, every composite's parts,
// no composite that contains itself.
bool CheckGlyphOutlines(const FontBytes& font, const FontTable& glyf, const FontTable& loca, bool longOffsets,
                        uint32_t glyphCount, std::string& why);
// The kerning stb_truetype will look up: the pair adjustments of GPOS and the old kern table.
bool CheckKerning(const FontBytes& font, const std::optional<FontTable>& gpos,
                  const std::optional<FontTable>& kern, std::string& why);

}  // namespace tk
