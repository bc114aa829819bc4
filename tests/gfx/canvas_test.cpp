/*
 * Tests gfx::Canvas on a headless platform. It checks how set_window_config corrects a refused
 * record in place, which drawing and input calls report to a CanvasObserver, and that drawing on a
 * unit without a surface changes nothing. Each case builds a fresh platform and canvas, so no
 * state passes between cases. Units are opened with open_child and sized with set_window_config;
 * the surface exists only after a size is accepted.
 */
#include "gfx/canvas.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/canvas_observer.h"
#include "gfx/headless/headless_platform.h"

namespace {

using gfx::WindowConfig;

// A refused record comes back corrected. A new window falls back to 980 × 650 or 640 × 480 here,
// while a sized window keeps the dimension that was bad, so resubmitting must succeed.
GTEST_TEST(WindowConfigTest, ARefusedRecordIsCorrectedSoThatItSucceedsWhenSubmittedAgain) {
    struct Case {
        const char* what;
        WindowConfig record;
        bool sized_before;  // the window already has 980 × 650 pixels
        int16_t width, height;
    };
    const Case cases[] = {
        {"a font size of 0 on a new window", {980, 650, -1, -1, -1, 0}, false, 980, 650},
        {"no size on a new window", {0, 0, 0, 0, 0, 0}, false, 640, 480},
        {"a negative width on a sized window", {-5, 300, -1, -1, -1, -1}, true, 980, 300},
        {"no height on a sized window", {500, 0, -1, -1, -1, -1}, true, 500, 650},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gfx::HeadlessPlatform twin;
        gfx::Canvas& canvas = twin.canvas();
        canvas.open_child(1, "Trainer for eyes");
        if (c.sized_before) {
            WindowConfig first{980, 650, -1, -1, -1, -1};
            ASSERT_TRUE(canvas.set_window_config(first));
        }
        WindowConfig record = c.record;
        EXPECT_FALSE(canvas.set_window_config(record));
        EXPECT_GT(record.pixel_width, 0);
        EXPECT_GT(record.pixel_height, 0);
        EXPECT_NE(record.font_size, 0);
        EXPECT_TRUE(canvas.set_window_config(record)) << "the corrected record is refused again";
        EXPECT_EQ(canvas.window_config().pixel_width, c.width);
        EXPECT_EQ(canvas.window_config().pixel_height, c.height);
    }
}

// -1 in a dimension keeps that dimension of the current window, here the width of 980, while 400
// replaces the height.
GTEST_TEST(WindowConfigTest, MinusOneInASizeKeepsTheWindowsSize) {
    gfx::HeadlessPlatform twin;
    gfx::Canvas& canvas = twin.canvas();
    canvas.open_child(1, "Trainer for eyes");
    WindowConfig first{980, 650, -1, -1, -1, -1};
    ASSERT_TRUE(canvas.set_window_config(first));
    WindowConfig record{-1, 400, -1, -1, -1, -1};
    EXPECT_TRUE(canvas.set_window_config(record));
    EXPECT_EQ(canvas.window_config().pixel_width, 980);
    EXPECT_EQ(canvas.window_config().pixel_height, 400);
}

// Writes down what the canvas reports, in order.
class RecordingObserver : public gfx::CanvasObserver {
  public:
    void present(int unit) override { reports.push_back("present " + std::to_string(unit)); }
    void child_opened(int unit) override { reports.push_back("opened " + std::to_string(unit)); }
    void child_closed(int unit) override { reports.push_back("closed " + std::to_string(unit)); }
    void input_arrived() override { reports.push_back("input"); }

    std::vector<std::string> reports;
};

// Each case runs one action on a 64 × 64 unit 1 and lists the exact reports expected. Sizing the
// active unit is reported as opened. A refused record, a polygon of two points, an unreadable
// image, and colour, style or position alone report nothing.
GTEST_TEST(CanvasReports, TheObserverHearsWhatChangesOnTheScreen) {
    using Reports = std::vector<std::string>;
    struct Case {
        const char* what;
        std::function<void(gfx::Canvas&)> act;
        Reports reports;
    };
    constexpr std::array<gfx::Point, 3> triangle{{{10, 10}, {40, 10}, {10, 40}}};
    const Case cases[] = {
        {"opening a unit", [](gfx::Canvas& c) { c.open_child(2, "Graph"); }, {"opened 2"}},
        {"resizing the active unit",
         [](gfx::Canvas& c) {
             WindowConfig record{320, 200, -1, -1, -1, -1};
             c.set_window_config(record);
         },
         {"opened 1"}},
        {"a refused window record",
         [](gfx::Canvas& c) {
             WindowConfig record{0, 0, 0, 0, 0, 0};
             c.set_window_config(record);
         },
         {}},
        {"a line", [](gfx::Canvas& c) { c.line_to(50, 50); }, {"present 1"}},
        {"a pixel", [](gfx::Canvas& c) { c.set_pixel(5, 5, gfx::k_white); }, {"present 1"}},
        {"a box",
         [](gfx::Canvas& c) { c.rectangle(gfx::Shape::filled, 1, 1, 9, 9); },
         {"present 1"}},
        {"an ellipse",
         [](gfx::Canvas& c) { c.ellipse(gfx::Shape::outline, 1, 1, 9, 9); },
         {"present 1"}},
        {"a polygon",
         [&](gfx::Canvas& c) { c.polygon(gfx::Shape::filled, triangle); },
         {"present 1"}},
        {"a polygon of two points is refused",
         [&](gfx::Canvas& c) { c.polygon(gfx::Shape::filled, std::span(triangle).first(2)); },
         {}},
        {"clearing", [](gfx::Canvas& c) { c.clear_screen(); }, {"present 1"}},
        {"text", [](gfx::Canvas& c) { c.out_text("E"); }, {"present 1"}},
        {"an image put back",
         [](gfx::Canvas& c) {
             std::vector<std::byte> image(c.image_size(0, 0, 7, 7));
             c.get_image(0, 0, 7, 7, image);
             c.put_image(20, 20, image, gfx::ImageAction::copy);
         },
         {"present 1"}},
        {"an unreadable image",
         [](gfx::Canvas& c) {
             const std::vector<std::byte> garbage(64, std::byte{0x5A});
             c.put_image(20, 20, garbage, gfx::ImageAction::copy);
         },
         {}},
        {"colour, style and position only",
         [](gfx::Canvas& c) {
             c.set_colour(gfx::k_black);
             c.set_line_style(0xF0F0);
             c.move_to(3, 3);
         },
         {}},
        {"drawing on a unit without a surface",
         [](gfx::Canvas& c) {
             c.open_child(3, "Empty");
             c.line_to(5, 5);
         },
         {"opened 3"}},
        {"closing an open unit", [](gfx::Canvas& c) { c.close_unit(1); }, {"closed 1"}},
        {"closing a unit never opened", [](gfx::Canvas& c) { c.close_unit(9); }, {}},
        {"an event the routine asked for",
         [](gfx::Canvas& c) { c.deliver_mouse(1, gfx::k_left_down, gfx::k_key_left, 4, 4); },
         {"input"}},
        {"an event the routine did not ask for",
         [](gfx::Canvas& c) { c.deliver_mouse(1, gfx::k_mouse_move, 0, 4, 4); },
         {}},
        {"an event of a unit without a routine",
         [](gfx::Canvas& c) { c.deliver_mouse(2, gfx::k_left_down, gfx::k_key_left, 4, 4); },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gfx::HeadlessPlatform platform;
        RecordingObserver observer;
        gfx::Canvas canvas(platform, observer);
        // Setup: unit 1 is sized, font h16 is loaded, and a routine is registered for left-button
        // presses on unit 1. The reports are then cleared, so only the act's own reports are
        // compared.
        canvas.open_child(1, "Trainer for eyes");
        WindowConfig record{64, 64, -1, -1, -1, -1};
        ASSERT_TRUE(canvas.set_window_config(record));
        canvas.initialize_fonts();
        ASSERT_EQ(canvas.set_font("h16"), 1);
        int routine_calls = 0;
        canvas.register_mouse(1, gfx::k_left_down,
                              [&](int, int, int, int, int, auto) { ++routine_calls; });
        observer.reports.clear();

        c.act(canvas);

        EXPECT_EQ(observer.reports, c.reports);
        // The routine must run once exactly when the only report is "input". An unrequested event
        // or a unit with no routine calls it zero times.
        EXPECT_EQ(routine_calls, c.reports == Reports{"input"} ? 1 : 0);
    }
}

// A picture of 8 × 8 pixels as get_image gives it, for putting back.
std::vector<std::byte> small_image() {
    gfx::HeadlessPlatform platform;
    gfx::Canvas& canvas = platform.canvas();
    canvas.open_child(1, "Source");
    WindowConfig record{16, 16, -1, -1, -1, -1};
    EXPECT_TRUE(canvas.set_window_config(record));
    canvas.clear_screen();
    std::vector<std::byte> image(canvas.image_size(0, 0, 7, 7));
    canvas.get_image(0, 0, 7, 7, image);
    return image;
}

// Every operation is run in every setting, each pair on a fresh canvas.
GTEST_TEST(CanvasWithoutASurface, DrawingDoesNothingAndCrashesNothing) {
    // Where the drawing would go: nowhere when no window is open, or a window that has no
    // surface (yet, or again). Beside those, unit 1 has a surface of its own that must stay
    // untouched.
    struct Setting {
        const char* what;
        std::function<void(gfx::Canvas&)> prepare;
        bool window;  // a window is active, only its surface is missing
    };
    const Setting settings[] = {
        {"no window open", [](gfx::Canvas&) {}, false},
        {"a window opened and never sized", [](gfx::Canvas& c) { c.open_child(2, "Unsized"); },
         true},
        {"a window whose size was refused",
         [](gfx::Canvas& c) {
             c.open_child(2, "Refused");
             WindowConfig record{0, 0, 0, 0, 0, 0};
             EXPECT_FALSE(c.set_window_config(record));
         },
         true},
        {"a sized window opened again",
         [](gfx::Canvas& c) {
             c.open_child(2, "Reopened");
             WindowConfig record{32, 32, -1, -1, -1, -1};
             EXPECT_TRUE(c.set_window_config(record));
             // Opening unit 2 again leaves it with no surface, as the check after prepare
             // requires.
             c.open_child(2, "Reopened");
         },
         true},
    };

    // Each operation checks what it returns; `window` tells whether a window is active.
    struct Operation {
        const char* what;
        std::function<void(gfx::Canvas&, bool window)> act;
    };
    constexpr std::array<gfx::Point, 3> triangle{{{10, 10}, {40, 10}, {10, 40}}};
    const std::vector<std::byte> image = small_image();
    const Operation operations[] = {
        {"colours, line style and position",
         [](gfx::Canvas& c, bool) {
             c.set_colour(gfx::k_black);
             c.set_background_colour(gfx::k_white);
             c.set_text_colour(gfx::k_black);
             c.set_line_style(0xF0F0);
             c.move_to(3, 3);
         }},
        {"a line", [](gfx::Canvas& c, bool) { c.line_to(50, 50); }},
        {"a pixel", [](gfx::Canvas& c, bool) { c.set_pixel(5, 5, gfx::k_white); }},
        {"a box", [](gfx::Canvas& c, bool) { c.rectangle(gfx::Shape::filled, 1, 1, 9, 9); }},
        {"an ellipse", [](gfx::Canvas& c, bool) { c.ellipse(gfx::Shape::outline, 1, 1, 9, 9); }},
        {"a polygon, refused",
         [&](gfx::Canvas& c, bool) { EXPECT_FALSE(c.polygon(gfx::Shape::filled, triangle)); }},
        {"clearing", [](gfx::Canvas& c, bool) { c.clear_screen(); }},
        {"text in the default font", [](gfx::Canvas& c, bool) { c.out_text("E"); }},
        {"text in a chosen font, turned upright: only a window takes the font",
         [](gfx::Canvas& c, bool window) {
             c.initialize_fonts();
             // set_font returns 1 when a window is active and -1 when none is open.
             EXPECT_EQ(c.set_font("h16"), window ? 1 : -1);
             c.set_text_rotation(900);
             c.move_to(20, 40);
             c.out_text("E");
         }},
        {"an image taken, leaving the buffer as it was",
         [](gfx::Canvas& c, bool) {
             // The buffer is filled beforehand so any write by get_image would show in the
             // comparison.
             const std::vector<std::byte> untouched(c.image_size(0, 0, 7, 7), std::byte{0x5A});
             std::vector<std::byte> buffer = untouched;
             c.get_image(0, 0, 7, 7, buffer);
             EXPECT_EQ(buffer, untouched);
         }},
        {"an image put",
         [&](gfx::Canvas& c, bool) { c.put_image(20, 20, image, gfx::ImageAction::copy); }},
    };

    for (const Setting& setting : settings) {
        SCOPED_TRACE(setting.what);
        for (const Operation& operation : operations) {
            SCOPED_TRACE(operation.what);
            gfx::HeadlessPlatform platform;
            RecordingObserver observer;
            gfx::Canvas canvas(platform, observer);
            // Unit 1's surface is kept so a drawing that strays onto it shows as a changed
            // generation.
            std::shared_ptr<gfx::Surface> other;
            if (setting.window) {
                canvas.open_child(1, "Trainer for eyes");
                WindowConfig record{64, 64, -1, -1, -1, -1};
                ASSERT_TRUE(canvas.set_window_config(record));
                canvas.clear_screen();
                other = canvas.surface(1);
            }
            setting.prepare(canvas);
            // Precondition for every pair: the active unit, whichever it is, has no surface.
            const int active = canvas.active_unit();
            ASSERT_EQ(canvas.surface(active), nullptr);
            // With no other surface, 0 is stored and never compared.
            const uint64_t other_generation = other ? other->generation() : 0;
            observer.reports.clear();

            operation.act(canvas, setting.window);

            EXPECT_EQ(observer.reports, std::vector<std::string>{}) << "nothing to show";
            EXPECT_EQ(canvas.active_unit(), active);
            EXPECT_EQ(canvas.surface(active), nullptr);
            if (other) {
                EXPECT_EQ(other->generation(), other_generation) << "drawn on another window";
            }
        }
    }
}

}  // namespace
