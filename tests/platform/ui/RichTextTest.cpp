// The rich-text subset: which tags are understood, and what is left as plain text.
#include <gtest/gtest.h>

#include "platform/ui/RichText.h"

namespace {

using Platform::Color;
using Platform::ParseRichText;
using Platform::RichRun;
using Kind = RichRun::Kind;

RichRun T(std::string text, bool bold = false) {
    return {Kind::Text, std::move(text), false, {}, bold};
}
RichRun C(std::string text, unsigned rgb, bool bold = false, float a = 1) {
    return {Kind::Text, std::move(text), true, Color::FromHex(rgb, a), bold};
}
RichRun Br() {
    return {Kind::LineBreak, {}, false, {}, false};
}
RichRun Sp(std::string name) {
    return {Kind::Sprite, std::move(name), false, {}, false};
}

struct Case {
    const char* input;
    std::vector<RichRun> runs;
};

TEST(RichText, ParsesTheSubsetAndKeepsEverythingElseAsText) {
    const Case cases[] = {
        {"plain", {T("plain")}},
        {"", {}},
        {"Get <color=#FFAA00>50</color> coins", {T("Get "), C("50", 0xFFAA00), T(" coins")}},
        {"<color=#ffaa0080>half</color>", {C("half", 0xFFAA00, false, 128 / 255.0f)}},
        {"a<br>b", {T("a"), Br(), T("b")}},
        {"a\nb<br/>c", {T("a"), Br(), T("b"), Br(), T("c")}},
        {"<b>Bold</b> and not", {T("Bold", true), T(" and not")}},
        {"<color=#FF0000>red <b>bold red</b></color>", {C("red ", 0xFF0000), C("bold red", 0xFF0000, true)}},
        // Nested colours return to the outer one.
        {"<color=#FF0000>r<color=#00FF00>g</color>r</color>",
         {C("r", 0xFF0000), C("g", 0x00FF00), C("r", 0xFF0000)}},
        {"Buy <sprite name=\"coin\"> 100", {T("Buy "), Sp("coin"), T(" 100")}},
        {"<sprite name=coin/>", {Sp("coin")}},
        // Not tags of the subset, or broken ones: shown as written (and merged with the text around them).
        {"a < b > c", {T("a < b > c")}},
        {"<color=red>x</color>", {T("<color=red>x")}},
        {"<color=#12345>x", {T("<color=#12345>x")}},
        {"<i>x</i>", {T("<i>x</i>")}},
        {"<sprite>", {T("<sprite>")}},
        {"1 <2 <b>3</b>", {T("1 <2 "), T("3", true)}},
        {"unclosed <b", {T("unclosed <b")}},
        // A stray closing tag is harmless.
        {"x</b></color>y", {T("xy")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseRichText(c.input), c.runs) << c.input;
}

TEST(RichText, OffMeansEveryCharacterIsText) {
    EXPECT_EQ(ParseRichText("<b>x</b>", false), std::vector<RichRun>{T("<b>x</b>")});
    EXPECT_EQ(Platform::StripRichText("Get <color=#FFAA00>50</color><br>coins"), "Get 50coins");
}

}  // namespace
