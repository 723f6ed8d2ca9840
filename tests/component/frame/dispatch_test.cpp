/*
 * Checks how the data model picks an item by name, mostly with names it must not match. A miss has
 * to hand the object back as it was, without a call on the host and without a diagnostic. The
 * tests prove this by creating an object, clearing the trace, making the call and then looking for
 * an empty trace. The rest covers the results that do not depend on a match, such as validity
 * flags, and the agreement between the two ways of filling a variable.
 */
#include <gtest/gtest.h>

#include "model/host_error.h"
#include "tests/component/frame/frame_fixture.h"

namespace dd {
namespace {

using testing::RegisteredHost;

// Works on a host with the catalogue registered, so a name of another kind really exists there and
// still must not match.
class Dispatch : public RegisteredHost {
protected:
    // Means something only if the trace was enabled before the call under test and cleared after
    // the object was created.
    void ExpectUntouched() {
        // The streamed front() is evaluated only when the check fails, that is when there is at
        // least one call, so it never reads an empty list.
        EXPECT_TRUE(host.trace().calls().empty()) << host.trace().calls().front();
        EXPECT_TRUE(host.diagnostics().empty());
    }
};

// The order matters just for PrintTo, which shows the number: VarAttrs is 0 and Cmd is 2.
enum class Operation { VarAttrs, VarType, Cmd, Menu, MethodAttrs, Refresh, Unit, Array, Collection };

// The name must be one that the chosen operation does not know; it may well belong to an item of
// another kind.
struct MissCase {
    Operation operation;
    const char* name;
    // GoogleTest finds this through argument-dependent lookup and uses it to show the parameter,
    // for example 0 "Tag". The quotes make blanks and empty names visible.
    friend void PrintTo(const MissCase& c, std::ostream* os) {
        *os << static_cast<int>(c.operation) << " \"" << c.name << "\"";
    }
};

class DispatchMiss : public Dispatch, public ::testing::WithParamInterface<MissCase> {};

// Each branch creates an object under a name that suits its kind, then asks for the attributes
// under the wrong name. The check for an untouched host is shared after the switch.
TEST_P(DispatchMiss, LeavesTheObjectUntouchedAndReportsNothing) {
    const auto& c = GetParam();
    auto& model = *host.dataModel();
    const auto kernel = host.kernel();
    const auto component = host.model();
    host.trace().Enable(true);
    switch (c.operation) {
        case Operation::VarAttrs: {
            Ref<IVariable> obj = host.NewVariable("tag");
            // Clears whatever creating the object may have recorded, so that the final check sees
            // the calls of the compute step alone. The other branches do the same.
            host.trace().Clear();
            auto before = obj;
            // This branch also checks the returned reference, which must be the object passed in.
            EXPECT_EQ(model.ComputeVarAttrs(kernel, component, c.name, obj), before);
            break;
        }
        case Operation::VarType: {
            Ref<IVariable> obj = host.NewVariable("tag");
            host.trace().Clear();
            model.ComputeVarType(kernel, component, c.name, obj);
            break;
        }
        case Operation::Cmd: {
            Ref<ICommand> obj = host.NewCommand("read_pv");
            host.trace().Clear();
            model.ComputeCmdAttrs(kernel, component, c.name, obj);
            break;
        }
        case Operation::Menu: {
            Ref<IMenu> obj = host.NewMenu("root_menu");
            host.trace().Clear();
            model.ComputeMenuAttrs(kernel, component, c.name, obj);
            break;
        }
        case Operation::MethodAttrs: {
            Ref<IMethod> obj = host.NewMethod("Restart_Device");
            host.trace().Clear();
            model.ComputeMethodAttrs(kernel, component, c.name, obj);
            break;
        }
        case Operation::Refresh: {
            Ref<IRefreshRelation> obj = host.NewRefreshRelation("tag_refresh");
            host.trace().Clear();
            model.ComputeRefreshSpecifier(kernel, component, c.name, obj);
            break;
        }
        case Operation::Unit: {
            Ref<IUnitRelation> obj = host.NewUnitRelation("parDistanceUnit_relation");
            host.trace().Clear();
            model.ComputeUnitSpecifier(kernel, component, c.name, obj);
            break;
        }
        case Operation::Array: {
            Ref<IArray> obj = host.NewArray("hart_var");
            host.trace().Clear();
            model.ComputeArrayAttrs(kernel, component, c.name, obj);
            break;
        }
        case Operation::Collection: {
            Ref<ICollection> obj = host.NewCollection("DTMData");
            host.trace().Clear();
            model.ComputeCollectionAttrs(kernel, component, c.name, obj);
            break;
        }
    }
    ExpectUntouched();
}

// Covers a different case, an empty name, a blank before or after, the beginning of a longer name
// (parTank for parTankShape), and names of other kinds. The last group goes both ways: DTMData is
// created as a collection but asked for as an array, and hart_var the reverse.
INSTANTIATE_TEST_SUITE_P(
    WrongCaseKindOrSpelling, DispatchMiss,
    ::testing::Values(MissCase{Operation::VarAttrs, "Tag"}, MissCase{Operation::VarAttrs, ""},
                      MissCase{Operation::VarAttrs, " tag"}, MissCase{Operation::VarAttrs, "tag "},
                      MissCase{Operation::VarAttrs, "read_pv"}, MissCase{Operation::VarAttrs, "root_menu"},
                      MissCase{Operation::VarAttrs, "parTank"}, MissCase{Operation::VarType, "PARTANKSHAPE"},
                      MissCase{Operation::Cmd, "Read_pv"}, MissCase{Operation::Cmd, "tag"},
                      MissCase{Operation::Menu, "ROOT_MENU"}, MissCase{Operation::Menu, "read_pv"},
                      MissCase{Operation::MethodAttrs, "restart_device"},
                      MissCase{Operation::MethodAttrs, "UploadMenuDTM"},
                      MissCase{Operation::Refresh, "parCustomerUnit_relation"},
                      MissCase{Operation::Refresh, "parDistanceUnit_relation"},
                      MissCase{Operation::Unit, "tag_refresh"}, MissCase{Operation::Unit, "parTankShape_refresh"},
                      MissCase{Operation::Array, "meas_val_unit"}, MissCase{Operation::Array, "DTMData"},
                      MissCase{Operation::Collection, "hart_var"},
                      MissCase{Operation::Collection, "dynamic_variables"}));

// These two operations have no names to match, so even names that exist as other kinds, like "tag"
// and "read_pv", change nothing.
TEST_F(Dispatch, EditDisplaysAndWriteAsOneLeaveAnyObjectUntouched) {
    host.trace().Enable(true);
    for (const char* name : {"tag", "read_pv", "root_menu", "tag_refresh", "", "anything"}) {
        // The parameter is a plain host object, so any implementation will do; a keyed collection
        // is simply at hand.
        Ref<IHostObject> obj = std::make_shared<host::HostKeyedCollection>();
        const auto before = obj;
        EXPECT_EQ(host.dataModel()->ComputeEditDisplayAttrs(host.kernel(), host.model(), name, obj), before);
        EXPECT_EQ(host.dataModel()->ComputeWriteAsOneSpecifier(host.kernel(), host.model(), name, obj), before);
        // Looks at the variable as well as the returned value, so a call that replaced the object
        // in place would show.
        EXPECT_EQ(obj, before);
    }
    ExpectUntouched();
}

TEST_F(Dispatch, ValidityOfAnUnmatchedNameIsTheFlagTheObjectHad) {
    // Runs with both values, because a fixed result of true or false would pass one round and fail
    // the other.
    for (const bool flag : {false, true}) {
        auto variable = host.NewVariable("tag");
        variable->valid = flag;
        Ref<IVariable> obj = variable;
        EXPECT_EQ(host.dataModel()->ComputeVarValidity(host.kernel(), host.model(), "no_such_variable", obj), flag);
        EXPECT_EQ(host.dataModel()->ComputeVarValidity(host.kernel(), host.model(), "Tag", obj), flag);
        auto method = host.NewMethod("Restart_Device");
        method->valid = flag;
        Ref<IMethod> methodObj = method;
        EXPECT_EQ(host.dataModel()->ComputeMethodValidity(host.kernel(), host.model(), "Restart_Device", methodObj),
                  flag)
            << "method validity is unconditional: the host's flag comes back";
        EXPECT_EQ(host.dataModel()->ComputeMethodValidity(host.kernel(), host.model(), "nothing", methodObj), flag);
    }
}

// Compares the recorded host calls instead of the finished objects, so the order of the calls must
// agree too.
TEST_F(Dispatch, VarTypeFillsTheObjectExactlyAsVarAttrs) {
    for (const char* name : {"parTankShape", "device_status", "parLinearisation", "format_table_index", "tag"}) {
        host.trace().Clear();
        host.trace().Enable(true);
        Ref<IVariable> first = host.NewVariable(name);
        host.dataModel()->ComputeVarAttrs(host.kernel(), host.model(), name, first);
        // A copy, not a reference: the trace is cleared on the next line and then filled again.
        const auto attrs = host.trace().calls();
        host.trace().Clear();
        // A new object under the same name, created after the clear as the first one was, so
        // anything that creation records appears in both lists.
        Ref<IVariable> second = host.NewVariable(name);
        host.dataModel()->ComputeVarType(host.kernel(), host.model(), name, second);
        EXPECT_EQ(host.trace().calls(), attrs) << name;
        host.trace().Enable(false);
    }
}

// Names that differ in case, have a trailing blank, are empty or belong to a command must end
// before the method asks the host for its services.
TEST_F(Dispatch, UnmatchedMethodNameDoesNotAskForServices) {
    int asked = 0;
    // Counts before it throws, so a request is seen even if the exception were caught on the way.
    host.model()->servicesFactory = [&](const Ref<IHostObject>&, const std::string&) -> Ref<IMethodServices> {
        ++asked;
        throw HostError("no services in this test");
    };
    Ref<IHostObject> run;
    bool inAbort = false;
    for (const char* name : {"restart_device", "RESTART_DEVICE", "", "Restart_Device ", "read_pv"}) {
        host.dataModel()->ExecuteMethodBody(host.kernel(), host.model(), name, run, inAbort);
    }
    EXPECT_EQ(asked, 0);
}

// Both collections are alive when they are compared, so different addresses prove different
// objects.
TEST_F(Dispatch, CompilerAttributesAreANewEmptyCollectionEachCall) {
    auto first = host.dataModel()->GetCompilerAttrs();
    auto second = host.dataModel()->GetCompilerAttrs();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->Count(), 0);
}

}  // namespace
}  // namespace dd
