/*
 * Moves each play through shared lists behind static methods. A play looks up its effect, takes an
 * instance from the effect's pool and a case to track it, then lists the case as active, or as
 * delayed until a tween starts it. Sweep, run from Update or by hand, ends finished cases and
 * frees them for later plays. The registry holds plain pointers, so a registered effect must
 * outlive its entry.
 */
#include "framework/particles/ParticlesController.h"

#include <algorithm>
#include <map>

#include "framework/pool/Pool.h"
#include "framework/tween/Tween.h"
#include "framework/tween/TweenExtensions.h"
#include "framework/utils/NameHash.h"
#include "platform/core/GameObject.h"
#include "platform/util/Log.h"

namespace Tallowick {

namespace {
constexpr std::size_t KEEP_PLAYED = 64;

// The vector cases owns the case objects; active, delayed and freeCases only point at them. Each
// case sits in its own allocation, so those pointers and the references given to callers survive
// when cases grows.
struct State {
    std::map<int32_t, Particle*> registered;
    std::vector<std::unique_ptr<Particle>> owned;  // made by the name-and-template overload
    std::vector<ParticleCase*> active;
    std::vector<std::pair<ParticleCase*, TweenCaseRef>> delayed;
    std::vector<std::unique_ptr<ParticleCase>> cases;  // every case made; reused once ended
    std::vector<ParticleCase*> freeCases;
    std::vector<std::string> played;
    Platform::Handle<ParticlesController> instance;
};
State& S() {
    static State s;
    return s;
}

ParticleCase& NullCase() {
    static ParticleCase inert;
    return inert;
}

ParticleCase* TakeCase() {
    State& s = S();
    if (!s.freeCases.empty()) {
        ParticleCase* c = s.freeCases.back();
        s.freeCases.pop_back();
        return c;
    }
    s.cases.push_back(std::make_unique<ParticleCase>());
    return s.cases.back().get();
}

// The caller also takes the case off its active or delayed list, because from here on TakeCase may
// hand it to another play.
void EndCase(ParticleCase* c) {
    c->Finish();
    c->Forget();
    S().freeCases.push_back(c);
}

void Remember(std::string_view name) {
    State& s = S();
    if (s.played.size() >= KEEP_PLAYED) s.played.erase(s.played.begin());
    s.played.emplace_back(name);
}

// Tools and board tests run without the effects; their plays are only remembered.
bool Running() { return !S().registered.empty(); }

ParticleCase& StartCase(Particle& particle, float delay) {
    State& s = S();
    Pool* pool = particle.ParticlePool();
    Platform::GameObject* instance = pool ? pool->GetPooledObject() : nullptr;
    // A capped pool with nothing free ends the play here, before TakeCase, so a failed play uses
    // up no case.
    if (!instance) return NullCase();
    ParticleCase* c = TakeCase();
    const bool delayed = delay > 0;
    c->Begin(particle, *instance, delayed);
    if (!delayed) {
        s.active.push_back(c);
        return *c;
    }
    // The instance is already taken, so a waiting play holds it through the delay. If its system
    // is gone when the tween fires, the case still joins the active list, where Sweep frees it.
    TweenCaseRef start = Tween::DelayedCall(delay, [c] {
        if (auto* ps = c->ParticleSystem()) ps->Play(true);
        State& st = S();
        st.active.push_back(c);
        std::erase_if(st.delayed, [c](const auto& d) { return d.first == c; });
    });
    s.delayed.emplace_back(c, std::move(start));
    return *c;
}
}  // namespace

void ParticlesController::Init() {
    S().instance = this;
    for (auto& p : particles)
        if (p) RegisterParticle(*p);
    frames_ = 0;
}

ParticlesController* ParticlesController::Instance() { return S().instance.Get(); }

int32_t ParticlesController::RegisterParticle(Particle& particle) {
    State& s = S();
    if (particle.ParticleName().empty()) {
        Platform::Log::Error("[Particle Controller]: Particle can't be initialized with empty name!");
        return -1;
    }
    if (!particle.ParticleTemplate()) {
        Platform::Log::Error("[Particle Controller]: Particle {} can't be initialized without a linked template!",
                             particle.ParticleName());
        return -1;
    }
    // Only hashes are compared, so two different names with the same hash also count as taken.
    const int32_t hash = NameHash(particle.ParticleName());
    if (s.registered.contains(hash)) {
        Platform::Log::Error("[Particle Controller]: Particle with name {} already register!", particle.ParticleName());
        return -1;
    }
    particle.Init();
    s.registered[hash] = &particle;
    return hash;
}

int32_t ParticlesController::RegisterParticle(std::string_view particleName, Platform::Template particleTemplate) {
    auto p = std::make_unique<Particle>(std::string(particleName), std::move(particleTemplate));
    const int32_t hash = RegisterParticle(*p);
    // The registry already points at the particle, and moving the unique_ptr leaves its address
    // unchanged. A refused particle is destroyed on return.
    if (hash != -1) S().owned.push_back(std::move(p));
    return hash;
}

ParticleCase& ParticlesController::PlayParticle(std::string_view particleName, float delay) {
    Remember(particleName);
    auto it = S().registered.find(NameHash(particleName));
    if (it == S().registered.end()) {
        if (Running()) Platform::Log::Error("[Particles System]: Particle with type {} is missing!", particleName);
        return NullCase();
    }
    return StartCase(*it->second, delay);
}

ParticleCase& ParticlesController::PlayParticle(int32_t particleHash, float delay) {
    auto it = S().registered.find(particleHash);
    if (it == S().registered.end()) {
        if (Running()) Platform::Log::Error("[Particles System]: Particle with hash {} is missing!", particleHash);
        return NullCase();
    }
    Remember(it->second->ParticleName());
    return StartCase(*it->second, delay);
}

// Goes by the name's hash, so what plays is the effect registered under that name, even when the
// argument is another object.
ParticleCase& ParticlesController::PlayParticle(const Particle& particle, float delay) {
    return PlayParticle(NameHash(particle.ParticleName()), delay);
}

void ParticlesController::Clear() {
    State& s = S();
    // Each tween is killed before its case is freed: the callback holds the raw case pointer and
    // could otherwise start a case that already serves another play.
    for (auto& [c, t] : s.delayed) {
        TweenExtensions::KillActive(t);
        EndCase(c);
    }
    s.delayed.clear();
    while (!s.active.empty()) {
        ParticleCase* c = s.active.back();
        s.active.pop_back();
        EndCase(c);
    }
}

void ParticlesController::Sweep() {
    State& s = S();
    // Walks backwards because an erase shifts only entries already visited: with three cases,
    // erasing index 1 moves index 2 down to 1, and the loop goes on with 0.
    for (std::size_t i = s.active.size(); i-- > 0;) {
        ParticleCase* c = s.active[i];
        Platform::ParticleSystem* ps = c->ParticleSystem();
        if (!ps) {  // the instance was destroyed from outside
            s.active.erase(s.active.begin() + static_cast<std::ptrdiff_t>(i));
            c->Forget();
            s.freeCases.push_back(c);
            continue;
        }
        // This ends emission only. While particles remain alive the case stays listed for a later
        // sweep; with none left, the check below ends it at once.
        if (c->IsForceDisabledRequired()) ps->Stop(true, Platform::ParticleStopBehavior::StopEmitting);
        if (!ps->IsAlive(true)) {
            s.active.erase(s.active.begin() + static_cast<std::ptrdiff_t>(i));
            EndCase(c);
        }
    }
}

bool ParticlesController::IsRegistered(std::string_view particleName) {
    return S().registered.contains(NameHash(particleName));
}
std::size_t ParticlesController::ActiveCount() { return S().active.size(); }
std::size_t ParticlesController::DelayedCount() { return S().delayed.size(); }
const std::vector<std::string>& ParticlesController::Played() { return S().played; }

// Destroys the cases instead of freeing them, so references kept from earlier plays must not be
// used afterwards.
void ParticlesController::Reset() {
    State& s = S();
    for (auto& d : s.delayed) TweenExtensions::KillActive(d.second);
    // Instances belong to their scene; only the bookkeeping goes here.
    s.delayed.clear();
    s.active.clear();
    s.registered.clear();
    s.owned.clear();
    s.freeCases.clear();
    s.cases.clear();
    s.played.clear();
    s.instance = nullptr;
}

void ParticlesController::Update(float) {
    // Calls one to six only count; the seventh restarts the count and sweeps.
    if (++frames_ < SWEEP_FRAMES) return;
    frames_ = 0;
    Sweep();
}

void ParticlesController::OnDestroy() {
    if (S().instance == this) Reset();
}

}  // namespace Tallowick
