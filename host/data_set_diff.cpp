/*
 * Compares two hosts' data sets as a user would read them, and sorts variables by their class
 * flags. Each name is looked up in both hosts, presented with that host's own computed variable,
 * and kept as a difference when the shown text, the unit or the plain value disagrees. The flag
 * tests are separate helpers that DiffDataSets doesn't call, so the caller's name list decides
 * what is compared.
 */
#include "host/data_set_diff.h"

#include "host/menu_tree.h"
#include "host/reference_host.h"
#include "host/value_text.h"

namespace dd::host {
namespace {

constexpr std::int32_t kDynamicClass = 1;
constexpr std::int32_t kReadFromDeviceClass = 9;
constexpr std::int32_t kLocalClass = 12;

// Absent flags, an unlisted flag and a flag stored as false all answer false.
bool HasClass(const HostVariable& variable, std::int32_t flag) {
    if (!variable.classFlags) return false;
    const auto it = variable.classFlags->flags.find(flag);
    return it != variable.classFlags->flags.end() && it->second;
}

SideValue Side(ReferenceHost& host, ValuePresenter& presenter, const std::string& name) {
    const Variant value = host.values().Get(name);
    const auto shown = presenter.Show(*host.ComputeVariable(name), value);
    return {value, shown.text, shown.unit};
}

}  // namespace

// A variable without flags therefore counts as a setting, as does one with 9 alone; 12 rules it
// out whatever else is set.
bool IsSetting(ReferenceHost& host, const std::string& variable) {
    const auto computed = host.ComputeVariable(variable);
    // Measured values carry flags 1 and 9 together; the distance unit
    // carries 1 alone and is a setting.
    return !HasClass(*computed, kLocalClass) &&
           !(HasClass(*computed, kDynamicClass) && HasClass(*computed, kReadFromDeviceClass));
}

bool IsHostLocal(ReferenceHost& host, const std::string& variable) {
    return HasClass(*host.ComputedVariable(variable), kLocalClass);
}

std::set<std::string> HostLocalNames(ReferenceHost& host, const DataSetValues& values) {
    std::set<std::string> names;
    for (const auto& [name, value] : values) {
        if (IsHostLocal(host, name)) names.insert(name);
    }
    return names;
}

DataSetDiff DiffDataSets(ReferenceHost& left, ReferenceHost& right, const std::vector<std::string>& names,
                         const std::string& language) {
    ValuePresenter leftPresenter(left, language);
    ValuePresenter rightPresenter(right, language);
    DataSetDiff diff;
    for (const auto& name : names) {
        ++diff.compared;
        auto a = Side(left, leftPresenter, name);
        auto b = Side(right, rightPresenter, name);
        // Text alone isn't enough: 1.5 m and 1.5 ft share it, and rounding can hide a change in
        // the value.
        if (a.text == b.text && a.unit == b.unit && PlainText(a.value) == PlainText(b.value)) continue;
        // The label comes from the left host, even if the right one would label the variable
        // otherwise.
        diff.differences.push_back(
            {name, LabelIn(left.ComputeVariable(name)->label, language, name), std::move(a), std::move(b)});
    }
    return diff;
}

}  // namespace dd::host
