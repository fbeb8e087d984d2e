// The animator's playback: trigger transitions, keyframe sampling, events, rest pose.
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/util/Log.h"

namespace Platform {

namespace {

// currentStateName returns a reference, so its answer for "no state" needs a string that outlives
// the call.
const std::string NO_STATE;

// Keeps 0 at 0 and 1 at 1 with zero slope at both ends, so a step starts and stops gently. At t =
// 0.25 it gives 0.0625 * 2.5 = 0.15625.
float Smooth(float t) {
    return t * t * (3 - 2 * t);
}

// first stands in for the first key's own value, both up to that key and as the start of the first
// segment; later segments run from key to key. With keys at 0 s and 1 s, the second worth 10, and
// first = 4, a linear sample at 0.25 s gives 4 + 6 * 0.25 = 5.5. Past the last key its value
// holds.
Vector3 SampleKeys(const std::vector<AnimKey>& keys, Vector3 first, float time) {
    if (keys.empty()) return first;
    if (time <= keys.front().time || keys.size() == 1) return first;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const AnimKey& b = keys[i];
        // Relies on ascending times: the first key not yet passed ends the segment. Where two keys
        // share a time, the earlier one counts at that moment and the later one starts the next
        // segment, which makes a jump.
        if (time > b.time) continue;
        const AnimKey& a = keys[i - 1];
        const Vector3 from = i == 1 ? first : a.value;
        const float span = b.time - a.time;
        float t = span > 0 ? (time - a.time) / span : 1;
        if (b.smooth) t = Smooth(t);
        return Vector3::LerpUnclamped(from, b.value, t);
    }
    return keys.back().value;
}

}  // namespace

// The cast to uint8_t gives characters above 127 the same id whether char is signed or not.
int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    // 0 stays free to mean "no parameter".
    return static_cast<int>(h == 0 ? 1 : h);
}

// Rebuilds the tables that run parallel to the controller's lists, so that Advance can work with
// ids and indices instead of names. A null controller leaves state_ at -1, and Advance and Rebind
// then return at once. Listeners stay registered across the change.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    bindings_.clear();
    params_.clear();
    speedParam_.clear();
    transitionTrigger_.clear();
    transitionTarget_.clear();
    state_ = -1;
    if (!controller_) return;
    const AnimatorController& c = *controller_;
    for (const auto& p : c.parameters)
        params_.push_back({StringToHash(p.name), p.kind == AnimatorController::Parameter::Kind::Trigger,
                           p.defaultValue, p.defaultValue});
    for (const auto& s : c.states)
        speedParam_.push_back(s.speedParameter.empty() ? 0 : StringToHash(s.speedParameter));
    for (const auto& t : c.transitions) {
        transitionTrigger_.push_back(StringToHash(t.trigger));
        int target = -1;
        // The search runs to the end, so among states of the same name the last one is taken. With
        // no match the target stays -1, and Advance passes over that transition without using up
        // its trigger.
        for (std::size_t i = 0; i < c.states.size(); ++i)
            if (c.states[i].name == t.toState) target = static_cast<int>(i);
        if (target < 0)
            Log::Error("[Animator]: '{}': transition on '{}' leads to unknown state '{}'.",
                       gameObject().name(), t.trigger, t.toState);
        transitionTarget_.push_back(target);
    }
    bindings_.resize(c.clips.size());
    for (std::size_t ci = 0; ci < c.clips.size(); ++ci) {
        for (const AnimTrack& track : c.clips[ci].tracks) {
            // A track whose object is not found still gets a Binding, because Enter, Sample and
            // Rebind pair bindings with tracks by index.
            Binding b;
            GameObject* target = track.path.empty() ? &gameObject() : gameObject().FindChild(track.path);
            if (!target)
                Log::Error("[Animator]: '{}': clip '{}' animates '{}', which is not below it.",
                           gameObject().name(), c.clips[ci].name, track.path);
            b.target = target;
            if (target && track.property == AnimProperty::SpriteAlpha)
                b.sprite = target->GetComponent<SpriteRenderer>();
            // Must come before Enter(0) and the first Sample, so that rest holds the pose found
            // when the controller was set.
            if (target) b.rest = b.start = Read(b, track.property);
            bindings_[ci].push_back(b);
        }
    }
    if (!c.states.empty()) Enter(0);
}

Animator::Param* Animator::FindParam(int id) {
    for (Param& p : params_)
        if (p.id == id) return &p;
    return nullptr;
}
const Animator::Param* Animator::FindParam(int id) const {
    for (const Param& p : params_)
        if (p.id == id) return &p;
    return nullptr;
}

// The value stays 1 until Advance takes a transition on it or ResetTrigger clears it, so setting
// it twice before then counts once.
void Animator::SetTrigger(int id) {
    if (Param* p = FindParam(id); p && p->trigger)
        p->value = 1;
    else
        Log::Warning("[Animator]: '{}' has no trigger with id {}.", gameObject().name(), id);
}

void Animator::ResetTrigger(int id) {
    if (Param* p = FindParam(id); p && p->trigger) p->value = 0;
}

bool Animator::IsTriggerSet(int id) const {
    const Param* p = FindParam(id);
    return p && p->trigger && p->value != 0;
}

void Animator::SetFloat(int id, float value) {
    if (Param* p = FindParam(id); p && !p->trigger)
        p->value = value;
    else
        Log::Warning("[Animator]: '{}' has no float parameter with id {}.", gameObject().name(), id);
}

// Unknown ids and trigger ids read as 0, so a state whose speed parameter does not exist stands
// still.
float Animator::GetFloat(int id) const {
    const Param* p = FindParam(id);
    return p && !p->trigger ? p->value : 0;
}

const std::string& Animator::currentStateName() const {
    if (!controller_ || state_ < 0) return NO_STATE;
    return controller_->states[static_cast<std::size_t>(state_)].name;
}

int Animator::AddEventListener(EventListener listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void Animator::RemoveEventListener(int id) {
    std::erase_if(listeners_, [id](const auto& e) { return e.first == id; });
}

// Expects a valid index into states. It writes nothing to the objects; it records start values,
// and the next Sample writes the pose.
void Animator::Enter(int state) {
    state_ = state;
    time_ = 0;
    entered_ = true;
    const auto& s = controller_->states[static_cast<std::size_t>(state)];
    if (s.clip < 0 || s.clip >= static_cast<int>(controller_->clips.size())) return;
    const AnimationClip& clip = controller_->clips[static_cast<std::size_t>(s.clip)];
    auto& binds = bindings_[static_cast<std::size_t>(s.clip)];
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimTrack& track = clip.tracks[i];
        Binding& b = binds[i];
        if (!b.target.Get()) continue;
        // For fromCurrent this reads what the previous state last wrote. A track without keys also
        // takes the current value, which SampleKeys then hands back, so the property holds still.
        b.start =
            track.fromCurrent || track.keys.empty() ? Read(b, track.property) : track.keys.front().value;
    }
}

// Takes at most one transition, moves the time, writes the pose and then fires events, so
// listeners see the objects already posed for this step.
void Animator::Advance(float dt) {
    if (!controller_ || state_ < 0) return;
    for (std::size_t i = 0; i < transitionTrigger_.size(); ++i) {
        Param* p = FindParam(transitionTrigger_[i]);
        if (!p || p->value == 0 || transitionTarget_[i] < 0) continue;
        // A trigger is used up by the transition it starts. Others that are set wait for the next
        // call, and the order of the transitions list decides which goes first.
        p->value = 0;
        Enter(transitionTarget_[i]);
        break;
    }
    const auto& s = controller_->states[static_cast<std::size_t>(state_)];
    float speed = s.speed;
    if (int id = speedParam_[static_cast<std::size_t>(state_)]) speed *= GetFloat(id);
    const float before = time_;
    const bool first = entered_;
    // Cleared before events fire: if a listener causes a Rebind, the flag that Enter sets then
    // survives for the next advance.
    entered_ = false;
    // Negative speeds are held at zero, so time does not run backwards. With dt = 0.1, speed 2 and
    // a parameter of 0.5, it moves 0.1 s.
    time_ += std::max(0.0f, dt * speed);
    if (s.clip < 0) return;
    const AnimationClip& clip = controller_->clips[static_cast<std::size_t>(s.clip)];
    const float length = clip.length;
    float sampleAt = time_;
    if (clip.loop && length > 0)
        sampleAt = std::fmod(time_, length);
    else
        sampleAt = std::min(time_, length);
    Sample(sampleAt);
    const int stateBefore = state_;
    if (clip.loop && length > 0) {
        // Wrap the event window once per lap passed.
        float from = std::fmod(before, length);
        // to may lie several lengths ahead. With length 2, before 1.5 and time_ 4.5, the windows
        // are 1.5 to 2, 0 to 2 and 0 to 0.5. Later laps include their start, so events at time 0
        // fire again, and the loop ends once a listener has changed the state.
        float to = from + (time_ - before);
        bool incl = first;
        while (to > from && state_ == stateBefore) {
            float end = std::min(to, length);
            FireEvents(from, end, incl);
            to -= length;
            from = 0;
            incl = true;
            if (to <= 0) break;
        }
    } else if (before < length || first) {
        // A clip that does not loop fires its last window once, when time_ reaches length. The
        // test on first lets a clip of zero length still fire its events at 0.
        FireEvents(before, std::min(time_, length), first);
    }
}

void Animator::Sample(float clipTime) {
    const auto& s = controller_->states[static_cast<std::size_t>(state_)];
    const AnimationClip& clip = controller_->clips[static_cast<std::size_t>(s.clip)];
    auto& binds = bindings_[static_cast<std::size_t>(s.clip)];
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        Binding& b = binds[i];
        if (!b.target.Get()) continue;
        Write(b, clip.tracks[i].property, SampleKeys(clip.tracks[i].keys, b.start, clipTime));
    }
}

void Animator::FireEvents(float from, float to, bool includeFrom) {
    if (listeners_.empty()) return;
    const auto& s = controller_->states[static_cast<std::size_t>(state_)];
    const AnimationClip& clip = controller_->clips[static_cast<std::size_t>(s.clip)];
    const int state = state_;
    for (const AnimEvent& e : clip.events) {
        const bool inside = (includeFrom ? e.time >= from : e.time > from) && e.time <= to;
        if (!inside) continue;
        // Copies: a listener may remove listeners, switch state or deactivate us.
        auto copy = listeners_;
        for (auto& l : copy)
            if (l.second) l.second(e.name);
        if (state_ != state || !controller_) return;
    }
}

// The rest pose goes back before Enter(0), so that fromCurrent tracks of the default state start
// from it and not from the interrupted animation. The bindings of all clips are restored, not just
// those of the current state.
void Animator::Rebind() {
    if (!controller_) return;
    for (std::size_t ci = 0; ci < bindings_.size(); ++ci) {
        const AnimationClip& clip = controller_->clips[ci];
        for (std::size_t i = 0; i < bindings_[ci].size(); ++i) {
            Binding& b = bindings_[ci][i];
            if (b.target.Get()) Write(b, clip.tracks[i].property, b.rest);
        }
    }
    for (Param& p : params_)
        p.value = p.defaultValue;
    if (!controller_->states.empty()) Enter(0);
}

// Callers check the target first, since it is dereferenced here without a test.
Vector3 Animator::Read(const Binding& b, AnimProperty p) {
    GameObject* go = b.target.Get();
    Transform& t = go->transform();
    switch (p) {
        case AnimProperty::LocalPosition:
            return t.localPosition();
        case AnimProperty::LocalScale:
            return t.localScale();
        case AnimProperty::LocalEulerZ: {
            float z = t.localEulerAngles().z;
            // Maps angles above 180 to negative ones: 350 becomes -10, so a blend from there to 0
            // turns 10 degrees instead of 350.
            return {z > 180 ? z - 360 : z, 0, 0};
        }
        case AnimProperty::SpriteAlpha:
            return {b.sprite ? b.sprite->color().a : 1, 0, 0};
    }
    return {};
}

void Animator::Write(Binding& b, AnimProperty p, Vector3 v) {
    GameObject* go = b.target.Get();
    Transform& t = go->transform();
    switch (p) {
        case AnimProperty::LocalPosition:
            t.SetLocalPosition(v);
            break;
        case AnimProperty::LocalScale:
            t.SetLocalScale(v);
            break;
        case AnimProperty::LocalEulerZ:
            // The x and y angles are set to 0, so an object animated this way keeps no tilt of its
            // own.
            t.SetLocalEulerAngles({0, 0, v.x});
            break;
        case AnimProperty::SpriteAlpha:
            if (b.sprite) {
                Color c = b.sprite->color();
                c.a = v.x;
                b.sprite->SetColor(c);
            }
            break;
    }
}

}  // namespace Platform
