/*
 * Creates and drives the program's top-level MDI frame. The constructor creates the window with
 * this object as its create parameter; procedure binds the two at WM_NCCREATE, and WM_CREATE then
 * makes the MDICLIENT that holds the unit windows. Menu items get command ids offset from
 * k_first_command by their position, and WM_COMMAND maps ids back to positions for on_command.
 * Close requests and DPI changes go to the other handlers. Messages the frame does not consume
 * pass to DefFrameProcW with the MDI client.
 */
#include "gfx/win32/frame_window.h"

#include <algorithm>

#include "gfx/win32/text_conversion.h"

namespace gfx {

namespace {

constexpr wchar_t k_class_name[] = L"PelidorFrame";
constexpr DWORD k_style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// Menu commands have ids from here on; MDI children's ids start far above them.
constexpr UINT k_first_command = 100;
constexpr UINT k_first_child = 0xFF00;
constexpr int k_program_icon = 1;

// The class icons are loaded at the system DPI, once, at registration.
void register_class(WNDPROC procedure) {
    const UINT dpi = GetDpiForSystem();
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof(window_class);
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A class names a system colour as its brush by the colour index plus one.
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    window_class.hIcon = program_icon(SM_CXICON, dpi);
    window_class.hIconSm = program_icon(SM_CXSMICON, dpi);
    window_class.lpszClassName = k_class_name;
    RegisterClassExW(&window_class);
}

}  // namespace

// With LR_SHARED the system owns the loaded icon. When the resource is missing, the stock
// application icon is used instead.
HICON program_icon(int size_metric, UINT dpi) {
    const int size = GetSystemMetricsForDpi(size_metric, dpi);
    const HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(k_program_icon),
                                   IMAGE_ICON, size, size, LR_SHARED);
    if (icon) return static_cast<HICON>(icon);
    return LoadIconW(nullptr, IDI_APPLICATION);
}

FrameWindow::FrameWindow(const std::wstring& title, Handlers handlers)
    : handlers_(std::move(handlers)) {
    register_class(&FrameWindow::procedure);
    // The handle is not taken from the return value: procedure sets window_ and the user-data
    // pointer during this call, at WM_NCCREATE.
    CreateWindowExW(0, k_class_name, title.c_str(), k_style, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr),
                    this);
}

FrameWindow::~FrameWindow() {
    if (!window_) return;
    // Cleared first, so messages sent during DestroyWindow get default handling rather than
    // reaching this object.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
}

std::wstring FrameWindow::title() const {
    const int length = GetWindowTextLengthW(window_);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window_, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(copied, 0)));
    return text;
}

void FrameWindow::set_title(const std::wstring& title) {
    SetWindowTextW(window_, title.c_str());
}

void FrameWindow::set_menu(std::vector<MenuItem> items) {
    // Items with equal positions keep their given order. The position also fixes the command id:
    // position 3 gets id 103.
    std::stable_sort(items.begin(), items.end(),
                     [](const MenuItem& a, const MenuItem& b) { return a.position < b.position; });
    const HMENU bar = CreateMenu();
    for (const MenuItem& item : items) {
        if (item.flags & k_menu_separator) {
            AppendMenuW(bar, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        UINT flags = MF_STRING;
        // Grayed and disabled items both become MF_GRAYED, dimmed and not selectable.
        if (item.flags & (k_menu_grayed | k_menu_disabled)) flags |= MF_GRAYED;
        if (item.flags & k_menu_checked) flags |= MF_CHECKED;
        AppendMenuW(bar, flags, k_first_command + static_cast<UINT>(item.position),
                    to_wide(item.text).c_str());
    }
    // The new bar is attached before the old one is destroyed, so the window never holds a
    // destroyed menu.
    const HMENU previous = GetMenu(window_);
    SetMenu(window_, bar);
    if (previous) DestroyMenu(previous);
    // Without DrawMenuBar the changed bar would not show until the frame's non-client area is next
    // redrawn.
    DrawMenuBar(window_);
}

void FrameWindow::grow_to_hold(SIZE child_size) {
    if (IsIconic(window_) || IsZoomed(window_)) return;
    // The frame's own parts around the MDI client's inside, measured as Windows drew them at
    // the present scale: title, menu bar, borders and the client's edge.
    RECT outer{};
    RECT inside{};
    GetWindowRect(window_, &outer);
    GetClientRect(mdi_client_, &inside);
    const LONG width = outer.right - outer.left;
    const LONG height = outer.bottom - outer.top;
    // A frame 800 wide whose MDI client is 780 inside spends 20 on its own parts, so a child 900
    // wide needs 920.
    const LONG needed_width = width - inside.right + child_size.cx;
    const LONG needed_height = height - inside.bottom + child_size.cy;
    // The frame only grows: each side keeps at least its present size.
    if (needed_width <= width && needed_height <= height) return;
    SetWindowPos(window_, nullptr, 0, 0, std::max(width, needed_width),
                 std::max(height, needed_height), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT FrameWindow::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_CREATE: {
            CLIENTCREATESTRUCT client{};
            client.idFirstChild = k_first_child;
            mdi_client_ =
                CreateWindowExW(WS_EX_CLIENTEDGE, L"MDICLIENT", nullptr,
                                WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE,
                                0, 0, 0, 0, window_, nullptr, GetModuleHandleW(nullptr), &client);
            // Returning -1 from WM_CREATE makes CreateWindowExW fail when the MDI client could not
            // be made.
            return mdi_client_ ? 0 : -1;
        }
        case WM_COMMAND: {
            const UINT id = LOWORD(wparam);
            // A menu sends 0 in the high word. Ids from k_first_child up belong to MDI children
            // and go on to DefFrameProcW.
            if (HIWORD(wparam) == 0 && id > k_first_command && id < k_first_child) {
                if (handlers_.on_command)
                    handlers_.on_command(static_cast<int>(id - k_first_command));
                return 0;
            }
            break;
        }
        case WM_CLOSE:
            // The frame is not destroyed here; what happens is left to on_close.
            if (handlers_.on_close) handlers_.on_close();
            return 0;
        case WM_DPICHANGED: {
            // lparam points at the rectangle Windows suggests for the new DPI; applying it keeps
            // the frame sized for the new scale.
            const auto* suggested = reinterpret_cast<const RECT*>(lparam);
            SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            if (handlers_.on_scale_changed) handlers_.on_scale_changed();
            return 0;
        }
        default:
            break;
    }
    // DefFrameProcW, given the MDI client, handles MDI's share of the frame's messages, such as
    // resizing the client with the frame.
    return DefFrameProcW(window_, mdi_client_, message, wparam, lparam);
}

LRESULT CALLBACK FrameWindow::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        // A plain top-level window's lpCreateParams is the last argument of CreateWindowExW, the
        // object itself.
        auto* self = static_cast<FrameWindow*>(create->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<FrameWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // WM_NCDESTROY is the last message; the pointer is cleared, but this message still reaches
    // handle.
    if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    // Messages before WM_NCCREATE, or after the destructor cleared the pointer, get
    // DefWindowProcW.
    if (!self) return DefWindowProcW(window, message, wparam, lparam);
    return self->handle(message, wparam, lparam);
}

}  // namespace gfx
