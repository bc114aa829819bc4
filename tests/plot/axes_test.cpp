/*
 * Checks the plot axes: axis_scale picks a magnitude and a power-of-ten exponent for a pair of
 * limits, scale_label shows the exponent, for_each_numbered_tick formats tick labels,
 * for_each_step counts its steps once from the span, and AXES, CONSTX and CONSTY draw into region
 * 1 of the fixture's canvas. The drawing tests read the canvas as a 980 by 650 window, either
 * checking which pixels in a row or column are black or comparing the whole picture with one made
 * from the same labels and pluses drawn one by one with SYMBOL and MARKER. LIMITS and REGION set
 * the world limits and page place that AXES draws from, so they are called before it.
 */
#include "plot/axes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "plot/pen.h"
#include "plot/plot_state.h"
#include "plot/symbols.h"
#include "plot/transforms.h"
#include "plot_fixture.h"

namespace {

using plot_test::k_black;
using plot_test::k_white;
using plot_test::PlotRegion;

// A quiet NaN, used for limits and steps that have no defined scale or count.
constexpr float k_nan = std::numeric_limits<float>::quiet_NaN();

GTEST_TEST(AxisScale, LargeAndSmallAxesGetAPowerOfTen) {
    struct Case {
        const char* what;
        float lower, upper;
        float magnitude;
        int exponent;
    };
    // The magnitude is the larger absolute limit, whichever end it is at: -20 to 5 gives 20. An
    // exponent of 0 means no scaling; the cases give 3 for a 0.05 magnitude and -2 from 1000 up,
    // but 0 for 999.
    const Case cases[] = {
        {"0 to 10", 0.0f, 10.0f, 10.0f, 0},
        {"the lower limit can be the larger one", -20.0f, 5.0f, 20.0f, 0},
        {"0 to 0.05: log10 -1.3 truncates to -1", 0.0f, 0.05f, 0.05f, 3},
        {"0 to 5000", 0.0f, 5000.0f, 5000.0f, -2},
        {"1000 is already large", 0.0f, 1000.0f, 1000.0f, -2},
        {"999 is not", 0.0f, 999.0f, 999.0f, 0},
        {"reversed limits", 0.05f, 0.0f, 0.05f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // axis_scale returns no value for limits without a defined scale, which the next test
        // covers.
        const std::optional<plot::AxisScale> scale = plot::axis_scale(c.lower, c.upper);
        ASSERT_TRUE(scale.has_value());
        EXPECT_EQ(scale->magnitude, c.magnitude);
        EXPECT_EQ(scale->exponent, c.exponent);
    }
}

GTEST_TEST(AxisScale, AxesWithoutADefinedScaleGetNone) {
    struct Case {
        const char* what;
        float lower, upper;
    };
    const Case cases[] = {
        {"equal limits", 5.0f, 5.0f},
        {"both zero", 0.0f, 0.0f},
        {"not a number", k_nan, 1.0f},
        {"infinite", 0.0f, std::numeric_limits<float>::infinity()},
        {"length beyond the float range", -3e38f, 3e38f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(plot::axis_scale(c.lower, c.upper).has_value());
    }
}

GTEST_TEST(AxisScale, ScaleLabelShowsTheNegatedExponent) {
    struct Case {
        int exponent;
        const char* label;
    };
    // The label shows the negated exponent: 3 gives "*E -3" and -2 gives "*E+ 2"; exponent 0 gives
    // an empty label, and exponents that do not fit in two digits give asterisks.
    const Case cases[] = {{3, "*E -3"}, {-2, "*E+ 2"},  {1, "*E -1"},   {-37, "*E+37"},
                          {0, ""},      {120, "*E***"}, {-100, "*E+**"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exponent);
        EXPECT_EQ(plot::scale_label(c.exponent), c.label);
    }
}

GTEST_TEST(NumberedTicks, LabelsAndCountsOfWorkedAxes) {
    struct Case {
        const char* what;
        plot::Axis axis;
        float lower, upper, step;
        std::vector<std::string> labels;
    };
    // X labels are six characters wide and y labels five, as the cases show.
    const Case cases[] = {
        {"whole values bare, the trailing 0 of 2.50 blanked",
         plot::Axis::x,
         0,
         10,
         2.5f,
         {"    0.", "  2.5 ", "    5.", "  7.5 ", "   10."}},
        {"count truncate(12.1 / 2) = 6",
         plot::Axis::x,
         0,
         10,
         2,
         {"    0.", "    2.", "    4.", "    6.", "    8.", "   10."}},
        {"small y axis scaled by 10^3, 6th character dropped",
         plot::Axis::y,
         0,
         0.05f,
         0.01f,
         {"  0.0", " 10.0", " 20.0", " 30.0", " 40.0", " 50.0"}},
        {"large x axis scaled by 10^-2",
         plot::Axis::x,
         0,
         5000,
         1000,
         {"  0.0 ", " 10.0 ", " 20.0 ", " 30.0 ", " 40.0 ", " 50.0 "}},
        {"negative values",
         plot::Axis::x,
         -10,
         10,
         5,
         {"  -10.", "   -5.", "    0.", "    5.", "   10."}},
        {"magnitude above 10: one decimal",
         plot::Axis::x,
         0,
         50,
         12.5f,
         {"    0.", "  12.5", "   25.", "  37.5", "   50."}},
        {"magnitude above 100: no decimals, halves rounded away from zero",
         plot::Axis::x,
         0,
         500,
         62.5f,
         {"    0.", "   63.", "  125.", "  188.", "  250.", "  313.", "  375.", "  438.",
          "  500."}},
        // -0.3 + 3 × 0.1 is -2.2e-8 in single precision.
        {"a tick just below zero keeps its minus sign",
         plot::Axis::x,
         -0.3f,
         0.3f,
         0.1f,
         {" -0.3 ", " -0.2 ", " -0.1 ", " -0.0 ", "  0.1 ", "  0.2 ", "  0.3 "}},
        {"an exact zero has none",
         plot::Axis::x,
         -0.5f,
         0.5f,
         0.25f,
         {" -0.5 ", " -0.25", "    0.", "  0.25", "  0.5 "}},
        {"huge limits",
         plot::Axis::x,
         0,
         5e29f,
         1e29f,
         {"  0.0 ", " 10.0 ", " 20.0 ", " 30.0 ", " 40.0 ", " 50.0 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<plot::AxisScale> scale = plot::axis_scale(c.lower, c.upper);
        ASSERT_TRUE(scale.has_value());
        std::vector<std::string> labels;
        // The callback gets each tick's world value and its label; only the labels are kept here.
        plot::for_each_numbered_tick(
            c.axis, c.lower, c.upper, c.step, *scale,
            [&](float, const std::string& label) { labels.push_back(label); });
        EXPECT_EQ(labels, c.labels);
    }
}

GTEST_TEST(Stepping, CountIsTakenOnceFromTheSpan) {
    struct Case {
        const char* what;
        float start, end, step;
        std::vector<float> values;
    };
    // The count is taken from the span before stepping starts: 0 to 259200 in steps of 86400 gives
    // 3 steps and 4 values. An end before the start, a negative step or a NaN step gives no values
    // at all.
    const Case cases[] = {
        {"progress graph days", 0, 259200, 86400, {0, 86400, 172800, 259200}},
        {"equal start and end: one step", 5, 5, 1, {5}},
        {"end before start", 10, 0, 1, {}},
        {"negative step", 0, 10, -1, {}},
        {"not-a-number step", 0, 10, k_nan, {}},
        // 1e10 + 1 == 1e10: the remaining 10000 steps would all repeat the first.
        {"step lost in the value", 1e10f, 1e10f + 10240.0f, 1, {1e10f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> values;
        plot::for_each_step(c.start, c.end, c.step, [&](float v) { values.push_back(v); });
        EXPECT_EQ(values, c.values);
    }

    // Adding 0.2 five times in single precision need not land exactly on 1, yet a count taken once
    // from the span still gives six values, the last within 1e-6 of 1.
    std::vector<float> grid;
    plot::for_each_step(0.0f, 1.0f, 0.2f, [&](float v) { grid.push_back(v); });
    ASSERT_EQ(grid.size(), 6u) << "0 to 1 every 0.2";
    EXPECT_NEAR(grid.back(), 1.0f, 1e-6f);
}

// Region 1 (columns 40 to 937, rows 35 to 252) with black ink.
class AxesTest : public PlotRegion {
  protected:
    void SetUp() override {
        PlotRegion::SetUp();
        plot::SETCOL(canvas.canvas(), 7);
    }

    // Both scans default to the whole window, columns 0 to 979 and rows 0 to 649.
    std::vector<int> black_columns_in_row(int row, int first_column = 0,
                                          int last_column = 979) const {
        std::vector<int> columns;
        for (int x = first_column; x <= last_column; ++x) {
            if (pixel(x, row) == k_black) columns.push_back(x);
        }
        return columns;
    }
    std::vector<int> black_rows_in_column(int column, int first_row = 0, int last_row = 649) const {
        std::vector<int> rows;
        for (int y = first_row; y <= last_row; ++y) {
            if (pixel(column, y) == k_black) rows.push_back(y);
        }
        return rows;
    }

    // Every pixel of the window, row by row.
    std::vector<uint32_t> picture() {
        std::vector<uint32_t> pixels;
        canvas.canvas().surface(1)->read([&](const uint32_t* first, int width, int height) {
            // Widening to ptrdiff_t before multiplying keeps width times height from overflowing
            // int.
            pixels.assign(first, first + static_cast<std::ptrdiff_t>(width) * height);
        });
        return pixels;
    }

    // Counts the pixels in which two pictures of the window differ and names the first.
    static void expect_same_picture(const std::vector<uint32_t>& drawn,
                                    const std::vector<uint32_t>& expected) {
        ASSERT_EQ(drawn.size(), expected.size());
        std::size_t differing = 0;
        std::size_t first = 0;
        for (std::size_t index = 0; index < drawn.size(); ++index) {
            if (drawn[index] == expected[index]) continue;
            if (differing == 0) first = index;
            ++differing;
        }
        // The flat index is split into column and row with the window width, 980.
        EXPECT_EQ(differing, 0u) << "first at column " << first % 980 << ", row " << first / 980;
    }
};

GTEST_TEST_F(AxesTest, NothingAskedNothingDrawn) {
    // A style set beforehand shows that AXES, when it draws nothing, leaves it as it was.
    canvas.canvas().set_line_style(0x1234);
    // Both grid steps are 0, the x numbered step is 0 and the y one negative, so the minor counts
    // of 5 have nothing to sit on and nothing is drawn.
    plot::AXES(canvas.canvas(), 1, 1, 0.0f, 0.0f, 5, -1.0f, 0.0f, 5);
    EXPECT_EQ(count_not_white(), 0);
    EXPECT_EQ(canvas.canvas().line_style(), 0x1234) << "the line style is left alone";
}

GTEST_TEST_F(AxesTest, ProgressGraphGridIsDashedUnderASolidFrame) {
    // The x axis spans three days of 86400 seconds each, so a grid step of 86400 gives four
    // vertical lines; the y grid every 0.2 from 0 to 1 gives six horizontal ones.
    plot::LIMITS(1, 1, 0.0f, 259200.0f, 0.0f, 1.0f);
    plot::AXES(canvas.canvas(), 1, 1, 0.0f, 86400.0f, 0, 0.0f, 0.2f, 0);

    // Dashes start at the line's first pixel, 4 on and 4 off: vertical lines run up from row
    // 252, horizontal ones right from column 40.
    const std::vector<int> vertical_lines = {40, 339, 638, 937};
    // Row 236 is 16 rows above 252, and 16 mod 8 = 0 falls in a dash; row 232 is 20 rows up, and
    // 20 mod 8 = 4 falls in a gap. Columns 104 and 108 are 64 and 68 columns right of 40, on and
    // off the same way.
    EXPECT_EQ(black_columns_in_row(236), vertical_lines) << "a row where the dashes are on";
    EXPECT_EQ(black_columns_in_row(232), (std::vector<int>{40, 937})) << "dashes off: frame only";

    const std::vector<int> horizontal_lines = {35, 78, 122, 165, 209, 252};
    EXPECT_EQ(black_rows_in_column(104), horizontal_lines);
    EXPECT_EQ(black_rows_in_column(108), (std::vector<int>{35, 252}));

    // 218 is 252 - 35 + 1 rows, and 898 is 937 - 40 + 1 columns: the frame has no gaps.
    EXPECT_EQ(count_not_white(40, 35, 40, 252), 218) << "solid left edge";
    EXPECT_EQ(count_not_white(40, 35, 937, 35), 898) << "solid top edge";
    // With the frame drawn last in this call, the style is left solid.
    EXPECT_EQ(canvas.canvas().line_style(), 0xFFFF);
}

GTEST_TEST_F(AxesTest, VerticalGridAloneHasNoFrameAndStaysDashed) {
    plot::AXES(canvas.canvas(), 1, 1, 0.0f, 5.0f, 0, 0.0f, 0.0f, 0);
    EXPECT_EQ(black_columns_in_row(236), (std::vector<int>{40, 489, 937}));
    EXPECT_EQ(black_columns_in_row(232), std::vector<int>{});
    EXPECT_EQ(count_not_white(41, 35, 488, 35), 0) << "no top edge between the lines";
    // With no frame drawn, the grid's dashed style is what stays.
    EXPECT_EQ(canvas.canvas().line_style(), 0xF0F0);
}

GTEST_TEST_F(AxesTest, MinorTicksSitOnTheBottomEdge) {
    struct Case {
        int per_grid_step;
        int ticks;
    };
    // A count of 1 adds no ticks between grid lines; 5 gives 51, one tick every 18 columns, i.e.
    // 50 intervals of 0.2 world units plus the tick at the start.
    const Case cases[] = {{0, 0}, {1, 0}, {5, 51}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.per_grid_step);
        canvas.canvas().clear_screen();
        plot::AXES(canvas.canvas(), 1, 1, 0.0f, 1.0f, c.per_grid_step, 0.0f, 0.0f, 0);
        // Row 248 is the top end of a minor plus (4 rows above the edge) and falls in a gap of
        // the dashed grid lines.
        const std::vector<int> tops = black_columns_in_row(248);
        EXPECT_EQ(static_cast<int>(tops.size()), c.ticks);
        if (c.ticks > 2) {
            EXPECT_EQ(tops[0], 40);
            EXPECT_EQ(tops[1], 58) << "world 0.2";
            EXPECT_EQ(tops[2], 76) << "world 0.4";
        }
    }
}

GTEST_TEST_F(AxesTest, NumberedTicksArePlusesOnTheBottomAndLeftEdges) {
    // Numbered x ticks every 2.5 fall 224.25 columns apart, at 40, 264, 489, 713 and 937; y ticks
    // every 0.2 give six pluses on the left edge.
    plot::AXES(canvas.canvas(), 1, 1, 2.5f, 0.0f, 0, 0.2f, 0.0f, 0);
    // Above the bottom edge only the ticks' vertical strokes reach row 247; the x labels hang
    // below the edge.
    EXPECT_EQ(black_columns_in_row(247), (std::vector<int>{40, 264, 489, 713, 937}));
    // Left of the frame, column 34 meets only the ticks' horizontal strokes; the upright y
    // labels stand further left.
    EXPECT_EQ(black_rows_in_column(34), (std::vector<int>{35, 78, 122, 165, 209, 252}));
    EXPECT_GT(count_not_white(0, 253, 979, 290), 0) << "x labels";
    EXPECT_GT(count_not_white(0, 30, 30, 260), 0) << "y labels";
    EXPECT_EQ(canvas.canvas().line_style(), 0xFFFF);
}

GTEST_TEST_F(AxesTest, AxisWithoutADefinedScaleGetsNoNumbers) {
    struct Case {
        const char* what;
        float xmin, xmax, ymin, ymax;
    };
    const Case cases[] = {
        {"equal limits", 5, 5, 2, 2},
        {"both zero", 0, 0, 0, 0},
        {"not a number", k_nan, 1, k_nan, 1},
        {"length beyond the float range", -3e38f, 3e38f, -3e38f, 3e38f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        canvas.canvas().clear_screen();
        plot::LIMITS(1, 1, c.xmin, c.xmax, c.ymin, c.ymax);
        // Only numbered ticks are asked for, so an axis without a scale leaves the whole window
        // white, with neither pluses nor labels.
        plot::AXES(canvas.canvas(), 1, 1, 1.0f, 0.0f, 0, 1.0f, 0.0f, 0);
        EXPECT_EQ(count_not_white(), 0);
    }
}

GTEST_TEST_F(AxesTest, LabelsOfARegionAtThePageBottomStayInTheWindow) {
    // Region 2 sits 3 page units above the page bottom, so labels hung below its frame would run
    // out of the window if they were not raised.
    plot::REGION(canvas.canvas(), 1, 2, 10.0f, 3.0f, 220.0f, 60.0f);
    plot::LIMITS(1, 2, 0.0f, 10.0f, 0.0f, 1.0f);
    canvas.canvas().clear_screen();
    plot::AXES(canvas.canvas(), 1, 2, 2.5f, 0.0f, 0, 0.0f, 0.0f, 0);
    EXPECT_GT(count_not_white(0, 600, 979, 649), 0);
    EXPECT_EQ(count_not_white(0, 645, 979, 649), 0) << "labels raised to page y 6";
}

// A numbered tick as AXES should draw it: its world value and its label text.
struct NumberedTick {
    float value;
    const char* label;
};

// The page frame of region 1 in page units: left, right, bottom and top edges.
constexpr float k_page_left = 10.0f;
constexpr float k_page_right = 230.0f;
constexpr float k_page_bottom = 110.0f;
constexpr float k_page_top = 170.0f;

GTEST_TEST_F(AxesTest, NumbersAndTicksFollowLimitsAwayFromZero) {
    struct Case {
        const char* what;
        float xmin, xmax, dx;
        std::vector<NumberedTick> x_ticks;
        std::vector<int> tick_columns;  // of the x ticks' pluses
        float ymin, ymax, dy;
        std::vector<NumberedTick> y_ticks;
        std::vector<int> tick_rows;  // of the y ticks' pluses, top down
    };
    // Ticks start at the lower limit, not at zero: 5 to 25 in steps of 4 gives 5, 9, 13, 17, 21
    // and 25, and 2 to 4 in steps of 0.75 stops at 3.5, since 4.25 is beyond the upper limit.
    const Case cases[] = {
        {"both axes across zero",
         -10,
         10,
         5,
         {{-10, "  -10."}, {-5, "   -5."}, {0, "    0."}, {5, "    5."}, {10, "   10."}},
         {40, 264, 489, 713, 937},
         -1,
         1,
         0.5f,
         {{-1, "   -1"}, {-0.5f, " -0.5"}, {0, "    0"}, {0.5f, "  0.5"}, {1, "    1"}},
         {35, 89, 144, 198, 252}},
        {"both axes above zero, steps that do not divide them",
         5,
         25,
         4,
         {{5, "    5."},
          {9, "    9."},
          {13, "   13."},
          {17, "   17."},
          {21, "   21."},
          {25, "   25."}},
         {40, 219, 399, 578, 758, 937},
         2,
         4,
         0.75f,
         {{2, "    2"}, {2.75f, "  2.7"}, {3.5f, "  3.5"}},
         {89, 171, 252}},
        {"both axes below zero",
         -30,
         -10,
         10,
         {{-30, "  -30."}, {-20, "  -20."}, {-10, "  -10."}},
         {40, 489, 937},
         -4,
         -2,
         0.5f,
         {{-4, "   -4"}, {-3.5f, " -3.5"}, {-3, "   -3"}, {-2.5f, " -2.5"}, {-2, "   -2"}},
         {35, 89, 144, 198, 252}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plot::LIMITS(1, 1, c.xmin, c.xmax, c.ymin, c.ymax);
        canvas.canvas().clear_screen();
        plot::AXES(canvas.canvas(), 1, 1, c.dx, 0.0f, 0, c.dy, 0.0f, 0);
        const std::vector<uint32_t> drawn = picture();

        // Right of the upright y labels, row 247 meets only the vertical strokes of the pluses on
        // the bottom edge (the x labels start below it); above the x labels, column 34 meets only
        // the horizontal strokes of those on the left edge.
        EXPECT_EQ(black_columns_in_row(247, 30, 979), c.tick_columns);
        EXPECT_EQ(black_rows_in_column(34, 0, 252), c.tick_rows);

        // The same labels and pluses drawn one by one where they belong: an x label's top-left
        // corner 9 units left of its tick and 1 unit above the frame's bottom edge, a y label
        // turned upright 8 units left of the page position 1 unit left of the frame and 4 units
        // below its tick; each plus 3.5 units across on the frame's edge at the tick's value.
        canvas.canvas().clear_screen();
        for (const NumberedTick& tick : c.x_ticks) {
            // The page x follows the world value linearly across the frame: value 0 on -10 to 10
            // gives 10 + 220 × 10 / 20 = 120.
            const float x = k_page_left + ((k_page_right - k_page_left) * (tick.value - c.xmin)) /
                                              (c.xmax - c.xmin);
            plot::SYMBOL(canvas.canvas(), 1, x - 9.0f, k_page_bottom - 1.0f + 2.0f, 7.0f, 0.0f,
                         tick.label);
            // Each MARKER is preceded by SETLIN 1.
            plot::SETLIN(canvas.canvas(), 1);
            plot::MARKER(canvas.canvas(), 1, 1, tick.value, c.ymin, 2, 3.5f);
        }
        for (const NumberedTick& tick : c.y_ticks) {
            const float y = k_page_bottom + ((k_page_top - k_page_bottom) * (tick.value - c.ymin)) /
                                                (c.ymax - c.ymin);
            plot::SYMBOL(canvas.canvas(), 1, k_page_left - 1.0f - 8.0f, y - 4.0f, 7.0f, 90.0f,
                         tick.label);
            plot::SETLIN(canvas.canvas(), 1);
            plot::MARKER(canvas.canvas(), 1, 1, c.xmin, tick.value, 2, 3.5f);
        }
        // Any pixel of AXES's picture that differs from the one built by hand fails the check, and
        // the first one is named.
        expect_same_picture(drawn, picture());
    }
}

GTEST_TEST_F(AxesTest, ConstLinesFollowTheWorldAndClipToTheFrame) {
    // CONSTX draws one line at world x 5 from y -1 to y 2: a column of 218 pixels, the full frame
    // height, and nothing else anywhere in the window.
    plot::CONSTX(canvas.canvas(), 1, 1, 5.0f, -1.0f, 2.0f);
    EXPECT_EQ(count_not_white(489, 35, 489, 252), 218);
    EXPECT_EQ(count_not_white(), 218);
    // The pen is left at row 35, the frame's top edge, the end given by y2.
    EXPECT_EQ(canvas.canvas().position().y, 35) << "drawn from y1 to y2";

    canvas.canvas().clear_screen();
    // CONSTY draws at world y 0.5 from x 2.5 to 7.5, which map to columns 264 and 713; the pen is
    // left at the x2 end.
    plot::CONSTY(canvas.canvas(), 1, 1, 2.5f, 7.5f, 0.5f);
    EXPECT_EQ(count_not_white(264, 144, 713, 144), 713 - 264 + 1);
    EXPECT_EQ(count_not_white(), 713 - 264 + 1);
    EXPECT_EQ(canvas.canvas().position().x, 713);
}

}  // namespace
