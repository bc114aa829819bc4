#include "gfx/win32/press_stamps.h"

#include <cmath>

namespace gfx {

PressStamps::PressStamps(int64_t counts_per_second)
    : stale_after_counts_(
          std::llround(static_cast<double>(counts_per_second) * k_stale_after_seconds)) {}

void PressStamps::add(const HookedButton& hooked) {
    const std::lock_guard lock(mutex_);
    ring_[next_] = Entry{hooked, true};
    next_ = (next_ + 1) % k_capacity;
}

std::optional<int64_t> PressStamps::take(MouseButton button, bool down, uint32_t message_time,
                                         int64_t arrival_counter) {
    const std::lock_guard lock(mutex_);
    // Oldest first, so two inputs of one button within one time stamp go to their messages in
    // the order they came.
    for (std::size_t age = 0; age < k_capacity; ++age) {
        Entry& entry = ring_[(next_ + age) % k_capacity];
        const HookedButton& hooked = entry.hooked;
        if (!entry.waiting || hooked.button != button || hooked.down != down ||
            hooked.time != message_time) {
            continue;
        }
        // Hooked after the message arrived: a later input of the same time stamp, left for
        // its own message.
        if (hooked.counter > arrival_counter) continue;
        entry.waiting = false;
        if (arrival_counter - hooked.counter <= stale_after_counts_) return hooked.counter;
    }
    return std::nullopt;
}

}  // namespace gfx
