// A particle emitter on a scene object: bursts and a steady rate from a point, circle, cone, box or a
// sprite's outline; each particle lives, moves under speed, gravity and drag, turns, and changes size and
// colour over its life. Particles are simulated in world space in a fixed array made when the settings are
// set, so a playing system allocates nothing. Drawn in the sprites' sorting order, as one batch.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/QuadRaster.h"
#include "platform/render/SortedDrawable.h"
#include "platform/util/AnimationCurve.h"

namespace Platform {

struct MinMax {
    float min = 0;
    float max = 0;
    constexpr MinMax() = default;
    constexpr MinMax(float v) : min(v), max(v) {}  // NOLINT: a constant reads naturally
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
};

enum class EmitShape { Point, Circle, Cone, Box, Outline };
enum class ParticleLook { Confetti, Dot, Star, Spark };
enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

struct ColorKey {
    float time = 0;
    Color color = Color::White();
};

struct ParticleBurst {
    float time = 0;
    int count = 10;
};

struct ParticleSettings {
    float duration = 1;  // one emission cycle, seconds
    bool looping = false;
    MinMax lifetime{1};
    MinMax speed{2};
    MinMax size{0.2f};
    MinMax rotation{0};         // degrees at birth
    MinMax angularVelocity{0};  // degrees per second
    float gravity = 0;          // world units per second squared, downwards
    float drag = 0;             // share of the speed lost per second
    int maxParticles = 200;
    float rateOverTime = 0;  // particles per second
    std::vector<ParticleBurst> bursts;
    EmitShape shape = EmitShape::Point;
    float radius = 0.5f;     // circle and cone
    bool fromEdge = false;   // circle: emit from the rim only
    float direction = 90;    // cone: degrees, 90 is up
    float spreadAngle = 30;  // cone: full opening angle
    Vector2 box{1, 1};
    std::vector<Vector2> outline;  // a closed polygon in local units; particles start on it, moving outwards
    std::vector<Color> startColors{Color::White()};  // each particle picks one
    std::vector<ColorKey> colorOverLifetime;         // multiplies the start colour; empty keeps it
    AnimationCurve sizeOverLifetime;                 // multiplies the size; empty keeps it
    float flutter = 0;  // confetti tumbling: turns per second of the apparent width
    ParticleLook look = ParticleLook::Dot;
    int sortingLayer = 0;
    int sortingOrder = 0;
    // Drawn after the UI canvases (a celebration over a page) instead of among the sprites.
    bool overUI = false;
};

class ParticleSystem : public Component, public SortedDrawable {
public:
    ParticleSystem() = default;
    explicit ParticleSystem(ParticleSettings settings) { SetSettings(std::move(settings)); }

    void SetSettings(ParticleSettings settings);
    const ParticleSettings& settings() const { return settings_; }

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emitting, or particles still alive (on this system or, with children, on any below it).
    bool IsAlive(bool withChildren = true) const;
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return count_; }
    // Every particle born from now on takes this colour.
    void SetStartColor(Color c);
    // Emits from a sprite's outline (local units), turned by the given degrees.
    void SetShapeOutline(const std::vector<Vector2>& outline, float rotationDegrees);
    // Adds particles at once, outside the schedule.
    void Emit(int count);

    // Above the UI canvases (drawn at 100), below the loading screen (1000).
    static constexpr int OVER_UI_PASS_ORDER = 500;

    // Advances by dt seconds (the frame does this with the scaled delta).
    void Simulate(float dt);

    int sortingLayer() const override { return settings_.sortingLayer; }
    int sortingOrder() const override { return settings_.sortingOrder; }
    float sortingZ() const override;
    uint64_t sortingSequence() const override { return sequence_; }
    bool HasSomethingToDraw() const override { return count_ > 0; }
    void Draw(Renderer& renderer, const Camera& camera) const override;

    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age;
        float lifetime;
        float size;
        float rotation;
        float angularVelocity;
        float phase;
        Color color;
    };
    // The live particles.
    std::span<const Particle> particles() const {
        return {particles_.data(), static_cast<std::size_t>(count_)};
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

private:
    void Spawn(int n);
    void ForEachChild(void (*f)(ParticleSystem&, const void*), const void* arg) const;

    ParticleSettings settings_;
    std::vector<Particle> particles_;  // capacity maxParticles; the first count_ are alive
    int count_ = 0;
    bool emitting_ = false;
    float time_ = 0;
    float rateCarry_ = 0;
    std::size_t nextBurst_ = 0;
    float outlineLength_ = 0;
    std::vector<float> outlineCumulative_;
    uint64_t sequence_ = 0;
    int overlayPass_ = -1;                      // the draw pass of an overUI system while enabled
    uint64_t overlaySystem_ = 0;                // the render system that pass belongs to
    mutable std::vector<float> vertexScratch_;  // reused by Draw
    mutable std::vector<int> indexScratch_;
    mutable std::vector<uint8_t> colorScratch_;                // RGBA per corner
    mutable std::vector<BlendQuad> quadScratch_;  // the offscreen image's own drawing
    static inline uint64_t nextSequence_ = uint64_t{1} << 62;  // after sprites at equal order
};

}  // namespace Platform
