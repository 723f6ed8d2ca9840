/*
 * Keeps a bounded queue of formatted messages under one mutex and numbers them by position, so
 * each reader needs only a cursor of its own. Publish appends and wakes the readers waiting in
 * Next, which copies out what lies past the cursor. Once Close has run, Publish drops events and
 * Next returns nothing.
 */
#include "tools/ddhost/serve/http/event_hub.h"

#include "host/jobs/json_text.h"

namespace dd::ddhost::serve {

void EventHub::Publish(const std::string& type, const Json& data) {
    std::string message = "event: " + type + "\ndata: " + host::JsonText(data) + "\n\n";
    {
        std::lock_guard lock(mutex_);
        if (closed_) return;
        messages_.push_back(std::move(message));
        if (messages_.size() > kKept) {
            messages_.pop_front();
            // Moves with the pop, so the remaining messages keep their positions and End never
            // goes back.
            ++first_;
        }
    }
    changed_.notify_all();
}

std::uint64_t EventHub::End() const {
    std::lock_guard lock(mutex_);
    return first_ + messages_.size();
}

std::vector<std::string> EventHub::Next(std::uint64_t& cursor, std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, wait, [&] { return closed_ || first_ + messages_.size() > cursor; });
    std::vector<std::string> out;
    // Leaves the cursor unmoved; a timeout also gives an empty result, and closed() tells the two
    // apart.
    if (closed_) return out;
    // After 513 events first_ is 1, so a cursor of 0 skips to 1.
    if (cursor < first_) cursor = first_;
    for (std::uint64_t i = cursor - first_; i < messages_.size(); ++i) out.push_back(messages_[i]);
    cursor = first_ + messages_.size();
    return out;
}

void EventHub::Close() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock, so a reader about to sleep cannot miss the wake-up.
        closed_ = true;
    }
    changed_.notify_all();
}

bool EventHub::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

void EventHub::Subscribe() {
    std::lock_guard lock(mutex_);
    ++subscribers_;
}

void EventHub::Unsubscribe() {
    std::lock_guard lock(mutex_);
    --subscribers_;
}

int EventHub::subscribers() const {
    std::lock_guard lock(mutex_);
    return subscribers_;
}

}  // namespace dd::ddhost::serve
