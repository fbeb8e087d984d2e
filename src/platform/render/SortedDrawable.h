// Something drawn in the sprites' order that is not one sprite (a particle system draws all its particles
// at its own place in the order).
#pragma once

#include <cstdint>
#include <vector>

namespace Platform {

class Camera;
class Renderer;

class SortedDrawable {
public:
    virtual ~SortedDrawable() = default;
    virtual int sortingLayer() const = 0;
    virtual int sortingOrder() const = 0;
    virtual float sortingZ() const = 0;
    virtual uint64_t sortingSequence() const = 0;
    // False when there is nothing to draw this frame.
    virtual bool HasSomethingToDraw() const = 0;
    virtual void Draw(Renderer& renderer, const Camera& camera) const = 0;

    static const std::vector<SortedDrawable*>& all() { return all_; }

protected:
    void RegisterDrawable();
    void UnregisterDrawable();

private:
    static inline std::vector<SortedDrawable*> all_;
    int slot_ = -1;
};

inline void SortedDrawable::RegisterDrawable() {
    if (slot_ >= 0) return;
    slot_ = static_cast<int>(all_.size());
    all_.push_back(this);
}

inline void SortedDrawable::UnregisterDrawable() {
    if (slot_ < 0) return;
    all_[static_cast<std::size_t>(slot_)] = all_.back();
    all_[static_cast<std::size_t>(slot_)]->slot_ = slot_;
    all_.pop_back();
    slot_ = -1;
}

}  // namespace Platform
