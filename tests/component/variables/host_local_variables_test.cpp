// Variables that exist only in the host: the offline copy of the unlock
// parameter, the linearisation table points and their level maximum, the
// interface variables of the linearisation support and the reserved items.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/component/variables/catalogue_test_support.h"

namespace dd::catalogue_test {
namespace {

// These tests fill a host with chosen variable values, have it compute a catalogue variable by
// name, and compare the resulting label, type, range, handling and actions with literal
// expectations. Most of them build a new host for each case, so no value carries over from one
// case to the next. Validity is looked at in two ways, as the computed property and as the host's
// separate answer by name. Tests about the order of writes turn on the host's trace before
// computing and then search the recorded calls.
TEST(HostLocalOfflineUnlock, LockedWithMaximum48204InOverspillMode) {
    // Each row gives the operation mode, the expected write access and the expected maximum. Mode
    // 1 alone locks the variable, and it also raises the maximum by one, from 48203 to 48204.
    const std::tuple<int, bool, double> cases[] = {{1, false, 48204}, {0, true, 48203}, {2, true, 48203}};
    for (const auto& [mode, writable, max] : cases) {
        // The unlock code stays at 412 in all rows, so a difference in the result can come only
        // from the mode.
        HostWithValues host({{"parOperationMode", mode}, {"parOperationCode", 412}});
        const auto variable = host.Compute("parOperationCodeOffP");
        EXPECT_TRUE(Readable(*variable)) << mode;
        EXPECT_EQ(Writable(*variable), writable) << mode;
        EXPECT_DOUBLE_EQ(MinOf(TypeOf(*variable)), 0) << mode;
        EXPECT_DOUBLE_EQ(MaxOf(TypeOf(*variable)), max) << mode;
        // The whole list is compared, so an extra action fails the test as much as a missing one.
        EXPECT_EQ(ActionNames(variable->postEdit), std::vector<std::string>{"post_edit_parOperationCodeOffP"});
    }
}

// One row of inputs with the level maximum expected from them. Rows are filled by position, and
// code and unit are both integers, so swapping them still compiles.
struct LevelMaxCase {
    int code;
    int unit;
    // Stored as parAbsMaxMessDist and given in the unit of the same row, for example 22.5 for unit
    // 45 but 22000 for unit 49.
    double measuringRange;
    double max;
};

class HostLocalTableLevelMax : public ::testing::TestWithParam<LevelMaxCase> {};

TEST_P(HostLocalTableLevelMax, BoundsEveryLevelInput) {
    const auto& c = GetParam();
    HostWithValues host(
        {{"parOperationCode", c.code}, {"parDistanceUnit", c.unit}, {"parAbsMaxMessDist", c.measuringRange}});
    // Rows 0, 17 and 31 stand for the start, middle and end of the 32 table points.
    // LinTypeX_StdLin is included because it must have the same bounds.
    for (const char* name :
         {"LEInputLevelManual_1_0", "LEInputLevelManual_1_17", "LEInputLevelManual_1_31", "LinTypeX_StdLin"}) {
        const auto& type = TypeOf(*host.Compute(name));
        EXPECT_DOUBLE_EQ(MinOf(type), 0) << name;
        EXPECT_DOUBLE_EQ(MaxOf(type), c.max)
            << name << " code " << c.code << " unit " << c.unit << " range " << c.measuringRange;
    }
}

INSTANTIATE_TEST_SUITE_P(UnitsAndCodes, HostLocalTableLevelMax,
                         ::testing::Values(LevelMaxCase{48204, 45, 22.5, 22}, LevelMaxCase{48204, 45, 30, 37},
                                           LevelMaxCase{568, 44, 72.178, 72.178}, LevelMaxCase{568, 44, 72.2, 121.391},
                                           LevelMaxCase{673, 47, 866.142, 866.142}, LevelMaxCase{673, 47, 900, 1456.69},
                                           LevelMaxCase{437, 49, 22000, 22000}, LevelMaxCase{437, 49, 22000.5, 37000},
                                           LevelMaxCase{437, 0, 10, 22}, LevelMaxCase{437, 0, 23, 37},
                                           // Without table editing the maximum is the same in every unit.
                                           LevelMaxCase{0, 45, 30, 37000}, LevelMaxCase{412, 45, 10, 37000},
                                           LevelMaxCase{48205, 44, 10, 37000}));

TEST(HostLocalTablePoints, LabelsFormatsAndVolumeRange) {
    // Customer unit 45 is set, yet the volume bounds below stay at plain ±999999, so this range is
    // not scaled by the unit.
    HostWithValues host({{"parOperationCode", 437}, {"parCustomerUnit", 45}});
    // Rows count from 0, in the variable names and in the labels alike, so the last point is 31.
    for (int row = 0; row < 32; ++row) {
        const auto level = host.Compute("LEInputLevelManual_1_" + std::to_string(row));
        EXPECT_EQ(level->label, "X-Value " + std::to_string(row));
        EXPECT_EQ(TypeOf(*level).displayFormat, "8.3f");
        EXPECT_EQ(TypeOf(*level).editFormat, "8.3f");
        EXPECT_TRUE(level->valid);
        // Empty means that no handling was given to the variable at all, which differs from
        // handling that denies writing.
        EXPECT_TRUE(level->handling.empty());

        const auto volume = host.Compute("LE_InputVolume_1_" + std::to_string(row));
        EXPECT_EQ(volume->label, "Y-Value " + std::to_string(row));
        EXPECT_EQ(TypeOf(*volume).displayFormat, "%G");
        EXPECT_DOUBLE_EQ(MinOf(TypeOf(*volume)), -999999);
        EXPECT_DOUBLE_EQ(MaxOf(TypeOf(*volume)), 999999);
        EXPECT_TRUE(host.Validity("LE_InputVolume_1_" + std::to_string(row)));
    }
}

// The order of the writes is part of the expected behaviour here, so reordering setters that give
// the same final type still breaks this test.
TEST(HostLocalTablePoints, LevelPointWritesDisplayFormatFirstAndVolumePointMaximumFirst) {
    HostWithValues host;
    // Tracing has to be on before the two computations, since their recorded calls are what the
    // test reads.
    host.host().trace().Enable(true);
    host.Compute("LEInputLevelManual_1_3");
    host.Compute("LE_InputVolume_1_3");
    std::vector<std::string> writes;
    for (const auto& call : host.host().trace().calls()) {
        // A search with rfind from position 0 is a test for a prefix. The format prefixes include
        // the argument "8.3f", which keeps the volume point's "%G" out of the list, while the
        // range prefixes accept any number.
        if (call.rfind("IVarType.SetDisplayFormat(\"8.3f\")", 0) == 0 ||
            call.rfind("IVarType.SetEditFormat(\"8.3f\")", 0) == 0 || call.rfind("IVarType.SetMinValue", 0) == 0 ||
            call.rfind("IVarType.SetMaxValue", 0) == 0) {
            // Cutting at the bracket drops the arguments, so only the order of the setter names is
            // compared.
            writes.push_back(call.substr(0, call.find('(')));
        }
    }
    // The first four names come from the level point, computed first, and the last two from the
    // volume point.
    EXPECT_EQ(writes,
              (std::vector<std::string>{"IVarType.SetDisplayFormat", "IVarType.SetEditFormat", "IVarType.SetMinValue",
                                        "IVarType.SetMaxValue", "IVarType.SetMaxValue", "IVarType.SetMinValue"}));
}

TEST(HostLocalLinearisationSupport, TableInputsAreUserLocked) {
    // Code 412 opens the inputs. Code 568 does not, although it makes the service parameters
    // visible.
    for (const auto& [code, writable] : {std::pair{412, true}, std::pair{0, false}, std::pair{568, false}}) {
        HostWithValues host({{"parOperationCode", code}});
        for (const char* name : {"LinTypeX_StdLin", "LinTypeY_StdLin"}) {
            const auto variable = host.Compute(name);
            EXPECT_TRUE(Readable(*variable)) << name;
            EXPECT_EQ(Writable(*variable), writable) << name << " " << code;
            EXPECT_EQ(TypeOf(*variable).displayFormat, "5.3f") << name;
        }
        // These bounds hold for all three codes and are narrower than the ±999999 of the volume
        // points.
        const auto& y = TypeOf(*host.Compute("LinTypeY_StdLin"));
        EXPECT_DOUBLE_EQ(MinOf(y), -99999.9);
        EXPECT_DOUBLE_EQ(MaxOf(y), 99999.9);
    }
}

// The table inputs write their formats and range before their handling; the
// other variables write the handling first.
TEST(HostLocalLinearisationSupport, TableInputsWriteHandlingAfterTheirType) {
    // The flag tells whether handling is expected after the type. parTankShape is the
    // counterexample with the opposite order.
    const std::pair<const char*, bool> cases[] = {
        {"LinTypeX_StdLin", true}, {"LinTypeY_StdLin", true}, {"parTankShape", false}};
    for (const auto& [name, handlingLast] : cases) {
        HostWithValues host({{"parOperationCode", 412}});
        host.host().trace().Enable(true);
        host.Compute(name);
        const auto& calls = host.host().trace().calls();
        // Gives the index of the first call with the prefix, or the number of calls if there is
        // none.
        const auto position = [&](const std::string& prefix) {
            return std::find_if(calls.begin(), calls.end(),
                                [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }) -
                   calls.begin();
        };
        const auto handling = position("IVariable.SetHandling");
        const auto typeCode = position("IVarType.SetTypeCode");
        // Without this check a missing SetHandling would get the end index, which counts as later
        // than the type code and would pass for the table inputs. The cast matches the signed
        // result of the iterator difference.
        ASSERT_LT(handling, static_cast<std::ptrdiff_t>(calls.size())) << name;
        EXPECT_EQ(handling > typeCode, handlingLast) << name;
        if (handlingLast) {
            // Handling must follow the range as well. If no maximum was written, its position is
            // the end index and this fails too.
            EXPECT_GT(handling, position("IVarType.SetMaxValue")) << name;
        }
    }
}

TEST(HostLocalLinearisationSupport, StatusCallbackValidOnlyInCustomerUnitModes) {
    for (const auto& [mode, valid] :
         {std::pair{0, true}, std::pair{1, false}, std::pair{2, true}, std::pair{3, false}}) {
        HostWithValues host({{"parLevelUllageMode", mode}});
        // The computed property and the host's own answer must agree, so both are checked for each
        // mode.
        EXPECT_EQ(host.Compute("StatusCallback_StdLin")->valid, valid) << mode;
        EXPECT_EQ(host.Validity("StatusCallback_StdLin"), valid) << mode;
    }
    // The enumeration is read from a host without chosen values, apart from the mode cases above.
    HostWithValues host;
    const auto& type = TypeOf(*host.Compute("StatusCallback_StdLin"));
    EXPECT_EQ(type.enums.size(), 22u);
    EXPECT_EQ(type.maxEnumValue, 21);
    EXPECT_EQ(EnumEntryOf(type, 21).description, "INVALID");
}

TEST(HostLocalLinearisationSupport, LocalCustomerUnitSharesTheDeviceUnits) {
    HostWithValues host;
    const auto local = host.Compute("parLocalCustomerUnit_StdLin");
    const auto device = host.Compute("parCustomerUnit");
    // The local variable is compared with the device variable instead of with literals, so a unit
    // added to just one of them shows up here.
    EXPECT_EQ(EnumValues(TypeOf(*local)), EnumValues(TypeOf(*device)));
    EXPECT_EQ(EnumEntryOf(TypeOf(*local), 137).description, EnumEntryOf(TypeOf(*device), 137).description);
    EXPECT_EQ(local->label, device->label);
    EXPECT_TRUE(Writable(*local));
    EXPECT_EQ(ActionNames(local->postEdit), std::vector<std::string>{"m_CopyLocalToDevice_CustomerUnit"});
}

TEST(HostLocalLinearisationSupport, IdentificationLabels) {
    HostWithValues host;
    EXPECT_EQ(host.Compute("QorDeviceType")->label, "M227D93");
    EXPECT_EQ(host.Compute("QorDeviceVersion")->label, "8.2");
    EXPECT_EQ(host.Compute("QorDeviceNameShort")->label, "KVT 2xx");
    EXPECT_EQ(host.Compute("QorDeviceNameLong")->label, "Velomir M");
    // This label is two blanks, which is not the same as the absent label of LinFeatures_00 below.
    EXPECT_EQ(host.Compute("LinTable")->label, "  ");
    EXPECT_EQ(host.Compute("QorChannelID_StdLin")->label->rfind("Linearization Table|de|", 0), 0u);
    EXPECT_FALSE(host.Compute("LinFeatures_00")->label.has_value());
}

TEST(HostLocalReservedItems, EntriesAndTheirLargestValue) {
    HostWithValues host;
    const auto& version = TypeOf(*host.Compute("__ZEB__InterfaceVersion"));
    // The entries are compared in their given order, which is not sorted. The largest value is
    // therefore 252, the first entry, and not the last one.
    EXPECT_EQ(EnumValues(version), (std::vector<std::int32_t>{252, 0, 1}));
    EXPECT_EQ(version.maxEnumValue, 252);

    const auto& abort = TypeOf(*host.Compute("__ZEB__abort_process"));
    EXPECT_EQ(EnumEntryOf(abort, 0).description, "Continue");
    EXPECT_EQ(EnumEntryOf(abort, 1).description, "Download aborted, device is in WHG Mode.");
    // The blank at the end belongs to the expected text.
    EXPECT_EQ(EnumEntryOf(abort, 2).description, "Download aborted, device is locked. ");

    const auto& bus = TypeOf(*host.Compute("__ZEB__BUSCATEGORY"));
    // This entry keeps an identifier as its description and the readable name in its help text.
    EXPECT_EQ(EnumEntryOf(bus, 0).description, "036D1498-387B-11D4-86E1-00E0987270B9");
    EXPECT_EQ(EnumEntryOf(bus, 0).help, "HART");

    const auto& staticRefresh = TypeOf(*host.Compute("__ZEB__StaticAvailTime"));
    EXPECT_EQ(staticRefresh.size, 2);
    EXPECT_EQ(staticRefresh.maxEnumValue, 3600);
    EXPECT_EQ(host.Compute("__ZEB__RefreshOnConnect")->help->rfind("Sets the behavior for the connect.", 0), 0u);
    EXPECT_EQ(EnumValues(TypeOf(*host.Compute("__ZEB__RefreshOnConnect"))), (std::vector<std::int32_t>{1, 0}));
}

TEST(HostLocalReservedItems, HandlingOnlyWhereTheItemHasARule) {
    HostWithValues host;
    // These two items carry no handling, whereas __ZEB__PatchRev below has handling that allows
    // reading and denies writing.
    EXPECT_TRUE(host.Compute("__ZEB__abort_process")->handling.empty());
    EXPECT_TRUE(host.Compute("IsOnline")->handling.empty());
    const auto patch = host.Compute("__ZEB__PatchRev");
    EXPECT_TRUE(Readable(*patch));
    EXPECT_FALSE(Writable(*patch));
    EXPECT_TRUE(Writable(*host.Compute("PrintActivate")));
    EXPECT_TRUE(Writable(*host.Compute("parOperationCode_BACKUP")));
}

TEST(HostLocalIndexVariables, FormatTableIndexOffersTheArraysElementNumbers) {
    HostWithValues host;
    const auto& type = TypeOf(*host.Compute("format_table_index"));
    EXPECT_EQ(type.typeCode, VarTypeCode::TypeIndex);
    EXPECT_EQ(type.size, 1);
    // Stops the test before the pointer is dereferenced below.
    ASSERT_NE(type.indexValues, nullptr);
    // The cast to a reference throws if the list is of another type. The element numbers have
    // gaps, so a minimum and maximum could not describe them.
    EXPECT_EQ(dynamic_cast<const host::HostIndexValueList&>(*type.indexValues).values,
              (std::vector<std::int16_t>{0, 88, 89}));
}

TEST(HostLocalIndexVariables, RangesOfTheOtherIndices) {
    HostWithValues host;
    const auto& lin = TypeOf(*host.Compute("Lin2index"));
    // The bounds are inclusive and span 32 values, 243 - 212 + 1.
    EXPECT_DOUBLE_EQ(MinOf(lin), 212);
    EXPECT_DOUBLE_EQ(MaxOf(lin), 243);
    const auto& index = TypeOf(*host.Compute("variable_array_index"));
    EXPECT_DOUBLE_EQ(MinOf(index), 0);
    // No maximum is present at all, so the upper end is checked through the empty list and not
    // through MaxOf.
    EXPECT_TRUE(index.maxValues.empty());
}

}  // namespace
}  // namespace dd::catalogue_test
