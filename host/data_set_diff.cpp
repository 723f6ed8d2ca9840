#include "host/data_set_diff.h"

#include "host/menu_tree.h"
#include "host/reference_host.h"
#include "host/value_text.h"

namespace dd::host {
namespace {

constexpr std::int32_t kDynamicClass = 1;
constexpr std::int32_t kReadFromDeviceClass = 9;
constexpr std::int32_t kLocalClass = 12;

SideValue Side(ReferenceHost& host, ValuePresenter& presenter, const std::string& name) {
    const Variant value = host.values().Get(name);
    const auto shown = presenter.Show(*host.ComputeVariable(name), value);
    return {value, shown.text, shown.unit};
}

}  // namespace

bool IsSetting(ReferenceHost& host, const std::string& variable) {
    const auto computed = host.ComputeVariable(variable);
    if (!computed->classFlags) return true;
    const auto& flags = computed->classFlags->flags;
    const auto set = [&flags](std::int32_t flag) {
        const auto it = flags.find(flag);
        return it != flags.end() && it->second;
    };
    // Measured values carry flags 1 and 9 together; the distance unit
    // carries 1 alone and is a setting.
    return !set(kLocalClass) && !(set(kDynamicClass) && set(kReadFromDeviceClass));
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
        diff.differences.push_back(
            {name, LabelIn(left.ComputeVariable(name)->label, language, name), std::move(a), std::move(b)});
    }
    return diff;
}

}  // namespace dd::host
