/*
 * Calls posted from any thread are queued under the mutex, and each is announced by one private
 * message to a message-only window that belongs to the thread that built the object. The window
 * procedure takes one call from the front of the queue per message and runs it there. A single
 * timer on the same window runs at most one delayed call. The procedure finds its object through
 * the create parameter stored in the window's user data at WM_NCCREATE.
 */
#include "gfx/win32/posted_calls.h"

#include <utility>

namespace gfx {

namespace {

// In the WM_APP range, so it cannot collide with a system message sent to this window.
constexpr UINT k_run_posted = WM_APP + 1;
constexpr UINT_PTR k_timer_id = 1;
constexpr wchar_t k_class_name[] = L"PelidorPostedCalls";

void register_class(WNDPROC procedure) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = k_class_name;
    // A second registration fails harmlessly: the class is the same.
    RegisterClassExW(&window_class);
}

}  // namespace

// The window made here belongs to this thread, so only this thread's message loops dispatch its
// messages and run the calls.
PostedCalls::PostedCalls() : thread_id_(GetCurrentThreadId()) {
    register_class(&PostedCalls::procedure);
    // HWND_MESSAGE makes the window message-only: it is never shown but still gets posted messages
    // and timers. Passing `this` lets the procedure find the object.
    window_ = UniqueWindow(CreateWindowExW(0, k_class_name, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                           nullptr, GetModuleHandleW(nullptr), this));
}

PostedCalls::~PostedCalls() = default;

bool PostedCalls::on_window_thread() const {
    return GetCurrentThreadId() == thread_id_;
}

void PostedCalls::post(std::function<void()> call) {
    {
        const std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
    }
    // One message per call: a call may open a modal loop, and the calls after it must still
    // find their message.
    PostMessageW(window_.get(), k_run_posted, 0, 0);
}

// The lock is released before the call runs, so the call may post again without taking the
// non-recursive mutex twice. Other threads can also keep posting while it runs.
void PostedCalls::run_next() {
    std::function<void()> next;
    {
        const std::lock_guard lock(mutex_);
        if (calls_.empty()) return;
        next = std::move(calls_.front());
        calls_.pop_front();
    }
    next();
}

// A second request while one waits is ignored; the first call and its delay stand.
void PostedCalls::call_after(UINT milliseconds, std::function<void()> call) {
    if (timed_call_) return;
    timed_call_ = std::move(call);
    SetTimer(window_.get(), k_timer_id, milliseconds, nullptr);
}

// The timer repeats until it is killed. Clearing `timed_call_` before running lets the call
// schedule a new one.
void PostedCalls::run_timed() {
    KillTimer(window_.get(), k_timer_id);
    const std::function<void()> call = std::exchange(timed_call_, nullptr);
    if (call) call();
}

LRESULT CALLBACK PostedCalls::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // Until WM_NCCREATE stores the pointer, `self` is null and every message goes to
    // DefWindowProcW.
    auto* self = reinterpret_cast<PostedCalls*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == k_run_posted) {
        self->run_next();
        return 0;
    }
    if (self && message == WM_TIMER && wparam == k_timer_id) {
        self->run_timed();
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace gfx
