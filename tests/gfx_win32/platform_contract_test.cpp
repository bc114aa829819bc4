// The platform contract (tests/support/platform_contract.h) run against the Win32 platform:
// real time, the event a menu command that reaches the frame as Windows sends it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform_contract.h"
#include "window_thread.h"

namespace {

using platform_contract::Body;

// The first menu command, as the menu bar sends it to the frame.
constexpr WPARAM k_first_command = 101;

class Win32Platform {
  public:
    ~Win32Platform() { events_done(); }

    gfx::Platform& platform() { return window_.platform(); }

    void event_after(int after_ms) {
        user_ = std::thread([this, after_ms] {
            std::this_thread::sleep_for(std::chrono::milliseconds(after_ms));
            PostMessageW(window_.platform().frame(), WM_COMMAND, k_first_command, 0);
        });
    }
    void event_now() { SendMessageW(window_.platform().frame(), WM_COMMAND, k_first_command, 0); }
    void events_done() {
        if (user_.joinable()) user_.join();
    }

    // The real platform ends the process: the body runs in a child process.
    static void expect_stopped(const Body& body) {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                win32_test::WindowThread window;
                body(window.platform());
                std::_Exit(7);  // the stop returned
            },
            testing::ExitedWithCode(0), "");
    }

  private:
    win32_test::WindowThread window_;
    std::thread user_;
};

}  // namespace

namespace platform_contract {

INSTANTIATE_TYPED_TEST_SUITE_P(Win32, PlatformContract, testing::Types<Win32Platform>);

}  // namespace platform_contract
