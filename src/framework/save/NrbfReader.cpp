/*
 * Turns a byte stream into a Graph of classes, libraries and objects, or throws Error at the first
 * thing it does not accept. Parser walks the bytes once through pos_: Run reads top-level records,
 * and ReadObjectRecord, ReadClassValues or ReadArrayItems, and ReadSlot call each other for nested
 * ones. References are only noted during that walk, because their target may come later; Resolve
 * fills them in at the end and finds the root. Counts and lengths are checked against the limits
 * or the remaining bytes before memory is set aside for them.
 */
#include "framework/save/NrbfReader.h"

#include <bit>
#include <cstring>
#include <unordered_set>

namespace Tallowick::Nrbf {

namespace {

// Indexed by the RecordType value, so the order must follow that enum. Codes 13 and 14 are both
// null runs, and a code past the table gets the fallback text.
const char* RecordName(uint8_t t) {
    static const char* const names[] = {"header",
                                        "class with id",
                                        "system class without types",
                                        "class without types",
                                        "system class",
                                        "class",
                                        "string",
                                        "array",
                                        "typed primitive",
                                        "reference",
                                        "null",
                                        "end",
                                        "library",
                                        "null run",
                                        "null run",
                                        "primitive array",
                                        "object array",
                                        "string array"};
    return t < sizeof names / sizeof names[0] ? names[t] : "unknown record";
}

// Writes the high four bits, then the low four: 11 gives 0x0B.
std::string Hex(uint8_t b) {
    static const char* const digits = "0123456789ABCDEF";
    return std::string("0x") + digits[b >> 4] + digits[b & 15];
}

// "the end record (0x0B)"
std::string Describe(uint8_t t) {
    return std::string("the ") + RecordName(t) + " record (" + Hex(t) + ")";
}

// What a reference found in a slot must land on.
enum class Expect : uint8_t { Any, String, ClassOrArray, ObjectArray, StringArray, PrimitiveArray };

// Object and SystemClass slots accept a reference to any object, so they fall to the default.
// Primitive slots never get here, because their values are read without a record byte.
Expect ExpectFor(BinaryType t) {
    switch (t) {
        case BinaryType::String:
            return Expect::String;
        case BinaryType::Class:
            return Expect::ClassOrArray;
        case BinaryType::ObjectArray:
            return Expect::ObjectArray;
        case BinaryType::StringArray:
            return Expect::StringArray;
        case BinaryType::PrimitiveArray:
            return Expect::PrimitiveArray;
        default:
            return Expect::Any;
    }
}

class Parser {
public:
    Parser(std::span<const uint8_t> data, const Limits& limits) : data_(data), limits_(limits) {}

    // Good for one call per Parser, since the graph is moved out at the end.
    Graph Run() {
        ReadHeader();
        for (;;) {
            // A stream that stops without an end record fails here instead of being accepted as
            // complete.
            Need(1, "a record");
            const std::size_t at = pos_;
            const uint8_t t = data_[pos_];
            if (t == static_cast<uint8_t>(RecordType::MessageEnd)) {
                ++pos_;
                break;
            }
            // ReadLibrary steps over the type byte itself, while ReadObjectRecord expects it to be
            // consumed already; hence the separate increment further down.
            if (t == static_cast<uint8_t>(RecordType::BinaryLibrary)) {
                ReadLibrary();
                continue;
            }
            // Nulls, references and typed primitives have meaning only inside a slot. The two
            // class records without type information are refused here as well.
            if (!IsObjectRecord(t)) Fail(at, Describe(t) + " cannot stand at the top level");
            ++pos_;
            ReadObjectRecord(static_cast<RecordType>(t), at, 0, true);
        }
        if (pos_ != data_.size())
            Fail(pos_, std::to_string(data_.size() - pos_) + " stray bytes after the end record");
        Resolve();
        return std::move(graph_);
    }

private:
    // A reference still to be filled in. It holds indices rather than pointers, because the object
    // table may reallocate while reading and an object receives its values only once all of them
    // are read.
    struct Pending {
        uint32_t object;
        uint32_t slot;
        int32_t id;
        Expect expect;
        std::size_t offset;
    };

    [[noreturn]] static void Fail(std::size_t at, const std::string& what) { throw Error(at, what); }

    void Need(std::size_t n, const char* what) {
        // pos_ never passes the end, so the subtraction cannot wrap, whereas pos_ + n could for a
        // large n.
        if (data_.size() - pos_ < n)
            Fail(pos_, std::string("the data ends where ") + what + " should be (" + std::to_string(n) +
                           " bytes needed, " + std::to_string(data_.size() - pos_) + " left)");
    }
    // Assembles the value from its lowest byte up, whatever the byte order of the host: 01 02 00
    // 00 gives 513.
    uint64_t ReadRaw(int bytes, const char* what) {
        Need(static_cast<std::size_t>(bytes), what);
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= uint64_t{data_[pos_ + i]} << (8 * i);
        pos_ += static_cast<std::size_t>(bytes);
        return v;
    }
    uint8_t U8(const char* what) { return static_cast<uint8_t>(ReadRaw(1, what)); }
    // Narrowed to 32 unsigned bits before the sign is applied, so FF FF FF FF reads as -1.
    int32_t I32(const char* what) { return static_cast<int32_t>(static_cast<uint32_t>(ReadRaw(4, what))); }

    // Tells which records create an object. ReadObjectRecord must have a case for each type
    // accepted here.
    static bool IsObjectRecord(uint8_t t) {
        switch (static_cast<RecordType>(t)) {
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::BinaryObjectString:
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                return true;
            default:
                return false;
        }
    }

    // Reads a string preceded by its byte length, stored seven bits per byte with the lowest group
    // first and the high bit meaning that more follow. AC 02 is 44 + 2 * 128 = 300.
    std::string Lps(const char* what) {
        const std::size_t at = pos_;
        uint32_t len = 0;
        for (int k = 0;; ++k) {
            const uint8_t b = U8(what);
            // The fifth byte may add only three bits, which keeps the length within 31 bits. The
            // mask also covers the continuation bit, so the loop ends here at the latest and the
            // shift never exceeds 28.
            if (k == 4 && (b & 0xF8)) Fail(at, std::string("the length of ") + what + " is out of range");
            len |= uint32_t{b & 0x7Fu} << (7 * k);
            if (!(b & 0x80)) {
                // A final zero byte adds nothing: 85 00 would mean 5, just as 05 does. Refusing it
                // leaves a single encoding for each length.
                if (k > 0 && b == 0)
                    Fail(at, std::string("the length of ") + what + " is not in its shortest form");
                break;
            }
        }
        if (len > limits_.maxStringBytes)
            Fail(at, std::string(what) + " is " + std::to_string(len) +
                         " bytes long, more than the limit of " + std::to_string(limits_.maxStringBytes));
        // Checked before the string is built, so a false length can neither allocate memory nor
        // read past the data.
        if (len > data_.size() - pos_)
            Fail(at, std::string(what) + " of " + std::to_string(len) +
                         " bytes runs past the end of the data (" + std::to_string(data_.size() - pos_) +
                         " bytes left)");
        std::string s(reinterpret_cast<const char*>(data_.data() + pos_), len);
        // pos_ still stands at the first character, so adding the index gives the offset of the
        // bad sequence in the stream.
        if (std::size_t bad = FirstBadUtf8(s); bad != std::string::npos)
            Fail(pos_ + bad, std::string(what) + " is not valid UTF-8");
        pos_ += len;
        return s;
    }

    // Returns the index where the first invalid sequence starts, or npos when the whole string is
    // valid. An empty string is valid.
    static std::size_t FirstBadUtf8(const std::string& s) {
        const auto* p = reinterpret_cast<const unsigned char*>(s.data());
        const std::size_t n = s.size();
        for (std::size_t i = 0; i < n;) {
            const unsigned c = p[i];
            if (c < 0x80) {
                ++i;
                continue;
            }
            std::size_t len;
            uint32_t cp;
            if ((c & 0xE0) == 0xC0) {
                len = 2;
                cp = c & 0x1F;
            } else if ((c & 0xF0) == 0xE0) {
                len = 3;
                cp = c & 0x0F;
            } else if ((c & 0xF8) == 0xF0) {
                len = 4;
                cp = c & 0x07;
            } else {
                return i;
            }
            // The sequence is cut off by the end of the string; without this the loop below would
            // read beyond it.
            if (n - i < len) return i;
            for (std::size_t k = 1; k < len; ++k) {
                if ((p[i + k] & 0xC0) != 0x80) return i;
                cp = (cp << 6) | (p[i + k] & 0x3F);
            }
            // A code point must need the length it was written with: C0 80 decodes to 0, below the
            // 0x80 minimum for two bytes. Surrogates are refused too, such as ED A0 80, which
            // decodes to D800.
            const uint32_t minimum = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
            if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
            i += len;
        }
        return std::string::npos;
    }

    void ReadHeader() {
        // One type byte and four 32-bit fields. The root id therefore starts at byte 1 and the
        // major version at byte 9, the offsets used in the errors below.
        Need(17, "the header");
        if (data_[0] != 0)
            Fail(0, "the stream does not start with a header record (found " + Hex(data_[0]) + ")");
        pos_ = 1;
        const int32_t root = I32("the root id");
        // A negative root id passes here but fails in Resolve, since only positive ids are entered
        // in byId_.
        if (root == 0) Fail(1, "the root id is 0");
        rootId_ = root;
        // Read only to move past it; the value is not used.
        I32("the header id");
        const int32_t major = I32("the major version");
        const int32_t minor = I32("the minor version");
        if (major != 1 || minor != 0)
            Fail(9, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    }

    // Libraries and objects draw from one set of ids, so a library and an object cannot share a
    // number either.
    void ClaimId(int32_t id, std::size_t at, const char* what) {
        if (id <= 0)
            Fail(at, std::string("the id of a ") + what + " must be positive, not " + std::to_string(id));
        if (!usedIds_.insert(id).second) Fail(at, "id " + std::to_string(id) + " is used twice");
    }

    void ReadLibrary() {
        // Steps over the type byte, which both callers have only looked at. The id follows
        // directly, hence at + 1 in its error.
        const std::size_t at = pos_++;
        const int32_t id = I32("a library id");
        ClaimId(id, at + 1, "library");
        graph_.libraries.emplace(id, Lps("a library name"));
    }

    // A library has to be read before the first class that names it; unlike object references,
    // this is not put off to the end.
    void CheckLibrary(int32_t id, std::size_t at) {
        if (!graph_.libraries.count(id))
            Fail(at, "library id " + std::to_string(id) + " names no library read before it");
    }

    Primitive ReadPrimitiveCode(const char* what) {
        const std::size_t at = pos_;
        const uint8_t code = U8(what);
        if (!IsValidPrimitive(code))
            Fail(at, std::string(what) + " " + std::to_string(code) + " is not valid");
        return static_cast<Primitive>(code);
    }

    // One budget for the whole stream, charged with each member and array item. slots_ never
    // exceeds the limit, so the subtraction cannot wrap.
    void CountSlots(std::size_t n, std::size_t at) {
        if (n > limits_.maxSlots - slots_)
            Fail(at, "the stream holds more than " + std::to_string(limits_.maxSlots) + " values");
        slots_ += n;
    }

    // Adds an object that has no contents yet and returns its index. Callers keep the index and
    // not a reference, because any later call may move the table. An outer record gets its index
    // before the records nested in it.
    uint32_t NewObject(Object::Kind kind, RecordType record, int32_t id, std::size_t at) {
        if (graph_.objects.size() >= limits_.maxObjects)
            Fail(at, "the stream holds more than " + std::to_string(limits_.maxObjects) + " objects");
        Object o;
        o.kind = kind;
        o.record = record;
        o.id = id;
        o.offset = at;
        graph_.objects.push_back(std::move(o));
        const auto index = static_cast<uint32_t>(graph_.objects.size() - 1);
        // Value types with negative ids are left out, as no reference can name them.
        if (id > 0) byId_.emplace(id, index);
        return index;
    }

    // The stream lists all names first, then all type codes, then the extra details for the types
    // that need them, so this takes three passes over the members.
    void ReadMembers(ClassInfo& info) {
        const std::size_t countAt = pos_;
        const int32_t count = I32("a member count");
        if (count < 0 || static_cast<std::size_t>(count) > limits_.maxMembers)
            Fail(countAt, "member count " + std::to_string(count) + " is out of range");
        // Every member needs at least a name byte and a type byte.
        if (static_cast<std::size_t>(count) * 2 > data_.size() - pos_)
            Fail(countAt, "member count " + std::to_string(count) + " is larger than the rest of the data");
        info.members.resize(static_cast<std::size_t>(count));
        // Names must be unique within a class, so that looking a member up by name has one answer.
        std::unordered_set<std::string> seen;
        for (auto& m : info.members) {
            const std::size_t at = pos_;
            m.name = Lps("a member name");
            if (!seen.insert(m.name).second) Fail(at, "member \"" + m.name + "\" is named twice");
        }
        for (auto& m : info.members) {
            const std::size_t at = pos_;
            const uint8_t t = U8("a member type");
            if (t > 7) Fail(at, "member \"" + m.name + "\" has the unknown type code " + std::to_string(t));
            m.type = static_cast<BinaryType>(t);
        }
        // Has to wait until all type codes are read, since the details of the first member follow
        // the type code of the last.
        for (auto& m : info.members)
            ReadAdditionalInfo(m.type, m.primitive, m.className, m.libraryId);
    }

    void ReadAdditionalInfo(BinaryType type, Primitive& primitive, std::string& className,
                            int32_t& libraryId) {
        // Strings, objects, and arrays of either carry no details, so for them no byte is
        // consumed.
        switch (type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                primitive = ReadPrimitiveCode("primitive type code");
                break;
            case BinaryType::SystemClass:
                className = Lps("a class name");
                break;
            case BinaryType::Class: {
                className = Lps("a class name");
                // Taken after the class name, so an error points at the library id itself.
                const std::size_t at = pos_;
                libraryId = I32("a library id");
                CheckLibrary(libraryId, at);
                break;
            }
            default:
                break;
        }
    }

    // A class record's own id: never 0, and negative (a value type) only inside another record.
    int32_t ReadClassId(bool topLevel) {
        const std::size_t idAt = pos_;
        const int32_t id = I32("an object id");
        if (id == 0 || (topLevel && id < 0))
            Fail(idAt, "object id " + std::to_string(id) + " is not valid here");
        // Negative ids are not claimed, so several nested value types may carry the same one.
        if (id > 0) ClaimId(id, idAt, "class record");
        return id;
    }

    // Reads a class, array or string record whose type byte has been consumed. Returns its index.
    uint32_t ReadObjectRecord(RecordType t, std::size_t at, int depth, bool topLevel) {
        // Nested records recurse through ReadSlot, so this bounds the use of the call stack. A
        // top-level record has depth 0 and each level inside it adds 1.
        if (depth > limits_.maxDepth)
            Fail(at, "records are nested more than " + std::to_string(limits_.maxDepth) + " deep");
        switch (t) {
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::SystemClassWithMembersAndTypes: {
                const int32_t id = ReadClassId(topLevel);
                ClassInfo info;
                info.offset = at;
                info.name = Lps("a class name");
                ReadMembers(info);
                // Only this form names a library, and its id comes after the member details. A
                // system class leaves libraryId as it was initialised.
                if (t == RecordType::ClassWithMembersAndTypes) {
                    const std::size_t libAt = pos_;
                    info.libraryId = I32("a library id");
                    CheckLibrary(info.libraryId, libAt);
                }
                graph_.classes.push_back(std::move(info));
                const auto classIndex = static_cast<uint32_t>(graph_.classes.size() - 1);
                // Entered before the values are read, so a nested record of the same class, such
                // as the next node of a chain, can already refer to this definition. When a
                // negative id is repeated, the latest definition counts.
                metadata_[id] = classIndex;
                return ReadClassValues(t, id, at, classIndex, depth);
            }
            // A further object of a class already described: it carries only its own id and that
            // of the record that held the description. Its own id is not entered in metadata_, so
            // later records must name the describing one.
            case RecordType::ClassWithId: {
                const int32_t id = ReadClassId(topLevel);
                const std::size_t metaAt = pos_;
                const int32_t meta = I32("a metadata id");
                auto it = metadata_.find(meta);
                if (it == metadata_.end())
                    Fail(metaAt,
                         "metadata id " + std::to_string(meta) + " names no class record read before it");
                return ReadClassValues(t, id, at, it->second, depth);
            }
            case RecordType::BinaryObjectString: {
                const std::size_t idAt = pos_;
                const int32_t id = I32("a string id");
                ClaimId(id, idAt, "string");
                std::string text = Lps("a string");
                const uint32_t index = NewObject(Object::Kind::String, t, id, at);
                graph_.objects[index].text = std::move(text);
                return index;
            }
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString: {
                const std::size_t idAt = pos_;
                const int32_t id = I32("an array id");
                ClaimId(id, idAt, "array");
                const std::size_t lenAt = pos_;
                const int32_t length = I32("an array length");
                if (length < 0) Fail(lenAt, "array length " + std::to_string(length) + " is negative");
                // Charged before any item is read, so null runs need no count of their own later.
                CountSlots(static_cast<std::size_t>(length), lenAt);
                // Only carries the type and lengths to ReadArrayItems, which copies them into the
                // real object.
                Object shape;
                shape.lengths = {length};
                if (t == RecordType::ArraySinglePrimitive) {
                    shape.elementType = BinaryType::Primitive;
                    shape.elementPrimitive = ReadPrimitiveCode("primitive type code");
                } else {
                    shape.elementType =
                        t == RecordType::ArraySingleObject ? BinaryType::Object : BinaryType::String;
                }
                return ReadArrayItems(t, id, at, std::move(shape), static_cast<std::size_t>(length), depth);
            }
            case RecordType::BinaryArray: {
                const std::size_t idAt = pos_;
                const int32_t id = I32("an array id");
                ClaimId(id, idAt, "array");
                const std::size_t shapeAt = pos_;
                const uint8_t shapeType = U8("an array shape");
                // Shape 0 is a single-dimension array, 1 an array of arrays and 2 a rectangular
                // one. Shapes 3 to 5 are the same three with explicit lower bounds.
                if (shapeType > 2)
                    Fail(shapeAt, shapeType <= 5 ? "arrays with lower bounds other than 0 are not accepted"
                                                 : "unknown array shape " + std::to_string(shapeType));
                const std::size_t rankAt = pos_;
                const int32_t rank = I32("an array rank");
                // Only a rectangular array has more than one dimension, and .NET allows at most
                // 32.
                if (shapeType == 2 ? (rank < 2 || rank > 32) : rank != 1)
                    Fail(rankAt, "rank " + std::to_string(rank) + " does not fit the array's shape");
                Object shape;
                std::size_t count = 1;
                for (int32_t r = 0; r < rank; ++r) {
                    const std::size_t lenAt = pos_;
                    const int32_t length = I32("an array length");
                    if (length < 0) Fail(lenAt, "array length " + std::to_string(length) + " is negative");
                    // Divides instead of multiplying, so the product cannot overflow. With a limit
                    // of 1000 and a count of 100, a length of 10 passes and 11 fails. A length of
                    // 0 is let through first, which avoids dividing by zero and makes the total 0.
                    if (length != 0 && count > limits_.maxSlots / static_cast<std::size_t>(length))
                        Fail(lenAt, "the array has more than " + std::to_string(limits_.maxSlots) + " items");
                    count *= static_cast<std::size_t>(length);
                    shape.lengths.push_back(length);
                }
                CountSlots(count, rankAt);
                const std::size_t typeAt = pos_;
                const uint8_t elementType = U8("an element type");
                if (elementType > 7) Fail(typeAt, "unknown element type code " + std::to_string(elementType));
                shape.elementType = static_cast<BinaryType>(elementType);
                // Receives the library id of the element class, which is checked but not stored
                // with the array.
                int32_t lib = 0;
                ReadAdditionalInfo(shape.elementType, shape.elementPrimitive, shape.elementClass, lib);
                return ReadArrayItems(t, id, at, std::move(shape), count, depth);
            }
            default:
                Fail(at, Describe(static_cast<uint8_t>(t)) + " is not an object");
        }
    }

    // Reads one value per member in declared order, for a class described just now or earlier.
    uint32_t ReadClassValues(RecordType t, int32_t id, std::size_t at, uint32_t classIndex, int depth) {
        const uint32_t index = NewObject(Object::Kind::Class, t, id, at);
        graph_.objects[index].classInfo = classIndex;
        const std::size_t n = graph_.classes[classIndex].members.size();
        CountSlots(n, at);
        // Collected locally and moved into the object at the end, because nested records add to
        // graph_.objects and would invalidate a reference into it.
        std::vector<Value> values;
        values.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Copied: reading nested records may grow the class table.
            const BinaryType type = graph_.classes[classIndex].members[i].type;
            const Primitive primitive = graph_.classes[classIndex].members[i].primitive;
            // The class description already gave the type, so the value stands in the stream
            // without a record byte.
            if (type == BinaryType::Primitive) {
                values.push_back(ReadPrimitive(primitive));
                continue;
            }
            // Stays 0 here: ReadSlot refuses null runs for members.
            int32_t nulls = 0;
            values.push_back(
                ReadSlot(type, index, static_cast<uint32_t>(values.size()), depth, false, nulls));
        }
        graph_.objects[index].values = std::move(values);
        return index;
    }

    uint32_t ReadArrayItems(RecordType t, int32_t id, std::size_t at, Object shape, std::size_t count,
                            int depth) {
        const uint32_t index = NewObject(Object::Kind::Array, t, id, at);
        {
            // This reference lives only inside the block, since reading the items may reallocate
            // the object table.
            Object& o = graph_.objects[index];
            o.elementType = shape.elementType;
            o.elementPrimitive = shape.elementPrimitive;
            o.elementClass = std::move(shape.elementClass);
            o.lengths = std::move(shape.lengths);
        }
        const BinaryType type = graph_.objects[index].elementType;
        const Primitive primitive = graph_.objects[index].elementPrimitive;
        std::vector<Value> values;
        // Null runs let few bytes claim many slots, so only what the input could hold is reserved.
        values.reserve(std::min(count, data_.size() - pos_));
        // Counts slots filled rather than records read, since one null run can fill many.
        while (values.size() < count) {
            if (type == BinaryType::Primitive) {
                values.push_back(ReadPrimitive(primitive));
                continue;
            }
            const std::size_t itemAt = pos_;
            int32_t nulls = 0;
            Value v = ReadSlot(type, index, static_cast<uint32_t>(values.size()), depth, true, nulls);
            if (nulls > 0) {
                // With 5 items of which 2 are read, a run of 3 completes the array and a run of 4
                // is refused.
                if (static_cast<std::size_t>(nulls) > count - values.size())
                    Fail(itemAt, "a run of " + std::to_string(nulls) + " nulls overruns the array (" +
                                     std::to_string(count - values.size()) + " items left)");
                // Every null of the run gets the offset of the run's record.
                values.resize(values.size() + static_cast<std::size_t>(nulls),
                              Value{Value::Kind::Null, Primitive::None, 0, itemAt});
                continue;
            }
            values.push_back(v);
        }
        graph_.objects[index].values = std::move(values);
        return index;
    }

    // Keeps the stored bits in raw without extending the sign: an SByte of -1 is held as 255, and
    // a reader of the value must convert it by its primitive type.
    Value ReadPrimitive(Primitive p) {
        const std::size_t at = pos_;
        Value v{Value::Kind::Primitive, p, 0, at};
        switch (p) {
            case Primitive::Boolean:
                v.raw = U8("a Boolean");
                if (v.raw > 1) Fail(at, "Boolean value " + std::to_string(v.raw) + " is neither 0 nor 1");
                break;
            case Primitive::Byte:
            case Primitive::SByte:
                v.raw = U8("a byte");
                break;
            // The character is checked for validity and stepped over; raw stays 0.
            case Primitive::Char: {
                const uint8_t lead = U8("a character");
                std::string s(1, static_cast<char>(lead));
                // The number of bytes after the lead byte. 9 marks a lead that cannot start a
                // character here, which includes four-byte sequences, since a .NET Char is a
                // single UTF-16 unit.
                const std::size_t extra = lead < 0x80             ? 0
                                          : (lead & 0xE0) == 0xC0 ? 1
                                          : (lead & 0xF0) == 0xE0 ? 2
                                                                  : 9;
                if (extra == 9) Fail(at, "a character is not valid UTF-8");
                Need(extra, "a character");
                s.append(reinterpret_cast<const char*>(data_.data() + pos_), extra);
                pos_ += extra;
                if (FirstBadUtf8(s) != std::string::npos) Fail(at, "a character is not valid UTF-8");
                break;
            }
            // Stored as text, which is checked for form only; raw stays 0.
            case Primitive::Decimal: {
                const std::string text = Lps("a decimal");
                if (!IsDecimalText(text)) Fail(at, "\"" + text + "\" is not a decimal number");
                break;
            }
            case Primitive::Int16:
            case Primitive::UInt16:
                v.raw = ReadRaw(2, "a 16-bit integer");
                break;
            case Primitive::Int32:
            case Primitive::UInt32:
            case Primitive::Single:
                v.raw = ReadRaw(4, "a 32-bit value");
                break;
            case Primitive::DateTime:
                v.raw = ReadRaw(8, "a date and time");
                // The kind bits are masked off first; otherwise a local time would look far too
                // large.
                if ((v.raw & DATETIME_TICKS_MASK) > DATETIME_MAX_TICKS)
                    Fail(at, "a date and time lies after the year 9999");
                break;
            case Primitive::Int64:
            case Primitive::UInt64:
            case Primitive::Double:
            case Primitive::TimeSpan:
                v.raw = ReadRaw(8, "a 64-bit value");
                break;
            default:
                Fail(at, "primitive type " + std::to_string(static_cast<int>(p)) + " has no value form");
        }
        return v;
    }

    // Accepts an optional minus, at least one digit and, after a point, at least one more, up to
    // 40 characters in all. "-1.50" passes, while "1." and ".5" do not.
    static bool IsDecimalText(const std::string& s) {
        std::size_t i = 0;
        if (i < s.size() && s[i] == '-') ++i;
        std::size_t digits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i, ++digits;
        if (i < s.size() && s[i] == '.') {
            ++i;
            std::size_t frac = 0;
            while (i < s.size() && s[i] >= '0' && s[i] <= '9')
                ++i, ++frac;
            if (frac == 0) return false;
        }
        return digits > 0 && i == s.size() && s.size() <= 40;
    }

    // One member value or array item of a non-primitive declared type. A null run (array items only)
    // is reported through `nulls` instead of a value.
    Value ReadSlot(BinaryType declared, uint32_t owner, uint32_t slot, int depth, bool arrayItem,
                   int32_t& nulls) {
        // Loops because library records may stand before the actual value; they fill no slot.
        for (;;) {
            Need(1, arrayItem ? "an array item" : "a member value");
            const std::size_t at = pos_;
            const uint8_t t = data_[pos_];
            const auto rt = static_cast<RecordType>(t);
            if (rt == RecordType::BinaryLibrary) {
                ReadLibrary();
                continue;
            }
            ++pos_;
            // Null is accepted for each declared type that comes through here.
            if (rt == RecordType::ObjectNull) return Value{Value::Kind::Null, Primitive::None, 0, at};
            if (rt == RecordType::ObjectNullMultiple256 || rt == RecordType::ObjectNullMultiple) {
                if (!arrayItem) Fail(at, "a run of nulls cannot be a member value");
                // The short form counts in one byte, the long one in four.
                nulls = rt == RecordType::ObjectNullMultiple256 ? U8("a null count") : I32("a null count");
                // A count of 0 would look to ReadArrayItems like an ordinary value, because it
                // recognises a run by nulls being above 0.
                if (nulls <= 0) Fail(at, "a run of " + std::to_string(nulls) + " nulls is not valid");
                return {};
            }
            if (rt == RecordType::MemberReference) {
                const std::size_t idAt = pos_;
                const int32_t id = I32("a referenced id");
                if (id <= 0)
                    Fail(idAt, "reference to id " + std::to_string(id) + ", which no object can carry");
                // The slot number is the position at which the caller will append the value
                // returned below. Its raw index of 0 is a placeholder until Resolve sets the real
                // one.
                pending_.push_back({owner, slot, id, ExpectFor(declared), at});
                return Value{Value::Kind::Object, Primitive::None, 0, at};
            }
            if (rt == RecordType::MemberPrimitiveTyped) {
                // A primitive with its own type code is a boxed value, which fits only a slot
                // declared as an object or as a system type such as an interface.
                if (declared != BinaryType::Object && declared != BinaryType::SystemClass)
                    Fail(at, "a typed primitive cannot stand in a slot of this type");
                const Primitive p = ReadPrimitiveCode("primitive type code");
                Value v = ReadPrimitive(p);
                // Points at the start of the record instead of the bare value that follows the
                // type code.
                v.offset = at;
                return v;
            }
            if (!AllowedInline(declared, rt)) Fail(at, Describe(t) + " cannot stand in a slot of this type");
            // Passing false for topLevel permits the negative ids of value types. The index is
            // known at once, so no pending entry is needed.
            const uint32_t index = ReadObjectRecord(rt, at, depth + 1, false);
            return Value{Value::Kind::Object, Primitive::None, index, at};
        }
    }

    // Decides by record type alone whether a nested record may fill a slot; the class name in the
    // declaration is not compared with that of the record.
    static bool AllowedInline(BinaryType declared, RecordType rt) {
        const bool isClass = rt == RecordType::ClassWithMembersAndTypes ||
                             rt == RecordType::SystemClassWithMembersAndTypes ||
                             rt == RecordType::ClassWithId;
        switch (declared) {
            case BinaryType::String:
                return rt == RecordType::BinaryObjectString;
            case BinaryType::Object:
                return isClass || IsObjectRecord(static_cast<uint8_t>(rt));
            case BinaryType::SystemClass:  // an interface-typed slot may hold a string
                return isClass || rt == RecordType::BinaryArray || rt == RecordType::BinaryObjectString;
            case BinaryType::Class:
                return isClass || rt == RecordType::BinaryArray;
            // Slots for object, string and primitive arrays take only the matching
            // single-dimension record; Resolve asks the same of references.
            case BinaryType::ObjectArray:
                return rt == RecordType::ArraySingleObject;
            case BinaryType::StringArray:
                return rt == RecordType::ArraySingleString;
            case BinaryType::PrimitiveArray:
                return rt == RecordType::ArraySinglePrimitive;
            default:
                return false;
        }
    }

    // Runs after the end record, when each object has its final index and all values are in place,
    // so references forward, backward and in cycles are handled alike.
    void Resolve() {
        for (const Pending& p : pending_) {
            auto it = byId_.find(p.id);
            if (it == byId_.end()) {
                // Serves only to make the message more exact.
                const bool library = graph_.libraries.count(p.id) != 0;
                Fail(p.offset,
                     "reference to id " + std::to_string(p.id) +
                         (library ? ", which is a library, not an object" : ", which no record carries"));
            }
            const Object& target = graph_.objects[it->second];
            bool ok = true;
            // Applies the slot's declared type to the referenced object, which could not be done
            // when the reference was read.
            switch (p.expect) {
                case Expect::Any:
                    break;
                case Expect::String:
                    ok = target.kind == Object::Kind::String;
                    break;
                case Expect::ClassOrArray:
                    // Class and array objects both pass, so only a string is refused.
                    ok = target.kind != Object::Kind::String;
                    break;
                case Expect::ObjectArray:
                    ok = target.record == RecordType::ArraySingleObject;
                    break;
                case Expect::StringArray:
                    ok = target.record == RecordType::ArraySingleString;
                    break;
                case Expect::PrimitiveArray:
                    ok = target.record == RecordType::ArraySinglePrimitive;
                    break;
            }
            if (!ok)
                Fail(p.offset, "reference to id " + std::to_string(p.id) + ", " +
                                   Describe(static_cast<uint8_t>(target.record)) +
                                   ", in a slot declared for another kind of object");
            // Replaces the placeholder with an index into graph_.objects, the same form that
            // nested records get directly.
            graph_.objects[p.object].values[p.slot].raw = it->second;
        }
        auto root = byId_.find(rootId_);
        // Byte 1 is where the root id stood. An object of any kind is accepted as the root, so a
        // caller that needs a class must check that itself.
        if (root == byId_.end()) Fail(1, "the root id " + std::to_string(rootId_) + " names no object");
        graph_.root = root->second;
    }

    std::span<const uint8_t> data_;
    // Held by reference, and data_ is only a view, so both must outlive the parser. Parse meets
    // this by finishing within one expression.
    const Limits& limits_;
    std::size_t pos_ = 0;
    std::size_t slots_ = 0;
    int32_t rootId_ = 0;
    Graph graph_;
    // Holds the positive ids of libraries and objects, while byId_ knows the objects alone, which
    // is why a reference to a library is not found there.
    std::unordered_set<int32_t> usedIds_;
    std::unordered_map<int32_t, uint32_t> byId_;
    std::unordered_map<int32_t, uint32_t> metadata_;  // object id (may be negative) -> class table index
    std::vector<Pending> pending_;
};

}  // namespace

// Returns a complete graph or throws; a partly read one never reaches the caller.
Graph Parse(std::span<const uint8_t> data, const Limits& limits) {
    return Parser(data, limits).Run();
}

}  // namespace Tallowick::Nrbf
