/*
 * Checks that a failed read of a content file throws a ContentError that says where: the file, the
 * path to the entry, then the field and what was found. ErrorOf turns the exception into text so
 * that it can be compared.
 */
#include <gtest/gtest.h>

#include "framework/content/Content.h"

using namespace Tallowick;

namespace {
// Returns "" when nothing is thrown, so a read that wrongly succeeds fails the comparison.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ContentError& e) {
        return e.what();
    }
    return "";
}
}  // namespace

TEST(Content, ErrorsNameTheFileTheEntryAndTheField) {
    auto file = ContentFile::Parse(R"({"levels":[{"stages":[{"planks":[{"type":"Bar9","layer":-1.5}]}]}]})",
                                   "levels.json");
    JsonNode plank = file.Root()["levels"][0]["stages"][0]["planks"][0];
    EXPECT_EQ(plank.path(), "levels.json: levels[0].stages[0].planks[0]");
    struct Case {
        std::function<void()> read;
        const char* message;
    } cases[] = {
        {[&] { (void)plank["layer"].AsInt(); },
         "levels.json: levels[0].stages[0].planks[0].layer should be a whole number, found -1.5"},
        {[&] { (void)plank["size"]; },
         "levels.json: levels[0].stages[0].planks[0] is missing the field \"size\""},
        {[&] { (void)plank["type"].AsFloat(); },
         "levels.json: levels[0].stages[0].planks[0].type should be a number, found a string"},
        {[&] { (void)file.Root()["levels"][3]; }, "levels.json: levels has no element 3"},
        {[&] { (void)plank.Get("layer", false); },
         "levels.json: levels[0].stages[0].planks[0].layer should be true or false, found a number"},
    };
    for (auto& c : cases)
        EXPECT_EQ(ErrorOf(c.read), c.message);
    // The default is for an absent field only; one of the wrong type still throws, as in the last
    // case above.
    EXPECT_EQ(plank.Get("missing", 7), 7);
}

TEST(Content, SyntaxErrorsAndMissingFilesNameTheFile) {
    // rfind from position 0 returns 0 only if the text starts with the prefix. The parser's own
    // wording after it is left open.
    EXPECT_EQ(
        ErrorOf([] { ContentFile::Parse("{\"a\":", "broken.json"); }).rfind("broken.json: parse error", 0),
        0u);
    EXPECT_EQ(
        ErrorOf([] { ContentFile::Load("no-such-file.json"); }).rfind("no-such-file.json: cannot open", 0),
        0u);
}
