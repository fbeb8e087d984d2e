/*
 * Simulates a fixed pool of 2D particles and draws them as textured quads. SetSettings sizes the
 * pool; Play starts emission, and Update runs Simulate, which ages and moves the live particles
 * and then lets bursts and the steady rate call Spawn. Live particles fill the first count_ slots
 * in no lasting order, so setting count_ to 0 clears them. Draw turns those slots into corner,
 * colour and index arrays. It is reached through the registered drawable or, for effects over the
 * UI, through a render pass added in OnEnable.
 */
#include "platform/particles/ParticleSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

namespace Platform {

namespace {
constexpr float DEG = std::numbers::pi_v<float> / 180.0f;

// Effects draw from their own generator: the shared one drives the game and must not shift when an
// effect plays.
uint32_t rngState = 0x2545F491u;
// A xorshift step, which never turns a non-zero state into zero. The upper 24 bits over 2^24 fit a
// float exactly, so the result is at least 0 and below 1.
float Unit() {
    rngState ^= rngState << 13;
    rngState ^= rngState >> 17;
    rngState ^= rngState << 5;
    return static_cast<float>(rngState >> 8) / 16777216.0f;
}
float Range(float lo, float hi) {
    return lo + (hi - lo) * Unit();
}
// The min catches a product that float rounding lifts to hiExclusive. RangeInt(0, 3) with a Unit
// of 0.7 gives 2. The range must not be empty, or hiExclusive - 1 comes back.
int RangeInt(int lo, int hiExclusive) {
    return std::min(hiExclusive - 1, lo + static_cast<int>(Unit() * static_cast<float>(hiExclusive - lo)));
}
// Equal ends return without using up a random number, and swapped ends are put in order.
float Pick(MinMax r) {
    return r.min == r.max ? r.min : Range(std::min(r.min, r.max), std::max(r.min, r.max));
}

// White shapes, tinted per particle by vertex colour.
std::shared_ptr<const Texture> LookTexture(ParticleLook look) {
    // Each shape is built on first use and then shared by all systems. This array and names below
    // are indexed by the enum value, so a further look needs room in both.
    static std::shared_ptr<const Texture> made[4];
    auto& slot = made[static_cast<int>(look)];
    if (slot) return slot;
    constexpr int N = 32;
    // All bytes start at 255, so the colour stays white and the loop writes alpha only.
    std::vector<uint8_t> px(N * N * 4, 255);
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Pixel centres map to -1..1: x = 0 gives -0.96875 and x = 31 gives 0.96875.
            const float u = (static_cast<float>(x) + 0.5f) / N * 2 - 1;
            const float v = (static_cast<float>(y) + 0.5f) / N * 2 - 1;
            float a = 0;
            switch (look) {
                case ParticleLook::Confetti: {  // a rounded paper strip
                    // Distance outside an inner box of half size 0.75 by 0.4. Alpha reaches 0 at a
                    // distance of 0.2, which rounds the corners; the factor 16 makes the soft edge
                    // 1/16 wide, one pixel of this texture.
                    const float dx = std::max(0.0f, std::fabs(u) - 0.75f),
                                dy = std::max(0.0f, std::fabs(v) - 0.4f);
                    a = std::clamp((0.2f - std::sqrt(dx * dx + dy * dy)) * 16, 0.0f, 1.0f);
                    break;
                }
                case ParticleLook::Dot: {
                    const float r = std::sqrt(u * u + v * v);
                    a = std::clamp(1 - r, 0.0f, 1.0f);
                    // Flattens the ramp at the centre and the rim: 0.5 stays 0.5, while 0.25 drops
                    // to about 0.16.
                    a = a * a * (3 - 2 * a);
                    break;
                }
                case ParticleLook::Star: {
                    const float r = std::sqrt(u * u + v * v);
                    const float ang = std::atan2(v, u);
                    // The cosine's magnitude peaks five times per turn, so the edge swings between
                    // 0.45 in the notches and 0.95 at five tips. The cube makes the tips narrower.
                    const float edge = 0.45f + 0.5f * std::pow(std::fabs(std::cos(2.5f * ang)), 3.0f);
                    a = std::clamp((edge - r) * 10, 0.0f, 1.0f);
                    break;
                }
                case ParticleLook::Spark: {
                    // Alpha falls to 0 at a third of the half height but far more slowly along u,
                    // which leaves a flat streak.
                    const float r = std::sqrt(u * u * 0.25f + v * v * 9);
                    a = std::clamp(1 - r, 0.0f, 1.0f);
                    break;
                }
            }
            px[static_cast<std::size_t>((y * N + x) * 4 + 3)] = static_cast<uint8_t>(a * 255);
        }
    static const char* names[4] = {"particle-confetti", "particle-dot", "particle-star", "particle-spark"};
    slot = Texture::FromPixels(names[static_cast<int>(look)], std::move(px), N, N);
    return slot;
}

// Expects keys in ascending time and holds the end colours outside them. With keys at 0 and 0.5, t
// = 0.25 gives k = 0.5, an even mix.
Color Gradient(const std::vector<ColorKey>& keys, float t) {
    if (keys.empty()) return Color::White();
    if (t <= keys.front().time) return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            const float k = span > 0 ? (t - keys[i - 1].time) / span : 1;
            return Color::LerpUnclamped(keys[i - 1].color, keys[i].color, k);
        }
    return keys.back().color;
}
}  // namespace

void ParticleSystem::SetSettings(ParticleSettings settings) {
    settings_ = std::move(settings);
    settings_.maxParticles = std::max(0, settings_.maxParticles);
    // Simulate walks the bursts with one forward index and stops at the first that is not due, so
    // they must be in time order.
    std::sort(settings_.bursts.begin(), settings_.bursts.end(),
              [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    // Spawn picks an index into this list, so it must hold at least one colour.
    if (settings_.startColors.empty()) settings_.startColors.push_back(Color::White());
    // The whole pool is allocated here and Spawn never grows it; maxParticles must not rise later
    // without a new assign. Live particles are dropped.
    particles_.assign(static_cast<std::size_t>(settings_.maxParticles), Particle{});
    count_ = 0;
    SetShapeOutline(settings_.outline, 0);
}

void ParticleSystem::SetShapeOutline(const std::vector<Vector2>& outline, float rotationDegrees) {
    const float c = std::cos(rotationDegrees * DEG), s = std::sin(rotationDegrees * DEG);
    settings_.outline.clear();
    for (Vector2 p : outline)
        settings_.outline.push_back({p.x * c - p.y * s, p.x * s + p.y * c});
    outlineCumulative_.clear();
    outlineLength_ = 0;
    const auto& o = settings_.outline;
    // Stores the running length at the end of each edge, the closing one included: a unit square
    // gives 1, 2, 3, 4. Spawn searches this table to spread particles evenly along the line.
    for (std::size_t i = 0; i < o.size(); ++i) {
        const Vector2 d = o[(i + 1) % o.size()] - o[i];
        outlineLength_ += std::sqrt(d.x * d.x + d.y * d.y);
        outlineCumulative_.push_back(outlineLength_);
    }
    if (!o.empty()) settings_.shape = EmitShape::Outline;
}

// Affects later spawns only, since each live particle carries its own copy of its colour.
void ParticleSystem::SetStartColor(Color c) {
    settings_.startColors.assign(1, c);
}

void ParticleSystem::OnEnable() {
    if (sequence_ == 0) sequence_ = nextSequence_++;
    if (!settings_.overUI) {
        RegisterDrawable();
        return;
    }
    if (RenderSystem* rs = RenderSystem::Current()) {
        // The id is kept along with the pass number, so that OnDisable removes the pass only from
        // the render system that issued it.
        overlaySystem_ = rs->id();
        // The pass captures a bare this, so it has to be removed before the component goes away.
        overlayPass_ = rs->AddPass(OVER_UI_PASS_ORDER, [this](Renderer& r) {
            if (const Camera* cam = Camera::main(); cam && count_ > 0) Draw(r, *cam);
        });
    }
}

void ParticleSystem::OnDisable() {
    // Decided by the pass actually held, not by overUI, which SetSettings may have changed since
    // OnEnable.
    if (overlayPass_ >= 0) {
        if (RenderSystem* rs = RenderSystem::Current(); rs && rs->id() == overlaySystem_)
            rs->RemovePass(overlayPass_);
        overlayPass_ = -1;
    } else {
        UnregisterDrawable();
    }
    // OnEnable does not set this again, so a re-enabled system stays idle until Play or Emit is
    // called.
    emitting_ = false;
    count_ = 0;
}

void ParticleSystem::Update(float dt) {
    Simulate(dt);
}

// Visits the descendants at every depth but not this object. Callbacks are plain function pointers
// that cannot capture, so callers pass their state through arg.
void ParticleSystem::ForEachChild(void (*f)(ParticleSystem&, const void*), const void* arg) const {
    // Depth first over the objects below, without collecting them (no allocation).
    struct Walk {
        static void Go(const GameObject& o, void (*f)(ParticleSystem&, const void*), const void* arg) {
            for (const auto& child : o.children()) {
                if (auto* ps = child->GetComponent<ParticleSystem>()) f(*ps, arg);
                Go(*child, f, arg);
            }
        }
    };
    Walk::Go(gameObject(), f, arg);
}

// Restarts emission from time 0 but leaves particles that are still alive in place.
void ParticleSystem::Play(bool withChildren) {
    emitting_ = true;
    time_ = 0;
    rateCarry_ = 0;
    nextBurst_ = 0;
    // Passes false because the walk already reaches every level; true would restart deeper systems
    // again and again.
    if (withChildren) ForEachChild([](ParticleSystem& p, const void*) { p.Play(false); }, nullptr);
}

// By default of the code path, live particles fly on and age out; only StopEmittingAndClear
// removes them at once.
void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    emitting_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) count_ = 0;
    if (withChildren)
        ForEachChild([](ParticleSystem& p,
                        const void* b) { p.Stop(false, *static_cast<const ParticleStopBehavior*>(b)); },
                     &behavior);
}

void ParticleSystem::Clear(bool withChildren) {
    count_ = 0;
    if (withChildren) ForEachChild([](ParticleSystem& p, const void*) { p.Clear(false); }, nullptr);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (emitting_ || count_ > 0) return true;
    if (!withChildren) return false;
    bool alive = false;
    ForEachChild(
        [](ParticleSystem& p, const void* a) {
            // The cast is legal because arg points at the local alive, which is not const.
            if (p.IsAlive(false)) *static_cast<bool*>(const_cast<void*>(a)) = true;
        },
        &alive);
    return alive;
}

// Works without Play: Simulate ages and moves particles before it looks at emitting_.
void ParticleSystem::Emit(int count) {
    Spawn(count);
}

// Adds up to n particles and quietly stops when the pool is full. Each start point and direction
// is made in local space, then turned into world space by the transform as it is now; afterwards
// the particle no longer follows the object.
void ParticleSystem::Spawn(int n) {
    const Transform& t = transform();
    const Vector3 origin = t.position();
    const float turn = t.eulerAngles().z * DEG;
    const Vector3 scale = t.lossyScale();
    const float c = std::cos(turn), s = std::sin(turn);
    for (int i = 0; i < n && count_ < settings_.maxParticles; ++i) {
        Vector2 local{0, 0};
        Vector2 dir{0, 1};
        switch (settings_.shape) {
            case EmitShape::Point: {
                const float a = Range(0.0f, 360.0f) * DEG;
                dir = {std::cos(a), std::sin(a)};
                break;
            }
            case EmitShape::Circle: {
                const float a = Range(0.0f, 360.0f) * DEG;
                dir = {std::cos(a), std::sin(a)};
                // The square root spreads points evenly over the disc, as area grows with the
                // radius squared. A Unit of 0.25 gives half the radius, and that inner circle
                // holds a quarter of the area.
                const float r = settings_.fromEdge ? settings_.radius : settings_.radius * std::sqrt(Unit());
                local = dir * r;
                break;
            }
            case EmitShape::Cone: {
                // Degrees counted from the x axis, with spreadAngle as the full width: direction
                // 90 and spread 30 give 75 to 105.
                const float a = (settings_.direction + Range(-0.5f, 0.5f) * settings_.spreadAngle) * DEG;
                dir = {std::cos(a), std::sin(a)};
                // Shifts the start sideways, at right angles to the flight, so radius is half the
                // width of the cone's base.
                local = Vector2{-dir.y, dir.x} * (Range(-1.0f, 1.0f) * settings_.radius);
                break;
            }
            case EmitShape::Box: {
                local = {Range(-0.5f, 0.5f) * settings_.box.x, Range(-0.5f, 0.5f) * settings_.box.y};
                const float a = Range(0.0f, 360.0f) * DEG;
                dir = {std::cos(a), std::sin(a)};
                break;
            }
            case EmitShape::Outline: {
                const auto& o = settings_.outline;
                // With no usable line the defaults stand: the particle starts at the object's
                // position and heads along local up.
                if (o.size() < 2 || outlineLength_ <= 0) break;
                const float at = Range(0.0f, outlineLength_);
                // Finds the first edge whose end reaches at. With ends 1, 2, 3, 4 and at = 2.5, k
                // is 2, before is 2 and f is 0.5, the middle of the third edge.
                const auto it = std::lower_bound(outlineCumulative_.begin(), outlineCumulative_.end(), at);
                const auto k = static_cast<std::size_t>(std::min<std::ptrdiff_t>(
                    it - outlineCumulative_.begin(), static_cast<std::ptrdiff_t>(o.size()) - 1));
                const Vector2 a = o[k], b = o[(k + 1) % o.size()];
                const Vector2 e = b - a;
                const float len = std::sqrt(e.x * e.x + e.y * e.y);
                const float before = k == 0 ? 0 : outlineCumulative_[k - 1];
                const float f = len > 0 ? (at - before) / len : 0;
                local = a + e * f;
                // Outwards for a counter-clockwise outline; a clockwise one turns it round below.
                dir = len > 0 ? Vector2{e.y / len, -e.x / len} : Vector2{0, 1};
                // Outwards here means away from the local origin, so the test suits outlines drawn
                // around that point.
                if (Vector2::Dot(dir, local) < 0) dir = dir * -1.0f;
                break;
            }
        }
        Particle& p = particles_[static_cast<std::size_t>(count_++)];
        // Scale applies to the start point only; direction, speed and size are not scaled.
        const Vector2 scaled{local.x * scale.x, local.y * scale.y};
        p.position = {origin.x + scaled.x * c - scaled.y * s, origin.y + scaled.x * s + scaled.y * c};
        const Vector2 wdir{dir.x * c - dir.y * s, dir.x * s + dir.y * c};
        p.velocity = wdir * Pick(settings_.speed);
        p.age = 0;
        // The floor keeps Draw from dividing age by a zero lifetime.
        p.lifetime = std::max(0.01f, Pick(settings_.lifetime));
        p.size = Pick(settings_.size);
        p.rotation = Pick(settings_.rotation);
        p.angularVelocity = Pick(settings_.angularVelocity);
        // A random offset, so that fluttering particles born together do not turn in step.
        p.phase = Unit();
        const auto& colors = settings_.startColors;
        p.color = colors[static_cast<std::size_t>(RangeInt(0, static_cast<int>(colors.size())))];
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move; the dead swap with the last live one, so the live ones stay packed.
    const float dragK = std::max(0.0f, 1 - settings_.drag * dt);
    for (int i = 0; i < count_;) {
        Particle& p = particles_[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // i stays put, because the particle moved into this slot has not been aged yet.
            p = particles_[static_cast<std::size_t>(--count_)];
            continue;
        }
        p.velocity.y -= settings_.gravity * dt;
        p.velocity = p.velocity * dragK;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        ++i;
    }
    // Spawning comes after the movement, so new particles keep age 0 and their start position
    // until the next step.
    if (!emitting_) return;
    const float before = time_;
    time_ += dt;
    while (nextBurst_ < settings_.bursts.size() && settings_.bursts[nextBurst_].time <= time_) {
        if (settings_.bursts[nextBurst_].time >= before || before == 0)
            Spawn(settings_.bursts[nextBurst_].count);
        ++nextBurst_;
    }
    if (settings_.rateOverTime > 0) {
        // The fraction is carried over, or low rates would never emit: 10 per second at dt 1/60
        // adds about 0.17 a step, so one particle appears roughly every sixth step.
        rateCarry_ += settings_.rateOverTime * dt;
        const int n = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(n);
        Spawn(n);
    }
    if (time_ >= settings_.duration) {
        if (settings_.looping) {
            // Subtracted, not zeroed, so the overshoot counts towards the next cycle: 2.01 s with
            // a duration of 2 leaves 0.01.
            time_ -= settings_.duration;
            nextBurst_ = 0;
        } else {
            emitting_ = false;
        }
    }
}

float ParticleSystem::sortingZ() const {
    return transform().position().z;
}

void ParticleSystem::Draw(Renderer& renderer, const Camera& camera) const {
    if (count_ == 0) return;
    const auto texture = LookTexture(settings_.look);
    SDL_Texture* tex = renderer.textures().Get(*texture).texture;
    const Vector3 eye = camera.transform().position();
    const float ppu = camera.pixelsPerUnit();
    const float w = static_cast<float>(camera.pixelWidth());
    const float h = static_cast<float>(camera.pixelHeight());
    const float outH = static_cast<float>(renderer.height());
    const auto n = static_cast<std::size_t>(count_);
    // The scratch arrays are members, so their memory is reused from frame to frame.
    vertexScratch_.resize(n * 4 * 4);  // x, y, u, v per corner
    indexScratch_.resize(n * 6);
    colorScratch_.resize(n * 16);
    const bool gradient = !settings_.colorOverLifetime.empty();
    const bool sizeCurve = settings_.sizeOverLifetime.length() > 0;
    const float aspect = settings_.look == ParticleLook::Confetti ? 0.6f
                         : settings_.look == ParticleLook::Spark  ? 0.35f
                                                                  : 1.0f;
    // Corners run around the quad. The triangle indices and the edge vectors taken from corners 1
    // and 3 below depend on this order.
    static constexpr float U[4] = {0, 1, 1, 0}, V[4] = {0, 0, 1, 1};
    static constexpr float CX[4] = {-1, 1, 1, -1}, CY[4] = {-1, -1, 1, 1};
    for (std::size_t i = 0; i < n; ++i) {
        const Particle& p = particles_[i];
        // Stays below 1, since Simulate removes a particle once its age reaches its lifetime.
        const float life = p.age / p.lifetime;
        Color col = p.color;
        if (gradient) {
            const Color g = Gradient(settings_.colorOverLifetime, life);
            col = {col.r * g.r, col.g * g.g, col.b * g.b, col.a * g.a};
        }
        float size = p.size * (sizeCurve ? settings_.sizeOverLifetime.Evaluate(life) : 1.0f);
        // Half sizes in pixels: size 0.5 at 100 pixels per unit gives hx = 25, and a Spark then
        // gets hy = 8.75.
        float hx = size * 0.5f * ppu, hy = hx * aspect;
        // Narrows the quad between full width and 15 per cent of it, like a strip turning about
        // its axis. The width peaks twice per cycle, and flutter counts cycles per second.
        if (settings_.flutter > 0)
            hx *= std::fabs(std::cos((p.phase + p.age * settings_.flutter) * 2 * std::numbers::pi_v<float>)) *
                      0.85f +
                  0.15f;
        const float a = p.rotation * DEG;
        const float c = std::cos(a), s = std::sin(a);
        // The camera position lands in the middle of the view: one unit to its right, at 100
        // pixels per unit and a width of 800, is x = 500.
        const float sx = (p.position.x - eye.x) * ppu + w * 0.5f;
        const float sy = outH - ((p.position.y - eye.y) * ppu + h * 0.5f);
        // Clamped before the cast, because converting a float outside the byte range is undefined.
        const SDL_Color sc{static_cast<Uint8>(std::clamp(col.r, 0.0f, 1.0f) * 255),
                           static_cast<Uint8>(std::clamp(col.g, 0.0f, 1.0f) * 255),
                           static_cast<Uint8>(std::clamp(col.b, 0.0f, 1.0f) * 255),
                           static_cast<Uint8>(std::clamp(col.a, 0.0f, 1.0f) * 255)};
        for (int k = 0; k < 4; ++k) {
            const float lx = CX[k] * hx, ly = CY[k] * hy;
            float* v = &vertexScratch_[(i * 4 + static_cast<std::size_t>(k)) * 4];
            v[0] = sx + lx * c - ly * s;
            v[1] = sy - (lx * s + ly * c);  // screen rows run downwards
            v[2] = U[k];
            v[3] = V[k];
            uint8_t* rgba = &colorScratch_[(i * 4 + static_cast<std::size_t>(k)) * 4];
            rgba[0] = sc.r;
            rgba[1] = sc.g;
            rgba[2] = sc.b;
            rgba[3] = sc.a;
        }
        const int base = static_cast<int>(i * 4);
        int* idx = &indexScratch_[i * 6];
        idx[0] = base;
        idx[1] = base + 1;
        idx[2] = base + 2;
        idx[3] = base;
        idx[4] = base + 2;
        idx[5] = base + 3;
    }
    // SDL's software geometry walks each triangle's whole box with a division a pixel: a plank's confetti
    // cost more than the board. The offscreen image takes the quads from our own loop.
    const std::vector<uint8_t>& rgba = texture->pixels();
    // Taken only when the texture holds four bytes for every pixel, as its raw pixels are read
    // directly.
    if (rgba.size() == static_cast<std::size_t>(texture->width()) * texture->height() * 4) {
        quadScratch_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            const float* v0 = &vertexScratch_[i * 16];
            const uint8_t* c = &colorScratch_[i * 16];
            // A quad is one corner plus two edge vectors. At four floats per corner, corner 1
            // starts at index 4 and corner 3 at index 12; the last corner follows because the
            // shape is a parallelogram. The first corner's colour serves for all four, which are
            // equal.
            quadScratch_[i] = {v0[0],         v0[1],         v0[4] - v0[0], v0[5] - v0[1], v0[12] - v0[0],
                               v0[13] - v0[1], c[0],          c[1],          c[2],          c[3]};
        }
        // When this returns false, the arrays filled above go to SDL instead.
        if (renderer.BlendQuads(rgba.data(), texture->width(), texture->height(), quadScratch_.data(),
                                static_cast<int>(n)))
            return;
    }
    if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Colour and alpha modulation stay on a texture between draws, so they are reset; the tint
    // comes from the vertex colours alone.
    if (tex) SDL_SetTextureColorMod(tex, 255, 255, 255);
    if (tex) SDL_SetTextureAlphaMod(tex, 255);
    const int stride = 4 * static_cast<int>(sizeof(float));
    // Positions and texture coordinates share one array, so the latter start two floats in with
    // the same stride. The final 4 is the size of an index in bytes.
    SDL_RenderGeometryRaw(renderer.sdlRenderer(), tex, vertexScratch_.data(), stride,
                          reinterpret_cast<const SDL_Color*>(colorScratch_.data()),
                          static_cast<int>(sizeof(SDL_Color)), vertexScratch_.data() + 2, stride,
                          static_cast<int>(n * 4), indexScratch_.data(), static_cast<int>(n * 6), 4);
}

}  // namespace Platform
