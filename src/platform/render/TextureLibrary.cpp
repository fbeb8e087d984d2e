/*
 * Shares textures by id; one that is removed or replaced lives on while others hold it.
 */
#include "platform/render/TextureLibrary.h"

#include "platform/util/Log.h"

namespace Platform {

std::shared_ptr<Texture> TextureLibrary::GetOrCreate(const std::string& id, const Maker& maker) {
    if (auto it = textures_.find(id); it != textures_.end()) return it->second;
    std::shared_ptr<Texture> made = maker ? maker() : nullptr;
    // A failed make is not stored, so the next request calls the maker again.
    if (!made) {
        Log::Error("TextureLibrary: nothing was made for texture '{}'.", id);
        return nullptr;
    }
    textures_[id] = made;
    return made;
}

std::shared_ptr<Texture> TextureLibrary::Find(const std::string& id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : it->second;
}

void TextureLibrary::Add(std::shared_ptr<Texture> texture) {
    if (!texture) return;
    // Replaces a texture already under this id, unlike GetOrCreate, which keeps the first.
    textures_[texture->id()] = std::move(texture);
}

}  // namespace Platform
