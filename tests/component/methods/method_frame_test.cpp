// The frame of a method run: dispatch, the services object, the abort check
// and the abort sequence, and errors of the host.

#include "model/host_error.h"
#include "tests/component/methods/method_run_fixture.h"

namespace dd::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Tests what surrounds the steps of a method: finding it by name, getting its services and their
// extended view, checking for an abort after a send or prompt, and running the abort methods. The
// tests step in from outside, by replacing the services factory, the device link or the abort
// script before the run. Results are read from the observer's calls, from the host's trace, which
// also shows how services were obtained, and from the variables left behind. A HostError leaves
// the run as an exception, whereas an abort ends it normally.
class MethodFrame : public MethodRunTest {
protected:
    // Hands out the host's own services, after `prepare` had its way with
    // each one.
    void PrepareServices(std::function<void(host::HostMethodServices&)> prepare) {
        auto& session = host.methods();
        // The services still come from the host's session, so their calls go on being recorded.
        // `prepare` runs before the method gets them, which puts an abort method added there ahead
        // of the method's own. The cast relies on the session opening HostMethodServices objects.
        // The session is captured by reference and belongs to the fixture's host.
        host.model()->servicesFactory = [&session, prepare](const Ref<IHostObject>&, const std::string& name) {
            auto services = session.Open(name);
            prepare(static_cast<host::HostMethodServices&>(*services));
            return services;
        };
    }
    std::vector<std::string> Trace(const std::string& method, bool inAbort = false) {
        // Clearing drops what earlier runs left. The result also holds calls on other interfaces,
        // such as GetMethodServices, which Run's own list does not show.
        host.trace().Enable(true);
        host.trace().Clear();
        Run(method, inAbort);
        host.trace().Enable(false);
        return host.trace().calls();
    }
};

TEST_F(MethodFrame, ANameThatIsNoMethodDoesNotEvenAskForServices) {
    // Names must match exactly: other case, a trailing space or the name of something that is not
    // a method finds nothing. Such a run ends quietly, without an error.
    for (const char* name : {"restart_device", "Restart_device", "Restart_Device ", "", "parTankShape", "read_pv"}) {
        EXPECT_THAT(Trace(name), ElementsAre()) << '"' << name << '"';
        EXPECT_TRUE(calls.empty());
    }
}

TEST_F(MethodFrame, EachRunAsksForItsServicesAndQueriesTheExtendedViewOnce) {
    const auto trace = Trace("setIsOnline");
    // The extended view is fetched before the first step, even for a method as short as this one.
    EXPECT_THAT(trace, ElementsAre("IComponentModel.GetMethodServices(\"setIsOnline\")", "IMethodServices.QueryExt()",
                                   "IMethodServices.AssignInt(\"IsOnline\",1)", "IMethodServices.SaveValues()"));
}

TEST_F(MethodFrame, MissingServicesAreAnErrorOfTheRun) {
    host.model()->servicesFactory = [](const Ref<IHostObject>&, const std::string&) { return nullptr; };
    EXPECT_THROW(Run("setIsOnline"), HostError);
}

class ServicesWithoutExtendedView final : public host::HostMethodServices {
public:
    using HostMethodServices::HostMethodServices;
    // Everything else works as in the base class, so the missing view is the one thing that can
    // stop the run.
    Ref<IMethodServicesExt> QueryExt() override { return nullptr; }
};

TEST_F(MethodFrame, ServicesWithoutTheExtendedViewAreAnErrorBeforeAnyCall) {
    // The services are built here directly and need shared ownership of the session, which a plain
    // reference could not give.
    auto session = host.methods().shared_from_this();
    host.model()->servicesFactory = [session](const Ref<IHostObject>&, const std::string& name) {
        return std::make_shared<ServicesWithoutExtendedView>(session, name);
    };
    EXPECT_THROW(Run("setIsOnline"), HostError);
    // The view is checked before the first step, so the run leaves neither a call nor a changed
    // variable.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Value("IsOnline"), Variant(0));
}

TEST_F(MethodFrame, AbortWhileInAbortGoesOnWithTheNextStep) {
    AbortAtSend(1);
    // The second argument starts the read as if it were already part of an abort. The check is
    // still made and answers true, but the list of abort methods is not asked for and the
    // remaining 32 commands go out.
    const auto trace = Run("ReadTableFromDevice_StdLin", true);
    EXPECT_EQ(Count("SendCommandTrans"), 33);
    EXPECT_EQ(Count("AbortMethods"), 0);
    // Twelve calls come before the send at position 12, so its abort check is at 13. The save at
    // 14 is the step an undisturbed read takes next.
    EXPECT_EQ(trace[13], "Aborted()=true");
    EXPECT_EQ(trace[14], "SaveValues()");
    EXPECT_EQ(Value("StatusCallback_StdLin"), Variant(8));
}

TEST_F(MethodFrame, ARunAbortedWithoutAbortMethodsEndsWithoutRunningAnything) {
    AbortAtSend(1);
    // This method adds no abort method. The list is still asked for, comes back empty, and the run
    // ends there.
    EXPECT_THAT(Run("__ZEB__init_upload"), ElementsAreArray(Steps()
                                                                .Do("SetDeviceStatusAction", 255, 0)
                                                                .Do("SetXmtrResponseCodesAction", 0)
                                                                .Do("AssignInt", "variable_array_index", 13)
                                                                .SendTrans(174, 1, true)
                                                                .AbortMethods({})
                                                                .lines));
}

TEST_F(MethodFrame, AnAbortAtAPromptBeforeAnyAbortMethodWasAddedRunsNothing) {
    host.methods().abortAtFirstAcknowledge = true;
    EXPECT_THAT(Run("Reset_Config_changed_Flag"),
                ElementsAreArray(Steps()
                                     .Do("SetPromptCollection", Json{{"count", 0}})
                                     .Do("Acknowledge", "Do you want to reset the 'Config Changed Flag' ?", 0)
                                     .Check(true)
                                     .AbortMethods({})
                                     .lines));
}

TEST_F(MethodFrame, AbortMethodsRunInTheirOrderEachWithItsOwnServices) {
    PrepareServices([](host::HostMethodServices& services) {
        // The factory is called for the abort methods too; the test on the name keeps the extra
        // entry out of their services.
        if (services.method() == "ReadTableFromDevice_StdLin") services.AddAbortMethod("setIsOnline");
    });
    AbortAtSend(1);
    const auto trace = Trace("ReadTableFromDevice_StdLin");
    std::vector<std::string> services;
    for (const auto& call : trace) {
        // Searching backwards from position 0 can match at the start alone, so this is a test for
        // the prefix.
        if (call.rfind("IComponentModel.GetMethodServices", 0) == 0) services.push_back(call);
    }
    EXPECT_THAT(services, ElementsAre("IComponentModel.GetMethodServices(\"ReadTableFromDevice_StdLin\")",
                                      "IComponentModel.GetMethodServices(\"setIsOnline\")",
                                      "IComponentModel.GetMethodServices(\"abort_ReadTableFromDevice_StdLin\")"));
    EXPECT_EQ(Value("IsOnline"), Variant(1));
    EXPECT_EQ(Value("StatusCallback_StdLin"), Variant(21));
    // The read does not resume once its abort methods are done.
    EXPECT_EQ(Count("SendCommandTrans"), 1);
}

TEST_F(MethodFrame, AnAbortMethodThatIsNoRegisteredMethodIsAnError) {
    for (const char* name : {"no_such_method", "parTankShape"}) {
        PrepareServices([name](host::HostMethodServices& services) {
            if (services.method() == "ReadTableFromDevice_StdLin") services.AddAbortMethod(name);
        });
        AbortAtSend(1);
        // The error is caught by hand because its text is checked too: it has to contain the
        // offending name. ADD_FAILURE does not leave the test, so the second name is still tried.
        try {
            Run("ReadTableFromDevice_StdLin");
            ADD_FAILURE() << "no error for " << name;
        } catch (const HostError& error) {
            EXPECT_THAT(error.what(), HasSubstr(name));
        }
        // The read set 7 just before its send, and its own abort method would have made it 21. The
        // bad entry comes first and its error stops the sequence.
        EXPECT_EQ(Value("StatusCallback_StdLin"), Variant(7)) << "the read's own abort method comes second";
    }
}

// A device link that fails the way a broken connection of a host would.
class BrokenLink final : public host::DeviceLink {
public:
    host::SendOutcome Send(const host::SendRequest&) override { throw HostError("connection lost"); }
};

TEST_F(MethodFrame, AHostErrorEndsTheRunAndKeepsTheAssignmentsMadeBeforeIt) {
    host.methods().SetDeviceLink(std::make_shared<BrokenLink>());
    EXPECT_THROW(Run("ReadTableFromDevice_StdLin"), HostError);
    ASSERT_FALSE(calls.empty());
    // The send is the last call: the exception passes by the abort check, so the abort method
    // already added does not run and the status stays at 7.
    EXPECT_EQ(calls.back().Text(), "SendCommandTrans(174,1)");
    EXPECT_EQ(Value("StatusCallback_StdLin"), Variant(7));
    // This was assigned after the last save, so the host's value changes with the assignment
    // itself and is not rolled back.
    EXPECT_EQ(Value("variable_array_index"), Variant(26));
}

TEST_F(MethodFrame, AVariableTheHostDoesNotKnowIsAnError) {
    // The services are opened without a run, so the calls can be tried one by one.
    auto services = std::static_pointer_cast<host::HostMethodServices>(host.methods().Open("setIsOnline"));
    EXPECT_THROW(services->AssignInt("NoSuchVariable", 1), HostError);
    EXPECT_THROW(services->GetFloat("NoSuchVariable"), HostError);
    EXPECT_THROW(services->AssignVariable("tag", "NoSuchVariable"), HostError);
    EXPECT_THROW(services->AssignVariable("NoSuchVariable", "tag"), HostError);
    EXPECT_THROW(services->AssignInt("read_pv", 1), HostError) << "a command is no variable";
    EXPECT_FALSE(host.values().Has("NoSuchVariable"));
    // The failed AssignVariable with an unknown source must not leave a value for its target
    // either.
    EXPECT_FALSE(host.values().Has("tag"));
}

}  // namespace
}  // namespace dd::test

namespace dd::test {
namespace {

// Keeps every request a method sends.
class RecordingLink final : public host::DeviceLink {
public:
    host::SendOutcome Send(const host::SendRequest& request) override {
        // Requests are kept as copies, so they can be examined after the run has ended.
        requests.push_back(request);
        return {};
    }
    std::vector<host::SendRequest> requests;
};

TEST_F(MethodFrame, TheDeviceLinkGetsTheTransactionAndTheRunsOutcomeSettings) {
    auto link = std::make_shared<RecordingLink>();
    host.methods().SetDeviceLink(link);
    Run("ReadTableFromDevice_StdLin");
    ASSERT_EQ(link->requests.size(), 33u);
    const auto& first = link->requests.front();
    EXPECT_EQ(first.command, 174);
    EXPECT_EQ(first.transaction, 1);
    // The settings are optional and the lines below dereference them, so the test has to stop here
    // if one is missing.
    ASSERT_TRUE(first.settings.commStatus && first.settings.noDevice && first.settings.allResponseCodes);
    EXPECT_EQ(first.settings.commStatus->mask, 127);
    EXPECT_EQ(first.settings.commStatus->action, kActionAbort);
    EXPECT_EQ(*first.settings.noDevice, kActionAbort);
    EXPECT_EQ(*first.settings.allResponseCodes, kActionIgnore);
    // The read does not set this one, and it reaches the link as empty rather than as some default
    // action.
    EXPECT_FALSE(first.settings.xmtrResponseCodes);
    EXPECT_EQ(link->requests.back().transaction, 2);

    link->requests.clear();
    Set("parStartMappingRecord", 1);
    Run("post_read_parStartMappingRecord");
    ASSERT_EQ(link->requests.size(), 1u);
    EXPECT_EQ(link->requests.front().command, 174);
    // This method sends its command without a transaction, which shows as an empty optional and
    // not as transaction 0.
    EXPECT_FALSE(link->requests.front().transaction);
}

}  // namespace
}  // namespace dd::test
