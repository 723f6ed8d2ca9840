/*
 * Looks up a command's row by name and turns it into host objects. BuildCommand sets the number
 * and operation, builds and appends each transaction in row order, and adds the response codes
 * last. Data items are built from the last to the first and put in front of each other, so
 * diagnostics for the later items of a list come first. A null from a host factory throws and
 * leaves the command partly filled, while an unresolved element only leaves an item without a
 * reference.
 */
#include "component/commands/command_builder.h"

#include <ranges>

#include "component/builder/references.h"
#include "component/commands/command_row.h"
#include "component/commands/command_tables.h"

namespace dd {
namespace {

// Kind first, then what the form carries. An indirect reference that does not
// resolve leaves a null reference in place, so the item keeps its position.
Ref<IDataItem> BuildDataItem(const BuildContext& context, const DataItemRow& row) {
    auto item = context.classes().NewDataItem();
    auto& data = Need(item, "new DataItem");
    // A constant returns early, so neither a mask nor the index marks are set on it.
    if (row.form == ItemForm::Constant) {
        data.SetKind(DataItemKind::Constant);
        data.SetConstant(Variant(static_cast<int>(row.value)));
        return item;
    }
    data.SetKind(DataItemKind::Reference);
    switch (row.form) {
        case ItemForm::Variable:
        case ItemForm::IndexVariable:
            data.SetReference(MakeItemId(context, row.name, ItemKind::Variable));
            break;
        case ItemForm::ElementMember:
            // For this form the row's value is the element number and its selector the member
            // name, so Pv asks for element 1.
            data.SetReference(ResolveElementMember(context, row.name, row.value, row.selector, row.site));
            break;
        case ItemForm::IndexedElement:
            // Here the selector names the variable whose present value picks the element, so the
            // item is tied to the value at build time.
            data.SetReference(ResolveIndexedElement(context, row.name, row.selector, row.site));
            break;
        case ItemForm::Constant:
            break;
    }
    data.SetMask(row.mask);
    // Only the leading index variable gets both marks; in other respects it is built like a plain
    // variable.
    if (row.form == ItemForm::IndexVariable) {
        data.SetIndex(true);
        data.SetInfo(true);
    }
    return item;
}

// The 1 is the position the new item goes before, which on an empty list is simply the start.
void AddInFront(IDataItemList& list, Ref<IDataItem> item) { list.Add(std::move(item), 1, 0); }

// Each item goes in front of those already added, so the list is filled from
// its last frame position to its first and ends in frame order.
void FillRequest(const BuildContext& context, const TransactionRow& row, IDataItemList& list) {
    for (const auto& item : std::views::reverse(row.request)) AddInFront(list, BuildDataItem(context, item));
}

void FillReply(const BuildContext& context, const TransactionRow& row, IDataItemList& list) {
    for (const auto& item : std::views::reverse(row.reply)) AddInFront(list, BuildDataItem(context, item));
    // The status variables come last because the last item added ends up first. For a reply row of
    // X, Y the additions are Y, X, device_status, response_code, and the list reads response_code,
    // device_status, X, Y.
    for (const auto name : std::views::reverse(kReplyStatusVariables)) {
        AddInFront(list, BuildDataItem(context, Var(name)));
    }
}

Ref<IDataItemList> NewList(const BuildContext& context) {
    auto list = context.classes().NewDataItemList();
    Need(list, "new DataItemList");
    return list;
}

Ref<ITransaction> BuildTransaction(const BuildContext& context, ListOrder order, const TransactionRow& row) {
    auto transaction = context.classes().NewTransaction();
    auto& target = Need(transaction, "new Transaction");
    target.SetNumber(row.number);
    auto request = NewList(context);
    target.SetRequest(request);
    // Both branches make the same lists; they differ in whether the reply list exists while the
    // request's references are being resolved. Each list is installed while empty and then filled
    // through the local reference.
    if (order == ListOrder::BothListsFirst) {
        auto reply = NewList(context);
        target.SetReply(reply);
        FillRequest(context, row, *request);
        FillReply(context, row, *reply);
    } else {
        FillRequest(context, row, *request);
        auto reply = NewList(context);
        target.SetReply(reply);
        FillReply(context, row, *reply);
    }
    return transaction;
}

void BuildResponseCodes(const BuildContext& context, const CommandRow& row, ICommand& command) {
    auto list = context.classes().NewResponseCodeList();
    Need(list, "new ResponseCodeList");
    command.SetResponseCodes(list);
    // Codes are appended in row order, unlike data items, so the table's order is the final order.
    for (const ResponseCodeRow* entry : row.responseCodes) {
        auto code = context.classes().NewResponseCode();
        auto& target = Need(code, "new ResponseCode");
        target.SetCode(entry->code);
        target.SetKind(entry->kind);
        target.SetDescription(context.Argument(entry->description));
        target.SetHelp("");
        list->Add(std::move(code));
    }
}

}  // namespace

const CommandRow* FindCommandRow(std::string_view name) {
    for (const auto table : {UniversalCommandRows(), CommonPracticeCommandRows(), DeviceCommandRows()}) {
        for (const auto& row : table) {
            // The row is bound by reference because its address is returned; a copy would be gone
            // after the loop. The first match wins, so a name repeated in a later table would not
            // be found.
            if (row.name == name) return &row;
        }
    }
    return nullptr;
}

void BuildCommand(const BuildContext& context, const CommandRow& row, ICommand& command) {
    command.SetNumber(row.number);
    command.SetOperation(row.operation);
    for (const auto& transaction : row.transactions) {
        // The transaction is complete before the command's list is asked for, so a throw while
        // building it appends nothing for that transaction.
        auto built = BuildTransaction(context, row.lists, transaction);
        Need(command.Transactions(), "ICommand.Transactions").Add(std::move(built));
    }
    BuildResponseCodes(context, row, command);
}

}  // namespace dd
