// Transfer of the customer linearisation table (32 points) between device
// and host, with the status channel StatusCallback_StdLin and the progress
// count ProgressCallback_StdLin that the host's linearisation support
// follows, and the two copies of the customer unit.

#include "component/methods/linearisation_status.h"
#include "component/methods/method_bodies.h"
#include "model/method_model.h"

namespace dd::method_bodies {
namespace {

using enum AfterCheck;
using namespace linearisation;

// Elements of variable_array_val reached through variable_array_index.
constexpr std::int32_t kCustomerUnitElement = 26;
constexpr std::int32_t kLinearisationElement = 55;
constexpr std::int32_t kLevelUllageModeElement = 126;

// Progress after point i has been transferred: 1 after the first point, 32
// after the last.
constexpr std::int32_t ProgressAfterPoint(int i) { return i - kFirstPoint + 1; }

// The points of a write that the device accepted, and the table switched on.
AfterCheck WriteAcceptedTable(MethodRun& run) {
    run.AssignVariable("parCustomerUnit", "parCustomerUnit_BUFFER");
    run.AssignInt("variable_array_index", kCustomerUnitElement);
    run.SaveValues();
    if (run.SendCommandTrans(175, 1) == EndRun) return EndRun;  // writes the customer unit

    for (int i = kFirstPoint; i <= kLastPoint; ++i) {
        run.AssignInt("Lin2index", i);
        if (run.SendCommandTrans(175, 2) == EndRun) return EndRun;  // writes point i - 212
        run.AssignInt("ProgressCallback_StdLin", ProgressAfterPoint(i));
        run.SaveValues();
    }

    run.AssignLong("StatusCallback_StdLin", kPreActivate);
    run.SaveValues();
    run.AssignInt("parLinearisation", kLinearisationTableOn);
    run.AssignInt("variable_array_index", kLinearisationElement);
    run.SaveValues();
    if (run.SendCommandTrans(175, 1) == EndRun) return EndRun;  // switches the table on

    run.AssignLong("StatusCallback_StdLin", kPostActivate);
    run.SaveValues();
    run.AssignLong("StatusCallback_StdLin", kExitWriteTable);
    run.SaveValues();
    run.AssignLong("ProgressCallback_StdLin", 0);
    run.SaveValues();
    return Continue;
}

}  // namespace

void ReadTableFromDevice(MethodRun& run) {
    run.AssignInt("Lin2index", kFirstPoint);
    run.SetCommStatusAction(127, kActionAbort);
    run.SetNoDeviceAction(kActionAbort);
    run.SetAllResponseCodesAction(kActionIgnore);
    run.SetDeviceStatusAction(255, kActionIgnore);
    run.AssignLong("ProgressCallback_StdLin", 0);
    run.AssignLong("StatusCallback_StdLin", kIdle);
    run.SaveValues();
    run.AssignLong("StatusCallback_StdLin", kEntryReadTable);
    run.SaveValues();
    run.AddAbortMethod("abort_ReadTableFromDevice_StdLin");

    run.AssignInt("variable_array_index", kCustomerUnitElement);
    if (run.SendCommandTrans(174, 1) == EndRun) return;  // reads parCustomerUnit
    run.SaveValues();

    for (int i = kFirstPoint; i <= kLastPoint; ++i) {
        run.AssignInt("Lin2index", i);
        if (run.SendCommandTrans(174, 2) == EndRun) return;  // reads point i - 212
        run.AssignLong("ProgressCallback_StdLin", ProgressAfterPoint(i));
        run.SaveValues();
    }

    run.AssignLong("StatusCallback_StdLin", kExitReadTable);
    run.AssignLong("ProgressCallback_StdLin", 0);
    run.SaveValues();
}

void AbortReadTableFromDevice(MethodRun& run) {
    run.AssignLong("StatusCallback_StdLin", kInvalid);
    run.AssignLong("ProgressCallback_StdLin", 0);
    run.SaveValues();
}

void WriteTableToDevice(MethodRun& run) {
    run.AssignInt("Lin2index", kFirstPoint);
    run.SetCommStatusAction(127, kActionAbort);
    run.SetNoDeviceAction(kActionAbort);
    run.SetAllResponseCodesAction(kActionAbort);
    run.SetDeviceStatusAction(255, kActionIgnore);
    run.AssignVariable("parCustomerUnit_BUFFER", "parCustomerUnit");
    run.AssignInt("StatusCallback_StdLin", kIdle);
    run.AssignInt("ProgressCallback_StdLin", 0);
    run.SaveValues();
    run.AssignInt("StatusCallback_StdLin", kEntryWriteTable);
    run.SaveValues();
    run.AddAbortMethod("abort_WriteTableToDevice_StdLin");

    run.AssignInt("variable_array_index", kLevelUllageModeElement);
    run.SaveValues();
    if (run.SendCommandTrans(174, 1) == EndRun) return;  // reads parLevelUllageMode

    // A mode in distance units becomes the same mode in customer units.
    const std::int16_t mode = run.GetInt("parLevelUllageMode");
    if (mode == 1) run.AssignInt("parLevelUllageMode", 0);
    if (mode == 3) run.AssignInt("parLevelUllageMode", 2);
    run.AssignInt("variable_array_index", kLevelUllageModeElement);
    run.SaveValues();
    if (run.SendCommandTrans(175, 1) == EndRun) return;  // writes parLevelUllageMode

    run.AssignInt("parLinearisation", kLinearisationManual);
    run.AssignInt("variable_array_index", kLinearisationElement);
    run.SaveValues();
    if (run.SendCommandTrans(175, 1) == EndRun) return;  // linearisation "manual"
    if (run.SendCommandTrans(174, 1) == EndRun) return;  // reads parLinearisation back

    if (run.GetInt("parLinearisation") == kLinearisationManual) {
        if (WriteAcceptedTable(run) == EndRun) return;
    } else {
        // The device refused manual table input: no point is written.
        run.AssignLong("StatusCallback_StdLin", kInvalid);
        run.SaveValues();
    }
}

void AbortWriteTableToDevice(MethodRun& run) {
    run.AssignInt("StatusCallback_StdLin", kInvalid);
    run.AssignInt("ProgressCallback_StdLin", 0);
    run.SaveValues();
}

void CopyLocalToDeviceCustomerUnit(MethodRun& run) {
    run.AssignVariable("parCustomerUnit", "parLocalCustomerUnit_StdLin");
    run.SaveValues();
}

void CustomerUnitCopyLocalToDevice(MethodRun& run) {
    run.AssignVariable("parLocalCustomerUnit_StdLin", "parCustomerUnit");
    run.SaveValues();
}

}  // namespace dd::method_bodies
