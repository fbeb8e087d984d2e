#include <gtest/gtest.h>

#include <vector>

#include "platform/render/Font.h"

using namespace Platform;

// Only a few sizes stay open at a time: a size closed to make room must measure and draw as it did.
TEST(Font, SizesClosedForOthersMeasureAndDrawTheSameWhenAskedAgain) {
    if (Font::ResolvedPath(Font::Weight::Bold).empty()) GTEST_SKIP() << "no font installed";
    const std::string text = "Level 12";
    std::vector<int> widths, lines;
    for (int size = 20; size < 60; size += 2) {
        widths.push_back(Font::MeasureWidth(text, size));
        lines.push_back(Font::LineHeight(size));
    }
    const auto first = Font::RenderText(text, 20, Color::White());
    ASSERT_NE(first, nullptr);
    for (int i = 0, size = 20; size < 60; size += 2, ++i) {
        EXPECT_EQ(Font::MeasureWidth(text, size), widths[i]) << size;
        EXPECT_EQ(Font::LineHeight(size), lines[i]) << size;
        EXPECT_GT(widths[i], 0);
    }
    EXPECT_GT(widths.back(), widths.front());
    const auto again = Font::RenderText(text, 20, Color::White());
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->pixels() == first->pixels());
    Font::Shutdown();
}

// Widths are kept once measured: they stay those of the file and weight they were measured with, and a
// font path set later measures with its own file.
TEST(Font, KeptWidthsBelongToTheirFileAndWeight) {
    const std::string bold = Font::ResolvedPath(Font::Weight::Bold);
    const std::string regular = Font::ResolvedPath(Font::Weight::Regular);
    if (bold.empty() || regular.empty() || bold == regular) GTEST_SKIP() << "two font files are needed";
    const std::string text = "Stage 3 of 5";
    const int boldWidth = Font::MeasureWidth(text, 40, Font::Weight::Bold);
    const int regularWidth = Font::MeasureWidth(text, 40, Font::Weight::Regular);
    ASSERT_GT(boldWidth, 0);
    ASSERT_NE(boldWidth, regularWidth) << "the files must tell apart for this test";
    Font::SetOverridePath(regular);
    EXPECT_EQ(Font::MeasureWidth(text, 40, Font::Weight::Bold), regularWidth);
    Font::SetOverridePath("");
    EXPECT_EQ(Font::MeasureWidth(text, 40, Font::Weight::Bold), boldWidth);
    // Measured afresh, from nothing kept.
    Font::Shutdown();
    EXPECT_EQ(Font::MeasureWidth(text, 40, Font::Weight::Bold), boldWidth);
    EXPECT_EQ(Font::MeasureWidth(text, 40, Font::Weight::Regular), regularWidth);
    EXPECT_EQ(Font::MeasureWidth("", 40), 0);
    Font::Shutdown();
}
