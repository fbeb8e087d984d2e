#include "platform/render/SpriteRenderer.h"

namespace Platform {

void SpriteRenderer::OnEnable() {
    sequence_ = nextSequence_++;
    slot_ = static_cast<int>(all_.size());
    all_.push_back(this);
}

void SpriteRenderer::OnDisable() {
    if (slot_ < 0) return;
    // Swap-remove: the draw pass sorts anyway, so the list's order carries no meaning.
    SpriteRenderer* last = all_.back();
    all_[slot_] = last;
    last->slot_ = slot_;
    all_.pop_back();
    slot_ = -1;
}

}  // namespace Platform
