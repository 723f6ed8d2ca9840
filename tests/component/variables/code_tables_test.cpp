// The HART standard code tables: shape of every table and the form of every
// text in it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "component/variables/hart_code_tables.h"

namespace dd {
namespace {

using Range = std::pair<int, int>;  // inclusive

// Says which entries of a table must carry a help text. AllBut and Only read the value list in
// TableCase::helpValues; the other two ignore it.
enum class HelpWhere { Nowhere, Everywhere, AllBut, Only };

// One expected table. The first and last values are those at the ends of the table as stored, not
// the smallest and largest: the units table starts with 32 although it also holds 7. That is why
// the maximum has a field of its own.
struct TableCase {
    const char* name;
    // A pointer to the table's accessor, called when the test reaches this case.
    std::span<const EnumEntry> (*entries)();
    std::size_t count;
    int maxValue;
    int firstValue;
    int lastValue;
    std::vector<Range> values;  // the complete value set, in ascending ranges; empty: not fixed
    HelpWhere helpWhere;
    std::set<int> helpValues;  // the exceptions (AllBut) or the values with help (Only)
};

const std::vector<Range> kReserved{{250, 253}};

// Where ranges are given, they must add up to the count: {1, 6} and {11, 39} hold 6 + 29 = 35
// values, as the second row states. The units row leaves its ranges empty, so an exchanged code
// there is noticed only if it changes an end, the maximum, the uniqueness or the help pattern.
std::vector<TableCase> Tables() {
    return {
        {"unique_device_type_code",
         UniqueDeviceTypeCodes,
         3,
         254,
         0,
         254,
         {{0, 0}, {253, 254}},
         HelpWhere::Nowhere,
         {}},
        {"rosemount_model_code", RosemountModelCodes, 35, 39, 1, 39, {{1, 6}, {11, 39}}, HelpWhere::Nowhere, {}},
        {"rosemount_analytical_model_code",
         RosemountAnalyticalModelCodes,
         8,
         81,
         6,
         81,
         {{6, 7}, {10, 11}, {20, 21}, {80, 81}},
         HelpWhere::Nowhere,
         {}},
        {"kayray_model_code", KayrayModelCodes, 3, 15, 8, 15, {{8, 9}, {15, 15}}, HelpWhere::Nowhere, {}},
        {"micro_motion_model_code",
         MicroMotionModelCodes,
         4,
         30,
         7,
         30,
         {{7, 7}, {20, 21}, {30, 30}},
         HelpWhere::Nowhere,
         {}},
        {"units_code", EngineeringUnitCodes, 165, 253, 32, 253, {}, HelpWhere::AllBut, {151, 250, 251, 252, 253}},
        {"transfer_function_code",
         TransferFunctionCodes,
         13,
         253,
         0,
         253,
         {{0, 5}, {231, 233}, {250, 253}},
         HelpWhere::Nowhere,
         {}},
        {"material_code",
         MaterialCodes,
         46,
         253,
         0,
         253,
         {{0, 28}, {30, 37}, {234, 237}, {239, 239}, {250, 253}},
         HelpWhere::AllBut,
         {250, 251, 252, 253}},
        {"alarm_selection_code",
         AlarmSelectionCodes,
         7,
         253,
         0,
         253,
         {{0, 1}, {239, 239}, {250, 253}},
         HelpWhere::Nowhere,
         {}},
        {"write_protect_code", WriteProtectCodes, 6, 253, 0, 253, {{0, 1}, {250, 253}}, HelpWhere::Only, {0, 1}},
        {"company_identification_code",
         CompanyIdentificationCodes,
         117,
         253,
         1,
         253,
         {{1, 113}, {250, 253}},
         HelpWhere::Nowhere,
         {}},
        {"burst_mode_control_code",
         BurstModeControlCodes,
         6,
         253,
         0,
         253,
         {{0, 1}, {250, 253}},
         HelpWhere::Nowhere,
         {}},
        {"physical_signaling_codes", PhysicalSignalingCodes, 5, 6, 0, 6, {{0, 3}, {6, 6}}, HelpWhere::Only, {3}},
        {"flag_assignment", FlagAssignmentCodes, 3, 4, 1, 4, {{1, 2}, {4, 4}}, HelpWhere::Only, {1}},
        {"operating_mode_code", OperatingModeCodes, 5, 253, 0, 253, {{0, 0}, {250, 253}}, HelpWhere::Nowhere, {}},
        {"analog_output_numbers_code", AnalogOutputNumberCodes, 4, 4, 1, 4, {{1, 4}}, HelpWhere::Everywhere, {}},
    };
}

// For the units table (AllBut) 151 gives false and 32 gives true. For the write protect table
// (Only) 1 gives true and 250 gives false.
bool ExpectsHelp(const TableCase& table, int value) {
    switch (table.helpWhere) {
        case HelpWhere::Nowhere:
            return false;
        case HelpWhere::Everywhere:
            return true;
        case HelpWhere::AllBut:
            return !table.helpValues.contains(value);
        case HelpWhere::Only:
            return table.helpValues.contains(value);
    }
    // Reached only if the mode holds none of the four listed values.
    return false;
}

// Splits "default|fr|...|de|...|kt|..." into the default text and the tagged
// segments; an empty string when the text is not of that form.
struct Segments {
    std::string defaultText;
    std::vector<std::pair<std::string, std::string>> tagged;
};

// Each round starts at the bar that opens a tag. In "a|fr|b|de|c" the bar is at 1 and its partner
// at 4, giving the tag "fr"; the next bar at 6 ends the segment "b". The tags themselves are not
// judged here, which is left to TextProblem.
Segments Split(std::string_view text) {
    Segments result;
    std::size_t bar = text.find('|');
    // Without any bar the position is npos, and substr then takes the whole text as the default.
    result.defaultText = std::string(text.substr(0, bar));
    while (bar != std::string_view::npos) {
        std::size_t close = text.find('|', bar + 1);
        if (close == std::string_view::npos) {
            // The empty segment stored with this marker makes TextProblem report the text, since
            // it rejects empty segments.
            result.tagged.emplace_back("<unclosed>", "");
            break;
        }
        std::string tag(text.substr(bar + 1, close - bar - 1));
        // The next bar has to be found before the segment is cut, because it marks the segment's
        // end. For the last segment it is npos; the length is then far too large, and substr
        // shortens it to the rest of the text.
        bar = text.find('|', close + 1);
        result.tagged.emplace_back(tag, std::string(text.substr(close + 1, bar - close - 1)));
    }
    return result;
}

// Problems with a Japanese segment: outside ".b." ... ".e." only lower-case
// transliteration and a little punctuation; markers paired and not empty.
std::string KtProblem(std::string_view kt) {
    // True between ".b." and ".e.". In that stretch any character passes, such as the capital and
    // the digits in ".b.Manufacturer 17.e.".
    bool latin = false;
    for (std::size_t i = 0; i < kt.size();) {
        std::string_view rest = kt.substr(i);
        if (rest.starts_with(".b.")) {
            if (latin) return "nested .b.";
            // Looks ahead for the closing marker, because once ".b." has been consumed an empty
            // pair could no longer be told from a filled one.
            if (rest.starts_with(".b..e.")) return "empty .b. .e.";
            latin = true;
            i += 3;
        } else if (rest.starts_with(".e.")) {
            if (!latin) return ".e. without .b.";
            latin = false;
            i += 3;
        } else {
            // Outside the markers "tokushu" passes, while "Tokushu" is reported as unmarked 'T'.
            // Digits need the markers too.
            unsigned char c = static_cast<unsigned char>(kt[i]);
            if (!latin && !(std::islower(c) || std::string_view(" ,.+-/()'").find(kt[i]) != std::string_view::npos))
                return std::string("unmarked '") + kt[i] + "'";
            ++i;
        }
    }
    return latin ? "unclosed .b." : "";
}

// Returns the first problem found, or an empty string when there is none, so a test comparing with
// "" prints the reason on failure. The order of the checks matters, as later ones rely on earlier
// ones.
std::string TextProblem(std::string_view text) {
    Segments segments = Split(text);
    if (segments.defaultText.empty()) return "no default text";
    std::vector<std::string> tags;
    for (const auto& [tag, segment] : segments.tagged) {
        tags.push_back(tag);
        // Also protects the front() and back() calls below, which are undefined on an empty
        // string.
        if (segment.empty()) return "empty |" + tag + "| segment";
    }
    // Once this has passed there are exactly three tagged segments, so the indexes 0 to 2 below
    // are valid.
    if (tags != std::vector<std::string>{"fr", "de", "kt"}) return "tags are not fr, de, kt";
    for (const std::string& segment :
         {segments.defaultText, segments.tagged[0].second, segments.tagged[1].second, segments.tagged[2].second}) {
        if (segment.front() == ' ' || segment.back() == ' ') return "blank at the end of a segment";
    }
    return KtProblem(segments.tagged[2].second);
}

// Each table is checked as a whole first, then entry by entry. A failed ASSERT ends the test, so
// the tables after it are not looked at in that run.
TEST(CodeTables, ShapeValuesAndTexts) {
    for (const TableCase& table : Tables()) {
        SCOPED_TRACE(table.name);
        std::span<const EnumEntry> entries = table.entries();
        // Has to stop the test on a mismatch: every expected count is above zero, so front() and
        // back() below are never called on an empty table.
        ASSERT_EQ(entries.size(), table.count);
        EXPECT_EQ(entries.front().value, table.firstValue);
        EXPECT_EQ(entries.back().value, table.lastValue);

        std::vector<int> values;
        for (const EnumEntry& entry : entries) values.push_back(entry.value);
        EXPECT_EQ(*std::max_element(values.begin(), values.end()), table.maxValue);
        // Sorting works on a copy. It brings equal values side by side, where adjacent_find can
        // see them, and lets the set be compared whatever order the table uses.
        std::vector<int> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "duplicate value";
        if (!table.values.empty()) {
            std::vector<int> expected;
            // Writes the inclusive ranges out in full: {0, 3} and {6, 6} become 0, 1, 2, 3, 6.
            // They must be listed in ascending order, because the result is compared with the
            // sorted values.
            for (auto [low, high] : table.values)
                for (int value = low; value <= high; ++value) expected.push_back(value);
            EXPECT_EQ(sorted, expected);
        }

        for (const EnumEntry& entry : entries) {
            SCOPED_TRACE(entry.value);
            ASSERT_NE(entry.description, nullptr);
            // An entry without help holds an empty string, not a null pointer; the first character
            // is read just below.
            ASSERT_NE(entry.help, nullptr);
            EXPECT_EQ(TextProblem(entry.description), "") << entry.description;
            bool hasHelp = entry.help[0] != '\0';
            // Checked in both directions: a help text where none is expected fails just like a
            // missing one.
            EXPECT_EQ(hasHelp, ExpectsHelp(table, entry.value)) << entry.help;
            if (hasHelp) {
                EXPECT_EQ(TextProblem(entry.help), "") << entry.help;
            }
        }
    }
}

// English defaults that other parts of the description and the host rely on.
TEST(CodeTables, FixedEnglishTexts) {
    // A null help means that the help is not compared, not that the entry has none. Unit 7 is null
    // here, yet the table case above requires a help text for it.
    struct Fixed {
        std::span<const EnumEntry> (*entries)();
        int value;
        const char* description;
        const char* help;
    };
    const Fixed fixed[] = {
        {EngineeringUnitCodes, 32, "degC", "Degrees Celsius"},
        {EngineeringUnitCodes, 7, "bar", nullptr},
        {EngineeringUnitCodes, 45, "m", nullptr},
        {EngineeringUnitCodes, 49, "mm", nullptr},
        {EngineeringUnitCodes, 151, "ft.in16", nullptr},
        {EngineeringUnitCodes, 250, "Not used", nullptr},
        {EngineeringUnitCodes, 251, "None", nullptr},
        {EngineeringUnitCodes, 252, "Unknown", nullptr},
        {EngineeringUnitCodes, 253, "Spcl", nullptr},
        {UniqueDeviceTypeCodes, 0, "ASCII Term", nullptr},
        {UniqueDeviceTypeCodes, 254, "Expansion", nullptr},
        {RosemountModelCodes, 1, "3051", nullptr},
        {RosemountModelCodes, 16, "Vortex", nullptr},
        {RosemountModelCodes, 39, "2090 Smart", nullptr},
        {RosemountAnalyticalModelCodes, 20, "3081pH", nullptr},
        {RosemountAnalyticalModelCodes, 80, "54pH/ORP", nullptr},
        {KayrayModelCodes, 15, "3280 Steam qual", nullptr},
        {MicroMotionModelCodes, 7, "9712 Mass flo", nullptr},
        {TransferFunctionCodes, 0, "Linear", nullptr},
        {TransferFunctionCodes, 232, "Sq R to 3rd P+SCurv", nullptr},
        {AlarmSelectionCodes, 239, "Hold last out valu", nullptr},
        {WriteProtectCodes, 0, "No", "Not Write Protected"},
        {WriteProtectCodes, 1, "Yes", "Write Protected"},
        {BurstModeControlCodes, 1, "On", nullptr},
        {PhysicalSignalingCodes, 3, "RS-232", "Standards designation."},
        {PhysicalSignalingCodes, 6, "Spcl", nullptr},
        {FlagAssignmentCodes, 1, "Multisnsr dev", "Multi Sensor Field Device"},
        {FlagAssignmentCodes, 2, "Command #39, EEPROM cntrl, required", nullptr},
        {OperatingModeCodes, 0, "Normal", nullptr},
        {AnalogOutputNumberCodes, 4, "AO4", "Analog Output 4"},
    };
    // Takes the text before the first bar, so "Yes|fr|..." gives "Yes". Text without a bar is
    // returned whole.
    auto english = [](const char* text) { return std::string(text).substr(0, std::string(text).find('|')); };
    for (const Fixed& expected : fixed) {
        SCOPED_TRACE(expected.description);
        std::span<const EnumEntry> entries = expected.entries();
        // Entries are searched by value, because codes have gaps and a code is not its position in
        // the table.
        auto entry = std::find_if(entries.begin(), entries.end(),
                                  [&](const EnumEntry& candidate) { return candidate.value == expected.value; });
        ASSERT_NE(entry, entries.end());
        EXPECT_EQ(english(entry->description), expected.description);
        if (expected.help != nullptr) {
            EXPECT_EQ(english(entry->help), expected.help);
        }
    }
}

// The registered manufacturer codes carry no company names: each one's text is
// made from its code, alike in every language of the table.
TEST(CodeTables, CompanyCodesCarryNeutralTexts) {
    // Complete texts, so the translations and the Latin markers are compared too. The last two
    // codes lie outside the manufacturer range and have ordinary translated texts.
    const std::pair<int, const char*> expected[] = {
        {1, "Manufacturer 1|fr|Manufacturer 1|de|Manufacturer 1|kt|.b.Manufacturer 1.e."},
        {17, "Manufacturer 17|fr|Manufacturer 17|de|Manufacturer 17|kt|.b.Manufacturer 17.e."},
        {100, "Manufacturer 100|fr|Manufacturer 100|de|Manufacturer 100|kt|.b.Manufacturer 100.e."},
        {113, "Manufacturer 113|fr|Manufacturer 113|de|Manufacturer 113|kt|.b.Manufacturer 113.e."},
        {250, "Not used|fr|Non utilisé|de|Nicht benutzt|kt|mishiyo"},
        {253, "Spcl|fr|Spécial|de|Spezial|kt|tokushu"},
    };
    std::span<const EnumEntry> entries = CompanyIdentificationCodes();
    for (auto [value, text] : expected) {
        SCOPED_TRACE(value);
        auto entry = std::find_if(entries.begin(), entries.end(),
                                  [value = value](const EnumEntry& candidate) { return candidate.value == value; });
        ASSERT_NE(entry, entries.end());
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(entry->description, text);
        EXPECT_STREQ(entry->help, "");
    }
    for (const EnumEntry& entry : entries) {
        // Manufacturer codes run from 1 to 113. The remaining codes, 250 to 253, have texts that
        // aren't built from their number.
        if (entry.value > 113) continue;
        std::string name = "Manufacturer " + std::to_string(entry.value);
        // The right side is a std::string, so this compares contents. Code 17 must give
        // "Manufacturer 17" in all four places, with the Latin markers around the last.
        EXPECT_EQ(entry.description, name + "|fr|" + name + "|de|" + name + "|kt|.b." + name + ".e.");
    }
}

}  // namespace
}  // namespace dd
