// The HART universal and common-practice variables as a host sees them after
// ComputeVarAttrs.

#include <gtest/gtest.h>

#include <optional>
#include <regex>

#include "component/frame/catalogue.h"
#include "component/variables/hart_code_tables.h"
#include "tests/component/variables/variables_fixture.h"

namespace dd {
namespace {

using host::HostBitEnumValue;
using host::HostEnumValue;
using host::HostOutputClass;
using host::HostOutputClassList;
using host::HostStatusClassSet;
using host::HostVariable;
using host::HostVarType;
using testing::VariablesTest;

// The downcast is unchecked: the variable must have a varType, and that object must really be a
// HostVarType. The result refers into the variable, so the variable has to outlive it.
const HostVarType& TypeOf(const HostVariable& variable) { return static_cast<const HostVarType&>(*variable.varType); }

// Entries written as false are dropped, so {0: false, 1: true} gives {1}. A caller that also cares
// whether the false entries were written has to check the map's size or compare the whole map.
std::vector<int> TrueIndices(const host::FlagMap& flags) {
    std::vector<int> indices;
    for (const auto& [index, value] : flags) {
        if (value) indices.push_back(index);
    }
    return indices;
}

// Plain copy of an enumeration entry. The defaulted member-wise comparison lets whole lists be
// compared in one expectation, including their order.
struct Entry {
    std::int32_t value;
    std::string description;
    std::string help;
    bool operator==(const Entry&) const = default;
};

// Entries come back in stored order, which need not be ascending: burst_mode_select is expected as
// 1, then 0. The strings are copied, so the result stays usable after a temporary variable passed
// in is gone. Bit enumerations are kept in a separate container and are read by BitsOf instead.
std::vector<Entry> EntriesOf(const HostVariable& variable) {
    std::vector<Entry> entries;
    for (const auto& [value, entry] : TypeOf(variable).enums) {
        const auto& e = static_cast<const HostEnumValue&>(*entry);
        entries.push_back({e.value, e.description, e.help});
    }
    return entries;
}

// The language tags of a text, in order ("fr", "de", ...).
std::vector<std::string> Tags(const std::string& text) {
    // A match consumes both of its bars, so a two-letter text between two tags is not taken for a
    // tag: "On|fr|xx|de|yy" yields fr and de, because the bar before xx already belongs to the fr
    // match. The regex is static so that it is compiled once.
    static const std::regex tag(R"(\|([a-z]{2})\|)");
    std::vector<std::string> tags;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), tag); it != std::sregex_iterator(); ++it) {
        tags.push_back((*it)[1]);
    }
    return tags;
}

// Without a bar, find returns npos and the whole text comes back. A text that opens with a tag,
// such as "|en|manual", gives an empty string; EnglishSegment handles that form.
std::string DefaultText(const std::string& text) { return text.substr(0, text.find('|')); }

// The English segment of a text tagged en, de, fr, it.
std::string EnglishSegment(const std::string& text) {
    // For "|en|manual|de|..." begin is 0 and the closing bar is at 10, so the length is 10 - 0 - 4
    // = 6. If no bar follows, end is npos, the length stays huge, and substr cuts it at the end of
    // the text.
    const auto begin = text.find("|en|");
    if (begin == std::string::npos) return {};
    const auto end = text.find('|', begin + 4);
    return text.substr(begin + 4, end - begin - 4);
}

// English is missing here because in these texts it is the untagged part before the first bar. The
// lists are compared as vectors, so the order of the tags counts too.
const std::vector<std::string> kStandardTags = {"fr", "de", "kt"};

// Expected content of the handling map: Host means the map stays empty, Read means {0: false, 1:
// true}, Write means {0: true, 1: false}. ExpectRow does the translation.
enum class Handling { Host, Read, Write };

// Expected attributes of one variable. An absent value is itself an expectation: a null label, a
// null help or a missing limit makes ExpectRow demand that the attribute was not written. The rows
// are initialised by position, so a new field belongs at the end with a default, or every row has
// to change.
struct Row {
    const char* name;
    VarTypeCode code;
    int size;  // 0: no size written
    // Indices of the class flags expected to be true, in ascending order; the remaining ones of
    // the 13 must be present and false.
    std::vector<int> flags;
    Handling handling;
    const char* label;  // English default; nullptr: no label
    const char* help;   // subject the help opens with; nullptr: no help
    // The defaults let a row stop after the help. A row with an upper limit alone still has to
    // spell out std::nullopt for min, as universal_revision does before its 253.
    std::optional<Variant> min = std::nullopt;
    std::optional<Variant> max = std::nullopt;
};

using enum VarTypeCode;

// Rows checked with standardTexts set: the label is the English part of a text that also carries
// the fr, de and kt tags, and the help is just the subject before " - ". A limit that is not given
// is expected to be unwritten, so polling_address must have a maximum of 15 and no minimum at all.
const Row kRows[] = {
    {"response_code", TypeEnumerated, 1, {10, 12}, Handling::Host, nullptr, "Command Specific Response Code"},
    {"comm_status", TypeBitEnumerated, 1, {7, 9, 10}, Handling::Host, nullptr, "Communications Error Summary"},
    {"device_status", TypeBitEnumerated, 1, {7, 9, 10}, Handling::Read, "Device status", "Field Device Status"},
    {"manufacturer_id", TypeEnumerated, 1, {7}, Handling::Read, "Manufacturer", "Manufacturer Identification Code"},
    {"device_type", TypeEnumerated, 1, {7}, Handling::Read, "Model", "Model"},
    {"request_preambles",
     TypeUnsigned,
     1,
     {7},
     Handling::Read,
     "Num req preams",
     "Number of Request Preambles",
     Variant(2),
     Variant(20)},
    {"universal_revision",
     TypeUnsigned,
     1,
     {7},
     Handling::Read,
     "Universal rev",
     "Universal Revision",
     std::nullopt,
     Variant(253)},
    {"transmitter_revision",
     TypeUnsigned,
     1,
     {7},
     Handling::Read,
     "Fld dev rev",
     "Field Device Revision",
     Variant(2),
     Variant(2)},
    {"software_revision",
     TypeUnsigned,
     1,
     {8},
     Handling::Read,
     "Software rev",
     "Field Device Software Revision",
     std::nullopt,
     Variant(253)},
    {"hardware_revision", TypeUnsigned, 1, {8}, Handling::Read, "Hardware rev", "Hardware Revision"},
    {"physical_signaling_code",
     TypeEnumerated,
     1,
     {8},
     Handling::Read,
     "Physicl signl code",
     "Physical Signaling Code"},
    {"device_flags", TypeBitEnumerated, 1, {7}, Handling::Read, "Dev flags", "Field Device Flags"},
    {"device_id", TypeUnsigned, 3, {7}, Handling::Read, "Dev id", "Field Device Identification"},
    {"polling_address",
     TypeUnsigned,
     1,
     {7},
     Handling::Write,
     "Poll addr",
     "Polling Address",
     std::nullopt,
     Variant(15)},
    {"tag", TypeAscii, 8, {8}, Handling::Host, "Tag", "Tag"},
    {"message", TypeAscii, 32, {8}, Handling::Read, "Message", "Message"},
    {"descriptor", TypeAscii, 16, {8}, Handling::Read, "Descriptor", "Descriptor"},
    {"date", TypeDate, 3, {8}, Handling::Read, "Date", "Date"},
    {"write_protect", TypeEnumerated, 1, {8}, Handling::Read, "Write protect", "Write Protect Mode"},
    {"private_label_distributor", TypeEnumerated, 1, {8}, Handling::Read, "Distributor", "Private Label Distributor"},
    {"final_assembly_number", TypeUnsigned, 3, {8}, Handling::Host, "Final asmbly num", "Final Assembly Number"},
    {"xmtr_specific_status_0",
     TypeBitEnumerated,
     1,
     {8, 9, 10},
     Handling::Read,
     "Status group 1",
     "Field Device Specific Status Byte 1"},
    {"xmtr_specific_status_1",
     TypeBitEnumerated,
     1,
     {8, 9, 10},
     Handling::Read,
     "Status group 2",
     "Field Device Specific Status Byte 2"},
    {"xmtr_specific_status_2",
     TypeBitEnumerated,
     1,
     {8, 9, 10},
     Handling::Read,
     "Status group 3",
     "Field Device Specific Status Byte 3"},
    {"xmtr_specific_status_3",
     TypeBitEnumerated,
     1,
     {8, 9, 10},
     Handling::Read,
     "Status group 4",
     "Field Device Specific Status Byte 4"},
    {"xmtr_specific_status_4",
     TypeBitEnumerated,
     1,
     {8, 9, 10},
     Handling::Read,
     "Status group 5",
     "Field Device Specific Status Byte 5"},
    {"xmtr_specific_status_5",
     TypeBitEnumerated,
     1,
     {8, 9, 10},
     Handling::Read,
     "Status group 6",
     "Field Device Specific Status Byte 6"},
    {"response_preambles", TypeUnsigned, 1, {7}, Handling::Write, "Num resp preams", "Number of Response Preambles"},
    {"burst_command_number", TypeEnumerated, 1, {7}, Handling::Write, "Burst option", "Burst Option"},
    {"burst_mode_select", TypeEnumerated, 1, {7}, Handling::Write, "Burst mode", "Burst Mode Select"},
};

// Common-practice items: one-language labels, no help.
const Row kCommonPracticeRows[] = {
    {"percent_range", TypeFloat, 0, {8}, Handling::Read, "PERCENT RANGE", nullptr},
    {"output_transfer_function", TypeEnumerated, 1, {8}, Handling::Read, "Xfer fnctn", nullptr},
    {"sensor_minimum_span", TypeFloat, 0, {8}, Handling::Read, "MIN. SPAN", nullptr},
    {"sensor_lower_limit", TypeFloat, 0, {8}, Handling::Read, "LOW SENSOR LIMIT", nullptr},
    {"sensor_upper_limit", TypeFloat, 0, {8}, Handling::Read, "HIGH SENSOR LIMIT", nullptr},
    {"sensor_serial_number", TypeUnsigned, 3, {8}, Handling::Read, "SERIAL-NO. SENS.", nullptr},
    {"format", TypeUnsigned, 1, {0}, Handling::Read, "FORMAT", nullptr, Variant(0), Variant(4)},
    {"nul_unit", TypeEnumerated, 1, {8}, Handling::Read, "NUL_UNIT", nullptr},
    {"dummy_float", TypeFloat, 0, {8}, Handling::Read, "DUMMY_FLOAT", nullptr},
};

// Tests compute a variable by name through the fixture's host and then inspect the resulting
// HostVariable, or the trace of calls made while it was computed. ExpectRow holds the checks
// shared by the two row tables. The static helpers tell which variables depend on code tables that
// may be empty, and which catalogue names the sweeping tests walk through.
class StandardVariables : public VariablesTest {
protected:
    // True when the code table has its entries (they come with the code
    // tables themselves).
    static bool HasEntries(std::span<const EnumEntry> table) { return !table.empty(); }

    // Variables whose entries come from a code table that this build has
    // without entries yet.
    static bool CopiesFromAnEmptyTable(const std::string& name) {
        // Pairs a variable with the function that returns its source table. A variable that takes
        // entries from a table which can be empty needs a line here, because ExpectRow and the
        // sweeps over the catalogue rely on this list to pass over it.
        const std::pair<const char*, std::span<const EnumEntry> (*)()> copies[] = {
            {"physical_signaling_code", PhysicalSignalingCodes},
            {"device_flags", FlagAssignmentCodes},
            {"write_protect", WriteProtectCodes},
            {"private_label_distributor", CompanyIdentificationCodes},
            {"output_transfer_function", TransferFunctionCodes}};
        for (const auto& [variable, table] : copies) {
            // The name is compared first, so a table function is called just for the variable that
            // was asked about.
            if (name == variable && table().empty()) return true;
        }
        return false;
    }

    // The first names of the catalogue, up to and including `last`.
    static std::vector<std::string> VariableNamesUpTo(std::string_view last) {
        // The result depends on catalogue order. If the last name does not occur, the loop runs to
        // the end and returns the whole catalogue; the count of 55 in TheFirst55VariablesHaveRows
        // would then show it if more names follow.
        std::vector<std::string> names;
        for (const auto name : VariableNames()) {
            names.emplace_back(name);
            if (name == last) break;
        }
        return names;
    }

    // Compares one computed variable with its row. A failing ASSERT leaves this function but not
    // the calling loop, so the following rows are still checked.
    void ExpectRow(const Row& row, bool standardTexts) {
        // The rows share the same expectations, so the trace is what tells which variable a
        // failure belongs to.
        SCOPED_TRACE(row.name);
        // A plain return passes over this row alone; GTEST_SKIP in its place would mark the whole
        // test as skipped.
        if (CopiesFromAnEmptyTable(row.name)) return;
        auto variable = host.ComputeVariable(row.name);
        const auto& type = TypeOf(*variable);
        EXPECT_EQ(type.typeCode, row.code);
        if (row.size == 0) {
            // A size of 0 in the row stands for "never written", so the optional has to be empty
            // rather than hold 0.
            EXPECT_FALSE(type.size.has_value());
        } else {
            EXPECT_EQ(type.size, row.size);
        }
        // TrueIndices hides missing false entries, so the size check is what proves that the
        // complete set of flags was written.
        EXPECT_EQ(variable->classFlags->flags.size(), 13u);
        EXPECT_EQ(TrueIndices(variable->classFlags->flags), row.flags);
        switch (row.handling) {
            case Handling::Host:
                EXPECT_TRUE(variable->handling.empty());
                break;
            case Handling::Read:
                // Comparing the whole map requires both keys to be there: a handling without an
                // explicit false at 0 would fail.
                EXPECT_EQ(variable->handling, (host::FlagMap{{0, false}, {1, true}}));
                break;
            case Handling::Write:
                EXPECT_EQ(variable->handling, (host::FlagMap{{0, true}, {1, false}}));
                break;
        }
        if (row.label == nullptr) {
            EXPECT_FALSE(variable->label.has_value());
        } else if (standardTexts) {
            ASSERT_TRUE(variable->label.has_value());
            // Just the English text is compared word for word. The translations are checked
            // through the presence and order of their tags.
            EXPECT_EQ(DefaultText(*variable->label), row.label);
            EXPECT_EQ(Tags(*variable->label), kStandardTags);
        } else {
            // Compares the complete label, so a common-practice label that gained a language tag
            // would fail here.
            EXPECT_EQ(variable->label, row.label);
        }
        if (row.help == nullptr) {
            EXPECT_FALSE(variable->help.has_value());
        } else {
            ASSERT_TRUE(variable->help.has_value());
            // The separator is part of the prefix, so for device_type the help must open with
            // "Model - " and not merely with a word that begins with "Model".
            EXPECT_TRUE(variable->help->starts_with(std::string(row.help) + " - ")) << *variable->help;
            EXPECT_EQ(Tags(*variable->help), kStandardTags);
            for (const auto& segment : {"|fr|", "|de|", "|kt|"}) {
                const auto at = variable->help->find(segment);
                // The text starts at at + 4, behind the four-character tag, and the next bar must
                // lie beyond at + 40, so a translation followed by another tag has to be longer
                // than 36 characters. Where no bar follows, the search gives npos, which compares
                // greater.
                EXPECT_GT(variable->help->find_first_of("|", at + 4), at + 40) << "a real text follows " << segment;
            }
        }
        // Tests whether a limit is given, not its value: the row for format has a minimum of
        // Variant(0), which must be written as {0: 0}, while a row without a minimum demands an
        // empty map.
        if (row.min) {
            EXPECT_EQ(type.minValues, (std::map<std::int32_t, Variant>{{0, *row.min}}));
        } else {
            EXPECT_TRUE(type.minValues.empty());
        }
        if (row.max) {
            EXPECT_EQ(type.maxValues, (std::map<std::int32_t, Variant>{{0, *row.max}}));
        } else {
            EXPECT_TRUE(type.maxValues.empty());
        }
        // Scaling factor and numeric option must be present for floats and unsigned integers and
        // absent for the other types, such as text, date and enumerations.
        const bool numeric = row.code == TypeFloat || row.code == TypeUnsigned;
        EXPECT_EQ(type.scalingFactor.has_value(), numeric);
        EXPECT_EQ(type.numericOption.has_value(), numeric);
        // Narrower than the numeric check above: an unsigned variable has a scaling factor but is
        // not expected to have its type installed.
        EXPECT_EQ(variable->varTypeInstalled, row.code == TypeFloat);
        // Computing the attributes must leave validity untouched; NoneHasAValidityRule covers the
        // separate validity call.
        EXPECT_FALSE(variable->validWritten);
    }
};

TEST_F(StandardVariables, IdentityProtocolAndUserData) {
    for (const auto& row : kRows) ExpectRow(row, true);
}

TEST_F(StandardVariables, CommonPracticeItems) {
    for (const auto& row : kCommonPracticeRows) ExpectRow(row, false);
}

TEST_F(StandardVariables, FormatsOfNumericItems) {
    struct Case {
        const char* name;
        const char* display;
        const char* edit;
    };
    // Elements are spelled as Case{...} because the loop deduces an initializer list from them and
    // cannot do so from bare braces. The format strings are compared literally: "6.1f" is expected
    // without a percent sign and "%G" with one. In this list final_assembly_number alone has an
    // edit format other than "%G".
    for (const auto& c :
         {Case{"percent_range", "6.1f", "%G"}, Case{"sensor_minimum_span", "6.1f", "%G"},
          Case{"sensor_lower_limit", ".4f", "%G"}, Case{"sensor_upper_limit", ".4f", "%G"},
          Case{"sensor_serial_number", "7u", "%G"}, Case{"format", "01u", "%G"}, Case{"dummy_float", "%G", "%G"},
          Case{"final_assembly_number", "6u", "6u"}, Case{"device_id", "%G", "%G"}}) {
        const auto variable = host.ComputeVariable(c.name);
        EXPECT_EQ(TypeOf(*variable).displayFormat, c.display) << c.name;
        EXPECT_EQ(TypeOf(*variable).editFormat, c.edit) << c.name;
    }
    EXPECT_EQ(host.ComputeVariable("percent_range")->unit, "%");
}

TEST_F(StandardVariables, UserDataIsWritableOnlyAtUserLevel) {
    // Three of these codes grant write access and five do not. The code is set before the
    // variables are computed because their handling follows from the value held at that moment.
    for (const int code : {0, 412, 568, 673, 437, 48203, 48204, 48205}) {
        host.values().Set("parOperationCode", code);
        const bool writable = code == 412 || code == 673 || code == 437;
        for (const char* name : {"message", "descriptor", "date"}) {
            const auto variable = host.ComputeVariable(name);
            // Index 0 follows the operation code while index 1 stays true. With a code that grants
            // nothing this gives {0: false, 1: true}, the same handling that kRows expects of
            // these three variables.
            EXPECT_EQ(variable->handling, (host::FlagMap{{0, writable}, {1, true}})) << name << code;
        }
    }
}

// Covers enumerations whose texts belong to the variable itself, so it needs no code table and has
// no skip.
TEST_F(StandardVariables, OwnEnumerations) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> entries;  // value and English default
        // The largest value, which is not necessarily the last one: burst_mode_select lists 1 and
        // then 0 and expects 1.
        int max;
    };
    for (const auto& c :
         {Case{"response_code", {{0, "Success"}}, 0}, Case{"manufacturer_id", {{227, "Quenmark"}}, 227},
          Case{"device_type", {{93, "KVT2xx"}}, 93},
          Case{"burst_command_number", {{1, "PV"}, {2, "% range/current"}, {3, "Process vars/crnt"}}, 3},
          Case{"burst_mode_select", {{1, "On"}, {0, "Off"}}, 1}, Case{"nul_unit", {{251, "none"}}, 251}}) {
        SCOPED_TRACE(c.name);
        const auto variable = host.ComputeVariable(c.name);
        EXPECT_EQ(TypeOf(*variable).maxEnumValue, c.max);
        const auto entries = EntriesOf(*variable);
        // Must be fatal, since the loop below indexes both lists with the same i.
        ASSERT_EQ(entries.size(), c.entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].value, c.entries[i].first);
            EXPECT_EQ(DefaultText(entries[i].description), c.entries[i].second);
            EXPECT_EQ(entries[i].help, "");
            // The expected tags do not apply to nul_unit, a common-practice item, so that check is
            // left out for it. The conversion to std::string makes this a comparison of text
            // instead of pointers.
            if (std::string(c.name) != "nul_unit") {
                EXPECT_EQ(Tags(entries[i].description), kStandardTags);
            }
        }
    }
}

// The expected entries are built from the same table functions that the build provides, so no skip
// is needed: an empty table leads to an empty list and a largest value of 0.
TEST_F(StandardVariables, CodeTablesCarryTheirTablesEntries) {
    struct Case {
        const char* name;
        std::span<const EnumEntry> (*table)();
    };
    const Case cases[] = {
        {"unique_device_type_code", UniqueDeviceTypeCodes},
        {"rosemount_model_code", RosemountModelCodes},
        {"rosemount_analytical_model_code", RosemountAnalyticalModelCodes},
        {"kayray_model_code", KayrayModelCodes},
        {"micro_motion_model_code", MicroMotionModelCodes},
        {"units_code", EngineeringUnitCodes},
        {"transfer_function_code", TransferFunctionCodes},
        {"material_code", MaterialCodes},
        {"alarm_selection_code", AlarmSelectionCodes},
        {"write_protect_code", WriteProtectCodes},
        {"company_identification_code", CompanyIdentificationCodes},
        {"burst_mode_control_code", BurstModeControlCodes},
        {"physical_signaling_codes", PhysicalSignalingCodes},
        {"flag_assignment", FlagAssignmentCodes},
        {"operating_mode_code", OperatingModeCodes},
        {"analog_output_numbers_code", AnalogOutputNumberCodes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto variable = host.ComputeVariable(c.name);
        std::vector<Entry> expected;
        std::int32_t largest = 0;
        for (const auto& entry : c.table()) {
            expected.push_back({entry.value, entry.description, entry.help});
            largest = std::max(largest, entry.value);
        }
        // Value, description, help and order must all match. The help counts here, whereas
        // variables that copy entries from these variables are expected to have it empty.
        EXPECT_EQ(EntriesOf(*variable), expected);
        EXPECT_EQ(TypeOf(*variable).maxEnumValue, largest);
        EXPECT_EQ(TypeOf(*variable).typeCode, TypeEnumerated);
        EXPECT_EQ(TypeOf(*variable).size, 1);
        // These variables carry flag 12 alone and have no handling, label or help, which sets them
        // apart from the variables in the two row tables.
        EXPECT_EQ(TrueIndices(variable->classFlags->flags), std::vector<int>{12});
        EXPECT_TRUE(variable->handling.empty());
        EXPECT_FALSE(variable->label || variable->help);
    }
}

// ---- copied enumerations ----

TEST_F(StandardVariables, CopiedEnumerationsEqualTheirTables) {
    // The table field names the host variable that the entries are copied from, and entries is the
    // function that tells whether this build has them. The values field lists what the copy must
    // contain, in order; the source table may hold more.
    struct Case {
        const char* name;
        const char* table;
        std::span<const EnumEntry> (*entries)();
        std::vector<int> values;
    };
    // Gives 74 + 5 = 79 values in ascending order, with 253 as the largest.
    std::vector<int> distributor;
    for (int v = 1; v <= 74; ++v) distributor.push_back(v);
    for (int v : {100, 250, 251, 252, 253}) distributor.push_back(v);
    const Case cases[] = {
        {"physical_signaling_code", "physical_signaling_codes", PhysicalSignalingCodes, {0, 1, 2}},
        {"write_protect", "write_protect_code", WriteProtectCodes, {0, 1, 250, 251, 252, 253}},
        {"private_label_distributor", "company_identification_code", CompanyIdentificationCodes, distributor},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!HasEntries(c.entries())) GTEST_SKIP() << c.table << " has no entries in this build";
        const auto table = EntriesOf(*host.ComputeVariable(c.table));
        const auto variable = host.ComputeVariable(c.name);
        const auto entries = EntriesOf(*variable);
        ASSERT_EQ(entries.size(), c.values.size());
        int largest = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].value, c.values[i]);
            // Looks the source entry up by value because positions need not agree: a table with
            // additional entries would shift them.
            const auto source =
                std::find_if(table.begin(), table.end(), [&](const Entry& e) { return e.value == c.values[i]; });
            // Has to be fatal, as the next expectation dereferences the iterator.
            ASSERT_NE(source, table.end());
            EXPECT_EQ(entries[i].description, source->description);
            // Copying takes over the value and the description but not the help.
            EXPECT_EQ(entries[i].help, "");
            largest = std::max(largest, c.values[i]);
        }
        EXPECT_EQ(TypeOf(*variable).maxEnumValue, largest);
    }
}

TEST_F(StandardVariables, OutputTransferFunctionCopiesOnlyItsFirstEntry) {
    if (!HasEntries(TransferFunctionCodes())) GTEST_SKIP() << "transfer_function_code has no entries in this build";
    const auto table = EntriesOf(*host.ComputeVariable("transfer_function_code"));
    const auto variable = host.ComputeVariable("output_transfer_function");
    const auto entries = EntriesOf(*variable);
    ASSERT_EQ(entries.size(), 6u);
    // The one entry that comes from the table: value 0 with the description of the table's first
    // entry and an empty help. The other five have texts of their own.
    EXPECT_EQ(entries[0], (Entry{0, table.at(0).description, ""}));
    // The order is the expected order of the entries and is not sorted by value. The strings must
    // match the computed texts letter for letter, spelling included.
    const std::vector<std::pair<int, std::string>> own = {{245, "|en|horizonzal zyl."},
                                                          {241, "|en|manual"},
                                                          {242, "|en|semi automatic"},
                                                          {4, "|en|activate table"},
                                                          {243, "|en|clear table"}};
    for (std::size_t i = 0; i < own.size(); ++i) {
        EXPECT_EQ(entries[i + 1].value, own[i].first);
        // Appending "|de|" pins down where the English text ends: "|en|manual" alone would also
        // accept a longer text that merely begins that way. The shift by one steps over the copied
        // entry.
        EXPECT_TRUE(entries[i + 1].description.starts_with(own[i].second + "|de|")) << entries[i + 1].description;
        EXPECT_EQ(Tags(entries[i + 1].description), (std::vector<std::string>{"en", "de"}));
    }
    // The largest value belongs to the first of the variable's own entries, not to the last one,
    // 243.
    EXPECT_EQ(TypeOf(*variable).maxEnumValue, 245);
}

TEST_F(StandardVariables, DeviceFlagsCopyTheirBitsWithoutStatusClasses) {
    if (!HasEntries(FlagAssignmentCodes())) GTEST_SKIP() << "flag_assignment has no entries in this build";
    const auto table = EntriesOf(*host.ComputeVariable("flag_assignment"));
    const auto variable = host.ComputeVariable("device_flags");
    EXPECT_EQ(TypeOf(*variable).maxBitValue, 4);
    ASSERT_EQ(TypeOf(*variable).bits.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& bit = static_cast<const HostBitEnumValue&>(*TypeOf(*variable).bits[i].second);
        EXPECT_EQ(bit.value, 1 << i);
        // Here the source is matched by position, so the first three table entries must be the
        // ones for bits 1, 2 and 4. The call to at throws on a shorter table, which fails the test
        // instead of reading past the end.
        EXPECT_EQ(bit.description, table.at(i).description);
        EXPECT_EQ(bit.help, "");
        // Together these two lines tell "written as null" from "never written": the setter must
        // have run, and with nothing in it.
        EXPECT_TRUE(bit.statusClassesSet);
        EXPECT_FALSE(bit.statusClasses);
    }
}

TEST_F(StandardVariables, CopiedEntriesAskTheKernelOncePerEntry) {
    if (!HasEntries(WriteProtectCodes())) GTEST_SKIP() << "write_protect_code has no entries in this build";
    const auto calls = Traced([&] { host.ComputeVariable("write_protect"); });
    // The variable has six entries (0, 1, 250, 251, 252 and 253), and each lookup asks the kernel
    // for the table variable again. Fetching it once and reusing it would give the same entries
    // but a different call trace, and this count would fail.
    EXPECT_EQ(Count(calls, "IKernel.GetVariable(\"write_protect_code\")"), 6);
}

TEST_F(StandardVariables, TheKernelHandsOutTableVariablesWithTheirEntriesComputedOnce) {
    const auto id = host.MakeId("device_type", ItemKind::Variable);
    const auto first = host.kernel()->GetVariable(id);
    const auto second = host.kernel()->GetVariable(id);
    ASSERT_TRUE(first);
    // Two requests for the same id must yield the same variable, not two equal copies with their
    // own state.
    EXPECT_EQ(first, second);
    ASSERT_TRUE(first->VarType()->EnumValue(93));
    EXPECT_TRUE(first->VarType()->EnumValue(93)->Description().starts_with("KVT2xx|"));
    // Looking at the stored list catches what EnumValue(93) cannot: if the second request had
    // added the entry again, the lookup would still succeed but the list would hold two.
    EXPECT_EQ(TypeOf(static_cast<const HostVariable&>(*first)).enums.size(), 1u) << "computed once";
}

// ---- status bits ----

struct Bit {
    int value;
    std::string english;
    std::vector<int> classes;
};

// Reduces the bits to what the tests compare and, on the way, checks what their bits have in
// common: an empty help, and action and class flags written as null. It dereferences the status
// classes, so it does not suit device_flags, where these are null. The checks have to be EXPECT,
// because a fatal assertion does not compile in a function that returns a value.
std::vector<Bit> BitsOf(const HostVariable& variable) {
    std::vector<Bit> bits;
    for (const auto& [value, entry] : TypeOf(variable).bits) {
        const auto& bit = static_cast<const HostBitEnumValue&>(*entry);
        EXPECT_EQ(bit.help, "");
        EXPECT_TRUE(bit.actionSet && !bit.action);
        EXPECT_TRUE(bit.classFlagsSet && !bit.classFlags);
        const auto& classes = static_cast<const HostStatusClassSet&>(*bit.statusClasses);
        // Two text layouts occur. The device-specific status texts open with "|en|", for which
        // DefaultText would return nothing; the others have untagged English in front. An empty
        // description takes the second path and stays empty.
        const std::string english =
            bit.description.starts_with("|en|") ? EnglishSegment(bit.description) : DefaultText(bit.description);
        bits.push_back({bit.value, english, TrueIndices(classes.classes)});
    }
    return bits;
}

TEST_F(StandardVariables, CommStatusBits) {
    const auto variable = host.ComputeVariable("comm_status");
    // The values skip 1 and 4, so five bits reach a maximum of 64.
    EXPECT_EQ(TypeOf(*variable).maxBitValue, 64);
    const std::vector<std::pair<int, std::string>> expected = {{2, "Buffer overflow"},
                                                               {8, "Longitudinal parity error"},
                                                               {16, "Framing error"},
                                                               {32, "Overrun error"},
                                                               {64, "Vertical parity error"}};
    const auto bits = BitsOf(*variable);
    ASSERT_EQ(bits.size(), expected.size());
    for (std::size_t i = 0; i < bits.size(); ++i) {
        EXPECT_EQ(bits[i].value, expected[i].first);
        EXPECT_EQ(bits[i].english, expected[i].second);
        EXPECT_EQ(bits[i].classes, (std::vector<int>{0, 9}));
    }
}

TEST_F(StandardVariables, DeviceStatusBitsWithTheirOutputClasses) {
    // One expected output class: its kind and the values at keys 0 and 1 of its flag map.
    struct Output {
        int kind;
        bool flag0, flag1;
    };
    struct Case {
        int value;
        const char* english;
        std::vector<int> classes;
        std::vector<Output> outputs;
    };
    // Bits 1 to 8 carry one output class and no status classes; bits 16 to 128 are the reverse.
    // Bits 4 and 8 share output kind 2 and differ just in which of the two flags is true. An empty
    // outputs list means that the list object exists without entries, since the loop below
    // dereferences it for each bit.
    const Case cases[] = {
        {1,
         "Process applied to the primary variable is outside the operating limits of the field device",
         {},
         {{0, false, true}}},
        {2,
         "Process applied to the non-primary variable is outside the operating limits of the field device",
         {},
         {{0, false, true}}},
        {4,
         "Analog output 1 and its digital representation are outside the operating range limits, and not responding to "
         "input",
         {},
         {{2, false, true}}},
        {8,
         "Analog output 1 and its digital representation are in fixed mode, and not responsive to input changes",
         {},
         {{2, true, false}}},
        {16, "Field device has more status available", {13}, {}},
        {32, "A reset or self test of the field device has occurred, or power has been removed and reapplied", {5}, {}},
        {64, "A modification has been made to the configuration of the field device", {5, 15}, {}},
        {128, "Field device has malfunctioned due to a hardware error or failure", {13}, {}},
    };
    const auto variable = host.ComputeVariable("device_status");
    EXPECT_EQ(TypeOf(*variable).maxBitValue, 128);
    const auto bits = BitsOf(*variable);
    // Keeps the index within cases, which has exactly eight rows.
    ASSERT_EQ(bits.size(), 8u);
    for (std::size_t i = 0; i < bits.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.value);
        EXPECT_EQ(bits[i].value, c.value);
        EXPECT_EQ(bits[i].english, c.english);
        EXPECT_EQ(bits[i].classes, c.classes);
        // BitsOf does not carry the output classes, so they are read from the original bit at the
        // same position.
        const auto& bit = static_cast<const HostBitEnumValue&>(*TypeOf(*variable).bits[i].second);
        EXPECT_EQ(Tags(bit.description), kStandardTags);
        const auto& list = static_cast<const HostOutputClassList&>(
            *static_cast<const HostStatusClassSet&>(*bit.statusClasses).outputClasses);
        ASSERT_EQ(list.entries.size(), c.outputs.size());
        for (std::size_t k = 0; k < c.outputs.size(); ++k) {
            const auto& output = static_cast<const HostOutputClass&>(*list.entries[k]);
            EXPECT_EQ(output.outputKind, c.outputs[k].kind);
            EXPECT_EQ(output.flags, (host::FlagMap{{0, c.outputs[k].flag0}, {1, c.outputs[k].flag1}}));
        }
    }
    // Reading the device status must trigger exactly one action, the method setIsOnline, with 1
    // and 0 as its two numbers.
    ASSERT_TRUE(variable->postRead);
    const auto& actions = static_cast<const host::HostItemIdList&>(*variable->postRead);
    ASSERT_EQ(actions.entries.size(), 1u);
    EXPECT_EQ(actions.entries[0].id->Name(), "setIsOnline");
    EXPECT_EQ(actions.entries[0].id->Kind(), ItemKind::Method);
    EXPECT_EQ(actions.entries[0].a, 1);
    EXPECT_EQ(actions.entries[0].b, 0);
}

TEST_F(StandardVariables, DeviceSpecificStatusBytes) {
    // The outer index is the number in the variable's name, the inner one the bit: messages[2][1]
    // is bit value 2 of xmtr_specific_status_2. An empty string stands for a bit that exists
    // without a text, not for a missing bit, so each row needs eight strings.
    const std::vector<std::vector<std::string>> messages = {
        {"", "A111    electronics defect", "A113    electronics defect", "A114    electronics defect",
         "A164    electronics defect", "A102    checksum error - general reset & new calibr.required",
         "A121    electronics defect", "A171    electronics defect"},
        {"A110    checksum error - general reset & new calibr.required",
         "A160    checksum error - general reset & new calibr.required", "A155    electronics defect",
         "A231    sensor 1 defect - check connection", "A115    electronics defect",
         "A272    electronics defect - amplifier", "A106    downloading - please wait",
         "A116    download error - repeat download"},
        {"E641    no usable echo channel 1 - check calibr.", "A671    linearisation ch1 not complete, not usable",
         "E651    level in safety distance - risk of overspill", "A270    custody switch undef - check position",
         "E641    no usable echo channel 1 - check calibr.", "E651    level in safety distance - risk of overspill",
         "W271    reduced accuracy - check installation", "W273    reduced accuracy"},
        {"W274    reduced accuracy - check pipe diameter", "W275    electronics defect - factory settings",
         "W681    current ch1 out of range", "W512    recording of mapping - please wait",
         "W511    no factory calibration ch1", "W611    less than 2 linearisation points for channel 1",
         "W601    linearisation ch1 - curve not monotone", "W621    simulation ch. 1 - on"},
        {"W103    initialising - please wait", "W153    initialising - please wait", "", "", "", "", "", ""},
        {"", "", "", "", "", "", "", ""},
    };
    for (std::size_t byte = 0; byte < messages.size(); ++byte) {
        const std::string name = "xmtr_specific_status_" + std::to_string(byte);
        SCOPED_TRACE(name);
        const auto variable = host.ComputeVariable(name);
        // Holds for the last byte as well, where no bit has a text: bits without a text still
        // count towards the maximum.
        EXPECT_EQ(TypeOf(*variable).maxBitValue, 128);
        const auto bits = BitsOf(*variable);
        ASSERT_EQ(bits.size(), 8u);
        for (std::size_t i = 0; i < 8; ++i) {
            const std::string& english = messages[byte][i];
            EXPECT_EQ(bits[i].value, 1 << i);
            EXPECT_EQ(bits[i].english, english);
            // The raw text is needed here because BitsOf keeps the English segment alone.
            const auto& description =
                static_cast<const HostBitEnumValue&>(*TypeOf(*variable).bits[i].second).description;
            std::vector<int> classes;
            if (english.empty()) {
                EXPECT_EQ(description, "");
                // A bit without a text gets class 15 by itself.
                classes = {15};
            } else {
                EXPECT_EQ(Tags(description), (std::vector<std::string>{"en", "de", "fr", "it"}));
                // Four characters of code plus the four blanks behind it, as in "A111    ". The
                // translations must repeat this prefix exactly, so for German the search is for
                // "|de|A111    ".
                const std::string code = english.substr(0, 8);
                for (const auto& tag : {"|de|", "|fr|", "|it|"}) {
                    EXPECT_NE(description.find(tag + code), std::string::npos) << tag << code;
                }
                if (english[0] == 'A') classes = {0, 10};
                if (english[0] == 'W') classes = {7, 8};
                // For E codes the second class depends on the bit and not on the message. In
                // xmtr_specific_status_2 the same E641 text sits at bit values 1 and 16: the first
                // expects {2, 10}, the second {2, 9}. A and W codes have fixed classes.
                if (english[0] == 'E') classes = (1 << i) <= 4 ? std::vector<int>{2, 10} : std::vector<int>{2, 9};
            }
            EXPECT_EQ(bits[i].classes, classes) << (1 << i);
        }
    }
}

// ---- actions and validity ----

TEST_F(StandardVariables, ActionLists) {
    const auto polling = host.ComputeVariable("polling_address");
    // The same single action is expected after editing and after reading, so one loop covers both
    // lists.
    for (const auto& list : {polling->postEdit, polling->postRead}) {
        ASSERT_TRUE(list);
        const auto& entries = static_cast<const host::HostItemIdList&>(*list).entries;
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].id->Name(), "address_post_edit_action");
    }
    // Together with the loop above this accounts for five action lists, so an action attached to
    // the wrong event is noticed.
    EXPECT_FALSE(polling->preEdit || polling->preRead || polling->postWrite);
    const auto tag = host.ComputeVariable("tag");
    ASSERT_TRUE(tag->postEdit);
    EXPECT_EQ(static_cast<const host::HostItemIdList&>(*tag->postEdit).entries.at(0).id->Name(),
              "tag_post_edit_action");
    // Unlike polling_address, the tag has no action after reading.
    EXPECT_FALSE(tag->preEdit || tag->preRead || tag->postRead || tag->postWrite);
}

TEST_F(StandardVariables, TheFirst55VariablesHaveRows) {
    const auto names = VariableNamesUpTo("dummy_float");
    // Adding or removing a catalogue name up to dummy_float changes this count and also what the
    // two tests below cover.
    EXPECT_EQ(names.size(), 55u);
    for (const auto& name : names) {
        if (CopiesFromAnEmptyTable(name)) continue;
        const auto calls = Traced([&] { host.ComputeVariable(name); });
        // A variable counts as having a row when computing it asks for its class flags at least
        // once. The trace shows this without the test knowing any expected values.
        EXPECT_GT(Count(calls, "IVariable.ClassFlags()"), 0) << name;
    }
}

TEST_F(StandardVariables, NoneHasAValidityRule) {
    // Nothing is passed over here: the expected result does not depend on entries from a code
    // table.
    for (const auto& name : VariableNamesUpTo("dummy_float")) {
        for (const bool flag : {false, true}) {
            auto variable = host.NewVariable(name);
            // The flag is set beforehand and must come back unchanged. Trying both values matters,
            // since a function that returned a constant would pass for one of them.
            variable->valid = flag;
            Ref<IVariable> obj = variable;
            EXPECT_EQ(host.dataModel()->ComputeVarValidity(host.kernel(), host.model(), name, obj), flag) << name;
        }
    }
}

TEST_F(StandardVariables, VarTypeWritesWhatVarAttrsWrites) {
    for (const auto& name : VariableNamesUpTo("dummy_float")) {
        if (CopiesFromAnEmptyTable(name)) continue;
        const auto attrs = Traced([&] {
            // Both traces start from a new variable, so neither run sees attributes that the other
            // has already written.
            Ref<IVariable> obj = host.NewVariable(name);
            host.dataModel()->ComputeVarAttrs(host.kernel(), host.model(), name, obj);
        });
        const auto type = Traced([&] {
            Ref<IVariable> obj = host.NewVariable(name);
            host.dataModel()->ComputeVarType(host.kernel(), host.model(), name, obj);
        });
        // Compares the recorded calls in order, so both entry points must make the same calls in
        // the same sequence, not merely reach the same final state.
        EXPECT_EQ(type, attrs) << name;
        // Two empty traces would be equal as well, so this rules out a variable for which neither
        // entry point does anything.
        EXPECT_FALSE(attrs.empty()) << name;
    }
}

}  // namespace
}  // namespace dd
