// Reading authored JSON content: locating the content folder and reading fields with precise error messages.
#pragma once

#include <nlohmann/json.hpp>

#include "platform/util/AnimationCurve.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Tallowick {

// Thrown while reading a content file; caught by the loader, which logs the one message and stops.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A JSON value with the path that led to it ("levels.json: levels[3].stages[0].planks[2].type"), so every
// error names the file, the entry and the field.
class JsonNode {
public:
    JsonNode(const nlohmann::json& value, std::string path) : value_(&value), path_(std::move(path)) {}

    const nlohmann::json& raw() const { return *value_; }
    const std::string& path() const { return path_; }
    bool Has(std::string_view key) const { return value_->is_object() && value_->contains(key); }
    bool IsNull() const { return value_->is_null(); }

    JsonNode operator[](std::string_view key) const;  // required member
    JsonNode operator[](std::size_t index) const;
    std::optional<JsonNode> Find(std::string_view key) const;  // optional member
    std::size_t Size() const;                                  // of an array
    std::vector<JsonNode> Items() const;                       // elements of an array

    bool AsBool() const;
    int AsInt() const;
    int64_t AsInt64() const;
    float AsFloat() const;
    double AsDouble() const;
    std::string AsString() const;

    // A member that may be missing: its value when present (and then of the right type), else the default.
    bool Get(std::string_view key, bool fallback) const;
    int Get(std::string_view key, int fallback) const;
    float Get(std::string_view key, float fallback) const;
    double Get(std::string_view key, double fallback) const;
    std::string Get(std::string_view key, const char* fallback) const;

    // A number within [min, max], else a failure naming the range and the value found.
    int AsInt(int min, int max) const;
    float AsFloat(float min, float max) const;
    int Get(std::string_view key, int fallback, int min, int max) const;
    float Get(std::string_view key, float fallback, float min, float max) const;
    // An array of at most `max` elements (a loop or an allocation sized from the file has a bound).
    std::vector<JsonNode> Items(std::size_t max) const;

    // Fails on a member not in `known`: a misspelt optional field would otherwise be dropped silently.
    // A value that is no object is left to the reader, which names the type.
    void CheckKeys(std::initializer_list<std::string_view> known) const;

    [[noreturn]] void Fail(std::string_view what) const;

private:
    const nlohmann::json* value_;
    std::string FieldPath(std::string_view key) const;

    std::string path_;
};

// A curve written as [[time, value, inTangent, outTangent], ...]; at least one key, at most MAX_CURVE_KEYS.
inline constexpr std::size_t MAX_CURVE_KEYS = 256;
Platform::AnimationCurve ReadAnimationCurve(const JsonNode& keys);

// A parsed content file; keeps the document alive for its nodes.
class ContentFile {
public:
    // Reads and parses; throws ContentError naming the file on a missing file or a syntax error.
    static ContentFile Load(const std::string& fileName);
    // A path as given (the command line's), named `fileName` in messages.
    static ContentFile LoadPath(const std::string& path, const std::string& fileName);
    static ContentFile Parse(std::string_view text, std::string fileName);

    JsonNode Root() const { return JsonNode(doc_, fileName_ + ":"); }
    const std::string& fileName() const { return fileName_; }

private:
    nlohmann::json doc_;
    std::string fileName_;
};

// Where the authored content lives: set from the command line, else found beside the program or in the source
// tree.
class ContentPaths {
public:
    static void SetRoot(std::string directory);
    static const std::string& Root();
    static std::string Resolve(std::string_view fileName);  // Root() + "/" + fileName
};

}  // namespace Tallowick
