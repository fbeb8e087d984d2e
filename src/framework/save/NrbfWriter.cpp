#include "framework/save/NrbfWriter.h"

#include <bit>

namespace Tallowick::Nrbf {

void Writer::Raw(uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Writer::Single(float v) {
    Raw(std::bit_cast<uint32_t>(v), 4);
}

void Writer::Lps(std::string_view text) {
    auto n = static_cast<uint32_t>(text.size());
    do {
        uint8_t b = n & 0x7F;
        n >>= 7;
        if (n) b |= 0x80;
        out_.push_back(b);
    } while (n);
    out_.insert(out_.end(), text.begin(), text.end());
}

void Writer::Header(int32_t rootId) {
    Byte(static_cast<uint8_t>(RecordType::SerializationHeader));
    Int32(rootId);
    Int32(-1);
    Int32(1);
    Int32(0);
}

void Writer::Library(int32_t id, std::string_view name) {
    Byte(static_cast<uint8_t>(RecordType::BinaryLibrary));
    Int32(id);
    Lps(name);
}

void Writer::MemberTypes(std::initializer_list<Member> members) {
    Int32(static_cast<int32_t>(members.size()));
    for (auto& m : members)
        Lps(m.name);
    for (auto& m : members)
        Byte(static_cast<uint8_t>(m.type));
    for (auto& m : members) {
        switch (m.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                Byte(static_cast<uint8_t>(m.primitive));
                break;
            case BinaryType::SystemClass:
                Lps(m.className);
                break;
            case BinaryType::Class:
                Lps(m.className);
                Int32(m.libraryId);
                break;
            default:
                break;
        }
    }
}

void Writer::ClassWithMembersAndTypes(int32_t id, std::string_view name,
                                      std::initializer_list<Member> members, int32_t libraryId) {
    Byte(static_cast<uint8_t>(RecordType::ClassWithMembersAndTypes));
    Int32(id);
    Lps(name);
    MemberTypes(members);
    Int32(libraryId);
}

void Writer::SystemClassWithMembersAndTypes(int32_t id, std::string_view name,
                                            std::initializer_list<Member> members) {
    Byte(static_cast<uint8_t>(RecordType::SystemClassWithMembersAndTypes));
    Int32(id);
    Lps(name);
    MemberTypes(members);
}

void Writer::ClassWithId(int32_t id, int32_t metadataId) {
    Byte(static_cast<uint8_t>(RecordType::ClassWithId));
    Int32(id);
    Int32(metadataId);
}

void Writer::ClassArray(int32_t id, int32_t length, std::string_view elementClass, int32_t libraryId) {
    Byte(static_cast<uint8_t>(RecordType::BinaryArray));
    Int32(id);
    Byte(0);  // single dimension, lower bound 0
    Int32(1);
    Int32(length);
    Byte(static_cast<uint8_t>(BinaryType::Class));
    Lps(elementClass);
    Int32(libraryId);
}

void Writer::String(int32_t id, std::string_view text) {
    Byte(static_cast<uint8_t>(RecordType::BinaryObjectString));
    Int32(id);
    Lps(text);
}

void Writer::Reference(int32_t id) {
    Byte(static_cast<uint8_t>(RecordType::MemberReference));
    Int32(id);
}

void Writer::Null() {
    Byte(static_cast<uint8_t>(RecordType::ObjectNull));
}

void Writer::Nulls(int32_t count) {
    if (count <= 0) return;
    if (count == 1) {
        Null();
    } else if (count < 256) {
        Byte(static_cast<uint8_t>(RecordType::ObjectNullMultiple256));
        Byte(static_cast<uint8_t>(count));
    } else {
        Byte(static_cast<uint8_t>(RecordType::ObjectNullMultiple));
        Int32(count);
    }
}

void Writer::End() {
    Byte(static_cast<uint8_t>(RecordType::MessageEnd));
}

}  // namespace Tallowick::Nrbf
