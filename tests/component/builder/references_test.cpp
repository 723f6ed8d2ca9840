/*
 * Checks how references to array elements and collection members become item ids, and what is
 * reported when they do not. A test first shapes the host's arrays, collections or values, then
 * resolves through a BuildContext made from that host, and last compares the host's diagnostics.
 * Two kinds of failure are kept apart: a lookup given a source position returns nothing and leaves
 * a diagnostic there, while ResolveMember and ReadVariable throw HostError.
 */
#include "component/builder/references.h"

#include <gtest/gtest.h>

#include "tests/component/frame/frame_fixture.h"

namespace dd {
namespace {

using testing::RegisteredHost;

// The line is padded to four characters and the column to three: 46 and 37 give "  46, 37", while
// 6193 fills its space and follows the colon directly.
TEST(DiagnosticText, RightAlignsLineAndColumn) {
    const struct {
        SourcePosition position;
        ReferenceMessage message;
        const char* text;
    } cases[] = {
        {{kDeviceMenuSource, 410, 17}, ReferenceMessage::EvaluatesToNothing,
         "E3/5D/0201/kvtMenu2xx21.dd: 410, 17: reference evaluates to Nothing"},
        {{kDeviceSource, 6193, 39}, ReferenceMessage::EvaluatesToNothing,
         "E3/5D/0201/Kvt2xx21.dd:6193, 39: reference evaluates to Nothing"},
        {{kCommandExtensionSource, 46, 37}, ReferenceMessage::EvaluatesToNothing,
         "e3\\\\5d\\\\0201\\\\Kvt2xx21.SDK:  46, 37: reference evaluates to Nothing"},
        {{kUniversalSource, 668, 132}, ReferenceMessage::MustEvaluateToVariable,
         "00\\\\02\\\\0501\\\\UNIV5.DDL: 668,132: reference must evaluate to variable"},
        {{kCommonPracticeSource, 130, 48}, ReferenceMessage::EvaluatesToNothing,
         "00\\\\03\\\\0701\\\\COMMON7.DDL: 130, 48: reference evaluates to Nothing"},
    };
    for (const auto& c : cases) EXPECT_EQ(DiagnosticText(c.position, c.message), c.text);
    // Two backslash characters per separator in the text itself.
    EXPECT_EQ(std::string(kUniversalSource).substr(0, 6), std::string("00") + '\\' + '\\' + "02");
}

// A host whose primary-variable array and collection are shaped by each test.
class ElementMemberReference : public RegisteredHost {
protected:
    // Where the reference is said to stand. It shows up in the expected diagnostics as "668,132".
    const SourcePosition site{kUniversalSource, 668, 132};

    // Replaces the whole list, so whatever the host held before is gone: the array ends up with
    // element 1 alone or with nothing.
    void PrimaryVariableArray(bool withElement1) {
        host.AlterArray("dynamic_variables", [this, withElement1](host::HostArray& array) {
            auto list = std::make_shared<host::HostArrayElementList>(nullptr);
            if (withElement1) {
                auto element = std::make_shared<host::HostArrayElement>(nullptr);
                element->index = 1;
                element->reference = host.MakeId("var_collection_level_1", ItemKind::Collection);
                list->elements.push_back(element);
            }
            array.elements = list;
        });
    }

    // Leaves the collection with a single member, or with none when the member is null. The kind
    // is free so that a test can aim the member at something other than a variable.
    void LevelCollection(const char* member, const char* target, ItemKind kind) {
        host.AlterCollection("var_collection_level_1", [this, member, target, kind](host::HostCollection& collection) {
            auto list = std::make_shared<host::HostCollectionMemberList>(nullptr);
            if (member != nullptr) {
                auto entry = std::make_shared<host::HostCollectionMember>(nullptr);
                entry->memberName = member;
                entry->reference = host.MakeId(target, kind);
                list->members.push_back(entry);
            }
            collection.members = list;
        });
    }

    Ref<IItemId> Resolve() {
        // Built at each call from the host as the test has shaped it. The lookup goes from
        // dynamic_variables to its element 1 and on to the member DIGITAL_VALUE.
        const BuildContext context(host.kernel(), host.model(), *host.classes());
        return ResolveElementMember(context, "dynamic_variables", 1, "DIGITAL_VALUE", site);
    }
};

TEST_F(ElementMemberReference, ResolvesAVariableMember) {
    PrimaryVariableArray(true);
    LevelCollection("DIGITAL_VALUE", "parMeasuredValue", ItemKind::Variable);
    const auto id = Resolve();
    ASSERT_TRUE(id);
    EXPECT_EQ(id->Name(), "parMeasuredValue");
    EXPECT_TRUE(host.diagnostics().empty());
}

// An absent element leaves the same line twice, against once for an absent member. The comparison
// covers the whole list, so the count is part of the behaviour being held.
TEST_F(ElementMemberReference, MissingElementReportsTwice) {
    PrimaryVariableArray(false);
    EXPECT_FALSE(Resolve());
    const std::string text = "00\\\\02\\\\0501\\\\UNIV5.DDL: 668,132: reference evaluates to Nothing";
    EXPECT_EQ(host.diagnostics(), (std::vector<std::string>{text, text}));
}

// The collection is not empty but holds another member, so the lookup has to fail on the name.
TEST_F(ElementMemberReference, MissingMemberReportsOnce) {
    PrimaryVariableArray(true);
    LevelCollection("DIGITAL_UNITS", "parCustomerUnit", ItemKind::Variable);
    EXPECT_FALSE(Resolve());
    EXPECT_EQ(host.diagnostics(),
              (std::vector<std::string>{"00\\\\02\\\\0501\\\\UNIV5.DDL: 668,132: reference evaluates to Nothing"}));
}

// The member is found this time, but its target is a menu. That gives the second kind of message
// and still no id.
TEST_F(ElementMemberReference, MemberThatIsNotAVariableReportsOnce) {
    PrimaryVariableArray(true);
    LevelCollection("DIGITAL_VALUE", "root_menu", ItemKind::Menu);
    EXPECT_FALSE(Resolve());
    EXPECT_EQ(host.diagnostics(),
              (std::vector<std::string>{"00\\\\02\\\\0501\\\\UNIV5.DDL: 668,132: reference must evaluate to variable"}));
}

// ResolveElement stops at the element, so a collection is a valid result here. Index 0 is absent
// and accounts for the single diagnostic; the ResolveElementMember lookup reports an absent
// element twice.
TEST_F(ElementMemberReference, PlainElementIsNotTestedForBeingAVariable) {
    PrimaryVariableArray(true);
    const BuildContext context(host.kernel(), host.model(), *host.classes());
    const auto id = ResolveElement(context, "dynamic_variables", Variant(1), site);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->Kind(), ItemKind::Collection);
    EXPECT_FALSE(ResolveElement(context, "dynamic_variables", Variant(0), site));
    EXPECT_EQ(host.diagnostics().size(), 1u);
}

TEST_F(ElementMemberReference, IndexVariableIsReadAtEachCall) {
    host.AlterArray("format_table", [this](host::HostArray& array) {
        auto list = std::make_shared<host::HostArrayElementList>(nullptr);
        // Index 1 is left out on purpose: it is the value that has to fail further down.
        for (int index : {0, 88, 89}) {
            auto element = std::make_shared<host::HostArrayElement>(nullptr);
            element->index = index;
            element->reference = host.MakeId("format", ItemKind::Variable);
            list->elements.push_back(element);
        }
        array.elements = list;
    });
    const BuildContext context(host.kernel(), host.model(), *host.classes());
    const SourcePosition formatSite{kDeviceSource, 6193, 39};
    // Both lookups share one context, with the index variable changed from 88 to 1 in between. If
    // the first value were remembered, the second lookup would still succeed.
    host.values().Set("format_table_index", 88);
    EXPECT_TRUE(ResolveIndexedElement(context, "format_table", "format_table_index", formatSite));
    host.values().Set("format_table_index", 1);
    EXPECT_FALSE(ResolveIndexedElement(context, "format_table", "format_table_index", formatSite));
    EXPECT_EQ(host.diagnostics(),
              (std::vector<std::string>{"E3/5D/0201/Kvt2xx21.dd:6193, 39: reference evaluates to Nothing"}));
}

// ResolveMember takes no source position, so there is no place to report against and an absent
// member is thrown as a HostError.
TEST_F(ElementMemberReference, UntestedMemberThatIsMissingIsAnError) {
    LevelCollection(nullptr, nullptr, ItemKind::Variable);
    host.AlterCollection("DTMData", [](host::HostCollection& collection) {
        collection.members = std::make_shared<host::HostCollectionMemberList>(nullptr);
    });
    const BuildContext context(host.kernel(), host.model(), *host.classes());
    EXPECT_THROW(ResolveMember(context, "DTMData", "TAG"), HostError);
}

// Covers two ways of getting no variable: a kernel that withholds it, and a context without any
// kernel. Both have to end in a HostError and not in a null dereference.
TEST_F(ElementMemberReference, VariableTheKernelCannotSupplyIsAnError) {
    host.WithholdVariable("parOperationCode");
    const BuildContext context(host.kernel(), host.model(), *host.classes());
    EXPECT_THROW(ReadVariable(context, "parOperationCode"), HostError);
    const BuildContext withoutKernel(nullptr, host.model(), *host.classes());
    EXPECT_THROW(ReadVariable(withoutKernel, "parOperationCode"), HostError);
}

}  // namespace
}  // namespace dd
