/*
 * Turns a command's description, as the host computes it, into byte layouts, and uses those
 * layouts to build request data and to read reply data. Describe resolves each transaction's items
 * into typed fields, and LayoutOf keeps the result with the host while sharing equal layouts
 * across the process. Sizing, encoding and decoding all go through WalkFields, so they agree on
 * where each field lies and which masked fields share a byte. An item without a variable survives
 * description and raises HartError only when its fields are walked.
 */
#include "host/core/command_layout.h"

#include <bit>
#include <functional>
#include <mutex>
#include <span>
#include <unordered_map>

#include "hart/hart_error.h"
#include "host/core/reference_host.h"

namespace dd::host {

using hart::HartError;
namespace {

// Commands of the universal and common-practice sets carry text as packed
// ASCII; the device's own commands carry plain text.
constexpr std::int32_t kFirstDeviceSpecificCommand = 128;

// The command number matters as well as the variable: the same text variable is packed below
// command 128 and plain from 128 on. A type that declares no size is taken as 4 bytes.
FieldType TypeOf(host::ReferenceHost& host, const std::string& variable, std::int32_t command) {
    const auto type = host.TypeOf(variable);
    if (!type.code) throw HartError("variable " + variable + " has no type");
    FieldType field;
    field.code = *type.code;
    field.size = type.size.value_or(4);
    field.packedAscii = field.code == VarTypeCode::TypeAscii && command < kFirstDeviceSpecificCommand;
    return field;
}

// Keeps one field for each item, in order, because the position in the list decides the place in
// the frame. A null list gives no fields.
std::vector<LayoutField> Fields(host::ReferenceHost& host, const Ref<IDataItemList>& list, std::int32_t command) {
    std::vector<LayoutField> fields;
    if (!list) return fields;
    // The unchecked casts here and below hold only while the lists and items are the host's own
    // classes.
    const auto& items = static_cast<const host::HostDataItemList&>(*list).items;
    fields.reserve(items.size());
    for (const auto& entry : items) {
        const auto& item = static_cast<const host::HostDataItem&>(*entry);
        LayoutField field;
        if (item.kind == DataItemKind::Constant) {
            field.kind = LayoutField::Kind::Constant;
            // A constant takes exactly one byte: the cast keeps the low eight bits, and a constant
            // without a value becomes 0.
            field.constant = static_cast<std::uint8_t>(item.constant.value_or(Variant(0)).ToInteger());
            field.type = {VarTypeCode::TypeUnsigned, 1};
        } else if (item.reference) {
            field.kind = LayoutField::Kind::Variable;
            field.variable = item.reference->Name();
            // Mask 0 stands for a field that has its bytes to itself.
            field.mask = item.mask.value_or(0);
            field.type = TypeOf(host, field.variable, command);
        } else {
            field.kind = LayoutField::Kind::Unresolved;
        }
        fields.push_back(std::move(field));
    }
    return fields;
}

// Walks fields as the frame lays them out: masked fields that follow each
// other share one byte while their masks do not overlap.
template <class Visit>
void WalkFields(std::span<const LayoutField> fields, Visit visit) {
    // Masks 0xF0, 0x0F, 0x0F and then an unmasked 4-byte field: the first two share offset 0, the
    // third overlaps and moves to offset 1, and the last starts at 2 and leaves the offset at 6.
    std::size_t offset = 0;
    std::uint32_t shared = 0;  // bits of the current shared byte already taken
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto& field = fields[i];
        if (field.kind == LayoutField::Kind::Unresolved) {
            throw HartError("position " + std::to_string(i + 1) + " of the layout has no variable");
        }
        if (field.mask != 0) {
            const auto mask = static_cast<std::uint32_t>(field.mask) & 0xFF;
            if (shared == 0 || (shared & mask) != 0) {
                // A byte already in use is closed first; at the start of a group the offset
                // already points to a free byte.
                if (shared != 0) ++offset;
                shared = 0;
            }
            visit(field, offset, true);
            shared |= mask;
            continue;
        }
        // An unmasked field never joins a shared byte, so one that is still open ends here, even
        // if some of its bits are free.
        if (shared != 0) {
            ++offset;
            shared = 0;
        }
        visit(field, offset, false);
        offset += static_cast<std::size_t>(field.type.WireSize());
    }
}

}  // namespace

// The reference points into this layout and is valid only as long as the layout is. If several
// transactions have the same number, the first one wins.
const TransactionLayout& CommandLayout::Transaction(std::optional<std::int32_t> number) const {
    if (transactions.empty()) throw HartError("command " + name + " has no transaction");
    if (!number) return transactions.front();
    for (const auto& transaction : transactions) {
        if (transaction.number == *number) return transaction;
    }
    throw HartError("command " + std::to_string(this->number) + " has no transaction " + std::to_string(*number));
}

std::shared_ptr<const CommandNames> CommandNamesByNumber(host::ReferenceHost& host) {
    const auto compute = [&] {
        auto names = std::make_shared<CommandNames>();
        // Commands without a number are left out; if two have the same number, the later entry
        // replaces the earlier.
        for (const auto& entry : host.commandList().entries) {
            const auto command = host.ComputeCommand(entry.id->Name());
            if (command->number) (*names)[*command->number] = entry.id->Name();
        }
        return std::shared_ptr<const CommandNames>(std::move(names));
    };
    auto names = host.ReuseShared<std::shared_ptr<const CommandNames>>("command names", compute);
    // Runs on every call, also when the names are reused, and empties the host's whole list, so
    // read any diagnostics still needed before calling.
    host.diagnostics().clear();
    return names;
}

namespace {

CommandLayout Describe(host::ReferenceHost& host, const std::string& name) {
    const auto command = host.ComputeCommand(name);
    CommandLayout layout;
    layout.name = name;
    if (!command->number) throw HartError("no command " + name + " in the description");
    // Set before the fields are built, since Fields needs the number to choose between packed and
    // plain text.
    layout.number = *command->number;
    layout.operation = command->operation.value_or(CommandOperation::Read);
    for (const auto& entry : command->transactions->transactions) {
        const auto& transaction = static_cast<const host::HostTransaction&>(*entry);
        TransactionLayout t;
        t.number = transaction.number.value_or(0);
        t.request = Fields(host, transaction.request, layout.number);
        t.reply = Fields(host, transaction.reply, layout.number);
        layout.transactions.push_back(std::move(t));
    }
    return layout;
}

// Every distinct layout that a host of this process holds, once: a host
// keeps the parameter command's layout for each parameter index it read,
// and a fleet has a host for every device under way. A layout goes when the
// last host lets it go.
class DistinctLayouts {
public:
    std::shared_ptr<const CommandLayout> Shared(CommandLayout layout) {
        const auto hash = HashOf(layout);
        std::lock_guard lock(mutex_);
        auto& bucket = layouts_[hash];
        // Only the bucket in hand is swept, so expired entries elsewhere stay until a layout with
        // their hash is asked for.
        std::erase_if(bucket, [](const std::weak_ptr<const CommandLayout>& kept) { return kept.expired(); });
        for (const auto& kept : bucket) {
            // Owners let go without taking the mutex, so an entry that survived the sweep can
            // still expire before lock. The full comparison separates different layouts with the
            // same hash.
            if (auto held = kept.lock(); held && *held == layout) return held;
        }
        auto made = std::make_shared<const CommandLayout>(std::move(layout));
        bucket.push_back(made);
        return made;
    }

private:
    // Masks, types and the operation are left out; layouts that differ only there share a bucket
    // and are told apart by comparison. Anything added here must be part of that comparison, or
    // equal layouts could land in different buckets.
    static std::size_t HashOf(const CommandLayout& layout) {
        std::size_t hash = std::hash<std::string>()(layout.name);
        const auto mix = [&hash](std::size_t value) {
            hash ^= value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
        };
        for (const auto& transaction : layout.transactions) {
            mix(static_cast<std::size_t>(transaction.number));
            for (const auto* fields : {&transaction.request, &transaction.reply}) {
                for (const auto& field : *fields) mix(std::hash<std::string>()(field.variable) ^ field.constant);
            }
        }
        return hash;
    }

    std::mutex mutex_;
    std::unordered_map<std::size_t, std::vector<std::weak_ptr<const CommandLayout>>> layouts_;
};

std::shared_ptr<const CommandLayout> SharedLayout(CommandLayout layout) {
    // One instance for the whole process, which is why Shared takes a lock.
    static DistinctLayouts layouts;
    return layouts.Shared(std::move(layout));
}

}  // namespace

std::shared_ptr<const CommandLayout> LayoutOf(host::ReferenceHost& host, const std::string& name) {
    // Two levels: the host's own store by name, then the process-wide one, which hands back an
    // equal layout if a host still holds it.
    return host.Reuse(host.layouts(), name, [&] { return SharedLayout(Describe(host, name)); });
}

// Returns a copy of the whole layout; LayoutOf avoids that for callers who only read.
CommandLayout DescribeCommand(host::ReferenceHost& host, const std::string& name) { return *LayoutOf(host, name); }

int WireSize(std::span<const LayoutField> fields) {
    int size = 0;
    WalkFields(fields, [&](const LayoutField& field, std::size_t offset, bool masked) {
        // Offsets never go back, so the end of the last field visited is the size. A shared byte
        // counts once: masks 0xF0 and 0x0F alone give 1. No fields give 0.
        size = static_cast<int>(offset) + (masked ? 1 : field.type.WireSize());
    });
    return size;
}

std::vector<std::uint8_t> EncodeRequest(const TransactionLayout& layout, const host::DataSet& values) {
    // Starting from zeros leaves bits that no mask claims at 0 and lets masked fields be combined
    // with OR.
    std::vector<std::uint8_t> data(static_cast<std::size_t>(WireSize(layout.request)), 0);
    WalkFields(layout.request, [&](const LayoutField& field, std::size_t offset, bool masked) {
        std::vector<std::uint8_t> bytes;
        if (field.kind == LayoutField::Kind::Constant) {
            bytes = {field.constant};
        } else {
            // A masked variable is encoded as one unsigned byte whatever its declared type, as it
            // only fills some bits.
            bytes =
                EncodeValue(values.Get(field.variable), masked ? FieldType{VarTypeCode::TypeUnsigned, 1} : field.type);
        }
        if (masked) {
            const auto mask = static_cast<std::uint8_t>(field.mask);
            const int shift = std::countr_zero(static_cast<unsigned>(mask));
            // The value is moved up to the mask's lowest bit. With mask 0x30 the shift is 4: value
            // 2 becomes 0x20 and fits, while 5 becomes 0x50, whose bit 0x40 lies outside the mask,
            // and is refused.
            const auto shifted = static_cast<std::uint32_t>(bytes[0]) << shift;
            if ((shifted & ~static_cast<std::uint32_t>(mask)) != 0) {
                throw HartError(field.variable + " does not fit its bits of a shared byte");
            }
            data[offset] = static_cast<std::uint8_t>(data[offset] | shifted);
        } else {
            std::copy(bytes.begin(), bytes.end(), data.begin() + static_cast<long>(offset));
        }
    });
    return data;
}

std::vector<std::pair<std::string, Variant>> DecodeReply(const TransactionLayout& layout,
                                                         const std::vector<std::uint8_t>& data) {
    // The status bytes are part of the data and count as the layout's first two fields.
    if (data.size() < 2) throw HartError("reply without its two status bytes");
    // A reply of the status bytes alone has no fields after them.
    std::span<const LayoutField> fields(layout.reply);
    if (data.size() == 2 && fields.size() > 2) fields = fields.first(2);
    const auto expected = static_cast<std::size_t>(WireSize(fields));
    // The match must be exact: two status bytes and a float need 6 bytes, and 5 or 7 are refused.
    // This also keeps every offset in the walk below within the data.
    if (data.size() != expected) {
        throw HartError("reply of " + std::to_string(data.size()) + " data bytes where the layout has " +
                        std::to_string(expected));
    }
    std::vector<std::pair<std::string, Variant>> values;
    values.reserve(fields.size());  // at most a value for each field: made once, not grown
    WalkFields(fields, [&](const LayoutField& field, std::size_t offset, bool masked) {
        // Constants take up their byte but are neither compared with the reply nor returned.
        if (field.kind != LayoutField::Kind::Variable) return;
        if (masked) {
            const auto mask = static_cast<std::uint8_t>(field.mask);
            const int shift = std::countr_zero(static_cast<unsigned>(mask));
            // The reverse of the shift in EncodeRequest: byte 0x2F under mask 0x30 gives 0x20,
            // then 2.
            values.emplace_back(field.variable, Variant((data[offset] & mask) >> shift));
            return;
        }
        const auto size = static_cast<std::size_t>(field.type.WireSize());
        values.emplace_back(field.variable, DecodeValue(std::span(data).subspan(offset, size), field.type));
    });
    return values;
}

}  // namespace dd::host
