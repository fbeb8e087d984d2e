// The save file's content as plain data: what the write thread encodes and what the reader returns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Tallowick {

struct ContainerImage {
    int32_t hash = 0;
    std::optional<std::string> json;
    bool restored = false;

    bool operator==(const ContainerImage&) const = default;
};

// Containers are kept once each; the two collections hold indices into `containers` (-1 for a null
// slot), so that a container in both is one object in the stream, as in the game's object graph.
struct SaveImage {
    struct List {
        std::vector<int32_t> items;  // the elements in use
        int32_t capacity = 0;        // length of the backing array
        int32_t version = 0;
        bool operator==(const List&) const = default;
    };

    std::optional<std::string> buildId;
    int32_t levelId = 0;
    std::vector<ContainerImage> containers;
    std::optional<std::vector<int32_t>> saveObjects;
    std::optional<List> saveObjectsList;
    float gameTime = 0;
    uint64_t lastExitTime = 0;  // ticks with the kind in the top two bits
    float lastFlushTime = 0;
    float time = 0;

    bool operator==(const SaveImage&) const = default;
};

}  // namespace Tallowick
