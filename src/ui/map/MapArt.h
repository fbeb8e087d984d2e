// The map's pictures, drawn in code: each template's scenery with the path that joins its nodes, and the
// ground under the first chunk.
#pragma once

#include <memory>

#include "ui/map/MapData.h"

namespace Platform {
class Texture;
}

namespace Tallowick::MapArt {

constexpr int WIDTH = 540;  // drawing units across a chunk
constexpr int START_HEIGHT = 240;
constexpr int START_SIGN_Y = 52;  // the start sign's middle, down from the ground's top edge

// Rasterised `pixels` wide, the width they are drawn at: a picture scaled on every frame costs the software
// renderer most of the frame.
std::shared_ptr<Platform::Texture> ChunkBackground(const MapChunkTemplate& t, int pixels);
std::shared_ptr<Platform::Texture> StartGround(int pixels);

}  // namespace Tallowick::MapArt
