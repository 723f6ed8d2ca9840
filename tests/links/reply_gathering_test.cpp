#include "links/reply_gathering.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace dd::links {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The loop lets replies gather for a hundredth of their usual round trip,
// never longer than the most it gathers; round trips too short for a sleep
// to be worth it keep the loop looking at once.
TEST(ReplyGathering, ALoopWaitsAHundredthOfTheUsualRoundTripOnlyWhereRepliesAreSlow) {
    const struct {
        const char* what;
        std::vector<ReplyGathering::Duration> waits;
        ReplyGathering::Duration gathered;
    } cases[] = {
        {"no reply yet", {}, ReplyGathering::Duration::zero()},
        {"replies over HART loops", std::vector<ReplyGathering::Duration>(200, milliseconds(350)), microseconds(3500)},
        {"replies of a fast device", std::vector<ReplyGathering::Duration>(200, milliseconds(4)),
         ReplyGathering::Duration::zero()},
        {"replies after seconds", std::vector<ReplyGathering::Duration>(200, seconds(3)), ReplyGathering::kMost},
    };
    for (const auto& c : cases) {
        ReplyGathering gathering;
        for (const auto wait : c.waits) gathering.Replied(wait);
        const auto gathered = gathering.Gather();
        EXPECT_LE(gathered, c.gathered + microseconds(1)) << c.what;
        EXPECT_GE(gathered + microseconds(1), c.gathered) << c.what;
    }
}

// The usual round trip follows the replies as they come: fast replies after
// slow ones soon stop the gathering, and one reply that came minutes late
// keeps the fast ones after it from being kept waiting.
TEST(ReplyGathering, TheUsualRoundTripFollowsTheRepliesAndOneLateReplyBarelyMovesIt) {
    ReplyGathering gathering;
    for (int wait = 0; wait < 200; ++wait) gathering.Replied(milliseconds(350));
    ASSERT_GT(gathering.Gather(), ReplyGathering::Duration::zero());
    int fast = 0;
    while (gathering.Gather() > ReplyGathering::Duration::zero() && fast < 1000) {
        gathering.Replied(milliseconds(1));
        ++fast;
    }
    EXPECT_LT(fast, 50) << "fast replies after slow ones";

    ReplyGathering fastOnes;
    for (int wait = 0; wait < 200; ++wait) fastOnes.Replied(milliseconds(1));
    fastOnes.Replied(std::chrono::minutes(3));
    EXPECT_LE(fastOnes.Gather(), ReplyGathering::kLeast * 2);
    for (int wait = 0; wait < 10; ++wait) fastOnes.Replied(milliseconds(1));
    EXPECT_EQ(fastOnes.Gather(), ReplyGathering::Duration::zero());
}

}  // namespace
}  // namespace dd::links
