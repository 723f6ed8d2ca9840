#pragma once

// The indices written to a set of flags (class flags, handling, menu item
// qualifiers) with the last value written to each, in ascending order of
// index. The indices a description uses are small: those from 0 to 63 are
// two bits of the object itself, so that a set costs no allocation and a
// host holding a set for every variable and menu item stays small; any
// other index is kept in a list beside them.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

namespace dd::host {

class FlagMap {
public:
    using value_type = std::pair<std::int32_t, bool>;

    // Walks the written indices in ascending order; the entries are made as
    // it goes, so an entry lives as long as the iterator that shows it.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = FlagMap::value_type;
        using difference_type = std::ptrdiff_t;
        using pointer = const value_type*;
        using reference = const value_type&;

        const_iterator() = default;
        reference operator*() const { return entry_; }
        pointer operator->() const { return &entry_; }
        const_iterator& operator++() {
            ++position_;
            Load();
            return *this;
        }
        const_iterator operator++(int) {
            auto before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.map_ == b.map_ && a.position_ == b.position_;
        }

    private:
        friend class FlagMap;
        const_iterator(const FlagMap* map, std::size_t position) : map_(map), position_(position) { Load(); }
        void Load() {
            if (map_ != nullptr && position_ < map_->size()) entry_ = map_->At(position_);
        }
        const FlagMap* map_ = nullptr;
        std::size_t position_ = 0;
        value_type entry_{};
    };
    using iterator = const_iterator;

    FlagMap() = default;
    FlagMap(std::initializer_list<value_type> flags) {
        for (const auto& [index, value] : flags) Set(index, value);
    }

    void Set(std::int32_t index, bool value) {
        if (InBits(index)) {
            const auto bit = Bit(index);
            written_ |= bit;
            values_ = value ? values_ | bit : values_ & ~bit;
            return;
        }
        auto at = others_.begin();
        while (at != others_.end() && at->first < index) ++at;
        if (at != others_.end() && at->first == index) {
            at->second = value;
        } else {
            others_.insert(at, {index, value});
        }
    }

    const_iterator find(std::int32_t index) const {
        if (InBits(index)) {
            if ((written_ & Bit(index)) == 0) return end();
            return const_iterator(this, Below() + static_cast<std::size_t>(std::popcount(written_ & (Bit(index) - 1))));
        }
        for (std::size_t i = 0; i < others_.size(); ++i) {
            if (others_[i].first == index) return const_iterator(this, index < 0 ? i : i + Bits());
        }
        return end();
    }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }
    std::size_t size() const { return Bits() + others_.size(); }
    bool empty() const { return written_ == 0 && others_.empty(); }

    friend bool operator==(const FlagMap& a, const FlagMap& b) {
        return a.written_ == b.written_ && (a.values_ & a.written_) == (b.values_ & b.written_) &&
               a.others_ == b.others_;
    }

private:
    static constexpr std::int32_t kBits = 64;
    static bool InBits(std::int32_t index) { return index >= 0 && index < kBits; }
    static std::uint64_t Bit(std::int32_t index) { return std::uint64_t{1} << index; }
    std::size_t Bits() const { return static_cast<std::size_t>(std::popcount(written_)); }
    // Entries of the list below index 0: they come first.
    std::size_t Below() const {
        std::size_t count = 0;
        while (count < others_.size() && others_[count].first < 0) ++count;
        return count;
    }

    // The entry at a position of the ascending order.
    value_type At(std::size_t position) const {
        const std::size_t below = Below();
        if (position < below) return others_[position];
        position -= below;
        if (position < Bits()) {
            std::uint64_t rest = written_;
            for (std::size_t skipped = 0; skipped < position; ++skipped) rest &= rest - 1;
            const auto index = static_cast<std::int32_t>(std::countr_zero(rest));
            return {index, (values_ & Bit(index)) != 0};
        }
        return others_[below + position - Bits()];
    }

    std::uint64_t written_ = 0;       // bit i: index i was written
    std::uint64_t values_ = 0;        // bit i: the value last written to index i
    std::vector<value_type> others_;  // indices below 0 or above 63, ascending
};

}  // namespace dd::host
