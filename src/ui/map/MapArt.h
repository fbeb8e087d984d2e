// The map's pictures, drawn in code: each template's scenery with the path that joins its nodes, and the
// ground under the first chunk.
#pragma once

#include <memory>

#include "ui/map/MapData.h"

namespace Platform {
class Texture;
}

namespace Tallowick::MapArt {

constexpr int WIDTH = 540;  // texture pixels across a chunk
constexpr int START_HEIGHT = 240;
constexpr int START_SIGN_Y = 52;  // the start sign's middle, down from the ground's top edge

std::shared_ptr<Platform::Texture> ChunkBackground(const MapChunkTemplate& t);
std::shared_ptr<Platform::Texture> StartGround();

}  // namespace Tallowick::MapArt
