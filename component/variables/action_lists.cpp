/*
 * Turns the method names of a row's five action attributes into host item id lists and assigns
 * them to the variable. Each attribute gets a list of its own, so none is shared between two
 * events.
 */
#include "component/builder/references.h"
#include "component/variables/attribute_steps.h"

namespace dd {
namespace {

// Methods run on the variable's events: each entry added with 1 and 0.
Ref<IItemIdList> NewActionList(const BuildContext& context, std::span<const std::string_view> methods) {
    auto list = context.classes().NewItemIdList();
    Need(list, "new ItemIdList");
    // Entries go in the row's order, and a method named twice is added twice.
    for (const std::string_view method : methods) list->Add(MakeItemId(context, method, ItemKind::Method), 1, 0);
    return list;
}

}  // namespace

void WriteActionLists(const BuildContext& context, const ActionLists& actions, IVariable& variable) {
    // An attribute without methods is not touched at all, rather than given an empty list.
    if (!actions.preEdit.empty()) variable.SetPreEditActions(NewActionList(context, actions.preEdit));
    if (!actions.postEdit.empty()) variable.SetPostEditActions(NewActionList(context, actions.postEdit));
    if (!actions.preRead.empty()) variable.SetPreReadActions(NewActionList(context, actions.preRead));
    if (!actions.postRead.empty()) variable.SetPostReadActions(NewActionList(context, actions.postRead));
    if (!actions.postWrite.empty()) variable.SetPostWriteActions(NewActionList(context, actions.postWrite));
}

}  // namespace dd
