/*
 * Keeps what is handed to the host's objects: variables, enumerations, field lists, pictures and
 * byte arrays. The calls that add entries or resize record themselves in the trace before they
 * act, so a rejected resize is traced too. Malformed icons, negative sizes and indices out of
 * range throw HostError.
 */
#include "host/core/host_objects.h"

#include <mutex>
#include <unordered_set>

#include "model/host_error.h"

namespace dd::host {

const std::string HostItemId::kNoName;

// Equal names share one string. The reference stays usable after the lock is released because
// nothing is ever erased and a growing unordered_set does not move its elements.
const std::string& InternedName(const std::string& name) {
    static std::mutex mutex;
    static std::unordered_set<std::string> names;
    std::lock_guard lock(mutex);
    return *names.insert(name).first;
}

namespace {
// A command's request or reply has a handful of fields, added one by one.
constexpr std::size_t kUsualFields = 16;

// The low byte comes first: 0x2C, 0x01 gives 300. Nothing is checked here, so the caller must make
// sure that both bytes exist.
int ReadLe16(const std::vector<std::uint8_t>& bytes, std::size_t at) { return bytes[at] | (bytes[at + 1] << 8); }
}  // namespace

// Needs the 6-byte header and the first 16-byte directory entry, 22 bytes in all. Size and depth
// come from that first entry, while images is the count in the header.
void HostPicture::LoadIcon(const std::vector<std::uint8_t>& icon) {
    bytes = icon;
    if (icon.size() < 6 + 16 || ReadLe16(icon, 0) != 0 || ReadLe16(icon, 2) != 1) {
        throw HostError("picture: not an icon image");
    }
    images = ReadLe16(icon, 4);
    // A side has a single byte in the icon format, so 256 is written as 0.
    width = icon[6] == 0 ? 256 : icon[6];
    height = icon[7] == 0 ? 256 : icon[7];
    bitsPerPixel = ReadLe16(icon, 6 + 6);
}

void HostVarType::AddEnumValue(std::int32_t value, Ref<IEnumValue> entry) {
    Trace(HostCall<IVarType>::AddEnumValue, value);
    enums.emplace_back(value, std::move(entry));
}

Ref<IEnumValue> HostVarType::EnumValue(std::int32_t value) const {
    // The latest entry added under a value answers for it.
    for (auto it = enums.rbegin(); it != enums.rend(); ++it) {
        if (it->first == value) return it->second;
    }
    return nullptr;
}

HostVariable::HostVariable(std::shared_ptr<CallTrace> trace, std::shared_ptr<const DataSet> values)
    : HostItem(trace),
      classFlags(std::make_shared<HostFlagSet>(trace, CallsOn<IFlagSet, HostCall<IVariable>::ClassFlags>::Set)),
      values_(std::move(values)) {}

std::shared_ptr<HostVariable> HostVariable::CopyFor(std::shared_ptr<CallTrace> trace,
                                                    std::shared_ptr<const DataSet> values) const {
    // The pause lasts until the return and so covers the calls made while copying; without a trace
    // there is nothing to pause.
    std::optional<CallTrace::Pause> pause;
    if (trace) pause.emplace(*trace);
    auto copy = std::make_shared<HostVariable>(trace, std::move(values));
    copy->SetId(Id());
    // Only the contents are taken over: the copy keeps its own flag object, which was made with
    // the new trace.
    copy->classFlags->flags = classFlags->flags;
    copy->handling = handling;
    copy->label = label;
    copy->help = help;
    copy->unit = unit;
    copy->varType = varType;
    copy->varTypeInstalled = varTypeInstalled;
    copy->valid = valid;
    copy->validWritten = validWritten;
    copy->preEdit = preEdit;
    copy->postEdit = postEdit;
    copy->preRead = preRead;
    copy->postRead = postRead;
    copy->postWrite = postWrite;
    return copy;
}

// Looks the value up by name on each call, so it follows the data set; without a data set or an id
// the answer is 0.
Variant HostVariable::Value() const {
    const auto id = Id();
    if (!values_ || !id) return Variant(0);
    return values_->Get(IdName(*id).get());
}

HostCommand::HostCommand(std::shared_ptr<CallTrace> trace)
    : HostItem(trace), transactions(std::make_shared<HostTransactionList>(trace)) {}

void HostDataItemList::Add(Ref<IDataItem> item, std::int32_t before, std::int32_t after) {
    Trace(HostCall<IDataItemList>::Add, before, after);
    // Reserving at the first field means that a list without fields allocates nothing.
    if (items.empty()) items.reserve(kUsualFields);
    if (before != 0) {
        items.insert(items.begin(), std::move(item));
    } else {
        items.push_back(std::move(item));
    }
}

HostMethod::HostMethod(std::shared_ptr<CallTrace> trace)
    : HostItem(trace),
      classFlags(std::make_shared<HostFlagSet>(trace, CallsOn<IFlagSet, HostCall<IMethod>::ClassFlags>::Set)) {}

void HostByteArray::Resize(std::int32_t count) {
    Trace(HostCall<IByteArray>::Resize, count);
    if (count < 0) throw HostError("byte array: negative size");
    // Earlier contents are dropped even when the array grows: 1, 2 resized to three becomes 0, 0,
    // 0.
    bytes.assign(static_cast<std::size_t>(count), 0);
}

// Indices count from 0: with four bytes 3 is the last valid one, and an empty array has none.
std::uint8_t HostByteArray::Item(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= bytes.size()) {
        throw HostError("byte array: index " + std::to_string(index) + " out of range");
    }
    return bytes[static_cast<std::size_t>(index)];
}

}  // namespace dd::host
