#include <gtest/gtest.h>

#include "framework/utils/NameHash.h"

using Tallowick::NameHash;

TEST(NameHash, KnownRecordNames) {
    struct Case {
        const char* name;
        int32_t hash;
    };
    for (auto c : {Case{"", 371857150}, Case{"level", 1594891052}, Case{"audio", 1527888204},
                   Case{"Lives", -649854631}, Case{"Skin Controller Save", -539011126}})
        EXPECT_EQ(NameHash(c.name), c.hash) << c.name;
}

TEST(NameHash, StopsAtAnEmbeddedNulAndHashesNonAscii) {
    using namespace std::string_view_literals;
    EXPECT_EQ(NameHash("lev\0xyz"sv), NameHash("lev"sv));
    // U+00E9 is one UTF-16 unit; the UTF-8 bytes must not be hashed one by one.
    EXPECT_EQ(NameHash("caf\xC3\xA9"), NameHash(std::u16string_view(u"caf\u00e9")));
    EXPECT_NE(NameHash("Screw"), NameHash("Screw "));
}
