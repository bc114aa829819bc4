#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>

namespace gfx {

enum class MouseButton { left, right, middle };

// A press or release of a button as the low-level mouse hook saw it, before Windows turned it
// into a window message.
struct HookedButton {
    MouseButton button = MouseButton::left;
    bool down = false;
    int64_t counter = 0;  // the performance counter when the hook was called
    uint32_t time = 0;    // the input's time stamp, which its window message carries too
    int32_t x = 0;        // where on the screen
    int32_t y = 0;
};

// The buttons the hook saw, waiting for their window messages, and the rule that gives a
// message the performance counter reading of its own press or release.
//
// A message takes the earliest hooked button not yet taken with the same button, the same
// transition and the same time stamp (GetMessageTime of the message equals the hook's time
// field for one input), if that was hooked no later than the message arrived and no more than
// the stale bound before it. Entries of the same button, transition and time that are older
// than the bound are dropped: no later message can take them either. Without a match the
// message has no stamp, and its press is timed when the program sees it.
//
// Threads: add on the hook's thread, take on the window thread.
class PressStamps {
  public:
    // The ring keeps the last this many hooked buttons; presses on other windows and programs
    // pass through it too, and leave it when newer ones come.
    static constexpr std::size_t k_capacity = 64;
    // The longest a button message may follow its hook call and still take its stamp. With the
    // window thread free the message follows within a fraction of a millisecond, behind a
    // repaint of the whole window within a few. Later than this the window thread was held (a
    // message box, a modal move or size loop, the beep of "Exit"), and the press is timed when
    // the program sees it rather than by a match across that gap: the ring also holds inputs
    // that never became messages of these windows (on the menu bar, the frame, in other
    // programs), and on Windows all inputs within one 15.6 ms tick share a time stamp. It is
    // also how long the platform waits for its window thread to show a picture.
    static constexpr double k_stale_after_seconds = 0.25;

    explicit PressStamps(int64_t counts_per_second);

    void add(const HookedButton& hooked);
    // The counter reading of the press or release that the message being handled reports.
    std::optional<int64_t> take(MouseButton button, bool down, uint32_t message_time,
                                int64_t arrival_counter);

  private:
    struct Entry {
        HookedButton hooked;
        bool waiting = false;  // added and not yet taken or dropped
    };

    const int64_t stale_after_counts_;
    std::mutex mutex_;
    std::array<Entry, k_capacity> ring_{};
    std::size_t next_ = 0;  // where the next entry goes: the oldest one
};

}  // namespace gfx
