#pragma once

// A schema of the running test's own, empty, on the PostgreSQL server that
// the test scripts start and name in DD_TEST_POSTGRESQL; its URI puts the
// schema first on the search path of every connection made with it.

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace dd::testing {

class PostgresqlSchema {
public:
    // The server's URI; nothing when the tests run without one.
    static std::optional<std::string> Server() {
        const char* server = std::getenv("DD_TEST_POSTGRESQL");
        if (!server || !*server) return std::nullopt;
        return std::string(server);
    }

    explicit PostgresqlSchema(const std::string& server) : name_(NameOfTest()) {
        uri_ = server + "?options=-csearch_path%3D" + name_;
        Run(server, "DROP SCHEMA IF EXISTS " + name_ + " CASCADE; CREATE SCHEMA " + name_);
    }

    const std::string& Uri() const { return uri_; }

    // Runs statements in the schema; the first value of the last one's
    // result, if it gave rows.
    std::string Run(const std::string& statements) const { return Run(uri_, statements); }

private:
    // The test's suite and name, as an identifier PostgreSQL keeps whole
    // (at most 63 characters).
    static std::string NameOfTest() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("t_") + test->test_suite_name() + "_" + test->name();
        for (auto& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '_';
        }
        if (name.size() > 63) {
            const auto digest = std::hash<std::string>{}(name) % 1'000'000'000'000'000;
            name = name.substr(0, 47) + "_" + std::to_string(digest);
        }
        return name;
    }

    static std::string Run(const std::string& uri, const std::string& statements) {
        PGconn* connection = PQconnectdb(uri.c_str());
        EXPECT_EQ(PQstatus(connection), CONNECTION_OK) << PQerrorMessage(connection);
        PQsetNoticeProcessor(connection, [](void*, const char*) {}, nullptr);
        PGresult* result = PQexec(connection, statements.c_str());
        const auto status = PQresultStatus(result);
        EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) << PQresultErrorMessage(result);
        std::string value = status == PGRES_TUPLES_OK && PQntuples(result) > 0 ? PQgetvalue(result, 0, 0) : "";
        PQclear(result);
        PQfinish(connection);
        return value;
    }

    std::string name_;
    std::string uri_;
};

}  // namespace dd::testing
