#include "gfx/win32/mouse_hook.h"

#include <optional>

#include "gfx/win32/win32_handles.h"

namespace gfx {

namespace {

// The stamps of the hook installed on this thread; the hook procedure is given no context.
thread_local PressStamps* t_stamps = nullptr;

struct Transition {
    MouseButton button;
    bool down;
};

std::optional<Transition> transition_of(WPARAM message) {
    switch (message) {
        case WM_LBUTTONDOWN:
            return Transition{MouseButton::left, true};
        case WM_LBUTTONUP:
            return Transition{MouseButton::left, false};
        case WM_RBUTTONDOWN:
            return Transition{MouseButton::right, true};
        case WM_RBUTTONUP:
            return Transition{MouseButton::right, false};
        case WM_MBUTTONDOWN:
            return Transition{MouseButton::middle, true};
        case WM_MBUTTONUP:
            return Transition{MouseButton::middle, false};
        default:
            return std::nullopt;
    }
}

// Kept short: Windows waits for it before the input goes on, and drops a hook that is slow.
LRESULT CALLBACK hook_procedure(int code, WPARAM message, LPARAM details) {
    if (code == HC_ACTION && t_stamps) {
        LARGE_INTEGER counter{};
        QueryPerformanceCounter(&counter);
        if (const std::optional<Transition> transition = transition_of(message)) {
            const auto* input = reinterpret_cast<const MSLLHOOKSTRUCT*>(details);
            t_stamps->add(HookedButton{transition->button, transition->down, counter.QuadPart,
                                       static_cast<uint32_t>(input->time), input->pt.x,
                                       input->pt.y});
        }
    }
    return CallNextHookEx(nullptr, code, message, details);
}

// The installed hook, removed on the thread that installed it.
class UniqueHook {
  public:
    explicit UniqueHook(HHOOK hook) : hook_(hook) {}
    ~UniqueHook() {
        if (hook_) UnhookWindowsHookEx(hook_);
    }
    UniqueHook(const UniqueHook&) = delete;
    UniqueHook& operator=(const UniqueHook&) = delete;
    explicit operator bool() const { return hook_ != nullptr; }

  private:
    HHOOK hook_;
};

}  // namespace

MouseHook::MouseHook(PressStamps& stamps) {
    const UniqueHandle ready(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!ready) return;
    thread_ = std::thread([this, &stamps, event = ready.get()] { serve(stamps, event); });
    WaitForSingleObject(ready.get(), INFINITE);
}

MouseHook::~MouseHook() {
    if (!thread_.joinable()) return;
    PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
    thread_.join();
}

void MouseHook::serve(PressStamps& stamps, HANDLE ready) {
    // The thread's message queue exists before anyone can post the quit message to it.
    MSG message{};
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    thread_id_ = GetCurrentThreadId();
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL);
    t_stamps = &stamps;
    const UniqueHook hook(
        SetWindowsHookExW(WH_MOUSE_LL, hook_procedure, GetModuleHandleW(nullptr), 0));
    installed_ = static_cast<bool>(hook);
    SetEvent(ready);
    if (!installed_) return;
    // The hook is called from inside this loop's waits.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
}

}  // namespace gfx
