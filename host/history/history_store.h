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

// An upload to store, as Record takes it, and what became of it.
struct UploadToStore {
    std::string uniqueId;
    std::string tag;
    std::string link;
    const DataSetFile* dataSet = nullptr;
};
struct StoreOutcome {
    std::int64_t id = 0;  // 0: not stored
    std::string error;    // why not
};

class HistoryStore {
public:
    virtual ~HistoryStore() = default;

    // Stores one upload; its id.
    virtual std::int64_t Record(const std::string& uniqueId, const std::string& tag, const std::string& link,
                                const DataSetFile& dataSet) = 0;
    // Stores several uploads, each whole or not at all as Record would, in
    // their order; an upload that cannot be stored has its reason and keeps
    // none of the others from being stored. A store may write them all in
    // one transaction, with one write to the disc for all of them; what
    // fails that whole write is thrown, and then none of them is stored.
    virtual std::vector<StoreOutcome> RecordEach(const std::vector<UploadToStore>& uploads) {
        std::vector<StoreOutcome> outcomes;
        outcomes.reserve(uploads.size());
        for (const auto& upload : uploads) {
            try {
                outcomes.push_back({Record(upload.uniqueId, upload.tag, upload.link, *upload.dataSet), {}});
            } catch (const HistoryError& error) {
                outcomes.push_back({0, error.what()});
            }
        }
        return outcomes;
    }
    // A check that found the device unchanged without uploading it.
    virtual void RecordCheck(const std::string& uniqueId, const std::string& link, const std::string& time) = 0;
    // The checks of the device since its last upload.
    virtual int ChecksSinceUpload(const std::string& uniqueId) = 0;
    // The uploads of the device with this unique id or tag, oldest first.
    virtual std::vector<StoredUpload> Uploads(const std::string& uniqueIdOrTag) = 0;
    // The last upload of the device with this unique id (never a tag),
    // found by the id's index however many devices the history holds.
    virtual std::optional<StoredUpload> LastUpload(const std::string& uniqueId) = 0;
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
