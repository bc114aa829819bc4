#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "gfx/platform.h"
#include "gfx/win32/posted_calls.h"
#include "gfx/win32/press_timer.h"
#include "gfx/win32/program_clock.h"
#include "gfx/win32/win32_handles.h"

namespace gfx {

class ChildWindow;
class FrameWindow;

// The platform on Win32: a frame window with the commands on its menu bar, the child graphics
// windows inside its MDI client, the modal dialog and the message boxes.
//
// Construct it on the window thread, the thread that then runs run_window_loop; it owns every
// window. What the program thread asks for is posted there, in the order asked
// (posted_calls.h). Of the window operations only run_dialog makes the program thread wait
// (until the dialog ends); the About box never does.
//
// Ending: stop_program ends the process at once with status 0 when the exit mode is 2; in mode
// 3 the windows stay until the user closes the frame, and mode 1 first asks whether to close
// them. report_fatal writes the message to stderr, shows it in a message box, waits for the
// user and ends with status 1. Closing the frame acts as the first menu command ("Exit").
class Win32Platform : public Platform {
  public:
    Win32Platform();
    ~Win32Platform() override;

    // Builds the menu bar from the appended items and shows the frame window.
    void show_frame();
    void update_menu_bar();
    // Serves the windows until quit_window_loop; window thread only.
    void run_window_loop();
    // Ends run_window_loop; any thread.
    void quit_window_loop();

    // ---- the platform
    void set_frame_geometry(int x, int y, int height, int width) override;
    void show_about() override;
    void tile_children() override;
    double clock_seconds() override;
    void sleep_ms(int milliseconds) override;
    void wait_for_input(int timeout_ms) override;
    void beep(int frequency, int duration_ms) override;
    void wait_until_shown() override;
    LocalDate local_date() override;
    LocalTime local_time() override;
    void run_dialog(Dialog& dialog) override;
    [[noreturn]] void stop_program() override;
    [[noreturn]] void report_fatal(const std::string& message) override;

    // Shows a fatal message to the user and returns when the user has seen it; the default
    // shows an error message box and waits for its button. Called on the window thread.
    using FatalNotice = std::function<void(const std::string& message)>;
    void set_fatal_notice(FatalNotice notice);

    // Runs the call on the window thread after the calls posted before it; returns at once.
    void post_to_window_thread(std::function<void()> call) { post(std::move(call)); }

    // ---- for tests; the windows are the window thread's
    HWND frame() const;
    HWND mdi_client() const;
    HWND child_window(int unit) const;  // the window showing the unit's surface, or null
    // Calls `opened` with the dialog's window whenever run_dialog has made one.
    void set_dialog_observer(std::function<void(HWND dialog_window)> opened);

  protected:
    void input_arrived() override;

  private:
    // ---- the window thread, the clock, the pauses (win32_platform.cpp)
    bool on_window_thread() const { return posted_.on_window_thread(); }
    void on_window(std::function<void()> call);
    void post(std::function<void()> call) { posted_.post(std::move(call)); }
    void show_dialog(Dialog& dialog);
    // When the press or release that the message being handled reports happened, on the
    // program's clock (press_timer.h). Window thread only, while that message is handled.
    std::optional<double> press_moment(int event);
    // Grows the frame, where it is smaller, so every child window shows whole.
    void fit_frame_to_children();
    void scale_changed();

    // ---- presenting the canvas (win32_presenter.cpp)
    void present(int unit) override;
    void child_opened(int unit) override;
    void child_closed(int unit) override;
    void open_child_window(int unit);
    void close_child_window(int unit);
    void post_repaint();
    // Paints every child's changes; at most once per repaint interval unless `at_once`.
    void repaint_changed(bool at_once);
    void present_finished_picture();

    // ---- the program's end (win32_program_end.cpp)
    void show_fatal_box(const std::string& message);
    [[noreturn]] void show_fatal_and_end(const std::string& message);
    [[noreturn]] void keep_windows_until_closed();
    [[noreturn]] void end_process(int status);
    [[noreturn]] static void park_forever();
    void close_frame();

    const ProgramClock clock_;
    PressTimer press_timer_{clock_};
    PostedCalls posted_;
    std::unique_ptr<FrameWindow> frame_;
    std::map<int, std::unique_ptr<ChildWindow>> children_;  // window thread only
    FatalNotice fatal_notice_;
    std::function<void(HWND)> dialog_observer_;  // window thread only

    // Repaints follow drawing at most every repaint interval, except the one that shows a
    // finished picture: when the program pauses with something drawn and not yet shown, or
    // asks for its picture to be shown, that is shown at once and the program waits for it.
    std::atomic<bool> repaint_posted_{false};
    std::atomic<bool> unshown_change_{false};
    double last_repaint_seconds_ = 0;  // window thread only

    // Set by every delivered event and menu command; taken by wait_for_input.
    UniqueHandle input_event_;

    std::atomic<bool> ending_{false};  // a fatal report is on its way to the user
    bool finished_ = false;            // the program has stopped; window thread only
};

}  // namespace gfx
