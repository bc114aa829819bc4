/*
 * Tests for exercises::await_answer, run on a headless platform whose scripted user acts a set
 * number of milliseconds after the answer window opens. Each test checks the outcome, the answer
 * time, the tones heard, when the window closed and the colours of the bars. The fixture resets
 * program state, opens the trainer, sets TANS to 2.5 s and draws idle bars before each test. Each
 * call to await notes the opening moment and how many tones were already heard. tones() and
 * elapsed_ms() then report only this window, measured from its opening.
 */
#include "exercises/training_answer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/trainer_window.h"
#include "gfx/headless/headless_platform.h"
#include "program_fixture.h"
#include "state/mouse_protocol.h"
#include "state/shared_state.h"

namespace {

using exercises::AnswerOutcome;
using exercises::AnswerResult;
using exercises::FigurePlacement;
using gfx::Colour;
using gfx::HeadlessPlatform;

// Colours (0x00BBGGRR) of the progress and signal bars as the user must see them.
constexpr gfx::Colour k_cyan = 0xFFFF00;
constexpr gfx::Colour k_blue = 0xFF0000;
constexpr gfx::Colour k_green = 0x00FF00;
constexpr gfx::Colour k_red = 0x0000FF;

// The tests tell the two placements apart only by which key counts as correct: the left key for
// k_left, the right key for k_right.
constexpr FigurePlacement k_left{false, 16};
constexpr FigurePlacement k_right{true, 448};

// What the user does once the window is open.
enum class Action { nothing, left, right, both, graph_request };

// A tone heard during one window. The defaulted == compares all three fields, so an expected list
// must match every frequency, length and start time exactly.
struct Tone {
    int frequency;
    int duration_ms;
    int64_t at_ms;  // from the opening of the window
    bool operator==(const Tone&) const = default;
};

// Zeroes the latched button, event and down state and any pending mode request. A press or request
// left over from an earlier case then cannot decide the next one.
void clear_mouse_and_requests() {
    for (auto* variable :
         {&state::run().MBUTTON, &state::run().MEVENT, &state::run().MDOWN, &state::run().MODEREQ})
        state::store(*variable, 0);
}

// Lets gtest print Tone values when an EXPECT_EQ on tone vectors fails.
std::ostream& operator<<(std::ostream& out, const Tone& tone) {
    return out << tone.frequency << " Hz " << tone.duration_ms << " ms at " << tone.at_ms;
}

// The twin with a screen that takes `show_ms` to show what is drawn, as a real one takes a
// moment, and tones that return `tone_late_ms` after their length, as a busy sound device may.
class SlowScreenPlatform : public HeadlessPlatform {
  public:
    // Lets time pass before await_answer may go on, standing in for a screen that takes show_ms to
    // show a frame.
    void wait_until_shown() override {
        if (show_ms > 0) sleep_ms(show_ms);
    }
    // The base class records the tone first, so its recorded start stays at the call, while the
    // return comes tone_late_ms after the tone's length.
    void beep(int frequency, int duration_ms) override {
        HeadlessPlatform::beep(frequency, duration_ms);
        if (tone_late_ms > 0) sleep_ms(tone_late_ms);
    }
    int show_ms = 0;
    int tone_late_ms = 0;
};

class AnswerWindowTest : public ::testing::Test {
  protected:
    // State is reset before the trainer opens, so nothing from an earlier test reaches it. TANS =
    // 2.5 gives the 2500 ms deadline of the unanswered cases. The idle bars at width 980 are what
    // each window starts from.
    AnswerWindowTest() {
        testing_support::reset_program_state();
        testing_support::open_trainer(platform);
        state::run().parameters.TANS = 2.5f;
        exercises::draw_idle_bars(platform.canvas(), 980);
    }
    // Resets again on teardown, so a listener or parameters set by a test do not outlive it.
    ~AnswerWindowTest() override { testing_support::reset_program_state(); }

    // Opens the answer window of presentation `number` of `count` with a user who does
    // `action` `act_at_ms` after it opened.
    AnswerResult await(const FigurePlacement& placement, Action action, int64_t act_at_ms,
                       int32_t number = 1, int32_t count = 10, int16_t width = 980) {
        // Turns an Action into input at act_at_ms. Action::both presses both keys without
        // releasing them, so callers must release them afterwards. Action::nothing with act_at_ms
        // 0 leaves the user idle.
        return await(
            placement, act_at_ms,
            [=](HeadlessPlatform& s) {
                switch (action) {
                    case Action::nothing:
                        break;
                    case Action::left:
                        s.click(gfx::k_key_left);
                        break;
                    case Action::right:
                        s.click(gfx::k_key_right);
                        break;
                    case Action::both:
                        s.press(gfx::k_key_left);
                        s.press(gfx::k_key_right);
                        break;
                    case Action::graph_request:
                        s.choose(testing_support::menu_position(s, "Effect from training"));
                        break;
                }
            },
            number, count, width);
    }

    // opened_ms and first_tone are taken before the run, so time and tones are measured from this
    // window. The user callback runs as the platform clock advances and compares now_ms exactly.
    // At opened + 1 it copies row 5 into progress_row, once the first frame is drawn; at opened +
    // act_at_ms it acts.
    AnswerResult await(const FigurePlacement& placement, int64_t act_at_ms,
                       std::function<void(HeadlessPlatform&)> act, int32_t number = 1,
                       int32_t count = 10, int16_t width = 980) {
        opened_ms = platform.now_ms();
        first_tone = platform.tones().size();
        platform.set_user([=, this](HeadlessPlatform& s) {
            if (s.now_ms() == opened_ms + 1) progress_row = row(s, 5, width);
            if (s.now_ms() == opened_ms + act_at_ms) act(s);
        });
        AnswerResult result;
        // The body calls await_answer once. Kind::stopped is expected, meaning the run ended
        // because the body returned.
        const gfx::RunOutcome outcome = platform.run(nullptr, [&](gfx::Canvas& canvas) {
            result = exercises::await_answer(canvas, width, number, count, placement);
        });
        EXPECT_EQ(outcome.kind, gfx::RunOutcome::Kind::stopped);
        // Drops the callback, which captures this and act, so it cannot fire during a later run.
        platform.set_user({});
        return result;
    }

    // Read right after await returns, this is how long the window stayed open.
    int64_t elapsed_ms() const { return platform.now_ms() - opened_ms; }

    // Turns each tone heard since first_tone into a start time relative to the opening. For
    // example, at_seconds 2.2 with opened_ms 2000 gives llround(2200) - 2000 = 200.
    std::vector<Tone> tones() const {
        std::vector<Tone> heard;
        for (std::size_t i = first_tone; i < platform.tones().size(); ++i) {
            const gfx::ToneRecord& tone = platform.tones()[i];
            heard.push_back({tone.frequency, tone.duration_ms,
                             std::llround(tone.at_seconds * 1000) - opened_ms});
        }
        return heard;
    }

    // Reads pixels 0 to width - 1 of row y, left to right.
    static std::vector<Colour> row(const HeadlessPlatform& s, int y, int width) {
        std::vector<Colour> pixels;
        for (int x = 0; x < width; ++x) pixels.push_back(s.pixel(x, y));
        return pixels;
    }

    SlowScreenPlatform platform;
    int64_t opened_ms = 0;
    std::size_t first_tone = 0;
    // Row 5 is checked by the progress-bar test, which only sees the row through this field.
    std::vector<Colour> progress_row;  // row 5 as the window opened
};

// Each case names the input, the outcome, the time and the tones expected, and how long the window
// stays open.
GTEST_TEST_F(AnswerWindowTest, AnswersAreJudgedTimedAndSounded) {
    struct Case {
        const char* what;
        FigurePlacement placement;
        Action action;
        int64_t act_at_ms;
        AnswerOutcome outcome;
        float seconds;
        std::vector<Tone> tones;
        int64_t duration_ms;  // until the window closes
    };
    // The durations follow from the tones. A right answer closes 200 ms after its 800 Hz tone,
    // e.g. 1234 + 200 = 1434. A wrong one closes after a 300 ms tone plus 3 s, e.g. 900 + 300 +
    // 3000 = 4200. No answer brings the 400 Hz tone at 2500 and a close at 2800.
    const Case cases[] = {
        {"left click on a left figure, timed to the millisecond",
         k_left,
         Action::left,
         1234,
         AnswerOutcome::correct,
         1.234f,
         {{1000, 200, 0}, {800, 200, 1234}},
         1434},
        {"right click on a right figure",
         k_right,
         Action::right,
         601,
         AnswerOutcome::correct,
         0.601f,
         {{1000, 200, 0}, {800, 200, 601}},
         801},
        {"right click on a left figure is wrong and pauses 3 s after its tone",
         k_left,
         Action::right,
         900,
         AnswerOutcome::wrong,
         0.9f,
         {{1000, 200, 0}, {200, 300, 900}},
         4200},
        {"left click on a right figure is wrong",
         k_right,
         Action::left,
         2000,
         AnswerOutcome::wrong,
         2.0f,
         {{1000, 200, 0}, {200, 300, 2000}},
         5300},
        {"click during the opening tone counts from the tone's end, and is heard after it",
         k_left,
         Action::left,
         50,
         AnswerOutcome::correct,
         0.2f,
         {{1000, 200, 0}, {800, 200, 200}},
         400},
        {"no click: unanswered after TANS",
         k_right,
         Action::nothing,
         0,
         AnswerOutcome::not_answered,
         0,
         {{1000, 200, 0}, {400, 300, 2500}},
         2800},
        {"a click after TANS is too late",
         k_left,
         Action::left,
         2501,
         AnswerOutcome::not_answered,
         0,
         {{1000, 200, 0}, {400, 300, 2500}},
         2800},
    };
    std::vector<state::TimedAnswer> told;
    // Collects every answer passed to the listener, to check that exactly one is told per counted
    // answer and none for an unanswered window.
    state::run().answer_listener = [&](const state::TimedAnswer& answer) {
        told.push_back(answer);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        // The click that started the exercise is still latched and must not count.
        state::store(state::run().MEVENT, 1);
        state::store(state::run().MBUTTON, 1);
        const AnswerResult result = await(c.placement, c.action, c.act_at_ms);
        EXPECT_EQ(result.outcome, c.outcome);
        if (c.outcome != AnswerOutcome::not_answered) {
            // Half a millisecond of tolerance, as the answer is timed on a millisecond clock.
            EXPECT_NEAR(result.seconds, c.seconds, 0.0005);
            // The listener hears every answer as it was counted.
            EXPECT_EQ(told.size(), 1u);
            if (!told.empty()) {
                EXPECT_EQ(told[0].correct, result.outcome == AnswerOutcome::correct);
                // Exact equality: the listener must get the very seconds value the result holds.
                EXPECT_EQ(told[0].seconds, result.seconds);
            }
        } else {
            EXPECT_TRUE(told.empty());
        }
        EXPECT_EQ(tones(), c.tones);
        EXPECT_EQ(elapsed_ms(), c.duration_ms);
        // Whatever the outcome, the left end of row 10 and the right end of row 19 are red once
        // await_answer has returned.
        EXPECT_EQ(platform.pixel(0, 10), k_red);
        EXPECT_EQ(platform.pixel(979, 19), k_red);
    }
}

// Checks that state::start_run clears the listener set in the run before.
GTEST_TEST_F(AnswerWindowTest, AFreshRunHasNoAnswerListener) {
    // A listener set in one run must not hear the answers of the next.
    int heard = 0;
    state::run().answer_listener = [&](const state::TimedAnswer&) { ++heard; };
    await(k_left, Action::left, 500);
    ASSERT_EQ(heard, 1);

    state::start_run();
    // TANS is set again after start_run, as it was set once for the run before.
    state::run().parameters.TANS = 2.5f;
    const AnswerResult result = await(k_left, Action::left, 500);
    EXPECT_EQ(result.outcome, AnswerOutcome::correct);
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(state::run().answer_listener);
}

// Each case gives when the press is seen and the stamp it carries. seconds is the answer time
// expected.
GTEST_TEST_F(AnswerWindowTest, AnswerTimeIsThePressOwnMomentFromTheStartOfThePoll) {
    // The poll begins once the 200 ms opening tone has played: a press during the tone counts
    // from then, a later one from its own moment.
    struct Case {
        const char* what;
        int64_t seen_ms;                  // the press arrives, from the opening of the window
        std::optional<int64_t> stamp_ms;  // its stamp, from the opening; nullopt: none
        int tone_late_ms;                 // the opening tone returns this much after its length
        float seconds;
    };
    const Case cases[] = {
        {"during the tone: counts from the tone's end", 50, 50, 0, 0.2f},
        {"at the opening itself: counts from the tone's end", 50, 0, 0, 0.2f},
        {"during a tone that returned late: counts from its return", 50, 50, 30, 0.23f},
        {"after the tone: timed at its stamp", 450, 450, 0, 0.45f},
        {"after the tone, seen later than stamped: timed at its stamp", 450, 300, 0, 0.3f},
        {"not stamped, during the tone: timed when the poll sees it", 50, std::nullopt, 0, 0.2f},
        {"not stamped, after the tone: timed when the poll sees it", 450, std::nullopt, 0, 0.45f},
        {"stamped after the poll that sees it: timed when seen", 50, 201, 0, 0.2f},
        {"stamped before the window opened: timed when seen", 450, -1, 0, 0.45f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_mouse_and_requests();
        platform.tone_late_ms = c.tone_late_ms;
        const AnswerResult result = await(k_left, c.seen_ms, [&](HeadlessPlatform& s) {
            std::optional<double> stamp;
            if (c.stamp_ms)
                stamp = s.clock_seconds() + static_cast<double>(*c.stamp_ms - c.seen_ms) / 1000;
            s.press_stamped(gfx::k_key_left, stamp);
            s.release(gfx::k_key_left);
        });
        EXPECT_EQ(result.outcome, AnswerOutcome::correct);
        EXPECT_NEAR(result.seconds, c.seconds, 0.0005);
    }
    // Restores prompt tones for any await that follows in this test.
    platform.tone_late_ms = 0;
}

// However long the screen takes to show the figure, the answer is timed from the bar that
// turns green with the figure in view, not from before the figure was on the screen.
GTEST_TEST_F(AnswerWindowTest, AnswerClockStartsWithTheFigureOnTheScreen) {
    // With 7 ms to show each frame, a clock started before the figure is shown would also count
    // the wait for the screen.
    platform.show_ms = 7;
    std::optional<int64_t> green_at_ms;
    platform.set_user([&](HeadlessPlatform& s) {
        // green_at_ms is the first millisecond in which the signal bar at row 15 shows green. The
        // click follows 299 ms later.
        if (!green_at_ms && s.pixel(0, 15) == k_green) green_at_ms = s.now_ms();
        if (green_at_ms && s.now_ms() == *green_at_ms + 299) s.click(gfx::k_key_left);
    });
    AnswerResult result;
    platform.run(nullptr, [&](gfx::Canvas& canvas) {
        result = exercises::await_answer(canvas, 980, 1, 10, k_left);
    });
    ASSERT_TRUE(green_at_ms);
    EXPECT_EQ(result.outcome, AnswerOutcome::correct);
    // The bar is seen in the millisecond after the clock starts.
    EXPECT_NEAR(result.seconds, 0.300f, 0.0005);
}

// Each case gives the input and how long the window stays open. request_before puts a graph
// request in place before the window opens.
GTEST_TEST_F(AnswerWindowTest, BothButtonsOrAMenuRequestAbandonAtOnceLeavingTheScreen) {
    struct Case {
        const char* what;
        Action action;
        int64_t act_at_ms;
        bool request_before;  // a request made while the frame was drawn
        int64_t duration_ms;
    };
    // Abandoning takes effect as soon as the poll sees it: at 700 ms during the wait, but not
    // before 200 ms when made during the opening tone or before the window opened.
    const Case cases[] = {
        {"both buttons while the answer is awaited", Action::both, 700, false, 700},
        {"both buttons during the opening tone", Action::both, 100, false, 200},
        {"progress-graph request while the answer is awaited", Action::graph_request, 700, false,
         700},
        {"request made while the frame was drawn: seen at the first poll", Action::nothing, 0, true,
         200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear_mouse_and_requests();
        if (c.request_before) state::store(state::run().MODEREQ, state::k_graph_request);
        const AnswerResult result = await(k_left, c.action, c.act_at_ms);
        EXPECT_EQ(result.outcome, AnswerOutcome::abandoned);
        EXPECT_EQ(elapsed_ms(), c.duration_ms);
        // Only the opening tone: abandoning sounds neither the answer tone nor the wrong or
        // unanswered one.
        EXPECT_EQ(tones(), (std::vector<Tone>{{1000, 200, 0}}));
        // The signal bar stays as it was: green.
        EXPECT_EQ(platform.pixel(0, 15), k_green);
        // Action::both left both keys down. Releasing them keeps them from counting in the next
        // case.
        if (c.action == Action::both) {
            platform.release(gfx::k_key_left);
            platform.release(gfx::k_key_right);
        }
    }
}

// Checks the progress bar in row 5 for several positions in the sequence and window widths.
GTEST_TEST_F(AnswerWindowTest, ProgressBarShowsThePresentationsMade) {
    struct Case {
        int32_t number;
        int32_t count;
        int16_t width;
        // For example, (980 - 1)·1 div 100 = 9, (980 - 1)·2 div 3 = 652, and (980 - 1)·7 div 9999
        // = 0.
        int last_cyan;  // P = (width - 1)·number div count
    };
    const Case cases[] = {
        {1, 100, 980, 9}, {50, 100, 980, 489}, {99, 100, 980, 969}, {100, 100, 980, 979},
        {1, 3, 980, 326}, {2, 3, 980, 652},    {1, 1, 700, 699},    {7, 9999, 980, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " of " + std::to_string(c.count) + ", width " +
                     std::to_string(c.width));
        // Idle bars are redrawn at this case's width, so the row read at opening reflects this
        // width only.
        exercises::draw_idle_bars(platform.canvas(), c.width);
        clear_mouse_and_requests();
        await(k_left, Action::left, 300, c.number, c.count, c.width);
        ASSERT_EQ(progress_row.size(), static_cast<std::size_t>(c.width));
        for (int x = 0; x < c.width; ++x) {
            // Pixels 0 to last_cyan, inclusive, are cyan. The rest of the row is blue.
            const Colour expected = x <= c.last_cyan ? k_cyan : k_blue;
            ASSERT_EQ(progress_row[x], expected) << "x " << x;
        }
    }
}

}  // namespace
