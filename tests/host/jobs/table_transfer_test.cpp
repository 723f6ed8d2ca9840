// The linearisation table between host and simulated transmitter, through
// the description's own methods.

#include "host/jobs/table_transfer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <csignal>
#include <atomic>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "device/device_state.h"
#include "device/simulated_link.h"
#include "host/core/reference_host.h"
#include "host/jobs/online_session.h"
#include "host/jobs/plausibility.h"
#include "tests/links/served_device.h"
#include "tests/support/ddhost_process.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/variant_printer.h"

namespace dd::host {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Points are numbered from 0 to 31 in names and results, while progress counts from 1 to 32.
constexpr int kPoints = 32;

// These names are the keys everywhere: in the device's memory, in the host's values and in the
// "host" part of the JSON file. The number is the point's own, counted from 0.
std::string Level(int n) { return "LEInputLevelManual_1_" + std::to_string(n); }
std::string Volume(int n) { return "LE_InputVolume_1_" + std::to_string(n); }

device::DeviceOptions QuietClock() {
    device::DeviceOptions options;
    options.trafficMovesClock = false;
    return options;
}

// Runs host and simulated device in one process, so a test can look into the device's memory
// directly and compare it with what went over the link. The callbacks record transactions, status
// names and progress for the checks.
class TableTransfer : public ::testing::Test {
protected:
    // Members are initialised in the order of their declaration, so sim has to stand before
    // session, which is built from it. Both hold the same device, which is how memory() sees what
    // the session writes.
    TableTransfer() : sim(std::make_shared<device::SimulatedLink>(QuietClock())), session(sim) {
        session.Connect();
        // Installed after Connect, so the traffic of connecting is not recorded. Each entry reads
        // command/transaction, as in "175/2", with a dash when the command has no transaction
        // number.
        session.master().onTransaction = [this](const host::TransactionRecord& record) {
            sent.push_back(std::to_string(record.command) + "/" +
                           (record.transaction ? std::to_string(*record.transaction) : std::string("-")));
            // Called after the record is stored, so a test can change the device between two steps
            // of a method. An empty function is skipped.
            if (afterEachTransaction) afterEachTransaction(record);
        };
        events.status = [this](std::int64_t, const std::string& name) { statusNames.push_back(name); };
        events.progress = [this](int point, int points) {
            progress.push_back(std::to_string(point) + "/" + std::to_string(points));
        };
    }

    ReferenceHost& host() { return session.host(); }
    // Direct access that sends nothing, so preparing and checking the device leaves the list of
    // transactions alone.
    device::DeviceMemory& memory() { return sim->device().memory(); }

    void FillDevice(double levelStep, double volumeStep) {
        for (int n = 0; n < kPoints; ++n) {
            // Rounded to single precision, the form in which the value travels and is compared
            // later. A step such as 0.1 would otherwise differ from what a read brings back.
            memory().Set(Level(n), static_cast<double>(static_cast<float>(n * levelStep)));
            memory().Set(Volume(n), static_cast<double>(static_cast<float>(n * volumeStep)));
        }
    }

    // The host's side of a transfer, as LoadTable takes it. The values stay double here, so tests
    // use steps like 0.5 and 125 that a single float holds exactly.
    std::map<std::string, Variant> Table(double levelStep, double volumeStep) const {
        std::map<std::string, Variant> table;
        for (int n = 0; n < kPoints; ++n) {
            table[Level(n)] = Variant(n * levelStep);
            table[Volume(n)] = Variant(n * volumeStep);
        }
        return table;
    }

    std::vector<std::string> ProgressFromOneTo32() const {
        std::vector<std::string> expected;
        for (int n = 1; n <= kPoints; ++n) expected.push_back(std::to_string(n) + "/32");
        return expected;
    }

    int Sent(const std::string& what) const { return static_cast<int>(std::count(sent.begin(), sent.end(), what)); }

    std::shared_ptr<device::SimulatedLink> sim;
    OnlineSession session;
    TableTransferEvents events;
    std::vector<std::string> sent;
    std::vector<std::string> statusNames;
    std::vector<std::string> progress;
    // Stays empty unless a test sets it to make the device behave differently in the middle of a
    // method.
    std::function<void(const host::TransactionRecord&)> afterEachTransaction;
};

TEST_F(TableTransfer, ReadBringsEveryPointAsTheDeviceHoldsIt) {
    FillDevice(0.25, 10.5);
    // Leaves just the traffic of the read itself for the counts below.
    sent.clear();
    const auto result = ReadTable(host(), session.link(), events);

    EXPECT_TRUE(result.completed) << result.refusal;
    // The numbers match the names two lines on: 0 is IDLE, 7 ENTRY_READ_TABLE and 8
    // EXIT_READ_TABLE.
    EXPECT_THAT(result.statuses, ElementsAre(0, 7, 8));
    EXPECT_EQ(result.status, "EXIT_READ_TABLE");
    EXPECT_THAT(statusNames, ElementsAre("IDLE", "ENTRY_READ_TABLE", "EXIT_READ_TABLE"));
    EXPECT_EQ(progress, ProgressFromOneTo32());
    EXPECT_EQ(Sent("174/1"), 1);
    EXPECT_EQ(Sent("174/2"), kPoints);
    // One 174/1 to begin and 32 times 174/2, one for each point, make 33. The total rules out
    // retries and other commands in between.
    EXPECT_EQ(sent.size(), 33u);
    ASSERT_EQ(result.points.size(), static_cast<std::size_t>(kPoints));
    for (int n = 0; n < kPoints; ++n) {
        EXPECT_EQ(result.points[n].point, n);
        EXPECT_EQ(result.points[n].level, memory().Get(Level(n))) << n;
        EXPECT_EQ(result.points[n].volume, memory().Get(Volume(n))) << n;
        // The read also fills the host's own values and not just the returned points, so later
        // steps on the host see the new table.
        EXPECT_EQ(host().values().Get(Level(n)), memory().Get(Level(n))) << n;
    }
}

TEST_F(TableTransfer, WritePutsThePointsIntoTheDeviceAndSwitchesTheTableOn) {
    // The code that unlocks the device, the same number the command line passes with --unlock.
    // Without it the write is refused, as a later test shows.
    memory().Set("parOperationCode", 412);
    memory().Set("parCustomerUnit", 41);  // litres
    // Loading fills the host and returns the problems it found, so an empty list means that the
    // table was taken. The device changes first with WriteTable.
    ASSERT_THAT(LoadTable(host(), session.reader(), Table(0.5, 125.0)), ::testing::IsEmpty());
    sent.clear();
    const auto result = WriteTable(host(), session.link(), events);

    EXPECT_TRUE(result.completed) << result.refusal;
    // The path of a full write, from idle to the last status. The refused write in the next test
    // leaves it after 9.
    EXPECT_THAT(result.statuses, ElementsAre(0, 9, 19, 20, 10));
    EXPECT_EQ(progress, ProgressFromOneTo32()) << "points as they go, whatever count the method keeps";
    EXPECT_EQ(Sent("175/2"), kPoints);
    for (int n = 0; n < kPoints; ++n) {
        // n times 0.5 and n times 125 are exact in a single float, so nothing is lost on the way
        // and the values can be compared directly.
        EXPECT_DOUBLE_EQ(memory().Real(Level(n)), n * 0.5) << n;
        EXPECT_DOUBLE_EQ(memory().Real(Volume(n)), n * 125.0) << n;
    }
    EXPECT_EQ(memory().Integer("parLinearisation"), 4) << "table on";
    EXPECT_EQ(memory().Integer("parCustomerUnit"), 41) << "the device's own unit went back";
}

TEST_F(TableTransfer, DeviceThatDoesNotTakeAManualTableKeepsItsPoints) {
    memory().Set("parOperationCode", 412);
    FillDevice(1.0, 1.0);
    // This device acknowledges the switch to manual input but stays linear.
    afterEachTransaction = [this](const host::TransactionRecord& record) {
        // Runs after each transaction of command 175. As soon as the method has set 241, the value
        // is put back to 0, so the method finds the device linear when it looks again.
        if (record.command == 175 && memory().Integer("parLinearisation") == 241) memory().Set("parLinearisation", 0);
    };
    ASSERT_THAT(LoadTable(host(), session.reader(), Table(0.5, 2.0)), ::testing::IsEmpty());
    sent.clear();
    const auto result = WriteTable(host(), session.link(), events);

    EXPECT_FALSE(result.completed);
    // The method ends with 21 in place of 19, before any point is sent. That is why no 175/2 is
    // counted and no progress is reported.
    EXPECT_THAT(result.statuses, ElementsAre(0, 9, 21));
    EXPECT_EQ(result.status, "INVALID");
    EXPECT_THAT(result.refusal, HasSubstr("does not accept a manual table"));
    EXPECT_EQ(Sent("175/2"), 0);
    EXPECT_TRUE(progress.empty());
    // The old step of 1.0 is still there: point 31 reads 31 and not the 15.5 of the loaded table.
    for (int n = 0; n < kPoints; ++n) EXPECT_DOUBLE_EQ(memory().Real(Level(n)), n * 1.0) << n;
}

// No operation code is set here, so the device is locked from the start. Loading still succeeds
// because it does not write to the device; the refusal comes with the write and carries the
// device's own words.
TEST_F(TableTransfer, LockedDeviceRefusalCarriesTheResponseCodeText) {
    FillDevice(1.0, 1.0);
    ASSERT_THAT(LoadTable(host(), session.reader(), Table(0.5, 2.0)), ::testing::IsEmpty());
    const auto result = WriteTable(host(), session.link(), events);

    EXPECT_FALSE(result.completed);
    EXPECT_EQ(result.status, "INVALID");
    EXPECT_THAT(result.refusal, HasSubstr("response code 16: Access restricted"));
    for (int n = 0; n < kPoints; ++n) EXPECT_DOUBLE_EQ(memory().Real(Level(n)), n * 1.0) << n;
}

TEST_F(TableTransfer, TableWithAMissingOrOutOfRangePointIsNotLoaded) {
    memory().Set("parOperationCode", 412);
    // Starts from a good table and breaks three points in different ways, so each message can be
    // tied to one cause.
    auto table = Table(0.5, 2.0);
    table[Level(7)] = Variant(40000.0);  // above the largest level a table takes
    table.erase(Volume(30));
    table[Volume(3)] = Variant("lots");
    std::vector<std::string> refusals;
    for (const auto& problem : LoadTable(host(), session.reader(), table)) refusals.push_back(problem.text);
    // The problems come in the order of the points, 3, 7, 30, and not in the order in which the
    // table was broken. All are gathered in one pass instead of stopping at the first.
    EXPECT_THAT(refusals, ElementsAre(HasSubstr("point 3: 'lots' is not a number"),
                                      HasSubstr("point 7: 40000 is above the maximum 37000"),
                                      HasSubstr("point 30: no value for LE_InputVolume_1_30")));
    // Level 1 was good and would be 0.5 had it been taken. The 0.0 shows that one bad point holds
    // back the good ones too.
    EXPECT_EQ(host().values().Get(Level(1)).ToReal(), 0.0) << "nothing of the table reached the host";
}

// The command line: status names and plain progress lines on standard
// error when it is not a terminal, the table as JSON, a refusal as a
// message and exit code 1.
using dd::testing::ErrorStream;
using dd::testing::RunDdhostProcess;

TEST(DdhostTable, ReadShowsStatusAndProgressAndPrintsTheTable) {
    const auto shown = RunDdhostProcess("table read --device sim", ErrorStream::Merge);
    ASSERT_EQ(shown.exitCode, 0) << shown.out;
    // Matched as one string across line breaks, which also proves that nothing is printed between
    // the status and the first points.
    EXPECT_THAT(shown.out, HasSubstr("status ENTRY_READ_TABLE (7)\npoint 1/32\npoint 2/32\n"));
    EXPECT_THAT(shown.out, HasSubstr("point 32/32\nstatus EXIT_READ_TABLE (8)\n"));

    // Run again without Merge, because status and progress lines in the output would keep it from
    // parsing as JSON.
    const auto printed = RunDdhostProcess("table read --device sim --device-set LE_InputVolume_1_31=77.5");
    ASSERT_EQ(printed.exitCode, 0);
    const auto json = nlohmann::json::parse(printed.out);
    EXPECT_EQ(json["status"], "EXIT_READ_TABLE");
    ASSERT_EQ(json["points"].size(), 32u);
    // The array is indexed from 0 like the points, so the last element is point 31, the one set on
    // the command line.
    EXPECT_EQ(json["points"][31]["point"], 31);
    EXPECT_EQ(json["points"][31]["volume"], 77.5);
}

TEST(DdhostTable, WriteFromAFileAndItsRefusals) {
    dd::testing::TemporaryFolder folder;
    const std::string file = folder.File("table.json");
    // A table read from the device serves as the template, so the file has the right form and
    // device and the test changes nothing but levels.
    ASSERT_EQ(RunDdhostProcess("table read --device sim --out " + file).exitCode, 0);
    auto json = nlohmann::json::parse(dd::testing::ReadAll(file));
    // The write takes its values from "host", so the change is made there and not in "points".
    for (int n = 0; n < kPoints; ++n) json["host"][Level(n)] = n * 0.5;
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before ddhost opens it.
    std::ofstream(file) << json.dump();

    const auto locked = RunDdhostProcess("table write --device sim --in " + file, ErrorStream::Merge);
    EXPECT_EQ(locked.exitCode, 1);
    EXPECT_THAT(locked.out, HasSubstr("the table was not written: the device refused: command 175 answered "
                                      "response code 16: Access restricted"));

    const auto written = RunDdhostProcess("table write --device sim --unlock 412 --in " + file);
    ASSERT_EQ(written.exitCode, 0);
    const auto table = nlohmann::json::parse(written.out);
    EXPECT_EQ(table["status"], "EXIT_WRITE_TABLE");
    // Point 5 was set to 5 times 0.5.
    EXPECT_EQ(table["points"][5]["level"], 2.5);

    // One level is spoiled in a table that was accepted a moment ago, so the refusal can come from
    // nothing else.
    json["host"][Level(2)] = 40000.0;
    std::ofstream(file) << json.dump();
    const auto refused = RunDdhostProcess("table write --device sim --unlock 412 --in " + file, ErrorStream::Merge);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_THAT(refused.out, HasSubstr("point 2: 40000 is above the maximum"));
    EXPECT_THAT(refused.out, ::testing::Not(HasSubstr("status")));  // the method never ran

    const auto missing =
        RunDdhostProcess("table write --device sim --in " + folder.File("none.json"), ErrorStream::Merge);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_THAT(missing.out, HasSubstr("none.json"));
}

// A table kept as CSV in feet goes into a device that measures in metres
// converted, and says so; the table read back as CSV names its units.
TEST(DdhostTable, ACsvTableInOtherUnitsIsConvertedAndSaid) {
    dd::testing::TemporaryFolder folder;
    const std::string file = folder.File("feet.csv");
    // The header carries the units in brackets, and this is where the conversion takes its "ft"
    // from.
    std::string csv = "point,level [ft],volume [%]\n";
    // Levels run from 0 to 310 ft and volumes from 0 to 93 percent, both rising throughout.
    for (int n = 0; n < kPoints; ++n) csv += std::to_string(n) + "," + std::to_string(n * 10) + "," + std::to_string(n * 3) + "\n";
    std::ofstream(file) << csv;

    // Keep holds standard error apart from standard output: the note on the conversion is looked
    // for in one, and the other has to parse as JSON.
    const auto written =
        dd::testing::RunDdhost({"table", "write", "--device", "sim", "--unlock", "412", "--in", file}, ErrorStream::Keep);
    ASSERT_EQ(written.exitCode, 0) << written.err;
    EXPECT_THAT(written.err, HasSubstr("feet.csv: levels from ft to m (the device's unit)"));
    const auto table = nlohmann::json::parse(written.out);
    EXPECT_EQ(table["points"][1]["level"], 3.048);  // 10 ft, the shortest text of the single float
    EXPECT_EQ(table["points"][1]["volume"], 3.0);

    // This run starts from a fresh simulated device: point 1 reads 0 again and not the 3.048
    // written above. The 0.806 comes out as typed, without the extra digits of its single float.
    const auto read = RunDdhostProcess("table read --device sim --csv --device-set LE_InputVolume_1_2=0.806");
    ASSERT_EQ(read.exitCode, 0);
    EXPECT_THAT(read.out, ::testing::StartsWith("point,level [m],volume [%]\n0,0,0\n1,0,0\n2,0,0.806\n"));
}

// Ctrl-C between two points of a table write: the write goes on to its
// last point, so that the device holds the whole new table and not a curve
// half new and half old, and ddhost ends with 130. The signal goes while
// ddhost waits for the device's reply to a write past point 10.
TEST(DdhostTable, CtrlCInTheMiddleOfAWriteFinishesTheTableAndEndsWith130) {
    // A device that lives in the test and is reached over TCP. Its memory outlasts each ddhost
    // process, so it can be watched during the write and checked afterwards.
    dd::testing::ServedDevice served;
    dd::testing::TemporaryFolder folder;
    const std::string file = folder.File("table.json");
    ASSERT_EQ(dd::testing::RunDdhost({"table", "read", "--device", served.Address("tcp"), "--out", file}).exitCode,
              0);
    // The 0.25 keeps each new level away from the plain multiples of 0.5, and point 0 away from
    // zero. The results, such as 5.25 for point 10, are exact in a single float, so they can be
    // compared with == and !=.
    const auto newLevel = [](int n) { return n * 0.5 + 0.25; };
    auto json = nlohmann::json::parse(dd::testing::ReadAll(file));
    for (int n = 0; n < kPoints; ++n) json["host"][Level(n)] = newLevel(n);
    std::ofstream(file) << json.dump();

    // Shared between the thread that answers ddhost and the test's own, hence atomic. It stays at
    // -1 until the process id is known.
    std::atomic<pid_t> child{-1};
    bool signalled = false;
    served.beforeAnswer = [&](int) {
        // The device's memory is the clock here: once level 10 has its new value, the write is
        // under way and has points left. The flag keeps it to one signal.
        if (signalled || served.device().memory().Real(Level(10)) != newLevel(10)) return;
        while (child.load() <= 0) std::this_thread::yield();  // ddhost is running: it sent this frame
        ::kill(child.load(), SIGINT);
        signalled = true;
    };
    dd::testing::RunningDdhost ddhost(
        {"table", "write", "--device", served.Address("tcp"), "--unlock", "412", "--in", file});
    ASSERT_TRUE(ddhost.started());
    // Releases the callback if it is already waiting for the id.
    child = ddhost.pid();
    const auto output = ddhost.Finish();
    // Stopped before the checks, which read the flag and the memory that the callback uses as
    // well.
    served.Stop();

    EXPECT_TRUE(signalled);
    // The usual code for a program ended by SIGINT, 128 plus 2, although the table was written in
    // full.
    EXPECT_EQ(output.exitCode, 130) << output.err;
    EXPECT_THAT(output.err, HasSubstr("Ctrl-C: the write goes on to its last point"));
    EXPECT_THAT(output.err, HasSubstr("the device holds the whole new table"));
    // The result is printed as after an undisturbed write, so a script can still read it.
    EXPECT_EQ(nlohmann::json::parse(output.out)["status"], "EXIT_WRITE_TABLE");
    for (int n = 0; n < kPoints; ++n) EXPECT_EQ(served.device().memory().Real(Level(n)), newLevel(n)) << "point " << n;
}

// What the device says of a table it takes but measures with only in part.
struct TableShape {
    // Becomes the name of the test, so it has to be unique and made of letters and digits.
    const char* name;
    std::vector<std::pair<double, double>> points;  // the leading points; the rest are zero
    std::vector<std::string> warnings;              // a part of each warning, in order
};

class TablePlausibility : public ::testing::TestWithParam<TableShape> {};

TEST_P(TablePlausibility, WarnsAsTheDeviceReports) {
    // The warnings come from the points and the catalogue alone, so the host needs no device or
    // session.
    ReferenceHost host;
    host.RegisterCatalogue();
    std::vector<TablePointValues> points;
    for (int n = 0; n < kPoints; ++n) {
        const auto& given = GetParam().points;
        // Points beyond the given ones are filled with zeros up to 32, which is how an unused rest
        // looks to the device.
        const auto point =
            n < static_cast<int>(given.size()) ? given[static_cast<std::size_t>(n)] : std::pair<double, double>{0, 0};
        // The reference is good until the next emplace_back, so it is not kept beyond this turn of
        // the loop.
        auto& added = points.emplace_back();
        added.point = n;
        added.level = Variant(point.first);
        added.volume = Variant(point.second);
    }
    const auto warnings = TableWarnings(host, points);
    // ASSERT, since the loop below uses the same index on both lists.
    ASSERT_EQ(warnings.size(), GetParam().warnings.size()) << ::testing::PrintToString(warnings);
    for (std::size_t i = 0; i < warnings.size(); ++i) EXPECT_THAT(warnings[i], HasSubstr(GetParam().warnings[i]));
}

// Two shapes mark the border: a fall from level 3 to nothing but zeros is an unused rest and gives
// no warning, while a fall from 3 to 2 with a 4 after it does. Falling volumes are judged apart,
// and that warning says nothing about points being left out.
INSTANTIATE_TEST_SUITE_P(
    Shapes, TablePlausibility,
    ::testing::Values(
        TableShape{"RisingThenUnused", {{0, 0}, {1, 10}, {2, 20}, {3, 25}}, {}},
        TableShape{"EveryPointRising",
                   [] {
                       // Filled in a lambda called on the spot, so that all 32 points rise and no
                       // zeros follow: a full table must not be taken for one that falls at its
                       // end.
                       std::vector<std::pair<double, double>> all;
                       for (int n = 0; n < kPoints; ++n) all.emplace_back(n, 2 * n);
                       return all;
                   }(),
                   {}},
        TableShape{"Empty", {}, {"fewer than two points from point 0; the device reports this as \"W611 less than 2"}},
        TableShape{"LevelFallsWithPointsAfterIt",
                   {{0, 0}, {1, 10}, {3, 30}, {2, 20}, {4, 40}},
                   {"point 3: the level 2 does not rise above that of point 2 (3), so the device uses only points 0 "
                    "to 2; the device reports this as \"W601 linearisation ch1 curve not monotone\""}},
        TableShape{"VolumeFalls",
                   {{0, 0}, {1, 10}, {2, 5}},
                   {"point 2: the volume 5 falls below that of point 1 (10); the device reports this as \"W601"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DdhostTable, AMissingPointIsNamedAndACurveThatIsNotMonotoneIsWarnedAbout) {
    dd::testing::TemporaryFolder folder;
    const std::string file = folder.File("table.json");
    ASSERT_EQ(RunDdhostProcess("table read --device sim --out " + file).exitCode, 0);
    auto json = nlohmann::json::parse(dd::testing::ReadAll(file));
    for (int n = 0; n < 6; ++n) json["host"][Level(n)] = n * 0.5;
    // The levels now run 0, 0.5, 1, 0.2, 2, 2.5, so point 3 lies below point 2 and points follow
    // it.
    json["host"][Level(3)] = 0.2;
    std::ofstream(file) << json.dump();
    const auto written = RunDdhostProcess("table write --device sim --unlock 412 --in " + file, ErrorStream::Merge);
    // A warning does not stop the write or change the exit code, unlike a missing or out-of-range
    // value.
    EXPECT_EQ(written.exitCode, 0) << "the device takes it: " << written.out;
    EXPECT_THAT(written.out, HasSubstr("ddhost table: warning: point 3: the level 0.2 does not rise above that of "
                                       "point 2 (1), so the device uses only points 0 to 2"));
    const auto printed = RunDdhostProcess("table write --device sim --unlock 412 --in " + file);
    // The same warning is also part of the JSON for programs to read. The zeros after point 5 add
    // none of their own.
    EXPECT_EQ(nlohmann::json::parse(printed.out)["warnings"].size(), 1u);

    // Removing the key is not the same as a zero: zero is a value the device takes, a missing one
    // refuses the table.
    json["host"].erase(Volume(7));
    std::ofstream(file) << json.dump();
    const auto missing = RunDdhostProcess("table write --device sim --unlock 412 --in " + file, ErrorStream::Merge);
    EXPECT_EQ(missing.exitCode, 1);
    // The message begins with the file's name, so the user knows where to look. The count after it
    // covers the missing value and not the curve that is still not monotone.
    EXPECT_THAT(missing.out, HasSubstr(file + ": point 7: no value for LE_InputVolume_1_7\n"));
    EXPECT_THAT(missing.out, HasSubstr("the table was not written (1 problem)"));
}

}  // namespace
}  // namespace dd::host
