// The history in one SQLite file: WAL journal, so that readers go on while
// a run writes; each write one IMMEDIATE transaction; other processes wait
// for the file's lock up to a few seconds.

#include <sqlite3.h>

#include <array>
#include <map>
#include <memory>
#include <mutex>

#include "host/history/history_store.h"
#include "host/history/sql_database.h"

namespace dd::host {
namespace {

// SQLite retries a locked file for up to ten seconds before a call fails with SQLITE_BUSY, which
// reaches the caller as a HistoryError.
constexpr int kBusyMilliseconds = 10000;

// The order is part of the meaning: the checks table of the second step refers to the uploads
// table that the first step makes.
constexpr std::array<const char*, 2> kSqliteMigrations{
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

// A prepared statement, kept by its database for the next run of the same
// text; a run binds its parameters and leaves it reset for the next.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql) : db_(db) {
        if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement_,
                               nullptr) != SQLITE_OK) {
            Fail("cannot prepare");
        }
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    SqlResult Run(const std::vector<SqlValue>& parameters) {
        struct Reset {
            sqlite3_stmt* statement;
            ~Reset() {
                sqlite3_reset(statement);
                sqlite3_clear_bindings(statement);
            }
        } reset{statement_};
        for (std::size_t i = 0; i < parameters.size(); ++i) Bind(static_cast<int>(i + 1), parameters[i]);
        SqlResult result;
        while (Step()) result.rows.push_back(Row());
        result.changed = sqlite3_changes64(db_);
        return result;
    }

private:
    void Bind(int at, const SqlValue& value) {
        if (const auto* text = std::get_if<std::string>(&value)) {
            sqlite3_bind_text(statement_, at, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(statement_, at, std::get<std::int64_t>(value));
        }
    }

    // True while there is a row to read.
    bool Step() {
        const int status = sqlite3_step(statement_);
        if (status == SQLITE_ROW) return true;
        if (status != SQLITE_DONE) Fail("cannot run");
        return false;
    }

    std::vector<std::string> Row() {
        std::vector<std::string> row;
        const int columns = sqlite3_column_count(statement_);
        for (int column = 0; column < columns; ++column) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
            row.emplace_back(text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)))
                                  : "");
        }
        return row;
    }

    [[noreturn]] void Fail(const char* what) {
        throw HistoryError(std::string("history: ") + what + ": " + sqlite3_errmsg(db_));
    }

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

class SqliteDatabase final : public SqlDatabase {
public:
    explicit SqliteDatabase(const std::string& path) : name_(path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                            nullptr) != SQLITE_OK) {
            const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            throw HistoryError("cannot open the history " + path + ": " + message);
        }
        sqlite3_busy_timeout(db_, kBusyMilliseconds);
        try {
            RunScript("PRAGMA foreign_keys = ON");
            RunScript("PRAGMA journal_mode = WAL");
        } catch (const HistoryError& error) {
            sqlite3_close(db_);
            throw HistoryError(path + ": " + error.what());
        }
    }
    ~SqliteDatabase() override {
        statements_.clear();  // finalized before the connection closes
        sqlite3_close(db_);
    }
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // The history's statements are a handful of texts, each prepared once.
    SqlResult Run(std::string_view sql, const std::vector<SqlValue>& parameters) override {
        std::lock_guard lock(statementsInUse_);
        auto found = statements_.find(sql);
        if (found == statements_.end()) {
            found = statements_.emplace(std::string(sql), std::make_unique<Statement>(db_, sql)).first;
        }
        return found->second->Run(parameters);
    }

    // Takes several statements separated by semicolons, without parameters, and drops their rows.
    // It stops at the first failure; what ran before stays unless a surrounding transaction is
    // rolled back.
    void RunScript(const char* sql) override {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            const std::string text = message ? message : sqlite3_errmsg(db_);
            sqlite3_free(message);
            throw HistoryError(text);
        }
    }

    // IMMEDIATE takes the file's write lock at once, schema changes included.
    void BeginWrite() override { RunScript("BEGIN IMMEDIATE"); }
    // Empty because the lock taken by BeginWrite covers the schema as well. Outside such a
    // transaction this call protects nothing.
    void LockSchema() override {}
    std::span<const char* const> Migrations() const override { return kSqliteMigrations; }
    const std::string& Name() const override { return name_; }

private:
    std::string name_;
    sqlite3* db_ = nullptr;
    std::mutex statementsInUse_;
    std::map<std::string, std::unique_ptr<Statement>, std::less<>> statements_;
};

}  // namespace

std::unique_ptr<SqlDatabase> OpenSqliteDatabase(const std::string& path) {
    return std::make_unique<SqliteDatabase>(path);
}

}  // namespace dd::host
