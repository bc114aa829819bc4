/*
 * Shows a unit's surface in an MDI child window. The constructor asks the MDI client to create the
 * window and passes this object in MDICREATESTRUCTW's lParam; procedure binds the HWND to it at
 * WM_NCCREATE and then routes every message to handle. refresh takes the surface's changed
 * rectangle and repaints it at once. paint copies the invalid band of rows straight from the
 * surface to the device and fills client area outside the surface with the button-face colour.
 * Mouse messages become the sink's event codes with key state and client coordinates, and the
 * mouse is captured from a press until no button is held.
 */
#include "gfx/win32/child_window.h"

#include <windowsx.h>

#include <algorithm>

#include "gfx/types.h"
#include "gfx/win32/text_conversion.h"
#include "gfx/win32/win32_handles.h"

namespace gfx {

namespace {

constexpr wchar_t k_class_name[] = L"PelidorChild";
// outer_size passes these same styles to AdjustWindowRectExForDpi, so the client area it computes
// matches the window that is created.
constexpr DWORD k_style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW;
constexpr DWORD k_ex_style = WS_EX_MDICHILD;

// Runs on every construction. Only the first RegisterClassExW of the class succeeds; later calls
// fail, their result is ignored, and the first registration stays.
void register_class(WNDPROC procedure) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    // Windows reports the second press of a double click only to a class that asks for it.
    window_class.style = CS_DBLCLKS;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = k_class_name;
    RegisterClassExW(&window_class);
}

// The surface's 0xFFRRGGBB words, rows top first, are a 32-bit top-down DIB as they are.
BITMAPINFO top_down_dib(int width, int rows) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height marks the DIB top-down, so the first row of the buffer is the top row on
    // screen.
    info.bmiHeader.biHeight = -rows;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace

int mouse_key_state(WPARAM flags) {
    int state = 0;
    if (flags & MK_LBUTTON) state |= k_key_left;
    if (flags & MK_RBUTTON) state |= k_key_right;
    if (flags & MK_MBUTTON) state |= k_key_middle;
    if (flags & MK_SHIFT) state |= k_key_shift;
    if (flags & MK_CONTROL) state |= k_key_ctrl;
    return state;
}

ChildWindow::ChildWindow(HWND mdi_client, std::shared_ptr<Surface> surface,
                         const std::string& title, MouseSink sink)
    : mdi_client_(mdi_client), surface_(std::move(surface)), sink_(std::move(sink)) {
    register_class(&ChildWindow::procedure);
    // window_ is still null here, so outer_size takes the MDI client's DPI.
    const SIZE size = outer_size();
    const std::wstring wide_title = to_wide(title);
    MDICREATESTRUCTW create{};
    create.szClass = k_class_name;
    create.szTitle = wide_title.c_str();
    create.hOwner = GetModuleHandleW(nullptr);
    create.x = 0;
    create.y = 0;
    create.cx = size.cx;
    create.cy = size.cy;
    create.style = k_style;
    // procedure reads this pointer back at WM_NCCREATE, so window_ is set before WM_MDICREATE
    // returns.
    create.lParam = reinterpret_cast<LPARAM>(this);
    window_ = reinterpret_cast<HWND>(
        SendMessageW(mdi_client_, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
    // When creation fails window_ stays null, and the destructor, refresh and fit_to_surface then
    // do nothing.
    if (!window_) return;
    // The program closes its units; the close box and Ctrl+F4 do nothing.
    EnableMenuItem(GetSystemMenu(window_, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    // Corrects the computed size with the borders and caption Windows actually drew.
    fit_to_surface();
}

ChildWindow::~ChildWindow() {
    if (!window_) return;
    // The pointer is cleared first, so messages sent while the window is torn down go to
    // DefMDIChildProcW and not to this object.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    SendMessageW(mdi_client_, WM_MDIDESTROY, reinterpret_cast<WPARAM>(window_), 0);
}

void ChildWindow::set_title(const std::string& title) {
    SetWindowTextW(window_, to_wide(title).c_str());
}

SIZE ChildWindow::outer_size() const {
    const UINT dpi = GetDpiForWindow(window_ ? window_ : mdi_client_);
    RECT rect{0, 0, surface_->width(), surface_->height()};
    AdjustWindowRectExForDpi(&rect, k_style, FALSE, k_ex_style, dpi);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

void ChildWindow::fit_to_surface() {
    if (!window_ || IsIconic(window_) || IsZoomed(window_)) return;
    // Measured on the window itself, so the caption and borders are what Windows drew.
    RECT outer{};
    RECT client{};
    GetWindowRect(window_, &outer);
    GetClientRect(window_, &client);
    // The frame's thickness is the outer size minus the client size. An outer width of 656 around
    // a client width of 640, with a surface 800 wide, gives 816.
    const int width = (outer.right - outer.left) - client.right + surface_->width();
    const int height = (outer.bottom - outer.top) - client.bottom + surface_->height();
    SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ChildWindow::refresh() {
    const Surface::Changes changes = surface_->take_changes();
    // An unchanged generation means nothing new arrived. A new generation is remembered before the
    // empty-area and no-window checks, so those changes are not taken up again.
    if (changes.generation == requested_generation_) return;
    requested_generation_ = changes.generation;
    if (changes.area.empty() || !window_) return;
    // Only the changed rectangle is painted, and before this returns rather than at the next
    // turn of the message loop: a bar that turns green right after a new frame does not wait
    // behind another copy of the whole window.
    const RECT area{changes.area.x1, changes.area.y1, changes.area.x2 + 1, changes.area.y2 + 1};
    RedrawWindow(window_, &area, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // Sends batched GDI calls out now rather than at some later GDI call.
    GdiFlush();
}

void ChildWindow::paint() {
    const PaintSession session(window_);
    const RECT& area = session.area();
    RECT client{};
    GetClientRect(window_, &client);
    surface_->read([&](const uint32_t* pixels, int width, int height) {
        // The invalid rectangle is clamped to the surface, so a paint of area beyond the surface
        // copies no pixels.
        const int top = std::clamp(static_cast<int>(area.top), 0, height);
        const int bottom = std::clamp(static_cast<int>(area.bottom), 0, height);
        const int left = std::clamp(static_cast<int>(area.left), 0, width);
        const int right = std::clamp(static_cast<int>(area.right), 0, width);
        if (top < bottom && left < right) {
            // The band of rows to paint, as a DIB of its own.
            const int rows = bottom - top;
            // The DIB is the full surface width but only the band's rows high, starting at row
            // `top`; the source x of `left` picks the columns.
            const BITMAPINFO info = top_down_dib(width, rows);
            SetDIBitsToDevice(session.dc(), left, top, static_cast<DWORD>(right - left),
                              static_cast<DWORD>(rows), left, 0, 0, static_cast<UINT>(rows),
                              pixels + static_cast<std::size_t>(top) * width, &info,
                              DIB_RGB_COLORS);
        }
        // A window tiled larger than its surface shows the background beside and below it.
        const HBRUSH background = GetSysColorBrush(COLOR_BTNFACE);
        // `beside` covers the full client height right of the surface. `below` covers only the
        // width up to the narrower of surface and client, so the two fills never overlap.
        const RECT beside{width, 0, client.right, client.bottom};
        const RECT below{0, height, std::min<LONG>(width, client.right), client.bottom};
        if (beside.left < beside.right) FillRect(session.dc(), &beside, background);
        if (below.top < below.bottom) FillRect(session.dc(), &below, background);
    });
}

void ChildWindow::deliver(int event, WPARAM wparam, LPARAM lparam) {
    // The buttons stay with this window from a press to the last release, also outside it.
    if (event & (k_left_down | k_right_down | k_left_double | k_right_double)) {
        SetCapture(window_);
    } else if ((wparam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0 && GetCapture() == window_) {
        ReleaseCapture();
    }
    // GET_X_LPARAM keeps the sign, so a captured mouse left of or above the window arrives with
    // negative positions.
    if (sink_) sink_(event, mouse_key_state(wparam), GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam));
}

LRESULT ChildWindow::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_PAINT:
            paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // WM_PAINT covers the whole client area
        case WM_LBUTTONDOWN:
            deliver(k_left_down, wparam, lparam);
            return 0;
        case WM_LBUTTONUP:
            deliver(k_left_up, wparam, lparam);
            return 0;
        case WM_LBUTTONDBLCLK:
            deliver(k_left_double, wparam, lparam);
            return 0;
        case WM_RBUTTONDOWN:
            deliver(k_right_down, wparam, lparam);
            return 0;
        case WM_RBUTTONUP:
            deliver(k_right_up, wparam, lparam);
            return 0;
        case WM_RBUTTONDBLCLK:
            deliver(k_right_double, wparam, lparam);
            return 0;
        case WM_MOUSEMOVE:
            deliver(k_mouse_move, wparam, lparam);
            return 0;
        // Swallowed, so neither Ctrl+F4 nor the grayed close box destroys the unit's window.
        case WM_CLOSE:
            return 0;
        default:
            // An MDI child's unhandled messages must go to DefMDIChildProcW for activation,
            // maximizing and the system menu to work.
            return DefMDIChildProcW(window_, message, wparam, lparam);
    }
}

LRESULT CALLBACK ChildWindow::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        // For an MDI child, lpCreateParams points at the MDICREATESTRUCTW built in the
        // constructor, whose lParam holds the object.
        const auto* mdi = static_cast<const MDICREATESTRUCTW*>(create->lpCreateParams);
        auto* self = reinterpret_cast<ChildWindow*>(mdi->lParam);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<ChildWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // WM_NCDESTROY is the last message; the pointer is cleared, but this message still reaches
    // handle.
    if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    // Messages before WM_NCCREATE, or after the destructor cleared the pointer, get default
    // handling.
    if (!self) return DefMDIChildProcW(window, message, wparam, lparam);
    return self->handle(message, wparam, lparam);
}

}  // namespace gfx
