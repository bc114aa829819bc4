#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "app/trainer_window.h"
#include "exercises/training_answer.h"
#include "gfx/qt/child_window.h"
#include "gfx/qt/qt_platform.h"
#include "program_fixture.h"
#include "state/mouse_protocol.h"
#include "state/shared_state.h"

// The answer window on the real window system: a press is timed by its own stamp.
namespace {

using exercises::AnswerOutcome;
using exercises::AnswerResult;
using exercises::FigurePlacement;

constexpr FigurePlacement k_left{false, 16};

// The Qt platform that keeps its first two clock readings: the opening of the answer window
// and the start of its poll, once the opening tone has played.
class OpeningQtPlatform : public gfx::QtPlatform {
  public:
    double clock_seconds() override {
        const double now = QtPlatform::clock_seconds();
        const std::lock_guard lock(mutex_);
        if (readings_.size() < 2) readings_.push_back(now);
        return now;
    }
    std::optional<double> reading(std::size_t index) const {
        const std::lock_guard lock(mutex_);
        return index < readings_.size() ? std::optional<double>(readings_[index]) : std::nullopt;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<double> readings_;
};

// A mouse event as the window system delivers it, stamped with the monotonic clock's
// milliseconds `from_now_ms` from now.
void send_stamped(QWidget* view, QEvent::Type type, Qt::MouseButton button, int64_t from_now_ms) {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    const QPointF local(100, 100);
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
    QMouseEvent event(type, local, view->mapToGlobal(local), changed, held, Qt::NoModifier);
    event.setTimestamp(static_cast<uint64_t>(now.count() + from_now_ms) & 0xFFFFFFFFu);
    QApplication::sendEvent(view, &event);
}

// Serves the window thread until `done` holds; false when it did not within 10 s.
bool serve_until(const std::function<bool()>& done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

GTEST_TEST(AnswerWindowQtTest, AnswerTimeIsThePressOwnStampedMoment) {
    testing_support::reset_program_state();
    OpeningQtPlatform platform;
    app::prepare_trainer(platform.canvas());
    QCoreApplication::processEvents();
    QWidget* view = platform.child_view(1);
    ASSERT_NE(view, nullptr);
    state::run().parameters.TANS = 10.0f;
    // Set, so the test sees when the answer window has forgotten earlier clicks.
    state::store(state::run().MEVENT, 1);

    std::atomic<bool> answered = false;
    AnswerResult result;
    std::thread program([&] {
        result = exercises::await_answer(platform.canvas(), 980, 1, 10, k_left);
        answered = true;
    });
    // The press is delivered 50 ms after it was stamped, at least 100 ms after the poll began:
    // the answer time is the stamp's, however late the program sees it.
    const bool opened = serve_until([&] {
        const std::optional<double> poll_start = platform.reading(1);
        return poll_start && state::load(state::run().MEVENT) == 0 &&
               platform.clock_seconds() > *poll_start + 0.1;
    });
    if (opened) {
        send_stamped(view, QEvent::MouseMove, Qt::LeftButton, 4);  // shows the clocks agree
        send_stamped(view, QEvent::MouseButtonPress, Qt::LeftButton, -50);
        send_stamped(view, QEvent::MouseButtonRelease, Qt::LeftButton, 0);
    }
    const bool ended = serve_until([&] { return answered.load(); });
    if (!ended) state::store(state::run().MODEREQ, state::k_graph_request);
    program.join();
    ASSERT_TRUE(opened && ended);

    const std::optional<double> press = state::latest_press_seconds();
    ASSERT_TRUE(press);
    EXPECT_EQ(result.outcome, AnswerOutcome::correct);
    EXPECT_NEAR(result.seconds, *press - *platform.reading(0), 0.0001);
    testing_support::reset_program_state();
}

}  // namespace
