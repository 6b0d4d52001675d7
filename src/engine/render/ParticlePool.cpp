#include "engine/render/ParticlePool.h"

#include <algorithm>
#include <bit>

namespace tk {

void ParticlePool::Reserve(int capacity) {
    capacity_ = std::max(0, capacity);
    count_ = std::min(count_, capacity_);
    const std::size_t blocks = (static_cast<std::size_t>(capacity_) + kSparkBlock - 1) / kSparkBlock;
    blocks_.resize(blocks);
    spent_.assign((blocks * kSparkBlock + 63) / 64, 0);
}

Particle ParticlePool::At(int i) const {
    const SparkBlock& b = BlockOf(i);
    const std::size_t k = Lane(i);
    return {{b.x[k], b.y[k], b.z[k]}, {b.vx[k], b.vy[k], b.vz[k]}, b.age[k], b.lifetime[k], b.size[k]};
}

inline void ParticlePool::Move(int from, int to) {
    const SparkBlock& f = BlockOf(from);
    const std::size_t j = Lane(from);
    SparkBlock& t = BlockOf(to);
    const std::size_t k = Lane(to);
    t.x[k] = f.x[j];
    t.y[k] = f.y[j];
    t.z[k] = f.z[j];
    t.vx[k] = f.vx[j];
    t.vy[k] = f.vy[j];
    t.vz[k] = f.vz[j];
    t.age[k] = f.age[j];
    t.lifetime[k] = f.lifetime[j];
    t.size[k] = f.size[j];
}

bool ParticlePool::Spent(int i) const {
    const std::size_t k = static_cast<std::size_t>(i);
    return (spent_[k / 64] >> (k % 64)) & 1u;
}

// The survivors in the order a swap-remove during the step leaves them: the last spark fills a
// spent one's place, and if it is spent itself it goes in turn, so the spent ones at the back go
// first and the last survivor takes the place. Only the spent places are visited.
int ParticlePool::LetSpentGo() {
    int alive = count_;
    for (std::size_t w = 0; w < spent_.size(); ++w) {
        for (std::uint64_t bits = spent_[w]; bits != 0; bits &= bits - 1) {
            // Bits past the last block are left from a step of more sparks, and lie past the
            // last spark too.
            const int i = static_cast<int>(w * 64) + std::countr_zero(bits);
            if (i >= alive) return alive;  // went already, from the back
            while (alive - 1 > i && Spent(alive - 1)) --alive;
            --alive;
            if (alive > i) Move(alive, i);
        }
    }
    return alive;
}

}  // namespace tk
