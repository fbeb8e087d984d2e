#include "platform/render/FormRaster.h"

#include <algorithm>
#include <array>
#include <cmath>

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
uint32_t Lerp(uint32_t a, uint32_t b, uint32_t w) {
    return ((a * (256 - w) + b * w + 0x800080) >> 8) & 0xFF00FF;
}

uint32_t Bilinear(uint32_t p0, uint32_t p1, uint32_t p2, uint32_t p3, uint32_t wx, uint32_t wy) {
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

void RasteriseForm(const FormSource& s, const FormShape& f, uint32_t* out, int outWidth, int outHeight) {
    const double radians = f.angle * 3.14159265358979323846 / 180.0;
    const float c = static_cast<float>(std::cos(radians));
    const float sn = static_cast<float>(std::sin(radians));
    const float kx = static_cast<float>(s.width) / static_cast<float>(f.width);
    const float ky = static_cast<float>(s.height) / static_cast<float>(f.height);
    const float w = static_cast<float>(f.width), h = static_cast<float>(f.height);
    const float maxX = static_cast<float>(s.width - 1), maxY = static_cast<float>(s.height - 1);
    const uint32_t tint[4] = {f.rgba & 0xFF, f.rgba >> 24, (f.rgba >> 16) & 0xFF, (f.rgba >> 8) & 0xFF};
    const bool tinted = f.rgba != 0xFFFFFFFF;
    const float ox = outWidth * 0.5f, oy = outHeight * 0.5f;
    const uint32_t* base = s.pixels + static_cast<long>(s.y) * s.pitch + s.x;
    const long pitch = s.pitch;
    // Picture coordinates step by these per output pixel along a row (mirroring flips the sign).
    const float du = f.flipX ? -c : c, dv = f.flipY ? -sn : sn;
    for (int y = 0; y < outHeight; ++y) {
        uint32_t* row = out + static_cast<long>(y) * outWidth;
        const float qy = static_cast<float>(y) + 0.5f - oy;
        const float qx0 = 0.5f - ox;
        // Screen offset from the centre back into the upright picture (y down, turned counter-clockwise).
        float u = qx0 * c - qy * sn + w * 0.5f;
        float v = qx0 * sn + qy * c + h * 0.5f;
        if (f.flipX) u = w - u;
        if (f.flipY) v = h - v;
        for (int x = 0; x < outWidth; ++x, u += du, v += dv) {
            // How much of this pixel the picture covers: whole inside, a soft pixel-wide edge when turned.
            const float cu = std::min(u, w - u) + 0.5f, cv = std::min(v, h - v) + 0.5f;
            if (cu <= 0 || cv <= 0) {
                row[x] = 0;
                continue;
            }
            // Source texel space, texel centres on whole numbers, held inside the picture like a stretch.
            const float sx = std::clamp(u * kx - 0.5f, 0.0f, maxX);
            const float sy = std::clamp(v * ky - 0.5f, 0.0f, maxY);
            const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
            const int x1 = x0 + 1 < s.width ? x0 + 1 : x0, y1 = y0 + 1 < s.height ? y0 + 1 : y0;
            const auto wx = static_cast<uint32_t>((sx - static_cast<float>(x0)) * 256.0f);
            const auto wy = static_cast<uint32_t>((sy - static_cast<float>(y0)) * 256.0f);
            const uint32_t* r0 = base + y0 * pitch;
            const uint32_t* r1 = base + y1 * pitch;
            uint32_t p0 = r0[x0], p1 = r0[x1], p2 = r1[x0], p3 = r1[x1];
            if ((p0 & p1 & p2 & p3) >> 24 != 0xFF) {
                p0 = Premultiply(p0);
                p1 = Premultiply(p1);
                p2 = Premultiply(p2);
                p3 = Premultiply(p3);
            }
            uint32_t px = Unpremultiply(Bilinear(p0, p1, p2, p3, wx, wy));
            if (cu < 1 || cv < 1) {
                const float cover = std::min(cu, 1.0f) * std::min(cv, 1.0f);
                px = (px & 0xFFFFFF) | static_cast<uint32_t>(static_cast<float>(px >> 24) * cover + 0.5f)
                                           << 24;
            }
            if (tinted && px) {
                const auto mul = [](uint32_t value, uint32_t t) { return (value * t + 127) / 255; };
                px = mul(px >> 24, tint[0]) << 24 | mul((px >> 16) & 0xFF, tint[1]) << 16 |
                     mul((px >> 8) & 0xFF, tint[2]) << 8 | mul(px & 0xFF, tint[3]);
            }
            row[x] = px;
        }
    }
}

}  // namespace Platform
