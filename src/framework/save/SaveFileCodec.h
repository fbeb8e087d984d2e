// The save file's byte layout: the root object graph as an MS-NRBF stream with the game's type names.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "framework/save/SaveImage.h"

namespace Tallowick::SaveFileCodec {

inline constexpr std::string_view LIBRARY =
    "Tallowick, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view ROOT_CLASS = "Tallowick.GlobalSave";
inline constexpr std::string_view CONTAINER_CLASS = "Tallowick.SavedDataContainer";
inline constexpr std::string_view CONTAINER_ARRAY_CLASS = "Tallowick.SavedDataContainer[]";
inline constexpr std::string_view LIST_CLASS =
    "System.Collections.Generic.List`1[[Tallowick.SavedDataContainer, Tallowick, Version=0.0.0.0, "
    "Culture=neutral, PublicKeyToken=null]]";

// Laid out as the reference serializer lays out this graph: breadth first, metadata once per class.
std::vector<uint8_t> Encode(const SaveImage& image);
// Throws Nrbf::Error (what and where) for anything that is not such a graph.
SaveImage Decode(std::span<const uint8_t> data);

}  // namespace Tallowick::SaveFileCodec
