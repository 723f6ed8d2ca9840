#pragma once

// The history of uploads: each upload stored whole with its time, the
// device's identity and the link it came through, so that what a device
// held at any time can be read back and two uploads compared. Every write
// is one transaction: a run stopped at any moment leaves every stored
// upload whole. The schema carries its version and is brought up to date
// when a store is opened; a store written by a newer ddhost is refused.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/jobs/data_set_file.h"

namespace dd::host {

class HistoryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct StoredUpload {
    std::int64_t id = 0;
    std::string uniqueId;  // the device's 5-byte unique address, 10 hex digits
    std::string tag;
    std::string time;  // UTC, ISO 8601, as the data set has it
    std::string link;  // the --device it came through
};

class HistoryStore {
public:
    virtual ~HistoryStore() = default;

    // Stores one upload; its id.
    virtual std::int64_t Record(const std::string& uniqueId, const std::string& tag, const std::string& link,
                                const DataSetFile& dataSet) = 0;
    // A check that found the device unchanged without uploading it.
    virtual void RecordCheck(const std::string& uniqueId, const std::string& link, const std::string& time) = 0;
    // The checks of the device since its last upload.
    virtual int ChecksSinceUpload(const std::string& uniqueId) = 0;
    // The uploads of the device with this unique id or tag, oldest first.
    virtual std::vector<StoredUpload> Uploads(const std::string& uniqueIdOrTag) = 0;
    // The last upload of every device, by unique id.
    virtual std::vector<StoredUpload> Latest() = 0;
    // An upload's data set; a HistoryError when there is no such upload.
    virtual DataSetFile Load(std::int64_t upload) = 0;
};

// The store at `where`: a PostgreSQL server for a postgresql:// URI (libpq's
// form), else a file (SQLite), made when missing. A HistoryError
// naming it when it cannot be opened, is no history or is of a newer schema.
std::unique_ptr<HistoryStore> OpenHistory(const std::string& where);

}  // namespace dd::host
