// The history in one SQLite file: WAL journal, so that readers go on while
// a run writes; each write one IMMEDIATE transaction; other processes wait
// for the file's lock up to a few seconds.

#include <sqlite3.h>

#include <array>
#include <functional>

#include "host/history/history_store.h"

namespace dd::host {
namespace {

// The wait for another connection's lock, ten seconds, after which the call fails and Step or
// Execute throws.
constexpr int kBusyMilliseconds = 10000;

// The schema, one step per version: step N brings version N-1 to N.
constexpr std::array<const char*, 2> kMigrations{
    R"(CREATE TABLE devices (
           id INTEGER PRIMARY KEY,
           unique_id TEXT NOT NULL UNIQUE,
           manufacturer INTEGER NOT NULL,
           device_type INTEGER NOT NULL,
           device_id INTEGER NOT NULL,
           tag TEXT NOT NULL DEFAULT '');
       CREATE TABLE uploads (
           id INTEGER PRIMARY KEY,
           device INTEGER NOT NULL REFERENCES devices(id),
           time TEXT NOT NULL,
           link TEXT NOT NULL,
           data_set TEXT NOT NULL);
       CREATE INDEX uploads_by_device ON uploads(device, id);)",
    // Checks that found a device unchanged (fleet upload --changed-only).
    // Each against the upload that was the device's last at the time.
    R"(CREATE TABLE checks (
           id INTEGER PRIMARY KEY,
           upload INTEGER NOT NULL REFERENCES uploads(id),
           time TEXT NOT NULL,
           link TEXT NOT NULL);
       CREATE INDEX checks_by_upload ON checks(upload);)",
};

// One prepared statement, finalized on leaving the scope. Inside InTransaction the statements are
// locals of the work function, so they are gone before COMMIT runs.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        // The -1 reads up to the terminating zero. Only the first statement would be compiled, so
        // scripts of several go through Execute.
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK) Fail("cannot prepare");
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Returns the statement so that binds can be chained up to Step. Positions count from 1, and
    // SQLite copies the text, so a temporary may be passed.
    Statement& Bind(int at, const std::string& text) {
        sqlite3_bind_text(statement_, at, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int at, std::int64_t number) {
        sqlite3_bind_int64(statement_, at, number);
        return *this;
    }
    // True while there is a row to read.
    bool Step() {
        const int status = sqlite3_step(statement_);
        if (status == SQLITE_ROW) return true;
        if (status != SQLITE_DONE) Fail("cannot run");
        return false;
    }
    // Columns count from 0, unlike the positions of Bind. A NULL reads as 0.
    std::int64_t Number(int column) { return sqlite3_column_int64(statement_, column); }
    std::string Text(int column) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        // NULL becomes an empty text. The byte count is asked for after the text, since fetching
        // the text may convert the value and change its length.
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))) : "";
    }

private:
    [[noreturn]] void Fail(const char* what) {
        throw HistoryError(std::string("history: ") + what + ": " + sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

// A history over one connection, whose schema is brought up to date before the constructor
// returns, so the other methods can rely on the newest tables. Writes go through InTransaction;
// each read is a single statement that sees one consistent state.
class SqliteHistory final : public HistoryStore {
public:
    explicit SqliteHistory(const std::string& path) : path_(path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK) {
            // SQLite usually hands out a handle even when opening fails. Its message is copied
            // before the close that frees it.
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw HistoryError("cannot open the history " + path + ": " + message);
        }
        sqlite3_busy_timeout(db_, kBusyMilliseconds);
        try {
            // Off by default in SQLite and kept per connection, so each open must ask for it;
            // inside a transaction it would have no effect.
            Execute("PRAGMA foreign_keys = ON");
            Execute("PRAGMA journal_mode = WAL");
            // Inside the try block, because a failed migration must also close the connection: the
            // destructor does not run for a constructor that throws.
            Migrate();
        } catch (const HistoryError& error) {
            sqlite3_close(db_);
            throw HistoryError(path + ": " + error.what());
        }
    }
    ~SqliteHistory() override { sqlite3_close(db_); }

    std::int64_t Record(const std::string& uniqueId, const std::string& tag, const std::string& link,
                        const DataSetFile& dataSet) override {
        // Formatted before the transaction begins, so the write lock is not held meanwhile and a
        // formatting error leaves nothing to roll back.
        const std::string text = FormatDataSetFile(dataSet);
        std::int64_t id = 0;
        InTransaction([&] {
            // The first upload of a device adds its row. A later one only replaces the tag;
            // manufacturer, type and device id stay as first recorded.
            Statement device(db_,
                             "INSERT INTO devices (unique_id, manufacturer, device_type, device_id, tag) "
                             "VALUES (?1, ?2, ?3, ?4, ?5) "
                             "ON CONFLICT (unique_id) DO UPDATE SET tag = excluded.tag");
            device.Bind(1, uniqueId)
                .Bind(2, dataSet.device.manufacturer)
                .Bind(3, dataSet.device.deviceType)
                .Bind(4, dataSet.device.deviceId)
                .Bind(5, tag)
                .Step();
            // The device's row id is looked up by unique id, because an upsert that took the
            // update path does not set the last insert rowid.
            Statement upload(db_,
                             "INSERT INTO uploads (device, time, link, data_set) "
                             "SELECT id, ?2, ?3, ?4 FROM devices WHERE unique_id = ?1");
            upload.Bind(1, uniqueId).Bind(2, dataSet.time).Bind(3, link).Bind(4, text).Step();
            // Holds the new upload's id only until the next insert on this connection, so it is
            // read right here.
            id = sqlite3_last_insert_rowid(db_);
        });
        return id;
    }

    // Ties the check to the device's newest upload: with uploads 3 and 7 the new row refers to 7.
    void RecordCheck(const std::string& uniqueId, const std::string& link, const std::string& time) override {
        InTransaction([&] {
            // An aggregate without GROUP BY gives one row even when nothing matches, with max as
            // NULL. HAVING drops that row, so an unknown device inserts nothing instead of
            // breaking the NOT NULL rule.
            Statement check(db_,
                            "INSERT INTO checks (upload, time, link) SELECT max(uploads.id), ?2, ?3 FROM uploads "
                            "JOIN devices ON devices.id = uploads.device WHERE unique_id = ?1 "
                            "HAVING max(uploads.id) IS NOT NULL");
            check.Bind(1, uniqueId).Bind(2, time).Bind(3, link).Step();
            // Zero changed rows means the device has no upload. The exception makes InTransaction
            // roll back.
            if (sqlite3_changes(db_) != 1) throw HistoryError("no upload of " + uniqueId + " to check against");
        });
    }

    // Counts only the checks tied to the newest upload, so a new upload starts again from 0. A
    // device without uploads also gives 0, because a comparison with NULL matches no row.
    int ChecksSinceUpload(const std::string& uniqueId) override {
        Statement query(db_,
                        "SELECT count(*) FROM checks WHERE upload = (SELECT max(uploads.id) FROM uploads "
                        "JOIN devices ON devices.id = uploads.device WHERE unique_id = ?1)");
        query.Bind(1, uniqueId);
        // A bare count yields exactly one row, so the result of Step needs no test.
        query.Step();
        return static_cast<int>(query.Number(0));
    }

    // A unique id may be given in lower case, since it is raised to upper case before comparing; a
    // tag must match in case but not in trailing blanks. Several devices can share a tag, and then
    // the uploads of them all come back, oldest id first.
    std::vector<StoredUpload> Uploads(const std::string& uniqueIdOrTag) override {
        Statement query(db_,
                        "SELECT uploads.id, unique_id, tag, time, link FROM uploads "
                        "JOIN devices ON devices.id = uploads.device "
                        "WHERE unique_id = upper(?1) OR rtrim(tag) = rtrim(?1) ORDER BY uploads.id");
        query.Bind(1, uniqueIdOrTag);
        return Rows(query);
    }

    // Newest means the highest upload id, not the latest time text. Devices without an upload do
    // not appear.
    std::vector<StoredUpload> Latest() override {
        Statement query(db_,
                        "SELECT uploads.id, unique_id, tag, time, link FROM uploads "
                        "JOIN devices ON devices.id = uploads.device "
                        "WHERE uploads.id = (SELECT max(id) FROM uploads AS later WHERE later.device = devices.id) "
                        "ORDER BY unique_id");
        return Rows(query);
    }

    // A stored text that no longer parses is reported as a HistoryError with the file and upload
    // number, so callers handle one kind of error.
    DataSetFile Load(std::int64_t upload) override {
        Statement query(db_, "SELECT data_set FROM uploads WHERE id = ?1");
        query.Bind(1, upload);
        if (!query.Step()) throw HistoryError(path_ + ": no upload " + std::to_string(upload));
        try {
            return ParseDataSetFile(query.Text(0));
        } catch (const DataSetFileError& error) {
            throw HistoryError(path_ + ": upload " + std::to_string(upload) + ": " + error.what());
        }
    }

private:
    // Reads columns by position: id, unique id, tag, time, link. The queries in Uploads and Latest
    // must keep this order.
    static std::vector<StoredUpload> Rows(Statement& query) {
        std::vector<StoredUpload> rows;
        while (query.Step()) {
            rows.push_back({query.Number(0), query.Text(1), query.Text(2), query.Text(3), query.Text(4)});
        }
        return rows;
    }

    void Execute(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            // The text is copied before sqlite3_free releases SQLite's own buffer.
            const std::string text = message ? message : sqlite3_errmsg(db_);
            sqlite3_free(message);
            throw HistoryError(text);
        }
    }

    // Commits if the work returns and rolls back if it throws. It cannot be nested, since SQLite
    // refuses a BEGIN inside a transaction.
    void InTransaction(const std::function<void()>& work) {
        // Stands before the try block: when the lock is not obtained there is no transaction to
        // roll back.
        Execute("BEGIN IMMEDIATE");
        try {
            work();
            Execute("COMMIT");
        } catch (...) {
            // Called directly and its result ignored, because some errors have already ended the
            // transaction, and a second exception would hide the first.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    // Brings the schema to the newest version, one step per transaction.
    void Migrate() {
        // Makes sure the version table holds one row, starting at 0. The write lock spans the
        // count and the insert, so two processes opening a new file cannot both add a row.
        InTransaction([&] {
            Execute("CREATE TABLE IF NOT EXISTS history_schema (version INTEGER NOT NULL)");
            Statement count(db_, "SELECT count(*) FROM history_schema");
            count.Step();
            if (count.Number(0) == 0) Execute("INSERT INTO history_schema (version) VALUES (0)");
        });
        // The version is read anew under the lock in each round, as another process may have
        // migrated in between. A new file goes from 0 to 1, then to 2, and the third round finds
        // nothing to do.
        for (;;) {
            bool done = false;
            InTransaction([&] {
                Statement version(db_, "SELECT version FROM history_schema");
                version.Step();
                const auto at = version.Number(0);
                if (at > static_cast<std::int64_t>(kMigrations.size())) {
                    throw HistoryError("a history of schema version " + std::to_string(at) +
                                       ", newer than this ddhost knows (" + std::to_string(kMigrations.size()) + ")");
                }
                if (at == static_cast<std::int64_t>(kMigrations.size())) {
                    done = true;
                    return;
                }
                // The version is also the index of the next step: at version 1, entry 1 adds the
                // checks table. Step and new version commit together, so a failure leaves the old
                // version with its old schema.
                Execute(kMigrations[static_cast<std::size_t>(at)]);
                Statement next(db_, "UPDATE history_schema SET version = ?1");
                next.Bind(1, at + 1).Step();
            });
            if (done) return;
        }
    }

    std::string path_;
    sqlite3* db_ = nullptr;
};

}  // namespace

std::unique_ptr<HistoryStore> OpenHistory(const std::string& where) {
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // Any other text is taken as a file path, and a missing file is created.
    if (where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0) {
        throw HistoryError("--db " + where + ": a PostgreSQL history is not built into this ddhost yet; give a file");
    }
    return std::make_unique<SqliteHistory>(where);
}

}  // namespace dd::host
