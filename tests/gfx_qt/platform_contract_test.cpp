// The platform contract (tests/support/platform_contract.h) run against the Qt platform and
// against the headless twin: one fixture each, which knows how to make an event arrive while the
// program thread waits and how to watch the program end.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "gfx/headless/headless_platform.h"
#include "gfx/platform.h"
#include "gfx/qt/qt_platform.h"
#include "platform_contract.h"

namespace {

using platform_contract::Body;

// The twin: virtual time, the event delivered by the scripted user at its millisecond.
class HeadlessPlatform {
  public:
    gfx::Platform& platform() { return platform_; }

    // A menu command chosen `after_ms` from now while the program waits.
    void event_after(int after_ms) {
        const int64_t at = platform_.now_ms() + after_ms;
        platform_.set_user([at](gfx::HeadlessPlatform& s) {
            if (s.now_ms() == at) s.choose(1);
        });
    }
    void event_now() { platform_.choose(1); }
    void events_done() { platform_.set_user({}); }

    // Runs `body` as the program and checks that it ended through stop_program with status 0
    // and that nothing after the stop ran.
    static void expect_stopped(const Body& body) {
        gfx::HeadlessPlatform platform;
        bool went_on = false;
        const gfx::RunOutcome outcome = platform.run(nullptr, [&](gfx::Canvas& canvas) {
            body(canvas.platform());
            went_on = true;
        });
        EXPECT_EQ(outcome.kind, gfx::RunOutcome::Kind::stopped);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_FALSE(went_on);
    }

  private:
    gfx::HeadlessPlatform platform_;
};

// The Qt platform on Qt's offscreen plugin: real time, the event chosen from another thread
// as the window thread would.
class QtPlatform {
  public:
    ~QtPlatform() { events_done(); }

    gfx::Platform& platform() { return platform_; }

    void event_after(int after_ms) {
        user_ = std::thread([this, after_ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(after_ms));
            platform_.choose_menu(1);
        });
    }
    void event_now() { platform_.choose_menu(1); }
    void events_done() {
        if (user_.joinable()) user_.join();
    }

    // The real platform ends the process: the body runs in a child process.
    static void expect_stopped(const Body& body) {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                gfx::QtPlatform platform;
                body(platform);
                std::_Exit(7);  // the stop returned
            },
            testing::ExitedWithCode(0), "");
    }

  private:
    gfx::QtPlatform platform_;
    std::thread user_;
};

using Platforms = testing::Types<HeadlessPlatform, QtPlatform>;

class PlatformNames {
  public:
    template <typename Platform>
    static std::string GetName(int) {
        return std::is_same_v<Platform, HeadlessPlatform> ? "Headless" : "Qt";
    }
};

}  // namespace

namespace platform_contract {

INSTANTIATE_TYPED_TEST_SUITE_P(Platforms, PlatformContract, Platforms, PlatformNames);

}  // namespace platform_contract
