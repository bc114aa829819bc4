// The program's end on the Win32 platform: stopping in the three exit modes, the fatal report
// and the end of the process, which no destructor, thread join or DLL detach may delay.
#include <cstdio>
#include <iostream>

#include "gfx/win32/frame_window.h"
#include "gfx/win32/text_conversion.h"
#include "gfx/win32/win32_platform.h"

namespace gfx {

void Win32Platform::stop_program() {
    // A fatal report in progress decides the exit status.
    if (ending_.load()) {
        if (!on_window_thread()) park_forever();
        end_process(1);
    }
    if (exit_mode() == 2) end_process(0);
    keep_windows_until_closed();
}

void Win32Platform::keep_windows_until_closed() {
    // The windows outlive the program until the user closes the frame, which ends the
    // process; in mode 1 the user is asked first whether to close them now.
    const bool ask = exit_mode() == 1;
    post([this, ask] {
        finished_ = true;
        const std::wstring title = frame_->title() + L" - finished";
        frame_->set_title(title);
        if (!ask) return;
        const int answer =
            MessageBoxW(frame_->window(), L"The program has ended.\nClose its windows?",
                        title.c_str(), MB_YESNO | MB_ICONQUESTION);
        if (answer == IDYES) end_process(0);
    });
    if (!on_window_thread()) park_forever();
    // Called from a window callback: keep serving the windows from here.
    run_window_loop();
    end_process(0);
}

void Win32Platform::report_fatal(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    if (ending_.exchange(true)) {
        // Another report is being shown; it ends the process.
        if (!on_window_thread()) park_forever();
        end_process(1);
    }
    if (on_window_thread()) show_fatal_and_end(message);
    post([this, message] { show_fatal_and_end(message); });
    park_forever();
}

// The fatal notice a platform starts with: an error message box, waited for.
void Win32Platform::show_fatal_box(const std::string& message) {
    MessageBoxW(frame_->window(), to_wide(message).c_str(), frame_->title().c_str(),
                MB_OK | MB_ICONERROR);
}

void Win32Platform::show_fatal_and_end(const std::string& message) {
    if (fatal_notice_) fatal_notice_(message);
    end_process(1);
}

void Win32Platform::end_process(int status) {
    // The windows are not hidden first: the end of the process takes them all off the screen
    // at once, while a hide may wait for the window manager (under Wine without one, two
    // seconds per window) and keep the process alive that long.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    // No static destructors, thread joins or DLL detach notices: the other thread may be
    // anywhere, holding any lock.
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    park_forever();
}

void Win32Platform::park_forever() {
    for (;;) Sleep(INFINITE);
}

}  // namespace gfx
