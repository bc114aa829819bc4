#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

#include "app/trainer_window.h"
#include "exercises/training_answer.h"
#include "gfx/win32/win32_platform.h"
#include "injected_mouse.h"
#include "program_fixture.h"
#include "state/mouse_protocol.h"
#include "state/shared_state.h"
#include "window_thread.h"

// The answer window on the Win32 platform, answered with presses injected as a hand's.
namespace {

using exercises::AnswerOutcome;
using exercises::AnswerResult;
using exercises::FigurePlacement;

constexpr FigurePlacement k_left{false, 16};

// The Win32 platform that keeps its first two clock readings once armed: the opening of the
// answer window and the start of its poll, once the opening tone has played.
class OpeningWin32Platform : public gfx::Win32Platform {
  public:
    double clock_seconds() override {
        const double now = Win32Platform::clock_seconds();
        const std::lock_guard lock(mutex_);
        if (armed_ && readings_.size() < 2) readings_.push_back(now);
        return now;
    }
    void arm() {
        const std::lock_guard lock(mutex_);
        readings_.clear();
        armed_ = true;
    }
    std::optional<double> reading(std::size_t index) const {
        const std::lock_guard lock(mutex_);
        return index < readings_.size() ? std::optional<double>(readings_[index]) : std::nullopt;
    }

  private:
    mutable std::mutex mutex_;
    bool armed_ = false;
    std::vector<double> readings_;
};

// Waits until `done` holds; false when it did not within 10 s.
bool wait_until(const std::function<bool()>& done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class AnswerWindowWin32Test : public testing::Test {
  protected:
    AnswerWindowWin32Test() : window(std::type_identity<OpeningWin32Platform>{}) {
        testing_support::reset_program_state();
        window.run([&] { platform().show_frame(); });
        app::prepare_trainer(platform().canvas());
        platform().wait_until_shown();
        child = window.run([&] { return platform().child_window(1); });
        if (child) pointer.emplace(window, platform().frame(), child);
        state::run().parameters.TANS = 10.0f;
    }
    ~AnswerWindowWin32Test() override { testing_support::reset_program_state(); }

    OpeningWin32Platform& platform() {
        return static_cast<OpeningWin32Platform&>(window.platform());
    }

    // Runs the answer window on a program thread of its own and answers it with a left press
    // once `ready` holds, made by `press`; false when something did not happen in time.
    bool answer(const std::function<bool()>& ready, const std::function<void()>& press) {
        // Set, so the test sees when the answer window has forgotten earlier clicks.
        state::store(state::run().MEVENT, 1);
        platform().arm();
        std::atomic<bool> answered = false;
        std::thread program([&] {
            result = exercises::await_answer(platform().canvas(), 980, 1, 10, k_left);
            answered = true;
        });
        const bool opened = wait_until([&] {
            return platform().reading(0) && state::load(state::run().MEVENT) == 0 && ready();
        });
        if (opened) press();
        const bool ended = wait_until([&] { return answered.load(); });
        if (!ended) state::store(state::run().MODEREQ, state::k_graph_request);
        program.join();
        return opened && ended;
    }

    void click_left() {
        win32_test::inject(MOUSEEVENTF_LEFTDOWN);
        win32_test::inject(MOUSEEVENTF_LEFTUP);
    }

    win32_test::WindowThread window;
    HWND child = nullptr;
    std::optional<win32_test::PointerOnWindow> pointer;
    AnswerResult result;
};

GTEST_TEST_F(AnswerWindowWin32Test, APressDuringTheOpeningToneCountsFromTheStartOfThePoll) {
    ASSERT_NE(child, nullptr);
    // Pressed right after the window opened, while its 200 ms tone plays.
    ASSERT_TRUE(answer([] { return true; }, [&] { click_left(); }));
    const std::optional<double> press = state::latest_press_seconds();
    ASSERT_TRUE(press);
    ASSERT_LT(*press, *platform().reading(1)) << "the press came after the tone";
    EXPECT_EQ(result.outcome, AnswerOutcome::correct);
    EXPECT_NEAR(result.seconds, *platform().reading(1) - *platform().reading(0), 0.0001);
}

GTEST_TEST_F(AnswerWindowWin32Test, ALaterPressIsTimedFromItsInputHoweverLateItIsSeen) {
    ASSERT_NE(child, nullptr);
    // Pressed once the poll runs, with the window thread held until the press is queued: the
    // program sees the press only after that, and times it from the hook's stamp.
    std::optional<double> injected_at;
    std::optional<double> released_at;
    ASSERT_TRUE(answer(
        [&] {
            const std::optional<double> poll_start = platform().reading(1);
            return poll_start && platform().clock_seconds() > *poll_start + 0.1;
        },
        [&] {
            const win32_test::HeldWindowThread held(platform());
            injected_at = platform().clock_seconds();
            click_left();
            while (held.released_at() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            released_at = held.released_at();
        }));
    const std::optional<double> press = state::latest_press_seconds();
    ASSERT_TRUE(press);
    EXPECT_GE(*press, *injected_at);
    EXPECT_LT(*press, *released_at);
    EXPECT_EQ(result.outcome, AnswerOutcome::correct);
    EXPECT_NEAR(result.seconds, *press - *platform().reading(0), 0.0001);
    EXPECT_LT(result.seconds, *released_at - *platform().reading(0));
}

}  // namespace
