/*
 * The performance counter is anchored to the wall clock once, at construction. Counter readings
 * become seconds since 1970: the start reading plus elapsed counts divided by the frequency. Waits
 * loop in whole milliseconds until the clock reaches the deadline.
 */
#include "gfx/win32/program_clock.h"

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {

// 100-nanosecond intervals between 1601-01-01 (FILETIME's epoch) and 1970-01-01.
constexpr int64_t k_filetime_to_unix = 116444736000000000LL;

double wall_seconds_now() {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    // FILETIME's two 32-bit halves form one count of 100-ns intervals. The epoch offset is
    // subtracted from it and the result is divided by 1e7 to give seconds.
    const int64_t intervals =
        (static_cast<int64_t>(now.dwHighDateTime) << 32) | static_cast<int64_t>(now.dwLowDateTime);
    return static_cast<double>(intervals - k_filetime_to_unix) / 1e7;
}

}  // namespace

ProgramClock::ProgramClock() {
    LARGE_INTEGER value{};
    QueryPerformanceFrequency(&value);
    // A zero or negative frequency becomes 1, so `seconds_at` never divides by zero.
    frequency_ = value.QuadPart > 0 ? value.QuadPart : 1;
    // Both readings are taken back to back, so `seconds_at(start_counter_)` is `start_seconds_`.
    start_counter_ = counter();
    start_seconds_ = wall_seconds_now();
}

int64_t ProgramClock::counter() const {
    LARGE_INTEGER value{};
    QueryPerformanceCounter(&value);
    return value.QuadPart;
}

double ProgramClock::seconds() const {
    return seconds_at(counter());
}

double ProgramClock::seconds_at(int64_t counter) const {
    const int64_t elapsed = counter - start_counter_;
    // Whole seconds and the rest apart, so a long run loses no precision in the division.
    const int64_t whole = elapsed / frequency_;
    const int64_t rest = elapsed % frequency_;
    return start_seconds_ + static_cast<double>(whole) +
           static_cast<double>(rest) / static_cast<double>(frequency_);
}

DWORD ProgramClock::milliseconds_until(double deadline) const {
    const double left_ms = (deadline - seconds()) * 1000.0;
    if (left_ms <= 0) return 0;
    // Rounding up keeps a wait from ending before the deadline: 2.3 ms left gives 3.
    return static_cast<DWORD>(std::max(1.0, std::ceil(left_ms)));
}

void ProgramClock::sleep_until(double deadline) const {
    for (DWORD left = milliseconds_until(deadline); left > 0; left = milliseconds_until(deadline)) {
        Sleep(left);
    }
}

bool ProgramClock::wait_until(HANDLE object, double deadline) const {
    for (;;) {
        const DWORD left = milliseconds_until(deadline);
        // A zero timeout still polls once, so a signalled object returns true even at the
        // deadline. An early timeout loops with whatever time is left.
        if (WaitForSingleObject(object, left) == WAIT_OBJECT_0) return true;
        if (left == 0) return false;
    }
}

}  // namespace gfx
