#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace Platform {

Vector3 SphereCollider::worldCenter() const {
    return transform().TransformPoint(center_);
}

float SphereCollider::worldRadius() const {
    const Vector3 s = transform().lossyScale();
    return radius_ * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

void SphereCollider::OnEnable() {
    slot_ = static_cast<int>(all_.size());
    all_.push_back(this);
}

void SphereCollider::OnDisable() {
    // Order matters for equal hits, so close the gap instead of swapping the last one in.
    if (slot_ >= 0) {
        all_.erase(all_.begin() + slot_);
        for (std::size_t i = static_cast<std::size_t>(slot_); i < all_.size(); ++i)
            all_[i]->slot_ = static_cast<int>(i);
    }
    slot_ = -1;
}

}  // namespace Platform
