#pragma once

#include <future>
#include <memory>
#include <thread>
#include <type_traits>

#include "gfx/win32/win32_platform.h"

namespace win32_test {

// A Win32 platform on a window thread of its own, as run_win32_program makes it: the thread
// makes the platform and serves its windows; the test's thread is the program thread. The
// platform is destroyed on its own thread when this goes.
class WindowThread {
  public:
    WindowThread() : WindowThread(std::type_identity<gfx::Win32Platform>{}) {}
    // The platform made as a `Made`: a Win32 platform with what a test adds to it.
    template <typename Made>
    explicit WindowThread(std::type_identity<Made>) {
        std::promise<gfx::Win32Platform*> made;
        std::future<gfx::Win32Platform*> platform = made.get_future();
        thread_ = std::thread([&made] {
            auto platform = std::make_unique<Made>();
            made.set_value(platform.get());
            platform->run_window_loop();
        });
        platform_ = platform.get();
    }
    ~WindowThread() {
        platform_->quit_window_loop();
        thread_.join();
    }
    WindowThread(const WindowThread&) = delete;
    WindowThread& operator=(const WindowThread&) = delete;

    gfx::Win32Platform& platform() { return *platform_; }

    // Runs the call on the window thread, after everything posted before it, and returns what
    // it returned.
    template <typename Call>
    auto run(Call call) -> std::invoke_result_t<Call> {
        using Result = std::invoke_result_t<Call>;
        auto task = std::make_shared<std::packaged_task<Result()>>(std::move(call));
        std::future<Result> result = task->get_future();
        platform_->post_to_window_thread([task] { (*task)(); });
        return result.get();
    }

  private:
    gfx::Win32Platform* platform_ = nullptr;
    std::thread thread_;
};

}  // namespace win32_test
