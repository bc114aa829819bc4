/*
 * Drives real mouse input, injected with SendInput at the trainer's child window. It checks that
 * each button event's moment comes from the low-level hook's stamp of its own input and not from
 * when its message was handled. TrainerWindow opens the child, puts the pointer on it and records
 * every button event with its moment and its arrival on the program's clock; next hands those
 * events out in order. One case holds the window thread with HeldWindowThread until the press is
 * queued. This shows that the moment comes before the thread could take the message.
 */
#include "gfx/win32/press_timer.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "gfx/types.h"
#include "injected_mouse.h"
#include "window_thread.h"

// Presses injected as a hand's: each is timed by the low-level hook's stamp of its own input.
namespace {

using win32_test::HeldWindowThread;
using win32_test::WindowThread;

// One button event: its event code, the moment the platform gave it, and when the routine saw it.
struct Seen {
    int event = 0;
    std::optional<double> at;
    double arrival = 0;  // when the mouse routine was called, on the program's clock
};

// The trainer's window, whose mouse routine keeps every button event with its moment.
class TrainerWindow {
  public:
    // The steps run in order: show the frame, open the child, register the routine, wait until it
    // is shown, then fetch the child on the window thread.
    explicit TrainerWindow(WindowThread& window) : window_(window) {
        gfx::Win32Platform& platform = window.platform();
        gfx::Canvas& canvas = platform.canvas();
        window.run([&] { platform.show_frame(); });
        canvas.open_child(1, "Trainer for eyes");
        gfx::WindowConfig config{980, 650, -1, -1, -1, -1};
        canvas.set_window_config(config);
        canvas.register_mouse(
            1, 0xFF, [this, &platform](int, int event, int, int, int, std::optional<double> at) {
                // Moves are dropped, so moving the pointer onto the window does not fill the list
                // ahead of the presses.
                if (event == gfx::k_mouse_move) return;
                const std::lock_guard lock(mutex_);
                seen_.push_back(Seen{event, at, platform.clock_seconds()});
            });
        platform.wait_until_shown();
        child_ = window.run([&] { return platform.child_window(1); });
        // The pointer is placed only when the child exists; the tests assert on child() before
        // injecting.
        if (child_) pointer_.emplace(window, platform.frame(), child_);
    }

    HWND child() const { return child_; }

    // The next button event, waited for (at most 5 s).
    std::optional<Seen> next() {
        // 50 waits of 100 ms, about 5 s. Each event is checked under the lock before waiting for
        // more input.
        for (int wait = 0; wait < 50; ++wait) {
            {
                const std::lock_guard lock(mutex_);
                // taken_ moves forward, so each event is handed out once, in the order it was
                // seen.
                if (taken_ < seen_.size()) return seen_[taken_++];
            }
            window_.platform().wait_for_input(100);
        }
        return std::nullopt;
    }

  private:
    WindowThread& window_;
    HWND child_ = nullptr;
    std::optional<win32_test::PointerOnWindow> pointer_;
    std::mutex mutex_;
    std::vector<Seen> seen_;
    std::size_t taken_ = 0;
};

GTEST_TEST(PressTimer, AnInjectedPressIsTimedFromItsInputNotFromItsMessage) {
    WindowThread window;
    gfx::Win32Platform& platform = window.platform();
    TrainerWindow trainer(window);
    ASSERT_NE(trainer.child(), nullptr);

    struct Case {
        const char* what;
        DWORD press, release;
        int pressed, released;
        bool hold_window_thread;
    };
    const Case cases[] = {
        {"left, window thread free", MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, gfx::k_left_down,
         gfx::k_left_up, false},
        {"right, window thread free", MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, gfx::k_right_down,
         gfx::k_right_up, false},
        {"left, window thread held until the press is queued", MOUSEEVENTF_LEFTDOWN,
         MOUSEEVENTF_LEFTUP, gfx::k_left_down, gfx::k_left_up, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made before the injection, so the window thread is already held when the press arrives.
        // Its destructor at the end of the case waits until the hold has ended.
        std::unique_ptr<HeldWindowThread> held;
        if (c.hold_window_thread) held = std::make_unique<HeldWindowThread>(platform);
        // Read before the press is injected, so a stamp from the hook cannot be earlier than this.
        const double before = platform.clock_seconds();
        ASSERT_TRUE(win32_test::inject(c.press));
        const std::optional<Seen> press = trainer.next();
        ASSERT_TRUE(win32_test::inject(c.release));
        const std::optional<Seen> release = trainer.next();
        ASSERT_TRUE(press && release);
        EXPECT_EQ(press->event, c.pressed);
        EXPECT_EQ(release->event, c.released);
        // Stamped after the input was made and before its message arrived.
        ASSERT_TRUE(press->at.has_value());
        EXPECT_GE(*press->at, before);
        EXPECT_LE(*press->at, press->arrival);
        ASSERT_TRUE(release->at.has_value());
        EXPECT_GE(*release->at, *press->at);
        EXPECT_LE(*release->at, release->arrival);
        if (held) {
            // Stamped while the window thread could not yet take the message.
            EXPECT_LT(*press->at, held->released_at());
            EXPECT_GT(press->arrival, held->released_at());
        }
    }
}

GTEST_TEST(PressTimer, TheSecondPressOfADoubleClickIsTimedToo) {
    // Windows reports it as a double click; the hook saw a press like any other.
    WindowThread window;
    gfx::Win32Platform& platform = window.platform();
    TrainerWindow trainer(window);
    ASSERT_NE(trainer.child(), nullptr);
    ASSERT_TRUE(win32_test::inject(MOUSEEVENTF_LEFTDOWN));
    ASSERT_TRUE(win32_test::inject(MOUSEEVENTF_LEFTUP));
    // Read after the first click, so a second press timed from the first click's input, or from
    // any earlier input, would be earlier than this and fail.
    const double before = platform.clock_seconds();
    ASSERT_TRUE(win32_test::inject(MOUSEEVENTF_LEFTDOWN));
    ASSERT_TRUE(win32_test::inject(MOUSEEVENTF_LEFTUP));
    std::vector<Seen> seen;
    for (int event = 0; event < 4; ++event) {
        const std::optional<Seen> next = trainer.next();
        ASSERT_TRUE(next);
        seen.push_back(*next);
    }
    // The four events are down, up, double and up, so index 2 is the second press.
    EXPECT_EQ(seen[2].event, gfx::k_left_double);
    ASSERT_TRUE(seen[2].at.has_value());
    EXPECT_GE(*seen[2].at, before);
    EXPECT_LE(*seen[2].at, seen[2].arrival);
}

}  // namespace
