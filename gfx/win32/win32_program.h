#pragma once

#include <functional>

#include "gfx/canvas.h"

namespace gfx {

// Runs the program in Win32 windows: makes the platform and its frame on this thread, which
// becomes the window thread; calls the start-up hook there; shows the frame with the menu bar
// the hook built; runs the program on a thread of its own while this thread serves the
// windows. The process ends through the platform: when the program returns or calls
// stop_program (status 0), or through report_fatal (status 1; an exception that escapes the
// program is reported that way). Does not return.
[[noreturn]] void run_win32_program(const std::function<bool(Canvas&)>& startup_hook,
                                    const std::function<void(Canvas&)>& program);

}  // namespace gfx
