/*
 * A child window's button message becomes a moment on the program clock. Its event code gives a
 * button and transition, the matching hooked stamp is taken, and the clock converts that counter
 * reading. The stamps are built before the hook that adds to them.
 */
#include "gfx/win32/press_timer.h"

#include <windows.h>

#include "gfx/types.h"

namespace gfx {

namespace {

int64_t counts_per_second() {
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

int64_t counter_now() {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

struct Transition {
    MouseButton button;
    bool down;
};

// The second press of a double click is a press like any other to the hook.
std::optional<Transition> transition_of(int event) {
    // Any other code, moves and the middle button included, has no transition, so `moment` returns
    // none.
    switch (event) {
        case k_left_down:
        case k_left_double:
            return Transition{MouseButton::left, true};
        case k_left_up:
            return Transition{MouseButton::left, false};
        case k_right_down:
        case k_right_double:
            return Transition{MouseButton::right, true};
        case k_right_up:
            return Transition{MouseButton::right, false};
        default:
            return std::nullopt;
    }
}

}  // namespace

PressTimer::PressTimer(const ProgramClock& clock)
    : clock_(clock), stamps_(counts_per_second()), hook_(stamps_) {}

std::optional<double> PressTimer::moment(int event, uint32_t message_time) {
    // Read first, so the arrival is as close to the message as possible. Inputs hooked after this
    // reading stay for their own messages. At 10,000,000 counts per second the bound is 2,500,000
    // counts, so a stamp 0.3 s old gives none.
    const int64_t arrival = counter_now();
    const std::optional<Transition> transition = transition_of(event);
    if (!transition) return std::nullopt;
    const std::optional<int64_t> stamp =
        stamps_.take(transition->button, transition->down, message_time, arrival);
    if (!stamp) return std::nullopt;
    return clock_.seconds_at(*stamp);
}

}  // namespace gfx
