// SVG to RGBA through SDL_image's rasteriser; the surface is converted and copied row by row.
#include "platform/render/SvgRaster.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace Platform {

// Every failure returns before rgba is resized, so the caller's old bytes stay as they were. The
// error text is written on failure only and is not cleared on success.
bool RasteriseSvg(std::string_view svg, int width, int height, std::vector<uint8_t>& rgba,
                  std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (width <= 0 || height <= 0) return fail("the size is not positive");
    if (svg.find("<svg") == std::string_view::npos || svg.find("</svg>") == std::string_view::npos)
        return fail("the text is not a whole SVG document");
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return fail(SDL_GetError());
    SDL_Surface* loaded = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    if (!loaded) return fail(IMG_GetError());
    // RGBA32 names the byte order R, G, B, A in memory on any machine, which is what the caller is
    // promised.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!converted) return fail(SDL_GetError());
    // The loader keeps the drawing's proportions, so a square drawing asked for at 200x100 comes
    // out smaller than asked and is refused here.
    if (converted->w != width || converted->h != height) {
        std::string why =
            "rasterised to " + std::to_string(converted->w) + "x" + std::to_string(converted->h);
        SDL_FreeSurface(converted);
        return fail(why);
    }
    rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // A packed row is 40 bytes for a width of 10, but the surface's pitch may be larger, so one
    // copy of the whole block could carry padding into the picture.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + row * static_cast<std::size_t>(y),
                    static_cast<const uint8_t*>(converted->pixels) +
                        static_cast<std::ptrdiff_t>(y) * converted->pitch,
                    row);
    SDL_FreeSurface(converted);
    return true;
}

}  // namespace Platform
