// The easing formulas, in 32-bit floats throughout so that values match the content they were tuned with.
#include "framework/tween/Ease.h"

#include <cmath>
#include <unordered_map>

#include "framework/tween/CustomEasingFunction.h"
#include "framework/utils/NameHash.h"
#include "platform/util/Log.h"

namespace Tallowick {

namespace {

constexpr float PI_F = 3.14159265358979f;
constexpr float HALF_PI_F = PI_F / 2.0f;
constexpr float ELASTIC_FREQUENCY = 20.420353f;  // 6.5 pi

float Cube(float v) {
    return v * v * v;
}
float Pow4(float v) {
    return v * v * v * v;
}
float Pow5(float v) {
    return v * v * v * v * v;
}
// Falls below zero before it rises to 1, which gives the pull-back of the Back easings: at 0.5 it
// is 0.125 - 0.5 = -0.375.
float BackCurve(float f) {
    return f * f * f - f * std::sin(f * PI_F);
}

float Linear(float p) {
    return p;
}
float QuadIn(float p) {
    return p * p;
}
float QuadOut(float p) {
    return -(p * (p - 2.0f));
}
// Speeds up in the first half and slows down in the second; both branches give 0.5 at p = 0.5.
float QuadOutIn(float p) {
    return p < 0.5f ? 2.0f * p * p : (-2.0f * p * p) + (4.0f * p) - 1.0f;
}
float CubicIn(float p) {
    return Cube(p);
}
float CubicOut(float p) {
    return Cube(p - 1.0f) + 1.0f;
}
// The second half is the cubic shifted to end at 1. At p = 0.5 it gives 0.5 * -1 + 1 = 0.5, where
// the first half arrives.
float CubicInOut(float p) {
    return p < 0.5f ? 4.0f * Cube(p) : 0.5f * Cube(2.0f * p - 2.0f) + 1.0f;
}
float QuartIn(float p) {
    return Pow4(p);
}
// The factor (1 - p) flips the sign of the cube, so this equals 1 - (p - 1)^4; at 0.5 that is
// 0.9375.
float QuartOut(float p) {
    return Cube(p - 1.0f) * (1.0f - p) + 1.0f;
}
float QuartInOut(float p) {
    return p < 0.5f ? 8.0f * Pow4(p) : -8.0f * Pow4(p - 1.0f) + 1.0f;
}
float QuintIn(float p) {
    return Pow5(p);
}
float QuintOut(float p) {
    return Pow5(p - 1.0f) + 1.0f;
}
float QuintInOut(float p) {
    return p < 0.5f ? 16.0f * Pow5(p) : 0.5f * Pow5(2.0f * p - 2.0f) + 1.0f;
}
float SineIn(float p) {
    return std::sin((p - 1.0f) * HALF_PI_F) + 1.0f;
}
float SineOut(float p) {
    return std::sin(p * HALF_PI_F);
}
float SineInOut(float p) {
    return 0.5f * (1.0f - std::cos(p * PI_F));
}
// Needs p within -1..1, since beyond that the root is of a negative number and gives NaN.
float CircIn(float p) {
    return 1.0f - std::sqrt(1.0f - p * p);
}
float CircOut(float p) {
    return std::sqrt((2.0f - p) * p);
}
// Each branch keeps its root real within 0..1: the first has 4p² below 1, and the second runs from
// 0 at p = 0.5 to 1 at p = 1.
float CircInOut(float p) {
    return p < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * (p * p)))
                    : 0.5f * (std::sqrt(-((2.0f * p) - 3.0f) * ((2.0f * p) - 1.0f)) + 1.0f);
}
// Without the special case the start would be 2^-10, about 0.001, instead of exactly 0.
float ExpoIn(float p) {
    return p == 0.0f ? p : std::exp2(10.0f * (p - 1.0f));
}
// The mirrored case: the formula alone would stop at about 0.999 and never quite reach 1.
float ExpoOut(float p) {
    return p == 1.0f ? p : 1.0f - std::exp2(-10.0f * p);
}
float ExpoInOut(float p) {
    if (p == 0.0f || p == 1.0f) return p;
    return p < 0.5f ? 0.5f * std::exp2(20.0f * p - 10.0f) : 1.0f - 0.5f * std::exp2(10.0f - 20.0f * p);
}
// With 6.5 pi the sine is at its peak of 1 when p = 1, so the growing swing ends exactly on the
// target, up to float rounding.
float ElasticIn(float p) {
    return std::sin(ELASTIC_FREQUENCY * p) * std::exp2(10.0f * (p - 1.0f));
}
// Starts at sin(-6.5 pi) + 1 = 0 and ends at 1, because sin(-13 pi) is 0.
float ElasticOut(float p) {
    return std::sin(-ELASTIC_FREQUENCY * (p + 1.0f)) * std::exp2(-10.0f * p) + 1.0f;
}
float ElastinInOut(float p) {
    if (p < 0.5f)
        return 0.5f * std::sin(ELASTIC_FREQUENCY * (2.0f * p)) * std::exp2(10.0f * ((2.0f * p) - 1.0f));
    // At p = 0.5 the sine is -1, which gives 0.5 * (-1 + 2) = 0.5 and joins the first half.
    return 0.5f * (std::sin(-ELASTIC_FREQUENCY * ((2.0f * p - 1.0f) + 1.0f)) *
                       std::exp2(-10.0f * (2.0f * p - 1.0f)) +
                   2.0f);
}
float BackIn(float p) {
    return BackCurve(p);
}
// BackCurve turned around, so it overshoots the target instead of dipping first: at 0.5 it is
// 1.375.
float BackOut(float p) {
    return 1.0f - BackCurve(1.0f - p);
}
// Dips below 0 in the first half and passes 1 in the second: 0.25 gives -0.1875 and 0.75 gives
// 1.1875.
float BackInOut(float p) {
    if (p < 0.5f) return 0.5f * BackCurve(2.0f * p);
    return 0.5f * (1.0f - BackCurve(1.0f - (2.0f * p - 1.0f))) + 0.5f;
}
float BounceIn(float p) {
    return Ease::BounceEaseIn(p);
}
float BounceOut(float p) {
    return Ease::BounceEaseOut(p);
}
float BounceInOut(float p) {
    return Ease::BounceEaseInOut(p);
}

// Wraps one formula as a stateless object. The function is a template argument, so the objects
// carry no data of their own to set up.
template <float (*F)(float)>
class FormulaEasing final : public Ease::IEasingFunction {
public:
    float Interpolate(float p) const override { return F(p); }
};

// One object per type value; constant-initialised, so the table exists before anything can ask for it.
const FormulaEasing<Linear> LINEAR;
const FormulaEasing<QuadIn> QUAD_IN;
const FormulaEasing<QuadOut> QUAD_OUT;
const FormulaEasing<QuadOutIn> QUAD_OUT_IN;
const FormulaEasing<CubicIn> CUBIC_IN;
const FormulaEasing<CubicOut> CUBIC_OUT;
const FormulaEasing<CubicInOut> CUBIC_IN_OUT;
const FormulaEasing<QuartIn> QUART_IN;
const FormulaEasing<QuartOut> QUART_OUT;
const FormulaEasing<QuartInOut> QUART_IN_OUT;
const FormulaEasing<QuintIn> QUINT_IN;
const FormulaEasing<QuintOut> QUINT_OUT;
const FormulaEasing<QuintInOut> QUINT_IN_OUT;
const FormulaEasing<SineIn> SINE_IN;
const FormulaEasing<SineOut> SINE_OUT;
const FormulaEasing<SineInOut> SINE_IN_OUT;
const FormulaEasing<CircIn> CIRC_IN;
const FormulaEasing<CircOut> CIRC_OUT;
const FormulaEasing<CircInOut> CIRC_IN_OUT;
const FormulaEasing<ExpoIn> EXPO_IN;
const FormulaEasing<ExpoOut> EXPO_OUT;
const FormulaEasing<ExpoInOut> EXPO_IN_OUT;
const FormulaEasing<ElasticIn> ELASTIC_IN;
const FormulaEasing<ElasticOut> ELASTIC_OUT;
const FormulaEasing<ElastinInOut> ELASTIC_IN_OUT;
const FormulaEasing<BackIn> BACK_IN;
const FormulaEasing<BackOut> BACK_OUT;
const FormulaEasing<BackInOut> BACK_IN_OUT;
const FormulaEasing<BounceIn> BOUNCE_IN;
const FormulaEasing<BounceOut> BOUNCE_OUT;
const FormulaEasing<BounceInOut> BOUNCE_IN_OUT;

// Indexed by the numeric value of Type, so the order here must follow that enumeration; swapping
// two entries silently swaps their curves.
const Ease::IEasingFunction* const TABLE[Ease::TYPE_COUNT] = {
    &LINEAR,      &QUAD_IN,     &QUAD_OUT,      &QUAD_OUT_IN,    &CUBIC_IN,    &CUBIC_OUT,    &CUBIC_IN_OUT,
    &QUART_IN,    &QUART_OUT,   &QUART_IN_OUT,  &QUINT_IN,       &QUINT_OUT,   &QUINT_IN_OUT, &SINE_IN,
    &SINE_OUT,    &SINE_IN_OUT, &CIRC_IN,       &CIRC_OUT,       &CIRC_IN_OUT, &EXPO_IN,      &EXPO_OUT,
    &EXPO_IN_OUT, &ELASTIC_IN,  &ELASTIC_OUT,   &ELASTIC_IN_OUT, &BACK_IN,     &BACK_OUT,     &BACK_IN_OUT,
    &BOUNCE_IN,   &BOUNCE_OUT,  &BOUNCE_IN_OUT,
};

struct CustomState {
    // Lookups hand out pointers into this vector, which Init and Reset invalidate.
    std::vector<CustomEasingFunction> functions;
    std::unordered_map<int32_t, int> indexByHash;
    // Built together with the state, so a fallback exists even before Ease::Init runs.
    CustomEasingFunction defaultFunction{"default", Platform::AnimationCurve::Linear(0, 0, 1, 1)};
};

// Created on first use, so it does not depend on the initialisation order of other source files.
CustomState& Custom() {
    static CustomState state;
    return state;
}

}  // namespace

// Four parabolas that meet at height 1, where the bounces touch the target. The second, for
// example, is 1 at 4/11, drops to 0.7 at 6/11 and is back at 1 at 8/11.
float Ease::BounceEaseOut(float p) {
    if (p < 4.0f / 11.0f) return (121.0f * p * p) / 16.0f;
    if (p < 8.0f / 11.0f) return (363.0f / 40.0f * p * p) - (99.0f / 10.0f * p) + 17.0f / 5.0f;
    if (p < 9.0f / 10.0f) return (4356.0f / 361.0f * p * p) - (35442.0f / 1805.0f * p) + 16061.0f / 1805.0f;
    return (54.0f / 5.0f * p * p) - (513.0f / 25.0f * p) + 268.0f / 25.0f;
}

float Ease::BounceEaseIn(float p) {
    return 1.0f - BounceEaseOut(1.0f - p);
}

// Each half runs a full bounce at double speed and half height; they meet at 0.5.
float Ease::BounceEaseInOut(float p) {
    return p < 0.5f ? 0.5f * BounceEaseIn(p * 2.0f) : 0.5f * BounceEaseOut(p * 2.0f - 1.0f) + 0.5f;
}

const Ease::IEasingFunction* Ease::GetFunction(Type type) {
    const auto index = static_cast<int32_t>(type);
    // A value outside the table, such as one cast from bad data, falls back to linear instead of
    // reading past the end.
    return index >= 0 && index < TYPE_COUNT ? TABLE[index] : &LINEAR;
}

float Ease::Interpolate(float p, Type type) {
    return GetFunction(type)->Interpolate(p);
}

// Replaces the whole set of custom functions, so pointers obtained from earlier lookups must not
// be used afterwards.
void Ease::Init(std::vector<CustomEasingFunction> customEasingFunctions) {
    CustomState& s = Custom();
    s.functions = std::move(customEasingFunctions);
    s.indexByHash.clear();
    for (std::size_t i = 0; i < s.functions.size(); ++i) {
        CustomEasingFunction& f = s.functions[i];
        // Refreshes the cached last key time. A function filled in field by field still has 0
        // there and would read its curve at time 0 for every p.
        f.Init();
        // The first function with a name wins.
        s.indexByHash.try_emplace(NameHash(f.name), static_cast<int>(i));
    }
    // Assigned in place, so pointers to the default function remain valid.
    s.defaultFunction = CustomEasingFunction("default", Platform::AnimationCurve::Linear(0, 0, 1, 1));
}

// Keeps defaultFunction, so later lookups log an error and still return a usable easing.
void Ease::Reset() {
    CustomState& s = Custom();
    s.functions.clear();
    s.indexByHash.clear();
}

const Ease::IEasingFunction* Ease::DefaultEasingFunction() {
    return &Custom().defaultFunction;
}

const Ease::IEasingFunction* Ease::GetCustomEasingFunction(std::string_view name) {
    CustomState& s = Custom();
    // Only hashes are compared, so two names with the same hash share one entry.
    auto it = s.indexByHash.find(NameHash(name));
    if (it == s.indexByHash.end()) {
        Platform::Log::Error("[Tween]: Custom easing {} is missing!", name);
        return &s.defaultFunction;
    }
    return &s.functions[it->second];
}

// Expects a value made by NameHash. The result is never null: an unknown hash is logged and gives
// the default function.
const Ease::IEasingFunction* Ease::GetCustomEasingFunction(int32_t hash) {
    CustomState& s = Custom();
    auto it = s.indexByHash.find(hash);
    if (it == s.indexByHash.end()) {
        Platform::Log::Error("[Tween]: Custom easing is missing!");
        return &s.defaultFunction;
    }
    return &s.functions[it->second];
}

}  // namespace Tallowick
