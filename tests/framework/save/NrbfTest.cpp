/*
 * Checks a binary object-graph writer and reader against one reference byte string and against
 * each other. Writer calls append records to a byte vector in stream order, and Parse turns such
 * bytes into a Graph whose objects, classes and libraries the tests walk by index. The malformed
 * cases patch a valid stream or write a hostile one, then compare the error text, including the
 * byte position it names. Ids in the stream are chosen by the test, and a reference may be written
 * before the object it names.
 */
#include <gtest/gtest.h>

#include <bit>
#include <sstream>

#include "framework/save/NrbfReader.h"
#include "framework/save/NrbfWriter.h"

using namespace Tallowick::Nrbf;

namespace {

// Reads tokens separated by white space, each as one base-16 byte, until the text ends; an empty
// text gives an empty vector.
std::vector<uint8_t> FromHex(const char* hex) {
    std::vector<uint8_t> out;
    std::istringstream in(hex);
    std::string byte;
    while (in >> byte)
        out.push_back(static_cast<uint8_t>(std::stoul(byte, nullptr, 16)));
    return out;
}

// Passed to Writer::Library and compared with what the reader returns, so it must agree with the
// library name stored in EXAMPLE_HEX.
constexpr const char* EXAMPLE_LIBRARY =
    "Example-Library, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Root { string a = null; int b = 0; Item[] c = { Item { h = 5, j = "{}", r = true } } }, as the
// reference serializer writes it.
const char* const EXAMPLE_HEX =
    "00 01 00 00 00 FF FF FF FF 01 00 00 00 00 00 00 00 0C 02 00 00 00 46 45 78 61 6D 70 6C 65 2D 4C "
    "69 62 72 61 72 79 2C 20 56 65 72 73 69 6F 6E 3D 30 2E 30 2E 30 2E 30 2C 20 43 75 6C 74 75 72 65 "
    "3D 6E 65 75 74 72 61 6C 2C 20 50 75 62 6C 69 63 4B 65 79 54 6F 6B 65 6E 3D 6E 75 6C 6C 05 01 00 "
    "00 00 04 52 6F 6F 74 03 00 00 00 01 61 01 62 01 63 01 00 04 08 06 49 74 65 6D 5B 5D 02 00 00 00 "
    "02 00 00 00 0A 00 00 00 00 09 03 00 00 00 07 03 00 00 00 00 01 00 00 00 01 00 00 00 04 04 49 74 "
    "65 6D 02 00 00 00 09 04 00 00 00 05 04 00 00 00 04 49 74 65 6D 03 00 00 00 01 68 01 6A 01 72 00 "
    "01 00 08 01 02 00 00 00 05 00 00 00 06 05 00 00 00 02 7B 7D 01 0B";

// Returns the parser's message, or an empty string when the bytes parse. A case that is wrongly
// accepted therefore fails its text comparison. Exceptions of other types are not caught and fail
// the test themselves.
std::string ErrorOf(const std::vector<uint8_t>& bytes) {
    try {
        Parse(bytes);
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

}  // namespace

// The calls follow the stream order: a class record first lists its members, then their values
// come in the same order. Changing the order of two calls changes the bytes even if the graph
// would mean the same.
TEST(NrbfWriter, ReproducesTheReferenceSerializerByteForByte) {
    std::vector<uint8_t> out;
    Writer w(out);
    w.Header(1);
    w.Library(2, EXAMPLE_LIBRARY);
    w.ClassWithMembersAndTypes(1, "Root",
                               {{"a", BinaryType::String},
                                {"b", BinaryType::Primitive, Primitive::Int32},
                                {"c", BinaryType::Class, Primitive::None, "Item[]", 2}},
                               2);
    w.Null();
    w.Int32(0);
    // Member c holds just a reference to id 3. The array with that id is written after the root's
    // values, and its own element again points ahead, to id 4.
    w.Reference(3);
    w.ClassArray(3, 1, "Item", 2);
    w.Reference(4);
    w.ClassWithMembersAndTypes(4, "Item",
                               {{"h", BinaryType::Primitive, Primitive::Int32},
                                {"j", BinaryType::String},
                                {"r", BinaryType::Primitive, Primitive::Boolean}},
                               2);
    w.Int32(5);
    // The string is written in place as the value of j, and it takes an id of its own, 5, from the
    // same number range as the objects.
    w.String(5, "{}");
    w.Boolean(true);
    w.End();
    EXPECT_EQ(out.size(), 214u);
    EXPECT_EQ(out, FromHex(EXAMPLE_HEX));
}

// Lengths are stored seven bits per byte, lowest group first, with the top bit set while more
// follow. So 127 fits in 0x7F, 128 becomes 0x80 0x01, and 16384, which is 1 shifted by 14, needs
// two empty groups before the 1.
TEST(NrbfWriter, LengthPrefixesAndNullRuns) {
    struct Case {
        std::size_t length;
        std::vector<uint8_t> prefix;
    };
    for (const auto& c :
         {Case{0, {0x00}}, Case{127, {0x7F}}, Case{128, {0x80, 0x01}}, Case{16384, {0x80, 0x80, 0x01}}}) {
        std::vector<uint8_t> out;
        Writer(out).Lps(std::string(c.length, 'x'));
        // Compares the prefix alone, then checks through the total size that exactly the text's
        // bytes follow it.
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + static_cast<long>(c.prefix.size())),
                  c.prefix);
        EXPECT_EQ(out.size(), c.prefix.size() + c.length);
    }
    // One null has its own one-byte record, runs up to 255 store the count in one byte, and 256 is
    // the first to need the four-byte little-endian count: 00 01 00 00.
    std::vector<uint8_t> out;
    Writer w(out);
    w.Nulls(1);
    w.Nulls(255);
    w.Nulls(256);
    EXPECT_EQ(out, (std::vector<uint8_t>{0x0A, 0x0D, 0xFF, 0x0E, 0x00, 0x01, 0x00, 0x00}));
}

// After parsing, the raw field of a reference is an index into g.objects and no longer the id from
// the stream, whereas for a primitive it holds the value itself. The test follows root to array to
// item to string this way.
TEST(NrbfReader, ReadsTheReferenceExample) {
    const Graph g = Parse(FromHex(EXAMPLE_HEX));
    const Object& root = g.objects[g.root];
    ASSERT_EQ(root.kind, Object::Kind::Class);
    EXPECT_EQ(g.classes[root.classInfo].name, "Root");
    EXPECT_EQ(g.libraries.at(2), EXAMPLE_LIBRARY);
    EXPECT_EQ(root.values[0].kind, Value::Kind::Null);
    const Object& array = g.objects[root.values[2].raw];  // forward reference resolved
    ASSERT_EQ(array.kind, Object::Kind::Array);
    EXPECT_EQ(array.elementClass, "Item");
    const Object& item = g.objects[array.values[0].raw];
    EXPECT_EQ(item.values[0].raw, 5u);
    EXPECT_EQ(g.objects[item.values[1].raw].text, "{}");
    EXPECT_EQ(item.values[2].raw, 1u);
}

// Holder { Item[] c; List<Item> l; DateTime t; float f } with the array and the list sharing two
// items, the second one by metadata reuse, the list's array longer than its size.
TEST(NrbfReader, SharedObjectsMetadataReuseAndALongerListArray) {
    // The same name is the declared type of member l and the class name of record 4, which fills
    // that slot.
    const std::string list =
        std::string("System.Collections.Generic.List`1[[Item, ") + EXAMPLE_LIBRARY + "]]";
    std::vector<uint8_t> out;
    Writer w(out);
    w.Header(1);
    w.Library(2, EXAMPLE_LIBRARY);
    w.ClassWithMembersAndTypes(1, "Holder",
                               {{"c", BinaryType::Class, Primitive::None, "Item[]", 2},
                                {"l", BinaryType::SystemClass, Primitive::None, list},
                                {"t", BinaryType::Primitive, Primitive::DateTime},
                                {"f", BinaryType::Primitive, Primitive::Single}},
                               2);
    w.Reference(3);
    w.Reference(4);
    // The top bit of this value is set, so it has to be handled as an unsigned 64-bit number from
    // end to end.
    w.DateTime(0x88DC76B4F393AC20ull);
    w.Single(1.5f);
    w.ClassArray(3, 2, "Item", 2);
    w.Reference(5);
    w.Reference(6);
    w.SystemClassWithMembersAndTypes(4, list,
                                     {{"_items", BinaryType::Class, Primitive::None, "Item[]", 2},
                                      {"_size", BinaryType::Primitive, Primitive::Int32},
                                      {"_version", BinaryType::Primitive, Primitive::Int32}});
    w.Reference(7);
    w.Int32(2);
    w.Int32(2);
    w.ClassWithMembersAndTypes(5, "Item",
                               {{"h", BinaryType::Primitive, Primitive::Int32},
                                {"j", BinaryType::String},
                                {"r", BinaryType::Primitive, Primitive::Boolean}},
                               2);
    w.Int32(5);
    w.String(8, "{}");
    w.Boolean(true);
    // Takes the member layout from the object with id 5 and stores no names or types, so just the
    // three values follow, in the order h, j, r. Record 5 has to come earlier in the stream.
    w.ClassWithId(6, 5);
    w.Int32(-1);
    w.Null();
    w.Boolean(false);
    w.ClassArray(7, 4, "Item", 2);
    w.Reference(5);
    w.Reference(6);
    // The array declares 4 slots and has 2 references, so this run fills the remaining 2. The
    // list's _size stays 2.
    w.Nulls(2);
    w.End();
    EXPECT_EQ(out.size(), 576u);

    const Graph g = Parse(out);
    const Object& root = g.objects[g.root];
    EXPECT_EQ(root.values[2].raw, 0x88DC76B4F393AC20ull);
    // raw holds the bit pattern of the float, not a converted number, hence the narrowing to 32
    // bits and the bit cast.
    EXPECT_EQ(std::bit_cast<float>(static_cast<uint32_t>(root.values[3].raw)), 1.5f);
    const Object& c = g.objects[root.values[0].raw];
    const Object& l = g.objects[root.values[1].raw];
    const Object& items = g.objects[l.values[0].raw];
    // The null run is spread into separate slots, so the array keeps its full length of 4 rather
    // than the list's size of 2.
    ASSERT_EQ(items.values.size(), 4u);
    // Equal indexes mean that both arrays point at one object; two equal copies would fail here.
    EXPECT_EQ(items.values[0].raw, c.values[0].raw);
    EXPECT_EQ(items.values[1].raw, c.values[1].raw);
    EXPECT_EQ(items.values[3].kind, Value::Kind::Null);
    const Object& second = g.objects[c.values[1].raw];
    EXPECT_EQ(second.record, RecordType::ClassWithId);
    // The narrowing cast brings back the sign, as raw is compared elsewhere as an unsigned number.
    EXPECT_EQ(static_cast<int32_t>(second.values[0].raw), -1);
}

TEST(NrbfReader, RejectsMalformedStreamsSayingWhatAndWhere) {
    const std::vector<uint8_t> good = FromHex(EXAMPLE_HEX);
    // Overwrites bytes in a copy without changing its length, so all other offsets stay put and
    // each case has a single cause. The patch must end within the stream.
    auto patched = [&](std::size_t at, std::vector<uint8_t> bytes) {
        auto v = good;
        for (std::size_t i = 0; i < bytes.size(); ++i)
            v[at + i] = bytes[i];
        return v;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* expected;
    };
    // Offsets are given in hex for the patch and in decimal in the message, so 0x5D is reported as
    // byte 93. The two can differ: the reference cases patch the id at 0xA7, which is 167, but the
    // error names byte 166, where the reference record starts.
    const std::vector<Case> cases = {
        {"empty", {}, "at byte 0: the data ends where the header should be"},
        {"not a header", patched(0, {0x05}), "at byte 0: the stream does not start with a header record"},
        {"version", patched(9, {0x02}), "at byte 9: unsupported format version 2.0"},
        {"root id 0", patched(1, {0, 0, 0, 0}), "at byte 1: the root id is 0"},
        {"root missing", patched(1, {9}), "at byte 1: the root id 9 names no object"},
        {"untyped class", patched(0x5D, {0x03}),
         "at byte 93: the class without types record (0x03) cannot stand at the top level"},
        {"unknown member type", patched(0x71, {0x09}),
         "at byte 113: member \"a\" has the unknown type code 9"},
        {"bad primitive code", patched(0x74, {0x04}), "at byte 116: primitive type code 4 is not valid"},
        {"library unknown", patched(0x80, {0x07}),
         "at byte 128: library id 7 names no library read before it"},
        {"dangling reference", patched(0xA7, {0x44}),
         "at byte 166: reference to id 68, which no record carries"},
        {"reference to library", patched(0xA7, {0x02}),
         "at byte 166: reference to id 2, which is a library, not an object"},
        {"string in class slot", patched(0xA7, {0x05}),
         "at byte 166: reference to id 5, the string record (0x06), in a slot declared for another kind of "
         "object"},
        {"bad boolean", patched(0xD4, {0x02}), "at byte 212: Boolean value 2 is neither 0 nor 1"},
        {"duplicate id", patched(0xCD, {0x04}), "at byte 205: id 4 is used twice"},
        {"null run as member", patched(0x84, {0x0D}), "at byte 132: a run of nulls cannot be a member value"},
        {"end inside values", patched(0x84, {0x0B}),
         "at byte 132: the end record (0x0B) cannot stand in a slot of this type"},
        {"string too long", patched(0xD1, {0x7F}),
         "at byte 209: a string of 127 bytes runs past the end of the data"},
        {"bad utf-8", patched(0xD2, {0xC3, 0x28}), "at byte 210: a string is not valid UTF-8"},
        {"non-minimal length", patched(0xB0, {0x84, 0x00}),
         "at byte 176: the length of a class name is not in its shortest form"},
        {"array shape offset", patched(0x93, {0x03}),
         "at byte 147: arrays with lower bounds other than 0 are not accepted"},
        {"negative length", patched(0x98, {0xFF, 0xFF, 0xFF, 0xFF}),
         "at byte 152: array length -1 is negative"},
    };
    for (const auto& c : cases) {
        const std::string error = ErrorOf(c.bytes);
        // Compares just the start of the message, so the parser may add detail after the expected
        // text. The case name and the full message are printed on failure.
        EXPECT_EQ(error.substr(0, std::string(c.expected).size()), c.expected) << c.name << ": " << error;
    }

    // The valid stream has 214 bytes, at positions 0 to 213, so the added one sits at 214.
    auto trailing = good;
    trailing.push_back(0);
    EXPECT_EQ(ErrorOf(trailing), "at byte 214: 1 stray bytes after the end record");
}

// In the last case run and length are equal, so the run would fit its array, and the limit of
// 1048576 values is what has to refuse it.
TEST(NrbfReader, NullRunsAreBoundedAndMustFitTheArray) {
    // Builds a stream whose single object is an array filled by one null run. Record type, id and
    // length are written by hand, in that order.
    auto stream = [](int32_t length, int32_t run) {
        std::vector<uint8_t> out;
        Writer w(out);
        w.Header(1);
        w.Byte(static_cast<uint8_t>(RecordType::ArraySingleObject));
        w.Int32(1);
        w.Int32(length);
        w.Nulls(run);
        w.End();
        return out;
    };
    EXPECT_EQ(Parse(stream(300, 300)).objects[0].values.size(), 300u);
    EXPECT_NE(ErrorOf(stream(300, 301)).find("a run of 301 nulls overruns the array (300 items left)"),
              std::string::npos);
    // A few bytes must not claim memory for two billion slots.
    EXPECT_NE(ErrorOf(stream(0x7FFFFFFF, 0x7FFFFFFF)).find("more than 1048576 values"), std::string::npos);
}

// Each record is the value of "next" in the one before it, so the reader must descend one level
// per record. 200 levels are far beyond the cap of 64, and the final null closes the innermost
// one. The ids run from -2 to -201, clear of the root's 1 and the library's 2.
TEST(NrbfReader, DeepInlineNestingIsCapped) {
    std::vector<uint8_t> out;
    Writer w(out);
    w.Header(1);
    w.Library(2, "L");
    w.ClassWithMembersAndTypes(1, "Node", {{"next", BinaryType::Object}}, 2);
    for (int i = 0; i < 200; ++i)
        w.ClassWithId(-(i + 2), 1);
    w.Null();
    w.End();
    EXPECT_NE(ErrorOf(out).find("records are nested more than 64 deep"), std::string::npos);
}
