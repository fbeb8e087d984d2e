// Textures by string id, so that a piece's art is generated once and shared by every sprite that shows it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/Texture.h"

namespace Platform {

class TextureLibrary {
public:
    using Maker = std::function<std::shared_ptr<Texture>()>;

    // The texture under id; made by maker on the first request.
    std::shared_ptr<Texture> GetOrCreate(const std::string& id, const Maker& maker);
    std::shared_ptr<Texture> Find(const std::string& id) const;
    void Add(std::shared_ptr<Texture> texture);
    void Remove(const std::string& id) { textures_.erase(id); }
    void Clear() { textures_.clear(); }
    std::size_t size() const { return textures_.size(); }

private:
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace Platform
