/*
 * Runs the ddhost program as a separate process and judges it by exit code and output alone.
 * Commands that succeed print JSON, which is parsed and compared with fixed contents or with the
 * output of another command. Bad input has to end in a single line and a non-zero exit code. The
 * last tests compare the dump of all items with the catalogue and with dumps of single items,
 * which works only if both runs get the same values.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/ddhost_process.h"

namespace {

struct Result {
    int exitCode;
    std::string out;
};

// Errors are dropped by default so that stray messages cannot spoil the JSON. Tests that count
// error lines ask for them to be merged into the output.
Result RunDdhost(const std::string& words, bool withErrors = false) {
    const auto output = dd::testing::RunDdhostProcess(
        words, withErrors ? dd::testing::ErrorStream::Merge : dd::testing::ErrorStream::Discard);
    return {output.exitCode, output.out};
}

TEST(DdhostCli, BadInputGivesOneLineAndNonZeroExit) {
    for (const char* words :
         {"dump bogus tag", "dump variable tag --frobnicate", "dump variable tag --set novalue",
          "dump variable tag --set =3", "dump variable", "frobnicate", "items extra", "dump variable tag --set"}) {
        const auto result = RunDdhost(words, true);
        EXPECT_NE(result.exitCode, 0) << words;
        // Counts line ends, so the message has to be a complete line, and a usage text or a second
        // message would fail.
        EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1) << words << ": " << result.out;
    }
}

TEST(DdhostCli, UnknownItemNameIsNotAnError) {
    const auto result = RunDdhost("dump variable No_Such_Variable");
    ASSERT_EQ(result.exitCode, 0);
    const auto json = nlohmann::json::parse(result.out);
    // The whole document is compared: an unknown name counts as valid, has no diagnostics and
    // brings no further fields.
    EXPECT_EQ(json, (nlohmann::json{{"kind", "variable"},
                                    {"name", "No_Such_Variable"},
                                    {"valid", true},
                                    {"diagnostics", nlohmann::json::array()}}));
}

TEST(DdhostCli, EveryCommandHasHelp) {
    for (const char* command : {"identity", "items", "dump"}) {
        const auto result = RunDdhost(std::string(command) + " --help");
        EXPECT_EQ(result.exitCode, 0) << command;
        EXPECT_NE(result.out.find("usage: ddhost " + std::string(command)), std::string::npos) << command;
    }
    EXPECT_EQ(RunDdhost("--help").exitCode, 0);
}

// --version names the description as identity does, read from the same
// component, and the component it loaded: the one of this build.
TEST(DdhostCli, VersionNamesTheDescriptionAndTheComponentItLoaded) {
    // Calls the support function directly, since its result can split the output into lines.
    const auto version = dd::testing::RunDdhostProcess("--version");
    ASSERT_EQ(version.exitCode, 0);
    const auto lines = version.Lines();
    // Stops here when the count is wrong, because the lines are indexed below.
    ASSERT_EQ(lines.size(), 3u) << version.out;
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(ddhost \d+\.\d+\.\d+)"))) << lines[0];

    const auto identity = nlohmann::json::parse(RunDdhost("identity").out);
    std::string localVersion = identity["localVersion"];
    localVersion.erase(0, localVersion.find_first_not_of(' '));
    EXPECT_EQ(lines[1],
              "device description: " + identity["deviceName"].get<std::string>() + ", version " + localVersion);

    const std::string prefix = "component: ";
    ASSERT_TRUE(lines[2].starts_with(prefix)) << lines[2];
    const std::filesystem::path component = lines[2].substr(prefix.size());
    EXPECT_EQ(component.parent_path().string(), identity["serverPath"]);
    // The directories of the component and of the program have the same parent, which ties the
    // loaded component to this build and not to one found elsewhere.
    EXPECT_EQ(component.parent_path().parent_path(), std::filesystem::path(DDHOST_PATH).parent_path().parent_path());
}

TEST(DdhostCli, ItemsListsTheCatalogue) {
    const auto result = RunDdhost("items");
    ASSERT_EQ(result.exitCode, 0);
    const auto json = nlohmann::json::parse(result.out);
    // These counts describe the catalogue of this description and have to be adjusted whenever
    // items are added or removed.
    EXPECT_EQ(json["variable"].size(), 290u);
    EXPECT_EQ(json["command"].size(), 26u);
    EXPECT_EQ(json["menu"].size(), 61u);
    EXPECT_EQ(json["editDisplay"].size(), 0u);
    EXPECT_EQ(json["method"].size(), 29u);
    EXPECT_EQ(json["refresh"].size(), 20u);
    EXPECT_EQ(json["unit"].size(), 2u);
    EXPECT_EQ(json["array"].size(), 9u);
    EXPECT_EQ(json["collection"].size(), 14u);
    EXPECT_EQ(json["commandList"][0],
              (nlohmann::json{{"name", "read_unique_identifier"}, {"kind", 1}, {"a", 0}, {"b", 0}}));
    // Kind 6 is a unit relation; 5 marks a refresh relation.
    EXPECT_EQ(json["relationList"][2]["kind"], 6);
}

TEST(DdhostCli, IdentityHasEveryStandardMenuPlace) {
    const auto result = RunDdhost("identity");
    ASSERT_EQ(result.exitCode, 0);
    const auto json = nlohmann::json::parse(result.out);
    EXPECT_EQ(json["localVersion"], " 1.4.188.39");
    EXPECT_EQ(json["stdMenuEntry"].size(), 15u);
    EXPECT_EQ(json["stdMenuEntry"]["1"], "UploadMenuDTM");
    EXPECT_EQ(json["extMenuEntry"], (nlohmann::json{{"0", ""}, {"1", ""}}));
}

}  // namespace

// Returns only lines that end in a line feed: "a\nb" gives just "a", and an empty text gives no
// lines. Output that breaks off in the middle of a line therefore shows up as a missing entry.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

TEST(DdhostCli, DumpAllPrintsEveryRegisteredItemAsDumpDoes) {
    // Goes to the full dump and to each single dump alike, because some documents depend on these
    // values.
    const std::string values = " --set parLinearisation=1 --set variable_array_index=39";
    const auto all = RunDdhost("dump --all" + values);
    ASSERT_EQ(all.exitCode, 0);
    const auto lines = Lines(all.out);

    const auto items = nlohmann::json::parse(RunDdhost("items").out);
    std::vector<std::pair<std::string, std::string>> expected;
    for (const char* kind : {"variable", "command", "collection", "menu", "method", "array"}) {
        for (const auto& name : items[kind]) expected.emplace_back(kind, name.get<std::string>());
    }
    // The relations are taken from relationList, where the kind number decides under which name
    // dump knows them.
    for (const auto& entry : items["relationList"]) {
        expected.emplace_back(entry["kind"] == 5 ? "refresh" : "unit", entry["name"].get<std::string>());
    }
    // An equal count together with the search below shows that no item is missing and that no
    // extra line is printed.
    ASSERT_EQ(lines.size(), expected.size());
    std::map<std::pair<std::string, std::string>, std::string> byItem;
    for (const auto& line : lines) {
        const auto json = nlohmann::json::parse(line);
        // The key needs the kind as well as the name, as a name alone need not be unique across
        // kinds. The original text is kept, not the parsed document, for the byte comparison
        // further down.
        byItem[{json["kind"].get<std::string>(), json["name"].get<std::string>()}] = line;
    }
    for (const auto& item : expected) EXPECT_TRUE(byItem.count(item)) << item.first << " " << item.second;

    // The same bytes as one dump per process, for items whose documents
    // depend on the values, carry diagnostics or are of every other kind.
    for (const auto& [kind, name] :
         std::vector<std::pair<std::string, std::string>>{{"variable", "parTankShape"},
                                                          {"variable", "parInputVolume"},
                                                          {"command", "read_index_parameter"},
                                                          {"menu", "LINEARISATION"},
                                                          {"method", "Restart_Device"},
                                                          {"refresh", "tag_refresh"},
                                                          {"unit", "parDistanceUnit_relation"},
                                                          {"array", "hart_var"},
                                                          {"collection", "meas_val_unit"}}) {
        const auto one = RunDdhost("dump " + kind + " " + name + values);
        ASSERT_EQ(one.exitCode, 0) << name;
        // Comparing text instead of parsed JSON also catches differences in field order and number
        // format. The line feed is added back because Lines removed it.
        EXPECT_EQ(one.out, byItem[std::make_pair(kind, name)] + "\n") << name;
    }
}

TEST(DdhostCli, DumpAllTakesNoItem) {
    // The item named here is valid by itself; only its combination with --all is refused.
    const auto result = RunDdhost("dump --all variable tag", true);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1) << result.out;
}
