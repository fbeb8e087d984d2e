/*
 * Checks JSON values before they are converted and words the error when one does not fit. The two
 * readers in detail send a wrong JSON type through ThrowJsonType, which has DescribeJson name what
 * was found, and throw their own error for a number out of range. Errors leave here with an empty
 * path; ReadJsonField and the from_json functions put the key or index in front as the exception
 * travels outward.
 */
#include "framework/utils/JsonRead.h"

#include <cmath>

namespace Tallowick {

std::string DescribeJson(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return std::string("boolean ") + (j.get<bool>() ? "true" : "false");
        case nlohmann::json::value_t::string: {
            std::string text = j.dump();
            // The dump includes the quotes, so they count too: 41 bytes become the first 37 plus
            // three dots, 40 in all, and the closing quote is lost.
            if (text.size() > 40) text = text.substr(0, 37) + "...";
            return "string " + text;
        }
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return "number " + j.dump();
        case nlohmann::json::value_t::array:
            return "an array";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

void ThrowJsonType(const nlohmann::json& j, std::string_view expected) {
    throw JsonReadError("", "expected " + std::string(expected) + ", got " + DescribeJson(j));
}

void RequireJsonObject(const nlohmann::json& j) {
    if (!j.is_object()) ThrowJsonType(j, "an object");
}

namespace detail {

int64_t ReadJsonInteger(const nlohmann::json& j, int64_t lo, int64_t hi, std::string_view expected) {
    // Tested first because is_number_integer() is also true for unsigned values, and one above
    // INT64_MAX would turn negative in get<int64_t>().
    if (j.is_number_unsigned()) {
        const uint64_t u = j.get<uint64_t>();
        // The cast needs hi >= 0. lo is not compared here, which holds as long as lo is not
        // positive, as with both callers in ReadJson.
        if (u > static_cast<uint64_t>(hi))
            throw JsonReadError("", std::string(expected) + " is required, " + j.dump() + " is out of range");
        return static_cast<int64_t>(u);
    }
    if (j.is_number_integer()) {
        const int64_t v = j.get<int64_t>();
        if (v < lo || v > hi)
            throw JsonReadError("", std::string(expected) + " is required, " + j.dump() + " is out of range");
        return v;
    }
    // Floating-point values end up here too, so 3.0 is refused although it is whole.
    ThrowJsonType(j, expected);
}

double ReadJsonNumber(const nlohmann::json& j, double limit, std::string_view expected) {
    if (!j.is_number()) ThrowJsonType(j, expected);
    const double v = j.get<double>();
    // NaN compares false with any limit, so the second test alone would let it through.
    if (!std::isfinite(v) || std::fabs(v) > limit)
        throw JsonReadError("", std::string(expected) + " is required, " + j.dump() + " is out of range");
    return v;
}

}  // namespace detail

}  // namespace Tallowick
