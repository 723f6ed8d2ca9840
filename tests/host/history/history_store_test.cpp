// The history of uploads in its SQLite file: uploads come back whole and in
// order, by unique id or tag; the schema is made once and a newer one is
// refused; a write that fails leaves nothing half-stored.

#include "host/history/history_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/support/temporary_folder.h"

namespace dd::host {
namespace {

DataSetFile DataSet(std::int64_t deviceId, const std::string& time, double empty) {
    DataSetFile file;
    file.device = {227, 93, 2, deviceId, "Velomir M / KVT 2xx / V2.00"};
    file.time = time;
    file.values["parEmptyCalibration"] = Variant(empty);
    file.values["tag"] = Variant(std::string("LT-001  "));
    return file;
}

// Runs one statement on the file behind the store's back.
void Sql(const std::string& path, const char* statement) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, statement, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

class History : public ::testing::Test {
protected:
    testing::TemporaryFolder folder;
    const std::string path = folder.File("history.db");
};

TEST_F(History, UploadsComeBackWholeAndInOrderByUniqueIdOrTag) {
    {
        const auto store = OpenHistory(path);
        store->Record("235D0A17C3", "LT-001", "hart-ip://gw-1", DataSet(0x0A17C3, "2026-12-01T00:00:00Z", 10.0));
        store->Record("235D0A17C4", "LT-002", "hart-ip://gw-1", DataSet(0x0A17C4, "2026-12-01T00:00:01Z", 20.0));
        store->Record("235D0A17C3", "LT-001", "serial:/dev/ttyS0", DataSet(0x0A17C3, "2026-12-02T00:00:00Z", 11.5));
    }
    const auto store = OpenHistory(path);  // opened again: nothing is made twice
    for (const std::string key : {"235D0A17C3", "235d0a17c3", "LT-001"}) {
        const auto uploads = store->Uploads(key);
        ASSERT_EQ(uploads.size(), 2u) << key;
        EXPECT_EQ(uploads[0].time, "2026-12-01T00:00:00Z");
        EXPECT_EQ(uploads[1].link, "serial:/dev/ttyS0");
        EXPECT_EQ(store->Load(uploads[1].id).values.at("parEmptyCalibration").ToReal(), 11.5);
    }
    EXPECT_TRUE(store->Uploads("LT-999").empty());
    const auto latest = store->Latest();
    ASSERT_EQ(latest.size(), 2u);
    EXPECT_EQ(latest[0].uniqueId, "235D0A17C3");
    EXPECT_EQ(latest[0].time, "2026-12-02T00:00:00Z");
    EXPECT_THROW(store->Load(99), HistoryError);
}

TEST_F(History, AHistoryOfANewerSchemaOrNoHistoryAtAllIsRefused) {
    OpenHistory(path);
    Sql(path, "UPDATE history_schema SET version = 99");
    try {
        OpenHistory(path);
        ADD_FAILURE() << "a newer schema was taken";
    } catch (const HistoryError& error) {
        EXPECT_NE(std::string(error.what()).find("schema version 99, newer than this ddhost knows"), std::string::npos)
            << error.what();
    }
    const std::string notADatabase = folder.File("notes.txt");
    FILE* file = std::fopen(notADatabase.c_str(), "w");
    std::fputs("these are notes, not a database, and long enough to be read as a header", file);
    std::fclose(file);
    EXPECT_THROW(OpenHistory(notADatabase), HistoryError);
    EXPECT_THROW(OpenHistory(folder.File("missing-folder/history.db")), HistoryError);
}

// A write that fails halfway (here: the uploads table refuses it) rolls back
// the device it had already written: the store holds nothing of it.
TEST_F(History, AFailedWriteLeavesNothingHalfStored) {
    const auto store = OpenHistory(path);
    Sql(path, "CREATE TRIGGER refuse BEFORE INSERT ON uploads BEGIN SELECT RAISE(ABORT, 'disk says no'); END");
    EXPECT_THROW(store->Record("235D0A17C3", "LT-001", "sim", DataSet(0x0A17C3, "2026-12-01T00:00:00Z", 10.0)),
                 HistoryError);
    Sql(path, "DROP TRIGGER refuse");
    EXPECT_TRUE(store->Latest().empty());
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM devices", -1, &count, nullptr);
    sqlite3_step(count);
    EXPECT_EQ(sqlite3_column_int(count, 0), 0) << "the device row went with the failed upload";
    sqlite3_finalize(count);
    sqlite3_close(db);
}

// A history written by the first schema (no checks yet) is brought up to
// date when opened, its uploads kept; checks then count from the device's
// last upload on.
TEST_F(History, AnOlderSchemaIsBroughtUpToDateAndChecksCountFromTheLastUpload) {
    Sql(path,
        "CREATE TABLE history_schema (version INTEGER NOT NULL); INSERT INTO history_schema VALUES (1);"
        "CREATE TABLE devices (id INTEGER PRIMARY KEY, unique_id TEXT NOT NULL UNIQUE, manufacturer INTEGER NOT NULL,"
        " device_type INTEGER NOT NULL, device_id INTEGER NOT NULL, tag TEXT NOT NULL DEFAULT '');"
        "CREATE TABLE uploads (id INTEGER PRIMARY KEY, device INTEGER NOT NULL REFERENCES devices(id),"
        " time TEXT NOT NULL, link TEXT NOT NULL, data_set TEXT NOT NULL);"
        "CREATE INDEX uploads_by_device ON uploads(device, id);");
    {
        // Stored by the first schema's writer: a device and one upload.
        const auto store = OpenHistory(path);
        store->Record("235D0A17C3", "LT-001", "sim", DataSet(0x0A17C3, "2026-12-01T00:00:00Z", 10.0));
    }
    const auto store = OpenHistory(path);
    EXPECT_EQ(store->Uploads("235D0A17C3").size(), 1u);
    EXPECT_EQ(store->ChecksSinceUpload("235D0A17C3"), 0);
    store->RecordCheck("235D0A17C3", "sim", "2026-12-02T00:00:00Z");
    store->RecordCheck("235D0A17C3", "sim", "2026-12-03T00:00:00Z");
    EXPECT_EQ(store->ChecksSinceUpload("235D0A17C3"), 2);
    store->Record("235D0A17C3", "LT-001", "sim", DataSet(0x0A17C3, "2026-12-04T00:00:00Z", 10.0));
    EXPECT_EQ(store->ChecksSinceUpload("235D0A17C3"), 0) << "a new upload starts the count again";
    EXPECT_THROW(store->RecordCheck("235D0A17C4", "sim", "2026-12-04T00:00:00Z"), HistoryError)
        << "nothing to check a device against that was never uploaded";
}

}  // namespace
}  // namespace dd::host
