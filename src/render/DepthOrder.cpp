#include "render/DepthOrder.h"

#include <array>

namespace tk {

void DepthOrder::Sort() {
    // Three digits of 11 bits: one pass fewer than bytes, and the counts still fit in the cache.
    constexpr int kDigits = 3;
    constexpr int kBits = 11;
    constexpr uint32_t kMask = (1u << kBits) - 1;
    const std::size_t n = items_.size();
    if (n < 2) return;
    std::array<std::array<uint32_t, 1u << kBits>, kDigits> counts{};
    for (const Item& item : items_)
        for (int d = 0; d < kDigits; ++d)
            ++counts[static_cast<std::size_t>(d)][(item.key >> (kBits * d)) & kMask];
    scratch_.resize(n);
    // Least significant digit first; each pass is stable, so equal keys keep the order they came in.
    for (int d = 0; d < kDigits; ++d) {
        auto& count = counts[static_cast<std::size_t>(d)];
        const int shift = kBits * d;
        if (count[(items_[0].key >> shift) & kMask] == n) continue;  // all alike in this digit
        uint32_t offset = 0;
        for (uint32_t& c : count) {
            const uint32_t here = c;
            c = offset;
            offset += here;
        }
        for (const Item& item : items_) scratch_[count[(item.key >> shift) & kMask]++] = item;
        items_.swap(scratch_);
    }
}

}  // namespace tk
