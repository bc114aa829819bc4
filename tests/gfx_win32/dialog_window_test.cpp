/*
 * Tests the Win32 window built for the parameters dialog by driving it with window messages the
 * way a user would. ShownDialog loads the template into a gfx::Dialog record, presets two field
 * texts and installs routines for Begin and Exit that record each activation. It then runs
 * run_dialog on its own program thread and learns the window handle through the platform's dialog
 * observer. The tests check the layout against dialog units, which keys activate which controls,
 * that field texts are copied into the record, digit-only filtering of typed and pasted text, and
 * a refusal that keeps the dialog open.
 */
#include "gfx/win32/dialog_window.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "gfx/win32/text_conversion.h"
#include "params/dialog_template.h"
#include "window_thread.h"

namespace {

using win32_test::WindowThread;

constexpr int k_distance = params::k_distance_field;
constexpr int k_volume = params::k_volume_field;

// Reads at most 255 characters, so longer texts are cut before the UTF-8 conversion.
std::string text_of(HWND window) {
    wchar_t text[256]{};
    GetWindowTextW(window, text, 256);
    return gfx::to_utf8(text);
}

// The parameters dialog shown by the platform while the program thread waits in run_dialog,
// as the program shows it; the test drives it through its window like a user.
class ShownDialog {
  public:
    explicit ShownDialog(WindowThread& window)
        : window_(window), dialog_(*params::find_dialog_template(params::k_parameters_dialog_id)) {
        dialog_.set_text(k_distance, "200.000");
        // The five leading spaces are kept; the refusal test later expects all 7 characters to be
        // selected.
        dialog_.set_text(k_volume, "     10");
        // Begin records its id, then refuses the volume field while refusals_left is positive,
        // which leaves the dialog open. Only when no refusals remain does it exit.
        dialog_.set_routine(params::k_begin_button, [this](gfx::Dialog& dialog, int id, int) {
            activated.push_back(id);
            if (refusals_left > 0) {
                --refusals_left;
                dialog.refuse(k_volume, "Volume of training is missing");
                return;
            }
            dialog.exit();
        });
        dialog_.set_routine(params::k_exit_button, [this](gfx::Dialog& dialog, int id, int) {
            activated.push_back(id);
            dialog.exit();
        });
    }
    // If the program thread is still inside run_dialog, closing the window lets it return;
    // otherwise the join would wait forever.
    ~ShownDialog() {
        if (program_.joinable()) {
            if (IsWindow(handle)) PostMessageW(handle, WM_CLOSE, 0, 0);
            program_.join();
        }
    }

    // The observer is installed before the thread starts so the dialog's creation cannot be
    // missed. It is cleared afterwards because the lambda holds a local promise by reference, and
    // a second set_value would throw.
    void show() {
        std::promise<HWND> opened;
        std::future<HWND> shown = opened.get_future();
        window_.platform().set_dialog_observer(
            [&opened](HWND dialog) { opened.set_value(dialog); });
        program_ = std::thread([this] { window_.platform().run_dialog(dialog_); });
        handle = shown.get();
        window_.platform().set_dialog_observer({});
    }
    // Waits until the program thread is back from run_dialog.
    void wait_ended() {
        if (program_.joinable()) program_.join();
    }
    HWND item(int id) const { return GetDlgItem(handle, id); }
    // Gives the control the focus, as Tab or a click would.
    void focus(int id) const {
        // A TRUE lParam makes WM_NEXTDLGCTL treat wParam as the control's handle rather than as a
        // direction.
        SendMessageW(handle, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(item(id)), TRUE);
    }
    // A key pressed while the control has the focus, through the dialog's own message loop.
    void key(int id, WPARAM key) const {
        // Posting rather than sending routes the keys through the dialog's message loop, where
        // Return and Escape become commands. The key-up lParam carries a repeat count of 1 plus
        // the previous-state and transition bits.
        PostMessageW(item(id), WM_KEYDOWN, key, 1);
        PostMessageW(item(id), WM_KEYUP, key, 0xC0000001);
    }

    gfx::Dialog& record() { return dialog_; }

    // Set by show once the dialog exists. activated lists the ids of the controls whose routines
    // ran, in order.
    HWND handle = nullptr;
    std::vector<int> activated;
    int refusals_left = 0;

  private:
    WindowThread& window_;
    gfx::Dialog dialog_;
    std::thread program_;
};

GTEST_TEST(Win32DialogWindow, IsBuiltFromTheTemplateAtItsDialogUnits) {
    WindowThread window;
    window.run([&] { window.platform().show_frame(); });
    ShownDialog shown(window);
    shown.show();
    const gfx::DialogTemplate layout = shown.record().layout();
    EXPECT_EQ(text_of(shown.handle), layout.title);

    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HGDIOBJ>(SendMessageW(shown.handle, WM_GETFONT, 0, 0)),
               sizeof(font), &font);
    EXPECT_STREQ(font.lfFaceName, L"MS Sans Serif");

    int labels = 0;
    for (HWND child = GetWindow(shown.handle, GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t class_name[16]{};
        GetClassNameW(child, class_name, 16);
        labels += lstrcmpiW(class_name, L"Static") == 0;
    }
    // Counts the child windows of class Static, which are the template's labels.
    EXPECT_EQ(labels, 15);

    for (const gfx::ControlTemplate& control : layout.controls) {
        if (control.id == -1) continue;  // labels may run on past their box
        SCOPED_TRACE(control.id);
        const HWND item = shown.item(control.id);
        ASSERT_NE(item, nullptr);
        // The dialog manager converts the position and the size each on its own.
        RECT position{control.x, control.y, 0, 0};
        RECT size{0, 0, control.width, control.height};
        MapDialogRect(shown.handle, &position);
        MapDialogRect(shown.handle, &size);
        RECT actual{};
        GetWindowRect(item, &actual);
        // Two points convert both corners of the screen rectangle into the dialog's client
        // coordinates.
        MapWindowPoints(nullptr, shown.handle, reinterpret_cast<POINT*>(&actual), 2);
        EXPECT_EQ(actual.left, position.left);
        EXPECT_EQ(actual.top, position.top);
        EXPECT_EQ(actual.right - actual.left, size.right);
        EXPECT_EQ(actual.bottom - actual.top, size.bottom);
        if (control.kind == gfx::ControlKind::edit) {
            const LONG_PTR style = GetWindowLongPtrW(item, GWL_STYLE);
            EXPECT_EQ((style & ES_NUMBER) != 0, control.digits_only);
            EXPECT_EQ((style & ES_AUTOHSCROLL) != 0, control.auto_scroll);
        }
    }
    EXPECT_EQ(text_of(shown.item(k_distance)), "200.000");
    // The keyboard starts on the first control: "Begin the training".
    const DWORD thread = GetWindowThreadProcessId(shown.handle, nullptr);
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(thread, &info);
    EXPECT_EQ(info.hwndFocus, shown.item(params::k_begin_button));
}

GTEST_TEST(Win32DialogWindow, KeysAndTheCloseBoxActivateTheirControls) {
    struct Case {
        const char* what;
        int focused;
        UINT message;  // 0: the key
        WPARAM key;
        int activated;
    };
    const Case cases[] = {
        {"Return in a field activates Begin", k_volume, 0, VK_RETURN, params::k_begin_button},
        {"Return on Exit activates Exit", params::k_exit_button, 0, VK_RETURN,
         params::k_exit_button},
        {"Return on Begin activates Begin", params::k_begin_button, 0, VK_RETURN,
         params::k_begin_button},
        {"Escape activates Exit", k_distance, 0, VK_ESCAPE, params::k_exit_button},
        {"the close box activates Exit", k_distance, WM_CLOSE, 0, params::k_exit_button},
    };
    WindowThread window;
    window.run([&] { window.platform().show_frame(); });
    // Each case opens a fresh dialog on the same window thread. It must end with exactly one
    // activation and a destroyed window.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShownDialog shown(window);
        shown.show();
        shown.focus(c.focused);
        if (c.message != 0) {
            PostMessageW(shown.handle, c.message, 0, 0);
        } else {
            shown.key(c.focused, c.key);
        }
        shown.wait_ended();
        EXPECT_EQ(shown.activated, (std::vector<int>{c.activated}));
        EXPECT_FALSE(IsWindow(shown.handle));
    }
}

GTEST_TEST(Win32DialogWindow, FieldTextsReachTheRecordWhenAControlIsActivated) {
    WindowThread window;
    window.run([&] { window.platform().show_frame(); });
    ShownDialog shown(window);
    shown.show();
    // Setting the texts does not touch the record; they reach it only when Begin is activated, and
    // the untouched volume field keeps its preset spaces.
    SetWindowTextW(shown.item(k_distance), L"150.5");
    SetWindowTextW(shown.item(params::k_answer_time_field), L"9");
    shown.key(params::k_begin_button, VK_RETURN);
    shown.wait_ended();
    EXPECT_EQ(shown.record().text(k_distance), "150.5");
    EXPECT_EQ(shown.record().text(params::k_answer_time_field), "9");
    EXPECT_EQ(shown.record().text(k_volume), "     10");
}

void set_clipboard(HWND owner, const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    // The byte count includes the terminating null, so L"34" takes 6 bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    // Once SetClipboardData succeeds, the memory belongs to the system and is not freed here.
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

GTEST_TEST(Win32DialogWindow, DigitsOnlyFieldsRefuseTypedAndPastedNonDigits) {
    struct Case {
        const char* what;
        int field;
        const wchar_t* clipboard;  // null: no paste
        UINT message;
        WPARAM character;
        const char* text;  // the field's text after it, starting from "5" with the caret at end
    };
    const Case cases[] = {
        {"a typed digit is taken", k_volume, nullptr, WM_CHAR, L'7', "57"},
        {"a typed letter is refused", k_volume, nullptr, WM_CHAR, L'a', "5"},
        {"a typed point is refused", params::k_answer_time_field, nullptr, WM_CHAR, L'.', "5"},
        {"pasted digits are taken", k_volume, L"34", WM_PASTE, 0, "534"},
        {"a paste of digits and letters is refused whole", k_volume, L"12ab", WM_PASTE, 0, "5"},
        {"Ctrl+V of a signed number is refused", params::k_resolution_x_field, L"-3", WM_CHAR, 0x16,
         "5"},
        {"the plain field takes any paste", k_distance, L"12ab", WM_PASTE, 0, "512ab"},
    };
    WindowThread window;
    window.run([&] { window.platform().show_frame(); });
    ShownDialog shown(window);
    shown.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND field = shown.item(c.field);
        SetWindowTextW(field, L"5");
        // A selection from 1 to 1 puts the caret just after "5", so accepted input is appended.
        SendMessageW(field, EM_SETSEL, 1, 1);
        if (c.clipboard) set_clipboard(shown.handle, c.clipboard);
        // Sent straight to the field, so the result can be read right after; 0x16 is the character
        // Ctrl+V produces.
        SendMessageW(field, c.message, c.character, 1);
        EXPECT_EQ(text_of(field), c.text);
    }
}

GTEST_TEST(Win32DialogWindow, RefusalKeepsTheDialogOpenAndSelectsTheRefusedField) {
    WindowThread window;
    window.run([&] { window.platform().show_frame(); });
    ShownDialog shown(window);
    shown.refusals_left = 1;
    shown.show();
    const DWORD thread = GetWindowThreadProcessId(shown.handle, nullptr);
    shown.key(params::k_begin_button, VK_RETURN);
    // The warning box, owned by the dialog, under the dialog's title.
    HWND box = nullptr;
    // GetActiveWindow only reports the calling thread's window, so it is asked on the window
    // thread. Polling gives up after 500 tries of 10 ms each.
    for (int tries = 0; tries < 500 && !box; ++tries) {
        Sleep(10);
        const HWND active = window.run([] { return GetActiveWindow(); });
        if (active && GetWindow(active, GW_OWNER) == shown.handle) box = active;
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(text_of(box), shown.record().layout().title);
    wchar_t message[128]{};
    GetDlgItemTextW(box, 0xFFFF, message, 128);
    EXPECT_STREQ(message, L"Volume of training is missing");
    SendMessageW(box, WM_COMMAND, IDOK, 0);
    // An empty task makes a round trip through the window thread before focus and selection are
    // read.
    window.run([] {});

    EXPECT_TRUE(IsWindow(shown.handle));
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    GetGUIThreadInfo(thread, &info);
    EXPECT_EQ(info.hwndFocus, shown.item(k_volume));
    DWORD first = 0;
    DWORD last = 0;
    SendMessageW(shown.item(k_volume), EM_GETSEL, reinterpret_cast<WPARAM>(&first),
                 reinterpret_cast<LPARAM>(&last));
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(last, 7u);  // "     10", all of it

    shown.key(k_volume, VK_RETURN);
    shown.wait_ended();
    // Begin ran twice: the first time it was refused, and the second time it exited.
    EXPECT_EQ(shown.activated, (std::vector<int>{1, 1}));
}

}  // namespace
