#include "links/reply_gathering.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace dd::links {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The loop lets replies gather for a hundredth of the fibers' usual wait,
// never longer than the most it gathers; waits too short for a sleep to be
// worth it keep the loop looking at once.
TEST(ReplyGathering, ALoopWaitsAHundredthOfTheUsualWaitOnlyWhereWaitsAreLong) {
    const struct {
        const char* what;
        std::vector<ReplyGathering::Duration> waits;
        ReplyGathering::Duration gathered;
    } cases[] = {
        {"nothing waited yet", {}, ReplyGathering::Duration::zero()},
        {"replies over HART loops", std::vector<ReplyGathering::Duration>(200, milliseconds(350)), microseconds(3500)},
        {"replies of a fast device", std::vector<ReplyGathering::Duration>(200, milliseconds(4)),
         ReplyGathering::Duration::zero()},
        {"waits of seconds", std::vector<ReplyGathering::Duration>(200, seconds(3)), ReplyGathering::kMost},
    };
    for (const auto& c : cases) {
        ReplyGathering gathering;
        for (const auto wait : c.waits) gathering.Waited(wait);
        const auto gathered = gathering.Gather();
        EXPECT_LE(gathered, c.gathered + microseconds(1)) << c.what;
        EXPECT_GE(gathered + microseconds(1), c.gathered) << c.what;
    }
}

// The usual wait follows the waits as they come: fast replies after slow
// ones soon stop the gathering, and one fiber that waited minutes for its
// turn on a loop keeps the fast ones after it from being kept waiting.
TEST(ReplyGathering, TheUsualWaitFollowsTheWaitsAndOneLongWaitBarelyMovesIt) {
    ReplyGathering gathering;
    for (int wait = 0; wait < 200; ++wait) gathering.Waited(milliseconds(350));
    ASSERT_GT(gathering.Gather(), ReplyGathering::Duration::zero());
    int fast = 0;
    while (gathering.Gather() > ReplyGathering::Duration::zero() && fast < 1000) {
        gathering.Waited(milliseconds(1));
        ++fast;
    }
    EXPECT_LT(fast, 50) << "fast replies after slow ones";

    ReplyGathering fastOnes;
    for (int wait = 0; wait < 200; ++wait) fastOnes.Waited(milliseconds(1));
    fastOnes.Waited(std::chrono::minutes(3));  // a fiber that waited for its turn
    EXPECT_LE(fastOnes.Gather(), ReplyGathering::kLeast * 2);
    for (int wait = 0; wait < 10; ++wait) fastOnes.Waited(milliseconds(1));
    EXPECT_EQ(fastOnes.Gather(), ReplyGathering::Duration::zero());
}

}  // namespace
}  // namespace dd::links
