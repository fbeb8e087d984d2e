// A component an effect's template may carry to react to its own start and end.
#pragma once

#include "platform/core/Component.h"

namespace Tallowick {

class ParticleBehaviour : public Platform::Component {
public:
    virtual void OnParticleActivated() {}
    virtual void OnParticleDisabled() {}
};

}  // namespace Tallowick
