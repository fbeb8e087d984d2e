/*
 * Checks that SaveFileCodec turns a SaveImage into an NRBF byte stream and back, and that damaged
 * or foreign streams end in an Error. Several tests encode one sample image, then parse the bytes
 * into an object graph to inspect the layout, decode them to compare images, or alter them and
 * look at the error. Where a stream of another layout is needed, Nrbf::Writer builds it record by
 * record, so the order of the calls is the order of the bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>

#include "framework/save/NrbfReader.h"
#include "framework/save/NrbfWriter.h"
#include "framework/save/SaveFileCodec.h"

using namespace Tallowick;
using namespace Tallowick::Nrbf;

namespace {

// The third container has no text (nullopt), and buildId stays unset; the layout test expects
// nulls for both. saveObjects and the list hold positions in containers, so {0, 1, 2} in both
// means three shared objects. The list's capacity of 4 leaves one empty slot.
SaveImage SampleImage() {
    SaveImage image;
    image.containers = {{1594891052, std::string(R"({"level":3})"), true},
                        {1527888204, std::string(R"({"VolumeDatas":[{"AudioType":0,"Volume":1.0}]})"), false},
                        {-649854631, std::nullopt, true}};
    image.saveObjects = std::vector<int32_t>{0, 1, 2};
    image.saveObjectsList = SaveImage::List{{0, 1, 2}, 4, 3};
    image.gameTime = 12.5f;
    // The top bit is set, so the value is beyond int64_t and has to come through as raw unsigned
    // bits.
    image.lastExitTime = 0x88DC76B4F393AC20ull;
    image.lastFlushTime = 2.0f;
    image.time = 2.0f;
    return image;
}

// Gives the message of the Error that Decode throws, or an empty string if decoding succeeds.
// Exceptions of other types aren't caught, so they fail the calling test instead of passing for a
// refusal.
std::string DecodeError(const std::vector<uint8_t>& bytes) {
    try {
        SaveFileCodec::Decode(bytes);
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

// Overwrites the first match in place. Equal lengths keep the length prefixes valid and every
// later offset unchanged. A failed ASSERT leaves only this helper, not the test that called it.
void Replace(std::vector<uint8_t>& bytes, std::string_view from, std::string_view to) {
    ASSERT_EQ(from.size(), to.size());
    auto it = std::search(bytes.begin(), bytes.end(), from.begin(), from.end());
    ASSERT_NE(it, bytes.end()) << from;
    std::copy(to.begin(), to.end(), it);
}

}  // namespace

TEST(SaveFileCodec, LayoutFollowsTheReferenceSerializer) {
    const std::vector<uint8_t> bytes = SaveFileCodec::Encode(SampleImage());
    // A 17-byte stream header, then the library record's tag 0x0C and its id 2 as a little-endian
    // int32. The size is checked first because std::equal would read past a shorter result.
    const std::vector<uint8_t> header{0x00, 0x01, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0,
                                      0,    0,    0, 0, 0, 0,    0x0C, 0x02, 0,    0,    0};
    ASSERT_GT(bytes.size(), header.size());
    EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin()));
    EXPECT_EQ(bytes.back(), 0x0B);

    const Graph g = Parse(bytes);
    EXPECT_EQ(g.libraries.at(2), SaveFileCodec::LIBRARY);
    const Object& root = g.objects[g.root];
    EXPECT_EQ(root.id, 1);
    // 17 header bytes, 5 for the library record's tag and id, 1 length byte, then the name. One
    // length byte is enough only while LIBRARY is shorter than 128 bytes; a longer name changes
    // this sum.
    EXPECT_EQ(root.offset, 0x11u + 5 + SaveFileCodec::LIBRARY.size() + 1);  // right after the library
    const ClassInfo& rootClass = g.classes[root.classInfo];
    EXPECT_EQ(rootClass.name, "Tallowick.GlobalSave");
    std::vector<std::string> names;
    for (auto& m : rootClass.members)
        names.push_back(m.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"buildId", "levelId", "saveObjects", "saveObjectsList", "gameTime",
                                        "lastExitTime", "lastFlushTime", "<Time>k__BackingField"}));
    EXPECT_EQ(rootClass.members[2].className, "Tallowick.SavedDataContainer[]");
    EXPECT_EQ(rootClass.members[3].type, BinaryType::SystemClass);
    EXPECT_EQ(rootClass.members[3].className, SaveFileCodec::LIST_CLASS);
    EXPECT_EQ(rootClass.members[5].primitive, Primitive::DateTime);
    EXPECT_EQ(root.values[0].kind, Value::Kind::Null);
    EXPECT_EQ(root.values[5].raw, 0x88DC76B4F393AC20ull);

    // For a reference, raw is a position in g.objects, whereas id is the number stored in the
    // stream.
    const Object& array = g.objects[root.values[2].raw];
    const Object& list = g.objects[root.values[3].raw];
    EXPECT_EQ(array.id, 3);
    EXPECT_EQ(list.id, 4);
    EXPECT_EQ(list.record, RecordType::SystemClassWithMembersAndTypes);
    const Object& items = g.objects[list.values[0].raw];
    ASSERT_EQ(items.values.size(), 4u);  // capacity, one slot unused
    EXPECT_EQ(items.values[3].kind, Value::Kind::Null);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(items.values[i].raw, array.values[i].raw);  // one object each
    // Full metadata once, then reuse; member names as the compiler names an auto-property's field.
    const Object& first = g.objects[array.values[0].raw];
    EXPECT_EQ(first.record, RecordType::ClassWithMembersAndTypes);
    EXPECT_EQ(g.classes[first.classInfo].members[2].name, "<Restored>k__BackingField");
    EXPECT_EQ(g.objects[array.values[1].raw].record, RecordType::ClassWithId);
    EXPECT_EQ(g.objects[array.values[2].raw].values[1].kind, Value::Kind::Null);
}

TEST(SaveFileCodec, RoundTrips) {
    const SaveImage image = SampleImage();
    EXPECT_EQ(SaveFileCodec::Decode(SaveFileCodec::Encode(image)), image);

    SaveImage empty;  // a fresh save: nothing flushed, no list
    EXPECT_EQ(SaveFileCodec::Decode(SaveFileCodec::Encode(empty)), empty);

    SaveImage text = image;
    text.buildId = "b\xC3\xA9ta";
    // 300 is 2 * 128 + 44, stored seven bits at a time as 0xAC, 0x02.
    text.containers[0].json = std::string(300, 'x');  // two-byte length prefix
    EXPECT_EQ(SaveFileCodec::Decode(SaveFileCodec::Encode(text)), text);
}

// Legal layouts a serializer may produce that ours does not: inline containers, references both
// ways, a library between items, a shared string, ids in any order, a long null run.
TEST(SaveFileCodec, AcceptsEveryValidLayoutOfTheGraph) {
    const std::string list(SaveFileCodec::LIST_CLASS);
    std::vector<uint8_t> out;
    Writer w(out);
    // Object 100 is the root yet is written last, so the decoder can't take the first object for
    // it.
    w.Header(100);
    w.Library(7, SaveFileCodec::LIBRARY);
    // Class names other than the list's are made up, and Restored and Time lack the backing-field
    // form, so members must be found by name, not by class or position.
    w.SystemClassWithMembersAndTypes(50, list,
                                     {{"_items", BinaryType::Class, Primitive::None, "X[]", 7},
                                      {"_size", BinaryType::Primitive, Primitive::Int32},
                                      {"_version", BinaryType::Primitive, Primitive::Int32}});
    w.Reference(60);
    w.Int32(2);
    w.Int32(9);
    // Three elements follow inline: object 41, a null and object 42. The library record before the
    // first isn't an element and must not use up a slot.
    w.ClassArray(40, 3, "Anything", 7);
    w.Library(8, "Unrelated, Version=1.0.0.0");
    w.ClassWithMembersAndTypes(41, "Renamed.Container",
                               {{"json", BinaryType::String},
                                {"Restored", BinaryType::Primitive, Primitive::Boolean},
                                {"hash", BinaryType::Primitive, Primitive::Int32}},
                               8);
    w.String(90, "{\"a\":1}");
    w.Boolean(true);
    w.Int32(11);
    w.Null();
    // Reuses the members of object 41, so the values come as json, Restored, hash.
    w.ClassWithId(42, 41);
    w.Reference(90);
    w.Boolean(false);
    w.Int32(22);
    w.ClassArray(60, 300, "X", 7);
    w.Reference(42);
    w.Reference(41);
    w.Nulls(298);
    w.ClassWithMembersAndTypes(100, "Root",
                               {{"Time", BinaryType::Primitive, Primitive::Single},
                                {"saveObjectsList", BinaryType::SystemClass, Primitive::None, list},
                                {"saveObjects", BinaryType::Class, Primitive::None, "Y", 7},
                                {"buildId", BinaryType::String},
                                {"levelId", BinaryType::Primitive, Primitive::Int32},
                                {"gameTime", BinaryType::Primitive, Primitive::Single},
                                {"lastExitTime", BinaryType::Primitive, Primitive::DateTime},
                                {"lastFlushTime", BinaryType::Primitive, Primitive::Single}},
                               7);
    w.Single(3.0f);
    w.Reference(50);
    w.Reference(40);
    w.Reference(90);
    w.Int32(4);
    w.Single(1.0f);
    w.DateTime(0x48DC76B4F393AC20ull);
    w.Single(2.0f);
    w.End();

    const SaveImage image = SaveFileCodec::Decode(out);
    ASSERT_EQ(image.containers.size(), 2u);
    EXPECT_EQ(image.containers[0], (ContainerImage{11, std::string("{\"a\":1}"), true}));
    EXPECT_EQ(image.containers[1], (ContainerImage{22, std::string("{\"a\":1}"), false}));
    // A null element becomes -1. Container 41 has index 0 and 42 index 1, so the list, which names
    // 42 first, reads {1, 0}. Its capacity is the length of array 60, not the _size of 2.
    EXPECT_EQ(*image.saveObjects, (std::vector<int32_t>{0, -1, 1}));
    EXPECT_EQ(image.saveObjectsList->items, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(image.saveObjectsList->capacity, 300);
    EXPECT_EQ(image.buildId, "{\"a\":1}");
    EXPECT_EQ(image.levelId, 4);
    EXPECT_EQ(image.time, 3.0f);
    EXPECT_EQ(image.lastExitTime, 0x48DC76B4F393AC20ull);
}

TEST(SaveFileCodec, RejectsGraphsOfAnotherShape) {
    const std::vector<uint8_t> good = SaveFileCodec::Encode(SampleImage());
    {
        auto b = good;
        // The leading 4 is the name's length byte, which ties the match to the member name. The
        // stream still parses, so the refusal comes from the check of the shape.
        Replace(b, "\x04hash", "\x04hasx");
        EXPECT_NE(DecodeError(b).find(": a save entry has no member \"hash\""), std::string::npos);
    }
    {
        auto b = good;
        Replace(b, "\x07levelId", "\x07levelIx");
        EXPECT_NE(DecodeError(b).find("the root object has no member \"levelId\""), std::string::npos);
    }
    {
        // The views need an explicit length because the pattern starts with a zero byte, where a
        // plain literal would end. Int32 and Single are both four bytes wide, so the data still
        // lines up and only the declared type is wrong.
        auto b = good;
        // The container's infos: hash Int32, Restored Boolean; make hash a Single.
        Replace(b, std::string_view("\x00\x01\x00\x08\x01", 5), std::string_view("\x00\x01\x00\x0B\x01", 5));
        EXPECT_NE(DecodeError(b).find("member \"hash\" of a save entry is declared with the wrong type"),
                  std::string::npos);
    }
    {
        auto b = good;
        const Graph g = Parse(b);
        const Object& list = g.objects[g.objects[g.root].values[3].raw];
        // Finds the low byte of the little-endian _size; writing 99 there replaces the 3, as the
        // other bytes are zero. The error names the offset of values[0], the item array reference,
        // not of the changed byte.
        const std::size_t at = list.values[1].offset;
        b[at] = 99;
        EXPECT_EQ(DecodeError(b),
                  "at byte " + std::to_string(list.values[0].offset) +
                      ": the item array of saveObjectsList counts 99 items but its array holds 4");
    }
    {
        // A plain object array where the container array belongs.
        std::vector<uint8_t> out;
        Writer w(out);
        w.Header(1);
        w.Library(2, SaveFileCodec::LIBRARY);
        w.ClassWithMembersAndTypes(1, "R",
                                   {{"buildId", BinaryType::String},
                                    {"levelId", BinaryType::Primitive, Primitive::Int32},
                                    {"saveObjects", BinaryType::Class, Primitive::None, "A", 2},
                                    {"saveObjectsList", BinaryType::SystemClass, Primitive::None, "L"},
                                    {"gameTime", BinaryType::Primitive, Primitive::Single},
                                    {"lastExitTime", BinaryType::Primitive, Primitive::DateTime},
                                    {"lastFlushTime", BinaryType::Primitive, Primitive::Single},
                                    {"Time", BinaryType::Primitive, Primitive::Single}},
                                   2);
        w.Null();
        w.Int32(0);
        w.Reference(1);  // itself
        w.Null();
        // These zeros and the DateTime fill 4 + 4 + 4 + 8 = 20 zero bytes, the same size as the
        // four members declared last. The reference in saveObjects leads to the root, a class
        // record and not an array.
        for (int i = 0; i < 3; ++i)
            w.Int32(0);
        w.DateTime(0);
        w.End();
        // Member order above is off (DateTime last): the values misalign, which must still be an error.
        EXPECT_FALSE(DecodeError(out).empty());
    }
}

TEST(SaveFileCodec, EveryTruncationIsAClearError) {
    const std::vector<uint8_t> good = SaveFileCodec::Encode(SampleImage());
    // Runs from the empty prefix up to the stream without its end record. An accepted prefix would
    // give an empty message, which fails the starts-with check too.
    for (std::size_t n = 0; n < good.size(); ++n) {
        const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
        const std::string error = DecodeError(cut);
        ASSERT_EQ(error.rfind("at byte ", 0), 0u) << "prefix " << n << ": " << error;
    }
}

TEST(SaveFileCodec, RandomMutationsNeverCrashOrHang) {
    const std::vector<uint8_t> good = SaveFileCodec::Encode(SampleImage());
    // With a fixed seed mt19937 repeats its sequence, so a failing mutation can be reproduced.
    std::mt19937 rng(20240517);
    int rejected = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20000; ++i) {
        std::vector<uint8_t> b = good;
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits && !b.empty(); ++e) {
            const std::size_t at = rng() % b.size();
            switch (rng() % 5) {
                case 0:
                    b[at] = static_cast<uint8_t>(rng());
                    break;
                case 1:
                    b[at] ^= static_cast<uint8_t>(1u << (rng() % 8));
                    break;
                case 2:
                    b.erase(b.begin() + static_cast<long>(at));
                    break;
                case 3:
                    b.insert(b.begin() + static_cast<long>(at), static_cast<uint8_t>(rng()));
                    break;
                case 4: {  // a plausible-looking large count
                    // Little-endian 0x7FFFFFFF, the largest int32_t. Over a count, it catches a
                    // reader that allocates or loops before checking how much data is left.
                    const uint8_t big[] = {0xFF, 0xFF, 0xFF, 0x7F};
                    for (std::size_t k = 0; k < 4 && at + k < b.size(); ++k)
                        b[at + k] = big[k];
                    break;
                }
            }
        }
        try {
            // Success is allowed: an edit inside a json text, for instance, still decodes, since
            // the codec doesn't check that text.
            SaveFileCodec::Decode(b);
        } catch (const Error& e) {
            ++rejected;
            ASSERT_EQ(std::string(e.what()).rfind("at byte ", 0), 0u);
            ASSERT_LE(e.offset(), b.size());
        }
    }
    // More than three quarters must be refused, which shows that the edits really reach the
    // checks. The time limit leaves about 1 ms per round on average.
    EXPECT_GT(rejected, 15000);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}
