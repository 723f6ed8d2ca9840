#include "host/jobs/data_set_diff.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>

#include "hart/unit_scales.h"
#include "host/core/description_names.h"
#include "host/core/reference_host.h"
#include "host/jobs/device_observation.h"
#include "host/jobs/menu_tree.h"
#include "host/jobs/table_transfer.h"
#include "host/jobs/value_text.h"

namespace dd::host {
namespace {

constexpr std::int32_t kDynamicClass = 1;
constexpr std::int32_t kReadFromDeviceClass = 9;
constexpr std::int32_t kLocalClass = 12;

bool HasClass(const FlagMap& classFlags, std::int32_t flag) {
    const auto it = classFlags.find(flag);
    return it != classFlags.end() && it->second;
}

bool HasClass(const HostVariable& variable, std::int32_t flag) {
    return variable.classFlags && HasClass(variable.classFlags->flags, flag);
}

SideValue Side(ReferenceHost& host, ValuePresenter& presenter, const std::string& name) {
    const Variant value = host.values().Get(name);
    const auto shown = presenter.Show(*host.ComputeVariable(name), value);
    return {value, shown.text, shown.unit};
}

// The value of a side in metres (or metres per second), when its unit is a
// length (or a speed) that the other side's unit is too.
std::optional<double> InMetres(const SideValue& side, const SideValue& other) {
    const auto number = side.value.Numeric();
    const auto metres = hart::MetresPerUnitText(side.unit);
    if (!number || !metres || !hart::MetresPerUnitText(other.unit) ||
        hart::IsSpeedText(side.unit) != hart::IsSpeedText(other.unit)) {
        return std::nullopt;
    }
    return *number * *metres;
}

// The device keeps lengths as single-precision floats and converts them
// when its unit changes: one length in two units agrees to about seven
// digits.
bool SameLength(double a, double b) {
    constexpr double kSinglePrecision = 1e-6;
    return std::fabs(a - b) <= kSinglePrecision * std::max({std::fabs(a), std::fabs(b), 1e-3});
}

}  // namespace

ComparedVariables::ComparedVariables(ReferenceHost& host) : host_(host) {
    for (const auto& name : StatusVariables(host)) status_.insert(name);
    table_.insert(names::kLinearisation);
    for (const auto& point : TableLayout(host)) {
        table_.insert(point.level);
        table_.insert(point.volume);
    }
}

bool ComparedVariables::Contains(const std::string& variable) const {
    if (status_.count(variable)) return false;
    return table_.count(variable) || IsSetting(host_, variable);
}

bool IsSetting(ReferenceHost& host, const std::string& variable) {
    const auto computed = host.ComputeVariable(variable);
    // Measured values carry flags 1 and 9 together; the distance unit
    // carries 1 alone and is a setting.
    return !HasClass(*computed, kLocalClass) &&
           !(HasClass(*computed, kDynamicClass) && HasClass(*computed, kReadFromDeviceClass));
}

bool IsHostLocal(ReferenceHost& host, const std::string& variable) {
    return HasClass(host.FactsOf(variable)->classFlags, kLocalClass);
}

DataSetNames HostLocalNames(ReferenceHost& host, const DataSetValues& values) {
    DataSetNames names;
    for (const auto& [name, value] : values) {
        if (IsHostLocal(host, name)) names.emplace_hint(names.end(), name);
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
        if (a.text == b.text && a.unit == b.unit && PlainText(a.value) == PlainText(b.value)) continue;
        // A length is the same in any unit.
        const auto leftMetres = InMetres(a, b);
        const auto rightMetres = InMetres(b, a);
        if (leftMetres && rightMetres && a.unit != b.unit && SameLength(*leftMetres, *rightMetres)) continue;
        diff.differences.push_back(
            {name, LabelIn(left.ComputeVariable(name)->label, language, name), std::move(a), std::move(b)});
    }
    return diff;
}

}  // namespace dd::host
