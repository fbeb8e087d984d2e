// Plays an AnimatorController on its object: triggers pick states, float parameters scale their speed,
// clip events reach listeners. Deactivation puts everything back in its rest pose and default state.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace Platform {

class Transform;
class SpriteRenderer;

class Animator : public Component {
public:
    using EventListener = std::function<void(const std::string&)>;

    // Stable id of a parameter name (FNV-1a), to compute once and keep.
    static int StringToHash(std::string_view name);

    // Binds the tracks to the objects below and takes their current values as the rest pose.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // Unknown ids are ignored (and logged once per id).
    void SetTrigger(int id);
    void ResetTrigger(int id);
    bool IsTriggerSet(int id) const;
    void SetFloat(int id, float value);
    float GetFloat(int id) const;

    const std::string& currentStateName() const;
    bool IsInState(std::string_view name) const { return currentStateName() == name; }
    // Seconds into the current state's clip (before looping).
    float stateTime() const { return time_; }

    int AddEventListener(EventListener listener);
    void RemoveEventListener(int id);

    // Moves the animation on by dt scaled seconds now; the frame update calls it.
    void Advance(float dt);
    // Default state, rest pose, parameters to their defaults, triggers cleared.
    void Rebind();

protected:
    void Update(float dt) override { Advance(dt); }
    void OnDisable() override { Rebind(); }

private:
    struct Binding {
        Handle<GameObject> target;
        SpriteRenderer* sprite = nullptr;
        Vector3 rest;
        Vector3 start;  // value on entering the state (fromCurrent tracks)
    };
    struct Param {
        int id;
        bool trigger;
        float value;
        float defaultValue;
    };

    Param* FindParam(int id);
    const Param* FindParam(int id) const;
    void Enter(int state);
    void Sample(float clipTime);
    void FireEvents(float from, float to, bool includeFrom);
    static Vector3 Read(const Binding& b, AnimProperty p);
    static void Write(Binding& b, AnimProperty p, Vector3 v);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<std::vector<Binding>> bindings_;  // per clip, per track
    std::vector<Param> params_;
    std::vector<int> speedParam_;  // per state: parameter id, or 0
    std::vector<int> transitionTrigger_;
    std::vector<int> transitionTarget_;
    int state_ = -1;
    float time_ = 0;
    bool entered_ = false;  // events at time 0 fire on the first advance after entering
    std::vector<std::pair<int, EventListener>> listeners_;
    int nextListener_ = 1;
};

}  // namespace Platform
