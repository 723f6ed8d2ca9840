// The host's upload and download hooks. The host runs them by their reserved
// names, in the order init, pre, its own transfer, post. State across the
// hooks of one download lives in the data set: DownloadActive,
// parOperationCode_BACKUP and the download verdict __ZEB__abort_process.

#include "component/methods/linearisation_status.h"
#include "component/methods/method_bodies.h"
#include "model/method_model.h"

namespace dd::method_bodies {
namespace {

using enum AfterCheck;
using namespace linearisation;

// Elements of variable_array_val that transaction 1 of commands 174 and 175
// reaches through variable_array_index.
constexpr std::int32_t kOperationCodeElement = 0;
constexpr std::int32_t kCommAddressElement = 13;
constexpr std::int32_t kOperationModeElement = 46;
constexpr std::int32_t kLinearisationElement = 55;

constexpr std::int32_t kWhgOperationMode = 1;

// Download verdicts of __ZEB__abort_process.
constexpr std::int16_t kVerdictWhgMode = 1;
constexpr std::int16_t kVerdictDeviceLocked = 2;

// Unlock codes of the data set that open the device for a download, and the
// code written to the device to unlock it.
bool OpensTheDevice(std::int16_t operationCode) {
    return operationCode == 412 || operationCode == 673 || operationCode == 437;
}
constexpr std::int32_t kUnlockCode = 412;

// The table part of the post-download hook: linearisation "manual", the 32
// points, the remembered linearisation back.
AfterCheck WriteTableForDownload(MethodRun& run) {
    const std::int16_t linearisation = run.GetInt("parLinearisation");
    run.AssignInt("parLinearisation", kLinearisationManual);
    run.AssignLong("variable_array_index", kLinearisationElement);
    run.SaveValues();
    if (run.SendCommandTrans(175, 1) == EndRun) return EndRun;

    for (int i = kFirstPoint; i <= kLastPoint; ++i) {
        run.AssignInt("Lin2index", i);
        run.SaveValues();
        if (run.SendCommandTrans(175, 2) == EndRun) return EndRun;
        run.AssignLong("ProgressCallback_StdLin", i - kFirstPoint);
        run.SaveValues();
    }

    run.AssignInt("parLinearisation", linearisation);
    run.AssignLong("variable_array_index", kLinearisationElement);
    run.SaveValues();
    return run.SendCommandTrans(175, 1);
}

}  // namespace

void InitUpload(MethodRun& run) {
    run.SetDeviceStatusAction(255, kActionIgnore);
    run.SetXmtrResponseCodesAction(kActionIgnore);
    run.AssignInt("variable_array_index", kCommAddressElement);
    if (run.SendCommandTrans(174, 1) == EndRun) return;  // reads parCommAddress
    run.SaveValues();
}

void PreUpload(MethodRun& run) {
    run.SetDeviceStatusAction(255, kActionIgnore);
    run.SetAllResponseCodesAction(kActionIgnore);
    run.SetXmtrResponseCodesAction(kActionIgnore);
    run.SetXmtrDeviceStatusAction(255, kActionIgnore);
    run.AssignLong("StatusCallback_StdLin", kEntryPreUpload);
    run.AssignLong("ProgressCallback_StdLin", 0);
    run.SaveValues();

    if (IsCustomerUnitMode(run.GetInt("parLevelUllageMode"))) {
        for (int i = kFirstPoint; i <= kLastPoint; ++i) {
            run.AssignLong("Lin2index", i);
            run.SaveValues();
            if (run.SendCommandTrans(174, 2) == EndRun) return;  // reads point i - 212
            run.AssignLong("ProgressCallback_StdLin", i - kFirstPoint);
            run.SaveValues();
        }
    }

    run.AssignLong("StatusCallback_StdLin", kExitPreUpload);
    run.AssignLong("ProgressCallback_StdLin", 0);
    run.SaveValues();
}

void PostUpload(MethodRun& run) {
    run.AssignLong("StatusCallback_StdLin", kEntryPostUpload);
    run.SaveValues();
    run.AssignLong("StatusCallback_StdLin", kExitPostUpload);
    run.SaveValues();
}

void InitDownload(MethodRun& run) {
    run.SetDeviceStatusAction(255, kActionIgnore);
    run.SetXmtrResponseCodesAction(kActionIgnore);
    if (run.SendCommandTrans(174, 3) == EndRun) return;  // reads parOperationMode_DIAGNOSTIC

    if (run.GetLong("parOperationMode_DIAGNOSTIC") == kWhgOperationMode) {
        run.AssignInt("__ZEB__abort_process", kVerdictWhgMode);
        run.SaveValues();
    }
}

void PreDownload(MethodRun& run) {
    run.AssignInt("DownloadActive", 1);
    run.SetDeviceStatusAction(255, kActionIgnore);
    run.SetXmtrResponseCodesAction(kActionIgnore);
    run.AssignInt("variable_array_index", kCommAddressElement);
    if (run.SendCommandTrans(174, 1) == EndRun) return;  // reads parCommAddress
    run.SaveValues();

    if (run.SendCommandTrans(174, 4) == EndRun) return;  // reads parOperationCode_DIAGNOSTIC
    run.AssignLong("parOperationCode_BACKUP", run.GetLong("parOperationCode_DIAGNOSTIC"));
    run.AssignInt("variable_array_index", kOperationModeElement);
    run.SaveValues();
    if (run.SendCommandTrans(174, 1) == EndRun) return;  // reads parOperationMode

    if (OpensTheDevice(run.GetInt("parOperationCodeOffP"))) {
        run.AssignLong("parOperationCode_DIAGNOSTIC", kUnlockCode);
        if (run.SendCommandTrans(175, 4) == EndRun) return;  // unlocks the device for the download
    } else {
        run.AssignInt("__ZEB__abort_process", kVerdictDeviceLocked);
        run.SaveValues();
    }
}

void PostDownload(MethodRun& run) {
    run.SetDeviceStatusAction(255, kActionIgnore);
    run.SetAllResponseCodesAction(kActionIgnore);
    run.SetXmtrResponseCodesAction(kActionIgnore);
    run.SetXmtrDeviceStatusAction(255, kActionIgnore);
    run.AssignLong("StatusCallback_StdLin", kEntryPreDownload);
    run.AssignLong("ProgressCallback_StdLin", 0);
    run.SaveValues();
    run.AssignLong("StatusCallback_StdLin", kExitPreDownload);
    run.SaveValues();
    run.AssignLong("StatusCallback_StdLin", kEntryPostDownload);
    run.SaveValues();

    if (IsCustomerUnitMode(run.GetInt("parLevelUllageMode"))) {
        if (WriteTableForDownload(run) == EndRun) return;
    }

    run.AssignLong("StatusCallback_StdLin", kPreActivate);
    run.SaveValues();
    run.AssignLong("StatusCallback_StdLin", kPostActivate);
    run.SaveValues();
    run.AssignLong("StatusCallback_StdLin", kExitPostDownload);
    run.AssignLong("ProgressCallback_StdLin", 0);
    run.SaveValues();

    // The device's lock state from before the download.
    run.AssignLong("parOperationCode_DIAGNOSTIC", run.GetLong("parOperationCode_BACKUP"));
    if (run.SendCommandTrans(175, 4) == EndRun) return;
    run.AssignLong("variable_array_index", kOperationCodeElement);
    run.SaveValues();
    if (run.SendCommandTrans(174, 1) == EndRun) return;  // reads parOperationCode

    // No save follows: the host decides whether this last assignment stays.
    run.AssignInt("DownloadActive", 0);
}

}  // namespace dd::method_bodies
