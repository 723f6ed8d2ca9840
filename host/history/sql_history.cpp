// The history's rules, the same for every database: what a device, an
// upload and a check are, how each is written in one transaction, and how
// the schema is brought up to date one step at a time.

#include <functional>

#include "host/history/history_store.h"
#include "host/history/sql_database.h"

namespace dd::host {
namespace {

// SqlResult carries columns as text, so ids, counts and versions are turned back into numbers
// here.
std::int64_t Number(const std::string& text) { return std::stoll(text); }

// Writes go through InTransaction; reads are single statements outside one. The SQL is shared by
// both databases, which differ only behind SqlDatabase.
class SqlHistory final : public HistoryStore {
public:
    explicit SqlHistory(std::unique_ptr<SqlDatabase> database) : db_(std::move(database)) {
        try {
            // Migrating in the constructor means that no other method meets an older schema.
            Migrate();
        } catch (const HistoryError& error) {
            throw HistoryError(db_->Name() + ": " + error.what());
        }
    }

    std::int64_t Record(const std::string& uniqueId, const std::string& tag, const std::string& link,
                        const DataSetFile& dataSet) override {
        // Formatted before the transaction begins, so the write lock is not held meanwhile and a
        // failure here leaves nothing to roll back.
        const std::string text = FormatDataSetFile(dataSet);
        std::int64_t id = 0;
        InTransaction([&] { id = Insert({uniqueId, tag, link, &dataSet}, text); });
        return id;
    }

    // One transaction for all, each upload within a savepoint of its own:
    // one that fails is taken back alone, the others stay.
    std::vector<StoreOutcome> RecordEach(const std::vector<UploadToStore>& uploads) override {
        std::vector<std::string> texts;
        texts.reserve(uploads.size());
        for (const auto& upload : uploads) texts.push_back(FormatDataSetFile(*upload.dataSet));
        // Sized up front so that outcome i belongs to upload i; an id left at 0 means not stored.
        std::vector<StoreOutcome> outcomes(uploads.size());
        InTransaction([&] {
            for (std::size_t i = 0; i < uploads.size(); ++i) {
                // With three uploads of which the second fails, the outcomes are an id, then 0
                // with the reason, then another id. An exception other than HistoryError, or a
                // failed COMMIT, leaves InTransaction and undoes the whole batch.
                db_->RunScript("SAVEPOINT upload");
                try {
                    outcomes[i].id = Insert(uploads[i], texts[i]);
                } catch (const HistoryError& error) {
                    outcomes[i] = {0, error.what()};
                    // PostgreSQL refuses further statements after an error until this rollback.
                    // ROLLBACK TO keeps the savepoint itself, so the RELEASE below is needed on
                    // both paths before the name is used again.
                    db_->RunScript("ROLLBACK TO upload");
                }
                db_->RunScript("RELEASE upload");
            }
        });
        return outcomes;
    }

    void RecordCheck(const std::string& uniqueId, const std::string& link, const std::string& time) override {
        InTransaction([&] {
            // max() without GROUP BY yields one row even for a device with no uploads, holding
            // NULL. HAVING drops that row, so nothing is inserted, changed is 0 and the caller
            // gets the error below.
            const auto check = db_->Run(
                "INSERT INTO checks (upload, time, link) SELECT max(uploads.id), ?2, ?3 FROM uploads "
                "JOIN devices ON devices.id = uploads.device WHERE unique_id = ?1 "
                "HAVING max(uploads.id) IS NOT NULL",
                {uniqueId, time, link});
            if (check.changed != 1) throw HistoryError("no upload of " + uniqueId + " to check against");
        });
    }

    int ChecksSinceUpload(const std::string& uniqueId) override {
        // Checks hang on an upload, so a new upload starts the count at 0 again. For an unknown
        // device the subquery is NULL, which equals nothing, and the count is 0 as well.
        const auto count = db_->Run(
            "SELECT count(*) FROM checks WHERE upload = (SELECT max(uploads.id) FROM uploads "
            "JOIN devices ON devices.id = uploads.device WHERE unique_id = ?1)",
            {uniqueId});
        return static_cast<int>(Number(count.rows.at(0).at(0)));
    }

    // The argument is upper-cased to match a unique id, so 1a2b finds 1A2B, while tags keep their
    // case and only lose trailing spaces. UNION removes duplicates, so a device matching both ways
    // is listed once.
    std::vector<StoredUpload> Uploads(const std::string& uniqueIdOrTag) override {
        // The devices first (a few rows each), then their uploads by index:
        // never a pass over every stored data set.
        return Rows(db_->Run("SELECT uploads.id, unique_id, tag, time, link FROM uploads "
                             "JOIN devices ON devices.id = uploads.device "
                             "WHERE uploads.device IN (SELECT id FROM devices WHERE unique_id = upper(?1) "
                             "UNION SELECT id FROM devices WHERE rtrim(tag) = rtrim(?1)) ORDER BY uploads.id",
                             {uniqueIdOrTag}));
    }

    std::optional<StoredUpload> LastUpload(const std::string& uniqueId) override {
        // The newest is the one with the highest id, whatever its time says.
        auto last =
            Rows(db_->Run("SELECT uploads.id, unique_id, tag, time, link FROM uploads "
                          "JOIN devices ON devices.id = uploads.device "
                          "WHERE unique_id = ?1 ORDER BY uploads.id DESC LIMIT 1",
                          {uniqueId}));
        if (last.empty()) return std::nullopt;
        return std::move(last.front());
    }

    std::vector<StoredUpload> Latest() override {
        // A device without uploads has no row here, since the join needs one.
        return Rows(db_->Run("SELECT uploads.id, unique_id, tag, time, link FROM uploads "
                             "JOIN devices ON devices.id = uploads.device "
                             "WHERE uploads.id = (SELECT max(id) FROM uploads AS later "
                             "WHERE later.device = devices.id) ORDER BY unique_id"));
    }

    DataSetFile Load(std::int64_t upload) override {
        const auto found = db_->Run("SELECT data_set FROM uploads WHERE id = ?1", {upload});
        if (found.rows.empty()) throw HistoryError(db_->Name() + ": no upload " + std::to_string(upload));
        // A stored text that no longer parses is reported as a HistoryError naming the upload, so
        // callers handle one error type.
        try {
            return ParseDataSetFile(found.rows[0][0]);
        } catch (const DataSetFileError& error) {
            throw HistoryError(db_->Name() + ": upload " + std::to_string(upload) + ": " + error.what());
        }
    }

private:
    // The device's row (made or its tag brought up to date) and the upload's;
    // within a transaction.
    std::int64_t Insert(const UploadToStore& upload, const std::string& text) {
        const DataSetFile& dataSet = *upload.dataSet;
        // For a known device only the tag changes; manufacturer, type and device id stay as first
        // stored. The tag lives on the device, so after uploads tagged A and then B, both are
        // listed with B.
        db_->Run(
            "INSERT INTO devices (unique_id, manufacturer, device_type, device_id, tag) "
            "VALUES (?1, ?2, ?3, ?4, ?5) "
            "ON CONFLICT (unique_id) DO UPDATE SET tag = excluded.tag",
            {upload.uniqueId, dataSet.device.manufacturer, dataSet.device.deviceType, dataSet.device.deviceId,
             upload.tag});
        // The device's row id is looked up by unique_id, which works alike for a row just made and
        // one already there.
        const auto stored = db_->Run(
            "INSERT INTO uploads (device, time, link, data_set) "
            "SELECT id, ?2, ?3, ?4 FROM devices WHERE unique_id = ?1 RETURNING id",
            {upload.uniqueId, dataSet.time, upload.link, text});
        if (stored.rows.size() != 1) throw HistoryError("the upload of " + upload.uniqueId + " was not stored");
        return Number(stored.rows[0][0]);
    }

    static std::vector<StoredUpload> Rows(const SqlResult& result) {
        std::vector<StoredUpload> rows;
        // The SELECTs that end here must name their columns in the order of StoredUpload's fields:
        // id, unique_id, tag, time, link.
        for (const auto& row : result.rows) rows.push_back({Number(row[0]), row[1], row[2], row[3], row[4]});
        return rows;
    }

    void InTransaction(const std::function<void()>& work) {
        // Outside the try: if the transaction never began, there is none to roll back. COMMIT is
        // inside, so a failed commit is rolled back too.
        db_->BeginWrite();
        try {
            work();
            db_->RunScript("COMMIT");
        } catch (...) {
            try {
                db_->RunScript("ROLLBACK");
            } catch (const HistoryError&) {
                // the transaction is gone with the connection; the first error tells why
            }
            throw;
        }
    }

    // Brings the schema to the newest version, one step per transaction.
    void Migrate() {
        const auto steps = db_->Migrations();
        // A new database with two steps takes three passes: version 0 to 1, 1 to 2, then one that
        // finds 2 and stops. Being stopped between passes leaves a valid older version to go on
        // from.
        for (;;) {
            bool done = false;
            InTransaction([&] {
                // Locked before the version is read, so that two processes opening the store
                // cannot both run the same step.
                db_->LockSchema();
                db_->RunScript("CREATE TABLE IF NOT EXISTS history_schema (version INTEGER NOT NULL)");
                auto version = db_->Run("SELECT version FROM history_schema");
                if (version.rows.empty()) {
                    db_->Run("INSERT INTO history_schema (version) VALUES (0)");
                    version.rows.push_back({"0"});
                }
                const auto at = Number(version.rows[0][0]);
                if (at > static_cast<std::int64_t>(steps.size())) {
                    throw HistoryError("a history of schema version " + std::to_string(at) +
                                       ", newer than this ddhost knows (" + std::to_string(steps.size()) + ")");
                }
                if (at == static_cast<std::int64_t>(steps.size())) {
                    done = true;
                    // Leaves only the lambda; InTransaction still commits, and the loop ends on
                    // done.
                    return;
                }
                // Index at holds the step from version at to at + 1. The new version is written in
                // the same transaction, so step and number stand or fall together.
                db_->RunScript(steps[static_cast<std::size_t>(at)]);
                db_->Run("UPDATE history_schema SET version = ?1", {at + 1});
            });
            if (done) return;
        }
    }

    std::unique_ptr<SqlDatabase> db_;
};

// rfind from position 0 tests only the start of the text; whatever lacks either prefix is taken as
// a file path.
bool IsPostgresqlUri(const std::string& where) {
    return where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0;
}

}  // namespace

std::unique_ptr<HistoryStore> OpenHistory(const std::string& where) {
    return std::make_unique<SqlHistory>(IsPostgresqlUri(where) ? OpenPostgresqlDatabase(where)
                                                               : OpenSqliteDatabase(where));
}

}  // namespace dd::host
