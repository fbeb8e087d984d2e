// Compact JSON for save records. A record type lists its stored fields once, and both directions
// come from that list:
//   struct VolumeData { int32_t AudioType = 0; float Volume = 1.0f;
//       static constexpr auto Fields() { return std::tuple{SaveField("AudioType", &VolumeData::AudioType),
//                                                          SaveField("Volume", &VolumeData::Volume)}; } };
// Supported field types: bool, integers, enumerations (as integers), float, double, std::string,
// std::vector of any supported type, and nested types that declare Fields() themselves.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tallowick {

template <class Owner, class T>
struct SaveField {
    const char* name;
    T Owner::*member;
    constexpr SaveField(const char* n, T Owner::*m) : name(n), member(m) {}
};

// A parsed JSON value; numbers keep their text so that floats read back bit for bit.
struct RecordJsonValue {
    enum class Type : uint8_t { Null, Bool, Integer, Unsigned, Float, String, Array, Object };
    Type type = Type::Null;
    bool boolean = false;
    int64_t integer = 0;
    uint64_t unsignedInteger = 0;
    std::string text;  // a string's value or a float's token
    std::vector<RecordJsonValue> items;
    std::vector<std::pair<std::string, RecordJsonValue>> members;

    const RecordJsonValue* Find(std::string_view key) const;
};

namespace Json {

inline constexpr int MAX_DEPTH = 64;

// False (with the reason) for anything that is not one well-formed JSON value nested at most MAX_DEPTH deep.
bool Parse(std::string_view text, RecordJsonValue& out, std::string& error);

void AppendString(std::string& out, std::string_view s);  // quoted, escaped, made valid UTF-8
void AppendFloat(std::string& out, float v);
void AppendDouble(std::string& out, double v);
bool ReadFloat(const RecordJsonValue& n, float& out);
bool ReadDouble(const RecordJsonValue& n, double& out);

template <class T>
concept Record = requires {
    T::Fields();
};

template <class T>
void Write(std::string& out, const T& v);
template <class T>
bool Read(const RecordJsonValue& n, T& out, std::string& problem, std::string_view path);

template <class T>
void WriteFields(std::string& out, const T& record) {
    out.push_back('{');
    bool first = true;
    std::apply(
        [&](const auto&... field) {
            ((out.append(first ? "" : ","), first = false, AppendString(out, field.name), out.push_back(':'),
              Write(out, record.*(field.member))),
             ...);
        },
        T::Fields());
    out.push_back('}');
}

// Missing fields keep their value, unknown ones are ignored; a wrong-typed field keeps its value and
// is named in `problem`.
template <class T>
bool ReadFields(const RecordJsonValue& n, T& record, std::string& problem, std::string_view path) {
    if (n.type != RecordJsonValue::Type::Object) {
        if (problem.empty())
            problem = std::string(path.empty() ? "the text" : path) + " is not a JSON object";
        return false;
    }
    bool ok = true;
    std::apply(
        [&](const auto&... field) {
            (
                [&] {
                    if (const RecordJsonValue* v = n.Find(field.name)) {
                        std::string sub =
                            path.empty() ? std::string(field.name) : std::string(path) + "." + field.name;
                        ok = Read(*v, record.*(field.member), problem, sub) && ok;
                    }
                }(),
                ...);
        },
        T::Fields());
    return ok;
}

template <class T>
void Write(std::string& out, const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
        out += v ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
        Write(out, static_cast<std::underlying_type_t<T>>(v));
    } else if constexpr (std::is_integral_v<T>) {
        out += std::to_string(v);
    } else if constexpr (std::is_same_v<T, float>) {
        AppendFloat(out, v);
    } else if constexpr (std::is_same_v<T, double>) {
        AppendDouble(out, v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        AppendString(out, v);
    } else if constexpr (Record<T>) {
        WriteFields(out, v);
    } else {
        out.push_back('[');
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out.push_back(',');
            Write(out, v[i]);
        }
        out.push_back(']');
    }
}

template <class T>
bool ReadInteger(const RecordJsonValue& n, T& out) {
    if (n.type == RecordJsonValue::Type::Integer) {
        if constexpr (std::is_signed_v<T>) {
            if (n.integer < std::numeric_limits<T>::min() || n.integer > std::numeric_limits<T>::max())
                return false;
        } else {
            if (n.integer < 0 || static_cast<uint64_t>(n.integer) > std::numeric_limits<T>::max())
                return false;
        }
        out = static_cast<T>(n.integer);
        return true;
    }
    if (n.type == RecordJsonValue::Type::Unsigned) {
        if (n.unsignedInteger > static_cast<uint64_t>(std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(n.unsignedInteger);
        return true;
    }
    return false;
}

template <class T>
bool Read(const RecordJsonValue& n, T& out, std::string& problem, std::string_view path) {
    bool ok;
    if constexpr (std::is_same_v<T, bool>) {
        ok = n.type == RecordJsonValue::Type::Bool;
        if (ok) out = n.boolean;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        ok = ReadInteger(n, raw);
        if (ok) out = static_cast<T>(raw);
    } else if constexpr (std::is_integral_v<T>) {
        ok = ReadInteger(n, out);
    } else if constexpr (std::is_same_v<T, float>) {
        ok = ReadFloat(n, out);
    } else if constexpr (std::is_same_v<T, double>) {
        ok = ReadDouble(n, out);
    } else if constexpr (std::is_same_v<T, std::string>) {
        ok = n.type == RecordJsonValue::Type::String;
        if (ok) out = n.text;
    } else if constexpr (Record<T>) {
        return ReadFields(n, out, problem, path);
    } else {
        // All or nothing: a list with a broken item keeps its previous value.
        ok = n.type == RecordJsonValue::Type::Array;
        if (ok) {
            T items(n.items.size());
            for (std::size_t i = 0; i < n.items.size() && ok; ++i)
                ok = Read(n.items[i], items[i], problem, std::string(path) + "[" + std::to_string(i) + "]");
            if (ok) out = std::move(items);
            return ok;
        }
    }
    // Appended piece by piece: g++ 12 warns falsely about `"literal" + std::string` at -O2.
    if (!ok && problem.empty())
        problem.append(1, '"').append(path).append("\" has a value of the wrong type");
    return ok;
}

}  // namespace Json
}  // namespace Tallowick
