// Variables that exist only in the host, in catalogue order: reserved
// host-interface items, method state, array indices and the host's
// linearisation support with its 32 level and 32 volume table points.

#include <array>
#include <cstddef>

#include "component/variables/customer_units.h"
#include "component/variables/device_parameter_entries.h"
#include "component/variables/device_parameter_texts.h"
#include "component/variables/host_local_texts.h"
#include "component/variables/row_shorthands.h"
#include "component/variables/variable_tables.h"

namespace dd {
namespace {

using namespace rows;
using enum VarTypeCode;
using enum HandlingRule;
using enum ValidityRule;
namespace text = host_text;

// Post-edit action of parOperationCodeOffP. That row uses OfflineUnlockParameter handling, which
// makes it writable only while the operation mode is not 1.
constexpr std::string_view kOfflineUnlockPostEdit[] = {"post_edit_parOperationCodeOffP"};
// Post-edit action of parLocalCustomerUnit_StdLin, whose ReadWrite handling allows editing without
// an unlock condition.
constexpr std::string_view kCopyLocalCustomerUnit[] = {"m_CopyLocalToDevice_CustomerUnit"};

// Fills only the first member of Enumeration; the others keep their defaults. The span doesn't own
// the entries, so the array passed in must outlive the row, as the namespace-scope text arrays do.
constexpr Enumeration Entries(std::span<const EnumEntry> entries) { return {entries}; }

// clang-format off
constexpr VariableRow kHostStateVariables[] = {
    {.name = "IsOnline", .type = TypeEnumerated, .size = 1, .flags = kHostLocal,
     .enumeration = Entries(text::kOnlineEntries)},
    {.name = "parDistanceUnit_cache", .type = TypeEnumerated, .size = 1, .flags = kHostLocal,
     .label = device_text::kDistanceUnit, .enumeration = Entries(device_text::kDistanceUnitEntries)},
    {.name = "parAbsMaxMessDist_special", .type = TypeFloat, .flags = kHostLocal, .formats = Formats("%G")},
    {.name = "variable_array_index", .type = TypeUnsigned, .size = 2, .flags = kHostLocal,
     .label = text::kVariableArrayIndex, .range = MinOnly(IntBound(0))},
    {.name = "format_table_index", .type = TypeIndex, .size = 1, .flags = kHostLocal,
     .label = text::kFormatTableIndex, .index = IndexRule::FormatTable},
    {.name = "__ZEB__PatchRev", .type = TypeEnumerated, .size = 1, .flags = kHostLocal, .handling = ReadOnly,
     .label = text::kPatchRevision, .enumeration = Entries(text::kPatchRevisionEntries)},
    {.name = "__ZEB__abort_process", .type = TypeEnumerated, .size = 1, .flags = kHostLocal, .label = text::kAbort,
     .enumeration = Entries(text::kAbortEntries)},
    {.name = "parOperationCode_BACKUP", .type = TypeUnsigned, .size = 2, .flags = kHostLocal, .handling = ReadWrite,
     .label = device_text::kUnlockParameter, .formats = Formats("%G")},
    {.name = "parOperationCodeOffP", .type = TypeUnsigned, .size = 2, .flags = kHostLocal,
     .handling = OfflineUnlockParameter, .label = device_text::kUnlockParameter, .formats = Formats("5.1u"),
     .range = Range(IntBound(0), kOfflineUnlockRange), .actions = {.postEdit = kOfflineUnlockPostEdit}},
    {.name = "DownloadActive", .type = TypeEnumerated, .size = 1, .flags = kHostLocal,
     .enumeration = Entries(text::kNoYesEntries)},
    {.name = "__ZEB__BUSCATEGORY", .type = TypeEnumerated, .size = 1, .flags = kHostLocal, .handling = ReadWrite,
     .label = text::kBusType, .enumeration = Entries(text::kBusCategoryEntries)},
    {.name = "PrintActivate", .type = TypeInteger, .size = 1, .flags = kHostLocal, .handling = ReadWrite,
     .label = text::kPrintActivate},
    {.name = "__ZEB__DynAvailTime", .type = TypeEnumerated, .size = 1, .flags = kHostLocal,
     .label = text::kDynamicRefresh, .help = text::kDynamicRefreshHelp,
     .enumeration = Entries(text::kDynamicRefreshEntries)},
    {.name = "__ZEB__StaticAvailTime", .type = TypeEnumerated, .size = 2, .flags = kHostLocal,
     .label = text::kStaticRefresh, .help = text::kStaticRefreshHelp,
     .enumeration = Entries(text::kStaticRefreshEntries)},
    {.name = "__ZEB__RefreshOnConnect", .type = TypeEnumerated, .size = 1, .flags = kHostLocal,
     .label = text::kRefreshOnConnect, .help = text::kRefreshOnConnectHelp,
     .enumeration = Entries(text::kRefreshOnConnectEntries)},
    {.name = "__ZEB__InterfaceVersion", .type = TypeEnumerated, .size = 1, .flags = kHostLocal,
     .label = text::kInterfaceVersion, .enumeration = Entries(text::kInterfaceVersionEntries)},
    {.name = "metaDeviceType_local", .type = TypeEnumerated, .size = 1, .flags = kHostLocal, .handling = ReadOnly,
     .label = text::kDeviceType, .enumeration = Entries(text::kDeviceTypeEntries)},
};

// These rows follow the table points in the joined list. Lin2index runs from 212 to 243, which is
// 32 values and matches kTableRows, so a change to the row count has to be checked against this
// range too. LinTypeX_StdLin takes its upper limit from kTableLevelMax, the same bound that
// LevelPoint uses, which keeps the input field and the level points in step.
constexpr VariableRow kLinearisationSupportVariables[] = {
    {.name = "QorDeviceType", .type = TypeUnsigned, .size = 1, .flags = kHostLocal, .label = text::kQorDeviceType},
    {.name = "QorDeviceVersion", .type = TypeUnsigned, .size = 1, .flags = kHostLocal,
     .label = text::kQorDeviceVersion},
    {.name = "QorDeviceNameShort", .type = TypeUnsigned, .size = 1, .flags = kHostLocal,
     .label = text::kQorDeviceNameShort},
    {.name = "QorDeviceNameLong", .type = TypeUnsigned, .size = 1, .flags = kHostLocal,
     .label = text::kQorDeviceNameLong},
    {.name = "LinTable", .type = TypeUnsigned, .size = 1, .flags = kHostLocal, .label = text::kLinTable},
    {.name = "QorChannelID_StdLin", .type = TypeUnsigned, .size = 1, .flags = kHostLocal,
     .label = text::kLinearisationTable},
    {.name = "parLocalCustomerUnit_StdLin", .type = TypeEnumerated, .size = 1, .flags = kHostLocal,
     .handling = ReadWrite, .label = device_text::kCustomerUnit, .enumeration = Entries(kCustomerUnitEntries),
     .actions = {.postEdit = kCopyLocalCustomerUnit}},
    {.name = "StatusCallback_StdLin", .type = TypeEnumerated, .size = 1, .flags = kHostLocal,
     .validity = CustomerUnitTable, .label = text::kStatusCallback, .enumeration = Entries(text::kStatusCallbackEntries)},
    {.name = "ProgressCallback_StdLin", .type = TypeInteger, .size = 1, .flags = kHostLocal,
     .label = text::kProgressCallback},
    {.name = "LinTypeX_StdLin", .type = TypeFloat, .flags = kHostLocal, .handling = UserLocked,
     .label = text::kTableLevelInput, .formats = Formats("5.3f"), .range = Range(IntBound(0), kTableLevelMax),
     .handlingOrder = HandlingOrder::AfterType},
    {.name = "LinTypeY_StdLin", .type = TypeFloat, .flags = kHostLocal, .handling = UserLocked,
     .label = text::kTableVolumeInput, .formats = Formats("5.3f"),
     .range = Range(RealBound(-99999.9), RealBound(99999.9)), .handlingOrder = HandlingOrder::AfterType},
    {.name = "LinTankList_StdLin", .type = TypeEnumerated, .size = 1, .flags = kHostLocal,
     .enumeration = Entries(text::kTankListEntries)},
    {.name = "TableDisplayType_StdLin", .type = TypeEnumerated, .size = 1, .flags = kHostLocal,
     .enumeration = Entries(text::kTableDisplayTypeEntries)},
    {.name = "StatusControl_00", .type = TypeInteger, .size = 1, .flags = kHostLocal, .label = text::kStatusControl},
    {.name = "LinFeatures_00", .type = TypeInteger, .size = 2, .flags = kHostLocal},
    {.name = "DeviceKind", .type = TypeEnumerated, .size = 1, .flags = kHostLocal,
     .enumeration = Entries(text::kDeviceKindEntries)},
    {.name = "TableDisplayType", .type = TypeEnumerated, .size = 1, .flags = kHostLocal,
     .enumeration = Entries(text::kTableDisplayTypeEntries)},
    {.name = "DifferentialUnitMap", .type = TypeEnumerated, .size = 1, .flags = kHostLocal,
     .enumeration = Entries(text::kDifferentialUnitEntries)},
    {.name = "Lin2index", .type = TypeInteger, .size = 2, .flags = kHostLocal, .label = text::kVariableArrayIndex,
     .range = Range(IntBound(212), IntBound(243))},
    {.name = "parCustomerUnit_BUFFER", .type = TypeUnsigned, .size = 1, .flags = kHostLocal,
     .formats = Formats("%G")},
};
// clang-format on

// The linearisation table: one level point and one volume point per row,
// named and labelled by the row number.
constexpr std::size_t kTableRows = 32;

// Holds the characters of one point's name and label. The rows only refer to these buffers, so an
// object of this type has to live as long as the row made from it. The zero initialisers also
// supply the terminator.
struct PointTexts {
    // The longest name, "LEInputLevelManual_1_31", takes 23 characters plus the terminator.
    char name[32]{};
    // "X-Value 31" takes 10 characters plus the terminator, so a longer prefix has room for five
    // more.
    char label[16]{};
};

// Writes at position length and moves it on, so successive calls on one buffer join their pieces.
// The last byte is never written and remains the terminator: with a capacity of 16, at most 15
// characters are stored. Text that doesn't fit is cut off without an error, which could make two
// long names equal.
template <std::size_t Capacity>
constexpr void AppendText(char (&buffer)[Capacity], std::size_t& length, const char* text) {
    while (*text != '\0' && length + 1 < Capacity) buffer[length++] = *text++;
}

// Appends the number in decimal without leading zeros, under the same capacity limit as
// AppendText.
template <std::size_t Capacity>
constexpr void AppendNumber(char (&buffer)[Capacity], std::size_t& length, std::size_t number) {
    // The recursion writes the higher digits first: 27 calls itself with 2, which writes '2', and
    // then adds '7'. A 0 skips the recursion and still writes '0'.
    if (number >= 10) AppendNumber(buffer, length, number / 10);
    if (length + 1 < Capacity) buffer[length++] = static_cast<char>('0' + number % 10);
}

// Builds the texts for rows 0 to 31. Counting starts at 0 in the name as well as the label, so the
// first level point is "LEInputLevelManual_1_0" with the label "X-Value 0".
constexpr std::array<PointTexts, kTableRows> MakePointTexts(const char* namePrefix, const char* labelPrefix) {
    std::array<PointTexts, kTableRows> texts{};
    for (std::size_t row = 0; row < kTableRows; ++row) {
        // Name and label are separate buffers, so each needs its own length, starting at 0 for
        // every row.
        std::size_t nameLength = 0;
        AppendText(texts[row].name, nameLength, namePrefix);
        AppendNumber(texts[row].name, nameLength, row);
        std::size_t labelLength = 0;
        AppendText(texts[row].label, labelLength, labelPrefix);
        AppendNumber(texts[row].label, labelLength, row);
    }
    return texts;
}

// These have to be namespace-scope constants and not temporaries: the constexpr rows below refer
// to their characters, and a constant may only point to objects with static storage.
constexpr auto kLevelPointTexts = MakePointTexts("LEInputLevelManual_1_", "X-Value ");
constexpr auto kVolumePointTexts = MakePointTexts("LE_InputVolume_1_", "Y-Value ");

// Takes the texts by reference because the row keeps referring to them; a by-value parameter would
// be gone when the function returns.
constexpr VariableRow LevelPoint(const PointTexts& texts) {
    return {.name = texts.name,
            .type = TypeFloat,
            .flags = kHostLocal,
            .validity = Always,
            .label = texts.label,
            .formats = FormatsDisplayFirst("8.3f"),
            .range = Range(IntBound(0), kTableLevelMax)};
}

// A volume may be negative, down to -999999, while a level starts at 0. Format and range also go
// through other helpers than in LevelPoint, so the two functions are not interchangeable.
constexpr VariableRow VolumePoint(const PointTexts& texts) {
    return {.name = texts.name,
            .type = TypeFloat,
            .flags = kHostLocal,
            .validity = Always,
            .label = texts.label,
            .formats = Formats("%G"),
            .range = RangeMaxFirst(IntBound(-999999), IntBound(999999))};
}

// With 17 state rows, 2 * 32 points and 20 linearisation rows this gives 101. Rows added to either
// table are counted automatically, but a new group needs a term here and a loop in
// JoinHostLocalRows.
constexpr std::size_t kHostLocalCount =
    std::size(kHostStateVariables) + 2 * kTableRows + std::size(kLinearisationSupportVariables);

// Copies the groups one after the other: state rows at 0 to 16, level points at 17 to 48, volume
// points at 49 to 80 and linearisation rows at 81 to 100. If the loops wrote more rows than
// kHostLocalCount, compilation would fail, but writing fewer would leave default rows at the end
// unnoticed.
constexpr std::array<VariableRow, kHostLocalCount> JoinHostLocalRows() {
    std::array<VariableRow, kHostLocalCount> rows{};
    std::size_t at = 0;
    for (const auto& row : kHostStateVariables) rows[at++] = row;
    // The loop variable must be a reference: a copy would leave the row referring to a buffer that
    // ends with the iteration.
    for (const auto& texts : kLevelPointTexts) rows[at++] = LevelPoint(texts);
    for (const auto& texts : kVolumePointTexts) rows[at++] = VolumePoint(texts);
    for (const auto& row : kLinearisationSupportVariables) rows[at++] = row;
    return rows;
}

// Being constexpr, the join runs during compilation, so the rows are ready before any code runs at
// startup and don't depend on initialisation order.
constexpr auto kHostLocalVariables = JoinHostLocalRows();

}  // namespace

// The span refers to the static array, so callers may keep it for the whole run.
std::span<const VariableRow> HostLocalVariableRows() { return kHostLocalVariables; }

}  // namespace dd
