/*
 * Checks the Win32 platform on a WindowThread of its own, with the test's thread acting as the
 * program thread. Calls that touch windows go through window.run, so they run on the window thread
 * after everything posted before them. The tests cover the picture shown pixel for pixel, the
 * background around a child grown beyond it, and mouse messages turned into the program's event
 * codes and key bits. They also cover frame closing, the menu bar, the about box, posted calls
 * inside a modal box's loop, the fatal report and the local clock.
 */
#include "gfx/win32/win32_platform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gfx/completion.h"
#include "window_thread.h"

namespace {

using win32_test::WindowThread;

// The trainer's surface size; pixel indexes below are y * k_width + x.
constexpr int k_width = 980;
constexpr int k_height = 650;

// Opens unit 1 with a surface of the trainer's size, as the program does.
void open_trainer_window(gfx::Canvas& canvas) {
    canvas.open_child(1, "Trainer for eyes");
    // Width and height first; the four -1 values are passed as they stand.
    gfx::WindowConfig config{k_width, k_height, -1, -1, -1, -1};
    canvas.set_window_config(config);
}

// The pixels of the window's client area as the screen shows them, 0x00RRGGBB.
std::vector<uint32_t> screen_pixels(HWND window, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so row 0 is the top of the client area and
    // index y * width + x matches the surface.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HDC window_dc = GetDC(window);
    const HDC memory_dc = CreateCompatibleDC(window_dc);
    const HBITMAP bitmap = CreateDIBSection(memory_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    const HGDIOBJ previous = SelectObject(memory_dc, bitmap);
    // Copies the client area from the window's DC, as the screen shows it, into the memory bitmap.
    BitBlt(memory_dc, 0, 0, width, height, window_dc, 0, 0, SRCCOPY);
    // Lets GDI finish the copy before the bits are read directly from memory.
    GdiFlush();
    // Copied out before the bitmap is deleted, because bits points into the DIB section's own
    // memory.
    std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits),
                                 static_cast<const uint32_t*>(bits) + width * height);
    // The old object is selected back first, because a bitmap still selected into a DC cannot be
    // deleted.
    SelectObject(memory_dc, previous);
    DeleteObject(bitmap);
    DeleteDC(memory_dc);
    ReleaseDC(window, window_dc);
    // Clears the top byte, which the blit leaves undefined, so only RGB is compared.
    for (uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
    return pixels;
}

SIZE client_size(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    // A client rect always starts at 0,0, so right and bottom are the width and height.
    return SIZE{client.right, client.bottom};
}

GTEST_TEST(Win32Platform, ShowsThePictureOneToOneFromTheChildsTopLeft) {
    WindowThread window;
    gfx::Win32Platform& platform = window.platform();
    gfx::Canvas& canvas = platform.canvas();
    window.run([&] { platform.show_frame(); });
    // Sets the frame's geometry before the child opens.
    platform.set_frame_geometry(0, 0, 768, 1024);
    open_trainer_window(canvas);
    // Rows and columns that tell a flipped, shifted or swapped picture from the right one.
    canvas.set_colour(0x0000FF);  // red, as the program names it
    canvas.rectangle(gfx::Shape::filled, 0, 0, 490, 325);
    canvas.set_colour(0xFF0000);  // blue
    canvas.rectangle(gfx::Shape::filled, 490, 325, 980, 650);
    canvas.set_pixel(0, 649, 0x00FF00);
    canvas.set_pixel(979, 0, 0xFFFFFF);
    platform.wait_until_shown();

    // Screen and surface are both read in one call on the window thread, so they show the same
    // moment.
    const auto [size, shown, drawn] = window.run([&] {
        const HWND child = platform.child_window(1);
        std::vector<uint32_t> surface;
        canvas.surface(1)->read([&](const uint32_t* pixels, int width, int height) {
            // Masked like the screen pixels so the two vectors compare value for value.
            for (int i = 0; i < width * height; ++i) surface.push_back(pixels[i] & 0xFFFFFF);
        });
        return std::tuple(client_size(child), screen_pixels(child, k_width, k_height), surface);
    });
    EXPECT_EQ(size.cx, k_width);
    EXPECT_EQ(size.cy, k_height);
    ASSERT_EQ(shown.size(), drawn.size());
    int differing = 0;
    // Counts mismatches, so a failure reports one number instead of two 637,000-element vectors.
    for (std::size_t i = 0; i < shown.size(); ++i) differing += shown[i] != drawn[i];
    EXPECT_EQ(differing, 0);
    // Row 649, column 0, the bottom-left pixel, catches a picture flipped upside down.
    EXPECT_EQ(shown[649 * k_width], 0x00FF00u);
    EXPECT_EQ(shown[979], 0xFFFFFFu);
    // The program's 0x0000FF shows as 0xFF0000 on screen, so its colours are 0x00BBGGRR and the
    // surface matches the screen only if it is stored in that order.
    EXPECT_EQ(shown[0], 0xFF0000u);
}

GTEST_TEST(Win32Platform, ChildTiledLargerShowsTheBackgroundBesideAndBelowThePicture) {
    WindowThread window;
    gfx::Win32Platform& platform = window.platform();
    gfx::Canvas& canvas = platform.canvas();
    window.run([&] { platform.show_frame(); });
    platform.set_frame_geometry(0, 0, 900, 1200);
    open_trainer_window(canvas);
    canvas.set_colour(0xFFFFFF);
    canvas.rectangle(gfx::Shape::filled, 0, 0, 980, 650);
    platform.wait_until_shown();

    const auto [size, shown] = window.run([&] {
        const HWND child = platform.child_window(1);
        // Grows the child past the 980 by 650 picture. UpdateWindow paints it at once, so the
        // capture shows the new area.
        SetWindowPos(child, nullptr, 0, 0, 1100, 800, SWP_NOMOVE | SWP_NOZORDER);
        UpdateWindow(child);
        const SIZE grown = client_size(child);
        return std::tuple(grown, screen_pixels(child, grown.cx, grown.cy));
    });
    // Assertions, not expectations, because the cases index into the grown area and would read out
    // of range otherwise.
    ASSERT_GT(size.cx, k_width);
    ASSERT_GT(size.cy, k_height);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // COLORREF is 0x00BBGGRR; this reorders it to the 0x00RRGGBB that screen_pixels returns.
    const uint32_t background = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
    struct Case {
        const char* what;
        int x, y;
        uint32_t colour;
    };
    // Column 980 and row 650 are the first just outside the picture, so a picture drawn one pixel
    // too wide or too tall fails here.
    const Case cases[] = {
        {"the picture's last pixel", k_width - 1, k_height - 1, 0xFFFFFF},
        {"beside the picture", k_width, 10, background},
        {"below the picture", 10, k_height, background},
        {"beyond both", size.cx - 1, size.cy - 1, background},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shown[static_cast<std::size_t>(c.y) * size.cx + c.x], c.colour);
    }
}

GTEST_TEST(Win32Platform, MouseMessagesReachTheMouseRoutineWithLinuxCodes) {
    WindowThread window;
    gfx::Win32Platform& platform = window.platform();
    gfx::Canvas& canvas = platform.canvas();
    window.run([&] { platform.show_frame(); });
    open_trainer_window(canvas);
    struct Event {
        int event, key_state, x, y;
        std::optional<double> at;
    };
    std::vector<Event> seen;
    // The routine and the test's reads may run on different threads, so seen is only touched under
    // this lock.
    std::mutex seen_mutex;
    canvas.register_mouse(
        1, 0xFF, [&](int, int event, int key_state, int x, int y, std::optional<double> at) {
            const std::lock_guard lock(seen_mutex);
            seen.push_back(Event{event, key_state, x, y, at});
        });
    platform.wait_until_shown();
    // The child's handle is read on the window thread, which owns it.
    const HWND child = window.run([&] { return platform.child_window(1); });
    ASSERT_NE(child, nullptr);

    struct Case {
        const char* what;
        UINT message;
        WPARAM flags;
        int event;
        int key_state;
    };
    // Releases are sent with flags without their own button bit, such as 0, and expect key_state
    // 0. So the key bits come from wParam and not from the message type.
    const Case cases[] = {
        {"left press", WM_LBUTTONDOWN, MK_LBUTTON, gfx::k_left_down, gfx::k_key_left},
        {"left release", WM_LBUTTONUP, 0, gfx::k_left_up, 0},
        {"left double click's second press", WM_LBUTTONDBLCLK, MK_LBUTTON, gfx::k_left_double,
         gfx::k_key_left},
        {"right press with Shift", WM_RBUTTONDOWN, MK_RBUTTON | MK_SHIFT, gfx::k_right_down,
         gfx::k_key_right | gfx::k_key_shift},
        {"right release with Ctrl", WM_RBUTTONUP, MK_CONTROL, gfx::k_right_up, gfx::k_key_ctrl},
        {"right double click's second press", WM_RBUTTONDBLCLK, MK_RBUTTON, gfx::k_right_double,
         gfx::k_key_right},
        {"right press while left is held: both", WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON,
         gfx::k_right_down, gfx::k_key_left | gfx::k_key_right},
        {"middle button held during a move", WM_MOUSEMOVE, MK_MBUTTON, gfx::k_mouse_move,
         gfx::k_key_middle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            const std::lock_guard lock(seen_mutex);
            seen.clear();
        }
        // MAKELPARAM puts x = 12 in the low word and y = 34 in the high word, in client
        // coordinates.
        PostMessageW(child, c.message, c.flags, MAKELPARAM(12, 34));
        // The pointer of the display may move over the window too: only the posted event,
        // at its place, counts.
        std::vector<Event> posted;
        // Up to 10 waits of 500 ms. The loop stops as soon as an event at 12,34 is seen.
        for (int waits = 0; waits < 10 && posted.empty(); ++waits) {
            platform.wait_for_input(500);
            const std::lock_guard lock(seen_mutex);
            for (const Event& event : seen) {
                if (event.x == 12 && event.y == 34) posted.push_back(event);
            }
        }
        // Exactly one: a duplicate delivery of the posted message fails as surely as none.
        ASSERT_EQ(posted.size(), 1u);
        const Event& event = posted[0];
        EXPECT_EQ(event.event, c.event);
        EXPECT_EQ(event.key_state, c.key_state);
        // A posted message was made by no input the mouse hook saw: it has no moment, and a
        // press is timed when the program sees it.
        EXPECT_FALSE(event.at.has_value());
    }
}

GTEST_TEST(Win32Platform, ClosingTheFrameActsAsTheFirstMenuCommand) {
    struct Case {
        const char* what;
        UINT message;
        WPARAM wparam;
    };
    const Case cases[] = {
        {"the close box or Alt+F4", WM_SYSCOMMAND, SC_CLOSE},
        {"a close request", WM_CLOSE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own window and exit count, so one close cannot be counted for the
        // other.
        WindowThread window;
        gfx::Win32Platform& platform = window.platform();
        int exits = 0;
        // Exit is the first command appended, so it is the one a close must call.
        platform.append_menu(1, gfx::k_menu_enabled, "Exit", [&](int) { ++exits; });
        platform.append_menu(2, gfx::k_menu_enabled, "Effect from training", [](int) {});
        window.run([&] { platform.show_frame(); });
        // SendMessageW from another thread waits until the window thread has handled the message,
        // so the count can be checked right after.
        SendMessageW(platform.frame(), c.message, c.wparam, 0);
        EXPECT_EQ(exits, 1);
        // The frame must still exist: closing only calls the command and does not destroy the
        // window.
        EXPECT_TRUE(IsWindow(platform.frame()));
    }
}

GTEST_TEST(Win32Platform, MenuBarHoldsTheCommandsInOrderWithTheirStates) {
    WindowThread window;
    gfx::Win32Platform& platform = window.platform();
    platform.append_menu(1, gfx::k_menu_enabled, "Exit", [](int) {});
    platform.append_menu(2, gfx::k_menu_grayed, "Effect from training", [](int) {});
    platform.append_menu(3, gfx::k_menu_enabled, "User guide", [](int) {});
    window.run([&] { platform.show_frame(); });
    const HMENU bar = GetMenu(platform.frame());
    ASSERT_NE(bar, nullptr);
    // Three items, one per append, in append order.
    ASSERT_EQ(GetMenuItemCount(bar), 3);
    struct Case {
        const char* text;
        bool grayed;
    };
    const Case cases[] = {{"Exit", false}, {"Effect from training", true}, {"User guide", false}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].text);
        // 64 characters hold the longest text, "Effect from training", with room to spare.
        char text[64]{};
        GetMenuStringA(bar, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
        EXPECT_STREQ(text, cases[i].text);
        // MF_GRAYED is one bit of the state, so it is masked out before the comparison.
        EXPECT_EQ((GetMenuState(bar, static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) != 0,
                  cases[i].grayed);
    }
}

// The top-level message box of the window thread with this caption, or null.
HWND message_box(DWORD thread, const std::wstring& caption) {
    struct Search {
        std::wstring caption;
        HWND found = nullptr;
    } search{caption};
    // EnumThreadWindows visits only the thread's top-level windows. The callback returns FALSE to
    // stop at the first visible one whose caption matches exactly.
    EnumThreadWindows(
        thread,
        [](HWND window, LPARAM data) -> BOOL {
            auto* search = reinterpret_cast<Search*>(data);
            // A caption longer than 255 characters is cut off here and cannot match.
            wchar_t text[256]{};
            GetWindowTextW(window, text, 256);
            if (IsWindowVisible(window) && search->caption == text) {
                search->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring frame_title(HWND frame) {
    wchar_t text[256]{};
    GetWindowTextW(frame, text, 256);
    return text;
}

GTEST_TEST(Win32Platform, AboutBoxShowsTheTextWhileTheProgramGoesOn) {
    WindowThread window;
    gfx::Win32Platform& platform = window.platform();
    window.run([&] { platform.show_frame(); });
    const DWORD thread = GetWindowThreadProcessId(platform.frame(), nullptr);
    // The box's caption is expected to be "About " followed by the frame's title.
    const std::wstring caption = L"About " + frame_title(platform.frame());
    // The lone \r after PELIDOR is expected to reach the box as \r\n, and the \r\n already present
    // is expected to stay as it is.
    platform.set_about_text("PELIDOR\rTrainer for eyes\r\nLast line");
    platform.show_about();
    // The program thread was not held: it sleeps and draws while the box is open.
    HWND box = nullptr;
    // Up to 500 tries of 10 ms, about 5 s. Each try sleeps through the platform, as the program
    // would while the box is open.
    for (int tries = 0; tries < 500 && !box; ++tries) {
        platform.sleep_ms(10);
        box = message_box(thread, caption);
    }
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(IsWindowEnabled(platform.frame()));  // modal for the windows
    wchar_t text[256]{};
    GetDlgItemTextW(box, 0xFFFF, text, 256);  // the message box's text control
    EXPECT_STREQ(text, L"PELIDOR\r\nTrainer for eyes\r\nLast line");
    // Presses OK, which closes the box on the window thread.
    SendMessageW(box, WM_COMMAND, IDOK, 0);
    // An empty call that returns only after the window thread has handled the close, so the frame
    // has been enabled again by the next check.
    window.run([] {});
    EXPECT_TRUE(IsWindowEnabled(platform.frame()));
}

GTEST_TEST(Win32Platform, PostedCallsRunInOrderWhileAMessageBoxHoldsTheWindowThread) {
    WindowThread window;
    gfx::Win32Platform& platform = window.platform();
    window.run([&] { platform.show_frame(); });
    // Shared, so the completion lives as long as the posted call that signals it.
    const auto box_closed = std::make_shared<gfx::Completion>();
    platform.post_to_window_thread([&platform, box_closed] {
        // Blocks this posted call on the window thread. The calls posted after it can still run
        // only if they reach the modal box's own message loop.
        MessageBoxW(platform.frame(), L"held", L"Holding box", MB_OK);
        box_closed->signal();
    });
    std::vector<int> order;
    for (int i = 1; i <= 3; ++i)
        platform.post_to_window_thread([&order, i] { order.push_back(i); });
    // Runs after the three, inside the box's own message loop, and closes the box.
    window.run([&] {
        const HWND box = message_box(GetCurrentThreadId(), L"Holding box");
        // Posted, not sent, so this call returns and the box closes once its loop takes the
        // message.
        if (box) PostMessageW(box, WM_COMMAND, IDOK, 0);
        return box != nullptr;
    });
    // Order is read only after the box is closed, when all three calls have run on the window
    // thread.
    box_closed->wait();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

GTEST_TEST(Win32Platform, FatalReportEndsTheProcessWithStatusOneAfterTheNotice) {
    // The threadsafe style runs the death test in a fresh process, so the window thread is not
    // copied into the child half-started.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            win32_test::WindowThread window;
            window.platform().set_fatal_notice([](const std::string& message) {
                std::fprintf(stderr, "seen: %s\n", message.c_str());
            });
            window.platform().report_fatal("Error writing the file pelidor.rtr");
        },
        testing::ExitedWithCode(1), "Error writing the file pelidor.rtr\nseen: Error writing");
}

GTEST_TEST(Win32Platform, LocalDateAndTimeAreTheSystemsLocalOnes) {
    WindowThread window;
    SYSTEMTIME before{};
    // Read before the platform's date, so a date that turns over afterwards shows up as a
    // differing day.
    GetLocalTime(&before);
    const gfx::LocalDate date = window.platform().local_date();
    const gfx::LocalTime time = window.platform().local_time();
    // Read within a moment of each other; a date that turned over between them is let pass.
    if (date.day == before.wDay) {
        EXPECT_EQ(date.year, before.wYear);
        EXPECT_EQ(date.month, before.wMonth);
    }
    EXPECT_LT(time.hundredths, 100);
    EXPECT_LT(time.hour, 24);
}

}  // namespace
