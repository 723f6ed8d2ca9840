#pragma once

// The bodies of the description's methods, one function per method.

#include "component/methods/method_run.h"

namespace dd::method_bodies {

// Upload and download hooks of the host.
void InitUpload(MethodRun& run);
void PreUpload(MethodRun& run);
void PostUpload(MethodRun& run);
void InitDownload(MethodRun& run);
void PreDownload(MethodRun& run);
void PostDownload(MethodRun& run);

// Linearisation table transfer and the customer-unit copies.
void ReadTableFromDevice(MethodRun& run);
void AbortReadTableFromDevice(MethodRun& run);
void WriteTableToDevice(MethodRun& run);
void AbortWriteTableToDevice(MethodRun& run);
void CopyLocalToDeviceCustomerUnit(MethodRun& run);
void CustomerUnitCopyLocalToDevice(MethodRun& run);

// Parameter and unit synchronisation.
void AddressPostEditAction(MethodRun& run);
void TagPostEditAction(MethodRun& run);
void SyncOperationCodeOffP(MethodRun& run);
void SyncProcessConditionToOutputDamping(MethodRun& run);
void DistanceUnitOffline(MethodRun& run);
void SetIsOnline(MethodRun& run);
void ReadMaxDist(MethodRun& run);
void DistanceUnitPreEdit(MethodRun& run);
void DistanceUnitPostEdit(MethodRun& run);
void AbsMaxMessDistSpecialRecalc(MethodRun& run);
void LevelUllageModePostEditOffline(MethodRun& run);
void StartMappingRecordPostRead(MethodRun& run);
void TagNumberPostEditAction(MethodRun& run);
void OperationCodeOffPPostEdit(MethodRun& run);

// Device service methods.
void ResetConfigChangedFlag(MethodRun& run);
void RestartDevice(MethodRun& run);
void ResetConfigChangedFlagQuietly(MethodRun& run);

}  // namespace dd::method_bodies
