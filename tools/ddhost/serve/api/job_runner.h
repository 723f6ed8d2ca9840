#pragma once

// One thing at a time touches the host: short requests take the host's lock
// and are refused as busy while a job runs, rather than left waiting behind
// a prompt; a job runs on a thread of its own holding the lock until it
// ends. A job's prompts wait for the page's answer; a stop asked for ends
// the waiting prompt and is seen by the job at its next transaction. The
// job's start, prompts and end go to the pages as events.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "host/core/method_services.h"
#include "tools/ddhost/app/json_values.h"
#include "tools/ddhost/serve/http/event_hub.h"

namespace dd::ddhost::serve {

class JobRunner {
public:
    // `afterEachJob` runs on the job's thread, still under the host's lock,
    // after the work (to read again what the job may have changed); what it
    // throws is noted in the job's end.
    JobRunner(EventHub& events, std::function<void()> afterEachJob);
    ~JobRunner();
    JobRunner(const JobRunner&) = delete;
    JobRunner& operator=(const JobRunner&) = delete;

    // The host's lock for a short request; a 409 while a job runs.
    std::unique_lock<std::mutex> LockHost();

    // Starts `work` as the job `kind`; the caller holds the host's lock,
    // which the job takes over on its thread. The work's result is the job's
    // end event ("end": "aborted" by the user when a stop broke it off,
    // "error" with the message when it threw).
    void Start(const std::string& kind, std::function<Json()> work);

    // A prompt of the running job, put to the pages; waits for the answer
    // or a stop (which aborts).
    host::PromptAnswer Prompt(const std::string& text);
    // The answer to the prompt `id`; a 409 when no such prompt is open.
    Json Answer(std::uint64_t id, bool proceed);
    // Asks the running job to stop; a 409 when none runs.
    Json Abort();

    bool running() const { return running_.load(); }
    // Set while a stop is asked for; the job's transfers watch it.
    const std::atomic<bool>& stopFlag() const { return stop_; }
    // Waits for the running job to end (tests and shutdown).
    void Wait();

private:
    void Finish(const std::string& kind, Json result);

    EventHub& events_;
    std::function<void()> afterEachJob_;
    std::mutex hostMutex_;
    std::atomic<bool> running_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;

    std::mutex promptMutex_;
    std::condition_variable promptAnswered_;
    std::uint64_t promptId_ = 0;
    std::optional<bool> promptAnswer_;
    bool promptOpen_ = false;
};

}  // namespace dd::ddhost::serve
