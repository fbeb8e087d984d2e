#include "framework/particles/ParticlesController.h"

#include <string>

namespace Tallowick {

namespace {
constexpr std::size_t KEEP = 64;
std::deque<ParticleCase>& Cases() {
    static std::deque<ParticleCase> cases;
    return cases;
}
}  // namespace

ParticleCase& ParticlesController::PlayParticle(std::string_view name) {
    auto& cases = Cases();
    // A deque keeps references to the cases already handed out valid while it grows at the back.
    if (cases.size() >= KEEP) cases.pop_front();
    return cases.emplace_back(std::string(name));
}

const std::deque<ParticleCase>& ParticlesController::Played() {
    return Cases();
}

void ParticlesController::Reset() {
    Cases().clear();
}

}  // namespace Tallowick
