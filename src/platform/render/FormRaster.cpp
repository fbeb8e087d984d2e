#include "platform/render/FormRaster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define TW_FORM_SSE2 1
#else
#define TW_FORM_SSE2 0
#endif
// Eight at a time is built for x86 whatever the compiler is told to assume, and used where the processor
// has it.
#if TW_FORM_SSE2 && defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define TW_FORM_AVX2 1
#else
#define TW_FORM_AVX2 0
#endif

namespace Platform {

namespace {

// Colour times alpha, in two lanes at once (0x00RR00BB and 0x0000GG00), rounded.
uint32_t Premultiply(uint32_t p) {
    const uint32_t a = p >> 24;
    if (a == 0xFF) return p;
    if (a == 0) return 0;
    uint32_t rb = (p & 0xFF00FF) * a + 0x800080;
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    uint32_t g = (p & 0x00FF00) * a + 0x8000;
    g = ((g + ((g >> 8) & 0x00FF00)) >> 8) & 0x00FF00;
    return a << 24 | rb | g;
}

// Two 8-bit lanes (0x00XX00YY) mixed with a weight in 256ths.
[[gnu::always_inline]] inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w) {
    return ((a * (256 - w) + b * w + 0x800080) >> 8) & 0xFF00FF;
}

[[gnu::always_inline]] inline uint32_t Bilinear(uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3,
                                                uint32_t wx, uint32_t wy) {
    const uint32_t rb =
        Lerp(Lerp(p0 & 0xFF00FF, p1 & 0xFF00FF, wx), Lerp(p2 & 0xFF00FF, p3 & 0xFF00FF, wx), wy);
    const uint32_t ag = Lerp(Lerp((p0 >> 8) & 0xFF00FF, (p1 >> 8) & 0xFF00FF, wx),
                             Lerp((p2 >> 8) & 0xFF00FF, (p3 >> 8) & 0xFF00FF, wx), wy);
    return ag << 8 | rb;
}

// 255 / a in 16.16, for taking the alpha back out.
const std::array<uint32_t, 256> RECIPROCAL = [] {
    std::array<uint32_t, 256> r{};
    for (uint32_t a = 1; a < 256; ++a)
        r[a] = (255u << 16) / a;
    return r;
}();

uint32_t Unpremultiply(uint32_t p) {
    const uint32_t a = p >> 24;
    if (a == 0xFF) return p;
    if (a == 0) return 0;
    const uint32_t k = RECIPROCAL[a];
    const auto channel = [k](uint32_t c) {
        const uint32_t v = (c * k + 0x8000) >> 16;
        return v > 255 ? 255u : v;
    };
    return a << 24 | channel((p >> 16) & 0xFF) << 16 | channel((p >> 8) & 0xFF) << 8 | channel(p & 0xFF);
}

}  // namespace

bool FindOneColour(const FormSource& s, uint32_t& colour, bool& soft) {
    bool seen = false;
    soft = true;
    uint32_t first = 0;
    for (int y = 0; y < s.height; ++y) {
        const uint32_t* row = s.pixels + static_cast<long>(s.y + y) * s.pitch + s.x;
        for (int x = 0; x < s.width; ++x) {
            const uint32_t p = row[x];
            if ((p >> 24) == 0) continue;
            if ((p >> 24) == 0xFF) soft = false;
            if (!seen) {
                first = p & 0xFFFFFF;
                seen = true;
            } else if ((p & 0xFFFFFF) != first) {
                return false;
            }
        }
    }
    colour = first;
    return true;
}

void FindBlocks(const uint32_t* pixels, int pitch, int width, int height, std::vector<uint8_t>& out) {
    constexpr int SIDE = 1 << BLOCK_SHIFT;
    const int across = (width + SIDE - 1) >> BLOCK_SHIFT, down = (height + SIDE - 1) >> BLOCK_SHIFT;
    // 1: some texel is not clear; 2: some texel is not opaque.
    std::vector<uint8_t> seen(static_cast<std::size_t>(across) * down, 0);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels + static_cast<long>(y) * pitch;
        const int by = y >> BLOCK_SHIFT;
        // A block's first row and column belong to the block before as well.
        const int byBefore = (y & (SIDE - 1)) == 0 && y > 0 ? by - 1 : by;
        for (int x = 0; x < width; ++x) {
            const uint32_t a = row[x] >> 24;
            const auto bits = static_cast<uint8_t>((a != 0 ? 1 : 0) | (a != 0xFF ? 2 : 0));
            const int bx = x >> BLOCK_SHIFT;
            const int bxBefore = (x & (SIDE - 1)) == 0 && x > 0 ? bx - 1 : bx;
            for (int j : {by, byBefore})
                for (int i : {bx, bxBefore})
                    seen[static_cast<std::size_t>(j) * across + i] |= bits;
        }
    }
    out.resize(seen.size());
    for (std::size_t i = 0; i < seen.size(); ++i)
        out[i] = seen[i] == 1 ? BLOCK_OPAQUE : seen[i] == 2 ? BLOCK_CLEAR : BLOCK_MIXED;
}

namespace {

// The widest the processor can: 8 with AVX2, 4 with SSE2, else 1.
int WidestMixing() {
#if TW_FORM_AVX2
    __builtin_cpu_init();  // asked during static initialisation
    if (__builtin_cpu_supports("avx2")) return 8;
#endif
    return TW_FORM_SSE2 ? 4 : 1;
}

int mixingWidth = WidestMixing();

constexpr int32_t HALF = 1 << 15, WHOLE = 1 << 16;

uint32_t MulByte(uint32_t value, uint32_t t) {
    return (value * t + 127) / 255;
}

// Two pixels' channels side by side in 16-bit lanes: the compiler's vectors (SSE2, NEON) with no intrinsics.
using Lanes = uint16_t __attribute__((vector_size(16)));
using Bytes = uint8_t __attribute__((vector_size(8)));

[[gnu::always_inline]] inline Lanes Widen(uint32_t a, uint32_t b) {
    const uint32_t two[2] = {a, b};
    Bytes bytes;
    std::memcpy(&bytes, two, sizeof bytes);
    return __builtin_convertvector(bytes, Lanes);
}

[[gnu::always_inline]] inline Lanes Weights(uint32_t a, uint32_t b) {
    const auto x = static_cast<uint16_t>(a), y = static_cast<uint16_t>(b);
    return Lanes{x, x, x, x, y, y, y, y};
}

// The same sums as Bilinear and MulByte, two opaque pixels at once (no lane exceeds 16 bits).
[[gnu::always_inline]] inline void MixTwo(const uint32_t (&p)[8], uint32_t wxA, uint32_t wxB, uint32_t wyA,
                                          uint32_t wyB, bool tinted, Lanes tint, uint32_t* out) {
    const Lanes wx = Weights(wxA, wxB), wy = Weights(wyA, wyB);
    const Lanes top = (Widen(p[0], p[4]) * (256 - wx) + Widen(p[1], p[5]) * wx + 0x80) >> 8;
    const Lanes bottom = (Widen(p[2], p[6]) * (256 - wx) + Widen(p[3], p[7]) * wx + 0x80) >> 8;
    Lanes mixed = (top * (256 - wy) + bottom * wy + 0x80) >> 8;
    if (tinted) {
        const Lanes v = mixed * tint + 127;
        mixed = (v + 1 + (v >> 8)) >> 8;  // v / 255 for every v below 65535
    }
    const Bytes bytes = __builtin_convertvector(mixed, Bytes);
    std::memcpy(out, &bytes, sizeof bytes);
}

#if TW_FORM_SSE2
// Four pixels at once in SSE2, the same sums as MixTwo and Blend::Put. Channels sit in 16-bit lanes, two
// pixels a register; a * (256 - w) + b * w is taken as (a << 8) + (b - a) * w, which wraps back into range.
[[gnu::always_inline]] inline __m128i Lerp16(__m128i a, __m128i b, __m128i w) {
    const __m128i sum = _mm_add_epi16(_mm_slli_epi16(a, 8), _mm_mullo_epi16(_mm_sub_epi16(b, a), w));
    return _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(0x80)), 8);
}

// v / 255 for every v below 65535, in 16-bit lanes.
[[gnu::always_inline]] inline __m128i Div255(__m128i v) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, _mm_set1_epi16(1)), _mm_srli_epi16(v, 8)), 8);
}

// Each 32-bit lane's low byte spread over the four 16-bit lanes of its pixel: lanes 0-1 (low) or 2-3.
[[gnu::always_inline]] inline void Spread(__m128i w, __m128i& low, __m128i& high) {
    w = _mm_or_si128(w, _mm_slli_epi32(w, 16));
    low = _mm_unpacklo_epi32(w, w);
    high = _mm_unpackhi_epi32(w, w);
}

// Two pixels' channels (16-bit lanes) weighed by their alpha, as Premultiply.
[[gnu::always_inline]] inline __m128i Weigh(__m128i c) {
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xFF), 0xFF);
    const __m128i v = _mm_add_epi16(_mm_mullo_epi16(c, a), _mm_set1_epi16(0x80));
    const __m128i weighed = _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
    return _mm_or_si128(_mm_and_si128(alphaLanes, c), _mm_andnot_si128(alphaLanes, weighed));
}

// The alpha taken back out of two weighed pixels, as Unpremultiply (clear and opaque need no case of their
// own: 255 / alpha is 0 and 1 there).
[[gnu::always_inline]] inline __m128i Unweigh(__m128i mixed) {
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0), zero = _mm_setzero_si128();
    // Each pixel's 255 / alpha (16.16, below 2^24) in two 16-bit halves, in all four of its lanes.
    const uint64_t k0 = RECIPROCAL[static_cast<uint32_t>(_mm_extract_epi16(mixed, 3))];
    const uint64_t k1 = RECIPROCAL[static_cast<uint32_t>(_mm_extract_epi16(mixed, 7))];
    constexpr uint64_t FOUR = 0x0001000100010001ull;
    const __m128i kLow = _mm_set_epi64x(static_cast<long long>((k1 & 0xFFFF) * FOUR),
                                        static_cast<long long>((k0 & 0xFFFF) * FOUR));
    const __m128i kHigh =
        _mm_set_epi64x(static_cast<long long>((k1 >> 16) * FOUR), static_cast<long long>((k0 >> 16) * FOUR));
    // c * k in 32 bits: c times k's low half (both halves of the product), plus c times its high half.
    const __m128i lo = _mm_mullo_epi16(mixed, kLow), hi = _mm_mulhi_epu16(mixed, kLow);
    const __m128i up = _mm_mullo_epi16(mixed, kHigh), round = _mm_set1_epi32(0x8000);
    const __m128i first = _mm_srli_epi32(
        _mm_add_epi32(_mm_add_epi32(_mm_unpacklo_epi16(lo, hi), _mm_unpacklo_epi16(zero, up)), round), 16);
    const __m128i second = _mm_srli_epi32(
        _mm_add_epi32(_mm_add_epi32(_mm_unpackhi_epi16(lo, hi), _mm_unpackhi_epi16(zero, up)), round), 16);
    const __m128i out = _mm_min_epi16(_mm_packs_epi32(first, second), _mm_set1_epi16(255));
    return _mm_or_si128(_mm_and_si128(alphaLanes, mixed), _mm_andnot_si128(alphaLanes, out));
}

// p00..p11: each pixel's four texels; su, sv: the positions (16.16), whose fractions weigh them. SOFT: the
// texels may be clear or part clear, and colours are weighed by alpha as Sampler::At does.
template <bool SOFT>
[[gnu::always_inline]] inline __m128i MixFour(__m128i p00, __m128i p01, __m128i p10, __m128i p11, __m128i su,
                                              __m128i sv, bool tinted, __m128i tint) {
    const __m128i zero = _mm_setzero_si128(), byte = _mm_set1_epi32(0xFF);
    __m128i wxLow, wxHigh, wyLow, wyHigh;
    Spread(_mm_and_si128(_mm_srli_epi32(su, 8), byte), wxLow, wxHigh);
    Spread(_mm_and_si128(_mm_srli_epi32(sv, 8), byte), wyLow, wyHigh);
    const auto half = [&](__m128i a, __m128i b, __m128i c, __m128i d, __m128i wx, __m128i wy) {
        if constexpr (SOFT) a = Weigh(a), b = Weigh(b), c = Weigh(c), d = Weigh(d);
        __m128i mixed = Lerp16(Lerp16(a, b, wx), Lerp16(c, d, wx), wy);
        if constexpr (SOFT) mixed = Unweigh(mixed);
        if (tinted) mixed = Div255(_mm_add_epi16(_mm_mullo_epi16(mixed, tint), _mm_set1_epi16(127)));
        return mixed;
    };
    const __m128i low = half(_mm_unpacklo_epi8(p00, zero), _mm_unpacklo_epi8(p01, zero),
                             _mm_unpacklo_epi8(p10, zero), _mm_unpacklo_epi8(p11, zero), wxLow, wyLow);
    const __m128i high = half(_mm_unpackhi_epi8(p00, zero), _mm_unpackhi_epi8(p01, zero),
                              _mm_unpackhi_epi8(p10, zero), _mm_unpackhi_epi8(p11, zero), wxHigh, wyHigh);
    return _mm_packus_epi16(low, high);
}

// x * a modulo 2^32 in each 32-bit lane, for a below 2^16 given in both halves of its lane.
[[gnu::always_inline]] inline __m128i MulLow32(__m128i x, __m128i a) {
    return _mm_add_epi32(_mm_mullo_epi16(x, a), _mm_slli_epi32(_mm_mulhi_epu16(x, a), 16));
}

// Four straight-alpha pixels blended onto d with SDL's sums, `fade` (0-255) over them.
[[gnu::always_inline]] inline __m128i BlendFour(__m128i px, __m128i d, uint32_t fade) {
    const __m128i zero = _mm_setzero_si128();
    __m128i a = _mm_srli_epi32(px, 24);
    // a * fade / 255 in the low 16-bit lane: both below 256, so the product fits.
    if (fade != 0xFF) a = Div255(_mm_mullo_epi16(a, _mm_set1_epi32(static_cast<int>(fade))));
    const __m128i aBoth = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    const __m128i rbMask = _mm_set1_epi32(0xFF00FF), gMask = _mm_set1_epi32(0xFF00);
    const __m128i drb = _mm_and_si128(d, rbMask), dg = _mm_and_si128(d, gMask);
    const __m128i rb = _mm_and_si128(
        _mm_add_epi32(drb, _mm_srli_epi32(MulLow32(_mm_sub_epi32(_mm_and_si128(px, rbMask), drb), aBoth), 8)),
        rbMask);
    const __m128i g = _mm_and_si128(
        _mm_add_epi32(dg, _mm_srli_epi32(MulLow32(_mm_sub_epi32(_mm_and_si128(px, gMask), dg), aBoth), 8)),
        gMask);
    const __m128i da = _mm_srli_epi32(d, 24);
    const __m128i outA =
        _mm_add_epi32(a, _mm_srli_epi32(_mm_mullo_epi16(da, _mm_xor_si128(a, _mm_set1_epi32(0xFF))), 8));
    const __m128i mixed = _mm_or_si128(_mm_or_si128(rb, g), _mm_slli_epi32(outA, 24));
    // Clear leaves the target as it was; opaque (only when the pixel was and there is no fade) replaces it.
    const __m128i clear = _mm_cmpeq_epi32(a, zero), whole = _mm_cmpeq_epi32(a, _mm_set1_epi32(0xFF));
    const __m128i out = _mm_or_si128(_mm_and_si128(whole, px), _mm_andnot_si128(whole, mixed));
    return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
}
#endif

#if TW_FORM_AVX2
// Eight pixels at once where the processor has AVX2: the four-pixel sums twice over, each 128-bit half of
// a register holding what one SSE2 register does (AVX2's unpacks and packs stay within their halves).
#define TW_AVX2 [[gnu::always_inline, gnu::target("avx2")]] inline
namespace eight {

TW_AVX2 __m256i Lerp16(__m256i a, __m256i b, __m256i w) {
    const __m256i sum =
        _mm256_add_epi16(_mm256_slli_epi16(a, 8), _mm256_mullo_epi16(_mm256_sub_epi16(b, a), w));
    return _mm256_srli_epi16(_mm256_add_epi16(sum, _mm256_set1_epi16(0x80)), 8);
}

TW_AVX2 __m256i Div255(__m256i v) {
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(v, _mm256_set1_epi16(1)), _mm256_srli_epi16(v, 8)), 8);
}

TW_AVX2 void Spread(__m256i w, __m256i& low, __m256i& high) {
    w = _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
    low = _mm256_unpacklo_epi32(w, w);
    high = _mm256_unpackhi_epi32(w, w);
}

TW_AVX2 __m256i MixHalf(__m256i a, __m256i b, __m256i c, __m256i d, __m256i wx, __m256i wy, bool tinted,
                        __m256i tint) {
    const __m256i mixed = Lerp16(Lerp16(a, b, wx), Lerp16(c, d, wx), wy);
    return tinted ? Div255(_mm256_add_epi16(_mm256_mullo_epi16(mixed, tint), _mm256_set1_epi16(127))) : mixed;
}

// Weigh over four pixels.
TW_AVX2 __m256i Weigh(__m256i c) {
    const __m256i alphaLanes = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(c, 0xFF), 0xFF);
    const __m256i v = _mm256_add_epi16(_mm256_mullo_epi16(c, a), _mm256_set1_epi16(0x80));
    const __m256i weighed = _mm256_srli_epi16(_mm256_add_epi16(v, _mm256_srli_epi16(v, 8)), 8);
    return _mm256_or_si256(_mm256_and_si256(alphaLanes, c), _mm256_andnot_si256(alphaLanes, weighed));
}

// Unweigh over four pixels, their reciprocals gathered at once.
TW_AVX2 __m256i Unweigh(__m256i mixed) {
    const __m256i alphaLanes = _mm256_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0);
    const __m256i zero = _mm256_setzero_si256();
    const __m128i k4 = _mm256_i64gather_epi32(reinterpret_cast<const int*>(RECIPROCAL.data()),
                                              _mm256_srli_epi64(mixed, 48), 4);
    const __m256i k = _mm256_cvtepu32_epi64(k4);
    // Each pixel's k in all four of its 16-bit lanes: its low half, and its high half.
    const __m256i kLow = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(k, 0x00), 0x00);
    const __m256i kHigh = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(k, 0x55), 0x55);
    const __m256i lo = _mm256_mullo_epi16(mixed, kLow), hi = _mm256_mulhi_epu16(mixed, kLow);
    const __m256i up = _mm256_mullo_epi16(mixed, kHigh), round = _mm256_set1_epi32(0x8000);
    const __m256i first = _mm256_srli_epi32(
        _mm256_add_epi32(_mm256_add_epi32(_mm256_unpacklo_epi16(lo, hi), _mm256_unpacklo_epi16(zero, up)), round),
        16);
    const __m256i second = _mm256_srli_epi32(
        _mm256_add_epi32(_mm256_add_epi32(_mm256_unpackhi_epi16(lo, hi), _mm256_unpackhi_epi16(zero, up)), round),
        16);
    const __m256i out = _mm256_min_epi16(_mm256_packs_epi32(first, second), _mm256_set1_epi16(255));
    return _mm256_or_si256(_mm256_and_si256(alphaLanes, mixed), _mm256_andnot_si256(alphaLanes, out));
}

TW_AVX2 __m256i MixSoftHalf(__m256i a, __m256i b, __m256i c, __m256i d, __m256i wx, __m256i wy, bool tinted,
                            __m256i tint) {
    const __m256i mixed = Unweigh(Lerp16(Lerp16(Weigh(a), Weigh(b), wx), Lerp16(Weigh(c), Weigh(d), wx), wy));
    return tinted ? Div255(_mm256_add_epi16(_mm256_mullo_epi16(mixed, tint), _mm256_set1_epi16(127))) : mixed;
}

// Eight pixels, as MixFour: opaque texels mix as they are, part-clear ones weighed by their alpha first.
template <bool soft>
TW_AVX2 __m256i MixEight(__m256i p00, __m256i p01, __m256i p10, __m256i p11, __m256i su, __m256i sv,
                         bool tinted, __m256i tint) {
    const __m256i zero = _mm256_setzero_si256(), byte = _mm256_set1_epi32(0xFF);
    __m256i wxLow, wxHigh, wyLow, wyHigh;
    Spread(_mm256_and_si256(_mm256_srli_epi32(su, 8), byte), wxLow, wxHigh);
    Spread(_mm256_and_si256(_mm256_srli_epi32(sv, 8), byte), wyLow, wyHigh);
    const __m256i l00 = _mm256_unpacklo_epi8(p00, zero), l01 = _mm256_unpacklo_epi8(p01, zero),
                  l10 = _mm256_unpacklo_epi8(p10, zero), l11 = _mm256_unpacklo_epi8(p11, zero);
    const __m256i h00 = _mm256_unpackhi_epi8(p00, zero), h01 = _mm256_unpackhi_epi8(p01, zero),
                  h10 = _mm256_unpackhi_epi8(p10, zero), h11 = _mm256_unpackhi_epi8(p11, zero);
    if constexpr (soft)
        return _mm256_packus_epi16(MixSoftHalf(l00, l01, l10, l11, wxLow, wyLow, tinted, tint),
                                   MixSoftHalf(h00, h01, h10, h11, wxHigh, wyHigh, tinted, tint));
    else
        return _mm256_packus_epi16(MixHalf(l00, l01, l10, l11, wxLow, wyLow, tinted, tint),
                                   MixHalf(h00, h01, h10, h11, wxHigh, wyHigh, tinted, tint));
}

TW_AVX2 __m256i MulLow32(__m256i x, __m256i a) {
    return _mm256_add_epi32(_mm256_mullo_epi16(x, a), _mm256_slli_epi32(_mm256_mulhi_epu16(x, a), 16));
}

// BlendFour over eight pixels.
TW_AVX2 __m256i Blend(__m256i px, __m256i d, uint32_t fade) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i a = _mm256_srli_epi32(px, 24);
    if (fade != 0xFF) a = Div255(_mm256_mullo_epi16(a, _mm256_set1_epi32(static_cast<int>(fade))));
    const __m256i aBoth = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
    const __m256i rbMask = _mm256_set1_epi32(0xFF00FF), gMask = _mm256_set1_epi32(0xFF00);
    const __m256i drb = _mm256_and_si256(d, rbMask), dg = _mm256_and_si256(d, gMask);
    const __m256i rb = _mm256_and_si256(
        _mm256_add_epi32(
            drb, _mm256_srli_epi32(MulLow32(_mm256_sub_epi32(_mm256_and_si256(px, rbMask), drb), aBoth), 8)),
        rbMask);
    const __m256i g = _mm256_and_si256(
        _mm256_add_epi32(
            dg, _mm256_srli_epi32(MulLow32(_mm256_sub_epi32(_mm256_and_si256(px, gMask), dg), aBoth), 8)),
        gMask);
    const __m256i da = _mm256_srli_epi32(d, 24);
    const __m256i outA = _mm256_add_epi32(
        a, _mm256_srli_epi32(_mm256_mullo_epi16(da, _mm256_xor_si256(a, _mm256_set1_epi32(0xFF))), 8));
    const __m256i mixed = _mm256_or_si256(_mm256_or_si256(rb, g), _mm256_slli_epi32(outA, 24));
    const __m256i clear = _mm256_cmpeq_epi32(a, zero), whole = _mm256_cmpeq_epi32(a, _mm256_set1_epi32(0xFF));
    const __m256i out = _mm256_or_si256(_mm256_and_si256(whole, px), _mm256_andnot_si256(whole, mixed));
    return _mm256_or_si256(_mm256_and_si256(clear, d), _mm256_andnot_si256(clear, out));
}

// Where a run's pixels go: stored (a form being made) or blended onto the target with a fade (Blend::Put).
TW_AVX2 void Put(uint32_t* to, __m256i px, bool blend, uint32_t fade) {
    auto* d = reinterpret_cast<__m256i*>(to);
    if (!blend) {
        _mm256_storeu_si256(d, px);
        return;
    }
    const __m256i opaque =
        _mm256_cmpeq_epi8(_mm256_or_si256(px, _mm256_set1_epi32(0x00FFFFFF)), _mm256_set1_epi8(-1));
    if (fade == 0xFF && _mm256_movemask_epi8(opaque) == -1)
        _mm256_storeu_si256(d, px);
    else
        _mm256_storeu_si256(d, Blend(px, _mm256_loadu_si256(d), fade));
}

// Pixels of opaque texels eight at a time from texel position (su, sv), stepping (du, dv) a pixel, written
// from `to` on: as many as there are whole eights in `count`, which is returned.
// `soft`: the texels may be clear or part clear (the rim of a picture), mixed as MixFour<true> where an
// eight has any such.
[[gnu::target("avx2")]] int OpaqueRun(const uint32_t* base, long pitch, int32_t su, int32_t sv, int32_t du,
                                      int32_t dv, int count, bool tinted, const uint32_t (&tint)[4],
                                      uint32_t* to, bool blend, uint32_t fade, bool soft) {
    const __m256i lanes = _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    __m256i su8 = _mm256_add_epi32(_mm256_set1_epi32(su), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(du)));
    __m256i sv8 = _mm256_add_epi32(_mm256_set1_epi32(sv), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(dv)));
    const __m256i stepU = _mm256_set1_epi32(8 * du), stepV = _mm256_set1_epi32(8 * dv);
    const __m256i pitch8 = _mm256_set1_epi32(static_cast<int>(pitch));
    // Channels in memory order (blue first), as the tint lanes of MixFour.
    const __m256i tint16 = _mm256_set1_epi64x(
        static_cast<long long>(tint[3] | static_cast<uint64_t>(tint[2]) << 16 |
                               static_cast<uint64_t>(tint[1]) << 32 | static_cast<uint64_t>(tint[0]) << 48));
    const auto* t00 = reinterpret_cast<const int*>(base);
    const auto* t10 = reinterpret_cast<const int*>(base + pitch);
    int n = 0;
    for (; n + 8 <= count; n += 8, su8 = _mm256_add_epi32(su8, stepU), sv8 = _mm256_add_epi32(sv8, stepV)) {
        const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(sv8, 16), pitch8),
                                            _mm256_srai_epi32(su8, 16));
        const __m256i p00 = _mm256_i32gather_epi32(t00, at, 4), p01 = _mm256_i32gather_epi32(t00 + 1, at, 4);
        const __m256i p10 = _mm256_i32gather_epi32(t10, at, 4), p11 = _mm256_i32gather_epi32(t10 + 1, at, 4);
        if (soft) {
            const __m256i all = _mm256_and_si256(_mm256_and_si256(p00, p01), _mm256_and_si256(p10, p11));
            if (!_mm256_testc_si256(all, _mm256_set1_epi32(static_cast<int>(0xFF000000u)))) {
                Put(to + n, MixEight<true>(p00, p01, p10, p11, su8, sv8, tinted, tint16), blend, fade);
                continue;
            }
        }
        Put(to + n, MixEight<false>(p00, p01, p10, p11, su8, sv8, tinted, tint16), blend, fade);
    }
    return n;
}

// A soft shadow in motion, eight pixels at a time: the nearest texel's alpha (as the four-pixel path), its
// colour plain, blended onto the target.
[[gnu::target("avx2")]] int ShadowRun(const uint8_t* alpha, long alphaPitch, int32_t su, int32_t sv,
                                      int32_t du, int32_t dv, int count, bool tinted, uint32_t tintAlpha,
                                      uint32_t plain, uint32_t* to, uint32_t fade) {
    const __m256i colour = _mm256_set1_epi32(static_cast<int>(plain));
    int n = 0;
    const auto at = [&](int k) {
        uint32_t a = alpha[((sv + k * dv + HALF) >> 16) * alphaPitch + ((su + k * du + HALF) >> 16)];
        if (tinted) a = MulByte(a, tintAlpha);
        return static_cast<int>(a);
    };
    for (; n + 8 <= count; n += 8, su += 8 * du, sv += 8 * dv) {
        // Set from registers: stored to memory and read back as one, they would wait for each other.
        const __m256i a8 = _mm256_setr_epi32(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7));
        if (_mm256_testz_si256(a8, a8)) continue;
        Put(to + n, _mm256_or_si256(colour, _mm256_slli_epi32(a8, 24)), true, fade);
    }
    return n;
}

}  // namespace eight
#undef TW_AVX2
#endif

// One source texel position (16.16, texel centres on whole numbers) mixed from its four neighbours.
// Inside, the right and lower neighbours exist; at the edges they are held at the last texel.
template <bool ONE_COLOUR, bool TINTED, bool INSIDE>
struct Sampler {
    const uint32_t* base;
    long pitch;
    int width, height;
    uint32_t plain;  // the one colour, tinted
    uint32_t tint[4];
    const uint8_t* alpha;  // of a soft shadow: the same alpha in a quarter of the bytes
    long alphaPitch;

    uint32_t At(int32_t su, int32_t sv) const {
        const int tx = su >> 16, ty = sv >> 16;
        const int tx1 = INSIDE || tx + 1 < width ? tx + 1 : tx, ty1 = INSIDE || ty + 1 < height ? ty + 1 : ty;
        const auto wx = static_cast<uint32_t>(su >> 8) & 0xFF, wy = static_cast<uint32_t>(sv >> 8) & 0xFF;
        if constexpr (ONE_COLOUR) {
            uint32_t a0 = 0, a1 = 0, a2 = 0, a3 = 0;
            if (alpha) {
                const uint8_t* r0 = alpha + ty * alphaPitch;
                const uint8_t* r1 = alpha + ty1 * alphaPitch;
                a0 = r0[tx], a1 = r0[tx1], a2 = r1[tx], a3 = r1[tx1];
            } else {
                const uint32_t* r0 = base + ty * pitch;
                const uint32_t* r1 = base + ty1 * pitch;
                a0 = r0[tx] >> 24, a1 = r0[tx1] >> 24, a2 = r1[tx] >> 24, a3 = r1[tx1] >> 24;
            }
            const uint32_t top = a0 * (256 - wx) + a1 * wx;
            const uint32_t bottom = a2 * (256 - wx) + a3 * wx;
            uint32_t a = (top * (256 - wy) + bottom * wy + (1u << 15)) >> 16;
            if constexpr (TINTED) a = MulByte(a, tint[0]);
            return a ? a << 24 | plain : 0;
        } else {
            const uint32_t* r0 = base + ty * pitch;
            const uint32_t* r1 = base + ty1 * pitch;
            const uint32_t p0 = r0[tx], p1 = r0[tx1], p2 = r1[tx], p3 = r1[tx1];
            // Clear all round: nothing to mix.
            if (((p0 | p1 | p2 | p3) >> 24) == 0) return 0;
            uint32_t px = (p0 & p1 & p2 & p3) >> 24 == 0xFF
                              ? Bilinear(p0, p1, p2, p3, wx, wy)
                              : Unpremultiply(Bilinear(Premultiply(p0), Premultiply(p1), Premultiply(p2),
                                                       Premultiply(p3), wx, wy));
            if constexpr (TINTED) {
                if (px)
                    px = MulByte(px >> 24, tint[0]) << 24 | MulByte((px >> 16) & 0xFF, tint[1]) << 16 |
                         MulByte((px >> 8) & 0xFF, tint[2]) << 8 | MulByte(px & 0xFF, tint[3]);
            }
            return px;
        }
    }
};

// A row's columns where a position start + step * x lies strictly between lo and hi, narrowed into [from,
// to).
void Within(double start, double step, double lo, double hi, double& from, double& to) {
    if (std::fabs(step) < 1e-9) {
        if (start <= lo || start >= hi) to = from;
        return;
    }
    double a = (lo - start) / step, b = (hi - start) / step;
    if (a > b) std::swap(a, b);
    from = std::max(from, a);
    to = std::min(to, b);
}

// How many pixels from position p (16.16, in the region's texels, stepping d a pixel) stay in its block along
// one axis, at most `limit` and at least one. `offset`: the region's place in the texture.
int BlockRun(int32_t p, int32_t d, int offset, int limit) {
    if (d == 0) return limit;
    const int first =
        ((((p >> 16) + offset) >> BLOCK_SHIFT) << BLOCK_SHIFT) - offset;  // the block's first texel
    const int32_t count =
        d > 0 ? (((first + (1 << BLOCK_SHIFT)) << 16) - p + d - 1) / d : (p - (first << 16)) / -d + 1;
    return std::min(limit, count);
}

// Where a row crosses from block to block along one axis, the same counts as BlockRun gives: the width of
// a block over the step is a constant quotient and remainder, so no block needs a division of its own (one
// a block was a good part of a turned picture's cost). The step is at most a block a pixel.
struct BlockAxis {
    int block = 0;     // along this axis, in the whole texture
    int step = 0;      // 1, -1, or 0 for none
    int64_t next = 0;  // pixels from the start to the first in the next block
    int64_t rest = 0;  // the remainder of the division that gave `next`
    int64_t d = 1, quotient = 0, remainder = 0;
    BlockAxis(int32_t p, int32_t dp, int offset) {
        block = ((p >> 16) + offset) >> BLOCK_SHIFT;
        if (dp == 0) {
            next = INT64_MAX;
            return;
        }
        d = std::abs(dp);
        constexpr int64_t WIDTH = int64_t{1} << (16 + BLOCK_SHIFT);
        quotient = WIDTH / d;
        remainder = WIDTH % d;
        // As BlockRun: the first pixel at or past the next block's edge, or below this block's first texel.
        const int64_t a = dp > 0 ? ((int64_t{(block + 1) << BLOCK_SHIFT} - offset) << 16) - p + d - 1
                                 : p - ((int64_t{block << BLOCK_SHIFT} - offset) << 16);
        step = dp > 0 ? 1 : -1;
        next = a / d + (dp > 0 ? 0 : 1);
        rest = a % d;
    }
    void Cross() {
        block += step;
        next += quotient;
        rest += remainder;
        if (rest >= d) {
            ++next;
            rest -= d;
        }
    }
};

// A turned picture is read across its rows, which the processor does not fetch ahead: a pass along the
// rows first brings the texels in at the speed of a sequential read.
void Warm(const FormSource& s, const uint8_t* alpha) {
    constexpr long SMALL = 16 << 10;  // bytes; stays in the first-level cache anyway
    if (static_cast<long>(s.width) * s.height * (alpha ? 1 : 4) < SMALL) return;
    uint32_t seen = 0;
    if (alpha) {
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; x += 64)
                seen |= alpha[static_cast<long>(y) * s.alphaPitch + x];
    } else {
        const uint32_t* base = s.pixels + static_cast<long>(s.y) * s.pitch + s.x;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; x += 16)
                seen |= base[static_cast<long>(y) * s.pitch + x];
    }
    asm volatile("" : : "r"(seen));
}

// Where the made pixels go: into a tightly packed form (clear where the picture is not), or blended
// straight onto a picture at an offset (nothing written where the form is clear).
struct Store {
    static constexpr bool MOVING = false;
    uint32_t* out;
    int pitch;  // pixels from one row to the next
    int fromRow = 0, toRow = 1 << 30;
    int Rows(int& first, int height) const {
        first = fromRow;
        return std::min(height, toRow);
    }
    uint32_t* Row(int y) const { return out + static_cast<long>(y) * pitch; }
    uint32_t* Place(int y) const { return Row(y); }  // where the form's row y begins
    uint32_t Fade() const { return 0xFF; }
    void Clip(int& from, int& to) const { to = std::max(from, to); }
    void Clear(uint32_t* row, int from, int to) const { std::fill(row + from, row + to, 0u); }
    void Put(uint32_t* row, int x, uint32_t px) const { row[x] = px; }
#if TW_FORM_SSE2
    void PutFour(uint32_t* row, int x, __m128i px) const {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), px);
    }
#endif
};

struct Blend {
    static constexpr bool MOVING = true;
    FormTarget t;
    int Rows(int& first, int height) const {
        first = std::max(0, -t.y);
        return std::min(height, t.height - t.y);
    }
    uint32_t* Row(int y) const { return t.pixels + static_cast<long>(t.y + y) * t.pitch; }
    uint32_t* Place(int y) const { return Row(y) + t.x; }
    uint32_t Fade() const { return t.alpha; }
    void Clip(int& from, int& to) const {
        from = std::max(from, -t.x);
        to = std::max(from, std::min(to, t.width - t.x));
    }
    void Clear(uint32_t*, int, int) const {}
    // SDL's own blend sums, so a form drawn this way looks as one copied from a texture.
    void Put(uint32_t* row, int x, uint32_t px) const {
        uint32_t a = px >> 24;
        if (t.alpha != 0xFF) a = a * t.alpha / 255;
        if (a == 0) return;
        uint32_t& d = row[t.x + x];
        if (a == 0xFF) {
            d = px;
            return;
        }
        const uint32_t rb = ((d & 0xFF00FF) + ((((px & 0xFF00FF) - (d & 0xFF00FF)) * a) >> 8)) & 0xFF00FF;
        const uint32_t g = ((d & 0xFF00) + ((((px & 0xFF00) - (d & 0xFF00)) * a) >> 8)) & 0xFF00;
        const uint32_t da = d >> 24;
        d = rb | g | (a + ((da * (a ^ 0xFF)) >> 8)) << 24;
    }
#if TW_FORM_SSE2
    void PutFour(uint32_t* row, int x, __m128i px) const {
        auto* d = reinterpret_cast<__m128i*>(row + t.x + x);
        // Opaque and not faded (a plank's body): nothing to read.
        const __m128i opaque =
            _mm_cmpeq_epi8(_mm_or_si128(px, _mm_set1_epi32(0x00FFFFFF)), _mm_set1_epi8(-1));
        if (t.alpha == 0xFF && _mm_movemask_epi8(opaque) == 0xFFFF)
            _mm_storeu_si128(d, px);
        else
            _mm_storeu_si128(d, BlendFour(px, _mm_loadu_si128(d), t.alpha));
    }
#endif
};

template <bool ONE_COLOUR, bool TINTED, typename Sink>
void Rasterise(const FormSource& s, const FormShape& f, int outWidth, int outHeight, const Sink& sink) {
    const double radians = f.angle * 3.14159265358979323846 / 180.0;
    const double c = std::cos(radians), sn = std::sin(radians);
    const double kx = static_cast<double>(s.width) / f.width, ky = static_cast<double>(s.height) / f.height;
    const double w = f.width, h = f.height;
    const double ox = outWidth * 0.5, oy = outHeight * 0.5;
    const uint32_t tint[4] = {f.rgba & 0xFF, f.rgba >> 24, (f.rgba >> 16) & 0xFF, (f.rgba >> 8) & 0xFF};
    const uint32_t plain = MulByte((s.colour >> 16) & 0xFF, tint[1]) << 16 |
                           MulByte((s.colour >> 8) & 0xFF, tint[2]) << 8 | MulByte(s.colour & 0xFF, tint[3]);
    const uint32_t* base = s.pixels + static_cast<long>(s.y) * s.pitch + s.x;
    const uint8_t* alpha = s.alpha ? s.alpha + static_cast<long>(s.y) * s.alphaPitch + s.x : nullptr;
    const Sampler<ONE_COLOUR, TINTED, false> edge{
        base, s.pitch, s.width, s.height, plain, {tint[0], tint[1], tint[2], tint[3]}, alpha, s.alphaPitch};
    const Sampler<ONE_COLOUR, TINTED, true> inside{
        base, s.pitch, s.width, s.height, plain, {tint[0], tint[1], tint[2], tint[3]}, alpha, s.alphaPitch};
    const Lanes tintLanes{static_cast<uint16_t>(tint[3]), static_cast<uint16_t>(tint[2]),
                          static_cast<uint16_t>(tint[1]), static_cast<uint16_t>(tint[0]),
                          static_cast<uint16_t>(tint[3]), static_cast<uint16_t>(tint[2]),
                          static_cast<uint16_t>(tint[1]), static_cast<uint16_t>(tint[0])};
    // The block a texel position (16.16, inside the picture) falls in.
    const auto blockAt = [&s](int32_t su, int32_t sv) {
        return s.blocks[(((sv >> 16) + s.y) >> BLOCK_SHIFT) * static_cast<long>(s.blocksPitch) +
                        (((su >> 16) + s.x) >> BLOCK_SHIFT)];
    };
    // Positions step in 16.16 fixed point along a row: in the picture (u, v) and in its texels (su, sv).
    const auto fixed = [](double value) { return static_cast<int32_t>(std::llround(value * 65536.0)); };
    // Picture coordinates step by these per output pixel along a row (mirroring flips the sign).
    const double du = f.flipX ? -c : c, dv = f.flipY ? -sn : sn;
    const int32_t duF = fixed(du), dvF = fixed(dv), dsuF = fixed(du * kx), dsvF = fixed(dv * ky);
    const int32_t wF = fixed(w), hF = fixed(h);
    const int32_t maxSu = (s.width - 1) * WHOLE, maxSv = (s.height - 1) * WHOLE;
    const double width = outWidth;
    int firstRow = 0;
    const int endRow = sink.Rows(firstRow, outHeight);
    const bool turned = sn != 0;
    if (turned) Warm(s, alpha);
    for (int y = firstRow; y < endRow; ++y) {
        uint32_t* row = sink.Row(y);
        const double qy = y + 0.5 - oy, qx0 = 0.5 - ox;
        // Screen offset from the centre back into the upright picture (y down, turned counter-clockwise).
        double u = qx0 * c - qy * sn + w * 0.5;
        double v = qx0 * sn + qy * c + h * 0.5;
        if (f.flipX) u = w - u;
        if (f.flipY) v = h - v;
        const double su = u * kx - 0.5, sv = v * ky - 0.5;
        // Where the picture reaches (a pixel wider, for rounding; each pixel is still tested) ...
        double from = 0, to = width;
        Within(u, du, -0.5, w + 0.5, from, to);
        Within(v, dv, -0.5, h + 0.5, from, to);
        int x0 = static_cast<int>(std::clamp(std::floor(from) - 1, 0.0, width));
        int x3 = std::max(x0, static_cast<int>(std::clamp(std::ceil(to) + 1, 0.0, width)));
        sink.Clear(row, 0, x0);
        sink.Clear(row, x3, outWidth);
        sink.Clip(x0, x3);
#if TW_FORM_SSE2
        // Rows two ahead are asked for now: each row of the target is a short run the processor does not
        // see coming. Their spans differ little from this one's.
        if (turned && y + 2 < endRow) {
            const char* ahead = reinterpret_cast<const char*>(sink.Place(y + 2));
            for (long b = static_cast<long>(x0) * 4; b < static_cast<long>(x3) * 4 + 64; b += 64)
                _mm_prefetch(ahead + b, _MM_HINT_T0);
        }
#endif
        // ... and where every pixel is whole and its texels all inside (a pixel narrower).
        double inFrom = from, inTo = to;
        Within(u, du, 0.5, w - 0.5, inFrom, inTo);
        Within(v, dv, 0.5, h - 0.5, inFrom, inTo);
        // Kept off the last texel by more than the fixed-point steps can drift along a row.
        constexpr double DRIFT = 1.0 / 32;
        Within(su, du * kx, DRIFT, s.width - 1 - DRIFT, inFrom, inTo);
        Within(sv, dv * ky, DRIFT, s.height - 1 - DRIFT, inFrom, inTo);
        int x1 = static_cast<int>(std::clamp(std::ceil(inFrom) + 1, 0.0, width));
        int x2 = static_cast<int>(std::clamp(std::floor(inTo) - 1, 0.0, width));
        x1 = std::clamp(x1, x0, x3);
        x2 = std::clamp(x2, x1, x3);
        const auto edgeRun = [&](int a, int b) {
            int32_t uF = fixed(u + du * a), vF = fixed(v + dv * a);
            int32_t suF = fixed(su + du * kx * a), svF = fixed(sv + dv * ky * a);
            for (int x = a; x < b; ++x, uF += duF, vF += dvF, suF += dsuF, svF += dsvF) {
                // How much of this pixel the picture covers: a soft pixel-wide edge when turned.
                const int32_t cu = std::min(uF, wF - uF) + HALF, cv = std::min(vF, hF - vF) + HALF;
                if (cu <= 0 || cv <= 0) {
                    sink.Clear(row, x, x + 1);
                    continue;
                }
                // Held inside the picture like a stretch.
                uint32_t px = edge.At(std::clamp(suF, 0, maxSu), std::clamp(svF, 0, maxSv));
                if (cu < WHOLE || cv < WHOLE) {
                    const auto cover = static_cast<uint32_t>(
                        (static_cast<int64_t>(std::min(cu, WHOLE)) * std::min(cv, WHOLE)) >> 16);
                    const uint32_t a = ((px >> 24) * cover + HALF) >> 16;
                    px = a ? (px & 0xFFFFFF) | a << 24 : 0;
                }
                sink.Put(row, x, px);
            }
        };
        edgeRun(x0, x1);
        // Pixels a to b, whose texels all lie inside, starting at texel position (suF, svF); `opaque`: all
        // of those texels are known to be opaque.
        const auto insideRun = [&](int a, int b, int32_t suF, int32_t svF, bool opaque) {
            int x = a;
#if TW_FORM_SSE2
#if TW_FORM_AVX2
            if (mixingWidth >= 8) {
                int done = 0;
                if constexpr (!ONE_COLOUR) {
                    done = eight::OpaqueRun(base, s.pitch, suF, svF, dsuF, dsvF, b - x, TINTED, tint,
                                            sink.Place(y) + x, Sink::MOVING, sink.Fade(), !opaque);
                } else if constexpr (Sink::MOVING) {
                    if (alpha)
                        done = eight::ShadowRun(alpha, s.alphaPitch, suF, svF, dsuF, dsvF, b - x, TINTED,
                                                tint[0], plain, sink.Place(y) + x, sink.Fade());
                }
                x += done;
                suF += done * dsuF;
                svF += done * dsvF;
            }
#endif
            if (mixingWidth >= 4) {
                // Four at a time, positions stepped in lanes alongside the scalar ones for the addresses.
                const __m128i step = _mm_set1_epi32(4 * dsuF), stepV = _mm_set1_epi32(4 * dsvF);
                __m128i su4 = _mm_set_epi32(suF + 3 * dsuF, suF + 2 * dsuF, suF + dsuF, suF);
                __m128i sv4 = _mm_set_epi32(svF + 3 * dsvF, svF + 2 * dsvF, svF + dsvF, svF);
                if constexpr (!ONE_COLOUR) {
                    const __m128i tint16 = _mm_set_epi16(
                        static_cast<short>(tint[0]), static_cast<short>(tint[1]), static_cast<short>(tint[2]),
                        static_cast<short>(tint[3]), static_cast<short>(tint[0]), static_cast<short>(tint[1]),
                        static_cast<short>(tint[2]), static_cast<short>(tint[3]));
                    for (; x + 3 < b;
                         x += 4, su4 = _mm_add_epi32(su4, step), sv4 = _mm_add_epi32(sv4, stepV)) {
                        const uint32_t* t[4];
                        for (int k = 0; k < 4; ++k, suF += dsuF, svF += dsvF)
                            t[k] = base + (svF >> 16) * s.pitch + (suF >> 16);
                        const long pitch = s.pitch;
                        const __m128i p00 =
                            _mm_set_epi32(static_cast<int>(t[3][0]), static_cast<int>(t[2][0]),
                                          static_cast<int>(t[1][0]), static_cast<int>(t[0][0]));
                        const __m128i p01 =
                            _mm_set_epi32(static_cast<int>(t[3][1]), static_cast<int>(t[2][1]),
                                          static_cast<int>(t[1][1]), static_cast<int>(t[0][1]));
                        const __m128i p10 =
                            _mm_set_epi32(static_cast<int>(t[3][pitch]), static_cast<int>(t[2][pitch]),
                                          static_cast<int>(t[1][pitch]), static_cast<int>(t[0][pitch]));
                        const __m128i p11 = _mm_set_epi32(
                            static_cast<int>(t[3][pitch + 1]), static_cast<int>(t[2][pitch + 1]),
                            static_cast<int>(t[1][pitch + 1]), static_cast<int>(t[0][pitch + 1]));
                        if (!opaque) {
                            const __m128i all =
                                _mm_and_si128(_mm_and_si128(p00, p01), _mm_and_si128(p10, p11));
                            if ((_mm_movemask_epi8(_mm_cmpeq_epi8(all, _mm_set1_epi8(-1))) & 0x8888) !=
                                0x8888) {
                                sink.PutFour(row, x,
                                             MixFour<true>(p00, p01, p10, p11, su4, sv4, TINTED, tint16));
                                continue;
                            }
                        }
                        sink.PutFour(row, x, MixFour<false>(p00, p01, p10, p11, su4, sv4, TINTED, tint16));
                    }
                } else if constexpr (Sink::MOVING) {
                    if (alpha) {
                        const __m128i colour = _mm_set1_epi32(static_cast<int>(plain));
                        for (; x + 3 < b; x += 4) {
                            uint32_t a4[4];
                            for (int k = 0; k < 4; ++k, suF += dsuF, svF += dsvF) {
                                a4[k] = alpha[((svF + HALF) >> 16) * s.alphaPitch + ((suF + HALF) >> 16)];
                                if constexpr (TINTED) a4[k] = MulByte(a4[k], tint[0]);
                            }
                            if ((a4[0] | a4[1] | a4[2] | a4[3]) == 0) continue;
                            const __m128i px = _mm_or_si128(
                                colour, _mm_slli_epi32(
                                            _mm_set_epi32(static_cast<int>(a4[3]), static_cast<int>(a4[2]),
                                                          static_cast<int>(a4[1]), static_cast<int>(a4[0])),
                                            24));
                            sink.PutFour(row, x, px);
                        }
                    }
                } else {
                    // A kept shadow: its alpha mixed from four texels, as Sampler::At does.
                    const __m128i colour = _mm_set1_epi32(static_cast<int>(plain)),
                                  byte = _mm_set1_epi32(0xFF);
                    const __m128i full = _mm_set1_epi32(256), zero = _mm_setzero_si128();
                    const auto at = [&](const uint32_t* texel, long i) {
                        return alpha ? static_cast<int>(alpha[i]) : static_cast<int>(texel[i] >> 24);
                    };
                    for (; x + 3 < b;
                         x += 4, su4 = _mm_add_epi32(su4, step), sv4 = _mm_add_epi32(sv4, stepV)) {
                        int q[4][4];  // per pixel: top left, top right, bottom left, bottom right
                        for (int k = 0; k < 4; ++k, suF += dsuF, svF += dsvF) {
                            const long tx = suF >> 16, ty = svF >> 16;
                            const long i = alpha ? ty * s.alphaPitch + tx : ty * s.pitch + tx;
                            const long down = alpha ? s.alphaPitch : s.pitch;
                            q[0][k] = at(base, i), q[1][k] = at(base, i + 1);
                            q[2][k] = at(base, i + down), q[3][k] = at(base, i + down + 1);
                        }
                        const auto lane = [&q](int j) {
                            return _mm_set_epi32(q[j][3], q[j][2], q[j][1], q[j][0]);
                        };
                        const __m128i wx = _mm_and_si128(_mm_srli_epi32(su4, 8), byte);
                        const __m128i wy = _mm_and_si128(_mm_srli_epi32(sv4, 8), byte);
                        const __m128i restX = _mm_sub_epi32(full, wx);
                        // Each product is below 2^16, so the 16-bit multiply is exact in the low half.
                        const __m128i top =
                            _mm_add_epi32(_mm_mullo_epi16(lane(0), restX), _mm_mullo_epi16(lane(1), wx));
                        const __m128i bottom =
                            _mm_add_epi32(_mm_mullo_epi16(lane(2), restX), _mm_mullo_epi16(lane(3), wx));
                        // top * (256 - wy) + bottom * wy as (top << 8) + (bottom - top) * wy, modulo 2^32.
                        const __m128i wyBoth = _mm_or_si128(wy, _mm_slli_epi32(wy, 16));
                        __m128i a = _mm_srli_epi32(
                            _mm_add_epi32(_mm_add_epi32(_mm_slli_epi32(top, 8),
                                                        MulLow32(_mm_sub_epi32(bottom, top), wyBoth)),
                                          _mm_set1_epi32(1 << 15)),
                            16);
                        if constexpr (TINTED)
                            a = Div255(
                                _mm_add_epi32(_mm_mullo_epi16(a, _mm_set1_epi32(static_cast<int>(tint[0]))),
                                              _mm_set1_epi32(127)));
                        const __m128i seen = _mm_andnot_si128(_mm_cmpeq_epi32(a, zero), colour);
                        sink.PutFour(row, x, _mm_or_si128(_mm_slli_epi32(a, 24), seen));
                    }
                }
            }
#endif
            if constexpr (!ONE_COLOUR) {
                // Two at a time where all eight texels are opaque (a plank's body).
                for (; x + 1 < b; x += 2, suF += 2 * dsuF, svF += 2 * dsvF) {
                    const int32_t suB = suF + dsuF, svB = svF + dsvF;
                    const uint32_t* a0 = base + (svF >> 16) * s.pitch + (suF >> 16);
                    const uint32_t* b0 = base + (svB >> 16) * s.pitch + (suB >> 16);
                    const uint32_t p[8] = {a0[0], a0[1], a0[s.pitch], a0[s.pitch + 1],
                                           b0[0], b0[1], b0[s.pitch], b0[s.pitch + 1]};
                    if (!opaque && (p[0] & p[1] & p[2] & p[3] & p[4] & p[5] & p[6] & p[7]) >> 24 != 0xFF) {
                        sink.Put(row, x, inside.At(suF, svF));
                        sink.Put(row, x + 1, inside.At(suB, svB));
                        continue;
                    }
                    uint32_t two[2];
                    MixTwo(p, (suF >> 8) & 0xFF, (suB >> 8) & 0xFF, (svF >> 8) & 0xFF, (svB >> 8) & 0xFF,
                           TINTED, tintLanes, two);
                    sink.Put(row, x, two[0]);
                    sink.Put(row, x + 1, two[1]);
                }
            }
            if constexpr (ONE_COLOUR && Sink::MOVING) {
                // A soft shadow in motion: the nearest texel's alpha shows no difference and costs a quarter.
                if (alpha) {
                    for (; x < b; ++x, suF += dsuF, svF += dsvF) {
                        uint32_t a = alpha[((svF + HALF) >> 16) * s.alphaPitch + ((suF + HALF) >> 16)];
                        if constexpr (TINTED) a = MulByte(a, tint[0]);
                        if (a) sink.Put(row, x, a << 24 | plain);
                    }
                }
            }
            for (; x < b; ++x, suF += dsuF, svF += dsvF)
                sink.Put(row, x, inside.At(suF, svF));
        };
        int32_t suF = fixed(su + du * kx * x1), svF = fixed(sv + dv * ky * x1);
        if (!s.blocks) {
            insideRun(x1, x2, suF, svF, false);
        } else {
            // In runs of one kind of block: clear ones cost nothing but the look-up.
            constexpr int32_t BLOCK = 1 << (16 + BLOCK_SHIFT);
            if (std::abs(dsuF) <= BLOCK && std::abs(dsvF) <= BLOCK) {
                BlockAxis across(suF, dsuF, s.x), down(svF, dsvF, s.y);
                const int count = x2 - x1;
                for (int i = 0; i < count;) {
                    const uint8_t block =
                        s.blocks[static_cast<long>(down.block) * s.blocksPitch + across.block];
                    int end = i;
                    do {
                        end =
                            static_cast<int>(std::min({across.next, down.next, static_cast<int64_t>(count)}));
                        if (end >= count) break;
                        if (across.next == end) across.Cross();
                        if (down.next == end) down.Cross();
                    } while (s.blocks[static_cast<long>(down.block) * s.blocksPitch + across.block] == block);
                    if (block == BLOCK_CLEAR)
                        sink.Clear(row, x1 + i, x1 + end);
                    else
                        insideRun(x1 + i, x1 + end, suF + i * dsuF, svF + i * dsvF, block == BLOCK_OPAQUE);
                    i = end;
                }
            } else {
                // Shrunk past a block a pixel: blocks are stepped over, each counted afresh.
                for (int x = x1; x < x2;) {
                    const uint8_t block = blockAt(suF, svF);
                    int end = x;
                    int32_t endU = suF, endV = svF;
                    do {
                        const int n = BlockRun(endU, dsuF, s.x, BlockRun(endV, dsvF, s.y, x2 - end));
                        end += n;
                        endU += n * dsuF;
                        endV += n * dsvF;
                    } while (end < x2 && blockAt(endU, endV) == block);
                    if (block == BLOCK_CLEAR)
                        sink.Clear(row, x, end);
                    else
                        insideRun(x, end, suF, svF, block == BLOCK_OPAQUE);
                    x = end;
                    suF = endU;
                    svF = endV;
                }
            }
        }
        edgeRun(x2, x3);
    }
}

template <typename Sink>
void RasteriseInto(const FormSource& s, const FormShape& f, int outWidth, int outHeight, const Sink& sink) {
    const bool tinted = f.rgba != 0xFFFFFFFF;
    if (s.oneColour)
        tinted ? Rasterise<true, true>(s, f, outWidth, outHeight, sink)
               : Rasterise<true, false>(s, f, outWidth, outHeight, sink);
    else
        tinted ? Rasterise<false, true>(s, f, outWidth, outHeight, sink)
               : Rasterise<false, false>(s, f, outWidth, outHeight, sink);
}

// A copied picture's pixels onto the frame with the sums SDL's software blit uses for them, which are not
// those of a form blended straight on. Unfaded: each channel (s * a >> 8) + (d * (255 - a) >> 8), the source
// alpha taken times 255; opaque is copied, clear leaves the pixel.
uint32_t CopyOne(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 0xFF) return s;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t m = shift == 24 ? 0xFF : a;
        out |= (((s >> shift & 0xFF) * m >> 8) + ((d >> shift & 0xFF) * (a ^ 0xFF) >> 8)) << shift;
    }
    return out;
}

// Faded: the alpha times the fade / 255, colour weighed by it unless opaque, then c + (255 - a) * d / 255.
uint32_t CopyFaded(uint32_t s, uint32_t d, uint32_t fade) {
    const uint32_t a = (s >> 24) * fade / 255;
    uint32_t out = (a + (255 - a) * (d >> 24) / 255) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t c = s >> shift & 0xFF;
        if (a < 255) c = c * a / 255;
        out |= (c + (255 - a) * (d >> shift & 0xFF) / 255) << shift;
    }
    return out;
}

#if TW_FORM_SSE2
// CopyOne on two pixels' channels in 16-bit lanes.
[[gnu::always_inline]] inline __m128i CopyTwo(__m128i s, __m128i d) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m128i m = _mm_or_si128(a, _mm_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0));
    const __m128i inv = _mm_xor_si128(a, _mm_set1_epi16(0xFF));
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, m), 8), _mm_srli_epi16(_mm_mullo_epi16(d, inv), 8));
}

[[gnu::always_inline]] inline __m128i CopyFour(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i mixed = _mm_packus_epi16(CopyTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                           CopyTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    const __m128i a = _mm_srli_epi32(s, 24);
    const __m128i clear = _mm_cmpeq_epi32(a, zero), whole = _mm_cmpeq_epi32(a, _mm_set1_epi32(0xFF));
    const __m128i out = _mm_or_si128(_mm_and_si128(whole, s), _mm_andnot_si128(whole, mixed));
    return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out));
}

// CopyFaded on two pixels' channels in 16-bit lanes, the fade in every lane.
[[gnu::always_inline]] inline __m128i FadeTwo(__m128i s, __m128i d, __m128i fade) {
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i a = Div255(_mm_mullo_epi16(_mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF), fade));
    // Opaque after the fade needs no case of its own: c * 255 / 255 is c.
    const __m128i c = _mm_or_si128(_mm_and_si128(alphaLanes, a),
                                   _mm_andnot_si128(alphaLanes, Div255(_mm_mullo_epi16(s, a))));
    const __m128i inv = _mm_xor_si128(a, _mm_set1_epi16(0xFF));
    return _mm_add_epi16(c, Div255(_mm_mullo_epi16(d, inv)));
}
#endif

#if TW_FORM_AVX2
[[gnu::target("avx2")]] inline __m256i CopyTwoWide(__m256i s, __m256i d) {
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m256i m = _mm256_or_si256(a, _mm256_set_epi16(0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0));
    const __m256i inv = _mm256_xor_si256(a, _mm256_set1_epi16(0xFF));
    return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s, m), 8),
                            _mm256_srli_epi16(_mm256_mullo_epi16(d, inv), 8));
}

// Unfaded copies eight at a time: as many pixels as there are whole eights in `count`, which is returned.
[[gnu::target("avx2")]] int CopyRowEight(const uint32_t* from, uint32_t* to, int count) {
    const __m256i zero = _mm256_setzero_si256(), byte = _mm256_set1_epi32(0xFF);
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + x));
        // Clear runs (a turned plank's corners) leave the frame unread and unwritten.
        if (_mm256_testz_si256(s, alphaMask)) continue;
        auto* at = reinterpret_cast<__m256i*>(to + x);
        const __m256i a = _mm256_srli_epi32(s, 24);
        const __m256i whole = _mm256_cmpeq_epi32(a, byte);
        // Opaque runs (a plank's body) need nothing of the frame.
        if (_mm256_movemask_epi8(whole) == -1) {
            _mm256_storeu_si256(at, s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(at);
        const __m256i mixed =
            _mm256_packus_epi16(CopyTwoWide(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero)),
                                CopyTwoWide(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero)));
        const __m256i clear = _mm256_cmpeq_epi32(a, zero);
        const __m256i out = _mm256_or_si256(_mm256_and_si256(whole, s), _mm256_andnot_si256(whole, mixed));
        _mm256_storeu_si256(at, _mm256_or_si256(_mm256_and_si256(clear, d), _mm256_andnot_si256(clear, out)));
    }
    return x;
}
#endif

void CopyRow(const uint32_t* from, uint32_t* to, int count) {
    int x = 0;
#if TW_FORM_AVX2
    if (mixingWidth >= 8) x = CopyRowEight(from, to, count);
#endif
#if TW_FORM_SSE2
    if (mixingWidth >= 4) {
        const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
        for (; x + 4 <= count; x += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), _mm_setzero_si128())) == 0xFFFF)
                continue;
            auto* at = reinterpret_cast<__m128i*>(to + x);
            _mm_storeu_si128(at, CopyFour(s, _mm_loadu_si128(at)));
        }
    }
#endif
    for (; x < count; ++x)
        to[x] = CopyOne(from[x], to[x]);
}

void FadeRow(const uint32_t* from, uint32_t* to, int count, uint32_t fade) {
    int x = 0;
#if TW_FORM_SSE2
    if (mixingWidth >= 4) {
        const __m128i zero = _mm_setzero_si128(), fades = _mm_set1_epi16(static_cast<short>(fade));
        for (; x + 4 <= count; x += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
            auto* at = reinterpret_cast<__m128i*>(to + x);
            const __m128i d = _mm_loadu_si128(at);
            _mm_storeu_si128(at, _mm_packus_epi16(
                                     FadeTwo(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), fades),
                                     FadeTwo(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), fades)));
        }
    }
#endif
    for (; x < count; ++x)
        to[x] = CopyFaded(from[x], to[x], fade);
}

}  // namespace

void RasteriseForm(const FormSource& s, const FormShape& f, uint32_t* out, int outWidth, int outHeight) {
    RasteriseInto(s, f, outWidth, outHeight, Store{out, outWidth});
}

void RasteriseFormRows(const FormSource& s, const FormShape& f, uint32_t* out, int outWidth, int outHeight,
                       int fromRow, int toRow, int outPitch) {
    RasteriseInto(s, f, outWidth, outHeight,
                  Store{out, outPitch > 0 ? outPitch : outWidth, std::max(fromRow, 0), toRow});
}

int SetMixingWidth(int pixels) {
    const int was = mixingWidth;
    mixingWidth = std::min(pixels >= 8 ? 8 : pixels >= 4 ? 4 : 1, WidestMixing());
    return was;
}

void BlendForm(const FormSource& s, const FormShape& f, int outWidth, int outHeight,
               const FormTarget& target) {
    if (target.alpha == 0) return;
    RasteriseInto(s, f, outWidth, outHeight, Blend{target});
}

void CopyPicture(const uint32_t* pixels, int pitch, int width, int height, const FormTarget& t, bool blend) {
    if (blend && t.alpha == 0) return;
    const int x0 = std::max(0, -t.x), x1 = std::min(width, t.width - t.x);
    const int y0 = std::max(0, -t.y), y1 = std::min(height, t.height - t.y);
    if (x0 >= x1) return;
    for (int y = y0; y < y1; ++y) {
        const uint32_t* from = pixels + static_cast<long>(y) * pitch + x0;
        uint32_t* to = t.pixels + static_cast<long>(t.y + y) * t.pitch + t.x + x0;
        if (blend && t.alpha < 255)
            FadeRow(from, to, x1 - x0, t.alpha);
        else if (blend)
            CopyRow(from, to, x1 - x0);
        else
            std::memcpy(to, from, static_cast<std::size_t>(x1 - x0) * 4);
    }
}

void BlendScaledPicture(const uint32_t* pixels, int pitch, int width, int height, const FormTarget& t) {
    const int x0 = std::max(0, -t.x), x1 = std::min(width, t.width - t.x);
    const int y0 = std::max(0, -t.y), y1 = std::min(height, t.height - t.y);
    for (int y = y0; y < y1; ++y) {
        const uint32_t* from = pixels + static_cast<long>(y) * pitch;
        uint32_t* to = t.pixels + static_cast<long>(t.y + y) * t.pitch + t.x;
        for (int x = x0; x < x1; ++x) {
            const uint32_t s = from[x];
            const uint32_t a = s >> 24;
            if (a == 255) {
                to[x] = s;
                continue;
            }
            if (a == 0) continue;
            const uint32_t d = to[x], k = 255 - a;
            const uint32_t r = ((s >> 16) & 255) * a / 255 + ((d >> 16) & 255) * k / 255;
            const uint32_t g = ((s >> 8) & 255) * a / 255 + ((d >> 8) & 255) * k / 255;
            const uint32_t b = (s & 255) * a / 255 + (d & 255) * k / 255;
            to[x] = (a + (d >> 24) * k / 255) << 24 | r << 16 | g << 8 | b;
        }
    }
}

}  // namespace Platform
