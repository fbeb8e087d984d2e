// A template (prefab): a named builder that makes a fresh object tree each time.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"

namespace Platform {

class Template {
public:
    using Builder = std::function<std::unique_ptr<GameObject>()>;

    Template() = default;
    Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}

    const std::string& name() const { return name_; }
    bool IsValid() const { return static_cast<bool>(builder_); }
    explicit operator bool() const { return IsValid(); }

    // Builds the tree and places it under parent (or at the top of the active scene).
    GameObject* Instantiate(Transform* parent = nullptr) const;
    // Builds a tree that belongs to no scene yet.
    std::unique_ptr<GameObject> Build() const;

    // Templates that content files refer to by name.
    static void Register(Template tpl);
    static const Template* Find(const std::string& name);
    static void ClearRegistry();

private:
    std::string name_;
    Builder builder_;
};

}  // namespace Platform
