/*
 * Checks how save records turn into JSON text and back. A record lists its members in a static
 * Fields() tuple, and the WriteJson and ReadJson it gets from SaveRecord are tested through small
 * records declared here and the Simple ones from the framework. Text() captures what a record
 * writes; the reading tests compare that text with the expected one, which checks every listed
 * member at once, including those that should have kept their defaults.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>

#include "framework/save/ISaveObject.h"
#include "framework/save/SimpleSaves.h"

using namespace Tallowick;

namespace {

enum class Channel : int32_t { Music = 0, Sound = 1 };

struct VolumeData {
    Channel AudioType = Channel::Music;
    float Volume = 1.0f;
    // The tuple's order is the order in the text, and the string is the key. VolumeData needs no
    // SaveRecord base to be an element of a saved vector.
    static constexpr auto Fields() {
        return std::tuple{SaveField("AudioType", &VolumeData::AudioType),
                          SaveField("Volume", &VolumeData::Volume)};
    }
};

class AudioSave final : public SaveRecord<AudioSave> {
public:
    std::vector<VolumeData> VolumeDatas;
    static constexpr auto Fields() { return std::tuple{SaveField("VolumeDatas", &AudioSave::VolumeDatas)}; }
};

// Several defaults differ from zero or empty, so a member that kept its default can be told from
// one that was reset.
class MixedSave final : public SaveRecord<MixedSave> {
public:
    int32_t count = 7;
    int64_t ticks = 0;
    bool on = false;
    double precise = 0;
    std::string name = "none";
    std::vector<int32_t> list{1};

    static constexpr auto Fields() {
        return std::tuple{SaveField("count", &MixedSave::count), SaveField("ticks", &MixedSave::ticks),
                          SaveField("on", &MixedSave::on),       SaveField("precise", &MixedSave::precise),
                          SaveField("name", &MixedSave::name),   SaveField("list", &MixedSave::list)};
    }
};

template <class T>
std::string Text(const T& record) {
    std::string s;
    record.WriteJson(s);
    return s;
}

std::string FloatText(float v) {
    std::string s;
    Json::AppendFloat(s, v);
    return s;
}

}  // namespace

TEST(SaveJson, RecordsWriteCompactTextInDeclarationOrder) {
    AudioSave audio;
    audio.VolumeDatas = {{Channel::Music, 1.0f}, {Channel::Sound, 0.0f}};
    EXPECT_EQ(Text(audio), R"({"VolumeDatas":[{"AudioType":0,"Volume":1.0},{"AudioType":1,"Volume":0.0}]})");

    SimpleBoolSave flag;
    flag.SetValue(true);
    EXPECT_EQ(Text(flag), R"({"value":true})");
    SimpleLongSave ticks;
    // Doubles are 128 apart at this size and this number isn't a multiple of 128, so a detour
    // through double would change its digits.
    ticks.value = -638515766732500000;
    EXPECT_EQ(Text(ticks), R"({"value":-638515766732500000})");
    SimpleStringSave text;
    text.value = "a\"b\\c\n\x01\xC3\xA9";
    EXPECT_EQ(Text(text), "{\"value\":\"a\\\"b\\\\c\\n\\u0001\xC3\xA9\"}");
}

TEST(SaveJson, FloatsAreShortestWithADecimalPoint) {
    struct Case {
        float v;
        const char* text;
    };
    for (auto c :
         {Case{1.0f, "1.0"}, Case{0.0f, "0.0"}, Case{-0.0f, "-0.0"}, Case{0.1f, "0.1"}, Case{1.5f, "1.5"},
          Case{100.0f, "100.0"}, Case{1e20f, "1.0e+20"}, Case{3.4028235e38f, "3.4028235e+38"},
          Case{1e-45f, "1.0e-45"}, Case{0.3333333f, "0.3333333"}})
        EXPECT_EQ(FloatText(c.v), c.text);
    // JSON has no number for infinity.
    EXPECT_EQ(FloatText(std::numeric_limits<float>::infinity()), "null");

    // Every bit pattern read back is the same float.
    std::mt19937 rng(7);
    SimpleFloatSave in, out;
    std::string problem;
    for (int i = 0; i < 20000; ++i) {
        const float v = std::bit_cast<float>(static_cast<uint32_t>(rng()));
        // Infinities and NaNs, about 1 pattern in 256, have no JSON number to read back.
        if (!std::isfinite(v)) continue;
        in.value = v;
        // A marker value, so that a read which leaves the member untouched can't pass.
        out.value = 12345.0f;
        ASSERT_TRUE(out.ReadJson(Text(in), problem)) << problem;
        // Comparing bits tells -0.0 from 0.0, which == would not.
        ASSERT_EQ(std::bit_cast<uint32_t>(out.value), std::bit_cast<uint32_t>(v)) << Text(in);
    }
}

TEST(SaveJson, ReadingKeepsDefaultsForWhatIsMissingOrBroken) {
    struct Case {
        const char* text;
        bool ok;
        const char* expectedText;
        const char* problem;
    };
    // A bad value costs only its own member: "count":"3" is reported, yet name is still read.
    // 4294967296 is 2^32 and would wrap to 0 in an int32_t, and 9007199254740993 is 2^53 + 1,
    // which a double can't hold. A list with one bad element keeps its old content whole, and text
    // that breaks off changes nothing, not even the count already seen.
    const std::vector<Case> cases = {
        {R"({})", true, R"({"count":7,"ticks":0,"on":false,"precise":0.0,"name":"none","list":[1]})", ""},
        {R"({"count":3,"extra":{"deep":[1,2]},"name":"x"})", true,
         R"({"count":3,"ticks":0,"on":false,"precise":0.0,"name":"x","list":[1]})", ""},
        {R"({"list":[4,5],"on":true,"ticks":9007199254740993,"precise":0.1})", true,
         R"({"count":7,"ticks":9007199254740993,"on":true,"precise":0.1,"name":"none","list":[4,5]})", ""},
        {R"({"count":"3","name":"y"})", false,
         R"({"count":7,"ticks":0,"on":false,"precise":0.0,"name":"y","list":[1]})",
         "\"count\" has a value of the wrong type"},
        {R"({"count":4294967296})", false,
         R"({"count":7,"ticks":0,"on":false,"precise":0.0,"name":"none","list":[1]})",
         "\"count\" has a value of the wrong type"},
        {R"({"count":1.5})", false,
         R"({"count":7,"ticks":0,"on":false,"precise":0.0,"name":"none","list":[1]})",
         "\"count\" has a value of the wrong type"},
        {R"({"list":[2,"x"]})", false,
         R"({"count":7,"ticks":0,"on":false,"precise":0.0,"name":"none","list":[1]})",
         "\"list[1]\" has a value of the wrong type"},
        {R"([1,2])", false, R"({"count":7,"ticks":0,"on":false,"precise":0.0,"name":"none","list":[1]})",
         "the text is not a JSON object"},
        {R"({"count":3)", false, R"({"count":7,"ticks":0,"on":false,"precise":0.0,"name":"none","list":[1]})",
         "the text is not usable JSON"},
    };
    for (const auto& c : cases) {
        MixedSave m;
        std::string problem;
        EXPECT_EQ(m.ReadJson(c.text, problem), c.ok) << c.text;
        EXPECT_EQ(Text(m), c.expectedText) << c.text;
        EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << c.text << " -> " << problem;
    }

    AudioSave audio;
    std::string problem;
    // New elements start from VolumeData's own defaults, so the first gets Music and the second
    // 1.0.
    EXPECT_TRUE(audio.ReadJson(R"({"VolumeDatas":[{"Volume":0.25},{"AudioType":1}]})", problem));
    ASSERT_EQ(audio.VolumeDatas.size(), 2u);
    EXPECT_EQ(audio.VolumeDatas[0].AudioType, Channel::Music);
    EXPECT_EQ(audio.VolumeDatas[0].Volume, 0.25f);
    EXPECT_EQ(audio.VolumeDatas[1].Volume, 1.0f);
}

TEST(SaveJson, HostileTextIsRefusedAndOutputStaysValidUtf8) {
    MixedSave m;
    std::string problem;
    // The depth limit must stop this before recursion could use up the stack.
    EXPECT_FALSE(m.ReadJson(std::string(100000, '[') + std::string(100000, ']'), problem));
    EXPECT_NE(problem.find("nested more than 64 deep"), std::string::npos);
    EXPECT_FALSE(m.ReadJson("{\"name\":\"\xC3\"}", problem));  // broken UTF-8 in the text itself

    // Writing replaces each bad byte with U+FFFD (EF BF BD): one for the stray C3 and three for
    // the surrogate's bytes, four in all. The result can therefore be read back.
    m.name = "ok\xC3 \xED\xA0\x80!";  // a stray lead byte and an encoded surrogate
    const std::string text = Text(m);
    EXPECT_NE(text.find("\"ok\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD!\""), std::string::npos)
        << text;
    MixedSave back;
    EXPECT_TRUE(back.ReadJson(text, problem)) << problem;
}
