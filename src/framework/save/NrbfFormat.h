// Record and type codes of the MS-NRBF object-graph stream, and the error its reader raises.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace Tallowick::Nrbf {

// The values are the bytes found in the stream, and the reader's table of record names is indexed
// by them, so they cannot be renumbered.
enum class RecordType : uint8_t {
    SerializationHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// Code 4 is unused in the format. None marks values that have no primitive type, such as nulls and
// object links.
enum class Primitive : uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

// Rejects 0, the gap at 4 and everything from 17 up.
inline bool IsValidPrimitive(uint8_t code) {
    return (code >= 1 && code <= 3) || (code >= 5 && code <= 16);
}

// A stored date keeps its ticks in the low 62 bits and its kind in the top two.
constexpr uint64_t DATETIME_TICKS_MASK = (uint64_t{1} << 62) - 1;
// Kind 2 in the top two bits, which sets bit 63 alone.
constexpr uint64_t DATETIME_KIND_LOCAL = uint64_t{2} << 62;
// The last tick of the year 9999, the largest value a .NET DateTime holds.
constexpr uint64_t DATETIME_MAX_TICKS = 3'155'378'975'999'999'999ull;

// Says what was wrong with a stream and where (byte offset from its start).
class Error : public std::runtime_error {
public:
    Error(std::size_t offset, const std::string& what)
        : std::runtime_error("at byte " + std::to_string(offset) + ": " + what), offset_(offset) {}
    // The same offset that opens the message, available without parsing the text.
    std::size_t offset() const { return offset_; }

private:
    std::size_t offset_;
};

}  // namespace Tallowick::Nrbf
