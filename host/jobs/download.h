#pragma once

// The download of a data set into the device, framed as the description
// expects: identification, __ZEB__init_download and __ZEB__pre_download,
// each followed by the verdict __ZEB__abort_process (anything but 0 refuses
// the download and nothing is written), the writable device parameters of
// the data set one by one with command 175, then __ZEB__post_download.
//
// Which parameters are written: the device parameters (the elements of
// "variable_array_val") that the data set holds, taken in the order of the
// upload list (unit and mode come first there, so that ranges the device
// checks follow them), leaving out
//   - those the upload list marks read-only (among them the unlock
//     parameter, the operating mode and the polling address, which the
//     methods or the user handle on their own), and
//   - those whose handling, computed under the data set's values and the
//     device's lock state after __ZEB__pre_download (the host reads the
//     unlock parameter back once the method has unlocked the device), does
//     not allow writing. A variable whose description gives no handling may
//     be written.
// A parameter the device's lock keeps out (one it would take when opened at
// every level) is read from the device: where the
// device holds another value than the data set, the user's value was not
// written and the report lists it under leftOut.
// Then the standard items of the data set (tag, descriptor, date with
// command 18; message with command 17): read from the device first, and
// written, each command once, where the device holds other values. The
// polling address is not written (the device would leave the address it is
// reached at) and counts as not writable.
// After each write the variable's post-write actions run. A write the
// device refuses is reported and the download goes on with the next one.
//
// The host resets DownloadActive and the verdict to 0 before it starts, so
// that an earlier download that was stopped cannot block this one.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/jobs/data_set_file.h"
#include "host/jobs/transfer.h"

namespace dd::host {

class ReferenceHost;
class DeviceConnection;

struct WriteRefusal {
    std::string variable;
    std::uint8_t responseCode = 0;
    std::string description;  // "response code 16 (Access restricted)"
};

// A value of the data set the download did not write although the device
// holds another one.
struct LeftOut {
    std::string variable;
    Variant value;        // in the data set
    Variant deviceValue;  // what the device holds
};

struct DownloadReport {
    bool refused = false;      // the verdict stopped it before anything was written
    std::int64_t verdict = 0;  // __ZEB__abort_process after the last method that ran
    std::string verdictText;   // its English description; empty for 0
    std::string refusedAfter;  // the method after which the verdict was read
    std::vector<std::string> written;
    std::vector<std::string> notWritable;    // device parameters of the data set left alone
    std::vector<LeftOut> leftOut;            // those of them whose value differs from the device's
    std::optional<std::int64_t> unlockCode;  // the device's unlock parameter read back after __ZEB__pre_download
    std::vector<WriteRefusal> refusedByDevice;
    TransferFigures figures;
    std::vector<std::string> methodsRun;
};

// One thing wrong with a value of a data set: the variable, the value the
// file holds and, for a person, what is wrong and what is allowed.
struct DataSetProblem {
    std::string variable;
    Variant value;
    std::string text;     // "parTankShape: '9' is not an entry of parTankShape (entries: ...)"
    std::string refusal;  // the same without the name in front
};

// Every problem of a data set at once; what() lists them all on one line.
class DataSetCheckError : public DataSetFileError {
public:
    explicit DataSetCheckError(std::vector<DataSetProblem> problems);
    const std::vector<DataSetProblem>& problems() const { return problems_; }

private:
    std::vector<DataSetProblem> problems_;
};

// Checks the values of a data set against this description: that every name
// is a variable of the description, and that the value of every variable the
// device holds fits its type and size, is an entry of its enumeration and
// lies in its range (ranges computed under the data set's own values). Puts
// the data set's values into the host (converted where a check converts
// them: an entry's text becomes its value) and returns every problem: names
// that are no variable first, then values, each in the order of the names.
std::vector<DataSetProblem> CheckDataSet(ReferenceHost& host, const DataSetFile& file);

// The device kind (DataSetFileError when it is another), then CheckDataSet:
// DataSetCheckError with every problem when there is any. Leaves the data
// set's values in the host.
void LoadDataSet(ReferenceHost& host, const DataSetFile& file);

// Why __ZEB__pre_download would refuse the data set as locked, for a person:
// its unlock code (parOperationCodeOffP) and where to enter one; none when
// the code opens the device. Lets a tool refuse before anything is sent.
std::optional<std::string> DataSetLockProblem(ReferenceHost& host, const DataSetFile& file);

// Downloads into a connection that has not been identified yet; loads and
// checks the data set first, so that a bad one sends nothing. Raises
// DataSetFileError, TransferInterrupted or TransferError.
DownloadReport Download(ReferenceHost& host, DeviceConnection& connection, const DataSetFile& file,
                        const TransferControl& control = {});

}  // namespace dd::host
