#pragma once

#include <functional>

#include "gfx/canvas.h"

namespace gfx {

// Runs the program on the platform this build has (the Qt window on Linux, Win32 windows on
// Windows): the start-up hook on the window thread, then the program on a thread of its own.
// The process ends through the platform. Does not return.
[[noreturn]] void run_program(int argc, char** argv,
                              const std::function<bool(Canvas&)>& startup_hook,
                              const std::function<void(Canvas&)>& program);

}  // namespace gfx
