// What the relation, array and collection builders write into the host's
// objects, and in which order.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/core/reference_host.h"

namespace dd {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Computes single relations, arrays and collections by name and inspects what was written into
// them. The helpers at the top cast the host's interfaces to their concrete classes; they expect
// the list to be present, except for Names, which turns a missing list into no names. Where the
// order of writing matters, a test enables the host's trace before the computation and compares
// the recorded calls. Other tests compare sizes, order, labels and texts, and the last one
// computes the same object twice to show that lists are replaced, not extended.
std::vector<std::string> Names(const Ref<IVariableIdList>& list) {
    std::vector<std::string> names;
    if (!list) return names;
    for (const auto& id : static_cast<const host::HostVariableIdList&>(*list).ids) {
        EXPECT_EQ(id->Kind(), ItemKind::Variable) << id->Name();
        names.push_back(id->Name());
    }
    return names;
}

// Returns a reference into the array's own list, so the array has to outlive the use of the
// result. The list pointer is not checked here, and an array computed under an unrecognised name
// has no list.
const std::vector<Ref<IArrayElement>>& ElementsOf(const host::HostArray& array) {
    return static_cast<const host::HostArrayElementList&>(*array.elements).elements;
}

// Takes a position in the list, not the element's index: in variable_array_val position 0 holds
// index 59. at() throws for a position beyond the end.
const host::HostArrayElement& ElementAt(const host::HostArray& array, std::size_t position) {
    return static_cast<const host::HostArrayElement&>(*ElementsOf(array).at(position));
}

// Works like ElementsOf, with the same need for a list that is present and a collection that stays
// alive.
const std::vector<Ref<ICollectionMember>>& MembersOf(const host::HostCollection& collection) {
    return static_cast<const host::HostCollectionMemberList&>(*collection.members).members;
}

const host::HostCollectionMember& MemberAt(const host::HostCollection& collection, std::size_t position) {
    return static_cast<const host::HostCollectionMember&>(*MembersOf(collection).at(position));
}

class RelationContent : public ::testing::Test {
protected:
    void SetUp() override { host.RegisterCatalogue(); }
    host::ReferenceHost host;
};

struct RefreshSize {
    const char* name;
    std::size_t triggers;
    std::size_t refreshed;
};

// Covers the twenty refresh relations; a variable listed twice counts twice. No expected size is
// 0, so a missing list, which Names turns into no names, fails as well.
TEST_F(RelationContent, RefreshRelationSizes) {
    const RefreshSize sizes[] = {
        {"parDistanceUnit_online_refresh", 1, 1},
        {"parLevelUllageMode_online_refresh", 1, 2},
        {"tag_refresh", 1, 1},
        {"parTagNumber_refresh", 1, 1},
        {"parOperationMode_refresh", 1, 101},
        {"parLevelUllageMode_refresh", 1, 8},
        {"parLinearisation_refresh", 1, 7},
        {"parTableNumber_refresh", 1, 3},
        {"parClearLastError_refresh", 1, 2},
        {"parReset_refresh", 1, 72},
        {"parStartMappingRecord_refresh", 1, 6},
        {"parCustTankMap_refresh", 1, 2},
        {"parCheckDistance_refresh", 1, 2},
        {"parSimulation_refresh", 1, 3},
        {"parCommAddress_refresh", 1, 4},
        {"parCurrentOutputMode_refresh", 1, 3},
        {"parDaaRdWrValue_refresh", 2, 1},
        {"parCustomerUnit_refresh", 1, 6},
        {"parDistanceUnit_refresh", 1, 36},
        {"parTankShape_refresh", 1, 1},
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.name);
        auto relation = host.ComputeRefreshRelation(size.name);
        EXPECT_EQ(Names(relation->triggerList).size(), size.triggers);
        EXPECT_EQ(Names(relation->refreshList).size(), size.refreshed);
    }
}

TEST_F(RelationContent, RepeatedRefreshedVariableIsKept) {
    const auto refreshed = Names(host.ComputeRefreshRelation("parDistanceUnit_refresh")->refreshList);
    ASSERT_EQ(refreshed.size(), 36u);
    // 36 entries but 35 different names: parTubeDiameter stands at positions 18 and 20, and the
    // second one must not be dropped.
    EXPECT_EQ(std::set<std::string>(refreshed.begin(), refreshed.end()).size(), 35u);
    EXPECT_EQ(refreshed[18], "parTubeDiameter");
    EXPECT_EQ(refreshed[20], "parTubeDiameter");
    EXPECT_EQ(refreshed.front(), "parCustomerUnit");
    EXPECT_EQ(refreshed.back(), "parUpperAreaPlausibilityFu");
}

// Either name triggers a refresh of the other, so the four lists hold the same two names crossed
// over.
TEST_F(RelationContent, TagRelationsMirrorEachOther) {
    auto hart = host.ComputeRefreshRelation("tag_refresh");
    auto device = host.ComputeRefreshRelation("parTagNumber_refresh");
    EXPECT_THAT(Names(hart->triggerList), ElementsAre("tag"));
    EXPECT_THAT(Names(hart->refreshList), ElementsAre("parTagNumber"));
    EXPECT_THAT(Names(device->triggerList), ElementsAre("parTagNumber"));
    EXPECT_THAT(Names(device->refreshList), ElementsAre("tag"));
}

// A list is attached to the relation while still empty and filled afterwards. A name takes three
// calls: create the identifier, initialise it, add it. This relation has one refreshed variable
// and two triggers, which makes 2 + 3 + 2 + 6 = 13 calls.
TEST_F(RelationContent, RefreshListIsWrittenBeforeTriggerList) {
    // Switched on here and not in SetUp, which keeps the registration out of the record.
    host.trace().Enable(true);
    host.ComputeRefreshRelation("parDaaRdWrValue_refresh");
    EXPECT_THAT(host.trace().calls(),
                ElementsAre("new VariableIdList", "IRefreshRelation.SetRefreshList()", "new ItemId",
                            "IItemId.Init(\"parDaaRdWrValue\",0)", "IVariableIdList.Add(\"parDaaRdWrValue\")",
                            "new VariableIdList", "IRefreshRelation.SetTriggerList()", "new ItemId",
                            "IItemId.Init(\"parDaaIndex1\",0)", "IVariableIdList.Add(\"parDaaIndex1\")", "new ItemId",
                            "IItemId.Init(\"parDaaIndex2\",0)", "IVariableIdList.Add(\"parDaaIndex2\")"));
}

TEST_F(RelationContent, UnitRelations) {
    auto customer = host.ComputeUnitRelation("parCustomerUnit_relation");
    ASSERT_TRUE(customer->unitVariable);
    EXPECT_EQ(customer->unitVariable->Name(), "parCustomerUnit");
    EXPECT_EQ(customer->unitVariable->Kind(), ItemKind::Variable);
    EXPECT_THAT(Names(customer->variables), ElementsAre("parMeasuredValue", "parInputVolume", "parMaxVolume",
                                                        "parSimulationValueVolume", "par4mAValue", "par20mAValue"));

    auto distance = host.ComputeUnitRelation("parDistanceUnit_relation");
    ASSERT_TRUE(distance->unitVariable);
    EXPECT_EQ(distance->unitVariable->Name(), "parDistanceUnit");
    const auto variables = Names(distance->variables);
    // Fatal, so that front and back are not called on an empty vector.
    ASSERT_EQ(variables.size(), 17u);
    EXPECT_EQ(variables.front(), "parAbsMaxMessDist");
    EXPECT_EQ(variables.back(), "parFullCalibration");
}

TEST_F(RelationContent, UnitVariableIsWrittenBeforeTheList) {
    host.trace().Enable(true);
    host.ComputeUnitRelation("parCustomerUnit_relation");
    const auto& calls = host.trace().calls();
    // The min keeps the end iterator within the record when fewer than 8 calls were made; the
    // comparison then fails instead of the copy running past the end.
    const std::vector<std::string> head(calls.begin(), calls.begin() + std::min<std::size_t>(calls.size(), 8));
    EXPECT_THAT(head, ElementsAre("new ItemId", "IItemId.Init(\"parCustomerUnit\",0)",
                                  "IUnitRelation.SetUnitVariable(\"parCustomerUnit\")", "new VariableIdList",
                                  "IUnitRelation.SetVariables()", "new ItemId", "IItemId.Init(\"parMeasuredValue\",0)",
                                  "IVariableIdList.Add(\"parMeasuredValue\")"));
    // Five calls come before the variables: three for the unit variable and two to create and
    // attach the list. Six variables at three calls each bring the total to 23.
    EXPECT_EQ(calls.size(), 5u + 6u * 3u);
}

// A name of the other kind, a misspelt or differently cased name: the
// object comes back exactly as it went in.
TEST_F(RelationContent, NamesOfAnotherKindLeaveTheObjectUntouched) {
    host.trace().Enable(true);
    // Two names of unit relations, one that differs from tag_refresh in a capital letter, and an
    // empty one. The match is on the whole name and respects case.
    for (const char* name : {"parCustomerUnit_relation", "parDistanceUnit_relation", "tag_Refresh", ""}) {
        SCOPED_TRACE(name);
        auto relation = host.ComputeRefreshRelation(name);
        EXPECT_FALSE(relation->refreshList);
        EXPECT_FALSE(relation->triggerList);
    }
    for (const char* name : {"parDistanceUnit_refresh", "tag_refresh", "parcustomerunit_relation"}) {
        SCOPED_TRACE(name);
        auto relation = host.ComputeUnitRelation(name);
        EXPECT_FALSE(relation->unitVariable);
        EXPECT_FALSE(relation->variables);
    }
    // The first two names belong to collections, and Format_table differs from a real array in one
    // capital letter.
    for (const char* name : {"DTMData", "var_collection_level_1", "Format_table", "parTankShape"}) {
        SCOPED_TRACE(name);
        auto array = host.ComputeArray(name);
        EXPECT_FALSE(array->label);
        EXPECT_FALSE(array->elements);
    }
    for (const char* name : {"format_table", "dynamic_variables", "dtmdata", "LinMenu_00_00"}) {
        SCOPED_TRACE(name);
        auto collection = host.ComputeCollection(name);
        EXPECT_FALSE(collection->label);
        EXPECT_FALSE(collection->members);
    }
    // One record covers the four loops: an unrecognised name must not cause a single call, not
    // even the creation of a list.
    EXPECT_THAT(host.trace().calls(), IsEmpty());
}

// Unlike the list, which is attached before it is filled, an element is completed first and added
// last. Description and help are written even when they are empty.
TEST_F(RelationContent, ArrayElementIsWrittenInOrder) {
    host.trace().Enable(true);
    host.ComputeArray("format_table");
    const auto& calls = host.trace().calls();
    const std::vector<std::string> head(calls.begin(), calls.begin() + std::min<std::size_t>(calls.size(), 11));
    EXPECT_THAT(head,
                ElementsAre("IArray.SetLabel(\"FORMAT_TABLE\")", "new ArrayElementList", "IArray.SetElements()",
                            "new ArrayElement", "IArrayElement.SetIndex(0)", "new ItemId", "IItemId.Init(\"format\",0)",
                            "IArrayElement.SetReference(\"format\")", "IArrayElement.SetDescription(\"\")",
                            "IArrayElement.SetHelp(\"\")", "IArrayElementList.Add(0,0)"));
    // Three calls for the label and the list, then eight for each of the elements 0, 88 and 89: 3
    // + 24 = 27.
    EXPECT_EQ(calls.size(), 3u + 3u * 8u);
}

// DTMData has no label, so the record starts with the list and holds no SetLabel call. Two members
// at eight calls each follow the two list calls, 18 in total.
TEST_F(RelationContent, CollectionMemberIsWrittenInOrder) {
    host.trace().Enable(true);
    host.ComputeCollection("DTMData");
    EXPECT_THAT(
        host.trace().calls(),
        ElementsAre("new CollectionMemberList", "ICollection.SetMembers()", "new CollectionMember",
                    "ICollectionMember.SetMemberName(\"TAG\")", "new ItemId", "IItemId.Init(\"tag\",0)",
                    "ICollectionMember.SetReference(\"tag\")", "ICollectionMember.SetDescription(\"\")",
                    "ICollectionMember.SetHelp(\"\")", "ICollectionMemberList.Add()", "new CollectionMember",
                    "ICollectionMember.SetMemberName(\"ADDRESSNr\")", "new ItemId",
                    "IItemId.Init(\"polling_address\",0)", "ICollectionMember.SetReference(\"polling_address\")",
                    "ICollectionMember.SetDescription(\"\")", "ICollectionMember.SetHelp(\"\")",
                    "ICollectionMemberList.Add()"));
}

TEST_F(RelationContent, LabelsOnlyWhereTheDescriptionHasThem) {
    const std::map<std::string, std::string> arrayLabels = {
        {"variable_array_val", "VARIABLE_ARRAY_VALUE"},
        {"variable_array_unit", "VARIABLE_ARRAY_UNIT"},
        {"format_table", "FORMAT_TABLE"},
    };
    // Walks the registered arrays and not the map, so an array that gains a label without an entry
    // in the map fails too.
    for (const auto& item : host.model()->items->items) {
        const auto id = item->Id();
        if (id->Kind() != ItemKind::Array) continue;
        SCOPED_TRACE(id->Name());
        auto array = host.ComputeArray(id->Name());
        const auto it = arrayLabels.find(id->Name());
        if (it == arrayLabels.end()) {
            EXPECT_FALSE(array->label);
        } else {
            EXPECT_EQ(array->label, it->second);
        }
    }
    // Collections follow the same scheme. In the second label an untagged text comes first,
    // followed by pairs of tag and text, parted by bars.
    const std::map<std::string, std::string> collectionLabels = {
        {"meas_val_unit", "MEAS_VAL_UNIT"},
        {"var_collection_level_1", "Lvl|fr|Niveau|de|F\u00fcllstand|kt|reberu"},
        {"LinearisationVariables_00_00", "Lin-Variables"},
    };
    for (const auto& item : host.model()->items->items) {
        const auto id = item->Id();
        if (id->Kind() != ItemKind::Collection) continue;
        SCOPED_TRACE(id->Name());
        auto collection = host.ComputeCollection(id->Name());
        const auto it = collectionLabels.find(id->Name());
        if (it == collectionLabels.end()) {
            EXPECT_FALSE(collection->label);
        } else {
            EXPECT_EQ(collection->label, it->second);
        }
    }
}

// The elements are not sorted by index: 59 comes before 36, and 460 is last. A builder that sorted
// them would fail here.
TEST_F(RelationContent, ElementsKeepTheOrderOfTheDescription) {
    auto values = host.ComputeArray("variable_array_val");
    ASSERT_EQ(ElementsOf(*values).size(), 130u);
    EXPECT_EQ(ElementAt(*values, 0).index, 59);
    EXPECT_EQ(ElementAt(*values, 1).index, 36);
    EXPECT_EQ(ElementAt(*values, 129).index, 460);
    EXPECT_EQ(ElementAt(*values, 129).reference->Name(), "parAntennaExtensionLength");

    auto units = host.ComputeArray("variable_array_unit");
    ASSERT_EQ(ElementsOf(*units).size(), 134u);
    EXPECT_EQ(ElementAt(*units, 0).index, 59);
    EXPECT_EQ(ElementAt(*units, 133).index, 460);
}

TEST_F(RelationContent, UnitTableCoversTheValueTableButOne) {
    auto indices = [&](const char* name) {
        // Held in a local because ElementsOf returns a reference into it that the loop uses.
        const auto array = host.ComputeArray(name);
        std::set<std::int32_t> set;
        for (const auto& element : ElementsOf(*array)) set.insert(element->Index());
        return set;
    };
    const auto values = indices("variable_array_val");
    const auto units = indices("variable_array_unit");
    std::vector<std::int32_t> onlyUnits, onlyValues;
    // Both inputs must be sorted for std::set_difference, which the std::set built above
    // guarantees.
    std::set_difference(units.begin(), units.end(), values.begin(), values.end(), std::back_inserter(onlyUnits));
    std::set_difference(values.begin(), values.end(), units.begin(), units.end(), std::back_inserter(onlyValues));
    // Five indices occur among the units alone and one among the values alone, which agrees with
    // the table sizes: 130 - 1 + 5 = 134.
    EXPECT_THAT(onlyUnits, ElementsAre(39, 105, 156, 157, 206));
    EXPECT_THAT(onlyValues, ElementsAre(450));
}

TEST_F(RelationContent, UnitTableNamesThreeUnitVariables) {
    const auto units = host.ComputeArray("variable_array_unit");
    std::map<std::string, int> counts;
    for (const auto& element : ElementsOf(*units)) {
        ++counts[static_cast<const host::HostArrayElement&>(*element).reference->Name()];
    }
    // Checked before the counts are read, because operator[] would add a missing name to the map
    // and change its size.
    EXPECT_EQ(counts.size(), 3u);
    EXPECT_EQ(counts["parCustomerUnit"], 5);
    EXPECT_EQ(counts["parDistanceUnit"], 35);
    // What is left after the 5 and 35 above: 94 of the 134 elements.
    EXPECT_EQ(counts["nul_unit"], 134 - 40);
}

// The texts must arrive unchanged, including the tags between the bars. Accented letters are
// written as escapes, so the expected strings do not depend on the encoding in which the source is
// saved.
TEST_F(RelationContent, TextsReachTheHostAsWritten) {
    auto pv = host.ComputeArray("dynamic_variables");
    ASSERT_EQ(ElementsOf(*pv).size(), 1u);
    const auto& element = ElementAt(*pv, 0);
    EXPECT_EQ(element.description, "PV|fr|VP|de|PV|kt|.b.PV.e.");
    EXPECT_EQ(element.help,
              "Primary Variable- Digital representation that tracks the Analog Output(if it exists) Number 1, under "
              "normal operating modes.|fr|Variable primaire- Repr\u00e9sentation num\u00e9rique qui, dans les modes "
              "de fonctionnement normaux, suit la sortie analogique num\u00e9ro 1 (si elle existe).|de|Hauptvariable- "
              "digitaler Me\u00dfwert der den analogen Ausgang Nr.1 steuert (falls vorhanden), bei normaler "
              "Betriebsart.|kt|itizi hennsuu - no-maru opere-thinngu mo-dodeno anarogusyuturyoku(sonnzaisurubaai)"
              ".b.No.1.e.no dezitaruhyouzidesu.");

    auto hart = host.ComputeArray("hart_var");
    EXPECT_EQ(ElementAt(*hart, 0).description, "Tag|fr|R\u00e9f\u00e9rence|de|Instr.kennzeichen|kt|tagu");
    EXPECT_EQ(ElementAt(*hart, 1).help, "");

    // The one member description in the tagged form; the others have an
    // untagged English text first.
    auto linearisation = host.ComputeCollection("col_Linearisation");
    EXPECT_EQ(MemberAt(*linearisation, 0).description,
              "|en|linearisation|de|Linearisierung|fr|Lin\u00e9arisation|es|Linearisierung|it|Linearizzazione|nl|"
              "linearisatie");
    auto level = host.ComputeCollection("var_collection_level_1");
    // Fatal, because position 8 is read below.
    ASSERT_EQ(MembersOf(*level).size(), 15u);
    EXPECT_EQ(MemberAt(*level, 8).memberName, "SENSOR_SERIAL_NUMBER");
    EXPECT_EQ(MemberAt(*level, 8).description,
              "Snsr s/n|fr|N\u00b0 s\u00e9rie capt|de|Sensor Seriennr.|kt|sennsa- .b.S/N.e.");
    EXPECT_EQ(MemberAt(*level, 1).description, "");
    for (const auto& member : MembersOf(*level)) {
        EXPECT_EQ(static_cast<const host::HostCollectionMember&>(*member).help, "");
    }
}

TEST_F(RelationContent, SharedReferencesStayDistinctMembers) {
    auto level = host.ComputeCollection("var_collection_level_1");
    // Keyed by member name, so two members with the same reference stay two entries. A member that
    // is missing reads as an empty string through operator[] and fails the comparison with the
    // expected name.
    std::map<std::string, std::string> byMember;
    for (const auto& member : MembersOf(*level)) {
        const auto& m = static_cast<const host::HostCollectionMember&>(*member);
        byMember[m.memberName] = m.reference->Name();
    }
    EXPECT_EQ(byMember["UPPER_RANGE_VALUE"], "dummy_float");
    EXPECT_EQ(byMember["LOWER_RANGE_VALUE"], "dummy_float");
    EXPECT_EQ(byMember["DIGITAL_UNITS"], "parCustomerUnit");
    EXPECT_EQ(byMember["RANGE_UNITS"], "parCustomerUnit");

    auto variables = host.ComputeCollection("LinearisationVariables_00_00");
    // The first two of the 20 members refer to the same item, StatusCallback_StdLin, and must not
    // be merged into one.
    ASSERT_EQ(MembersOf(*variables).size(), 20u);
    EXPECT_EQ(MemberAt(*variables, 0).reference->Name(), "StatusCallback_StdLin");
    EXPECT_EQ(MemberAt(*variables, 1).memberName, "DDLin_Availability");
    EXPECT_EQ(MemberAt(*variables, 1).reference->Name(), "StatusCallback_StdLin");
}

// The host may hand in the same object again: every call writes a fresh
// list instead of appending to the one the object already holds.
TEST_F(RelationContent, RecomputingTheSameObjectDoesNotAccumulate) {
    auto array = host.NewArray("variable_array_val");
    // Both names refer to the same object: obj is the interface passed to the data model, while
    // array keeps the host's class, so that the elements can be read afterwards.
    Ref<IArray> obj = array;
    host.dataModel()->ComputeArrayAttrs(host.kernel(), host.model(), "variable_array_val", obj);
    host.dataModel()->ComputeArrayAttrs(host.kernel(), host.model(), "variable_array_val", obj);
    // A builder that appended to the existing list would give 2 * 130 = 260.
    EXPECT_EQ(ElementsOf(*array).size(), 130u);

    auto relation = host.NewRefreshRelation("parReset_refresh");
    Ref<IRefreshRelation> relationObj = relation;
    host.dataModel()->ComputeRefreshSpecifier(host.kernel(), host.model(), "parReset_refresh", relationObj);
    host.dataModel()->ComputeRefreshSpecifier(host.kernel(), host.model(), "parReset_refresh", relationObj);
    // The same check for a relation, where appending would give 144 names.
    EXPECT_EQ(Names(relation->refreshList).size(), 72u);
}

}  // namespace
}  // namespace dd
