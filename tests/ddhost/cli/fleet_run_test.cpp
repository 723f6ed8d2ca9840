// The fleet's scheduler runs every device's job as a fiber on the thread
// that asked for the run: jobs take turns where they wait, and what a job
// does off the loop blocks none of the others. The jobs hand each other
// the turn through promises, never through sleeps.

#include "tools/ddhost/cli/fleet_run.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "links/reactor.h"

namespace dd::ddhost::fleet {
namespace {

Member OnALoopOfItsOwn(int number) {
    Member member;
    member.name = "LT-00" + std::to_string(number);
    member.link = "sim";
    member.loop = "loop " + std::to_string(number);
    return member;
}

// Each device's job but the last waits off the loop until the next
// device's job has started: were the jobs not taking turns on the loop, or
// did the wait block it, the first would wait in vain.
TEST(FleetRun, JobsAreFibersOfTheCallingThreadAndWaitingOffTheLoopBlocksNoneOfThem) {
    constexpr int kDevices = 3;
    std::promise<void> started[kDevices];
    std::vector<std::thread::id> threads;
    const auto job = [&](const std::shared_ptr<hart::Link>&, const Member& member) {
        const int number = member.name.back() - '0';
        threads.push_back(std::this_thread::get_id());
        if (number > 0) started[number - 1].set_value();
        Outcome outcome = Said(member.name, "", member.link, "uploaded", "");
        if (number + 1 < kDevices) {
            auto next = started[number].get_future();
            links::OffTheLoop([&] {
                if (next.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
                    outcome.outcome = "unreachable";
                    outcome.reason = "the next device's job never started";
                }
            });
        }
        return outcome;
    };
    std::vector<Member> members;
    for (int i = 0; i < kDevices; ++i) members.push_back(OnALoopOfItsOwn(i));
    const auto outcomes = RunOnDevices(job, members, {.jobs = kDevices, .perGateway = 1}, nullptr, nullptr);
    ASSERT_EQ(outcomes.size(), static_cast<std::size_t>(kDevices));
    for (const auto& outcome : outcomes) EXPECT_EQ(outcome.outcome, "uploaded") << outcome.name << ": " << outcome.reason;
    EXPECT_EQ(threads, std::vector<std::thread::id>(kDevices, std::this_thread::get_id()));
}

}  // namespace
}  // namespace dd::ddhost::fleet
