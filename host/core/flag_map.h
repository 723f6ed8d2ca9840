#pragma once

// The indices written to a set of flags (class flags, handling, menu item
// qualifiers) with the last value written to each, in ascending order of
// index. A set holds a handful of indices: they live in the object itself
// and cost no allocation until more than kInline are written.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace dd::host {

class FlagMap {
public:
    using value_type = std::pair<std::int32_t, bool>;
    using iterator = const value_type*;
    using const_iterator = const value_type*;

    FlagMap() = default;
    FlagMap(std::initializer_list<value_type> flags) {
        for (const auto& [index, value] : flags) Set(index, value);
    }

    void Set(std::int32_t index, bool value) {
        value_type* first = data();
        value_type* last = first + size_;
        value_type* at =
            std::lower_bound(first, last, index, [](const value_type& f, std::int32_t i) { return f.first < i; });
        if (at != last && at->first == index) {
            at->second = value;
            return;
        }
        const auto position = static_cast<std::size_t>(at - first);
        if (size_ < kInline) {
            std::move_backward(at, last, last + 1);
            inline_[position] = {index, value};
        } else {
            if (spill_.empty()) spill_.assign(inline_.begin(), inline_.end());
            spill_.insert(spill_.begin() + static_cast<std::ptrdiff_t>(position), {index, value});
        }
        ++size_;
    }

    const_iterator find(std::int32_t index) const {
        const auto at =
            std::lower_bound(begin(), end(), index, [](const value_type& f, std::int32_t i) { return f.first < i; });
        return at != end() && at->first == index ? at : end();
    }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    friend bool operator==(const FlagMap& a, const FlagMap& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    static constexpr std::size_t kInline = 12;

    value_type* data() { return spill_.empty() ? inline_.data() : spill_.data(); }
    const value_type* data() const { return spill_.empty() ? inline_.data() : spill_.data(); }

    std::array<value_type, kInline> inline_{};
    std::vector<value_type> spill_;  // every entry, once there are more than kInline
    std::size_t size_ = 0;
};

}  // namespace dd::host
