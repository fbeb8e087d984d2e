/*
 * Checks two small value types and their JSON forms. A toggle holds a flag and a replacement, and
 * Handle picks between that replacement and the caller's value; a DuoFloat holds two ends and
 * interpolates between them. Both are read through nlohmann's conversions, which throw a
 * JsonReadError that names the bad field. A failed read must leave its target as it was.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "framework/utils/DuoFloat.h"
#include "framework/utils/ToggleType.h"

using namespace Tallowick;
using nlohmann::json;

TEST(ToggleType, HandleReplacesOnlyWhenEnabled) {
    EXPECT_EQ(IntToggle(false, 50).Handle(20), 20);
    EXPECT_EQ(IntToggle(true, 50).Handle(20), 50);
    EXPECT_EQ(StringToggle(true, "b").Handle("a"), "b");
    EXPECT_EQ(StringToggle(false, "b").Handle("a"), "a");
    EXPECT_EQ(AudioClipToggle(false, AudioClip("pop")).Handle(AudioClip("click")), AudioClip("click"));
    EXPECT_FALSE(IntToggle().enabled) << "a toggle is off unless authored on";
    EXPECT_EQ(FloatToggle().Handle(3.5f), 3.5f);
}

TEST(ToggleType, ObjectToggleHandsOutTheOverridingTemplate) {
    Platform::Template fallback("Plain", nullptr);
    // The same toggle is asked twice with only its flag changed, so the choice is made at each
    // call and the stored template stays in place while the toggle is off.
    ObjectToggle toggle(true, Platform::Template("Custom", nullptr));
    EXPECT_EQ(toggle.Handle(fallback).name(), "Custom");
    toggle.enabled = false;
    EXPECT_EQ(toggle.Handle(fallback).name(), "Plain");
}

TEST(ToggleType, JsonRoundTripKeepsEveryElementType) {
    EXPECT_EQ(json(IntToggle(true, 50)), json::parse(R"({"enabled":true,"newValue":50})"));
    EXPECT_EQ(json::parse(R"({"enabled":true,"newValue":50})").get<IntToggle>(), IntToggle(true, 50));
    EXPECT_EQ(json(BoolToggle(true, true)).get<BoolToggle>(), BoolToggle(true, true));
    EXPECT_EQ(json(FloatToggle(true, 2.5f)).get<FloatToggle>(), FloatToggle(true, 2.5f));
    EXPECT_EQ(json(DoubleToggle(false, 0.1)).get<DoubleToggle>(), DoubleToggle(false, 0.1));
    EXPECT_EQ(json(StringToggle(true, "x")).get<StringToggle>(), StringToggle(true, "x"));
    // Beyond double precision: must not pass through a floating-point value.
    const int64_t big = 9007199254740993;
    // This number is 2^53 + 1, the first whole number a double can't hold; a detour through one
    // would give back 9007199254740992.
    EXPECT_EQ(json(LongToggle(true, big)).get<LongToggle>().newValue, big);
    EXPECT_EQ(json::parse(R"({"enabled":true,"newValue":"screwPick"})").get<AudioClipToggle>(),
              AudioClipToggle(true, AudioClip("screwPick")));
    // Null stands for the default clip in both directions: it reads as one here, and a default
    // clip is written as null below.
    EXPECT_EQ(json::parse(R"({"enabled":false,"newValue":null})").get<AudioClipToggle>().newValue,
              AudioClip());
    EXPECT_EQ(json(AudioClipToggle()), json::parse(R"({"enabled":false,"newValue":null})"));
    // Whole numbers are fine where a float is expected.
    EXPECT_EQ(json::parse(R"({"enabled":true,"newValue":3})").get<FloatToggle>().newValue, 3.0f);
}

// Returns the message of a failed conversion. Text that converts after all gives "(no error)",
// which matches none of the expected messages. Only JsonReadError is caught, so text that isn't
// valid JSON ends the test with nlohmann's own exception.
template <class Toggle>
std::string ReadError(const char* text) {
    try {
        (void)json::parse(text).get<Toggle>();
    } catch (const JsonReadError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(ToggleType, WrongJsonNamesTheFieldAndWhatWasFound) {
    // The number 1 isn't taken for true.
    EXPECT_EQ(ReadError<IntToggle>(R"({"enabled":1,"newValue":5})"),
              "enabled: expected a boolean, got number 1");
    EXPECT_EQ(ReadError<IntToggle>(R"({"enabled":true,"newValue":50.5})"),
              "newValue: expected a 32-bit integer, got number 50.5");
    // A whole number that doesn't fit gets a range message, unlike 50.5 above, which is the wrong
    // kind of number. The limits for 32 bits are -2147483648 and 2147483647.
    EXPECT_EQ(ReadError<IntToggle>(R"({"enabled":true,"newValue":3000000000})"),
              "newValue: a 32-bit integer is required, 3000000000 is out of range");
    EXPECT_EQ(ReadError<IntToggle>(R"({"enabled":true,"newValue":-3000000000})"),
              "newValue: a 32-bit integer is required, -3000000000 is out of range");
    // This is 2^64 - 1, which the parser keeps as an unsigned number. Converted to a signed 64-bit
    // integer without a check it would turn into -1.
    EXPECT_EQ(ReadError<LongToggle>(R"({"enabled":true,"newValue":18446744073709551615})"),
              "newValue: a 64-bit integer is required, 18446744073709551615 is out of range");
    EXPECT_EQ(ReadError<IntToggle>(R"({"enabled":true})"), "newValue: missing");
    // Field names are case-sensitive, so "newvalue" doesn't count as the field.
    EXPECT_EQ(ReadError<IntToggle>(R"({"enabled":true,"newvalue":5})"), "newValue: missing");
    EXPECT_EQ(ReadError<IntToggle>(R"([true,5])"), "expected an object, got an array");
    EXPECT_EQ(ReadError<FloatToggle>(R"({"enabled":true,"newValue":"abc"})"),
              R"(newValue: expected a number, got string "abc")");
    // 1e300 fits a double but lies far above the largest float, about 3.4e38, so it is refused
    // instead of becoming infinity.
    EXPECT_EQ(ReadError<FloatToggle>(R"({"enabled":true,"newValue":1e300})"),
              "newValue: a number is required, 1e+300 is out of range");
    EXPECT_EQ(ReadError<StringToggle>(R"({"enabled":true,"newValue":null})"),
              "newValue: expected a string, got null");
    EXPECT_EQ(ReadError<AudioClipToggle>(R"({"enabled":true,"newValue":3})"),
              "newValue: expected a clip name (string) or null, got number 3");
}

TEST(ToggleType, FailedReadLeavesTheTargetUntouched) {
    IntToggle toggle(true, 7);
    // The flag here is valid and differs from the target's. A reader that stored fields as it went
    // could already have switched the toggle off before failing on newValue.
    EXPECT_THROW(from_json(json::parse(R"({"enabled":false,"newValue":"x"})"), toggle), JsonReadError);
    EXPECT_EQ(toggle, IntToggle(true, 7));
}

TEST(DuoFloat, LerpClampsT) {
    const DuoFloat range(0.2f, 1.0f);
    struct Case {
        float t, expected;
    };
    // Half way is 0.2 + 0.8 * 0.5 = 0.6, and a t outside 0..1 gives the nearer end.
    for (auto c : {Case{0.5f, 0.6f}, Case{2.0f, 1.0f}, Case{-1.0f, 0.2f}, Case{0.0f, 0.2f}, Case{1.0f, 1.0f}})
        EXPECT_FLOAT_EQ(range.Lerp(c.t), c.expected) << "t = " << c.t;
    // 1 + (0.2 - 1) * 0.25 = 0.8: the clamp applies to t and not to the result, so the ends may
    // come in either order.
    EXPECT_FLOAT_EQ(DuoFloat(1.0f, 0.2f).Lerp(0.25f), 0.8f) << "a descending range works too";
    EXPECT_EQ(DuoFloat(3.0f), DuoFloat(3.0f, 3.0f));
}

TEST(DuoFloat, Json) {
    EXPECT_EQ(json::parse(R"({"firstValue":0.2,"secondValue":1})").get<DuoFloat>(), DuoFloat(0.2f, 1.0f));
    EXPECT_EQ(json(DuoFloat(0.5f, 2.0f)).get<DuoFloat>(), DuoFloat(0.5f, 2.0f));
    DuoFloat kept(4.0f);
    try {
        // The first value is valid and only the second fails, so the check on kept at the end also
        // rules out a half-finished read.
        from_json(json::parse(R"({"firstValue":0.1,"secondValue":true})"), kept);
        ADD_FAILURE() << "a boolean is no float";
    } catch (const JsonReadError& e) {
        EXPECT_STREQ(e.what(), "secondValue: expected a number, got boolean true");
    }
    EXPECT_EQ(kept, DuoFloat(4.0f));
}
