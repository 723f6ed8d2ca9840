/*
 * Checks how the references inside commands are resolved against the host's arrays and
 * collections, and which messages appear when a step fails. Each test prepares the host by
 * breaking a link or setting an index variable, computes a command and compares the item texts
 * together with the diagnostics. A failed reference stays in its list as "<null>", so the
 * positions of the other items do not shift. Index variables are read while a command is computed,
 * so they must be set before Compute. Messages accumulate in the host, so tests that loop clear
 * them before each computation they compare.
 */
#include <gtest/gtest.h>

#include "tests/component/commands/command_fixture.h"

namespace dd {
namespace {

using testing::CommandHost;
using Texts = std::vector<std::string>;

class ReferenceResolution : public CommandHost {
protected:
    // The reply holds two status items, then the unit and the value. Both are reached through
    // element 1 of dynamic_variables and a member of the collection it stands for, and the tests
    // below break that chain at different links. The command is a temporary, but ItemTexts returns
    // copies of the names, so nothing refers to it afterwards.
    Texts ReadPvReply() { return ItemTexts(TransactionAt(*Compute("read_pv"), 0).reply); }
};

// The two texts about Nothing differ only in the last number of the position, 94 against 132,
// which tells the tests which item failed. Four backslashes in the source stand for two in the
// message.
const std::string kUnitsNothing = "00\\\\02\\\\0501\\\\UNIV5.DDL: 668, 94: reference evaluates to Nothing";
const std::string kValueNothing = "00\\\\02\\\\0501\\\\UNIV5.DDL: 668,132: reference evaluates to Nothing";
const std::string kValueNotVariable = "00\\\\02\\\\0501\\\\UNIV5.DDL: 668,132: reference must evaluate to variable";

TEST_F(ReferenceResolution, MissingElementReportsTwicePerItemLastPositionFirst) {
    RemoveAllElements("dynamic_variables");
    EXPECT_EQ(ReadPvReply(), (Texts{"response_code", "device_status", "<null>", "<null>"}));
    // A missing element costs two messages for each item that needs it, hence four. Those of the
    // value come first although it stands last in the reply.
    EXPECT_EQ(Diagnostics(), (Texts{kValueNothing, kValueNothing, kUnitsNothing, kUnitsNothing}));
}

TEST_F(ReferenceResolution, ElementOtherThanOneDoesNotCount) {
    // The target is the collection that read_pv normally reaches, but it sits under number 0 while
    // the command asks for 1, so the outcome is the same as with an empty array.
    ReplaceElements("dynamic_variables", 0, "var_collection_level_1", ItemKind::Collection);
    EXPECT_EQ(ReadPvReply(), (Texts{"response_code", "device_status", "<null>", "<null>"}));
    EXPECT_EQ(Diagnostics().size(), 4u);
}

TEST_F(ReferenceResolution, MissingMemberReportsOnceAndOnlyForItsItem) {
    // The unit goes through another member of the same collection, so it still resolves to
    // parCustomerUnit.
    RemoveMember("var_collection_level_1", "DIGITAL_VALUE");
    EXPECT_EQ(ReadPvReply(), (Texts{"response_code", "device_status", "parCustomerUnit", "<null>"}));
    EXPECT_EQ(Diagnostics(), Texts{kValueNothing});
}

TEST_F(ReferenceResolution, MemberThatIsNotAVariableReportsOnceThatItMustBe) {
    for (const auto& [target, kind] :
         {std::pair{"CALIBRATION", ItemKind::Menu}, std::pair{"DTMData", ItemKind::Collection},
          std::pair{"hart_var", ItemKind::Array}}) {
        SCOPED_TRACE(target);
        Diagnostics().clear();
        // Redirecting leaves the member's name alone, so each pass can redirect it again without
        // restoring the previous target.
        RedirectMember("var_collection_level_1", "DIGITAL_VALUE", target, kind);
        EXPECT_EQ(ReadPvReply(), (Texts{"response_code", "device_status", "parCustomerUnit", "<null>"}));
        // The member is found here but its target has the wrong kind, so the wording differs from
        // that of a missing member, while the item ends up just as empty.
        EXPECT_EQ(Diagnostics(), Texts{kValueNotVariable});
    }
}

TEST_F(ReferenceResolution, ElementThatIsNotACollectionFindsNoMember) {
    ReplaceElements("dynamic_variables", 1, "parMeasuredValue", ItemKind::Variable);
    EXPECT_EQ(ReadPvReply(), (Texts{"response_code", "device_status", "<null>", "<null>"}));
    // Element 1 exists but stands for a variable, which offers no members. That gives one message
    // per item, where a missing element gives two.
    EXPECT_EQ(Diagnostics(), (Texts{kValueNothing, kUnitsNothing}));
}

TEST_F(ReferenceResolution, ElementNumberOneIsPassedAsAnIntegerAndTheMemberNameAsText) {
    // Tracing is enabled before Compute so that the calls made while resolving are recorded.
    host.trace().Enable(true);
    Compute("read_pv");
    const auto& calls = host.trace().calls();
    // The trace puts quotes around text and none around integers, so a 1 passed as text would not
    // match.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "IKernel.GetElement(\"dynamic_variables\",1)"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "IKernel.GetMember(\"var_collection_level_1\",\"DIGITAL_VALUE\")"),
              calls.end());
}

// Command 175 in transaction 1 resolves the index twice (request, then reply);
// command 174 once.
struct ParameterIndexCase {
    int index;
    std::string element;  // "<null>" when the parameter table has no such index
    Texts read174Diagnostics;
    Texts write175Diagnostics;
};

// Common start of the messages of commands 174 and 175. The number appended to it is padded with
// blanks to four characters, as in "  46" and " 109", so the blanks in the expectations matter.
const std::string kSdk = "e3\\\\5d\\\\0201\\\\Kvt2xx21.SDK:";

TEST_F(ReferenceResolution, ParameterIndexSelectsTheParameterOfTransactionOne) {
    const ParameterIndexCase cases[] = {
        {46, "parOperationMode", {}, {}},
        {0, "parOperationCode", {}, {}},
        {36, "parTankShape", {}, {}},
        {39,
         "<null>",
         {kSdk + "  46, 37: reference evaluates to Nothing"},
         {kSdk + " 109, 45: reference evaluates to Nothing", kSdk + " 117, 45: reference evaluates to Nothing"}},
    };
    host.values().Set("Lin2index", 212);  // transaction 2 resolves and reports nothing
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.index);
        // Both commands read the same variable, so one setting serves the read and the write
        // below.
        host.values().Set("variable_array_index", expected.index);

        Diagnostics().clear();
        const auto read = Compute("read_index_parameter");
        // Position 0 holds transaction 1, because the numbering of these two commands starts at 1.
        const auto& readTransaction = TransactionAt(*read, 0);
        EXPECT_EQ(readTransaction.number, 1);
        // The request names the index variable and not its value, so this text is the same for
        // each case. The selected parameter shows in the reply.
        EXPECT_EQ(ItemTexts(readTransaction.request), Texts{"variable_array_index+index+info"});
        EXPECT_EQ(ItemTexts(readTransaction.reply), (Texts{"response_code", "device_status", expected.element}));
        EXPECT_EQ(Diagnostics(), expected.read174Diagnostics);

        Diagnostics().clear();
        const auto write = Compute("write_index_parameter");
        const auto& writeTransaction = TransactionAt(*write, 0);
        EXPECT_EQ(writeTransaction.number, 1);
        // A write carries the index and the parameter, and its reply returns the parameter. With
        // index 39 both lists therefore hold an empty reference, each with its own message.
        EXPECT_EQ(ItemTexts(writeTransaction.request), (Texts{"variable_array_index+index+info", expected.element}));
        EXPECT_EQ(ItemTexts(writeTransaction.reply), (Texts{"response_code", "device_status", expected.element}));
        EXPECT_EQ(Diagnostics(), expected.write175Diagnostics);
    }
}

struct TablePointCase {
    int index;
    std::string level;
    std::string volume;
    Texts read174Diagnostics;
    Texts write175Diagnostics;
};

TEST_F(ReferenceResolution, TablePointIndexSelectsLevelAndVolumeOfTransactionTwo) {
    // Level and volume are looked up separately, so each failing list gives two messages, the one
    // with 61 before the one with 32. Command 174 has the pair in its reply alone, which makes
    // two; command 175 has it in request and reply, which makes four.
    const Texts readFails = {kSdk + "  60, 61: reference evaluates to Nothing",
                             kSdk + "  60, 32: reference evaluates to Nothing"};
    const Texts writeFails = {
        kSdk + " 126, 61: reference evaluates to Nothing", kSdk + " 126, 32: reference evaluates to Nothing",
        kSdk + " 132, 61: reference evaluates to Nothing", kSdk + " 132, 32: reference evaluates to Nothing"};
    // The passing rows fit the rule that index 212 + n selects the names ending in _1_n: 243 - 212
    // = 31. Index 244 lies just past that range and must fail.
    const TablePointCase cases[] = {
        {212, "LEInputLevelManual_1_0", "LE_InputVolume_1_0", {}, {}},
        {243, "LEInputLevelManual_1_31", "LE_InputVolume_1_31", {}, {}},
        {0, "<null>", "<null>", readFails, writeFails},  // a point number, not its index
        {244, "<null>", "<null>", readFails, writeFails},
    };
    host.values().Set("variable_array_index", 46);  // transaction 1 resolves and reports nothing
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.index);
        host.values().Set("Lin2index", expected.index);

        Diagnostics().clear();
        const auto read = Compute("read_index_parameter");
        // Position 1 is transaction 2, the one that depends on Lin2index.
        const auto& readTransaction = TransactionAt(*read, 1);
        EXPECT_EQ(readTransaction.number, 2);
        EXPECT_EQ(ItemTexts(readTransaction.request), Texts{"Lin2index+index+info"});
        EXPECT_EQ(ItemTexts(readTransaction.reply),
                  (Texts{"response_code", "device_status", expected.level, expected.volume}));
        EXPECT_EQ(Diagnostics(), expected.read174Diagnostics);

        Diagnostics().clear();
        const auto write = Compute("write_index_parameter");
        const auto& writeTransaction = TransactionAt(*write, 1);
        EXPECT_EQ(writeTransaction.number, 2);
        EXPECT_EQ(ItemTexts(writeTransaction.request),
                  (Texts{"Lin2index+index+info", expected.level, expected.volume}));
        EXPECT_EQ(ItemTexts(writeTransaction.reply),
                  (Texts{"response_code", "device_status", expected.level, expected.volume}));
        EXPECT_EQ(Diagnostics(), expected.write175Diagnostics);
    }
}

TEST_F(ReferenceResolution, FixedTransactionsNeedNoIndexVariable) {
    // Both values fail in the lookups of transactions 1 and 2. Transactions 3 and 4 hold constants
    // in place of an index variable and must come out complete regardless. Diagnostics are not
    // compared, because the first two transactions are still computed and do report.
    host.values().Set("variable_array_index", 39);
    host.values().Set("Lin2index", 0);
    const auto read = Compute("read_index_parameter");
    // The second constant equals the index that selects the matching parameter in transaction 1:
    // 46 for parOperationMode here, and 0 for parOperationCode in the transaction after it.
    EXPECT_EQ(ItemTexts(TransactionAt(*read, 2).request), (Texts{"#0", "#46"}));
    EXPECT_EQ(ItemTexts(TransactionAt(*read, 2).reply),
              (Texts{"response_code", "device_status", "parOperationMode_DIAGNOSTIC"}));
    EXPECT_EQ(ItemTexts(TransactionAt(*read, 3).request), (Texts{"#0", "#0"}));
    EXPECT_EQ(ItemTexts(TransactionAt(*read, 3).reply),
              (Texts{"response_code", "device_status", "parOperationCode_DIAGNOSTIC"}));

    const auto write = Compute("write_index_parameter");
    // The write repeats the two constants and adds the parameter as a third item, which is the
    // request size of 3 in the summary table.
    EXPECT_EQ(ItemTexts(TransactionAt(*write, 2).request), (Texts{"#0", "#46", "parOperationMode_DIAGNOSTIC"}));
    EXPECT_EQ(ItemTexts(TransactionAt(*write, 2).reply),
              (Texts{"response_code", "device_status", "parOperationMode_DIAGNOSTIC"}));
    EXPECT_EQ(ItemTexts(TransactionAt(*write, 3).request), (Texts{"#0", "#0", "parOperationCode_DIAGNOSTIC"}));
    EXPECT_EQ(ItemTexts(TransactionAt(*write, 3).reply),
              (Texts{"response_code", "device_status", "parOperationCode_DIAGNOSTIC"}));
}

TEST_F(ReferenceResolution, DisplayFormatIndexSelectsTheFormatEntry) {
    // Indices 88, 0 and 89 all lead to the object named format, so the text does not tell which
    // entry was hit. Index 1 shows that a value between accepted ones can still fail.
    const struct {
        int index;
        const char* element;
        Texts diagnostics;
    } cases[] = {
        {88, "format", {}},
        {0, "format", {}},
        {89, "format", {}},
        {1, "<null>", {"E3/5D/0201/Kvt2xx21.dd:6193, 39: reference evaluates to Nothing"}},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.index);
        Diagnostics().clear();
        host.values().Set("format_table_index", expected.index);
        const auto command = Compute("read_display_format");
        const auto& transaction = TransactionAt(*command, 0);
        EXPECT_EQ(transaction.number, 0);
        EXPECT_EQ(ItemTexts(transaction.request), Texts{"format_table_index+index+info"});
        // The index variable returns in the reply without the index and info flags it has in the
        // request. It is referenced directly, so it stays filled in even when the entry lookup
        // fails for index 1.
        EXPECT_EQ(ItemTexts(transaction.reply),
                  (Texts{"response_code", "device_status", "format_table_index", expected.element}));
        EXPECT_EQ(Diagnostics(), expected.diagnostics);
    }
}

TEST_F(ReferenceResolution, AnIndexChangedBetweenTwoCallsSelectsAnotherElement) {
    host.values().Set("variable_array_index", 46);
    const auto first = Compute("read_index_parameter");
    host.values().Set("variable_array_index", 0);
    const auto second = Compute("read_index_parameter");
    // Both commands are read after the change. The first still names the old element, so a
    // computed command keeps what it resolved, and a new index takes effect only through another
    // Compute.
    EXPECT_EQ(ItemTexts(TransactionAt(*first, 0).reply).back(), "parOperationMode");
    EXPECT_EQ(ItemTexts(TransactionAt(*second, 0).reply).back(), "parOperationCode");
}

TEST_F(ReferenceResolution, IndexValueReachesTheKernelUnchanged) {
    // Set as text and not as a number, so that a conversion on the way to the kernel would become
    // visible.
    host.values().Set("variable_array_index", "46");
    host.trace().Enable(true);
    Compute("read_index_parameter");
    const auto& calls = host.trace().calls();
    // The quotes around 46 show that the value arrived as text; an integer would be traced without
    // them.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "IKernel.GetElement(\"variable_array_val\",\"46\")"), calls.end());
}

}  // namespace
}  // namespace dd
