// A scene: the top-level objects that are loaded and unloaded together.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Platform {

// A forward declaration is enough here, as the destructor that deletes the objects is defined in
// the source file.
class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* Find(const std::string& name) const;

private:
    // These classes change roots_ directly, so they must keep each object's scene_ and parent_ in
    // step with it.
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;

    std::string name_;
    int buildIndex_;
    // Owns the top-level objects only; deeper ones belong to their parent's children_.
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace Platform
