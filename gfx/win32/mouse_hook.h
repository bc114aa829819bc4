#pragma once

#include <windows.h>

#include <thread>

#include "gfx/win32/press_stamps.h"

namespace gfx {

// A low-level mouse hook on a thread of its own, which stamps every press and release of a
// button with the performance counter as Windows hands the input over, before it becomes a
// window message, and adds it to the stamps. Input that a program injected is stamped too.
//
// Windows calls a low-level hook on the thread that installed it, through that thread's
// message queue, and holds the input until the hook returns: the thread does nothing but serve
// the hook, at a high priority, so the stamp is taken at once whatever the window thread or
// the program thread are doing. Installed while this lives; when it cannot be installed,
// presses have no stamps.
class MouseHook {
  public:
    explicit MouseHook(PressStamps& stamps);
    ~MouseHook();
    MouseHook(const MouseHook&) = delete;
    MouseHook& operator=(const MouseHook&) = delete;

    bool installed() const { return installed_; }

  private:
    void serve(PressStamps& stamps, HANDLE ready);

    DWORD thread_id_ = 0;
    bool installed_ = false;
    std::thread thread_;
};

}  // namespace gfx
