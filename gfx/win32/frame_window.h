#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "gfx/platform.h"

namespace gfx {

// The program's main window: the commands on its menu bar, the MDI client that holds the
// child windows, the program's icon. Closing it (close box, Alt+F4, the system menu) calls
// `on_close` and leaves the window as it is; a menu command calls `on_command` with its
// position; a move to a monitor of another scale calls `on_scale_changed` once the window has
// taken the size Windows suggests.
//
// Window thread only.
class FrameWindow {
  public:
    struct Handlers {
        std::function<void()> on_close;
        std::function<void(int position)> on_command;
        std::function<void()> on_scale_changed;
    };

    FrameWindow(const std::wstring& title, Handlers handlers);
    ~FrameWindow();
    FrameWindow(const FrameWindow&) = delete;
    FrameWindow& operator=(const FrameWindow&) = delete;

    HWND window() const { return window_; }
    HWND mdi_client() const { return mdi_client_; }
    std::wstring title() const;
    void set_title(const std::wstring& title);

    // Makes the menu bar from the items, in the order of their positions.
    void set_menu(std::vector<MenuItem> items);
    // Grows the window, where it is smaller, so its MDI client shows `child_size` (a child
    // window's outer size) whole from its top-left corner.
    void grow_to_hold(SIZE child_size);

  private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);

    Handlers handlers_;
    HWND window_ = nullptr;
    HWND mdi_client_ = nullptr;
};

// The program's icon (resource 1 of the program) at the size of the metric for the DPI, or
// Windows' application icon when the program has none; shared, never destroyed.
HICON program_icon(int size_metric, UINT dpi);

}  // namespace gfx
