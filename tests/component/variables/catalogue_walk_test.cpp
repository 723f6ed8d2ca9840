// Every registered variable through ComputeVarAttrs on a fresh object: the
// invariants that hold for all of them, and the shape of the row groups.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "component/frame/catalogue.h"
#include "component/variables/variable_builder.h"
#include "component/variables/variable_tables.h"
#include "tests/component/variables/catalogue_test_support.h"

namespace dd::catalogue_test {
namespace {

// Splits a multilingual text into its default text and tagged segments.
// Returns false when a bar stands outside a well-formed tag.
struct Segment {
    std::string tag;  // "" for the default text
    std::string text;
};

// The text is read once from left to right, and characters gather in the current segment until a
// bar starts the next one. "Level|de|Pegel" gives {"", "Level"} and {"de", "Pegel"}, while "A|B"
// returns false. Empty text succeeds with no segments. After a false return the vector holds only
// the segments finished before the stray bar.
bool SplitSegments(const std::string& text, std::vector<Segment>& segments) {
    segments.clear();
    Segment current;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] != '|') {
            current.text += text[at++];
            continue;
        }
        // The length test comes first so that the reads up to at + 3 stay inside the text. The
        // casts are needed because std::islower is undefined for negative char values, which UTF-8
        // bytes can be.
        const bool tag = at + 3 < text.size() && std::islower(static_cast<unsigned char>(text[at + 1])) &&
                         std::islower(static_cast<unsigned char>(text[at + 2])) && text[at + 3] == '|';
        if (!tag) return false;
        // Nothing is stored only when a tag opens the text. A tagged segment without text is kept,
        // so that ExpectWellFormed can report it.
        if (!current.tag.empty() || !current.text.empty()) segments.push_back(current);
        current = Segment{text.substr(at + 1, 2), ""};
        // Steps over the closing bar as well; otherwise it would be taken for the start of another
        // tag.
        at += 4;
    }
    // The last segment has no bar after it, so the loop never stores it.
    if (!current.tag.empty() || !current.text.empty()) segments.push_back(current);
    return true;
}

// The tag sequences in use, the default text not counted.
const std::set<std::vector<std::string>> kTagOrders = {
    {},
    {"en"},
    {"en", "de"},
    {"en", "de", "fr", "it"},
    {"en", "de", "fr", "it", "es"},
    {"en", "de", "fr", "es", "it", "nl"},
    {"de"},
    {"de", "it", "fr", "es"},
    {"fr"},
    {"de"},
    {"kt"},
    {"fr", "de"},
    {"fr", "kt"},
    {"de", "kt"},
    {"fr", "de", "kt"},
    {"ja", "zh"},
};

// A failed ASSERT leaves only this helper, and the calling test goes on with its next text. Empty
// text passes, since its empty tag list is one of the accepted orders.
void ExpectWellFormed(const std::string& text, const std::string& where) {
    std::vector<Segment> segments;
    ASSERT_TRUE(SplitSegments(text, segments)) << where << ": stray bar in \"" << text << "\"";
    std::vector<std::string> tags;
    for (const auto& segment : segments) {
        if (segment.tag.empty()) continue;
        tags.push_back(segment.tag);
        EXPECT_FALSE(segment.text.empty()) << where << ": empty segment |" << segment.tag << "| in \"" << text << "\"";
    }
    // The whole sequence has to match an entry: "de" then "en" fails although both tags are in
    // use.
    EXPECT_TRUE(kTagOrders.count(tags)) << where << ": tag order of \"" << text << "\"";
}

bool IsNumeric(VarTypeCode code) {
    return code == VarTypeCode::TypeFloat || code == VarTypeCode::TypeInteger || code == VarTypeCode::TypeUnsigned;
}

// The expected counts add up to 290, one for each name walked, so adding a variable or changing
// its flags means updating this map. A failed ASSERT in the loop ends the test before the
// combinations are compared.
TEST(CatalogueWalk, EveryVariableMeetsTheInvariants) {
    host::ReferenceHost host;
    host.RegisterCatalogue();
    // Class-flag combinations and how many variables carry each.
    const std::map<std::vector<int>, int> expectedCombinations = {
        {{12}, 117},     {{8}, 111},    {{1, 9}, 38}, {{7}, 11}, {{8, 9, 10}, 6},
        {{7, 9, 10}, 2}, {{10, 12}, 1}, {{2}, 2},     {{0}, 1},  {{1}, 1},
    };
    std::map<std::vector<int>, int> combinations;
    for (const auto name : VariableNames()) {
        const std::string where(name);
        SCOPED_TRACE(where);
        ASSERT_NE(FindVariableRow(name), nullptr) << where << " has no row";
        const auto variable = host.ComputeVariable(where);
        // SetClassFlags reports only flags that are true, so a flag never written would look like
        // one written as false. The size check tells the two apart.
        ASSERT_EQ(variable->classFlags->flags.size(), 13u) << where << ": every class flag is written";
        ++combinations[SetClassFlags(*variable)];

        const auto& type = TypeOf(*variable);
        // The code is dereferenced from here on, so a missing one has to end the test.
        ASSERT_TRUE(type.typeCode.has_value()) << where;
        if (IsNumeric(*type.typeCode)) {
            EXPECT_TRUE(type.displayFormat.has_value()) << where;
            EXPECT_TRUE(type.editFormat.has_value()) << where;
            EXPECT_EQ(type.scalingFactor, Variant(1)) << where;
            EXPECT_EQ(type.numericOption, 0) << where;
        }
        // Size splits the types in two: floats must leave it unset, and every other type must
        // write it.
        if (*type.typeCode == VarTypeCode::TypeFloat) {
            EXPECT_TRUE(variable->varTypeInstalled) << where << ": floats get a fresh descriptor";
            EXPECT_FALSE(type.size.has_value()) << where;
        } else {
            EXPECT_TRUE(type.size.has_value()) << where;
        }
        // An enumeration without entries is skipped, because max_element would return the end
        // iterator and dereferencing that is undefined.
        if (*type.typeCode == VarTypeCode::TypeEnumerated && !type.enums.empty()) {
            const auto values = EnumValues(type);
            EXPECT_EQ(type.maxEnumValue, *std::max_element(values.begin(), values.end())) << where;
            // The set drops repeats: values 1, 2, 2 leave two elements against three.
            EXPECT_EQ(std::set<std::int32_t>(values.begin(), values.end()).size(), values.size())
                << where << ": duplicate entry";
            for (const auto& [value, entry] : type.enums) {
                const auto& hostEntry = dynamic_cast<const HostEnumValue&>(*entry);
                // The value is held twice, as the key in the list and inside the entry, and both
                // must agree.
                EXPECT_EQ(hostEntry.value, value) << where;
                ExpectWellFormed(hostEntry.description, where + " entry " + std::to_string(value));
                ExpectWellFormed(hostEntry.help, where + " entry help " + std::to_string(value));
            }
        }
        for (const auto& [value, entry] : type.bits) {
            ExpectWellFormed(dynamic_cast<const host::HostBitEnumValue&>(*entry).description,
                             where + " bit " + std::to_string(value));
        }
        if (variable->label) ExpectWellFormed(*variable->label, where + " label");
        if (variable->help) ExpectWellFormed(*variable->help, where + " help");
        if (variable->unit) ExpectWellFormed(*variable->unit, where + " unit");
    }
    EXPECT_EQ(combinations, expectedCombinations);
}

// Equal bounds, or no bound written either time.
bool SameBound(double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

TEST(CatalogueWalk, ComputingTwiceOnOneObjectGivesTheSameState) {
    host::ReferenceHost host;
    host.RegisterCatalogue();
    // Both values are set once before the loop, so the two passes over each variable start from
    // the same inputs.
    host.values().Set("parOperationCode", 437);
    host.values().Set("IsOnline", 1);
    for (const char* name : {"parTankShape", "parTubeDiameter", "parOutputAtError", "LEInputLevelManual_1_5",
                             "parFefDistanceNear", "parOperationCodeOffP"}) {
        auto variable = host.NewVariable(name);
        Ref<IVariable> object = variable;
        host.dataModel()->ComputeVarAttrs(host.kernel(), host.model(), name, object);
        // These are copies. References would follow the object into the second pass, and the
        // comparisons would then check it against itself.
        const auto flags = variable->classFlags->flags;
        const auto handling = variable->handling;
        const auto label = variable->label;
        const auto unit = variable->unit;
        const double min = MinOf(TypeOf(*variable));
        const double max = MaxOf(TypeOf(*variable));
        host.dataModel()->ComputeVarAttrs(host.kernel(), host.model(), name, object);
        EXPECT_EQ(variable->classFlags->flags, flags) << name;
        EXPECT_EQ(variable->handling, handling) << name;
        EXPECT_EQ(variable->label, label) << name;
        EXPECT_EQ(variable->unit, unit) << name;
        // MinOf and MaxOf return NaN for an unwritten bound, and NaN never equals itself, so a
        // plain equality check would fail on variables without bounds.
        EXPECT_TRUE(SameBound(MinOf(TypeOf(*variable)), min)) << name;
        EXPECT_TRUE(SameBound(MaxOf(TypeOf(*variable)), max)) << name;
    }
}

// Each group lists its rows once, in the order of the catalogue.
void ExpectCatalogueOrder(std::span<const VariableRow> rows, std::size_t count, const char* group) {
    EXPECT_EQ(rows.size(), count) << group;
    const auto names = VariableNames();
    // Holds one past the position of the previous row. After a row at position 4 the next must be
    // at 5 or later, so a repeated row fails too, while gaps are allowed.
    std::size_t lastPosition = 0;
    for (const auto& row : rows) {
        const auto found = std::find(names.begin(), names.end(), row.name);
        ASSERT_NE(found, names.end()) << group << ": " << row.name << " is not in the catalogue";
        const auto position = static_cast<std::size_t>(found - names.begin());
        EXPECT_GE(position, lastPosition) << group << ": " << row.name << " out of order";
        lastPosition = position + 1;
    }
}

// The three groups hold 235 rows, fewer than the 290 variables counted in the walk above, so they
// don't cover the whole catalogue.
TEST(CatalogueWalk, GroupsFollowTheCatalogue) {
    ExpectCatalogueOrder(DeviceParameterRows(), 69, "device parameters");
    ExpectCatalogueOrder(ServiceParameterRows(), 65, "service parameters");
    ExpectCatalogueOrder(HostLocalVariableRows(), 101, "host-local variables");
    for (const auto& row : HostLocalVariableRows()) {
        EXPECT_EQ(row.flags, Flags({12})) << row.name;
    }
    for (const auto& row : ServiceParameterRows()) {
        EXPECT_EQ(row.validity, ValidityRule::ServiceView) << row.name;
    }
}

}  // namespace
}  // namespace dd::catalogue_test
