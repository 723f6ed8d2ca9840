/*
 * Binds each method name of the description to the texts shown for it and to the C++ body that
 * runs it. A row joins the name, an attribute choice, a label, a help text and a flag with one
 * function of method_bodies, and MethodTable hands out the whole constant array as a read-only
 * span. Other tables refer to a method by this name as a plain string, as the linearisation
 * collections do, so the compiler can't catch a name that is changed in only one place.
 */
#include "component/methods/method_table.h"

#include "component/methods/method_bodies.h"
#include "model/method_model.h"

namespace dd {
namespace {

using enum MethodAttributes;
namespace body = method_bodies;

// Fills the flag column of rows whose attributes include no class flag. Zero would not do, because
// sync_parOperationCodeOffP carries 0 as its real flag.
constexpr std::int32_t kNoFlag = -1;

constexpr std::string_view kResetCcfLabel = "|en|Clear Configuration Changed Flag|de|Löschen des Konfigurationsmerkers";
// The literals join into one string with no separator, so the space ending the first German line
// must stay or two sentences run together.
constexpr std::string_view kResetCcfHelp =
    "|en|Clear the Configuration Changed Flag of the device. It has to be cleared manually."
    "|de|Zurücksetzen des Konfigurationsmerkers (Configuration Changed Flag). "
    "Es muss vom Anwender manuell zurückgesetzt werden.";

// The attribute choice and the columns go together: Nothing has empty texts and kNoFlag, Label
// fills only the label, and LabelHelpClassFlag gives a flag of its own (0 or 9) and may still
// leave the help empty. Change both when a method gains a text.
constexpr MethodRow kMethods[] = {
    {"address_post_edit_action", Nothing, "", "", kNoFlag, body::AddressPostEditAction},
    {"tag_post_edit_action", Nothing, "", "", kNoFlag, body::TagPostEditAction},
    {"sync_parOperationCodeOffP", LabelHelpClassFlag, "Snychronize parOperationCodeOffP with parOperationCode", "", 0,
     body::SyncOperationCodeOffP},
    {"syncParProcessConditionToParOutputDamping", Label, "parOutputDampingSync", "", kNoFlag,
     body::SyncProcessConditionToOutputDamping},
    {"method_parDistanceUnit_offline", Label, "method_parDistanceUnit_offline", "", kNoFlag, body::DistanceUnitOffline},
    {"setIsOnline", Nothing, "", "", kNoFlag, body::SetIsOnline},
    {"read_MaxDist", Nothing, "", "", kNoFlag, body::ReadMaxDist},
    {"parDistanceUnit_pre_edit", Nothing, "", "", kNoFlag, body::DistanceUnitPreEdit},
    {"parDistanceUnit_post_edit", Nothing, "", "", kNoFlag, body::DistanceUnitPostEdit},
    {"parAbsMaxMessDist_special_recalc", Nothing, "", "", kNoFlag, body::AbsMaxMessDistSpecialRecalc},
    {"post_edit_parLevelUllageMode_offline", Label, "post_edit_parLevelUllageMode_offline", "", kNoFlag,
     body::LevelUllageModePostEditOffline},
    {"post_read_parStartMappingRecord", Nothing, "", "", kNoFlag, body::StartMappingRecordPostRead},
    {"parTagNumber_post_edit_action", Nothing, "", "", kNoFlag, body::TagNumberPostEditAction},
    {"Reset_Config_changed_Flag", Label, "Reset Configuration Changed Flag", "", kNoFlag, body::ResetConfigChangedFlag},
    {"Restart_Device", Label, "Restart Device", "", kNoFlag, body::RestartDevice},
    {"__ZEB__ResetCCFMethod", LabelHelpClassFlag, kResetCcfLabel, kResetCcfHelp, 9,
     body::ResetConfigChangedFlagQuietly},
    {"post_edit_parOperationCodeOffP", Nothing, "", "", kNoFlag, body::OperationCodeOffPPostEdit},
    {"__ZEB__init_download", Nothing, "", "", kNoFlag, body::InitDownload},
    {"__ZEB__init_upload", Nothing, "", "", kNoFlag, body::InitUpload},
    {"__ZEB__pre_download", Nothing, "", "", kNoFlag, body::PreDownload},
    {"__ZEB__post_download", Nothing, "", "", kNoFlag, body::PostDownload},
    {"m_CopyLocalToDevice_CustomerUnit", Label, "m_CopyLocalToDevice_CustomerUnit", "", kNoFlag,
     body::CopyLocalToDeviceCustomerUnit},
    {"m_CustomerUnit_CopyLocalToDevice", Label, "m_CustomerUnit_CopyLocalToDevice", "", kNoFlag,
     body::CustomerUnitCopyLocalToDevice},
    {"abort_ReadTableFromDevice_StdLin", Label, "abort_ReadTableFromDevice_StdLin", "", kNoFlag,
     body::AbortReadTableFromDevice},
    {"ReadTableFromDevice_StdLin", Label, "ReadTableFromDevice_StdLin", "", kNoFlag, body::ReadTableFromDevice},
    {"abort_WriteTableToDevice_StdLin", Label, "WriteTableToDevice_00", "", kNoFlag, body::AbortWriteTableToDevice},
    {"WriteTableToDevice_StdLin", Label, "WriteTableToDevice_StdLin", "", kNoFlag, body::WriteTableToDevice},
    {"__ZEB__pre_upload", Label, "|en|__ZEB__pre_upload", "", kNoFlag, body::PreUpload},
    {"__ZEB__post_upload", Nothing, "", "", kNoFlag, body::PostUpload},
};

// Stops the build when a row is added or dropped without intent; a changed order passes unnoticed.
static_assert(std::size(kMethods) == 29);

}  // namespace

// The span stays valid for the whole program, since kMethods has static storage.
std::span<const MethodRow> MethodTable() { return kMethods; }

}  // namespace dd
