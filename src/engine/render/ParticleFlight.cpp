#include "engine/render/ParticleFlight.h"

#include <bit>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#define TK_WIDE_SPARKS 1
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#endif

namespace tk {

namespace {

// Four lanes in the compiler's own vector type: the same code on every target, one instruction
// for four on those with vectors. Each lane sees the operations of the one-by-one loop, in its
// order, so it rounds the same.
using Lanes = float __attribute__((vector_size(4 * sizeof(float))));
using LaneMask = int __attribute__((vector_size(4 * sizeof(int))));

inline Lanes Load(const float* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store(float* p, Lanes v) {
    std::memcpy(p, &v, sizeof v);
}

// One bit a lane, the first lane lowest.
inline unsigned Bits(LaneMask m) {
#if defined(__SSE2__)
    return static_cast<unsigned>(_mm_movemask_ps(std::bit_cast<__m128>(m)));
#elif defined(__wasm_simd128__)
    return static_cast<unsigned>(wasm_i32x4_bitmask(m));
#else
    return (m[0] & 1u) | (m[1] & 2u) | (m[2] & 4u) | (m[3] & 8u);
#endif
}

inline unsigned StepFour(SparkBlock& s, int k, float dt, float fall) {
    const Lanes age = Load(s.age + k) + dt;
    Store(s.age + k, age);
    const Lanes vy = Load(s.vy + k) - fall;
    Store(s.vy + k, vy);
    Store(s.x + k, Load(s.x + k) + Load(s.vx + k) * dt);
    Store(s.y + k, Load(s.y + k) + vy * dt);
    Store(s.z + k, Load(s.z + k) + Load(s.vz + k) * dt);
    return Bits(age >= Load(s.lifetime + k));
}

inline unsigned StepPlainBlock(SparkBlock& s, float dt, float fall) {
    return StepFour(s, 0, dt, fall) | StepFour(s, 4, dt, fall) << 4;
}

// The bits of the lanes that hold sparks in the last of `count`'s blocks.
inline unsigned LastBlockLanes(int count) {
    return (1u << (count - (count - 1) / kSparkBlock * kSparkBlock)) - 1u;
}

#if TK_WIDE_SPARKS
// The same operations eight lanes at once, with no fused multiply-add among them (the processor
// feature is not asked for), so that each lane rounds as the plain step does.
[[gnu::target("avx")]] inline unsigned StepWideBlock(SparkBlock& s, __m256 dt, __m256 fall) {
    const __m256 age = _mm256_add_ps(_mm256_load_ps(s.age), dt);
    _mm256_store_ps(s.age, age);
    const __m256 vy = _mm256_sub_ps(_mm256_load_ps(s.vy), fall);
    _mm256_store_ps(s.vy, vy);
    _mm256_store_ps(s.x, _mm256_add_ps(_mm256_load_ps(s.x), _mm256_mul_ps(_mm256_load_ps(s.vx), dt)));
    _mm256_store_ps(s.y, _mm256_add_ps(_mm256_load_ps(s.y), _mm256_mul_ps(vy, dt)));
    _mm256_store_ps(s.z, _mm256_add_ps(_mm256_load_ps(s.z), _mm256_mul_ps(_mm256_load_ps(s.vz), dt)));
    return static_cast<unsigned>(
        _mm256_movemask_ps(_mm256_cmp_ps(age, _mm256_load_ps(s.lifetime), _CMP_GE_OQ)));
}

[[gnu::target("avx")]] bool StepSparkFlightWide(SparkBlock* blocks, int count, float dt, float fall,
                                                std::uint8_t* spent) {
    if (count <= 0) return false;
    const __m256 dts = _mm256_set1_ps(dt);
    const __m256 falls = _mm256_set1_ps(fall);
    const int last = (count - 1) / kSparkBlock;
    unsigned any = 0;
    for (int b = 0; b < last; ++b) {
        const unsigned bits = StepWideBlock(blocks[b], dts, falls);
        spent[b] = static_cast<std::uint8_t>(bits);
        any |= bits;
    }
    const unsigned bits = StepWideBlock(blocks[last], dts, falls) & LastBlockLanes(count);
    spent[last] = static_cast<std::uint8_t>(bits);
    return (any | bits) != 0;
}
#endif

}  // namespace

bool StepSparkFlightPlain(SparkBlock* blocks, int count, float dt, float fall, std::uint8_t* spent) {
    if (count <= 0) return false;
    const int last = (count - 1) / kSparkBlock;
    unsigned any = 0;
    for (int b = 0; b < last; ++b) {
        const unsigned bits = StepPlainBlock(blocks[b], dt, fall);
        spent[b] = static_cast<std::uint8_t>(bits);
        any |= bits;
    }
    const unsigned bits = StepPlainBlock(blocks[last], dt, fall) & LastBlockLanes(count);
    spent[last] = static_cast<std::uint8_t>(bits);
    return (any | bits) != 0;
}

SparkFlightStep WideSparkFlight() {
#if TK_WIDE_SPARKS
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return has ? &StepSparkFlightWide : nullptr;
#else
    return nullptr;
#endif
}

SparkFlightStep SparkFlight() {
    static const SparkFlightStep step = WideSparkFlight() ? WideSparkFlight() : &StepSparkFlightPlain;
    return step;
}

}  // namespace tk
