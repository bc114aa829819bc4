#pragma once

// The promises every platform makes to the program about time, input and its end, written once
// and run against each platform (the headless twin, Qt, Win32), so the scenario tests that run
// on the twin stand for the real windows.
//
// A platform's test file gives one fixture type per platform that knows how to make an event
// arrive while the program thread waits and how to watch the program end:
//
//   class Fixture {
//     gfx::Platform& platform();
//     void event_after(int after_ms);  // a menu command chosen while the program waits
//     void event_now();
//     void events_done();
//     static void expect_stopped(const Body& body);  // ended through stop_program, status 0
//   };
//
// and instantiates the suite:
//   INSTANTIATE_TYPED_TEST_SUITE_P(Win32, PlatformContract, testing::Types<Win32Fixture>);
//
// The tests speak only of the platform's own clock.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "gfx/platform.h"

namespace platform_contract {

using Body = std::function<void(gfx::Platform&)>;

template <typename Fixture>
class PlatformContract : public testing::Test {
  protected:
    PlatformContract() {
        platform = std::make_unique<Fixture>();
        subject().append_menu(1, gfx::k_menu_enabled, "Effect from training", [](int) {});
    }

    gfx::Platform& subject() { return platform->platform(); }

    // Milliseconds on the platform's clock that `action` took.
    double taken_ms(const std::function<void()>& action) {
        const double start = subject().clock_seconds();
        action();
        return (subject().clock_seconds() - start) * 1000.0;
    }

    std::unique_ptr<Fixture> platform;
};

TYPED_TEST_SUITE_P(PlatformContract);

// Upper bounds below only catch a call that waits far too long or hangs; how close the real
// platform comes is for the benchmarks to measure.
constexpr double k_hang_ms = 1000.0;

TYPED_TEST_P(PlatformContract, WaitForInputWakesOnTheEventThatArrivesDuringIt) {
    // Timed from before the event is scheduled, so the event comes at least 50 ms later.
    const double taken = this->taken_ms([&] {
        this->platform->event_after(50);
        this->subject().wait_for_input(5000);
    });
    this->platform->events_done();
    EXPECT_GE(taken, 50.0 - 1.0);
    EXPECT_LT(taken, k_hang_ms);
}

TYPED_TEST_P(PlatformContract, WaitForInputEndsAtItsDeadlineWithoutAnEvent) {
    const double taken = this->taken_ms([&] { this->subject().wait_for_input(30); });
    EXPECT_GE(taken, 30.0 - 0.5);
    EXPECT_LT(taken, 30.0 + k_hang_ms);
}

TYPED_TEST_P(PlatformContract, EventBeforeTheWaitEndsItAtOnceAndOnlyOnce) {
    this->platform->event_now();
    EXPECT_LT(this->taken_ms([&] { this->subject().wait_for_input(5000); }), k_hang_ms);
    // The event was taken by that wait: the next one runs to its deadline.
    EXPECT_GE(this->taken_ms([&] { this->subject().wait_for_input(40); }), 40.0 - 0.5);
}

TYPED_TEST_P(PlatformContract, SleepAndTonesTakeTheirTime) {
    struct Case {
        const char* what;
        std::function<void(gfx::Platform&)> call;
        double at_least_ms;
    };
    const Case cases[] = {
        {"sleep", [](gfx::Platform& platform) { platform.sleep_ms(60); }, 60},
        {"tone", [](gfx::Platform& platform) { platform.beep(1000, 80); }, 80},
        {"silent tone", [](gfx::Platform& platform) { platform.beep(0, 70); }, 70},
        {"sleep of no time", [](gfx::Platform& platform) { platform.sleep_ms(0); }, 0},
        {"negative sleep does not wait", [](gfx::Platform& platform) { platform.sleep_ms(-100); },
         0},
        {"one millisecond", [](gfx::Platform& platform) { platform.sleep_ms(1); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double taken = this->taken_ms([&] { c.call(this->subject()); });
        EXPECT_GE(taken, c.at_least_ms - 0.5);
        EXPECT_LT(taken, c.at_least_ms + k_hang_ms);
    }
}

TYPED_TEST_P(PlatformContract, ClockNeverRunsBackAndCountsSecondsSince1970) {
    double previous = this->subject().clock_seconds();
    // Later than 2020, as a reading in seconds since 1970 must be.
    EXPECT_GT(previous, 1.5e9);
    for (int i = 0; i < 200; ++i) {
        if (i % 50 == 0) this->subject().sleep_ms(1);
        const double now = this->subject().clock_seconds();
        EXPECT_GE(now, previous);
        previous = now;
    }
}

TYPED_TEST_P(PlatformContract, StopEndsTheProgramAtOnceWithSuccess) {
    TypeParam::expect_stopped([](gfx::Platform& platform) {
        platform.set_exit_mode(2);
        platform.stop_program();
    });
}

REGISTER_TYPED_TEST_SUITE_P(PlatformContract, WaitForInputWakesOnTheEventThatArrivesDuringIt,
                            WaitForInputEndsAtItsDeadlineWithoutAnEvent,
                            EventBeforeTheWaitEndsItAtOnceAndOnlyOnce, SleepAndTonesTakeTheirTime,
                            ClockNeverRunsBackAndCountsSecondsSince1970,
                            StopEndsTheProgramAtOnceWithSuccess);

}  // namespace platform_contract
