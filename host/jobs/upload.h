#pragma once

// The upload of a device's whole data set into the host, framed as the
// description expects: identification, the methods __ZEB__init_upload and
// __ZEB__pre_upload, every read of the upload plan that they did not
// already do (with the pre-read and post-read actions of the variables each
// reply brings), then __ZEB__post_upload.
//
// The data set that results holds every variable of the upload list and
// every other variable the host's data set holds a value for: what the
// device's replies brought (listed or brought along in the same reply) and
// what the methods assigned. Variables never set are left out; they read
// as 0. A listed variable nobody set (a host-local one no method fills)
// is written with that 0, so the file always has the whole list.

#include <cstddef>
#include <string>
#include <vector>

#include "host/jobs/data_set_file.h"
#include "host/jobs/transfer.h"

namespace dd::host {

class ReferenceHost;
class DeviceConnection;

struct UploadReport {
    DataSetFile dataSet;
    TransferFigures figures;
    int stepsPlanned = 0;
    int stepsSent = 0;  // the rest came with identification and the methods
    std::vector<std::string> methodsRun;
};

// The least this device's commands allow for reading the upload list: every
// step of the upload plan once, each request and reply at the device's long
// address with five preambles, laid out as the component describes the
// command for the step. Sets the index variables on the way and puts their
// values back.
struct WireCost {
    int transactions = 0;
    std::size_t bytes = 0;
    double Seconds() const;
};
WireCost LeastUploadCost(ReferenceHost& host);

// Uploads from a connection that has not been identified yet. Raises
// TransferInterrupted or TransferError; the host's data set then holds
// whatever came so far.
UploadReport Upload(ReferenceHost& host, DeviceConnection& connection, const TransferControl& control = {});

// Uploads, then writes the data set to `path` through a temporary file and
// a rename. When the upload fails or is stopped, or the file cannot be
// written, the file at `path` stays as it was.
UploadReport UploadToFile(ReferenceHost& host, DeviceConnection& connection, const std::string& path,
                          const TransferControl& control = {});

// The device this data set came from, as its identification reported it.
DeviceIdentity IdentifiedDevice(ReferenceHost& host);

}  // namespace dd::host
