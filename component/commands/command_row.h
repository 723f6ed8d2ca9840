#pragma once

// One command of the description as data: number, operation, transactions of
// request and reply items, and response codes. The command builder reads a
// row and builds the host's command objects in the prescribed order.

#include <cstdint>
#include <span>
#include <string_view>

#include "component/builder/references.h"
#include "model/command_model.h"

namespace dd {

// How a data item names what it carries.
enum class ItemForm : std::uint8_t {
    Constant,        // one constant byte
    Variable,        // a variable by name, with an optional mask
    IndexVariable,   // the index variable at the head of an indexed request
    ElementMember,   // array[element].MEMBER, which must be a variable
    IndexedElement,  // array[indexVariable]: the element the index selects now
};

struct DataItemRow {
    ItemForm form = ItemForm::Constant;
    std::string_view name;      // the variable, or the array of an indirect reference
    std::string_view selector;  // the member name (ElementMember) or the index variable (IndexedElement)
    std::int16_t value = 0;     // the constant, or the element number of ElementMember
    std::int32_t mask = 0;      // bits of a shared byte; 0 for a whole item
    SourcePosition site{};      // where an indirect reference is written, for its diagnostics
};

constexpr DataItemRow Constant(std::int16_t value) { return {ItemForm::Constant, {}, {}, value, 0, {}}; }

constexpr DataItemRow Var(std::string_view name, std::int32_t mask = 0) {
    return {ItemForm::Variable, name, {}, 0, mask, {}};
}

constexpr DataItemRow IndexVar(std::string_view name) { return {ItemForm::IndexVariable, name, {}, 0, 0, {}}; }

constexpr DataItemRow ElementMember(std::string_view array, std::int16_t element, std::string_view member,
                                    SourcePosition site) {
    return {ItemForm::ElementMember, array, member, element, 0, site};
}

// A member of the primary variable's collection: dynamic_variables[1].MEMBER.
constexpr DataItemRow Pv(std::string_view member, SourcePosition site) {
    return ElementMember("dynamic_variables", 1, member, site);
}

constexpr DataItemRow Element(std::string_view array, std::string_view indexVariable, SourcePosition site) {
    return {ItemForm::IndexedElement, array, indexVariable, 0, 0, site};
}

// Every reply opens with these two variables; a row lists only what follows.
inline constexpr std::string_view kReplyStatusVariables[] = {"response_code", "device_status"};

struct TransactionRow {
    std::int32_t number = 0;
    std::span<const DataItemRow> request;  // frame order
    std::span<const DataItemRow> reply;    // frame order, from reply position 3
};

struct ResponseCodeRow {
    std::int32_t code = 0;
    std::int32_t kind = 0;  // 0 success, 1 and 2 warnings, 3 data entry, 4 mode, 6 misc error
    std::string_view description;
};

// When the reply list of a transaction is created. The standard commands
// create and install both lists before filling either; the device's own
// commands fill the request before they create the reply list.
enum class ListOrder : std::uint8_t { BothListsFirst, RequestFilledFirst };

struct CommandRow {
    std::string_view name;
    std::int32_t number = 0;
    CommandOperation operation = CommandOperation::Read;
    ListOrder lists = ListOrder::BothListsFirst;
    std::span<const TransactionRow> transactions;           // ascending number
    std::span<const ResponseCodeRow* const> responseCodes;  // ascending code
};

}  // namespace dd
