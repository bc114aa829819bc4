// The Win32 platform's frame window and menus, the clock, the pauses and tones, the local date
// and time, the dialog, and the window loop. What it presents is in win32_presenter.cpp, the
// program's end in win32_program_end.cpp.
#include "gfx/win32/win32_platform.h"

#include <algorithm>
#include <memory>

#include "gfx/completion.h"
#include "gfx/tone.h"
#include "gfx/win32/child_window.h"
#include "gfx/win32/dialog_window.h"
#include "gfx/win32/frame_window.h"
#include "gfx/win32/text_conversion.h"

namespace gfx {

namespace {

constexpr int k_program_icon = 1;

// The frame's title: the program's file name without folder and extension, as the Linux
// program shows its own.
std::wstring program_title() {
    std::wstring path(MAX_PATH, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), MAX_PATH);
    path.resize(length);
    const std::size_t slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of(L'.');
    if (dot != std::wstring::npos && dot > 0) name.resize(dot);
    return name;
}

bool has_program_icon() {
    return FindResourceW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(k_program_icon),
                         RT_GROUP_ICON) != nullptr;
}

}  // namespace

Win32Platform::Win32Platform() : input_event_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    frame_ = std::make_unique<FrameWindow>(
        program_title(), FrameWindow::Handlers{[this] { close_frame(); },
                                               [this](int position) { choose_menu(position); },
                                               [this] { scale_changed(); }});
    fatal_notice_ = [this](const std::string& message) { show_fatal_box(message); };
}

Win32Platform::~Win32Platform() {
    children_.clear();
    frame_.reset();
}

void Win32Platform::show_frame() {
    update_menu_bar();
    ShowWindow(frame_->window(), SW_SHOW);
    UpdateWindow(frame_->window());
}

void Win32Platform::update_menu_bar() {
    frame_->set_menu(menu_items());
}

void Win32Platform::run_window_loop() {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (TranslateMDISysAccel(frame_->mdi_client(), &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void Win32Platform::quit_window_loop() {
    post([] { PostQuitMessage(0); });
}

// Closing the frame acts as the first menu command, the program's "Exit"; without menu
// commands, or once the program has stopped, it ends the process.
void Win32Platform::close_frame() {
    if (finished_ || menu_items().empty()) end_process(0);
    choose_menu(1);
}

void Win32Platform::set_frame_geometry(int x, int y, int height, int width) {
    on_window([this, x, y, height, width] {
        // The values are device pixels of the whole window, title and border included.
        SetWindowPos(frame_->window(), nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
        fit_frame_to_children();
    });
}

void Win32Platform::fit_frame_to_children() {
    SIZE largest{0, 0};
    for (const auto& [unit, child] : children_) {
        const SIZE size = child->outer_size();
        largest.cx = std::max(largest.cx, size.cx);
        largest.cy = std::max(largest.cy, size.cy);
    }
    if (largest.cx > 0) frame_->grow_to_hold(largest);
}

// The caption, borders and menu bar took the new scale; the children keep their surfaces 1:1,
// so each takes the outer size that holds its surface now, and the frame grows to hold them.
void Win32Platform::scale_changed() {
    for (const auto& [unit, child] : children_) child->fit_to_surface();
    fit_frame_to_children();
}

void Win32Platform::show_about() {
    post([this] {
        const std::wstring caption = L"About " + frame_->title();
        const std::wstring text = with_crlf_breaks(to_wide(about_text()));
        MSGBOXPARAMSW box{};
        box.cbSize = sizeof(box);
        // Owned by the frame: modal for the windows; the program thread is not involved.
        box.hwndOwner = frame_->window();
        box.hInstance = GetModuleHandleW(nullptr);
        box.lpszText = text.c_str();
        box.lpszCaption = caption.c_str();
        box.dwStyle = MB_OK | (has_program_icon() ? MB_USERICON : MB_ICONINFORMATION);
        box.lpszIcon = MAKEINTRESOURCEW(k_program_icon);
        MessageBoxIndirectW(&box);
    });
}

void Win32Platform::tile_children() {
    post([this] { SendMessageW(frame_->mdi_client(), WM_MDITILE, MDITILE_VERTICAL, 0); });
}

double Win32Platform::clock_seconds() {
    return clock_.seconds();
}

std::optional<double> Win32Platform::press_moment(int event) {
    return press_timer_.moment(event, static_cast<uint32_t>(GetMessageTime()));
}

void Win32Platform::sleep_ms(int milliseconds) {
    present_finished_picture();
    if (milliseconds > 0) clock_.sleep_until(clock_.seconds() + milliseconds / 1000.0);
}

void Win32Platform::wait_for_input(int timeout_ms) {
    present_finished_picture();
    if (timeout_ms > 0) {
        clock_.wait_until(input_event_.get(), clock_.seconds() + timeout_ms / 1000.0);
    }
    ResetEvent(input_event_.get());
}

void Win32Platform::input_arrived() {
    SetEvent(input_event_.get());
}

void Win32Platform::beep(int frequency, int duration_ms) {
    present_finished_picture();
    play_tone(frequency, duration_ms);
}

LocalDate Win32Platform::local_date() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return LocalDate{now.wYear, now.wMonth, now.wDay};
}

LocalTime Win32Platform::local_time() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return LocalTime{now.wHour, now.wMinute, now.wSecond, now.wMilliseconds / 10};
}

void Win32Platform::run_dialog(Dialog& dialog) {
    if (dialog.exited()) return;
    if (on_window_thread()) {
        show_dialog(dialog);
        return;
    }
    const auto done = std::make_shared<Completion>();
    post([this, &dialog, done] {
        show_dialog(dialog);
        done->signal();
    });
    done->wait();
}

void Win32Platform::show_dialog(Dialog& dialog) {
    // A dialog that cannot be made would leave the program waiting for input nobody can give.
    if (!run_dialog_window(frame_->window(), dialog, dialog_observer_)) {
        report_fatal("The dialog \"" + dialog.layout().title + "\" could not be shown.");
    }
}

void Win32Platform::set_dialog_observer(std::function<void(HWND)> opened) {
    on_window([this, opened = std::move(opened)] { dialog_observer_ = opened; });
}

void Win32Platform::set_fatal_notice(FatalNotice notice) {
    fatal_notice_ = std::move(notice);
}

HWND Win32Platform::frame() const {
    return frame_->window();
}

HWND Win32Platform::mdi_client() const {
    return frame_->mdi_client();
}

void Win32Platform::on_window(std::function<void()> call) {
    if (on_window_thread()) {
        call();
    } else {
        post(std::move(call));
    }
}

}  // namespace gfx
