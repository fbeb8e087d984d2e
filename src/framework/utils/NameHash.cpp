/*
 * Turns a UTF-8 name into UTF-16 code units and folds them into 32 bits. The UTF-8 overload of
 * NameHash converts through ToUtf16 and hands the result to the UTF-16 overload, so well-formed
 * text gives the same number by either way in. Units at even and odd positions feed two separate
 * accumulators, which are joined at the end.
 */
#include "framework/utils/NameHash.h"

#include <string>

namespace Tallowick {

namespace {
// UTF-8 to UTF-16 code units; a malformed byte stands for itself so that any text still hashes.
std::u16string ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        char32_t cp;
        std::size_t len;
        if (b < 0x80) {
            cp = b;
            len = 1;
        } else if ((b >> 5) == 0x6 && i + 1 < s.size()) {
            // The lead byte gives the high bits and the next byte the low six: C3 A9 gives (3 <<
            // 6) | 0x29 = 0xE9.
            cp = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
            len = 2;
        } else if ((b >> 4) == 0xE && i + 2 < s.size()) {
            cp = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
            len = 3;
        } else if ((b >> 3) == 0x1E && i + 3 < s.size()) {
            cp = ((b & 0x07u) << 18) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 12) |
                 ((static_cast<unsigned char>(s[i + 2]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(s[i + 3]) & 0x3Fu);
            len = 4;
        } else {
            // A stray continuation byte lands here, as does a lead byte whose sequence would run
            // past the end of the text.
            cp = b;
            len = 1;
        }
        if (cp >= 0x10000) {
            // Beyond 16 bits a surrogate pair is needed: 0x1F600 leaves 0xF600, which splits into
            // 0xD83D and 0xDE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += len;
    }
    return out;
}
}  // namespace

int32_t NameHash(std::u16string_view units) {
    if (units.empty()) return 371857150;
    uint32_t h1 = 5381;
    uint32_t h2 = 5381;
    for (std::size_t i = 0; i < units.size(); i += 2) {
        // A zero unit ends the hash, so whatever follows an embedded null does not count.
        if (units[i] == 0) break;
        // Unsigned arithmetic, so overflow wraps as defined. For "A" the first step is 5381 * 33 =
        // 177573, then ^ 65 gives 177636.
        h1 = (h1 * 33u) ^ units[i];
        if (i + 1 >= units.size() || units[i + 1] == 0) break;
        h2 = (h2 * 33u) ^ units[i + 1];
    }
    return static_cast<int32_t>(h1 + h2 * 1566083941u);
}

int32_t NameHash(std::string_view utf8Name) {
    return NameHash(std::u16string_view(ToUtf16(utf8Name)));
}

}  // namespace Tallowick
