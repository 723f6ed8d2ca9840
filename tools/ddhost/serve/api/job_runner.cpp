/*
 * Runs one job at a time on a thread of its own and keeps requests off the host meanwhile. A
 * request takes the host's lock through LockHost and, still holding it, may call Start; the new
 * thread then waits for that lock and keeps it while the work runs. Prompt blocks the job's thread
 * until Answer, Abort or the destructor wakes it through the state under promptMutex_.
 */
#include "tools/ddhost/serve/api/job_runner.h"

#include "host/jobs/transfer.h"
#include "tools/ddhost/serve/api/service_messages.h"

namespace dd::ddhost::serve {

JobRunner::JobRunner(EventHub& events, std::function<void()> afterEachJob)
    : events_(events), afterEachJob_(std::move(afterEachJob)) {}

JobRunner::~JobRunner() {
    // The answer is set under promptMutex_, so a prompt about to wait can't miss the wake-up;
    // without it the join below could hang.
    stop_ = true;
    {
        std::lock_guard lock(promptMutex_);
        promptAnswer_ = false;
    }
    promptAnswered_.notify_all();
    if (thread_.joinable()) thread_.join();
}

std::unique_lock<std::mutex> JobRunner::LockHost() {
    if (running_.load()) throw ServeError(409, ServiceMessage::Busy);
    std::unique_lock lock(hostMutex_);
    // Checked again because the previous holder of the lock may have started a job while this
    // request waited for it.
    if (running_.load()) throw ServeError(409, ServiceMessage::Busy);
    return lock;
}

void JobRunner::Start(const std::string& kind, std::function<Json()> work) {
    if (thread_.joinable()) thread_.join();
    stop_ = false;
    // Set while the caller still holds the lock, so a request that gets the lock before the job's
    // thread does is refused.
    running_ = true;
    events_.Publish("job", Json{{"job", kind}, {"state", "started"}});
    thread_ = std::thread([this, kind, work = std::move(work)] {
        Json result;
        {
            std::lock_guard lock(hostMutex_);
            try {
                result = work();
            } catch (const host::TransferInterrupted& stop) {
                result = Json{{"end", "aborted"}, {"by", "user"}, {"message", stop.what()}};
            } catch (const std::exception& error) {
                result = Json{{"end", "error"}, {"message", error.what()}};
            }
            if (afterEachJob_) {
                try {
                    afterEachJob_();
                } catch (const std::exception& error) {
                    result["refreshError"] = error.what();
                }
            }
        }
        Finish(kind, std::move(result));
    });
}

void JobRunner::Finish(const std::string& kind, Json result) {
    result["job"] = kind;
    result["state"] = "ended";
    // Cleared before the end is published, so a page that reacts to the event with a new request
    // isn't refused as busy.
    running_ = false;
    events_.Publish("job", result);
}

void JobRunner::Wait() {
    if (thread_.joinable()) thread_.join();
}

host::PromptAnswer JobRunner::Prompt(const std::string& text) {
    std::unique_lock lock(promptMutex_);
    const std::uint64_t id = ++promptId_;
    promptAnswer_.reset();
    promptOpen_ = true;
    events_.Publish("prompt", Json{{"id", id}, {"text", text}});
    promptAnswered_.wait(lock, [this] { return promptAnswer_.has_value() || stop_.load(); });
    promptOpen_ = false;
    // A stop wins over an answer to continue that arrived at the same time.
    const bool proceed = promptAnswer_.value_or(false) && !stop_.load();
    events_.Publish("prompt-closed", Json{{"id", id}, {"answer", proceed ? "continue" : "abort"}});
    return proceed ? host::PromptAnswer::Continue : host::PromptAnswer::Abort;
}

Json JobRunner::Answer(std::uint64_t id, bool proceed) {
    {
        std::lock_guard lock(promptMutex_);
        if (!promptOpen_ || id != promptId_) {
            throw ServeError(409, ServiceMessage::NoOpenPrompt, {{"id", std::to_string(id)}});
        }
        promptAnswer_ = proceed;
    }
    promptAnswered_.notify_all();
    return Json{{"answered", id}};
}

Json JobRunner::Abort() {
    if (!running_.load()) throw ServeError(409, ServiceMessage::NoJob);
    {
        std::lock_guard lock(promptMutex_);
        stop_ = true;
    }
    promptAnswered_.notify_all();
    return Json{{"aborting", true}};
}

}  // namespace dd::ddhost::serve
