/*
 * Reads JSON files into a document and walks it through nodes that remember their path, turning
 * failures into a ContentError that says where the trouble is. ContentFile::Load resolves a name
 * against the content folder, LoadPath reads the bytes and Parse builds the document. Root then
 * gives the first node, and indexing, Find and Items lead to further nodes, each with a longer
 * path. Nodes only point into the document, so the ContentFile must stay alive and in place while
 * they are used.
 */
#include "framework/content/Content.h"

#include <fmt/format.h>

#include <charconv>
#include <filesystem>

#include "platform/storage/Storage.h"

namespace Tallowick {

namespace {
const char* TypeName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::string:
            return "a string";
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        // Signed, unsigned and floating-point numbers are separate kinds in nlohmann's library;
        // they all end up here.
        default:
            return "a number";
    }
}
}  // namespace

// The path comes first and the text continues the sentence, so callers pass a phrase that starts
// with a verb, such as "is missing the field". Since it never returns, callers need no return
// after it.
void JsonNode::Fail(std::string_view what) const {
    throw ContentError(fmt::format("{} {}", path_, what));
}

JsonNode JsonNode::operator[](std::string_view key) const {
    if (!value_->is_object()) Fail(fmt::format("should be an object, found {}", TypeName(*value_)));
    auto it = value_->find(key);
    if (it == value_->end()) Fail(fmt::format("is missing the field \"{}\"", key));
    return JsonNode(*it, FieldPath(key));
}

// Paths are made for every node read, so plainly joined: the formatter made them a third of a level load.
std::string JsonNode::FieldPath(std::string_view key) const {
    std::string path;
    path.reserve(path_.size() + 1 + key.size());
    path += path_;
    // The root path ends in a colon, so the first field follows a space and later ones a dot:
    // "levels.json:" becomes "levels.json: levels", and a field below that adds ".name".
    path += path_.ends_with(':') ? ' ' : '.';
    path += key;
    return path;
}

// Gives nothing for a value that is no object as well as for a missing key. A member that is
// present but null still comes back as a node, so the Get methods fail on its type and do not use
// the default.
std::optional<JsonNode> JsonNode::Find(std::string_view key) const {
    if (!value_->is_object()) return std::nullopt;
    auto it = value_->find(key);
    if (it == value_->end()) return std::nullopt;
    return JsonNode(*it, FieldPath(key));
}

JsonNode JsonNode::operator[](std::size_t index) const {
    if (!value_->is_array()) Fail(fmt::format("should be an array, found {}", TypeName(*value_)));
    // Needed because the library does not check the index of a const array itself.
    if (index >= value_->size()) Fail(fmt::format("has no element {}", index));
    // Room for the 20 digits of the largest 64-bit index. to_chars writes no terminating zero,
    // hence the append by end pointer below.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    std::string path;
    path.reserve(path_.size() + 2 + static_cast<std::size_t>(end - digits));
    path += path_;
    path += '[';
    path.append(digits, end);
    path += ']';
    return JsonNode((*value_)[index], std::move(path));
}

std::size_t JsonNode::Size() const {
    if (!value_->is_array()) Fail(fmt::format("should be an array, found {}", TypeName(*value_)));
    return value_->size();
}

std::vector<JsonNode> JsonNode::Items() const {
    std::vector<JsonNode> out;
    // Size fails on anything but an array, so no separate type check is needed here.
    const std::size_t n = Size();
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        out.push_back((*this)[i]);
    return out;
}

bool JsonNode::AsBool() const {
    if (!value_->is_boolean()) Fail(fmt::format("should be true or false, found {}", TypeName(*value_)));
    return value_->get<bool>();
}

int64_t JsonNode::AsInt64() const {
    if (value_->is_number_integer()) return value_->get<int64_t>();
    if (value_->is_number_float()) {
        double d = value_->get<double>();
        // A whole number written as a float is accepted: 3.0 gives 3. For 2.5 the cast gives 2,
        // which no longer matches, so it fails.
        if (d == static_cast<double>(static_cast<int64_t>(d))) return static_cast<int64_t>(d);
        Fail(fmt::format("should be a whole number, found {}", d));
    }
    Fail(fmt::format("should be a whole number, found {}", TypeName(*value_)));
}

int JsonNode::AsInt() const {
    int64_t v = AsInt64();
    // Checked before narrowing, as 2147483648 would otherwise not survive the cast to int.
    if (v < INT32_MIN || v > INT32_MAX) Fail(fmt::format("is out of range: {}", v));
    return static_cast<int>(v);
}

double JsonNode::AsDouble() const {
    // Integers count as numbers too, so an author may write 1 where 1.0 is meant.
    if (!value_->is_number()) Fail(fmt::format("should be a number, found {}", TypeName(*value_)));
    return value_->get<double>();
}

float JsonNode::AsFloat() const {
    return static_cast<float>(AsDouble());
}

std::string JsonNode::AsString() const {
    if (!value_->is_string()) Fail(fmt::format("should be a string, found {}", TypeName(*value_)));
    return value_->get<std::string>();
}

int JsonNode::AsInt(int min, int max) const {
    const int64_t v = AsInt64();
    if (v < min || v > max) Fail(fmt::format("should be within {} and {}, found {}", min, max, v));
    return static_cast<int>(v);
}

float JsonNode::AsFloat(float min, float max) const {
    const double v = AsDouble();
    // Written as a negated test so that a NaN, which fails every comparison, is rejected too. It
    // compares the double, before narrowing to float can change the value.
    if (!(v >= min && v <= max)) Fail(fmt::format("should be within {} and {}, found {}", min, max, v));
    return static_cast<float>(v);
}

int JsonNode::Get(std::string_view key, int fallback, int min, int max) const {
    auto n = Find(key);
    // The range applies only to a value found in the file; the fallback is returned unchecked.
    return n ? n->AsInt(min, max) : fallback;
}

float JsonNode::Get(std::string_view key, float fallback, float min, float max) const {
    auto n = Find(key);
    return n ? n->AsFloat(min, max) : fallback;
}

void JsonNode::CheckKeys(std::initializer_list<std::string_view> known) const {
    if (!value_->is_object()) return;
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        bool ok = false;
        for (std::string_view k : known)
            ok = ok || it.key() == k;
        // Stops at the first unknown key, so an author with several misspelt fields sees them one
        // at a time.
        if (!ok) Fail(fmt::format("has an unknown field \"{}\"", it.key()));
    }
}

std::vector<JsonNode> JsonNode::Items(std::size_t max) const {
    // The count is checked before Items reserves memory and builds a path for each element.
    if (Size() > max) Fail(fmt::format("holds {} entries, more than the {} allowed", Size(), max));
    return Items();
}

bool JsonNode::Get(std::string_view key, bool fallback) const {
    auto n = Find(key);
    return n ? n->AsBool() : fallback;
}
int JsonNode::Get(std::string_view key, int fallback) const {
    auto n = Find(key);
    return n ? n->AsInt() : fallback;
}
float JsonNode::Get(std::string_view key, float fallback) const {
    auto n = Find(key);
    return n ? n->AsFloat() : fallback;
}
double JsonNode::Get(std::string_view key, double fallback) const {
    auto n = Find(key);
    return n ? n->AsDouble() : fallback;
}
// The default is a const char* so that a string literal picks this overload; were it a
// std::string, the literal would convert to bool first. It must not be null, as a missing key
// builds a string from it.
std::string JsonNode::Get(std::string_view key, const char* fallback) const {
    auto n = Find(key);
    return n ? n->AsString() : std::string(fallback);
}

Platform::AnimationCurve ReadAnimationCurve(const JsonNode& keys) {
    std::vector<Platform::Keyframe> out;
    // Curves are evaluated every frame: a bounded key count, and numbers that stay finite in arithmetic.
    constexpr float LIMIT = 1e6f;
    for (const JsonNode& k : keys.Items(MAX_CURVE_KEYS)) {
        // Size also rejects an entry that is no array. A key such as [0, 1, 0, 2] has time 0,
        // value 1, a flat tangent in and a slope of 2 out. Keys are passed on in the order
        // written, without sorting.
        if (k.Size() != 4) k.Fail("should be [time, value, inTangent, outTangent]");
        out.push_back({k[0].AsFloat(-LIMIT, LIMIT), k[1].AsFloat(-LIMIT, LIMIT), k[2].AsFloat(-LIMIT, LIMIT),
                       k[3].AsFloat(-LIMIT, LIMIT)});
    }
    if (out.empty()) keys.Fail("needs at least one key");
    return Platform::AnimationCurve(std::move(out));
}

ContentFile ContentFile::Parse(std::string_view text, std::string fileName) {
    ContentFile f;
    f.fileName_ = std::move(fileName);
    try {
        f.doc_ = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // nlohmann's text starts with its own tag; keep only the part that helps an author.
        std::string what = e.what();
        // The library's tag spells it "parse_error" with an underscore, so searching for the words
        // with a space skips the tag and finds the message itself.
        auto pos = what.find("parse error");
        throw ContentError(
            fmt::format("{}: {}", f.fileName_, pos == std::string::npos ? what : what.substr(pos)));
    }
    return f;
}

ContentFile ContentFile::Load(const std::string& fileName) {
    return LoadPath(ContentPaths::Resolve(fileName), fileName);
}

ContentFile ContentFile::LoadPath(const std::string& path, const std::string& fileName) {
    // The storage reader refuses folders, devices and files far larger than any content.
    std::vector<uint8_t> bytes;
    std::string error;
    switch (Platform::Storage::ReadFile(path, bytes, &error)) {
        case Platform::Storage::ReadStatus::Missing:
            throw ContentError(fmt::format("{}: cannot open {}", fileName, path));
        case Platform::Storage::ReadStatus::Failed:
            throw ContentError(fmt::format("{}: {}", fileName, error));
        case Platform::Storage::ReadStatus::Ok:
            break;
    }
    // The length is passed along because the bytes have no terminating zero. The parsed document
    // holds its own copies, so the buffer may go when this returns.
    return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), fileName);
}

namespace {
// A static inside the function is created on first use, so the root can be set or read during
// start-up whatever the order of initialisation.
std::string& RootStorage() {
    static std::string root;
    return root;
}
}  // namespace

void ContentPaths::SetRoot(std::string directory) {
    RootStorage() = std::move(directory);
}

const std::string& ContentPaths::Root() {
    std::string& root = RootStorage();
    // The folder is looked up only while no root is set, and the result is kept. A later SetRoot
    // replaces it, also for anyone holding the returned reference.
    if (root.empty()) {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        for (fs::path candidate :
             {exe.parent_path() / "content", exe.parent_path().parent_path() / "content",
              exe.parent_path().parent_path().parent_path() / "content", fs::path(TW_SOURCE_CONTENT_DIR)}) {
            if (!ec && fs::is_directory(candidate, ec)) {
                root = candidate.string();
                break;
            }
        }
        // Falls back on the folder fixed at build time, so that a later failure to open a file
        // still names a definite path.
        if (root.empty()) root = TW_SOURCE_CONTENT_DIR;
    }
    return root;
}

std::string ContentPaths::Resolve(std::string_view fileName) {
    return Root() + "/" + std::string(fileName);
}

}  // namespace Tallowick
