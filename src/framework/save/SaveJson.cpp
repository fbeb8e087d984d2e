/*
 * Turns JSON text into a RecordJsonValue tree and writes strings and reals back as JSON text.
 * Parse runs nlohmann's event parser over the text, and TreeBuilder hangs each reported value into
 * the caller's root, using a stack of open containers. Floats stay in the tree as their source
 * token until ReadFloat or ReadDouble converts them at the width of the target field. In the other
 * direction AppendString repairs bad UTF-8, and AppendReal keeps a decimal point in finite
 * numbers.
 */
#include "framework/save/SaveJson.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace Tallowick {

// Searches in file order, so the first of two equal keys wins. The result points into members and
// is valid only until that vector changes.
const RecordJsonValue* RecordJsonValue::Find(std::string_view key) const {
    for (auto& [k, v] : members)
        if (k == key) return &v;
    return nullptr;
}

namespace Json {

namespace {

// Builds a RecordJsonValue tree from parser events, refusing to nest deeper than MAX_DEPTH.
class TreeBuilder {
public:
    using json = nlohmann::json;
    explicit TreeBuilder(RecordJsonValue& root) : root_(root) {}

    bool null() { return Leaf(RecordJsonValue{}); }
    bool boolean(bool v) {
        RecordJsonValue n;
        n.type = RecordJsonValue::Type::Bool;
        n.boolean = v;
        return Leaf(std::move(n));
    }
    bool number_integer(json::number_integer_t v) {
        RecordJsonValue n;
        n.type = RecordJsonValue::Type::Integer;
        n.integer = v;
        return Leaf(std::move(n));
    }
    bool number_unsigned(json::number_unsigned_t v) {
        RecordJsonValue n;
        // The parser reports non-negative integers here, so values up to 9223372036854775807 are
        // folded into Integer and only larger ones become Unsigned. Readers can then treat 5 and
        // -5 alike.
        if (v <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            n.type = RecordJsonValue::Type::Integer;
            n.integer = static_cast<int64_t>(v);
        } else {
            n.type = RecordJsonValue::Type::Unsigned;
            n.unsignedInteger = v;
        }
        return Leaf(std::move(n));
    }
    // The parser's double is ignored, since going through it could round a float field twice. An
    // integer too large for 64 bits also arrives here, and therefore cannot be read into an
    // integer field.
    bool number_float(json::number_float_t, const json::string_t& token) {
        RecordJsonValue n;
        n.type = RecordJsonValue::Type::Float;
        n.text = token;
        return Leaf(std::move(n));
    }
    bool string(json::string_t& v) {
        RecordJsonValue n;
        n.type = RecordJsonValue::Type::String;
        n.text = std::move(v);
        return Leaf(std::move(n));
    }
    // The parser interface demands this handler, though JSON text has no binary values.
    bool binary(json::binary_t&) { return false; }
    bool start_object(std::size_t) { return Open(RecordJsonValue::Type::Object); }
    bool key(json::string_t& k) {
        // The key arrives before its value and waits here until Place moves it into the parent.
        pendingKey_ = std::move(k);
        return true;
    }
    bool end_object() {
        // The finished container already sits in its parent; popping only makes that parent
        // current again.
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return Open(RecordJsonValue::Type::Array); }
    bool end_array() {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        error_ = ex.what();
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    const std::string& error() const { return error_; }

private:
    // Places a value where the parser is; returns it so a container can be opened in place.
    RecordJsonValue* Place(RecordJsonValue n) {
        if (stack_.empty()) {
            root_ = std::move(n);
            return &root_;
        }
        // Growing a parent's vector may move earlier children, but those are closed by now. The
        // stack holds only the newest child at each level, so its pointers stay valid.
        RecordJsonValue* parent = stack_.back();
        if (parent->type == RecordJsonValue::Type::Object) {
            parent->members.emplace_back(std::move(pendingKey_), std::move(n));
            return &parent->members.back().second;
        }
        parent->items.push_back(std::move(n));
        return &parent->items.back();
    }
    bool Leaf(RecordJsonValue n) {
        Place(std::move(n));
        return true;
    }
    bool Open(RecordJsonValue::Type type) {
        // Checked before opening: the 64th nested container finds 63 on the stack and passes, the
        // 65th finds 64 and stops the parse.
        if (static_cast<int>(stack_.size()) >= MAX_DEPTH) {
            tooDeep_ = true;
            return false;
        }
        RecordJsonValue n;
        n.type = type;
        stack_.push_back(Place(std::move(n)));
        return true;
    }

    RecordJsonValue& root_;
    std::vector<RecordJsonValue*> stack_;  // open containers; each is the last child of the one before
    std::string pendingKey_;
    std::string error_;
    bool tooDeep_ = false;
};

// Encodes one code point as UTF-8 without checking its validity. U+FFFD takes the three-byte
// branch and gives EF BF BD.
void AppendCodePoint(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Shortest text that reads back as the same value, always with a decimal point.
template <class F>
void AppendReal(std::string& out, F v) {
    if (!std::isfinite(v)) {
        // JSON has no spelling for these; null reads back as the field's default.
        out += "null";
        return;
    }
    // The shortest form of a double takes at most 24 characters, so the conversion fits and r.ec
    // is not consulted.
    char buf[48];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
    const auto e = s.find('e');
    // Three shapes are possible: 1.5 is copied as it is, 1 becomes 1.0, and 1e+20 becomes 1.0e+20,
    // with the fraction put before the exponent.
    if (s.find('.') != std::string_view::npos) {
        out += s;
    } else if (e == std::string_view::npos) {
        out += s;
        out += ".0";
    } else {
        out += s.substr(0, e);
        out += ".0";
        out += s.substr(e);
    }
}

// Whole numbers are accepted for real fields, so a plain 1 reads as 1.0. When the result is false,
// out is untouched.
template <class F>
bool ReadReal(const RecordJsonValue& n, F& out) {
    switch (n.type) {
        case RecordJsonValue::Type::Integer:
            out = static_cast<F>(n.integer);
            return true;
        case RecordJsonValue::Type::Unsigned:
            out = static_cast<F>(n.unsignedInteger);
            return true;
        case RecordJsonValue::Type::Float: {
            F v{};
            const char* end = n.text.data() + n.text.size();
            const auto r = std::from_chars(n.text.data(), end, v);
            // The whole token must convert and fit F: 1e39 is fine for a double but out of range
            // for a float. Parsing into v first keeps out intact on failure.
            if (r.ec != std::errc() || r.ptr != end) return false;
            out = v;
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

bool Parse(std::string_view text, RecordJsonValue& out, std::string& error) {
    out = RecordJsonValue{};
    TreeBuilder builder(out);
    // The last two arguments make the parser strict: text after the value is an error, and
    // comments are not skipped.
    const bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &builder,
                                              nlohmann::json::input_format_t::json, true, false);
    if (ok) return true;
    // Stopping in Open raises no parse_error event, so the depth flag is tested first; otherwise
    // the message would be the generic one.
    error = builder.tooDeep() ? "it is nested more than " + std::to_string(MAX_DEPTH) + " deep"
                              : (builder.error().empty() ? "it is not valid JSON" : builder.error());
    // Drops the half-built tree, so a failed parse leaves a plain Null value.
    out = RecordJsonValue{};
    return false;
}

void AppendString(std::string& out, std::string_view s) {
    static const char* const hex = "0123456789abcdef";
    out.push_back('"');
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        // Read as unsigned char, because a signed char would make bytes from 0x80 up negative and
        // break the comparisons and masks.
        const unsigned c = p[i];
        if (c < 0x80) {
            switch (c) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    if (c < 0x20) {
                        out += "\\u00";
                        out.push_back(hex[c >> 4]);
                        out.push_back(hex[c & 15]);
                    } else {
                        out.push_back(static_cast<char>(c));
                    }
            }
            ++i;
            continue;
        }
        // Multi-byte sequence: copied when well formed, otherwise one U+FFFD per bad byte, so the
        // file never carries text that a reader must reject.
        std::size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        uint32_t cp = len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        // A length of 0 marks a byte that cannot start a sequence. The second test keeps the loop
        // below from reading past the end of s.
        bool good = len != 0 && n - i >= len;
        for (std::size_t k = 1; good && k < len; ++k) {
            good = (p[i + k] & 0xC0) == 0x80;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        if (good) {
            // Rejects overlong forms, surrogates and values above U+10FFFF. C0 80, for instance,
            // decodes to 0, below the two-byte minimum of 0x80.
            const uint32_t minimum = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
            good = cp >= minimum && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        }
        if (good) {
            out.append(s.substr(i, len));
            i += len;
        } else {
            AppendCodePoint(out, 0xFFFD);
            // Advances one byte only, so the next is tried as a fresh start: E2 followed by A
            // gives U+FFFD and then A.
            ++i;
        }
    }
    out.push_back('"');
}

void AppendFloat(std::string& out, float v) {
    AppendReal(out, v);
}
void AppendDouble(std::string& out, double v) {
    AppendReal(out, v);
}
bool ReadFloat(const RecordJsonValue& n, float& out) {
    return ReadReal(n, out);
}
bool ReadDouble(const RecordJsonValue& n, double& out) {
    return ReadReal(n, out);
}

}  // namespace Json
}  // namespace Tallowick
