#pragma once

#include <atomic>
#include <chrono>
#include <thread>

#include "gfx/win32/win32_platform.h"
#include "window_thread.h"

namespace win32_test {

// The pointer on the middle of a window's client area, with its frame in front, so injected
// presses go to it; back where it was when this goes, so the tests after it find the pointer
// where they would without it.
class PointerOnWindow {
  public:
    PointerOnWindow(WindowThread& window, HWND frame, HWND target) {
        GetCursorPos(&before_);
        window.run([frame] { SetForegroundWindow(frame); });
        RECT client{};
        GetClientRect(target, &client);
        POINT middle{client.right / 2, client.bottom / 2};
        ClientToScreen(target, &middle);
        SetCursorPos(middle.x, middle.y);
    }
    ~PointerOnWindow() { SetCursorPos(before_.x, before_.y); }
    PointerOnWindow(const PointerOnWindow&) = delete;
    PointerOnWindow& operator=(const PointerOnWindow&) = delete;

  private:
    POINT before_{};
};

// Injects one button transition (MOUSEEVENTF_LEFTDOWN, ...) at the pointer, as a hand would.
inline bool inject(DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    return SendInput(1, &input, sizeof(input)) == 1;
}

// Holds the window thread from when it is started until a button message waits in that
// thread's queue (at most 5 s), so the message is handled later than its input came. Windows
// queues the message only after the low-level mouse hooks have seen the input.
class HeldWindowThread {
  public:
    explicit HeldWindowThread(gfx::Win32Platform& platform) : platform_(platform) {
        platform_.post_to_window_thread([this] {
            holding_.store(true);
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while ((HIWORD(GetQueueStatus(QS_MOUSEBUTTON)) & QS_MOUSEBUTTON) == 0 &&
                   std::chrono::steady_clock::now() < give_up) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            released_at_.store(platform_.clock_seconds());
        });
        while (!holding_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~HeldWindowThread() {
        while (released_at_.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    HeldWindowThread(const HeldWindowThread&) = delete;
    HeldWindowThread& operator=(const HeldWindowThread&) = delete;
    // When the window thread went on, on the program's clock; 0 while it is held.
    double released_at() const { return released_at_.load(); }

  private:
    gfx::Win32Platform& platform_;
    std::atomic<bool> holding_{false};
    std::atomic<double> released_at_{0};
};

}  // namespace win32_test
