#pragma once

// Results the host computed by asking the component, kept for as long as
// the current values they were computed from are unchanged. A key may hold
// several results at once, one for each set of values read (the layout of
// the parameter-index command, say, for each parameter index).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/core/data_set.h"

namespace dd::host {

// A registered variable a computation had the host hand out: its place in
// the catalogue (the same in every host of one catalogue) and the current
// values its preparation read (see ReferenceHost::PrepareRegisteredVariable).
struct HandOut {
    std::size_t position = 0;
    ValueReads preparedFrom;
};
// In the order first handed out.
using HandOuts = std::vector<HandOut>;

template <class Value>
class DependentCache {
public:
    // Whether the results are kept for one host or for several hosts of
    // one description alike (ReferenceHost::SharedComputations).
    enum class Holder { OneHost, HostsAlike };
    explicit DependentCache(Holder holder = Holder::OneHost) : holder_(holder) {}
    bool sharedByHosts() const { return holder_ == Holder::HostsAlike; }

    struct Entry {
        Value value;
        ValueReads reads;
        HandOuts handedOut;                    // kept for hosts alike only
        std::uint64_t checkedAt = 0;           // the generation of a data set when the reads last held
        std::vector<std::string> diagnostics;  // what the component reported while computing it
        // The first read: a hash of its name and the Summary of its value.
        std::size_t firstName = 0;
        std::uint64_t firstValue = 0;
        // Where the reads stand among the places of the data sets that
        // check them: for hosts alike, the same places for all.
        ReadPlaces places = {};
    };
    // Whether a result whose reads hold may be taken all the same. It may
    // compute, but must keep no result in this cache while it does.
    using Acceptance = std::function<bool(const Entry&)>;

    // The result kept under `key` whose reads still hold (and that
    // `accept`, if given, takes); null when none. A hit counts as reading
    // what the result read, for a recording around the lookup. Data set
    // generations are unique in the process, so that a result checked
    // against one data set is not taken as checked against another.
    const Entry* Find(const std::string& key, const DataSet& values, const Acceptance& accept = {}) {
        const auto found = entries_.find(key);
        if (found == entries_.end()) return nullptr;
        // The results of a key mostly differ in the value of their first
        // read (the parameter index, say): that value is looked up once per
        // name, so that passing over a hundred results costs a hundred
        // comparisons of numbers, not a hundred lookups. Two names of one
        // hash pass for one: a result passed over wrongly is computed
        // again, and one taken wrongly fails the check of all it read.
        std::optional<std::size_t> firstName;
        std::uint64_t firstValue = 0;
        for (auto& entry : found->second) {
            if (entry.checkedAt != values.generation()) {
                if (values.places() > 0 && entry.places.of == nullptr) entry.places = values.PlacesOf(entry.reads);
                if (!entry.reads.empty()) {
                    if (firstName != entry.firstName) {
                        firstName = entry.firstName;
                        firstValue = DataSet::Summary(values.CurrentAt(entry.reads, entry.places, 0));
                    }
                    if (firstValue != entry.firstValue) continue;
                }
                if (!values.StillReads(entry.reads, entry.places)) continue;
                entry.checkedAt = values.generation();
            }
            if (accept && !accept(entry)) continue;
            values.NoteReads(entry.reads);
            return &entry;
        }
        return nullptr;
    }

    // Keeps a result with the reads it was computed from, at the data set's
    // generation when they were made. The oldest result of a key goes when
    // the key holds too many.
    const Entry& Store(const std::string& key, Value value, ValueReads reads, std::uint64_t generation,
                       std::vector<std::string> diagnostics, HandOuts handedOut = {}) {
        auto& kept = entries_[key];
        if (kept.size() >= kResultsPerKey) kept.erase(kept.begin());
        kept.push_back({std::move(value), std::move(reads), std::move(handedOut), generation, std::move(diagnostics)});
        auto& stored = kept.back();
        if (!stored.reads.empty()) {
            stored.firstName = std::hash<std::string>()(stored.reads.front().first);
            stored.firstValue = DataSet::Summary(stored.reads.front().second);
        }
        return stored;
    }

    // Drops every result of one key, or of all.
    void Forget(const std::string& key) { entries_.erase(key); }
    void Clear() { entries_.clear(); }
    std::size_t size() const {
        std::size_t count = 0;
        for (const auto& [key, kept] : entries_) count += kept.size();
        return count;
    }

private:
    static constexpr std::size_t kResultsPerKey = 256;
    Holder holder_;
    std::unordered_map<std::string, std::vector<Entry>> entries_;
};

}  // namespace dd::host
