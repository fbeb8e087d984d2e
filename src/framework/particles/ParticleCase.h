// One played particle effect, configured by chained setters. Seam: the particles issue gives it a real
// emitter; for now it only keeps what it was told.
#pragma once

#include <string>

#include "platform/core/Math.h"

namespace Tallowick {

class ParticleCase {
public:
    explicit ParticleCase(std::string name) : name_(std::move(name)) {}

    ParticleCase& SetPosition(Platform::Vector3 position) {
        position_ = position;
        return *this;
    }
    ParticleCase& SetRotation(Platform::Quaternion rotation) {
        rotation_ = rotation;
        return *this;
    }

    const std::string& name() const { return name_; }
    Platform::Vector3 position() const { return position_; }
    Platform::Quaternion rotation() const { return rotation_; }

private:
    std::string name_;
    Platform::Vector3 position_;
    Platform::Quaternion rotation_;
};

}  // namespace Tallowick
