// Element and member lookups as the other subsystems make them: through the
// host's kernel, which asks the component for the array or collection at
// the moment of the lookup.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "component/builder/references.h"
#include "host/core/reference_host.h"

namespace dd {
namespace {

// Asks the kernel for arrays and collections and follows an element index or member name to the
// item it refers to. Array and Collection fetch a container by name and kind; Element and Member
// take one step from it, and longer paths chain such steps through AsArray and AsCollection. Found
// reduces the result to a name and kind, or to nothing when the lookup gave no item. The last test
// resolves references through the Resolve helpers, whose failures show up in the host's
// diagnostics. The catalogue must be registered before a lookup, which SetUp does.
struct Expected {
    std::string name;
    ItemKind kind;
};

class KernelLookup : public ::testing::Test {
protected:
    void SetUp() override { host.RegisterCatalogue(); }

    // Goes through AsItem to get from the kernel's result to the IArray that GetElement takes. A
    // null result is passed on as null instead of being dereferenced.
    Ref<IArray> Array(const std::string& name) {
        auto array = host.kernel()->GetArray(host.MakeId(name, ItemKind::Array));
        return array ? array->AsItem()->AsArray() : nullptr;
    }

    Ref<ICollection> Collection(const std::string& name) {
        auto collection = host.kernel()->GetCollection(host.MakeId(name, ItemKind::Collection));
        return collection ? collection->AsItem()->AsCollection() : nullptr;
    }

    Ref<IDDItem> Element(const std::string& array, const Variant& index) {
        return host.kernel()->GetElement(Array(array), index);
    }

    Ref<IDDItem> Member(const Ref<ICollection>& collection, const std::string& member) {
        return host.kernel()->GetMember(collection, Variant(member));
    }

    // An empty optional lets a test tell a missing item from one found under a different name or
    // kind.
    static std::optional<Expected> Found(const Ref<IDDItem>& item) {
        if (!item) return std::nullopt;
        return Expected{item->Id()->Name(), item->Id()->Kind()};
    }

    host::ReferenceHost host;
};

// A row that leaves kind out expects a variable, so it has to be stated for other targets, as with
// the collection behind dynamic_variables.
struct ElementCase {
    const char* array;
    int index;
    const char* expected;  // nullptr: no element
    ItemKind kind = ItemKind::Variable;
};

// Indices are keys, not positions: 450 is in the value table but missing from the unit table, and
// 39 is the reverse. The _com arrays reach the same points with the index shifted by 212, so 217
// gives point 5 (217 - 212), 243 gives point 31, and 244 is past the end.
TEST_F(KernelLookup, ElementsByNumber) {
    const ElementCase cases[] = {
        {"dynamic_variables", 0, nullptr},
        {"dynamic_variables", 1, "var_collection_level_1", ItemKind::Collection},
        {"variable_array_val", 46, "parOperationMode"},
        {"variable_array_val", 0, "parOperationCode"},
        {"variable_array_val", 59, "parMeasuredValue"},
        {"variable_array_val", 460, "parAntennaExtensionLength"},
        {"variable_array_val", 39, nullptr},
        {"variable_array_val", 105, nullptr},
        {"variable_array_unit", 59, "parCustomerUnit"},
        {"variable_array_unit", 45, "parDistanceUnit"},
        {"variable_array_unit", 36, "nul_unit"},
        {"variable_array_unit", 39, "nul_unit"},
        {"variable_array_unit", 450, nullptr},
        {"format_table", 0, "format"},
        {"format_table", 88, "format"},
        {"format_table", 89, "format"},
        {"format_table", 1, nullptr},
        {"hart_var", 1, "device_id"},
        {"XValue_00_00", 5, "LEInputLevelManual_1_5"},
        {"XValue_00_00", 31, "LEInputLevelManual_1_31"},
        {"XValue_00_00", 32, nullptr},
        {"XValue_00_00_com", 5, nullptr},
        {"XValue_00_00_com", 217, "LEInputLevelManual_1_5"},
        {"YValue_00_00", 0, "LE_InputVolume_1_0"},
        {"YValue_00_00_com", 243, "LE_InputVolume_1_31"},
        {"YValue_00_00_com", 244, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.array) + " element " + std::to_string(c.index));
        const auto found = Found(Element(c.array, Variant(c.index)));
        if (c.expected == nullptr) {
            EXPECT_FALSE(found.has_value());
        } else {
            // Must be fatal, because the lines below dereference found. It also ends the whole
            // test, so the rows after a missing element are not checked.
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(found->name, c.expected);
            EXPECT_EQ(found->kind, c.kind);
        }
    }
}

TEST_F(KernelLookup, IndexTakenFromAVariableValue) {
    // Commands 174 and 175 pick the parameter through the current value of
    // variable_array_index; a changed value gives another element.
    host.values().Set("variable_array_index", 36);
    EXPECT_EQ(Found(Element("variable_array_val", host.values().Get("variable_array_index")))->name, "parTankShape");
    host.values().Set("variable_array_index", 130);
    EXPECT_EQ(Found(Element("variable_array_val", host.values().Get("variable_array_index")))->name, "parDownloadMode");
}

TEST_F(KernelLookup, MemberOfThePrimaryVariable) {
    auto element = Element("dynamic_variables", Variant(1));
    ASSERT_TRUE(element);
    // Element 1 is itself a collection and has to be converted before a member can be asked for.
    auto pv = element->AsCollection();
    ASSERT_TRUE(pv);
    const auto value = Found(Member(pv, "DIGITAL_VALUE"));
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->name, "parMeasuredValue");
    EXPECT_EQ(value->kind, ItemKind::Variable);
    EXPECT_EQ(Found(Member(pv, "DIGITAL_UNITS"))->name, "parCustomerUnit");
    EXPECT_EQ(Found(Member(pv, "LOWER_RANGE_VALUE"))->name, "dummy_float");
    EXPECT_FALSE(Member(pv, "digital_value")) << "member names are case-sensitive";
    EXPECT_FALSE(Member(pv, "NO_SUCH_MEMBER"));
}

TEST_F(KernelLookup, ConnectionMenuMembers) {
    auto dtm = Collection("DTMData");
    ASSERT_TRUE(dtm);
    EXPECT_EQ(Found(Member(dtm, "TAG"))->name, "tag");
    EXPECT_EQ(Found(Member(dtm, "ADDRESSNr"))->name, "polling_address");
}

// The host's linearisation support walks from LinearisationTables through
// "DDLin_00" to the table arrays and their points.
TEST_F(KernelLookup, LinearisationDescriptionLeadsToTheTablePoints) {
    auto tables = Member(Collection("LinearisationTables"), "DDLin_00");
    ASSERT_TRUE(tables);
    // The name is checked before going on, so that a wrong item stops the test here and not in a
    // later step.
    ASSERT_EQ(tables->Id()->Name(), "LinearisationArray_00");
    auto xArray = Member(tables->AsCollection(), "DDLin_XValArr_00");
    ASSERT_TRUE(xArray);
    EXPECT_EQ(xArray->Id()->Kind(), ItemKind::Array);
    auto point = host.kernel()->GetElement(xArray->AsArray(), Variant(7));
    ASSERT_TRUE(point);
    EXPECT_EQ(point->Id()->Name(), "LEInputLevelManual_1_7");

    auto methods = Member(Collection("LinearisationMethods"), "DDLin_00");
    ASSERT_TRUE(methods);
    // The key DDLin_00 occurs at two levels: it is looked up once in LinearisationMethods and
    // again in the collection found there, before DDLin_ReadTable can be reached.
    auto transfer = Member(Member(methods->AsCollection(), "DDLin_00")->AsCollection(), "DDLin_ReadTable");
    ASSERT_TRUE(transfer);
    EXPECT_EQ(transfer->Id()->Name(), "ReadTableFromDevice_StdLin");
    EXPECT_EQ(transfer->Id()->Kind(), ItemKind::Method);

    // LinMenu_00 is a collection, while the LinMenu_00_00 it leads to is a menu, which is why the
    // kind is checked as well as the name.
    auto menu = Member(Collection("LinMenu_00"), "DDLin_00");
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->Id()->Name(), "LinMenu_00_00");
    EXPECT_EQ(menu->Id()->Kind(), ItemKind::Menu);
}

// The reference helpers the commands and menus build on, run against these
// arrays and collections.
TEST_F(KernelLookup, ReferenceHelpersResolveAgainstTheRealItems) {
    const BuildContext context(host.kernel(), host.model(), *host.classes());
    const SourcePosition site{kUniversalSource, 668, 132};

    auto pv = ResolveElementMember(context, "dynamic_variables", 1, "DIGITAL_VALUE", site);
    ASSERT_TRUE(pv);
    EXPECT_EQ(pv->Name(), "parMeasuredValue");
    EXPECT_EQ(ResolveElementMember(context, "dynamic_variables", 1, "ANALOG_VALUE", site)->Name(), "parCurrentOutput");

    host.values().Set("format_table_index", 88);
    // Takes the name of the index variable, not a number, and uses the value it holds at the call,
    // here the 88 set above.
    auto format = ResolveIndexedElement(context, "format_table", "format_table_index", site);
    ASSERT_TRUE(format);
    EXPECT_EQ(format->Name(), "format");

    host.values().Set("variable_array_index", 450);
    EXPECT_EQ(ResolveIndexedElement(context, "variable_array_val", "variable_array_index", site)->Name(),
              "parCurrentOutputMode");

    EXPECT_EQ(ResolveMember(context, "DTMData", "ADDRESSNr")->Name(), "polling_address");
    // Has to stand before the failing lookup below: it shows that the references resolved so far
    // reported nothing, and it ties the count of 2 afterwards to that one failure.
    EXPECT_TRUE(host.diagnostics().empty());

    // Element 0 of dynamic_variables does not exist: reported twice.
    EXPECT_FALSE(ResolveElementMember(context, "dynamic_variables", 0, "DIGITAL_VALUE", site));
    EXPECT_EQ(host.diagnostics().size(), 2u);
}

}  // namespace
}  // namespace dd
