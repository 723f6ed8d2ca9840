// Registration, attributes and validity of the methods.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "host/core/reference_host.h"

namespace dd::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Registers the catalogue in a fresh host for each test and checks what the methods declare,
// without running any of them. One table lists names, labels, helps and flags; two tests walk it
// for the order of registration and for the computed attributes. The others switch on the host's
// trace to see which setters are called, and in what order. They do so after the constructor has
// registered the catalogue, so registration does not appear in the lists.
class MethodAttributes : public ::testing::Test {
protected:
    MethodAttributes() { host.RegisterCatalogue(); }
    host::ReferenceHost host;
};

// An empty optional stands for an attribute the method does not set, which is different from one
// set to an empty text.
struct Expected {
    const char* name;
    std::optional<std::string> label;
    std::optional<std::string> help;
    int flag;  // the one true class flag, -1 when no flag is written
};

// Both languages travel in one string, and the tests expect it to arrive whole, with no language
// picked out.
const std::string kCcfLabel = "|en|Clear Configuration Changed Flag|de|Löschen des Konfigurationsmerkers";
const std::string kCcfHelp =
    "|en|Clear the Configuration Changed Flag of the device. It has to be cleared manually.|de|Zurücksetzen des "
    "Konfigurationsmerkers (Configuration Changed Flag). Es muss vom Anwender manuell zurückgesetzt werden.";

// The order of the rows is itself tested against the registered order, so a new method needs its
// row at the matching place. Labels are compared exactly and need not equal the method's name.
const Expected kMethods[] = {
    {"address_post_edit_action", {}, {}, -1},
    {"tag_post_edit_action", {}, {}, -1},
    {"sync_parOperationCodeOffP", "Snychronize parOperationCodeOffP with parOperationCode", {}, 0},
    {"syncParProcessConditionToParOutputDamping", "parOutputDampingSync", {}, -1},
    {"method_parDistanceUnit_offline", "method_parDistanceUnit_offline", {}, -1},
    {"setIsOnline", {}, {}, -1},
    {"read_MaxDist", {}, {}, -1},
    {"parDistanceUnit_pre_edit", {}, {}, -1},
    {"parDistanceUnit_post_edit", {}, {}, -1},
    {"parAbsMaxMessDist_special_recalc", {}, {}, -1},
    {"post_edit_parLevelUllageMode_offline", "post_edit_parLevelUllageMode_offline", {}, -1},
    {"post_read_parStartMappingRecord", {}, {}, -1},
    {"parTagNumber_post_edit_action", {}, {}, -1},
    {"Reset_Config_changed_Flag", "Reset Configuration Changed Flag", {}, -1},
    {"Restart_Device", "Restart Device", {}, -1},
    {"__ZEB__ResetCCFMethod", kCcfLabel, kCcfHelp, 9},
    {"post_edit_parOperationCodeOffP", {}, {}, -1},
    {"__ZEB__init_download", {}, {}, -1},
    {"__ZEB__init_upload", {}, {}, -1},
    {"__ZEB__pre_download", {}, {}, -1},
    {"__ZEB__post_download", {}, {}, -1},
    {"m_CopyLocalToDevice_CustomerUnit", "m_CopyLocalToDevice_CustomerUnit", {}, -1},
    {"m_CustomerUnit_CopyLocalToDevice", "m_CustomerUnit_CopyLocalToDevice", {}, -1},
    {"abort_ReadTableFromDevice_StdLin", "abort_ReadTableFromDevice_StdLin", {}, -1},
    {"ReadTableFromDevice_StdLin", "ReadTableFromDevice_StdLin", {}, -1},
    {"abort_WriteTableToDevice_StdLin", "WriteTableToDevice_00", {}, -1},
    {"WriteTableToDevice_StdLin", "WriteTableToDevice_StdLin", {}, -1},
    {"__ZEB__pre_upload", "|en|__ZEB__pre_upload", {}, -1},
    {"__ZEB__post_upload", {}, {}, -1},
};

TEST_F(MethodAttributes, RegistersTheTwentyNineMethodsInCatalogueOrder) {
    std::vector<std::string> registered;
    for (const auto& item : host.model()->items->items) {
        // The catalogue's item list is filtered by kind, so other items may stand between the
        // methods without disturbing the comparison.
        if (item->Id()->Kind() == ItemKind::Method) {
            registered.push_back(item->Id()->Name());
            EXPECT_NE(item->AsMethod(), nullptr);
        }
    }
    std::vector<std::string> expected;
    for (const auto& method : kMethods) expected.push_back(method.name);
    EXPECT_THAT(registered, ElementsAreArray(expected));
}

TEST_F(MethodAttributes, EveryMethodGetsExactlyItsLabelHelpAndFlag) {
    for (const auto& method : kMethods) {
        const auto object = host.ComputeMethod(method.name);
        EXPECT_EQ(object->label, method.label) << method.name;
        EXPECT_EQ(object->help, method.help) << method.name;
        host::FlagMap flags;
        if (method.flag >= 0) {
            // A method with a flag writes all eleven entries, so 9 means ten entries false and one
            // true. With -1 the loop is skipped and the map stays as constructed.
            for (int i = 0; i < 11; ++i) flags.Set(i, i == method.flag);
        }
        EXPECT_EQ(object->classFlags->flags, flags) << method.name;
    }
}

TEST_F(MethodAttributes, MethodsWithoutAttributesLeaveTheObjectAsItCame) {
    host.trace().Enable(true);
    host.ComputeMethod("setIsOnline");
    // An empty matcher accepts nothing but an empty list, so even fetching the class flags would
    // fail here.
    EXPECT_THAT(host.trace().calls(), ElementsAre());
}

TEST_F(MethodAttributes, RestartDeviceSetsOnlyItsLabel) {
    host.trace().Enable(true);
    host.ComputeMethod("Restart_Device");
    EXPECT_THAT(host.trace().calls(), ElementsAre("IMethod.SetLabel(\"Restart Device\")"));
}

TEST_F(MethodAttributes, ClassFlagsAreClearedInOrderBeforeTheOwnFlagIsSet) {
    host.trace().Enable(true);
    host.ComputeMethod("__ZEB__ResetCCFMethod");
    std::vector<std::string> expected = {"IMethod.SetLabel(\"" + kCcfLabel + "\")",
                                         "IMethod.SetHelp(\"" + kCcfHelp + "\")", "IMethod.ClassFlags()"};
    // All of 0 to 10 are written false first, then 9 is written again as true. Setting the flag
    // before the loop would lose it, since the loop clears 9 as well.
    for (int i = 0; i <= 10; ++i) expected.push_back("IMethod.ClassFlags.Set(" + std::to_string(i) + ",false)");
    expected.push_back("IMethod.ClassFlags.Set(9,true)");
    EXPECT_THAT(host.trace().calls(), ElementsAreArray(expected));
}

TEST_F(MethodAttributes, ValidityIsTheFlagAsTheHostSetIt) {
    for (const bool valid : {true, false}) {
        // The last name is not in the catalogue and still gets the same answer, which shows that
        // validity comes from the object and not from a lookup of the name.
        for (const char* name : {"Restart_Device", "__ZEB__ResetCCFMethod", "no_such_method"}) {
            auto object = host.NewMethod(name);
            object->valid = valid;
            Ref<IMethod> obj = object;
            host.trace().Enable(true);
            // From the second round on the trace is already enabled while the object is prepared,
            // so it is emptied right before the call under test.
            host.trace().Clear();
            EXPECT_EQ(host.dataModel()->ComputeMethodValidity(host.kernel(), host.model(), name, obj), valid) << name;
            EXPECT_THAT(host.trace().calls(), ElementsAre()) << name;
        }
    }
}

}  // namespace
}  // namespace dd::test
