#include "gfx/win32/win32_program.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cstdlib>

#include "gfx/run_program.h"
#include "gfx/win32/timer_resolution.h"
#include "gfx/win32/win32_platform.h"

namespace gfx {

void run_win32_program(const std::function<bool(Canvas&)>& startup_hook,
                       const std::function<void(Canvas&)>& program) {
    // Both never destroyed: the process ends while the program thread may still use them.
    new MillisecondTimerResolution;
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    auto* platform = new Win32Platform;
    // The hook builds the menus; the platform makes none of its own, whatever the hook returns.
    if (startup_hook) startup_hook(platform->canvas());
    platform->show_frame();

    start_program_thread(*platform, program);

    platform->run_window_loop();
    // The loop only ends when the platform quits it.
    std::fflush(nullptr);
    std::_Exit(0);
}

void run_program(int, char**, const std::function<bool(Canvas&)>& startup_hook,
                 const std::function<void(Canvas&)>& program) {
    run_win32_program(startup_hook, program);
}

}  // namespace gfx
