#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>

#include "gfx/win32/win32_handles.h"

namespace gfx {

// Calls handed from any thread to the window thread, run there in the order posted.
//
// Each call is queued under a lock and announced by a message to a message-only window of
// the window thread. A message to a window, unlike a thread message, is dispatched by every
// message loop of the thread, the modal loops of dialogs and message boxes included, so calls
// keep running while such a box is open.
//
// Also a one-shot timer for the window thread (call_after), on the same window.
//
// Make it on the window thread; it lives as long as that thread serves windows.
class PostedCalls {
  public:
    PostedCalls();
    ~PostedCalls();
    PostedCalls(const PostedCalls&) = delete;
    PostedCalls& operator=(const PostedCalls&) = delete;

    void post(std::function<void()> call);
    // True on the thread that made this: the window thread.
    bool on_window_thread() const;
    // Runs `call` on the window thread once `milliseconds` have passed, unless a call is
    // already waiting for its time; window thread only.
    void call_after(UINT milliseconds, std::function<void()> call);
    bool call_waiting() const { return timed_call_ != nullptr; }

  private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void run_next();
    void run_timed();

    const DWORD thread_id_;
    UniqueWindow window_;
    std::mutex mutex_;
    std::deque<std::function<void()>> calls_;
    std::function<void()> timed_call_;  // window thread only
};

}  // namespace gfx
