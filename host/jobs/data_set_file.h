#pragma once

// A data set as a file: the device it came from, when it was taken and the
// value of every variable, as JSON:
//   {"format":"ddhost-dataset","version":2,
//    "device":{"manufacturer":227,"deviceType":93,"deviceRevision":2,"deviceId":661443,
//              "deviceName":"Velomir M / KVT 2xx / V2.00"},
//    "time":"2026-12-12T23:59:00Z",
//    "values":{"parEmptyCalibration":10.0,"parTankShape":0,"tag":"VELOMIR ",...},
//    "host":{"IsOnline":1,"LEInputLevelManual_1_0":0.0,...}}
// "values" holds what the device holds (its parameters and the HART
// variables), "host" what the host keeps for itself (the host-local
// variables: method state, the table points of its linearisation support).
// Names come in natural order ("_1_2" before "_1_10"). A real that is
// exactly a single-precision float (every real the device has) is written
// in the shortest text that reads back to that float ("0.3"), and such a
// text is read as that float again; any other real in the shortest text of
// its double.
// Version 1, with everything under "values", is read as well. Readers get
// one map of every value whichever layout the file has.
// Files are written as OutputFile writes them: atomically, through links,
// keeping the mode, never over what is not a regular writable file.

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/core/natural_order.h"
#include "model/variant.h"

namespace dd::host {

class DataSetFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DeviceIdentity {
    std::int64_t manufacturer = 0;
    std::int64_t deviceType = 0;
    std::int64_t deviceRevision = 0;
    std::int64_t deviceId = 0;
    std::string deviceName;
};

// Every value of a data set by name, in natural order.
using DataSetValues = std::map<std::string, Variant, NaturalOrder>;
// Names of a data set's values, in the same order.
using DataSetNames = std::set<std::string, NaturalOrder>;

struct DataSetFile {
    DeviceIdentity device;
    std::string time;  // UTC, ISO 8601
    DataSetValues values;
    // The names among `values` that the host keeps for itself, written
    // under "host"; whoever takes a data set fills it (see HostLocalNames
    // in host/jobs/data_set_diff.h).
    DataSetNames hostLocal;
};

// The device this description is for.
DeviceIdentity DescribedDevice();

// The current UTC time in ISO 8601.
std::string UtcNow();

// A text that is not UTF-8 is written with U+FFFD in place of its stray
// bytes (see host/jobs/json_text.h); TextsNotUtf8 names such values beforehand.
// One value of a file: a whole number, a real, a text or a Boolean. From a
// file, a whole number beyond the signed 64-bit range is held as a real, a
// real as RealFromFile takes it; a value of another kind raises
// DataSetFileError ("values.NAME is ...").
nlohmann::ordered_json ValueToJson(const Variant& value);
Variant ValueFromJson(const std::string& name, const nlohmann::json& json);

// A real as a file holds it: the float's shortest text when the value is
// exactly a float, else the double's shortest text.
std::string RealText(double value);
// The real a number of a file names: the float whose shortest text reads
// back to this very number ("0.3" is 0.3f), else the number itself.
double RealFromFile(double number);

std::string FormatDataSetFile(const DataSetFile& file);
std::vector<std::string> TextsNotUtf8(const DataSetFile& file);
// Raises DataSetFileError naming what is wrong: not JSON, not a data set,
// a value that is neither number nor text.
DataSetFile ParseDataSetFile(const std::string& text);

void WriteDataSetFile(const std::string& path, const DataSetFile& file);
// Raises DataSetFileError for a missing or unreadable file as well.
DataSetFile ReadDataSetFile(const std::string& path);

// Whether a data set was taken from a device of this description (same
// manufacturer, device type and device revision).
bool SameDeviceKind(const DeviceIdentity& a, const DeviceIdentity& b);

// "manufacturer 227, device type 93, device revision 2"
std::string DescribeKind(const DeviceIdentity& device);

// Raises DataSetFileError when the data set comes from another kind of
// device than the one this description is for.
void RequireDescribedDevice(const DataSetFile& file);

}  // namespace dd::host
