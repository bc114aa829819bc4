/*
 * Tests PressStamps, which holds hooked button inputs and gives each button message the counter
 * stamp of its own input, or none. Each case fills a fresh PressStamps with add and then calls
 * take once per message, in order, expecting the stored counter or nullopt. By the cases, a match
 * needs the same button, the same down flag and the same time, a stamp no later than the arrival
 * and no more than the bound before it. A taken stamp is gone, and a stale entry met on the way is
 * dropped. The second test checks that the ring drops its oldest entry when it overflows.
 */
#include "gfx/win32/press_stamps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

using gfx::HookedButton;
using gfx::MouseButton;
using gfx::PressStamps;

// One count per millisecond: the stale bound is 250 counts.
constexpr int64_t k_counts_per_second = 1000;

// Builds a hooked input whose last two fields are fixed at 100 and 200, since no case varies them.
HookedButton hooked(MouseButton button, bool down, int64_t counter, uint32_t time) {
    return HookedButton{button, down, counter, time, 100, 200};
}

// One call to take: the message's button, direction and time, its arrival on the same counter as
// the hooked inputs, and the result expected.
struct Message {
    MouseButton button;
    bool down;
    uint32_t time;
    int64_t arrival;
    std::optional<int64_t> stamp;  // what it takes
};

constexpr MouseButton L = MouseButton::left;
constexpr MouseButton R = MouseButton::right;

GTEST_TEST(PressStamps, EachMessageTakesTheStampOfItsOwnInputOrNone) {
    struct Case {
        const char* what;
        std::vector<HookedButton> hooks;
        std::vector<Message> messages;
    };
    // Bound traces: hooked at 1000 and arriving at 1250 is exactly 250 counts later and is taken,
    // while 1251 is 251 and stale; a hook at 1005 is after an arrival at 1001 and is kept, then
    // taken at 1006; a hook at 100 before an arrival at 1001 is 901 counts old, so it is dropped
    // and the entry at 1000 is taken.
    const Case cases[] = {
        {"a press takes its own stamp", {hooked(L, true, 1000, 500)}, {{L, true, 500, 1001, 1000}}},
        {"a release takes its own stamp",
         {hooked(R, false, 1000, 500)},
         {{R, false, 500, 1001, 1000}}},
        {"no hooked input: no stamp", {}, {{L, true, 500, 1001, std::nullopt}}},
        {"hooked as long as the bound before the message: taken",
         {hooked(L, true, 1000, 500)},
         {{L, true, 500, 1250, 1000}}},
        {"hooked longer than the bound before the message: stale, not used",
         {hooked(L, true, 1000, 500)},
         {{L, true, 500, 1251, std::nullopt}}},
        {"hooked after the message arrived: left for a later message of its stamp",
         {hooked(L, true, 1005, 500)},
         {{L, true, 500, 1001, std::nullopt}, {L, true, 500, 1006, 1005}}},
        {"the other button: not its stamp",
         {hooked(R, true, 1000, 500)},
         {{L, true, 500, 1001, std::nullopt}}},
        {"a release is not a press",
         {hooked(L, false, 1000, 500)},
         {{L, true, 500, 1001, std::nullopt}}},
        {"another time stamp: not its stamp",
         {hooked(L, true, 1000, 499)},
         {{L, true, 500, 1001, std::nullopt}}},
        {"a stamp is taken once: a second message of the same input has none",
         {hooked(L, true, 1000, 500)},
         {{L, true, 500, 1001, 1000}, {L, true, 500, 1002, std::nullopt}}},
        {"two presses within one time stamp go to their messages in order",
         {hooked(L, true, 1000, 500), hooked(L, false, 1005, 500), hooked(L, true, 1010, 500)},
         {{L, true, 500, 1020, 1000}, {L, false, 500, 1021, 1005}, {L, true, 500, 1022, 1010}}},
        {"messages handled out of order each find their own",
         {hooked(L, true, 1000, 500), hooked(R, true, 1002, 502)},
         {{R, true, 502, 1003, 1002}, {L, true, 500, 1004, 1000}}},
        {"an input that never became a message is passed over",
         {hooked(L, true, 1000, 500), hooked(L, false, 1040, 540), hooked(L, true, 1100, 600)},
         {{L, true, 600, 1101, 1100}}},
        {"a stale entry of the same stamp is dropped and the fresh one taken",
         {hooked(L, true, 100, 500), hooked(L, true, 1000, 500)},
         {{L, true, 500, 1001, 1000}, {L, true, 500, 1002, std::nullopt}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh PressStamps for each case, so no entry or taken stamp carries over to the next
        // case.
        PressStamps stamps(k_counts_per_second);
        for (const HookedButton& hook : c.hooks) stamps.add(hook);
        for (const Message& message : c.messages) {
            EXPECT_EQ(stamps.take(message.button, message.down, message.time, message.arrival),
                      message.stamp);
        }
    }
}

GTEST_TEST(PressStamps, TheRingKeepsTheLatestInputs) {
    PressStamps stamps(k_counts_per_second);
    // One more entry than the ring holds, each with its own time (500 + i) and counter (1000 + i),
    // so exactly the first is overwritten.
    const auto count = static_cast<int64_t>(PressStamps::k_capacity) + 1;
    for (int64_t i = 0; i < count; ++i) {
        stamps.add(hooked(L, true, 1000 + i, static_cast<uint32_t>(500 + i)));
    }
    // The first was overwritten by the last; the second is still there.
    EXPECT_EQ(stamps.take(L, true, 500, 1100), std::nullopt);
    // The second entry, with counter 1001, is 99 counts before the arrival of 1100, inside the
    // bound, so only the overwriting can make a miss here.
    EXPECT_EQ(stamps.take(L, true, 501, 1100), 1001);
    EXPECT_EQ(stamps.take(L, true, static_cast<uint32_t>(500 + count - 1), 1100), 1000 + count - 1);
}

}  // namespace
