// What one power-up does: the base the four kinds share (selection, busy state, redraw flag), and the
// freeze countdown the timer kind runs.
#pragma once

#include <string>

#include "framework/tween/TweenCase.h"
#include "framework/utils/Callbacks.h"
#include "platform/core/Math.h"
#include "powerups/PUSettings.h"

namespace Tallowick {

class IClickableObject;

// A freeze in game time; its end runs once, unless disabled first.
class PUTimer {
public:
    PUTimer(float duration, std::function<void()> onCompleted);
    ~PUTimer();
    PUTimer(const PUTimer&) = delete;
    PUTimer& operator=(const PUTimer&) = delete;

    // 0 at the start, 1 at the end.
    float State() const;
    // Seconds left, to the nearest whole one.
    int Seconds() const;
    bool IsActive() const { return isActive_; }
    float Duration() const { return duration_; }
    void Disable();

private:
    float duration_;
    float startTime_;
    TweenCaseRef delayTweenCase_;
    bool isActive_ = true;
};

class PUBehavior {
public:
    virtual ~PUBehavior() = default;

    virtual void Init() {}
    // Immediate use; true when it took effect.
    virtual bool Activate() { return false; }
    // Targeted use on a tapped piece (null: nothing was tapped); true when it took effect.
    virtual bool ApplyToElement(IClickableObject* /*element*/, Platform::Vector3 /*clickPosition*/) {
        return false;
    }
    virtual void OnSelected();
    virtual void OnDeselected();
    // Whether it takes part in the current game at all.
    virtual bool IsActive() const { return true; }
    // Targeted (true) or immediate (false).
    virtual bool IsSelectable() const { return false; }
    virtual std::string GetFloatingMessage() const { return settings_ ? settings_->floatingMessage : ""; }
    virtual const PUTimer* GetTimer() const { return nullptr; }
    // Back to idle at level end.
    virtual void ResetBehavior() {}

    void InitialiseSettings(PUSettings* settings) { settings_ = settings; }
    PUSettings& Settings() const { return *settings_; }
    PUType Type() const { return settings_->type; }
    bool IsBusy() const { return isBusy_; }
    void SetBusy(bool busy) {
        isBusy_ = busy;
        isDirty_ = true;
    }
    bool IsSelected() const { return isSelected_; }
    bool IsDirty() const { return isDirty_; }
    void SetDirty() { isDirty_ = true; }
    void OnRedrawn() { isDirty_ = false; }
    SimpleBoolCallback& SelectStateChanged() { return selectStateChanged_; }

private:
    PUSettings* settings_ = nullptr;
    bool isBusy_ = false;
    bool isSelected_ = false;
    bool isDirty_ = true;
    SimpleBoolCallback selectStateChanged_;
};

}  // namespace Tallowick
