// A clip of keyframed steps on the transforms and sprite alphas below an animator, with named events.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace Platform {

enum class AnimProperty { LocalPosition, LocalScale, LocalEulerZ, SpriteAlpha };

struct AnimKey {
    float time = 0;
    Vector3 value;        // floats (angle, alpha) use x
    bool smooth = false;  // the step that ends at this key eases in and out; else linear
};

struct AnimTrack {
    std::string path;  // child name below the animator's object; empty: the object itself
    AnimProperty property = AnimProperty::LocalPosition;
    std::vector<AnimKey> keys;  // ascending times
    // The first key is replaced by the value found when the state is entered, so a clip that starts
    // while another is halfway carries on from there instead of jumping.
    bool fromCurrent = false;
};

struct AnimEvent {
    float time = 0;
    std::string name;
};

struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimTrack> tracks;
    std::vector<AnimEvent> events;
};

// A state machine: states that play clips, "any state" transitions on triggers, float parameters that
// scale a state's speed.
struct AnimatorController {
    struct State {
        std::string name;
        int clip = -1;  // index into clips; -1 plays nothing
        float speed = 1;
        std::string speedParameter;  // float parameter multiplied into speed; empty: none
    };
    struct Transition {
        std::string trigger;
        std::string toState;
    };
    struct Parameter {
        enum class Kind { Float, Trigger } kind = Kind::Float;
        std::string name;
        float defaultValue = 0;
    };

    std::vector<AnimationClip> clips;
    std::vector<State> states;  // the first is the default state
    std::vector<Transition> transitions;
    std::vector<Parameter> parameters;
};

}  // namespace Platform
