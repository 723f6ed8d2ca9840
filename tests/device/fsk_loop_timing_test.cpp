/*
 * Checks the time an exchange takes on a 1200 bit/s loop and how exchanges queue. An exchange is
 * given as loop number, request characters and reply characters, where a reply of 0 means silence.
 */
#include "device/fsk_loop_timing.h"

#include <gtest/gtest.h>

namespace dd::device {
namespace {

constexpr double kCharacter = 11.0 / 1200.0;

TEST(FskLoopTiming, AnExchangeCostsItsCharactersAndATurnaroundOrTheSlaveTimeOut) {
    struct Case {
        const char* what;
        LoopExchange exchange;
        double characters;
    };
    // An answered exchange costs both frames and 2 characters of turnaround; silence costs 28
    // instead.
    const Case cases[] = {
        {"command 0, short frame, 5 preambles each way", {0, 10, 31}, 10 + 2 + 31},
        {"a long-frame read with 40 reply bytes", {3, 14, 40}, 14 + 2 + 40},
        {"nobody answers: the master waits out the slave time-out", {0, 10, 0}, 10 + 28},
    };
    for (const auto& each : cases) {
        EXPECT_NEAR(FskExchangeSeconds(each.exchange), each.characters * kCharacter, 1e-12) << each.what;
    }
    EXPECT_NEAR(FskExchangeSeconds({0, 14, 40}), 0.5133, 1e-4) << "about two transactions a second, as on a loop";
}

TEST(FskLoopTiming, OneLoopCarriesOneExchangeAtATimeAndLoopsRunSideBySide) {
    FskLoops loops;
    const LoopExchange onFirst{0, 10, 31};
    const LoopExchange onSecond{1, 10, 31};
    const double one = FskExchangeSeconds(onFirst);
    EXPECT_NEAR(loops.ReplyDelay(onFirst, 100.0), one, 1e-12);
    EXPECT_NEAR(loops.ReplyDelay(onFirst, 100.0), 2 * one, 1e-12) << "waits for the exchange still on its loop";
    EXPECT_NEAR(loops.ReplyDelay(onSecond, 100.0), one, 1e-12) << "another loop is free";
    // The queue ends two exchanges after 100.0. Asking one exchange later leaves one to wait for
    // and its own to run, so the delay is again two.
    EXPECT_NEAR(loops.ReplyDelay(onFirst, 100.0 + one), 2 * one, 1e-12) << "the first of the two is done by then";
    EXPECT_NEAR(loops.ReplyDelay(onFirst, 200.0), one, 1e-12) << "an idle loop starts at once";
}

}  // namespace
}  // namespace dd::device
