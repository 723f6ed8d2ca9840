/*
 * Sorts the names of both sides into unknown, one-sided and shared ones, then has the shared ones
 * compared. When the left side is a device, those settings and their unit variables are read into
 * play before the comparison, so the order of the steps matters. The right side gets a second host
 * filled from its values, and both hosts go to DiffDataSets. SideText turns one side of a result
 * into display text.
 */
#include "tools/ddhost/app/data_set_compare.h"

#include <set>

#include "host/jobs/menu_tree.h"
#include "host/jobs/value_text.h"

namespace dd::ddhost::app {

DataSetComparison CompareDataSets(host::ReferenceHost& left, const host::DataSetValues* leftValues,
                                  host::DeviceReader* device, const host::DataSetValues& right,
                                  const std::string& language) {
    DataSetComparison comparison;
    // The names either side holds, in their order.
    std::set<std::string, host::NaturalOrder> names;
    if (leftValues) {
        for (const auto& [name, value] : *leftValues) names.insert(name);
    }
    for (const auto& [name, value] : right) names.insert(name);
    const host::ComparedVariables compared(left);
    std::vector<std::string> both;
    for (const auto& name : names) {
        if (!left.model()->items->Find(name, ItemKind::Variable)) {
            comparison.unknown.push_back(name);
            continue;
        }
        if (!compared.Contains(name)) continue;
        // Without leftValues the left counts as holding each name. The names then come from
        // `right` alone, so both one-sided lists stay empty for a device.
        const bool inLeft = !leftValues || leftValues->count(name);
        const bool inRight = right.count(name) != 0;
        if (inLeft && inRight) {
            both.push_back(name);
        } else {
            (inLeft ? comparison.onlyLeft : comparison.onlyRight).push_back(name);
        }
    }
    if (!leftValues && device) {
        // The unit variables join this copy only: they are read along with the settings, but
        // `both`, which decides what is compared, stays as it was.
        std::vector<std::string> wanted = both;
        host::ValuePresenter units(left, language);
        for (const auto& name : both) {
            if (const auto unit = units.UnitVariableOf(name)) wanted.push_back(*unit);
        }
        comparison.notRead = device->Read(wanted).refusals;
    }
    // The file's side is a host of its own, so that its values show under
    // its own units.
    host::ReferenceHost rightHost;
    rightHost.RegisterCatalogue();
    for (const auto& [name, value] : right) rightHost.values().Set(name, value);
    comparison.diff = host::DiffDataSets(left, rightHost, both, language);
    return comparison;
}

std::string SideText(const host::SideValue& side) {
    std::string text = host::TrimEnd(side.text);
    // Leading blanks go too, so "  12.5 " with the unit "m" gives "12.5 m".
    const auto first = text.find_first_not_of(' ');
    text = first == std::string::npos ? "" : text.substr(first);
    return side.unit.empty() ? text : text + " " + side.unit;
}

}  // namespace dd::ddhost::app
