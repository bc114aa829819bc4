#pragma once

#include <windows.h>

#include <timeapi.h>

namespace gfx {

// Windows wakes sleeping threads on its timer tick, 15.6 ms by default: a 1 ms sleep would
// take a whole tick. While this lives the tick is 1 ms, so the program's sleeps and waits end
// within about a millisecond of their deadline.
class MillisecondTimerResolution {
  public:
    MillisecondTimerResolution() : active_(timeBeginPeriod(1) == TIMERR_NOERROR) {}
    ~MillisecondTimerResolution() {
        if (active_) timeEndPeriod(1);
    }
    MillisecondTimerResolution(const MillisecondTimerResolution&) = delete;
    MillisecondTimerResolution& operator=(const MillisecondTimerResolution&) = delete;

  private:
    bool active_;
};

}  // namespace gfx
