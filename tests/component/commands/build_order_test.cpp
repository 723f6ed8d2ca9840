/*
 * Holds the order in which a command is built, by recording the calls made while it is computed.
 * Trace supplies the record of one computation; VariableItem and ResponseCode give the calls
 * expected for one entry, and the tests compare the full record or look for a run of calls inside
 * it. Values a command depends on are set on the host before it is traced. Order matters because
 * items are inserted at the front of their list, so the record shows them in reverse.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "component/frame/catalogue.h"
#include "tests/component/commands/command_fixture.h"

namespace dd {
namespace {

using testing::CommandHost;
using Calls = std::vector<std::string>;

class BuildOrder : public CommandHost {
protected:
    // Records just the one computation, since the trace is cleared before it and switched off
    // after it. The result is a reference and the next Trace clears the record, so finish with it
    // or copy it first.
    const Calls& Trace(const std::string& name) {
        host.trace().Clear();
        host.trace().Enable(true);
        Compute(name);
        host.trace().Enable(false);
        return host.trace().calls();
    }

    // The calls for an item that refers to a plain variable, from its creation to its insertion in
    // the list. The order is part of the expectation: all properties are set before the item is
    // added.
    static Calls VariableItem(const std::string& name) {
        return {"new DataItem",
                "IDataItem.SetKind(1)",
                "new ItemId",
                "IItemId.Init(\"" + name + "\",0)",
                "IDataItem.SetReference(\"" + name + "\")",
                "IDataItem.SetMask(0)",
                "IDataItemList.Add(1,0)"};
    }

    // The calls for one response code, with an empty help text. The code is added to its list
    // last, once it is complete.
    static Calls ResponseCode(int code, int kind, const std::string& description) {
        return {"new ResponseCode",
                "IResponseCode.SetCode(" + std::to_string(code) + ")",
                "IResponseCode.SetKind(" + std::to_string(kind) + ")",
                "IResponseCode.SetDescription(\"" + description + "\")",
                "IResponseCode.SetHelp(\"\")",
                "IResponseCodeList.Add()"};
    }

    static void Append(Calls& calls, const Calls& more) { calls.insert(calls.end(), more.begin(), more.end()); }

    // Gives calls.size() when the call is not found, so a result below that means found. Handing
    // such a result back as the start is allowed and again finds nothing. A start beyond the end
    // is not allowed.
    static std::size_t PositionOf(const Calls& calls, const std::string& call, std::size_t from = 0) {
        const auto it = std::find(calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end(), call);
        return static_cast<std::size_t>(it - calls.begin());
    }
};

TEST_F(BuildOrder, StandardCommandFollowsTheBuildStepsAndCreatesBothListsFirst) {
    // Both item lists exist and are attached to the transaction before any item is made, unlike in
    // the device commands tested below.
    Calls expected = {"ICommand.SetNumber(6)",     "ICommand.SetOperation(1)", "new Transaction",
                      "ITransaction.SetNumber(0)", "new DataItemList",         "ITransaction.SetRequest()",
                      "new DataItemList",          "ITransaction.SetReply()"};
    Append(expected, VariableItem("polling_address"));  // request
    Append(expected, VariableItem("polling_address"));  // reply, last position first
    Append(expected, VariableItem("device_status"));
    // Added last and so ends up first: the finished reply reads response_code, device_status,
    // polling_address.
    Append(expected, VariableItem("response_code"));
    // The transaction joins the command after both of its lists are filled; the response codes
    // come after that.
    Append(expected, {"ICommand.Transactions()", "ITransactionList.Add()", "new ResponseCodeList",
                      "ICommand.SetResponseCodes()"});
    // Unlike the items, response codes are appended, so they are recorded in the order they keep:
    // 0, 2, 5, 6, 7, 16.
    Append(expected, ResponseCode(0, 0,
                                  "No specific error|fr|Pas d'erreur spécifique|de|Kein spez.Fehler|kt|tokuteino "
                                  "era-ha arimasenn"));
    Append(expected,
           ResponseCode(2, 3, "Invalid selection|fr|Mauvaise sélection|de|Ungültige Wahl|kt|mukouna senntakudesu"));
    Append(expected, ResponseCode(5, 6,
                                  "Too few data bytes received|fr|Trop peu d'octets reçus|de|Zu wenig Datenbytes "
                                  "empfang|kt|tadasiku tuusinnsaremasenndesita"));
    Append(expected, ResponseCode(6, 6,
                                  "Field device specific error|fr|Erreur spécifique instrument|de|Feldgeräte-spez."
                                  "Fehler|kt|fwi-rudodebaisu era-"));
    Append(expected, ResponseCode(7, 4,
                                  "In write protect mode|fr|En mode protection d'écriture|de|Schreibschutz "
                                  "aktiv|kt|kakikomikinnsi mo-do"));
    Append(expected,
           ResponseCode(16, 4, "Access restricted|fr|Accès limité|de|Zugriff eingeschr|kt|siyouseigennsareteimasu"));
    EXPECT_EQ(Trace("write_polling_address"), expected);
}

TEST_F(BuildOrder, DeviceCommandsCreateTheReplyListAfterFillingTheRequest) {
    host.values().Set("variable_array_index", 46);
    host.values().Set("Lin2index", 212);
    for (const char* name : {"read_display_format", "read_index_parameter", "write_index_parameter"}) {
        SCOPED_TRACE(name);
        const auto& calls = Trace(name);
        std::size_t from = 0;
        int transactions = 0;
        // Visits the transactions one by one. Each pass ends at the SetReply it found, so the next
        // search meets the following transaction, and the loop stops when the search runs to the
        // end.
        while ((from = PositionOf(calls, "new Transaction", from)) < calls.size()) {
            ++transactions;
            const auto request = PositionOf(calls, "ITransaction.SetRequest()", from);
            // Searching from SetRequest skips the list made for the request, so the next one found
            // is the list for the reply.
            const auto replyList = PositionOf(calls, "new DataItemList", request);
            const auto reply = PositionOf(calls, "ITransaction.SetReply()", request);
            const auto firstAdd = PositionOf(calls, "IDataItemList.Add(1,0)", request);
            // Without a SetReply the position would be the size of the record, and the comparisons
            // below would say nothing.
            ASSERT_LT(reply, calls.size());
            EXPECT_LT(firstAdd, replyList) << "the request is filled before the reply list exists";
            // The reply list is attached straight after it is made, with no call in between.
            EXPECT_EQ(replyList + 1, reply);
            EXPECT_LT(reply, PositionOf(calls, "ITransactionList.Add()", reply));
            from = reply;
        }
        // Turning the name into a string compares the text; two plain character pointers would be
        // compared by address.
        EXPECT_EQ(transactions, name == std::string("read_display_format") ? 1 : 4);
    }
}

TEST_F(BuildOrder, TransactionsAreAppendedInAscendingNumber) {
    const auto& calls = Trace("write_index_parameter");
    Calls numbers;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(numbers),
                 [](const std::string& call) { return call.starts_with("ITransaction.SetNumber"); });
    EXPECT_EQ(numbers, (Calls{"ITransaction.SetNumber(1)", "ITransaction.SetNumber(2)", "ITransaction.SetNumber(3)",
                              "ITransaction.SetNumber(4)"}));
    // The first transaction is added before the second gets its number, so they are finished one
    // after another and not prepared together.
    EXPECT_LT(PositionOf(calls, "ITransactionList.Add()"), PositionOf(calls, "ITransaction.SetNumber(2)"));
}

TEST_F(BuildOrder, EveryItemGoesInFrontOfTheList) {
    host.values().Set("Lin2index", 0);
    for (const auto name : CommandNames()) {
        const auto& calls = Trace(std::string(name));
        std::size_t adds = 0;
        for (const auto& call : calls) {
            // Matches the call whatever its arguments are, so an item added at another position is
            // caught by the comparison and not skipped.
            if (!call.starts_with("IDataItemList.Add")) continue;
            ++adds;
            EXPECT_EQ(call, "IDataItemList.Add(1,0)") << name;
        }
        // Computed again with the trace off, to count the items in the finished command. Equal
        // counts mean that no item was added and then lost, and that none got in without a
        // recorded Add.
        const auto command = Compute(std::string(name));
        std::size_t items = 0;
        for (std::size_t t = 0; t < command->transactions->transactions.size(); ++t) {
            items += Items(TransactionAt(*command, t).request).size() + Items(TransactionAt(*command, t).reply).size();
        }
        EXPECT_EQ(adds, items) << name;
    }
}

TEST_F(BuildOrder, ConstantAndIndexItemsSetTheirPropertiesInOrder) {
    const auto& calls = Trace("read_index_parameter");
    // The index and info flags are set after the mask and before the item is added; a plain
    // variable item has neither call.
    const Calls indexItem = {"new DataItem",
                             "IDataItem.SetKind(1)",
                             "new ItemId",
                             "IItemId.Init(\"variable_array_index\",0)",
                             "IDataItem.SetReference(\"variable_array_index\")",
                             "IDataItem.SetMask(0)",
                             "IDataItem.SetIndex(true)",
                             "IDataItem.SetInfo(true)",
                             "IDataItemList.Add(1,0)"};
    EXPECT_NE(std::search(calls.begin(), calls.end(), indexItem.begin(), indexItem.end()), calls.end());
    // The 46 is added first and the 0 then goes in front of it, so the finished request reads 0,
    // 46.
    const Calls constants = {
        "new DataItem", "IDataItem.SetKind(0)", "IDataItem.SetConstant(46)", "IDataItemList.Add(1,0)",
        "new DataItem", "IDataItem.SetKind(0)", "IDataItem.SetConstant(0)",  "IDataItemList.Add(1,0)"};
    EXPECT_NE(std::search(calls.begin(), calls.end(), constants.begin(), constants.end()), calls.end())
        << "the second byte first: the request is built from its last position";
}

TEST_F(BuildOrder, MemberReferenceAsksTheKernelForArrayElementAndMember) {
    const auto& calls = Trace("read_pv");
    // One item id is made, for the array name. The kernel then leads from the array to its element
    // 1, from there to the collection and on to the member, and the variable found at the end is
    // what the item refers to.
    const Calls lookup = {"new DataItem",
                          "IDataItem.SetKind(1)",
                          "new ItemId",
                          "IItemId.Init(\"dynamic_variables\",8)",
                          "IKernel.GetArray(\"dynamic_variables\")",
                          "IKernel.GetElement(\"dynamic_variables\",1)",
                          "IKernel.GetMember(\"var_collection_level_1\",\"DIGITAL_VALUE\")",
                          "IDataItem.SetReference(\"parMeasuredValue\")",
                          "IDataItem.SetMask(0)",
                          "IDataItemList.Add(1,0)"};
    EXPECT_NE(std::search(calls.begin(), calls.end(), lookup.begin(), lookup.end()), calls.end());
}

// Both commands are kept alive, so different addresses really mean different objects and not
// memory used again. The item texts have to be equal all the same.
TEST_F(BuildOrder, EachComputeBuildsNewObjects) {
    const auto first = Compute("read_pv");
    const auto second = Compute("read_pv");
    EXPECT_NE(TransactionAt(*first, 0).reply.get(), TransactionAt(*second, 0).reply.get());
    EXPECT_NE(first->responseCodes.get(), second->responseCodes.get());
    EXPECT_EQ(ItemTexts(TransactionAt(*first, 0).reply), ItemTexts(TransactionAt(*second, 0).reply));
}

}  // namespace
}  // namespace dd
