// Appends MS-NRBF records to a byte buffer; the caller decides the graph, ids and order.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "framework/save/NrbfFormat.h"

namespace Tallowick::Nrbf {

class Writer {
public:
    // One member of a class record: its name, declared type and the type's additional info.
    struct Member {
        std::string_view name;
        BinaryType type = BinaryType::Primitive;
        Primitive primitive = Primitive::None;  // Primitive, PrimitiveArray
        std::string_view className = {};        // SystemClass, Class
        int32_t libraryId = 0;                  // Class
    };

    explicit Writer(std::vector<uint8_t>& out) : out_(out) {}

    void Header(int32_t rootId);
    void Library(int32_t id, std::string_view name);
    void ClassWithMembersAndTypes(int32_t id, std::string_view name, std::initializer_list<Member> members,
                                  int32_t libraryId);
    void SystemClassWithMembersAndTypes(int32_t id, std::string_view name,
                                        std::initializer_list<Member> members);
    void ClassWithId(int32_t id, int32_t metadataId);
    // A one-dimensional, zero-based array of a class; items follow.
    void ClassArray(int32_t id, int32_t length, std::string_view elementClass, int32_t libraryId);
    void String(int32_t id, std::string_view text);
    void Reference(int32_t id);
    void Null();
    // Consecutive null array items, coalesced the way the reference serializer does it.
    void Nulls(int32_t count);
    void End();

    void Boolean(bool v) { Byte(v ? 1 : 0); }
    void Byte(uint8_t v) { out_.push_back(v); }
    void Int32(int32_t v) { Raw(static_cast<uint32_t>(v), 4); }
    void Single(float v);
    void DateTime(uint64_t raw) { Raw(raw, 8); }
    void Lps(std::string_view text);

private:
    void Raw(uint64_t v, int bytes);
    void MemberTypes(std::initializer_list<Member> members);
    std::vector<uint8_t>& out_;
};

}  // namespace Tallowick::Nrbf
