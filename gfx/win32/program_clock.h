#pragma once

#include <windows.h>

#include <cstdint>

namespace gfx {

// The program's clock on Windows: seconds since 1970 at the start, advancing with the
// performance counter, which never runs back and does not follow changes of the wall clock.
// Its waits end at their deadline on this clock, never before it: a Sleep or a wait on an
// object may wake a fraction of a millisecond early, so they are repeated for what is left.
class ProgramClock {
  public:
    ProgramClock();

    double seconds() const;
    // The clock's reading when the performance counter read `counter`.
    double seconds_at(int64_t counter) const;
    // Sleeps until the clock reads `deadline`; at once when it already does.
    void sleep_until(double deadline) const;
    // Waits until the object is signalled (true) or the clock reads `deadline` (false).
    bool wait_until(HANDLE object, double deadline) const;

  private:
    int64_t counter() const;
    // Whole milliseconds from now until the deadline, at least 1 while it is ahead.
    DWORD milliseconds_until(double deadline) const;

    int64_t frequency_ = 1;
    int64_t start_counter_ = 0;
    double start_seconds_ = 0;
};

}  // namespace gfx
