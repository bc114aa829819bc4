#pragma once

#include <cstdint>
#include <optional>

#include "gfx/win32/mouse_hook.h"
#include "gfx/win32/press_stamps.h"
#include "gfx/win32/program_clock.h"

namespace gfx {

// When the presses and releases that the child windows' button messages report happened, on
// the program's clock, to the performance counter's precision.
//
// A message's own time (GetMessageTime) counts the tick, which steps by about 15.6 ms and
// lags the input; the low-level mouse hook stamps the input with the performance counter as
// Windows hands it over, and each message takes the stamp of its own input (press_stamps.h).
// A message without one (no hook, input the hook never saw, a stamp out of bounds) has no
// moment, and its press is timed when the program sees it.
class PressTimer {
  public:
    explicit PressTimer(const ProgramClock& clock);

    // The moment of the input reported by the message being handled, whose event code is
    // `event` (gfx/types.h) and whose time is `message_time`. Moves have none. Window thread
    // only, while that message is handled.
    std::optional<double> moment(int event, uint32_t message_time);

    bool hooked() const { return hook_.installed(); }

  private:
    const ProgramClock& clock_;
    PressStamps stamps_;
    MouseHook hook_;  // after the stamps it adds to
};

}  // namespace gfx
