// ddhost fleet and history against simulators in processes of their own: a
// gateway with three transmitters and a multidrop loop of two, with device
// ids of their own, and a link where nobody listens.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include "tests/support/ddhost_in_process.h"
#include "tests/support/postgresql_schema.h"
#include "tests/support/simulator_process.h"
#include "tests/support/temporary_folder.h"

namespace dd::testing {
namespace {

using Json = nlohmann::json;

TEST(Fleet, UploadsEveryDeviceBehindGatewaysAndLoopsAndKeepsTheirHistory) {
    Simulator gateway({"--gateway", "--devices", "3", "--device-id", "4096"});
    Simulator loop({"--devices", "2", "--device-id", "8192"});
    ASSERT_TRUE(gateway.serving()) << gateway.Errors();
    ASSERT_TRUE(loop.serving()) << loop.Errors();
    TemporaryFolder folder;
    const std::string db = " --db " + folder.File("plant.db");
    // TCP to a port nobody listens on: refused at once.
    const std::string nobody = "hart-ip://127.0.0.1:1?transport=tcp";

    // The loop comes from an inventory, with the plant's name for it.
    const std::string inventory = folder.File("plant.txt");
    std::ofstream(inventory) << "# the test plant\nloop-7 " << loop.Device() << "\n";
    const auto first = RunDdhostHere("fleet upload --device " + gateway.Device() + " --inventory " + inventory +
                                         " --device " + nobody + db,
                                     ErrorStream::Keep);
    EXPECT_EQ(first.exitCode, 1) << "one link was unreachable\n" << first.err;
    const Json summary = Json::parse(first.out);
    EXPECT_EQ(summary["uploaded"], 5) << first.out;
    EXPECT_EQ(summary["unreachable"], 1);
    std::set<std::string> ids;
    for (const auto& device : summary["devices"]) {
        if (device["outcome"] == "uploaded") ids.insert(device["uniqueId"].get<std::string>());
        EXPECT_EQ(device.value("linkName", ""), device["link"] == loop.Device() ? "loop-7" : "") << device.dump();
        if (device["outcome"] == "unreachable") {
            EXPECT_EQ(device["link"], nobody);
        }
    }
    EXPECT_EQ(ids, (std::set<std::string>{"235D001000", "235D001001", "235D001002", "235D002000", "235D002001"}));
    EXPECT_NE(first.err.find("fleet: [5/5] "), std::string::npos) << "each device said as it is done\n" << first.err;

    // One device changes; the next run finds it and the others unchanged.
    const auto set = RunDdhostHere("set parOperationCode=412 parEmptyCalibration=12.5 --yes --device " +
                                       gateway.Device() + "?id=235D001001",
                                   ErrorStream::Merge);
    ASSERT_EQ(set.exitCode, 0) << set.out;
    const auto second = RunDdhostHere("fleet upload --device " + gateway.Device() + db, ErrorStream::Keep);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    const Json again = Json::parse(second.out);
    EXPECT_EQ(again["uploaded"], 1) << second.out;
    EXPECT_EQ(again["unchanged"], 2);

    // The changed device says so in its status; the others are clear. One
    // device at a time through the gateway: the workers waiting for the
    // gateway take their turn one after the other, and all end.
    const auto status =
        RunDdhostHere("fleet status --jobs 3 --per-gateway 1 --device " + gateway.Device(), ErrorStream::Keep);
    EXPECT_EQ(status.exitCode, 1) << "a device reports a problem\n" << status.err;
    const Json statuses = Json::parse(status.out);
    EXPECT_EQ(statuses["clear"], 2) << status.out;
    EXPECT_EQ(statuses["problems"], 1);
    for (const auto& device : statuses["devices"]) {
        if (device["outcome"] != "problems") continue;
        EXPECT_EQ(device["uniqueId"], "235D001001");
        EXPECT_NE(device["reason"].get<std::string>().find("configuration"), std::string::npos) << device.dump();
    }

    const auto drift = RunDdhostHere("fleet drift" + db);
    ASSERT_EQ(drift.exitCode, 0);
    const Json drifted = Json::parse(drift.out);
    EXPECT_EQ(drifted["drifted"], 1) << drift.out;
    for (const auto& device : drifted["devices"]) {
        if (device["uniqueId"] != "235D001001") continue;
        std::set<std::string> changed;
        for (const auto& each : device["changes"]["differences"]) changed.insert(each["variable"].get<std::string>());
        EXPECT_EQ(changed, (std::set<std::string>{"parEmptyCalibration", "parOperationCode"})) << device.dump();
    }

    const auto history = RunDdhostHere("history 235D001001" + db);
    ASSERT_EQ(history.exitCode, 0);
    const Json uploads = Json::parse(history.out)["uploads"];
    ASSERT_EQ(uploads.size(), 2u) << history.out;
    EXPECT_EQ(uploads[0]["link"], gateway.Device());
    const auto compared = RunDdhostHere("history 235D001001" + db + " --from " +
                                        std::to_string(uploads[0]["upload"].get<int>()));
    EXPECT_EQ(Json::parse(compared.out)["differences"].size(), 2u) << compared.out;
    EXPECT_EQ(RunDdhostHere("history LT-999" + db).exitCode, 1) << "no such device";
}

// With --changed-only a device whose configuration changed flag is clear
// costs its identification alone; one that changed is uploaded (and its
// flag reset); every --full-every Nth run uploads all the same.
// The history in a SQLite file or on a PostgreSQL server alike.
class FleetHistory : public ::testing::TestWithParam<bool> {
protected:
    // The --db of the test: a file, or an empty schema on the server.
    std::string Db() {
        if (!GetParam()) return folder.File("plant.db");
        schema.emplace(*PostgresqlSchema::Server());
        return schema->Uri();
    }
    void SetUp() override {
        if (GetParam() && !PostgresqlSchema::Server()) GTEST_SKIP() << "DD_TEST_POSTGRESQL names no server";
    }

    TemporaryFolder folder;
    std::optional<PostgresqlSchema> schema;
};

INSTANTIATE_TEST_SUITE_P(Databases, FleetHistory, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Postgresql" : "Sqlite"; });

TEST_P(FleetHistory, ChangedOnlyChecksUnchangedDevicesWithAFewTransactions) {
    Simulator gateway({"--gateway", "--devices", "2", "--device-id", "12288"});
    ASSERT_TRUE(gateway.serving()) << gateway.Errors();
    const std::string run = "fleet upload --changed-only --full-every 3 --device " + gateway.Device() + " --db " + Db();
    struct Outcomes {
        std::map<std::string, std::string> outcome;  // by unique id
        std::map<std::string, int> transactions;
    };
    const auto upload = [&] {
        const auto result = RunDdhostHere(run);
        EXPECT_EQ(result.exitCode, 0) << result.out;
        Outcomes outcomes;
        const Json summary = Json::parse(result.out);
        for (const auto& device : summary["devices"]) {
            const auto id = device["uniqueId"].get<std::string>();
            outcomes.outcome[id] = device["outcome"];
            outcomes.transactions[id] = device.value("transactions", 0);
        }
        return outcomes;
    };
    const std::string first = "235D003000";
    const std::string second = "235D003001";

    const auto full = upload();
    EXPECT_EQ(full.outcome.at(first), "uploaded");
    EXPECT_GT(full.transactions.at(first), 100);

    const auto checked = upload();
    EXPECT_EQ(checked.outcome.at(first), "unchanged");
    EXPECT_LE(checked.transactions.at(first) * 50, full.transactions.at(first)) << "under 1/50 of an upload";

    const auto set = RunDdhostHere("set parOperationCode=412 parEmptyCalibration=9 --yes --device " +
                                       gateway.Device() + "?id=" + second,
                                   ErrorStream::Merge);
    ASSERT_EQ(set.exitCode, 0) << set.out;
    const auto afterChange = upload();
    EXPECT_EQ(afterChange.outcome.at(second), "uploaded") << "its flag says it changed";
    EXPECT_LE(afterChange.transactions.at(first), 2) << "the other is still only checked";

    const auto due = upload();  // the first's third run since its upload
    EXPECT_GT(due.transactions.at(first), 100) << "--full-every 3: uploaded in full";
    EXPECT_EQ(due.outcome.at(first), "unchanged") << "nothing differs from the stored upload";
    EXPECT_LE(due.transactions.at(second), 2) << "the second was uploaded one run ago and its flag reset";
}

// A malformed link among several is refused before any is searched, as a
// usage error (exit code 2), wherever it is given.
TEST(Fleet, AMalformedLinkAmongSeveralIsRefusedBeforeAnyIsSearched) {
    TemporaryFolder folder;
    const std::string inventory = folder.File("plant.txt");
    std::ofstream(inventory) << "north hart-ip://127.0.0.1:1\nsouth hart-ip://127.0.0.1:\n";
    const std::string runs[] = {
        "fleet upload --device hart-ip://127.0.0.1:1 --device hart-ip://127.0.0.1: --db " + folder.File("a.db"),
        "fleet status --inventory " + inventory,
        "fleet upload --device sim --device serial: --db " + folder.File("b.db"),
    };
    for (const auto& run : runs) {
        const auto result = RunDdhostHere(run, ErrorStream::Merge);
        EXPECT_EQ(result.exitCode, 2) << run << "\n" << result.out;
        EXPECT_EQ(result.out.find("unreachable"), std::string::npos) << "nothing searched\n" << result.out;
    }
}

}  // namespace
}  // namespace dd::testing
