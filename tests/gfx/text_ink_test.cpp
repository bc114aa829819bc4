/*
 * Tests text_ink, which turns a string, a parsed font request and a turn in tenths of a degree
 * into inked pixel offsets and an advance. pixels_of gathers the offsets into an ordered set of
 * (dx, dy) pairs, so comparisons ignore order and repeats, and font assumes its option string
 * parses. Quarter turns must equal an exact remapping of the upright pixels, while other angles
 * must land inside the upright bounding box once turned back. Further checks cover unbroken stems
 * at small sizes, and blank or malformed text.
 */
#include "gfx/text_ink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace gfx {
namespace {

using Pixels = std::set<std::pair<int, int>>;

Pixels pixels_of(const TextInk& ink) {
    Pixels pixels;
    // Repeated offsets collapse here, so two inks compare equal whenever they cover the same
    // cells.
    for (const TextInk::Offset& offset : ink.pixels) pixels.insert({offset.dx, offset.dy});
    return pixels;
}

FontSpec font(const char* options) {
    return parse_font_options(options).value();
}

GTEST_TEST(TextInk, QuarterTurnsAreTheUnturnedPixelsTurnedAboutTheCorner) {
    const FontSpec request = font("t'Times New Roman Cyr'h24w7b");
    const TextInk upright = text_ink("Ag, 5s", request, 0);
    // Requiring more than 50 pixels keeps the mapping comparison below from passing on near-empty
    // ink.
    ASSERT_GT(upright.pixels.size(), 50u);
    struct Case {
        const char* what;
        int tenths;
        std::pair<int, int> (*turn)(int u, int v);
    };
    const Case cases[] = {
        {"90 degrees: runs upward, tops to the left", 900,
         [](int u, int v) {
             // Cell (u, v) spans [u, u+1) by [v, v+1); turning it about the corner point sends it
             // to the cell whose corner is (v, -u-1), so cell (3, 0) becomes (0, -4).
             return std::pair{v, -u - 1};
         }},
        {"180 degrees: runs leftward, upside down", 1800,
         [](int u, int v) {
             // For example, cell (0, 0) becomes (-1, -1), the cell diagonally across the corner.
             return std::pair{-u - 1, -v - 1};
         }},
        {"270 degrees: runs downward, tops to the right", 2700,
         [](int u, int v) {
             return std::pair{-v - 1, u};
         }},
        {"-90 degrees is 270", -900,
         [](int u, int v) {
             // This is the same mapping as 2700, so a negative turn must come out as its positive
             // equivalent.
             return std::pair{-v - 1, u};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pixels expected;
        for (const TextInk::Offset& offset : upright.pixels) {
            expected.insert(c.turn(offset.dx, offset.dy));
        }
        const TextInk turned = text_ink("Ag, 5s", request, c.tenths);
        EXPECT_EQ(pixels_of(turned), expected);
        // Turning changes where the ink lies but never the advance.
        EXPECT_EQ(turned.advance, upright.advance);
    }
}

GTEST_TEST(TextInk, OtherAnglesTurnTheOutlinesAlongTheTextsDirection) {
    // Underscores make a thin bar below the baseline; turned by 30 degrees it lies where the
    // unturned bar lies in the text's own frame, with at most a pixel's rounding.
    const FontSpec request = font("h36w10");
    const Pixels upright = pixels_of(text_ink("_____", request, 0));
    ASSERT_FALSE(upright.empty());
    // These four values are the upright ink's bounding box in its own frame, the reference that
    // every turned pixel is checked against.
    int u_least = upright.begin()->first, u_most = u_least;
    int v_least = upright.begin()->second, v_most = v_least;
    for (const auto& [u, v] : upright) {
        u_least = std::min(u_least, u), u_most = std::max(u_most, u);
        v_least = std::min(v_least, v), v_most = std::max(v_most, v);
    }
    const double radians = 30.0 * 3.14159265358979323846 / 180.0;
    const TextInk turned = text_ink("_____", request, 300);
    // At least half as many pixels keeps the bar from being mostly lost in the turn.
    EXPECT_GT(turned.pixels.size(), upright.size() / 2);
    for (const TextInk::Offset& offset : turned.pixels) {
        // The pixel's centre, back in the text's frame.
        const double x = offset.dx + 0.5;
        const double y = offset.dy + 0.5;
        // For example, a turned pixel at (10, -6) has centre (10.5, -5.5), which gives u ≈ 11.84
        // and v ≈ 0.49.
        const double u = x * std::cos(radians) - y * std::sin(radians);
        const double v = x * std::sin(radians) + y * std::cos(radians);
        ASSERT_GE(u, u_least - 1.0) << offset.dx << ", " << offset.dy;
        ASSERT_LE(u, u_most + 2.0) << offset.dx << ", " << offset.dy;
        ASSERT_GE(v, v_least - 1.0) << offset.dx << ", " << offset.dy;
        ASSERT_LE(v, v_most + 2.0) << offset.dx << ", " << offset.dy;
    }
}

GTEST_TEST(TextInk, StemsOfTheSmallestLabelsStayWhole) {
    // The graph's smallest labels: a vertical stem is inked in every row from its top to its
    // foot, so the letter does not fall apart into dots.
    for (const char* options : {"h12w4", "h16w5", "h20w6", "h24w7", "h28w9i"}) {
        for (const char* letter : {"l", "I", "1", "d"}) {
            SCOPED_TRACE(std::string(options) + " " + letter);
            const Pixels ink = pixels_of(text_ink(letter, font(options), 0));
            ASSERT_FALSE(ink.empty());
            std::set<int> rows;
            for (const auto& pixel : ink) rows.insert(pixel.second);
            // The rows form an unbroken run only when their count equals the span: rows 2 to 9
            // need 8 rows, and a gap leaves 7.
            EXPECT_EQ(static_cast<int>(rows.size()), *rows.rbegin() - *rows.begin() + 1);
        }
    }
}

GTEST_TEST(TextInk, BlanksAdvanceWithoutInkAndMalformedTextIsDrawnSafely) {
    const FontSpec request = font("h24w7");
    // An empty string has no advance and no ink, while spaces advance without inking anything.
    EXPECT_EQ(text_ink("", request, 0).advance, 0);
    EXPECT_TRUE(text_ink("", request, 0).pixels.empty());
    EXPECT_TRUE(text_ink("   ", request, 0).pixels.empty());
    EXPECT_GT(text_ink("   ", request, 0).advance, 0);
    // Malformed UTF-8 is drawn as replacement boxes, never read past its end.
    EXPECT_GT(text_ink("a\xD0", request, 0).advance, text_ink("a", request, 0).advance);
}

}  // namespace
}  // namespace gfx
