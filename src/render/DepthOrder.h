#pragma once

#include <cstdint>
#include <vector>

#include "engine/StdCompat.h"

namespace tk {

// The order to paint faces in: farthest first, faces at the same depth in the order they were
// added. A radix sort on the depths' bits, which is stable by nature: a busy frame sorts some
// 8,000 faces, and std::sort on the face records took an eighth of the frame.
class DepthOrder {
  public:
    void Clear() { items_.clear(); }
    // The next face's depth; faces are numbered from 0 in the order they are added.
    void Add(float depth) { items_.push_back({SortableBits(depth), static_cast<uint32_t>(items_.size())}); }
    std::size_t size() const { return items_.size(); }

    // Sorts what was added; then face(i) is the number of the i-th face to paint.
    void Sort();
    uint32_t face(std::size_t i) const { return items_[i].face; }

  private:
    struct Item {
        uint32_t key;  // ascending key = descending depth
        uint32_t face;
    };
    static uint32_t SortableBits(float depth) {
        // +0 and -0 are the same depth and must tie; adding +0 turns -0 into +0.
        const uint32_t bits = bit_cast<uint32_t>(depth + 0.0f);
        // Flipping the sign bit of positives and every bit of negatives orders the bits as the
        // floats; inverting that puts the farthest first.
        const uint32_t ascending = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
        return ~ascending;
    }

    std::vector<Item> items_;
    std::vector<Item> scratch_;
};

}  // namespace tk
