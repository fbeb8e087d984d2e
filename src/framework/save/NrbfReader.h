// A strict, bounded MS-NRBF reader: parses a stream into a flat table of records with references
// resolved to table indices. It never instantiates anything; class names are kept as plain text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/save/NrbfFormat.h"

namespace Tallowick::Nrbf {

struct MemberInfo {
    std::string name;
    BinaryType type = BinaryType::Primitive;
    Primitive primitive = Primitive::None;
    std::string className;  // SystemClass, Class
    int32_t libraryId = 0;  // Class
};

struct ClassInfo {
    std::string name;
    int32_t libraryId = 0;  // 0 for a core-library class
    std::vector<MemberInfo> members;
    std::size_t offset = 0;
};

struct Value {
    enum class Kind : uint8_t { Null, Primitive, Object };
    Kind kind = Kind::Null;
    Primitive primitive = Primitive::None;
    uint64_t raw = 0;        // the primitive's bits, or the object's table index
    std::size_t offset = 0;  // where the value (or the reference to the object) was read
};

struct Object {
    enum class Kind : uint8_t { Class, Array, String };
    Kind kind = Kind::Class;
    RecordType record = RecordType::ClassWithMembersAndTypes;
    int32_t id = 0;
    std::size_t offset = 0;
    uint32_t classInfo = 0;  // Class: index into Graph::classes
    // Array: element type and dimensions (one entry per rank).
    BinaryType elementType = BinaryType::Object;
    Primitive elementPrimitive = Primitive::None;
    std::string elementClass;
    std::vector<int32_t> lengths;
    std::string text;           // String
    std::vector<Value> values;  // Class: one per member; Array: one per item
};

struct Graph {
    uint32_t root = 0;  // index of the root object
    std::vector<ClassInfo> classes;
    std::vector<Object> objects;
    std::unordered_map<int32_t, std::string> libraries;
};

struct Limits {
    std::size_t maxStringBytes = 16u << 20;
    std::size_t maxMembers = 4096;
    std::size_t maxSlots = 1u << 20;  // member values and array items together
    std::size_t maxObjects = 1u << 20;
    int maxDepth = 64;
};

// Throws Nrbf::Error naming the offending byte. Bytes after the end record are rejected.
Graph Parse(std::span<const uint8_t> data, const Limits& limits = {});

}  // namespace Tallowick::Nrbf
