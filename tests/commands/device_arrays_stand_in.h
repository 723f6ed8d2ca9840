/*
 * Gives a ReferenceHost fixed contents for the array and collection names the commands look up.
 * SupplyArray and SupplyCollection choose the contents by the item's name, and AddElement and
 * AddMember append one entry to the list. Since a list with entries is left alone, supplying twice
 * adds nothing. Element 1 of dynamic_variables refers to var_collection_level_1, so a lookup
 * through both needs both to be supplied.
 */
#pragma once

// Until the arrays and collections are built by the component, the tests
// supply the parts of the device's arrays that the commands reach. Each
// stand-in fills only an array or collection the component left empty.

#include <string>

#include "host/reference_host.h"

namespace dd::testing {

// Appends without looking for an element of the same index, and needs array.elements to be set
// already. The reference is an id made from name and kind.
inline void AddElement(host::ReferenceHost& host, host::HostArray& array, int index, const std::string& name,
                       ItemKind kind = ItemKind::Variable) {
    auto element = std::make_shared<host::HostArrayElement>(nullptr);
    element->index = index;
    element->reference = host.MakeId(name, kind);
    // The cast is unchecked: it holds as long as the list really is a HostArrayElementList.
    static_cast<host::HostArrayElementList&>(*array.elements).elements.push_back(element);
}

// Unlike AddElement, this gives every reference the kind Variable.
inline void AddMember(host::ReferenceHost& host, host::HostCollection& collection, const std::string& member,
                      const std::string& name) {
    auto entry = std::make_shared<host::HostCollectionMember>(nullptr);
    entry->memberName = member;
    entry->reference = host.MakeId(name, ItemKind::Variable);
    static_cast<host::HostCollectionMemberList&>(*collection.members).members.push_back(entry);
}

inline void SupplyArray(host::ReferenceHost& host, host::HostArray& array) {
    if (!static_cast<host::HostArrayElementList&>(*array.elements).elements.empty()) return;
    const std::string name = array.Id()->Name();
    if (name == "dynamic_variables") AddElement(host, array, 1, "var_collection_level_1", ItemKind::Collection);
    if (name == "format_table") {
        // The three indexes refer to one and the same variable, so a lookup tells them apart by
        // index alone.
        for (int index : {0, 88, 89}) AddElement(host, array, index, "format");
    }
    if (name == "variable_array_val") {
        AddElement(host, array, 36, "parTankShape");
        AddElement(host, array, 46, "parOperationMode");
        AddElement(host, array, 0, "parOperationCode");
    }
    if (name == "XValue_00_00_com" || name == "YValue_00_00_com") {
        // The first letter picks the prefix, and the index runs 212 ahead of the number in the
        // name: for X, n = 31 gives index 243 and "LEInputLevelManual_1_31".
        const std::string prefix = name[0] == 'X' ? "LEInputLevelManual_1_" : "LE_InputVolume_1_";
        for (int n = 0; n < 32; ++n) AddElement(host, array, 212 + n, prefix + std::to_string(n));
    }
}

inline void SupplyCollection(host::ReferenceHost& host, host::HostCollection& collection) {
    if (!static_cast<host::HostCollectionMemberList&>(*collection.members).members.empty()) return;
    if (collection.Id()->Name() != "var_collection_level_1") return;
    // Pairs of member name and variable name. Member names are distinct, but variables repeat:
    // DIGITAL_UNITS and RANGE_UNITS both lead to parCustomerUnit.
    const char* members[][2] = {{"DIGITAL_UNITS", "parCustomerUnit"},
                                {"DIGITAL_VALUE", "parMeasuredValue"},
                                {"ANALOG_VALUE", "parCurrentOutput"},
                                {"PERCENT_RANGE", "percent_range"},
                                {"SENSOR_UNITS", "parDistanceUnit"},
                                {"UPPER_SENSOR_LIMIT", "sensor_upper_limit"},
                                {"LOWER_SENSOR_LIMIT", "sensor_lower_limit"},
                                {"MINIMUM_SPAN", "sensor_minimum_span"},
                                {"SENSOR_SERIAL_NUMBER", "sensor_serial_number"},
                                {"ALARM_CODE", "parOutputOnAlarm"},
                                {"TRANSFER_FUNCTION", "output_transfer_function"},
                                {"RANGE_UNITS", "parCustomerUnit"},
                                {"UPPER_RANGE_VALUE", "dummy_float"},
                                {"LOWER_RANGE_VALUE", "dummy_float"},
                                {"DAMPING_VALUE", "parOutputDamping"}};
    for (const auto& [member, name] : members) AddMember(host, collection, member, name);
}

}  // namespace dd::testing
