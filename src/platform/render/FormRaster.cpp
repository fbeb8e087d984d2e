#include "platform/render/FormRaster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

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

namespace {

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

// One source texel position (16.16, texel centres on whole numbers) mixed from its four neighbours.
// Inside, the right and lower neighbours exist; at the edges they are held at the last texel.
template <bool ONE_COLOUR, bool TINTED, bool INSIDE>
struct Sampler {
    const uint32_t* base;
    long pitch;
    int width, height;
    uint32_t plain;  // the one colour, tinted
    uint32_t tint[4];

    uint32_t At(int32_t su, int32_t sv) const {
        const int tx = su >> 16, ty = sv >> 16;
        const int tx1 = INSIDE || tx + 1 < width ? tx + 1 : tx, ty1 = INSIDE || ty + 1 < height ? ty + 1 : ty;
        const auto wx = static_cast<uint32_t>(su >> 8) & 0xFF, wy = static_cast<uint32_t>(sv >> 8) & 0xFF;
        const uint32_t* r0 = base + ty * pitch;
        const uint32_t* r1 = base + ty1 * pitch;
        const uint32_t p0 = r0[tx], p1 = r0[tx1], p2 = r1[tx], p3 = r1[tx1];
        if constexpr (ONE_COLOUR) {
            const uint32_t top = (p0 >> 24) * (256 - wx) + (p1 >> 24) * wx;
            const uint32_t bottom = (p2 >> 24) * (256 - wx) + (p3 >> 24) * wx;
            uint32_t a = (top * (256 - wy) + bottom * wy + (1u << 15)) >> 16;
            if constexpr (TINTED) a = MulByte(a, tint[0]);
            return a ? a << 24 | plain : 0;
        } else {
            // Clear all round: nothing to mix (most of a turned plank's box).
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

// Where the made pixels go: into a tightly packed form (clear where the picture is not), or blended
// straight onto a picture at an offset (nothing written where the form is clear).
struct Store {
    static constexpr bool MOVING = false;
    uint32_t* out;
    int width;
    int Rows(int& first, int height) const {
        first = 0;
        return height;
    }
    uint32_t* Row(int y) const { return out + static_cast<long>(y) * width; }
    void Clip(int& from, int& to) const { to = std::max(from, to); }
    void Clear(uint32_t* row, int from, int to) const { std::fill(row + from, row + to, 0u); }
    void Put(uint32_t* row, int x, uint32_t px) const { row[x] = px; }
};

struct Blend {
    static constexpr bool MOVING = true;
    FormTarget t;
    int Rows(int& first, int height) const {
        first = std::max(0, -t.y);
        return std::min(height, t.height - t.y);
    }
    uint32_t* Row(int y) const { return t.pixels + static_cast<long>(t.y + y) * t.pitch; }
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
    const Sampler<ONE_COLOUR, TINTED, false> edge{base,     s.pitch, s.width,
                                                  s.height, plain,   {tint[0], tint[1], tint[2], tint[3]}};
    const Sampler<ONE_COLOUR, TINTED, true> inside{base,     s.pitch, s.width,
                                                   s.height, plain,   {tint[0], tint[1], tint[2], tint[3]}};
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
        int32_t suF = fixed(su + du * kx * x1), svF = fixed(sv + dv * ky * x1);
        int x = x1;
        if constexpr (!ONE_COLOUR) {
            // Two at a time where all eight texels are opaque (a plank's body).
            const Lanes tintLanes{static_cast<uint16_t>(tint[3]), static_cast<uint16_t>(tint[2]),
                                  static_cast<uint16_t>(tint[1]), static_cast<uint16_t>(tint[0]),
                                  static_cast<uint16_t>(tint[3]), static_cast<uint16_t>(tint[2]),
                                  static_cast<uint16_t>(tint[1]), static_cast<uint16_t>(tint[0])};
            for (; x + 1 < x2; x += 2, suF += 2 * dsuF, svF += 2 * dsvF) {
                const int32_t suB = suF + dsuF, svB = svF + dsvF;
                const uint32_t* a0 = base + (svF >> 16) * s.pitch + (suF >> 16);
                const uint32_t* b0 = base + (svB >> 16) * s.pitch + (suB >> 16);
                const uint32_t p[8] = {a0[0], a0[1], a0[s.pitch], a0[s.pitch + 1],
                                       b0[0], b0[1], b0[s.pitch], b0[s.pitch + 1]};
                if ((p[0] & p[1] & p[2] & p[3] & p[4] & p[5] & p[6] & p[7]) >> 24 != 0xFF) {
                    sink.Put(row, x, inside.At(suF, svF));
                    sink.Put(row, x + 1, inside.At(suB, svB));
                    continue;
                }
                uint32_t two[2];
                MixTwo(p, (suF >> 8) & 0xFF, (suB >> 8) & 0xFF, (svF >> 8) & 0xFF, (svB >> 8) & 0xFF, TINTED,
                       tintLanes, two);
                sink.Put(row, x, two[0]);
                sink.Put(row, x + 1, two[1]);
            }
        }
        if constexpr (ONE_COLOUR && Sink::MOVING) {
            // A soft shadow in motion: the nearest texel's alpha shows no difference and costs a quarter.
            if (s.alpha) {
                const uint8_t* alpha = s.alpha + static_cast<long>(s.y) * s.alphaPitch + s.x;
                for (; x < x2; ++x, suF += dsuF, svF += dsvF) {
                    uint32_t a = alpha[((svF + HALF) >> 16) * s.alphaPitch + ((suF + HALF) >> 16)];
                    if constexpr (TINTED) a = MulByte(a, tint[0]);
                    if (a) sink.Put(row, x, a << 24 | plain);
                }
            }
        }
        for (; x < x2; ++x, suF += dsuF, svF += dsvF)
            sink.Put(row, x, inside.At(suF, svF));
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

}  // namespace

void RasteriseForm(const FormSource& s, const FormShape& f, uint32_t* out, int outWidth, int outHeight) {
    RasteriseInto(s, f, outWidth, outHeight, Store{out, outWidth});
}

void BlendForm(const FormSource& s, const FormShape& f, int outWidth, int outHeight,
               const FormTarget& target) {
    if (target.alpha == 0) return;
    RasteriseInto(s, f, outWidth, outHeight, Blend{target});
}

}  // namespace Platform
