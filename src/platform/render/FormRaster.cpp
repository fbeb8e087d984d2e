#include "platform/render/FormRaster.h"

#include <cmath>

namespace Platform {

void RasteriseForm(const FormSource& s, const FormShape& f, uint32_t* out, int outWidth, int outHeight) {
    const double radians = f.angle * 3.14159265358979323846 / 180.0;
    const float c = static_cast<float>(std::cos(radians));
    const float sn = static_cast<float>(std::sin(radians));
    const float kx = static_cast<float>(s.width) / static_cast<float>(f.width);
    const float ky = static_cast<float>(s.height) / static_cast<float>(f.height);
    const float w = static_cast<float>(f.width), h = static_cast<float>(f.height);
    const float tintR = static_cast<float>(f.rgba >> 24) / 255.0f;
    const float tintG = static_cast<float>((f.rgba >> 16) & 0xFF) / 255.0f;
    const float tintB = static_cast<float>((f.rgba >> 8) & 0xFF) / 255.0f;
    const float tintA = static_cast<float>(f.rgba & 0xFF) / 255.0f;
    const float ox = outWidth * 0.5f, oy = outHeight * 0.5f;
    const auto texel = [&s](int x, int y) -> uint32_t {
        if (x < 0 || y < 0 || x >= s.width || y >= s.height) return 0;
        return s.pixels[static_cast<long>(s.y + y) * s.pitch + s.x + x];
    };
    for (int y = 0; y < outHeight; ++y) {
        uint32_t* row = out + static_cast<long>(y) * outWidth;
        const float qy = static_cast<float>(y) + 0.5f - oy;
        for (int x = 0; x < outWidth; ++x) {
            const float qx = static_cast<float>(x) + 0.5f - ox;
            // Screen offset from the centre back into the upright picture (y down, turned counter-clockwise).
            float u = qx * c - qy * sn + w * 0.5f;
            float v = qx * sn + qy * c + h * 0.5f;
            if (u <= -1 || v <= -1 || u >= w + 1 || v >= h + 1) {
                row[x] = 0;
                continue;
            }
            if (f.flipX) u = w - u;
            if (f.flipY) v = h - v;
            const float sx = u * kx - 0.5f, sy = v * ky - 0.5f;
            const float fx0 = std::floor(sx), fy0 = std::floor(sy);
            const int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
            const float fx = sx - fx0, fy = sy - fy0;
            const uint32_t p[4] = {texel(x0, y0), texel(x0 + 1, y0), texel(x0, y0 + 1), texel(x0 + 1, y0 + 1)};
            const float wt[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
            float a = 0, r = 0, g = 0, b = 0;
            for (int i = 0; i < 4; ++i) {
                const float wa = wt[i] * static_cast<float>(p[i] >> 24);
                a += wa;
                r += wa * static_cast<float>((p[i] >> 16) & 0xFF);
                g += wa * static_cast<float>((p[i] >> 8) & 0xFF);
                b += wa * static_cast<float>(p[i] & 0xFF);
            }
            if (a < 0.5f) {
                row[x] = 0;
                continue;
            }
            const float inv = 1.0f / a;
            const auto byte = [](float v) { return static_cast<uint32_t>(v + 0.5f); };
            row[x] = byte(a * tintA) << 24 | byte(r * inv * tintR) << 16 | byte(g * inv * tintG) << 8 |
                     byte(b * inv * tintB);
        }
    }
}

}  // namespace Platform
