#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "gfx/surface.h"

namespace gfx {

// The MDI child window of one unit: shows its surface at one surface pixel per device pixel
// from the top-left corner of its client area, whatever the monitor's scale; area beyond the
// surface shows the window background. Mouse presses and releases of both buttons, double
// clicks (which Windows sends in place of the second press) and moves go to the sink with the
// key state after the event and the position in surface pixels. The user cannot close it: the
// program closes its units.
//
// Window thread only.
class ChildWindow {
  public:
    using MouseSink = std::function<void(int event, int key_state, int x, int y)>;

    ChildWindow(HWND mdi_client, std::shared_ptr<Surface> surface, const std::string& title,
                MouseSink sink);
    ~ChildWindow();
    ChildWindow(const ChildWindow&) = delete;
    ChildWindow& operator=(const ChildWindow&) = delete;

    HWND window() const { return window_; }
    const std::shared_ptr<Surface>& surface() const { return surface_; }
    void set_title(const std::string& title);
    // Paints what changed on the surface since the last refresh, before it returns.
    void refresh();
    // Sizes the window so that its client area is the surface, at the window's present DPI.
    void fit_to_surface();
    // The size of the whole window whose client area is the surface.
    SIZE outer_size() const;

  private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
    void paint();
    void deliver(int event, WPARAM wparam, LPARAM lparam);

    HWND mdi_client_;
    HWND window_ = nullptr;
    std::shared_ptr<Surface> surface_;
    MouseSink sink_;
    uint64_t requested_generation_ = 0;
};

// Key-state bits of a mouse message's MK_* flags: the buttons held after it and Shift, Ctrl.
int mouse_key_state(WPARAM flags);

}  // namespace gfx
