#pragma once

// Results the host computed by asking the component, kept for as long as
// the current values they were computed from are unchanged. A key may hold
// several results at once, one for each set of values read (the layout of
// the parameter-index command, say, for each parameter index).

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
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
        // The first two reads: a hash of each name and the Summary of each
        // value.
        std::size_t firstName = 0;
        std::uint64_t firstValue = 0;
        std::size_t secondName = 0;
        std::uint64_t secondValue = 0;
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
        Results& kept = found->second;
        // The results of a key mostly differ in the values of their first
        // two reads (the array and the parameter index, say): only those
        // whose first two reads are what those variables hold now are
        // checked, found by those values' Summaries, the oldest first. A
        // computation that read the same first value reads the same
        // variable next, so a few second names follow each first read. Two
        // names of one hash, or two values of one summary, pass for one: the
        // check of all a result read decides.
        Candidates candidates;
        for (const auto index : kept.withoutReads) candidates.Add(index);
        for (const auto& [name, example] : kept.firstNames) {
            Entry& first = kept.entries[example];
            PlaceReads(first, values);
            const auto firstNow = Mix(name, DataSet::Summary(values.CurrentAt(first.reads, first.places, 0)));
            const auto [from, to] = kept.byFirst.equal_range(firstNow);
            for (auto it = from; it != to; ++it) candidates.Add(it->second);
            const auto seconds = kept.secondNames.find(firstNow);
            if (seconds == kept.secondNames.end()) continue;
            for (const auto& [secondName, secondExample] : seconds->second) {
                Entry& second = kept.entries[secondExample];
                PlaceReads(second, values);
                const auto now = DataSet::Summary(values.CurrentAt(second.reads, second.places, 1));
                const auto [fromTwo, toTwo] = kept.byFirstTwo.equal_range(Mix(Mix(firstNow, secondName), now));
                for (auto it = fromTwo; it != toTwo; ++it) candidates.Add(it->second);
            }
        }
        candidates.Sort();
        for (const auto index : candidates) {
            Entry& entry = kept.entries[index];
            if (entry.checkedAt != values.generation()) {
                PlaceReads(entry, values);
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
        const bool full = kept.entries.size() >= kResultsPerKey;
        if (full) kept.entries.erase(kept.entries.begin());
        kept.entries.push_back(
            {std::move(value), std::move(reads), std::move(handedOut), generation, std::move(diagnostics)});
        auto& stored = kept.entries.back();
        if (!stored.reads.empty()) {
            stored.firstName = std::hash<std::string>()(stored.reads[0].first);
            stored.firstValue = DataSet::Summary(stored.reads[0].second);
        }
        if (stored.reads.size() > 1) {
            stored.secondName = std::hash<std::string>()(stored.reads[1].first);
            stored.secondValue = DataSet::Summary(stored.reads[1].second);
        }
        if (full) {
            kept.Index();
        } else {
            kept.Add(static_cast<std::uint32_t>(kept.entries.size() - 1));
        }
        return stored;
    }

    // Drops every result of one key, or of all.
    void Forget(const std::string& key) { entries_.erase(key); }
    void Clear() { entries_.clear(); }
    std::size_t size() const {
        std::size_t count = 0;
        for (const auto& [key, kept] : entries_) count += kept.entries.size();
        return count;
    }

private:
    static constexpr std::size_t kResultsPerKey = 256;

    static std::uint64_t Mix(std::size_t name, std::uint64_t value) {
        return (static_cast<std::uint64_t>(name) * 0x9E3779B97F4A7C15ULL) ^ value;
    }

    // Names (their hashes), each with a result that read it there.
    using NamesRead = std::vector<std::pair<std::size_t, std::uint32_t>>;

    // The results of one key, oldest first, and where to find them by
    // their first two reads.
    struct Results {
        std::vector<Entry> entries;
        std::vector<std::uint32_t> withoutReads;
        NamesRead firstNames;
        // Results of one read, by its name and the Summary of its value.
        std::unordered_multimap<std::uint64_t, std::uint32_t> byFirst;
        // For each first read (name and value, as byFirst keys it), the
        // names read second after it.
        std::unordered_map<std::uint64_t, NamesRead> secondNames;
        // Results of more reads, by their first read, second name and the
        // Summary of its value.
        std::unordered_multimap<std::uint64_t, std::uint32_t> byFirstTwo;

        void Add(std::uint32_t index) {
            const Entry& entry = entries[index];
            if (entry.reads.empty()) {
                withoutReads.push_back(index);
                return;
            }
            Note(firstNames, entry.firstName, index);
            const auto first = Mix(entry.firstName, entry.firstValue);
            if (entry.reads.size() == 1) {
                byFirst.emplace(first, index);
                return;
            }
            Note(secondNames[first], entry.secondName, index);
            byFirstTwo.emplace(Mix(Mix(first, entry.secondName), entry.secondValue), index);
        }
        // After the oldest went: every index moved.
        void Index() {
            withoutReads.clear();
            firstNames.clear();
            byFirst.clear();
            secondNames.clear();
            byFirstTwo.clear();
            for (std::uint32_t index = 0; index < entries.size(); ++index) Add(index);
        }
        static void Note(NamesRead& names, std::size_t name, std::uint32_t index) {
            const auto named = [&](const auto& known) { return known.first == name; };
            if (std::none_of(names.begin(), names.end(), named)) names.emplace_back(name, index);
        }
    };

    // The results a lookup checks, oldest first: a few, kept in place.
    class Candidates {
    public:
        void Add(std::uint32_t index) {
            if (count_ < kInPlace) {
                inPlace_[count_++] = index;
                return;
            }
            if (more_.empty()) more_.assign(inPlace_.begin(), inPlace_.end());
            more_.push_back(index);
            ++count_;
        }
        void Sort() { std::sort(begin(), end()); }
        std::uint32_t* begin() { return more_.empty() ? inPlace_.data() : more_.data(); }
        std::uint32_t* end() { return begin() + count_; }

    private:
        static constexpr std::size_t kInPlace = 16;
        std::array<std::uint32_t, kInPlace> inPlace_{};
        std::vector<std::uint32_t> more_;
        std::size_t count_ = 0;
    };

    // Finds where the entry's reads stand among the data set's places,
    // once: the places of hosts alike are the same for all.
    static void PlaceReads(Entry& entry, const DataSet& values) {
        if (values.places() > 0 && entry.places.of == nullptr) entry.places = values.PlacesOf(entry.reads);
    }

    Holder holder_;
    std::unordered_map<std::string, Results> entries_;
};

}  // namespace dd::host
