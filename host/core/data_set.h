#pragma once

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/core/natural_order.h"
#include "model/variant.h"

namespace dd::host {

// Current values a computation read, each with the value it had, in the
// order first read.
using ValueReads = std::vector<std::pair<std::string, Variant>>;

// Places for values, by name, the same for every data set that takes them:
// the hosts of one catalogue (a fleet's) find a value at its place rather
// than each by a hash of its own, whose nodes a thousand hosts taking turns
// keep out of the caches. Names without a place are found the other way.
// The places follow the natural order of the names (host/core/natural_order.h),
// the order a data set file lists them in.
class ValuePlaces {
public:
    explicit ValuePlaces(std::vector<std::string> names) : names_(std::move(names)) {
        std::sort(names_.begin(), names_.end(), NaturalOrder());
        names_.erase(std::unique(names_.begin(), names_.end()), names_.end());
        // Built once the names stand where they stay: the keys point into them.
        places_.reserve(names_.size());
        for (std::size_t place = 0; place < names_.size(); ++place) places_.emplace(names_[place], place);
    }
    ValuePlaces(const ValuePlaces&) = delete;
    ValuePlaces& operator=(const ValuePlaces&) = delete;

    std::optional<std::size_t> Of(std::string_view name) const {
        const auto it = places_.find(name);
        if (it == places_.end()) return std::nullopt;
        return it->second;
    }
    const std::string& NameAt(std::size_t place) const { return names_[place]; }
    std::size_t size() const { return names_.size(); }

private:
    std::vector<std::string> names_;
    std::unordered_map<std::string_view, std::size_t> places_;
};

// Where each of a computation's reads stands among one set of places,
// found once so that checking the reads again takes no lookup by name.
struct ReadPlaces {
    static constexpr std::uint32_t kNone = UINT32_MAX;  // a name without a place
    std::shared_ptr<const ValuePlaces> of;              // none: not found yet
    std::vector<std::uint32_t> at;                      // one for each read, in order
};

// The host's current values, by variable name. A variable never set holds
// the integer 0.
//
// What the host computes from current values (an array, a command layout,
// a variable's type) may be kept while the values it read are unchanged: a
// Recording collects the reads, and generation() tells whether anything was
// set since they were last checked.
class DataSet {
public:
    DataSet() = default;
    // A copy (the simulated device makes one for every request it answers)
    // looks its values up in the map alone: indexing it would cost an
    // allocation for every value it holds. It takes no places either.
    DataSet(const DataSet& other)
        : values_(other.values()), indexed_(false), generation_(other.generation_), saves_(other.saves_) {}
    DataSet& operator=(const DataSet& other) {
        if (this != &other) {
            values_ = other.values();
            unlisted_.clear();
            generation_ = other.generation_;
            saves_ = other.saves_;
            index_.clear();
            indexed_ = false;
            places_.reset();
            byPlace_.clear();
        }
        return *this;
    }
    // The map's nodes move with it: the index stays good.
    DataSet(DataSet&&) = default;
    DataSet& operator=(DataSet&&) = default;

    Variant Get(const std::string& name) const {
        const Variant* held = Find(name);
        Variant value = held ? *held : Variant(0);
        if (!recordings_.empty()) Note(*recordings_.back(), name, value);
        return value;
    }
    bool Has(const std::string& name) const { return Find(name) != nullptr; }
    void Set(const std::string& name, Variant value) {
        generation_ = NextGeneration();
        if (places_) {
            if (const auto place = places_->Of(name)) {
                Variant*& held = byPlace_[*place];
                if (!held) held = &Unlisted(name, *place);
                *held = std::move(value);
                return;
            }
        }
        // A value set again (every reply brings the status bytes) is found
        // by its hash, not by a walk down the map.
        if (indexed_) {
            if (const auto held = index_.find(name); held != index_.end()) {
                *held->second = std::move(value);
                return;
            }
        }
        const auto [it, added] = values_.try_emplace(name);
        it->second = std::move(value);
        if (added && indexed_) index_.emplace(it->first, &it->second);
    }
    // Every value, in name order.
    const std::map<std::string, Variant>& values() const {
        ListAll();
        return values_;
    }
    // Every value once, as visit(name, value), without listing the values
    // that wait outside the map: those with a place in the order of their
    // places, then the others in name order.
    template <class Visit>
    void VisitValues(Visit&& visit) const {
        if (places_) {
            for (std::size_t place = 0; place < byPlace_.size(); ++place) {
                if (const Variant* held = byPlace_[place]) visit(places_->NameAt(place), *held);
            }
        }
        for (const auto& [name, value] : values_) {
            if (!places_ || !places_->Of(name)) visit(name, value);
        }
    }

    // Finds the values that have a place there at it from now on, and one
    // whose place went by its hash.
    void TakePlaces(std::shared_ptr<const ValuePlaces> places) {
        ListAll();
        places_ = std::move(places);
        byPlace_.assign(places_ ? places_->size() : 0, nullptr);
        for (auto& [name, value] : values_) {
            if (const auto place = places_ ? places_->Of(name) : std::nullopt) {
                byPlace_[*place] = &value;
            } else if (indexed_) {
                index_.try_emplace(name, &value);
            }
        }
    }

    // The place `name` has among the places this data set took; none
    // without a place or without places.
    std::optional<std::size_t> PlaceOf(std::string_view name) const {
        return places_ ? places_->Of(name) : std::nullopt;
    }
    // How many places the data set took, and which (none: null).
    std::size_t places() const { return byPlace_.size(); }
    const std::shared_ptr<const ValuePlaces>& takenPlaces() const { return places_; }

    // The places of `reads` among this data set's, for StillReads; nothing
    // found when it took none.
    ReadPlaces PlacesOf(const ValueReads& reads) const {
        ReadPlaces found;
        if (!places_) return found;
        found.of = places_;
        found.at.reserve(reads.size());
        for (const auto& [name, value] : reads) {
            const auto place = places_->Of(name);
            found.at.push_back(place ? static_cast<std::uint32_t>(*place) : ReadPlaces::kNone);
        }
        return found;
    }

    // Changes with every Set; never the same for two different contents of
    // any data set of the process.
    std::uint64_t generation() const { return generation_; }

    // Whether every read still gives what it gave.
    bool StillReads(const ValueReads& reads) const {
        for (const auto& [name, value] : reads) {
            if (!Same(Current(name), value)) return false;
        }
        return true;
    }

    // The same, each read found at its place when `at` holds this data
    // set's places.
    bool StillReads(const ValueReads& reads, const ReadPlaces& at) const {
        for (std::size_t read = 0; read < reads.size(); ++read) {
            if (!Same(CurrentAt(reads, at, read), reads[read].second)) return false;
        }
        return true;
    }
    // What the read at `read` of `reads` gives now, found at its place when
    // `at` holds this data set's places; without counting as a read.
    const Variant& CurrentAt(const ValueReads& reads, const ReadPlaces& at, std::size_t read) const {
        if (!places_ || at.of != places_ || at.at[read] == ReadPlaces::kNone) return Current(reads[read].first);
        const Variant* held = byPlace_[at.at[read]];
        return held ? *held : NeverSet();
    }

    // What a read of `name` gives now, without counting as a read.
    const Variant& Current(const std::string& name) const {
        const Variant* held = Find(name);
        return held ? *held : NeverSet();
    }

    // Whether two readings are the same: reals by their bits, so that -0.0
    // and 0.0 are not.
    static bool Same(const Variant& a, const Variant& b) {
        if (a.IsReal() && b.IsReal()) {
            return std::bit_cast<std::uint64_t>(a.AsReal()) == std::bit_cast<std::uint64_t>(b.AsReal());
        }
        return a == b;
    }

    // A summary of a reading, the same for two readings that are the Same:
    // readings whose summaries differ differ, found without comparing them.
    static std::uint64_t Summary(const Variant& value) {
        if (value.IsInteger()) return static_cast<std::uint64_t>(value.AsInteger());
        if (value.IsReal()) return std::bit_cast<std::uint64_t>(value.AsReal()) ^ 0x9E3779B97F4A7C15ULL;
        if (value.IsString()) return std::hash<std::string>()(value.AsString()) ^ 0xC2B2AE3D27D4EB4FULL;
        if (value.IsBool()) return value.AsBool() ? 0x165667B19E3779F9ULL : 0x27D4EB2F165667C5ULL;
        return 0x85EBCA77C2B2AE63ULL;  // empty
    }

    // A result reused inside a recording counts as reading what it read.
    void NoteReads(const ValueReads& reads) const {
        if (recordings_.empty()) return;
        for (const auto& [name, value] : reads) Note(*recordings_.back(), name, value);
    }

    // While alive, collects every Get of the data set; the reads also count
    // for a recording around this one.
    class Recording {
    public:
        explicit Recording(const DataSet& values) : values_(values) { values_.recordings_.push_back(&reads_); }
        ~Recording() {
            values_.recordings_.pop_back();
            values_.NoteReads(reads_);
        }
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;
        const ValueReads& reads() const { return reads_; }

    private:
        const DataSet& values_;
        ValueReads reads_;
    };

    // A method's SaveValues marks the data set as one to persist; values
    // assigned without a following save are kept in memory all the same.
    void MarkSaved() { ++saves_; }
    int saves() const { return saves_; }

private:
    static std::uint64_t NextGeneration() {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }
    static const Variant& NeverSet() {
        static const Variant kNeverSet(0);
        return kNeverSet;
    }
    static void Note(ValueReads& reads, const std::string& name, const Variant& value) {
        for (const auto& read : reads) {
            if (read.first == name) return;
        }
        reads.emplace_back(name, value);
    }

    const Variant* Find(const std::string& name) const {
        if (places_) {
            if (const auto place = places_->Of(name)) return byPlace_[*place];
        }
        if (!indexed_) {
            const auto it = values_.find(name);
            return it == values_.end() ? nullptr : &it->second;
        }
        const auto it = index_.find(name);
        return it == index_.end() ? nullptr : it->second;
    }

    using Values = std::map<std::string, Variant>;

    // A value first set at its place waits in a node of its own, outside
    // the map, until the values are listed: a thousand hosts taking turns
    // keep each other's maps out of the caches, and a walk down a cold map
    // for every value an upload brings costs more than the rest of the
    // reply. Listed, the nodes go into the map as they are, the value
    // staying where it is.
    Variant& Unlisted(const std::string& name, std::size_t place) {
        Values one;
        unlisted_.push_back({one.extract(one.try_emplace(name).first), place});
        return unlisted_.back().node.mapped();
    }
    void ListAll() const {
        for (auto& [node, place] : unlisted_) {
            auto listed = values_.insert(std::move(node));
            if (!listed.inserted) listed.position->second = std::move(listed.node.mapped());
            byPlace_[place] = &listed.position->second;
        }
        unlisted_.clear();
    }

    mutable Values values_;  // in name order, once listed
    struct UnlistedValue {
        Values::node_type node;
        std::size_t place = 0;
    };
    mutable std::vector<UnlistedValue> unlisted_;
    // The same values found by a hash of the name, pointing into the map's
    // nodes: a lookup in the map compares a dozen names scattered in memory,
    // and the host looks values up for every result it reuses.
    std::unordered_map<std::string_view, Variant*> index_;
    bool indexed_ = true;  // a copy is not
    // Those with a place, at it (null: never set), pointing into their
    // nodes, in the map or waiting outside it.
    std::shared_ptr<const ValuePlaces> places_;
    mutable std::vector<Variant*> byPlace_;
    std::uint64_t generation_ = NextGeneration();
    int saves_ = 0;
    // The recordings open on this data set; a copy starts with none.
    struct OpenRecordings : std::vector<ValueReads*> {
        OpenRecordings() = default;
        OpenRecordings(const OpenRecordings&) : std::vector<ValueReads*>() {}
        OpenRecordings& operator=(const OpenRecordings&) { return *this; }
    };
    mutable OpenRecordings recordings_;
};

}  // namespace dd::host
