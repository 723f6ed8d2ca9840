#pragma once

// The names of the description that the host's jobs rely on, in one place.
// Menus the component hands out itself (its standard menu places: the
// upload list, the trend) are asked of it through StandardMenu instead.

#include <cstdint>
#include <string>

namespace dd::host {

class ReferenceHost;

namespace names {

// Menu trees.
inline constexpr const char* kOnlineRoot = "root_menu";
// 1 while the host is connected to the device, 0 offline: the description's
// actions do different things in each.
inline constexpr const char* kIsOnline = "IsOnline";
inline constexpr const char* kOfflineRoot = "offline_root_menu";
inline constexpr const char* kDiagnosisMenu = "menu_Diagnosis";

// The methods around an upload and a download, and the download's verdict.
inline constexpr const char* kInitUpload = "__ZEB__init_upload";
inline constexpr const char* kPreUpload = "__ZEB__pre_upload";
inline constexpr const char* kPostUpload = "__ZEB__post_upload";
inline constexpr const char* kInitDownload = "__ZEB__init_download";
inline constexpr const char* kPreDownload = "__ZEB__pre_download";
inline constexpr const char* kPostDownload = "__ZEB__post_download";
inline constexpr const char* kDownloadVerdict = "__ZEB__abort_process";
inline constexpr const char* kDownloadActive = "DownloadActive";
// Name beginnings of methods nobody starts by hand: the transfers' hooks and
// the methods that run when another one aborts. Menus and variables of the
// hook's beginning serve the host framework (its connection settings), not
// a person.
inline constexpr const char* kTransferHookPrefix = "__ZEB__";
inline constexpr const char* kAbortMethodPrefix = "abort_";

// Device parameters and the points of the linearisation table, by index.
inline constexpr const char* kParameterIndex = "variable_array_index";
inline constexpr const char* kParameterArray = "variable_array_val";
inline constexpr const char* kTableIndex = "Lin2index";
inline constexpr const char* kTableLevelArray = "XValue_00_00_com";
inline constexpr const char* kTableVolumeArray = "YValue_00_00_com";

// The linearisation table's methods, the channels they report through, and
// the parameters around the table.
inline constexpr const char* kReadTableMethod = "ReadTableFromDevice_StdLin";
inline constexpr const char* kWriteTableMethod = "WriteTableToDevice_StdLin";
inline constexpr const char* kTableStatus = "StatusCallback_StdLin";
inline constexpr const char* kTableProgress = "ProgressCallback_StdLin";
inline constexpr const char* kLinearisation = "parLinearisation";
inline constexpr const char* kCustomerUnit = "parCustomerUnit";
// The units of the table's columns: levels in the distance unit, volumes in
// the customer unit.
inline constexpr const char* kDistanceUnit = "parDistanceUnit";

// Locks: the unlock code in the device, and the one a data set carries.
inline constexpr const char* kUnlockParameter = "parOperationCode";
inline constexpr const char* kDataSetUnlockCode = "parOperationCodeOffP";

// Calibration, and the device's error memory (present and previous).
inline constexpr const char* kEmptyCalibration = "parEmptyCalibration";
inline constexpr const char* kFullCalibration = "parFullCalibration";
inline constexpr const char* kActualError = "parActualError";
inline constexpr const char* kLastError = "parLastError";

// The universal identity a device answers command 0 and 13 with.
inline constexpr const char* kManufacturer = "manufacturer_id";
inline constexpr const char* kDeviceType = "device_type";
inline constexpr const char* kDeviceId = "device_id";
inline constexpr const char* kTransmitterRevision = "transmitter_revision";
inline constexpr const char* kTag = "tag";
inline constexpr const char* kPollingAddress = "polling_address";

}  // namespace names

// The component's standard menu places the host uses.
enum class StandardMenuPlace : std::int32_t { UploadList = 1, PrintOffline = 2, PrintOnline = 3, Trend = 4 };

// The menu the component names for a standard place.
std::string StandardMenu(ReferenceHost& host, StandardMenuPlace place);

}  // namespace dd::host
