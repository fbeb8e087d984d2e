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
