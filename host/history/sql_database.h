#pragma once

// What the history needs of a database, whichever it is: statements with
// numbered parameters (?1, ?2, ...), transactions that write, and the
// steps of its schema in that database's own words.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace dd::host {

using SqlValue = std::variant<std::string, std::int64_t>;

struct SqlResult {
    std::vector<std::vector<std::string>> rows;  // every column as text
    std::int64_t changed = 0;                    // rows an INSERT, UPDATE or DELETE touched
};

class SqlDatabase {
public:
    virtual ~SqlDatabase() = default;

    // One statement. A HistoryError when it fails.
    virtual SqlResult Run(std::string_view sql, const std::vector<SqlValue>& parameters = {}) = 0;
    // Statements without parameters, separated by semicolons.
    virtual void RunScript(const char* sql) = 0;
    // Begins a transaction that will write: other writers wait for its end.
    virtual void BeginWrite() = 0;
    // Within a transaction: nobody else changes the schema until it ends.
    virtual void LockSchema() = 0;
    // Step N of the schema brings version N-1 to N.
    virtual std::span<const char* const> Migrations() const = 0;
    // The database as messages name it (no password).
    virtual const std::string& Name() const = 0;
};

// A file, made when missing.
std::unique_ptr<SqlDatabase> OpenSqliteDatabase(const std::string& path);
// A server, by a libpq connection URI (postgresql://...).
std::unique_ptr<SqlDatabase> OpenPostgresqlDatabase(const std::string& uri);

}  // namespace dd::host
