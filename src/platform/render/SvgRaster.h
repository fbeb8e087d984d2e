// Rasterises SVG text into straight-alpha RGBA bytes in memory, with no renderer or window needed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// Fills `rgba` with width * height * 4 bytes, rows from the top. False (and `error` set) when the text
// could not be rasterised or came out at another size.
bool RasteriseSvg(std::string_view svg, int width, int height, std::vector<uint8_t>& rgba,
                  std::string* error = nullptr);

}  // namespace Platform
