// What both kinds of hole share: whether a screw occupies it.
#pragma once

#include "board/IClickableObject.h"
#include "platform/core/Component.h"

namespace Tallowick {

class HoleBehavior : public Platform::Component, public IClickableObject {
public:
    bool IsActive() const { return isActive_; }
    Platform::Vector3 Position() const override;
    void OnObjectClicked(Platform::Vector3 /*clickPosition*/) override {}
    virtual void Discard() {}

protected:
    bool isActive_ = false;
};

}  // namespace Tallowick
