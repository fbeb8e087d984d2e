// Typed reads of authored JSON values. A wrong value throws JsonReadError naming the field path,
// the expected type and what was found, so a content loader can report the file and entry around it.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

namespace Tallowick {

class JsonReadError : public std::runtime_error {
public:
    JsonReadError(std::string path, std::string reason)
        : std::runtime_error(path.empty() ? reason : path + ": " + reason),
          path_(std::move(path)),
          reason_(std::move(reason)) {}

    // Field path such as "items[2].weight"; empty for the value itself.
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

    // The same error one level further out (a key or an "[index]" prefix).
    JsonReadError Within(std::string_view outer) const {
        std::string p(outer);
        if (!path_.empty()) p += path_.front() == '[' ? path_ : "." + path_;
        return {std::move(p), reason_};
    }

private:
    std::string path_;
    std::string reason_;
};

// "string \"abc\"", "number 3.5", "null", "an array", ...: what a wrong value actually was.
std::string DescribeJson(const nlohmann::json& j);

[[noreturn]] void ThrowJsonType(const nlohmann::json& j, std::string_view expected);

// Throws unless j is an object.
void RequireJsonObject(const nlohmann::json& j);

namespace detail {
int64_t ReadJsonInteger(const nlohmann::json& j, int64_t lo, int64_t hi, std::string_view expected);
double ReadJsonNumber(const nlohmann::json& j, double limit, std::string_view expected);
}  // namespace detail

// Strict conversion: no number-to-bool, no fractional integers, ranges checked.
template <class T>
T ReadJson(const nlohmann::json& j) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) ThrowJsonType(j, "a boolean");
        return j.get<bool>();
    } else if constexpr (std::is_same_v<T, int32_t>) {
        return static_cast<int32_t>(detail::ReadJsonInteger(j, INT32_MIN, INT32_MAX, "a 32-bit integer"));
    } else if constexpr (std::is_same_v<T, int64_t>) {
        return detail::ReadJsonInteger(j, INT64_MIN, INT64_MAX, "a 64-bit integer");
    } else if constexpr (std::is_same_v<T, float>) {
        return static_cast<float>(detail::ReadJsonNumber(j, 3.4028234663852886e38, "a number"));
    } else if constexpr (std::is_same_v<T, double>) {
        return detail::ReadJsonNumber(j, 1.7976931348623157e308, "a number");
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) ThrowJsonType(j, "a string");
        return j.get<std::string>();
    } else {
        // Types with their own from_json; turn the library's exceptions into ours.
        try {
            return j.get<T>();
        } catch (const nlohmann::json::exception& e) {
            throw JsonReadError("", e.what());
        }
    }
}

// Reads a required member of an object into out.
template <class T>
void ReadJsonField(const nlohmann::json& object, std::string_view key, T& out) {
    auto it = object.find(key);
    if (it == object.end()) throw JsonReadError(std::string(key), "missing");
    try {
        out = ReadJson<T>(*it);
    } catch (const JsonReadError& e) {
        throw e.Within(key);
    }
}

}  // namespace Tallowick
