#pragma once

// The layout of a HART command as the component describes it at this
// moment, turned into fields with wire types, and the coding of request and
// reply data from and into the host's data set. Index-dependent layouts
// (commands 142, 174, 175) must be described after the index variable is set.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "hart/value_codec.h"
#include "host/core/data_set.h"
#include "model/command_model.h"

namespace dd::host {

class ReferenceHost;
using hart::FieldType;

struct LayoutField {
    enum class Kind { Constant, Variable, Unresolved };
    Kind kind = Kind::Constant;
    std::uint8_t constant = 0;
    std::string variable;
    std::int32_t mask = 0;  // 0: the field has bytes of its own
    FieldType type{};
    bool operator==(const LayoutField&) const = default;
};

struct TransactionLayout {
    std::int32_t number = 0;
    std::vector<LayoutField> request;
    std::vector<LayoutField> reply;  // including the two status positions
    bool operator==(const TransactionLayout&) const = default;
};

struct CommandLayout {
    std::string name;
    std::int32_t number = 0;
    CommandOperation operation = CommandOperation::Read;
    std::vector<TransactionLayout> transactions;

    // The transaction of that number; without a number, the first one.
    const TransactionLayout& Transaction(std::optional<std::int32_t> number) const;
    bool operator==(const CommandLayout&) const = default;
};

// The command names of the description by command number; computed once
// for the hosts that share their computations.
using CommandNames = std::map<std::int32_t, std::string>;
std::shared_ptr<const CommandNames> CommandNamesByNumber(host::ReferenceHost& host);

// Asks the component for the command now and gives every referenced
// variable its wire type from the variable's own attributes.
CommandLayout DescribeCommand(host::ReferenceHost& host, const std::string& name);

// The same layout, kept by the host and shared: described again only when
// a current value the description read has changed since. Hosts of one
// process share one copy of each distinct layout (a fleet's hosts describe
// the same commands alike).
std::shared_ptr<const CommandLayout> LayoutOf(host::ReferenceHost& host, const std::string& name);

// Request data from current values; a field without a variable, or a value
// that does not fit its field, is a HartError.
std::vector<std::uint8_t> EncodeRequest(const TransactionLayout& layout, const host::DataSet& values);

// The values a reply carries, by variable, in frame order; nothing is
// stored. A reply of the two status bytes only carries just those. Any
// other length that does not match the layout is a HartError.
std::vector<std::pair<std::string, Variant>> DecodeReply(const TransactionLayout& layout,
                                                         const std::vector<std::uint8_t>& data);

// Bytes a list of fields takes, masks sharing their byte.
int WireSize(std::span<const LayoutField> fields);

}  // namespace dd::host
