// The presenting part of the Win32 platform: what the canvas reports (a window opened, changed
// or closed), the child windows that show the surfaces, and the repaints that put their pixels
// on the screen, at most every repaint interval or at once when the program pauses.
#include <cmath>
#include <memory>

#include "gfx/completion.h"
#include "gfx/win32/child_window.h"
#include "gfx/win32/frame_window.h"
#include "gfx/win32/win32_platform.h"

namespace gfx {

namespace {

// The screen is repainted at most this often however fast the program draws.
constexpr double k_repaint_interval_seconds = 0.016;
// The longest a pause or wait_until_shown waits for the window thread to show the picture:
// that thread may be held by a message box or by the beep of "Exit".
constexpr std::chrono::milliseconds k_longest_show_wait{250};

}  // namespace

void Win32Platform::present(int) {
    unshown_change_.store(true, std::memory_order_release);
    post_repaint();
}

// The program pauses (waits, sleeps or plays a tone) when it has finished a picture: whatever
// it drew is on the screen before the pause begins rather than at the end of the repaint
// interval, so a tone starts with its picture in view.
void Win32Platform::present_finished_picture() {
    if (unshown_change_.load(std::memory_order_acquire)) wait_until_shown();
}

// The repaint is queued behind whatever the window thread has to do first, so a repaint under
// way or queued is finished before it; it has painted the pixels before it signals.
void Win32Platform::wait_until_shown() {
    if (on_window_thread()) {
        repaint_changed(true);
        return;
    }
    const auto shown = std::make_shared<Completion>();
    post([this, shown] {
        repaint_changed(true);
        shown->signal();
    });
    shown->wait_for(k_longest_show_wait);
}

void Win32Platform::post_repaint() {
    // One posted repaint at a time, however often the program presents.
    if (repaint_posted_.exchange(true, std::memory_order_acq_rel)) return;
    post([this] {
        repaint_posted_.store(false, std::memory_order_release);
        repaint_changed(false);
    });
}

void Win32Platform::repaint_changed(bool at_once) {
    const double now = clock_.seconds();
    const double due = last_repaint_seconds_ + k_repaint_interval_seconds;
    if (!at_once && now < due) {
        const auto wait_ms = static_cast<UINT>(std::ceil((due - now) * 1000.0));
        posted_.call_after(wait_ms, [this] { repaint_changed(false); });
        return;
    }
    last_repaint_seconds_ = now;
    // Cleared before the children look at their surfaces: a change drawn from here on is
    // either seen by this repaint or marks itself unshown again.
    unshown_change_.store(false, std::memory_order_release);
    for (const auto& [unit, child] : children_) child->refresh();
}

// Child windows are made and closed in the order the program asked, always from the queue:
// the canvas's lock may be held by whoever opened or closed the unit.
void Win32Platform::child_opened(int unit) {
    post([this, unit] { open_child_window(unit); });
}

// On the window thread the window goes at once: "Exit" closes it and then holds that thread
// with its beep, during which nothing queued would run.
void Win32Platform::child_closed(int unit) {
    on_window([this, unit] { close_child_window(unit); });
}

void Win32Platform::open_child_window(int unit) {
    // A unit gets its surface when its size is configured; until then it has no window.
    const std::shared_ptr<Surface> unit_surface = canvas().surface(unit);
    if (!unit_surface) return;
    const std::string title = canvas().title(unit);
    const auto found = children_.find(unit);
    if (found != children_.end() && found->second->surface() == unit_surface) {
        found->second->set_title(title);
        return;
    }
    close_child_window(unit);
    auto child = std::make_unique<ChildWindow>(
        frame_->mdi_client(), unit_surface, title,
        [this, unit](int event, int key_state, int x, int y) {
            canvas().deliver_mouse(unit, event, key_state, x, y, press_moment(event));
        });
    if (!child->window()) return;
    children_[unit] = std::move(child);
    fit_frame_to_children();
}

void Win32Platform::close_child_window(int unit) {
    const auto found = children_.find(unit);
    if (found == children_.end()) return;
    children_.erase(found);
    // Painted now rather than at the next pass of the message loop, which a beep on this
    // thread would hold back: the closed window leaves the screen before the caller goes on.
    RedrawWindow(frame_->mdi_client(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

HWND Win32Platform::child_window(int unit) const {
    const auto found = children_.find(unit);
    return found == children_.end() ? nullptr : found->second->window();
}

}  // namespace gfx
