// The named conditions and the handling rules over the unlock codes and the
// other values they read; lookups made once per occurrence; values that are
// no number.

#include "component/variables/conditions.h"

#include <functional>

#include "component/variables/rules.h"
#include "tests/component/variables/variables_fixture.h"

namespace dd {
namespace {

using testing::VariablesTest;

// Sets variable values on the fixture's host, builds a context and compares what the named
// conditions and EvaluateHandling make of them with tables of expected results. The three suites
// are aliases of one fixture, so they share its host, context and call-tracing helpers. The last
// tests look at the kernel calls instead of the results: how many lookups are made, in which
// order, and what a failed one does. The eight codes here are those of kUnlockCases.
constexpr int kUnlockCodes[] = {0, 412, 568, 673, 437, 48203, 48204, 48205};

// The levels nest: 437 opens debug, service and user, 673 opens service and user, 412 only user.
// The two writable columns hold just the write flag, because their rules are expected to stay
// readable under every code.
struct UnlockCase {
    int code;
    bool user, service, debug, serviceView, tableEdit;
    bool overspillWritable, unlockParameterWritable;
};

// One row per unlock code: what each condition and rule makes of it.
constexpr UnlockCase kUnlockCases[] = {
    //  code   user   service debug  view   table  overspill unlockParam
    {0, false, false, false, false, false, false, true},   {412, true, false, false, false, false, true, true},
    {568, false, false, false, true, true, false, true},   {673, true, true, false, true, true, true, true},
    {437, true, true, true, true, true, true, true},       {48203, false, false, false, false, false, false, true},
    {48204, false, false, false, true, true, true, false}, {48205, false, false, false, true, false, false, false},
};

using Conditions = VariablesTest;

// PrintActivate is left as the fixture supplies it, so the view column is about the code alone.
// Rows such as 412, which expect no service view, would fail if that starting value opened it.
TEST_F(Conditions, UnlockCodesOpenTheirLevels) {
    for (const auto& c : kUnlockCases) {
        SCOPED_TRACE(c.code);
        host.values().Set("parOperationCode", c.code);
        const auto context = Context();
        EXPECT_EQ(UserUnlocked(context), c.user);
        EXPECT_EQ(ServiceUnlocked(context), c.service);
        EXPECT_EQ(DebugUnlocked(context), c.debug);
        EXPECT_EQ(ServiceView(context), c.serviceView);
        EXPECT_EQ(TableEditUnlocked(context), c.tableEdit);
    }
}

// Pairs 8 codes with 4 print values, since either side can open the view. Code 412 needs print 1
// or 0.5 for it, while 568 keeps it open even with -1.
TEST_F(Conditions, PrintActivateOpensTheServiceViewWhateverTheCode) {
    for (const int code : kUnlockCodes) {
        // The border is above zero: -1 leaves the view shut and 0.5 opens it, so neither a test
        // for nonzero nor rounding down to an integer would pass.
        for (const auto& [print, view] : {std::pair{Variant(1), true}, std::pair{Variant(0), false},
                                          std::pair{Variant(-1), false}, std::pair{Variant(0.5), true}}) {
            host.values().Set("parOperationCode", code);
            host.values().Set("PrintActivate", print);
            const bool codeOpens = code == 568 || code == 673 || code == 437 || code == 48204 || code == 48205;
            EXPECT_EQ(ServiceView(Context()), view || codeOpens) << code;
        }
    }
}

TEST_F(Conditions, CustomerUnitModeAndMultidrop) {
    for (const auto& [mode, customer] :
         {std::pair{0, true}, std::pair{1, false}, std::pair{2, true}, std::pair{3, false}, std::pair{4, false}}) {
        host.values().Set("parLevelUllageMode", mode);
        EXPECT_EQ(CustomerUnitMode(Context()), customer) << mode;
    }
    for (const auto& [address, off] : {std::pair{0, true}, std::pair{1, false}, std::pair{15, false}}) {
        host.values().Set("parCommAddress", address);
        EXPECT_EQ(MultidropOff(Context()), off) << address;
    }
}

// The text 412 x begins with an opening code yet must not match, so a numeric start is not enough.
// Nor is true taken as 1: PrintActivate set to 1 opens the view, set to true it does not.
TEST_F(Conditions, ValuesThatAreNoNumberMeetNoComparisonAndNeverFail) {
    for (const Variant& value : {Variant(), Variant(""), Variant("ABC"), Variant("412 x"), Variant(true)}) {
        for (const char* name : {"parOperationCode", "PrintActivate", "parLevelUllageMode", "parCommAddress"}) {
            host.values().Set(name, value);
        }
        const auto context = Context();
        EXPECT_FALSE(UserUnlocked(context));
        EXPECT_FALSE(ServiceUnlocked(context));
        EXPECT_FALSE(DebugUnlocked(context));
        EXPECT_FALSE(ServiceView(context));
        EXPECT_FALSE(TableEditUnlocked(context));
        const auto locked = EvaluateHandling(context, HandlingRule::UserLocked, {});
        EXPECT_TRUE(locked.read);
        EXPECT_FALSE(locked.write);
    }
    // An empty value counts as 0, as the platform's arithmetic has it.
    host.values().Set("parLevelUllageMode", Variant());
    // Both conditions accept 0, so the empty value meets them. It opened no level in the loop
    // above because 0 is not an opening code, nor is it above zero for PrintActivate.
    host.values().Set("parCommAddress", Variant());
    EXPECT_TRUE(CustomerUnitMode(Context()));
    EXPECT_TRUE(MultidropOff(Context()));
}

// Compared as text neither value would match, one having blanks around it and the other a decimal
// part.
TEST_F(Conditions, NumericTextComparesAsItsNumber) {
    host.values().Set("parOperationCode", " 412 ");
    EXPECT_TRUE(UserUnlocked(Context()));
    host.values().Set("parOperationCode", "437.0");
    EXPECT_TRUE(DebugUnlocked(Context()));
}

// ---- handling rules ----

struct Handling {
    bool read;
    bool write;
};

constexpr Handling kRead{true, false};
constexpr Handling kReadWrite{true, true};

void ExpectHandling(const HandlingOutcome& outcome, Handling expected) {
    EXPECT_EQ(outcome.read, expected.read);
    EXPECT_EQ(outcome.write, expected.write);
}

using HandlingRules = VariablesTest;

TEST_F(HandlingRules, ConstantRules) {
    const auto context = Context();
    ExpectHandling(EvaluateHandling(context, HandlingRule::ReadOnly, {}), {true, false});
    ExpectHandling(EvaluateHandling(context, HandlingRule::WriteOnly, {}), {false, true});
    ExpectHandling(EvaluateHandling(context, HandlingRule::ReadWrite, {}), {true, true});
}

// UnlockParameter runs against the locks: under 0 it is writable while they are read-only, and
// 48204 closes it while opening OverspillLocked.
TEST_F(HandlingRules, LockedRulesOverTheUnlockCodes) {
    for (const auto& c : kUnlockCases) {
        SCOPED_TRACE(c.code);
        host.values().Set("parOperationCode", c.code);
        const auto context = Context();
        ExpectHandling(EvaluateHandling(context, HandlingRule::UserLocked, {}), c.user ? kReadWrite : kRead);
        ExpectHandling(EvaluateHandling(context, HandlingRule::ServiceLocked, {}), c.service ? kReadWrite : kRead);
        ExpectHandling(EvaluateHandling(context, HandlingRule::DebugLocked, {}), c.debug ? kReadWrite : kRead);
        ExpectHandling(EvaluateHandling(context, HandlingRule::OverspillLocked, {}),
                       c.overspillWritable ? kReadWrite : kRead);
        ExpectHandling(EvaluateHandling(context, HandlingRule::UnlockParameter, {}),
                       c.unlockParameterWritable ? kReadWrite : kRead);
    }
}

// Writing needs the user level and the second condition together. Case 437, 1, 0 splits the two
// rules: address 1 blocks the multidrop one, level mode 0 still allows the customer-unit one. Case
// 48204 fails both, as that code does not open the user level.
TEST_F(HandlingRules, UserLockedWithASecondCondition) {
    struct Case {
        int code;
        int address;
        int levelMode;
        bool multidropWritable;
        bool customerUnitWritable;
    };
    for (const auto& c : {Case{412, 0, 0, true, true}, Case{412, 3, 1, false, false}, Case{0, 0, 2, false, false},
                          Case{673, 0, 2, true, true}, Case{437, 1, 0, false, true}, Case{48204, 0, 0, false, false}}) {
        SCOPED_TRACE(c.code);
        host.values().Set("parOperationCode", c.code);
        host.values().Set("parCommAddress", c.address);
        host.values().Set("parLevelUllageMode", c.levelMode);
        const auto context = Context();
        ExpectHandling(EvaluateHandling(context, HandlingRule::UserLockedMultidrop, {}),
                       c.multidropWritable ? kReadWrite : kRead);
        ExpectHandling(EvaluateHandling(context, HandlingRule::UserLockedCustomerUnit, {}),
                       c.customerUnitWritable ? kReadWrite : kRead);
    }
}

// Three conditions must hold at once, and each has a row that breaks it alone: 245 is not in the
// list, level mode 1 is no customer-unit mode, and codes 0 and 568 do not open the user level.
TEST_F(HandlingRules, UserLockedTableNeedsTheLinearisationModeAndTheCustomerUnit) {
    constexpr std::int32_t kVolumeModes[] = {241, 242};
    struct Case {
        int code;
        int linearisation;
        int levelMode;
        bool writable;
    };
    for (const auto& c :
         {Case{412, 241, 0, true}, Case{412, 242, 2, true}, Case{412, 245, 0, false}, Case{412, 241, 1, false},
          Case{0, 241, 0, false}, Case{568, 242, 0, false}, Case{437, 242, 2, true}}) {
        host.values().Set("parOperationCode", c.code);
        host.values().Set("parLinearisation", c.linearisation);
        host.values().Set("parLevelUllageMode", c.levelMode);
        ExpectHandling(EvaluateHandling(Context(), HandlingRule::UserLockedTable, kVolumeModes),
                       c.writable ? kReadWrite : kRead);
    }
}

TEST_F(HandlingRules, OfflineUnlockParameterIsReadOnlyOfflineInMode1) {
    for (const auto& [mode, expected] : {std::pair{0, kReadWrite}, std::pair{1, kRead}, std::pair{2, kReadWrite}}) {
        host.values().Set("parOperationMode", mode);
        ExpectHandling(EvaluateHandling(Context(), HandlingRule::OfflineUnlockParameter, {}), expected);
    }
}

// ---- lookups ----

using Lookups = VariablesTest;

// Each comparison costs its own lookup. UserUnlocked compares with 412, 673 and 437, giving 3;
// UserLockedTable adds one lookup per table entry and two for level modes 0 and 2, giving 3 + 3 +
// 2 = 8. Caching a value between comparisons would break these counts.
TEST_F(Lookups, EveryOccurrenceOfAVariableAsksTheKernelAgain) {
    struct Case {
        const char* what;
        std::function<void(const BuildContext&)> evaluate;
        int operationCode;
        int others;
    };
    constexpr std::int32_t kTable[] = {0, 245, 243};
    const Case cases[] = {
        {"UserUnlocked", [](const BuildContext& c) { UserUnlocked(c); }, 3, 0},
        {"ServiceUnlocked", [](const BuildContext& c) { ServiceUnlocked(c); }, 2, 0},
        {"DebugUnlocked", [](const BuildContext& c) { DebugUnlocked(c); }, 1, 0},
        {"ServiceView", [](const BuildContext& c) { ServiceView(c); }, 5, 1},
        {"TableEditUnlocked", [](const BuildContext& c) { TableEditUnlocked(c); }, 4, 0},
        {"UserLockedTable", [&](const BuildContext& c) { EvaluateHandling(c, HandlingRule::UserLockedTable, kTable); },
         3, 3 + 2},
        {"OverspillLocked", [](const BuildContext& c) { EvaluateHandling(c, HandlingRule::OverspillLocked, {}); }, 4,
         0},
        {"UserLockedMultidrop",
         [](const BuildContext& c) { EvaluateHandling(c, HandlingRule::UserLockedMultidrop, {}); }, 3, 1},
    };
    // The counts hold whatever the values: no operand is skipped.
    for (const int code : {0, 412, 437}) {
        // Code 0 meets no unlock comparison, 412 and 437 meet some. Stopping early at a failed or
        // a met operand would lower a count for one of them.
        host.values().Set("parOperationCode", code);
        for (const auto& c : cases) {
            const auto calls = Traced([&] { c.evaluate(Context()); });
            EXPECT_EQ(Count(calls, "IKernel.GetVariable(\"parOperationCode\")"), c.operationCode) << c.what << code;
            EXPECT_EQ(CountPrefix(calls, "IKernel.GetVariable("), c.operationCode + c.others) << c.what << code;
        }
    }
}

// The code is asked once before PrintActivate and four times after it, six lookups in all,
// matching the 5 + 1 in the count table.
TEST_F(Lookups, ServiceViewAsksInTheWrittenOrder) {
    const auto calls = Traced([&] { ServiceView(Context()); });
    std::vector<std::string> lookups;
    for (const auto& call : calls) {
        if (call.starts_with("IKernel.GetVariable(")) lookups.push_back(call);
    }
    const std::string code = "IKernel.GetVariable(\"parOperationCode\")";
    EXPECT_EQ(lookups,
              (std::vector<std::string>{code, "IKernel.GetVariable(\"PrintActivate\")", code, code, code, code}));
}

// DebugUnlocked makes a single lookup, so its whole trace can be compared. The exact match also
// shows that building the context adds no calls, which the counts above rely on.
TEST_F(Lookups, EachLookupMakesAFreshIdentifierOfKindVariable) {
    const auto calls = Traced([&] { DebugUnlocked(Context()); });
    EXPECT_EQ(calls, (std::vector<std::string>{"new ItemId", "IItemId.Init(\"parOperationCode\",0)",
                                               "IKernel.GetVariable(\"parOperationCode\")"}));
}

TEST_F(Lookups, AVariableTheKernelDoesNotSupplyIsAnError) {
    // Withheld is not the same as empty: an empty value counts as 0 and gives an answer, while
    // this one raises HostError through the condition.
    host.WithholdVariable("parOperationCode");
    EXPECT_THROW(UserUnlocked(Context()), HostError);
}

}  // namespace
}  // namespace dd
