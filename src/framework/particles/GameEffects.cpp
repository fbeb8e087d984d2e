/*
 * Builds the emitter settings of each named effect in code and wraps them in templates for the
 * particles controller. AddTo goes through the name list and makes one Particle per name; its
 * template calls Settings to configure the particle system of each object it builds. Most effects
 * are a single short burst, while the timer frost loops and the celebration mixes a burst with a
 * steady stream. Confetti also carries a second system on a child object.
 */
#include "framework/particles/GameEffects.h"

#include <array>
#include <string>

#include "framework/particles/ParticlesController.h"
#include "platform/core/GameObject.h"

namespace Tallowick::GameEffects {

using namespace Platform;

namespace {
// Above every board piece; the UI canvases still draw over it.
constexpr int EFFECT_ORDER = 5000;

// The shared palette of the confetti and the celebration, which keeps the two looking alike.
const std::vector<Color>& Party() {
    static const std::vector<Color> c{Color::FromHex(0xFF6B6B), Color::FromHex(0xFFD93D),
                                      Color::FromHex(0x6BCB77), Color::FromHex(0x4D96FF),
                                      Color::FromHex(0xFF8FD8), Color::FromHex(0xB28DFF),
                                      Color::FromHex(0xFFA84D)};
    return c;
}

// Stays opaque until the given share of the lifetime, then loses only alpha. With 0.75, a particle
// that lives 2 s starts to fade at 1.5 s.
std::vector<ColorKey> FadeOutAtEnd(float from = 0.75f) {
    return {{0, Color::White()}, {from, Color::White()}, {1, {1, 1, 1, 0}}};
}

ParticleSettings Confetti() {
    ParticleSettings s;
    s.duration = 0.1f;
    s.bursts = {{0, 90}};
    // The cap has to stay above the burst of 90, or part of the burst would be missing.
    s.maxParticles = 100;
    s.shape = EmitShape::Cone;
    // Upwards, the opposite of the celebration's -90; gravity then brings the pieces down again.
    s.direction = 90;
    s.spreadAngle = 70;
    s.radius = 0.4f;
    s.speed = {10, 17};
    s.lifetime = {1.6f, 2.4f};
    s.gravity = 9;
    s.drag = 1.3f;
    s.size = {0.3f, 0.45f};
    s.rotation = {0, 360};
    s.angularVelocity = {-400, 400};
    s.flutter = 1.6f;
    s.startColors = Party();
    s.colorOverLifetime = FadeOutAtEnd();
    s.look = ParticleLook::Confetti;
    s.sortingOrder = EFFECT_ORDER;
    return s;
}

ParticleSettings Sparkles() {  // the twinkle that goes with the confetti
    ParticleSettings s;
    s.duration = 0.1f;
    s.bursts = {{0, 14}};
    s.maxParticles = 16;
    s.shape = EmitShape::Circle;
    s.radius = 0.3f;
    s.speed = {2, 5};
    s.drag = 3;
    s.lifetime = {0.4f, 0.7f};
    s.size = {0.25f, 0.4f};
    // Shrinks from full size to nothing over the lifetime, so no colour fade is needed.
    s.sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0);
    s.startColors = {Color::FromHex(0xFFF4C2), Color::White()};
    s.look = ParticleLook::Star;
    // One above the confetti, so the twinkle isn't hidden behind the paper.
    s.sortingOrder = EFFECT_ORDER + 1;
    return s;
}

ParticleSettings TutorialBurst() {
    ParticleSettings s;
    s.duration = 0.1f;
    s.bursts = {{0, 36}};
    s.maxParticles = 40;
    s.shape = EmitShape::Circle;
    // Stars start on the rim of the circle rather than inside it, which makes the burst open as a
    // ring.
    s.fromEdge = true;
    s.radius = 0.3f;
    s.speed = {4, 7.5f};
    s.drag = 2.5f;
    s.lifetime = {0.6f, 0.95f};
    s.size = {0.45f, 0.75f};
    s.rotation = {0, 360};
    s.angularVelocity = {-180, 180};
    s.sizeOverLifetime = AnimationCurve::EaseInOut(0, 1, 1, 0);
    s.startColors = {Color::FromHex(0xFFD93D), Color::FromHex(0xFFF4C2), Color::FromHex(0xFFB84D)};
    s.look = ParticleLook::Star;
    s.sortingOrder = EFFECT_ORDER;
    return s;
}

ParticleSettings DestroyPlank() {
    ParticleSettings s;
    s.duration = 0.1f;
    s.bursts = {{0, 90}};
    s.maxParticles = 100;
    s.shape = EmitShape::Outline;
    s.outline = {{-1, -0.3f}, {1, -0.3f}, {1, 0.3f}, {-1, 0.3f}};  // replaced by the plank's own outline
    s.speed = {0.6f, 2.4f};
    s.gravity = 3;
    s.drag = 1.5f;
    s.lifetime = {0.5f, 0.9f};
    s.size = {0.22f, 0.4f};
    // Ends at a fifth of the size, not at zero; the colour fade from half-life on hides the rest.
    s.sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0.2f);
    s.colorOverLifetime = FadeOutAtEnd(0.5f);
    s.look = ParticleLook::Dot;
    s.sortingOrder = EFFECT_ORDER;
    return s;
}

ParticleSettings ExtraHole() {
    ParticleSettings s;
    s.duration = 0.1f;
    s.bursts = {{0, 30}};
    s.maxParticles = 32;
    s.shape = EmitShape::Circle;
    s.fromEdge = true;
    s.radius = 0.9f;
    // At a middling speed of 1.8 for 0.425 s a star covers about 0.77 of the 0.9 radius, so it
    // ends near the centre. A change to radius, speed or lifetime needs the others adjusted too.
    s.speed = {-2.2f, -1.4f};  // drawn in towards the new hole
    s.lifetime = {0.35f, 0.5f};
    s.size = {0.15f, 0.28f};
    s.sizeOverLifetime = AnimationCurve::Linear(0, 0.6f, 1, 1.2f);
    s.startColors = {Color::FromHex(0x9BE7FF), Color::White(), Color::FromHex(0x6FC3FF)};
    s.colorOverLifetime = FadeOutAtEnd(0.6f);
    s.look = ParticleLook::Star;
    s.sortingOrder = EFFECT_ORDER;
    return s;
}

ParticleSettings RemoveScrew() {
    ParticleSettings s;
    s.duration = 0.1f;
    s.bursts = {{0, 34}};
    s.maxParticles = 40;
    s.shape = EmitShape::Circle;
    s.radius = 0.15f;
    s.speed = {4, 8};
    s.drag = 4;
    s.lifetime = {0.25f, 0.5f};
    s.size = {0.3f, 0.5f};
    s.sizeOverLifetime = AnimationCurve::Linear(0, 1, 1, 0);
    s.startColors = {Color::FromHex(0xFFD24D), Color::FromHex(0xFF9A3D), Color::White()};
    s.look = ParticleLook::Spark;
    s.sortingOrder = EFFECT_ORDER;
    return s;
}

ParticleSettings TimerFrost() {
    ParticleSettings s;
    s.duration = 1;
    // Never ends by itself, so whoever plays it must set a duration or disable it.
    s.looping = true;
    s.rateOverTime = 28;
    // At 28 a second and at most 1.8 s of life, about 50 are alive at once, which fits under the
    // cap.
    s.maxParticles = 60;
    s.shape = EmitShape::Box;
    s.box = {6, 9};
    s.speed = {0.1f, 0.5f};
    s.gravity = 0.3f;
    s.lifetime = {1.2f, 1.8f};
    s.size = {0.12f, 0.3f};
    s.rotation = {0, 360};
    s.angularVelocity = {-60, 60};
    s.sizeOverLifetime = AnimationCurve::EaseInOut(0, 0, 0.3f, 1);
    s.startColors = {Color::FromHex(0xDDF6FF), Color::FromHex(0xAEE4FF), Color::White()};
    // Fades in as well as out, because new flakes keep appearing among visible ones and would
    // otherwise pop into view.
    s.colorOverLifetime = {
        {0, {1, 1, 1, 0}}, {0.2f, Color::White()}, {0.7f, Color::White()}, {1, {1, 1, 1, 0}}};
    s.look = ParticleLook::Star;
    s.sortingOrder = EFFECT_ORDER;
    return s;
}

ParticleSettings Celebration() {
    ParticleSettings s;
    s.duration = 2.5f;
    s.rateOverTime = 70;
    s.bursts = {{0, 60}};
    // The burst of 60 plus 70 a second for 2.5 s makes 235 in all, so the cap is not reached. The
    // last piece is gone after at most 6 s, 2.5 of emission and 3.5 of life.
    s.maxParticles = 260;
    s.shape = EmitShape::Cone;
    s.direction = -90;
    s.spreadAngle = 50;
    // A wide source, so the pieces fall across the view and not from one point.
    s.radius = 5;
    s.speed = {1.5f, 4};
    s.gravity = 2.5f;
    s.drag = 0.6f;
    s.lifetime = {2.5f, 3.5f};
    s.size = {0.25f, 0.4f};
    s.rotation = {0, 360};
    s.angularVelocity = {-300, 300};
    s.flutter = 1.2f;
    s.startColors = Party();
    s.colorOverLifetime = FadeOutAtEnd(0.85f);
    s.look = ParticleLook::Confetti;
    s.sortingOrder = EFFECT_ORDER;
    s.overUI = true;  // rains over the level-complete page
    return s;
}

// A new effect needs an entry here and a branch in Settings. Without the entry AddTo skips it;
// without the branch it gets default settings.
constexpr std::array<std::string_view, 7> NAMES{
    CONFETTI, TUTORIAL_COMPLETE, PU_DESTROY_PLANK, PU_EXTRA_HOLE, PU_REMOVE_SCREW, PU_TIMER, CELEBRATION};

Template MakeTemplate(std::string_view name) {
    // The builder below can run long after this call, so it captures its own string and not the
    // view.
    const std::string n(name);
    return Template(n, [n] {
        auto root = std::make_unique<GameObject>(n);
        root->AddComponent<ParticleSystem>(Settings(n));
        if (n == CONFETTI) {
            auto twinkle = std::make_unique<GameObject>(n + " Sparkles");
            twinkle->AddComponent<ParticleSystem>(Sparkles());
            // As a child of the confetti object the twinkle moves with it, and
            // ParticleCase::ApplyToParticles reaches both systems.
            GameObject::Adopt(std::move(twinkle), &root->transform(), nullptr);
        }
        return root;
    });
}
}  // namespace

std::span<const std::string_view> Names() {
    return NAMES;
}

ParticleSettings Settings(std::string_view name) {
    if (name == CONFETTI) return Confetti();
    if (name == TUTORIAL_COMPLETE) return TutorialBurst();
    if (name == PU_DESTROY_PLANK) return DestroyPlank();
    if (name == PU_EXTRA_HOLE) return ExtraHole();
    if (name == PU_REMOVE_SCREW) return RemoveScrew();
    if (name == PU_TIMER) return TimerFrost();
    if (name == CELEBRATION) return Celebration();
    // An unknown name isn't reported; it yields default settings.
    return {};
}

// Appends without looking for duplicates, so a second call would list every effect twice. The
// particles have no pool until their Init runs.
void AddTo(ParticlesController& controller) {
    for (std::string_view n : NAMES)
        controller.particles.push_back(std::make_unique<Particle>(std::string(n), MakeTemplate(n)));
}

}  // namespace Tallowick::GameEffects
