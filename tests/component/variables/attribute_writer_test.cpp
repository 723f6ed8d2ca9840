// The attribute writer on rows made for the test: the order of writing
// where the order is the behaviour, and what each rule kind leaves.

#include <gtest/gtest.h>

#include "component/variables/variable_builder.h"
#include "component/variables/variable_row.h"
#include "tests/component/variables/variables_fixture.h"

namespace dd {
namespace {

using host::HostBitEnumValue;
using host::HostEnumValue;
using host::HostVarType;
using testing::VariablesTest;

// Shared steps for the tests below. A test describes a row, takes a variable from Fresh and passes
// both to Write, then checks the recorded calls where order counts, or the fields of the host
// variable where the final state counts.
class AttributeWriter : public VariablesTest {
protected:
    std::shared_ptr<host::HostVariable> Fresh() { return host.NewVariable("test_variable"); }

    // Writes the row into `variable` and returns the calls made.
    std::vector<std::string> Write(const VariableRow& row, host::HostVariable& variable) {
        return Traced([&] { WriteVariableAttributes(Context(), row, variable); });
    }

    // The cast is unchecked: it relies on varType being set and on the descriptor being the host's
    // own type.
    static HostVarType& TypeOf(const host::HostVariable& variable) {
        return static_cast<HostVarType&>(*variable.varType);
    }

    // The calls that start with one of the prefixes, in order.
    static std::vector<std::string> Only(const std::vector<std::string>& calls,
                                         std::initializer_list<std::string_view> prefixes) {
        std::vector<std::string> kept;
        for (const auto& call : calls) {
            for (const auto prefix : prefixes) {
                if (call.starts_with(prefix)) {
                    kept.push_back(call);
                    // Stops at the first matching prefix, so a call that fits two of them is kept
                    // once.
                    break;
                }
            }
        }
        return kept;
    }
};

// ---- validity ----

TEST_F(AttributeWriter, ValidityIsWrittenFirstTrueThenTheRule) {
    // The rule follows parSimulation: 0 ends in invalid, 1 in valid. The first SetValid(true)
    // comes in both cases, so the outcome is decided by the second call.
    const VariableRow row{.name = "test_variable", .flags = Flags({8}), .validity = ValidityRule::SimulateLevel};
    for (const auto& [simulation, valid] : {std::pair{0, false}, std::pair{1, true}}) {
        host.values().Set("parSimulation", simulation);
        auto variable = Fresh();
        const auto calls = Write(row, *variable);
        // Guards the indexing below, which reaches up to calls[4]. Entries 1 and 2 are left
        // unchecked here; the tube shape test spells out the item id calls that precede a lookup.
        ASSERT_GE(calls.size(), 5u);
        EXPECT_EQ(calls[0], "IVariable.SetValid(true)");
        EXPECT_EQ(calls[3], "IKernel.GetVariable(\"parSimulation\")");
        EXPECT_EQ(calls[4], std::string("IVariable.SetValid(") + (valid ? "true" : "false") + ")");
        EXPECT_EQ(variable->valid, valid);
    }
}

TEST_F(AttributeWriter, TheValidityBuilderDoesExactlyTheValidityStep) {
    // The row also carries a class flag, yet the full call list holds nothing about flags: the
    // validity step can run alone without writing the other attributes. This rule looks
    // parTankShape up twice, with a new item id for each lookup, and ends in valid for shape 2.
    const VariableRow row{.name = "test_variable", .flags = Flags({8}), .validity = ValidityRule::TubeShape};
    host.values().Set("parTankShape", 2);
    auto variable = Fresh();
    const auto calls = Traced([&] { WriteVariableValidity(Context(), row, *variable); });
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "IVariable.SetValid(true)", "new ItemId", "IItemId.Init(\"parTankShape\",0)",
                         "IKernel.GetVariable(\"parTankShape\")", "new ItemId", "IItemId.Init(\"parTankShape\",0)",
                         "IKernel.GetVariable(\"parTankShape\")", "IVariable.SetValid(true)"}));
}

TEST_F(AttributeWriter, WithoutAValidityRuleValidStaysAsTheHostLeftIt) {
    const VariableRow row{.name = "test_variable", .flags = Flags({8})};
    auto variable = Fresh();
    // Set to false beforehand so that a stray SetValid(true) would be visible in the field as well
    // as in the calls.
    variable->valid = false;
    const auto calls = Write(row, *variable);
    EXPECT_EQ(CountPrefix(calls, "IVariable.SetValid"), 0);
    EXPECT_FALSE(variable->valid);
    EXPECT_TRUE(Traced([&] { WriteVariableValidity(Context(), row, *variable); }).empty());
}

// ---- class flags and handling ----

TEST_F(AttributeWriter, ClassFlagsAreAllClearedBeforeTheRowsAreSet) {
    // The flags are given as 8, 10, 9 but are expected to be set in rising order, so the order in
    // the row has no effect.
    const VariableRow row{.name = "test_variable", .flags = Flags({8, 10, 9})};
    auto variable = Fresh();
    // Flags 3 and 12 are on beforehand and absent from the row, so they must end up off. 12 is
    // also the last index that gets cleared.
    variable->classFlags->flags = {{3, true}, {12, true}};
    const auto calls = Only(Write(row, *variable), {"IVariable.ClassFlags"});
    std::vector<std::string> expected = {"IVariable.ClassFlags()"};
    // Indices 0 to 12 give 13 clearing calls, followed by three that set. The flag object is
    // fetched once, ahead of them all.
    for (int i = 0; i <= 12; ++i) expected.push_back("IVariable.ClassFlags.Set(" + std::to_string(i) + ",false)");
    for (int i : {8, 9, 10}) expected.push_back("IVariable.ClassFlags.Set(" + std::to_string(i) + ",true)");
    EXPECT_EQ(calls, expected);
    std::vector<int> set;
    for (const auto& [index, value] : variable->classFlags->flags) {
        if (value) set.push_back(index);
    }
    EXPECT_EQ(set, (std::vector<int>{8, 9, 10}));
}

// The cases show that index 1 stands for reading and index 0 for writing. Both are cleared first,
// then the rule adds what it grants. UserLocked depends on parOperationCode: with 0 it grants
// reading, with 412 it grants reading and then writing.
TEST_F(AttributeWriter, HandlingIsClearedThenSetToTheRulesOutcome) {
    struct Case {
        HandlingRule rule;
        int code;
        std::vector<std::string> sets;
    };
    const std::vector<std::string> cleared = {"IVariable.SetHandling(0,false)", "IVariable.SetHandling(1,false)"};
    const Case cases[] = {
        {HandlingRule::ReadOnly, 0, {"IVariable.SetHandling(1,true)"}},
        {HandlingRule::WriteOnly, 0, {"IVariable.SetHandling(0,true)"}},
        {HandlingRule::ReadWrite, 0, {"IVariable.SetHandling(1,true)", "IVariable.SetHandling(0,true)"}},
        {HandlingRule::UserLocked, 0, {"IVariable.SetHandling(1,true)"}},
        {HandlingRule::UserLocked, 412, {"IVariable.SetHandling(1,true)", "IVariable.SetHandling(0,true)"}},
    };
    for (const auto& c : cases) {
        host.values().Set("parOperationCode", c.code);
        const VariableRow row{.name = "test_variable", .flags = Flags({8}), .handling = c.rule};
        auto variable = Fresh();
        variable->handling = {{0, true}, {1, false}};  // whatever the host held before
        // The expectation is the two clearing calls followed by the sets of the case. ReadOnly,
        // for example, gives (0,false), (1,false), (1,true).
        auto expected = cleared;
        expected.insert(expected.end(), c.sets.begin(), c.sets.end());
        EXPECT_EQ(Only(Write(row, *variable), {"IVariable.SetHandling"}), expected) << static_cast<int>(c.rule);
    }
}

TEST_F(AttributeWriter, TheRuleIsEvaluatedAfterTheHandlingWasCleared) {
    const VariableRow row{.name = "test_variable", .handling = HandlingRule::DebugLocked};
    auto variable = Fresh();
    const auto calls = Write(row, *variable);
    // Index 1 is the second of the two clearing calls, so a lookup after it comes after both. The
    // test fixes this order because the lookup goes through the kernel and is therefore visible to
    // the host.
    const int cleared = Find(calls, "IVariable.SetHandling(1,false)");
    const int lookup = Find(calls, "IKernel.GetVariable(\"parOperationCode\")");
    ASSERT_GE(cleared, 0);
    EXPECT_GT(lookup, cleared);
}

TEST_F(AttributeWriter, HostHandlingIsLeftUntouched) {
    // A row that names no handling rule makes no handling calls at all, not even the clearing
    // ones, so the map set by the host survives as it was.
    const VariableRow row{.name = "test_variable", .flags = Flags({8})};
    auto variable = Fresh();
    variable->handling = {{0, true}};
    EXPECT_EQ(CountPrefix(Write(row, *variable), "IVariable.SetHandling"), 0);
    EXPECT_EQ(variable->handling, (host::FlagMap{{0, true}}));
}

// ---- texts ----

TEST_F(AttributeWriter, AConditionalUnitIsFirstWrittenEmpty) {
    // Two SetUnit calls are due for either unit code: with 44 first the empty text and then
    // "inch", with 49 the empty text and then "mm". A unit left from before is thus gone by the
    // time the rule's text arrives.
    for (const auto& [unit, text] : {std::pair{44, "inch"}, std::pair{49, "mm"}}) {
        host.values().Set("parDistanceUnit", unit);
        const VariableRow row{.name = "test_variable", .unit = {UnitRule::SmallLengthUnit}};
        auto variable = Fresh();
        EXPECT_EQ(
            Only(Write(row, *variable), {"IVariable.SetUnit"}),
            (std::vector<std::string>{"IVariable.SetUnit(\"\")", "IVariable.SetUnit(\"" + std::string(text) + "\")"}));
    }
}

TEST_F(AttributeWriter, TextsOnlyWhereTheRowHasThem) {
    auto bare = Fresh();
    const auto calls = Write({.name = "test_variable"}, *bare);
    EXPECT_EQ(CountPrefix(calls, "IVariable.SetLabel"), 0);
    EXPECT_EQ(CountPrefix(calls, "IVariable.SetHelp"), 0);
    EXPECT_EQ(CountPrefix(calls, "IVariable.SetUnit"), 0);
    auto full = Fresh();
    // The two trailing blanks of the label must arrive untrimmed.
    Write({.name = "test_variable", .label = "L  ", .help = "", .unit = {UnitRule::Fixed, "%"}}, *full);
    EXPECT_EQ(full->label, "L  ");
    EXPECT_EQ(full->help, "");
    EXPECT_EQ(full->unit, "%");
}

// ---- type ----

TEST_F(AttributeWriter, FloatsAndIntegersGetAFreshDescriptorBeforeAnythingOfTheType) {
    for (const auto type : {VarTypeCode::TypeFloat, VarTypeCode::TypeInteger}) {
        auto variable = Fresh();
        // Kept across the write so that the descriptor installed afterwards can be compared with
        // it, and so that it can be checked for having stayed unused.
        const auto original = variable->VarType();  // the descriptor the host gives
        const auto calls = Write({.name = "test_variable", .type = type, .size = 2}, *variable);
        const int created = Find(calls, "new VarType");
        const int installed = Find(calls, "IVariable.SetVarType()");
        const int code = Find(calls, "IVarType.SetTypeCode(" + std::to_string(static_cast<int>(type)) + ")");
        // Once the creation is known to be found, the two comparisons below also prove that the
        // later calls exist, since their positions must be greater than this one.
        ASSERT_GE(created, 0);
        EXPECT_LT(created, installed);
        EXPECT_LT(installed, code);
        EXPECT_NE(variable->varType, original);
        // The type code is missing from the old descriptor, so the writer did not fill it before
        // swapping in the new one.
        EXPECT_FALSE(static_cast<HostVarType&>(*original).typeCode.has_value());
        // The row gives size 2 for both types. It reaches the integer descriptor and is dropped
        // for the float.
        EXPECT_EQ(TypeOf(*variable).size.has_value(), type == VarTypeCode::TypeInteger) << "floats have no size";
    }
}

// The counterpart of the test above: for these types no descriptor is created or installed, and
// the type code lands in the object the variable already had. Code that holds on to that
// descriptor therefore sees the new attributes.
TEST_F(AttributeWriter, OtherTypesWriteIntoTheDescriptorTheVariableHas) {
    for (const auto type : {VarTypeCode::TypeUnsigned, VarTypeCode::TypeEnumerated, VarTypeCode::TypeAscii,
                            VarTypeCode::TypeDate, VarTypeCode::TypeBitEnumerated}) {
        auto variable = Fresh();
        const auto original = variable->VarType();  // the descriptor the host gives
        const auto calls = Write({.name = "test_variable", .type = type, .size = 1}, *variable);
        EXPECT_EQ(Count(calls, "new VarType"), 0);
        EXPECT_FALSE(variable->varTypeInstalled);
        EXPECT_EQ(variable->varType, original);
        EXPECT_EQ(TypeOf(*variable).typeCode, type);
    }
}

TEST_F(AttributeWriter, NumericDefaultsThenTheRowsFormatsInTheRowsOrder) {
    // These six calls open the sequence in each case, even when the row brings formats of its own.
    // The "%G" defaults are written first and overwritten afterwards, so a format the row leaves
    // out keeps its default.
    const std::vector<std::string> start = {"IVarType.SetTypeCode(3)",        "IVarType.SetSize(2)",
                                            "IVarType.SetScalingFactor(1)",   "IVarType.SetDisplayFormat(\"%G\")",
                                            "IVarType.SetEditFormat(\"%G\")", "IVarType.SetNumericOption(0)"};
    struct Case {
        FormatPair formats;
        std::vector<std::string> then;
    };
    // With both formats given, the edit format goes first unless displayFirst turns the order
    // round. With one given, a single call follows the defaults, and with none the defaults are
    // the end of it.
    const Case cases[] = {
        {{.edit = "5.1f", .display = "9.3f"},
         {"IVarType.SetEditFormat(\"5.1f\")", "IVarType.SetDisplayFormat(\"9.3f\")"}},
        {{.edit = "5.1f", .display = "9.3f", .displayFirst = true},
         {"IVarType.SetDisplayFormat(\"9.3f\")", "IVarType.SetEditFormat(\"5.1f\")"}},
        {{.display = "6.1f"}, {"IVarType.SetDisplayFormat(\"6.1f\")"}},
        {{.edit = "2i"}, {"IVarType.SetEditFormat(\"2i\")"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        auto variable = Fresh();
        // The row names no type, so the type code 3 in the expected calls is the default of
        // VariableRow.
        const auto calls = Write({.name = "test_variable", .size = 2, .formats = c.formats}, *variable);
        auto expected = start;
        expected.insert(expected.end(), c.then.begin(), c.then.end());
        EXPECT_EQ(Only(calls, {"IVarType."}), expected);
    }
}

TEST_F(AttributeWriter, NonNumericTypesGetNoNumericDefaults) {
    auto variable = Fresh();
    const auto calls = Write({.name = "test_variable", .type = VarTypeCode::TypeAscii, .size = 8}, *variable);
    // The two eights are unrelated: the first is the type code, the second the size from the row.
    // Scaling, formats and numeric option must not appear.
    EXPECT_EQ(Only(calls, {"IVarType."}), (std::vector<std::string>{"IVarType.SetTypeCode(8)", "IVarType.SetSize(8)"}));
}

TEST_F(AttributeWriter, DisplayFormatRuleKeepsTheEditFormat) {
    // One decimal turns the display format into "9.1f". The edit format is checked too, because
    // the rule must leave the "%G" default there.
    host.values().Set("parNoOfDecimals", 1);
    auto variable = Fresh();
    Write({.name = "test_variable",
           .type = VarTypeCode::TypeFloat,
           .formats = {.displayRule = DisplayFormatRule::ByNoOfDecimals}},
          *variable);
    EXPECT_EQ(TypeOf(*variable).displayFormat, "9.1f");
    EXPECT_EQ(TypeOf(*variable).editFormat, "%G");
}

TEST_F(AttributeWriter, RangeMinimumThenMaximumUnlessMaximumFirst) {
    // With unit 44 the MmOrInch bound is converted: 254 / 25.4 = 10, which is the maximum expected
    // below. The constant minimum is passed on as it is.
    host.values().Set("parDistanceUnit", 44);
    for (const bool maxFirst : {false, true}) {
        auto variable = Fresh();
        const VariableRow row{
            .name = "test_variable",
            .type = VarTypeCode::TypeFloat,
            .range = {.min = Const(Int(0)), .max = Rule(BoundRule::MmOrInch, Int(254)), .maxFirst = maxFirst}};
        const auto calls = Only(Write(row, *variable), {"IVarType.SetMinValue", "IVarType.SetMaxValue"});
        const std::vector<std::string> minMax = {"IVarType.SetMinValue(0,0)", "IVarType.SetMaxValue(0,10)"};
        // Built from the same two calls in reverse, so maxFirst may change the order and nothing
        // else.
        const std::vector<std::string> maxMin = {minMax[1], minMax[0]};
        EXPECT_EQ(calls, maxFirst ? maxMin : minMax);
    }
}

// ---- enumerations ----

constexpr EnumEntry kUnits[] = {{45, "m"}, {44, "ft"}, {49, "mm", "millimetre"}, {47, "in"}};

// The values are unsorted, with the largest, 49, in third place. Taking the last entry (47) or the
// first (45) as the maximum would fail, and so would sorting the entries before adding them.
TEST_F(AttributeWriter, LargestEnumValueFirstThenTheEntriesInTheRowsOrder) {
    auto variable = Fresh();
    const auto calls = Write(
        {.name = "test_variable", .type = VarTypeCode::TypeEnumerated, .size = 1, .enumeration = {.entries = kUnits}},
        *variable);
    const auto typeCalls = Only(calls, {"IVarType.SetMaxEnumValue", "IVarType.AddEnumValue"});
    EXPECT_EQ(typeCalls, (std::vector<std::string>{"IVarType.SetMaxEnumValue(49)", "IVarType.AddEnumValue(45)",
                                                   "IVarType.AddEnumValue(44)", "IVarType.AddEnumValue(49)",
                                                   "IVarType.AddEnumValue(47)"}));
    const int entry = Find(calls, "new EnumValue");
    ASSERT_GE(entry, 0);
    // Five calls make up the first entry: it is filled completely before it is added to the type.
    // An entry without a help text still gets SetHelp with an empty string.
    EXPECT_EQ(std::vector<std::string>(calls.begin() + entry, calls.begin() + entry + 5),
              (std::vector<std::string>{"new EnumValue", "IEnumValue.SetValue(45)", "IEnumValue.SetDescription(\"m\")",
                                        "IEnumValue.SetHelp(\"\")", "IVarType.AddEnumValue(45)"}));
    // The third entry is the one with a help text, so it shows that the text is passed on when
    // there is one.
    const auto& third = static_cast<const HostEnumValue&>(*TypeOf(*variable).enums[2].second);
    EXPECT_EQ(third.help, "millimetre");
}

// The last entry, 243, is the one that depends on being online. The largest value, 245, belongs to
// an entry that is written in both states.
constexpr EnumEntry kLinearisations[] = {{0, "a"}, {245, "b"}, {241, "c"}, {242, "d"}, {4, "e"}, {243, "clear"}};

TEST_F(AttributeWriter, TheOnlineEntryIsAddedOnlyWhileOnline) {
    const VariableRow row{.name = "test_variable",
                          .type = VarTypeCode::TypeEnumerated,
                          .size = 1,
                          .enumeration = {.entries = kLinearisations, .rule = EnumRule::OwnAddedWhenOnline}};
    // Offline leaves five entries ending with 4, online gives all six ending with 243. The maximum
    // stays at 245 either way, as 243 lies below it.
    for (const auto& [online, count] : {std::pair{0, 5u}, std::pair{1, 6u}}) {
        host.values().Set("IsOnline", online);
        auto variable = Fresh();
        Write(row, *variable);
        EXPECT_EQ(TypeOf(*variable).enums.size(), count);
        EXPECT_EQ(TypeOf(*variable).maxEnumValue, 245);
        EXPECT_EQ(TypeOf(*variable).enums.back().first, online ? 243 : 4);
    }
}

constexpr std::int32_t kDeviceTypeValue[] = {93};
// The table variable has 93 and lacks 94. With the good value first, the failure comes after one
// entry has been written.
constexpr std::int32_t kNotInTheTable[] = {93, 94};

TEST_F(AttributeWriter, CopiedEntriesReadTheTableVariableThroughTheKernelEachTime) {
    const VariableRow row{
        .name = "test_variable",
        .type = VarTypeCode::TypeEnumerated,
        .size = 1,
        .enumeration = {.rule = EnumRule::Copied, .copiedFrom = "device_type", .copiedValues = kDeviceTypeValue}};
    const auto table = host.ComputeVariable("device_type");
    // The reference description is read from the host's own table variable, so the test does not
    // repeat its text. The reference stays valid because table holds that variable until the end
    // of the test.
    const auto& source = static_cast<const HostEnumValue&>(*TypeOf(*table).enums.at(0).second);
    // The second round would make no lookup if the writer remembered the table from the first, so
    // a count of 1 in both rounds rules out such a cache.
    for (int round = 0; round < 2; ++round) {
        auto variable = Fresh();
        const auto calls = Write(row, *variable);
        EXPECT_EQ(Count(calls, "IKernel.GetVariable(\"device_type\")"), 1);
        ASSERT_EQ(TypeOf(*variable).enums.size(), 1u);
        const auto& copied = static_cast<const HostEnumValue&>(*TypeOf(*variable).enums[0].second);
        EXPECT_EQ(copied.value, 93);
        EXPECT_EQ(copied.description, source.description);
        // The description is taken over from the table, while the help text of a copied entry is
        // expected to be empty.
        EXPECT_EQ(copied.help, "");
        EXPECT_EQ(TypeOf(*variable).maxEnumValue, 93);
    }
}

TEST_F(AttributeWriter, AValueTheTableLacksIsAClearError) {
    const VariableRow row{
        .name = "test_variable",
        .type = VarTypeCode::TypeEnumerated,
        .size = 1,
        .enumeration = {.rule = EnumRule::Copied, .copiedFrom = "device_type", .copiedValues = kNotInTheTable}};
    auto variable = Fresh();
    try {
        WriteVariableAttributes(Context(), row, *variable);
        // FAIL records the failure and returns from the test, so the check after the handler is
        // reached only when the error was thrown.
        FAIL() << "no error";
    } catch (const HostError& error) {
        EXPECT_NE(std::string(error.what()).find("device_type has no entry 94"), std::string::npos) << error.what();
    }
    // Entries are added one by one without being rolled back. For 93 and 94 that leaves the entry
    // for 93, so a caller that catches the error holds a partly written variable.
    EXPECT_EQ(TypeOf(*variable).enums.size(), 1u) << "the entries before stay written";
}

// ---- bits ----

constexpr std::int32_t kClasses[] = {5, 15};
// The three values reappear in the calls as output kind 2, flag 0 true and flag 1 false.
constexpr OutputClassEntry kOutputs[] = {{2, true, false}};
// Each bit covers one kind of content: bit 1 has an output class and no status classes, bit 64 has
// status classes and no output classes. Both still get a status class set and an output class
// list, even where one stays empty.
constexpr BitEntry kBits[] = {{1, "one", {}, kOutputs}, {64, "sixty-four", kClasses}};

TEST_F(AttributeWriter, BitsWithStatusAndOutputClasses) {
    auto variable = Fresh();
    const auto calls =
        Write({.name = "test_variable", .type = VarTypeCode::TypeBitEnumerated, .size = 1, .bits = {.bits = kBits}},
              *variable);
    const int first = Find(calls, "IVarType.SetMaxBitValue(64)");
    ASSERT_GE(first, 0);
    // The order shows that containers are attached before they are filled: the output class list
    // goes into the status class set, and that set into the bit, before any class is added. The
    // host must therefore keep the object it is handed rather than a copy of its state at that
    // time. The bit itself is added to the type last, when it is complete.
    const std::vector<std::string> expected = {
        "IVarType.SetMaxBitValue(64)",
        "new BitEnumValue",
        "IBitEnumValue.SetValue(1)",
        "IBitEnumValue.SetDescription(\"one\")",
        "IBitEnumValue.SetHelp(\"\")",
        "IBitEnumValue.SetAction(\"<null>\")",
        "IBitEnumValue.SetClassFlags()",
        "new StatusClassSet",
        "new OutputClassList",
        "IStatusClassSet.SetOutputClasses()",
        "IBitEnumValue.SetStatusClasses()",
        "new OutputClass",
        "IOutputClass.SetOutputKind(2)",
        "IOutputClass.SetFlag(0,true)",
        "IOutputClass.SetFlag(1,false)",
        "IOutputClassList.Add()",
        "IVarType.AddBitValue(1)",
        "new BitEnumValue",
        "IBitEnumValue.SetValue(64)",
        "IBitEnumValue.SetDescription(\"sixty-four\")",
        "IBitEnumValue.SetHelp(\"\")",
        "IBitEnumValue.SetAction(\"<null>\")",
        "IBitEnumValue.SetClassFlags()",
        "new StatusClassSet",
        "new OutputClassList",
        "IStatusClassSet.SetOutputClasses()",
        "IBitEnumValue.SetStatusClasses()",
        "IStatusClassSet.Set(5,true)",
        "IStatusClassSet.Set(15,true)",
        "IVarType.AddBitValue(64)",
    };
    // The comparison runs to the end of the recorded calls, so it also proves that nothing is
    // written after the last bit.
    EXPECT_EQ(std::vector<std::string>(calls.begin() + first, calls.end()), expected);
    const auto& bit = static_cast<const HostBitEnumValue&>(*TypeOf(*variable).bits[0].second);
    // Two facts are checked at once: the setter was called, and it was given null. An empty field
    // alone could not tell this from a setter that was never called.
    EXPECT_TRUE(bit.actionSet && !bit.action);
    EXPECT_TRUE(bit.classFlagsSet && !bit.classFlags);
}

// ---- index type and actions ----

TEST_F(AttributeWriter, IndexTypeListsTheArraysElementNumbersInOrder) {
    // The element numbers 0, 88 and 89 have a gap, so a writer that listed positions 0, 1 and 2
    // instead of the numbers would fail.
    host.AlterArray("format_table", [](host::HostArray& array) {
        auto list = std::make_shared<host::HostArrayElementList>(nullptr);
        for (const int index : {0, 88, 89}) {
            auto element = std::make_shared<host::HostArrayElement>(nullptr);
            element->index = index;
            list->elements.push_back(element);
        }
        array.elements = list;
    });
    auto variable = Fresh();
    const auto calls =
        Write({.name = "test_variable", .type = VarTypeCode::TypeIndex, .size = 1, .index = IndexRule::FormatTable},
              *variable);
    // As with the output classes, the list of index values is handed to the type while still empty
    // and filled afterwards. The array is fetched through the kernel before that.
    EXPECT_EQ(Only(calls, {"IVarType.", "IKernel.GetArray", "IIndexValueList.", "new IndexValueList"}),
              (std::vector<std::string>{"IVarType.SetTypeCode(6)", "IVarType.SetSize(1)",
                                        "IKernel.GetArray(\"format_table\")", "IVarType.SetIndexedArray()",
                                        "new IndexValueList", "IVarType.SetIndexValues()", "IIndexValueList.Add(0)",
                                        "IIndexValueList.Add(88)", "IIndexValueList.Add(89)"}));
    ASSERT_TRUE(TypeOf(*variable).indexedArray);
    EXPECT_EQ(TypeOf(*variable).indexedArray->Id()->Name(), "format_table");
}

constexpr std::string_view kPostEdit[] = {"method_parDistanceUnit_offline", "parDistanceUnit_post_edit"};
constexpr std::string_view kPostWrite[] = {"read_MaxDist"};

// Here the order is the reverse of the index values: each action list is filled first and then
// handed to the variable. The method ids are initialised with 4 as their second argument, where
// the variable lookups in the validity test use 0.
TEST_F(AttributeWriter, ActionListsHoldMethodsAddedWithOneAndZero) {
    auto variable = Fresh();
    const auto calls =
        Write({.name = "test_variable", .actions = {.postEdit = kPostEdit, .postWrite = kPostWrite}}, *variable);
    // The prefix "IVariable.SetP" covers the pre and post setters alike, so a list set for an
    // action the row does not name would show up in this comparison.
    EXPECT_EQ(Only(calls, {"IItemIdList.Add", "IVariable.SetP", "new ItemIdList", "IItemId.Init"}),
              (std::vector<std::string>{
                  "new ItemIdList", "IItemId.Init(\"method_parDistanceUnit_offline\",4)",
                  "IItemIdList.Add(\"method_parDistanceUnit_offline\",1,0)",
                  "IItemId.Init(\"parDistanceUnit_post_edit\",4)", "IItemIdList.Add(\"parDistanceUnit_post_edit\",1,0)",
                  "IVariable.SetPostEditActions()", "new ItemIdList", "IItemId.Init(\"read_MaxDist\",4)",
                  "IItemIdList.Add(\"read_MaxDist\",1,0)", "IVariable.SetPostWriteActions()"}));
    // Action kinds that the row leaves out get no list at all, not an empty one.
    EXPECT_FALSE(variable->preEdit);
    EXPECT_FALSE(variable->preRead);
    EXPECT_FALSE(variable->postRead);
}

}  // namespace
}  // namespace dd
