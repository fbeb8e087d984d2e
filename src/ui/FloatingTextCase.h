// One registered kind of floating text: its name, the template of its object and the pool of copies.
#pragma once

#include <memory>
#include <string>

#include "framework/pool/Pool.h"
#include "platform/core/Template.h"

namespace Tallowick {

class FloatingTextCase {
public:
    FloatingTextCase() = default;
    FloatingTextCase(std::string name, Platform::Template behavior)
        : name_(std::move(name)), floatingTextBehavior_(std::move(behavior)) {}

    const std::string& Name() const { return name_; }
    // The template of an object that carries a FloatingTextBaseBehavior.
    const Platform::Template& FloatingTextBehavior() const { return floatingTextBehavior_; }
    Pool* FloatingTextPool() const { return floatingTextPool_.get(); }

    void Init();

private:
    std::string name_;
    Platform::Template floatingTextBehavior_;
    std::unique_ptr<Pool> floatingTextPool_;
};

}  // namespace Tallowick
