#include "platform/render/QuadRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/FormRaster.h"

namespace Platform {

namespace {

// The columns of a row where start + step * x lies in [0, limit), widened by a pixel each side: every pixel
// is still tested, this only keeps the walk short.
void Within(double start, double step, double limit, double& from, double& to) {
    if (std::fabs(step) < 1e-12) {
        if (start < -1 || start > limit + 1) to = from;
        return;
    }
    double a = (0 - start) / step, b = (limit - start) / step;
    if (a > b) std::swap(a, b);
    from = std::max(from, a - 1);
    to = std::min(to, b + 1);
}

// SDL's software geometry with a colour and blending: the texel modulated, weighed by its alpha, then
// c + (255 - a) * d / 255 per channel.
inline uint32_t Mix(const uint8_t* texel, uint32_t r, uint32_t g, uint32_t b, uint32_t a, uint32_t d) {
    const uint32_t sa = texel[3] * a / 255;
    uint32_t sr = texel[0] * r / 255, sg = texel[1] * g / 255, sb = texel[2] * b / 255;
    if (sa < 255) {
        sr = sr * sa / 255;
        sg = sg * sa / 255;
        sb = sb * sa / 255;
    }
    const uint32_t k = 255 - sa;
    const uint32_t outA = sa + k * (d >> 24) / 255;
    const uint32_t outR = sr + k * ((d >> 16) & 0xFF) / 255;
    const uint32_t outG = sg + k * ((d >> 8) & 0xFF) / 255;
    const uint32_t outB = sb + k * (d & 0xFF) / 255;
    return outA << 24 | outR << 16 | outG << 8 | outB;
}

}  // namespace

void BlendQuads(const uint8_t* rgba, int width, int height, const BlendQuad* quads, int count,
                const FormTarget& t) {
    if (!rgba || width <= 0 || height <= 0) return;
    const int32_t limitU = width << 16, limitV = height << 16;
    for (int i = 0; i < count; ++i) {
        const BlendQuad& q = quads[i];
        if (q.a == 0) continue;
        const double det = static_cast<double>(q.ux) * q.vy - static_cast<double>(q.uy) * q.vx;
        if (std::fabs(det) < 1e-6) continue;
        const double xs[4] = {q.x, q.x + q.ux, q.x + q.vx, q.x + q.ux + q.vx};
        const double ys[4] = {q.y, q.y + q.uy, q.y + q.vy, q.y + q.uy + q.vy};
        const double left = *std::min_element(xs, xs + 4), right = *std::max_element(xs, xs + 4);
        const double top = *std::min_element(ys, ys + 4), bottom = *std::max_element(ys, ys + 4);
        const int x0 = std::max(0, static_cast<int>(std::floor(left)));
        const int x1 = std::min(t.width, static_cast<int>(std::ceil(right)));
        const int y0 = std::max(0, static_cast<int>(std::floor(top)));
        const int y1 = std::min(t.height, static_cast<int>(std::ceil(bottom)));
        if (x0 >= x1 || y0 >= y1) continue;
        // Texel positions from a pixel's centre: u along the top edge, v down the left one.
        const double ku = width / det, kv = height / det;
        const double duX = q.vy * ku, dvX = -q.uy * kv;
        const double duY = -q.vx * ku, dvY = q.ux * kv;
        const int32_t stepU = static_cast<int32_t>(std::lround(duX * 65536.0));
        const int32_t stepV = static_cast<int32_t>(std::lround(dvX * 65536.0));
        const uint32_t solid = 0xFF000000u | uint32_t{q.r} << 16 | uint32_t{q.g} << 8 | q.b;
        // As SDL: a pixel is in when its centre is, and takes the texel under its top-left corner.
        const auto halfU = static_cast<int32_t>(std::lround((duX + duY) * 32768.0));
        const auto halfV = static_cast<int32_t>(std::lround((dvX + dvY) * 32768.0));
        for (int y = y0; y < y1; ++y) {
            const double cx = x0 - q.x, cy = y - q.y;
            const double u = cx * duX + cy * duY, v = cx * dvX + cy * dvY;
            double from = 0, to = x1 - x0;
            Within(u, duX, width, from, to);
            Within(v, dvX, height, from, to);
            const int a = std::max(0, static_cast<int>(std::floor(from)));
            const int b = std::min(x1 - x0, static_cast<int>(std::ceil(to)));
            if (a >= b) continue;
            int32_t uF = static_cast<int32_t>(std::lround((u + duX * a) * 65536.0));
            int32_t vF = static_cast<int32_t>(std::lround((v + dvX * a) * 65536.0));
            uint32_t* row = t.pixels + static_cast<long>(y) * t.pitch + x0;
            for (int x = a; x < b; ++x, uF += stepU, vF += stepV) {
                const int32_t cu = uF + halfU, cv = vF + halfV;
                if (cu < 0 || cv < 0 || cu >= limitU || cv >= limitV) continue;
                const int tx = std::clamp(uF >> 16, 0, width - 1), ty = std::clamp(vF >> 16, 0, height - 1);
                const uint8_t* texel = rgba + (static_cast<long>(ty) * width + tx) * 4;
                if (texel[3] == 0) continue;
                uint32_t white;
                std::memcpy(&white, texel, 4);
                // White and opaque under an unfaded colour (most of a particle): the colour itself.
                if (white == 0xFFFFFFFF && q.a == 255)
                    row[x] = solid;
                else
                    row[x] = Mix(texel, q.r, q.g, q.b, q.a, row[x]);
            }
        }
    }
}

}  // namespace Platform
