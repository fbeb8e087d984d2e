// Easing functions: the fixed table indexed by Ease::Type, the bounce helpers and the named custom curves.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace Tallowick {

class CustomEasingFunction;

class Ease {
public:
    enum class Type : int32_t {
        Linear = 0,
        QuadIn = 1,
        QuadOut = 2,
        QuadOutIn = 3,
        CubicIn = 4,
        CubicOut = 5,
        CubicInOut = 6,
        QuartIn = 7,
        QuartOut = 8,
        QuartInOut = 9,
        QuintIn = 10,
        QuintOut = 11,
        QuintInOut = 12,
        SineIn = 13,
        SineOut = 14,
        SineInOut = 15,
        CircIn = 16,
        CircOut = 17,
        CircInOut = 18,
        ExpoIn = 19,
        ExpoOut = 20,
        ExpoInOut = 21,
        ElasticIn = 22,
        ElasticOut = 23,
        ElastinInOut = 24,  // the name content files use, spelling included
        BackIn = 25,
        BackOut = 26,
        BackInOut = 27,
        BounceIn = 28,
        BounceOut = 29,
        BounceInOut = 30,
    };
    static constexpr int TYPE_COUNT = 31;

    class IEasingFunction {
    public:
        virtual ~IEasingFunction() = default;
        virtual float Interpolate(float p) const = 0;
    };

    // Replaces the named curves. Pointers handed out by GetCustomEasingFunction stay valid until the
    // next Init or Reset.
    static void Init(std::vector<CustomEasingFunction> customEasingFunctions);
    // Forgets the named curves (tests; the table itself never changes).
    static void Reset();

    // An out-of-range type (a bad content value) gives Linear rather than reading past the table.
    static const IEasingFunction* GetFunction(Type type);
    static float Interpolate(float p, Type type);

    // The named curve, or the default linear curve with an error line when the name is unknown.
    static const IEasingFunction* GetCustomEasingFunction(std::string_view name);
    static const IEasingFunction* GetCustomEasingFunction(int32_t hash);
    static const IEasingFunction* DefaultEasingFunction();

    static float BounceEaseIn(float p);
    static float BounceEaseOut(float p);
    static float BounceEaseInOut(float p);
};

}  // namespace Tallowick
