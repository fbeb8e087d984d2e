// Opacity and input switches for a UI subtree: alpha multiplies down the tree, and so do the two flags.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"

namespace Platform {

class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a) {
        a = Clamp01(a);
        if (a != alpha_) {
            alpha_ = a;
            RectTransform::MarkLayoutDirty();
        }
    }
    // Not interactable: presses still land on the group (they are taken), but its controls do not react.
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { Flag(interactable_, on); }
    // Not blocking: presses pass through the group to whatever lies beneath (the board).
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { Flag(blocksRaycasts_, on); }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on) { Flag(ignoreParentGroups_, on); }

protected:
    void OnEnable() override { RectTransform::MarkLayoutDirty(); }
    void OnDisable() override { RectTransform::MarkLayoutDirty(); }

private:
    void Flag(bool& f, bool v) {
        if (f != v) {
            f = v;
            RectTransform::MarkLayoutDirty();
        }
    }
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace Platform
