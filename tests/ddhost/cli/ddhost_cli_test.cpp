#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ddhost_in_process.h"

namespace {

struct Result {
    int exitCode;
    std::string out;
};

Result RunDdhost(const std::string& words, bool withErrors = false) {
    const auto output = dd::testing::RunDdhostHere(
        words, withErrors ? dd::testing::ErrorStream::Merge : dd::testing::ErrorStream::Discard);
    return {output.exitCode, output.out};
}

// The same with each argument as given, spaces and all.
Result RunDdhostArguments(const std::vector<std::string>& arguments, bool withErrors = false) {
    const auto output = dd::testing::RunDdhostHere(
        arguments, withErrors ? dd::testing::ErrorStream::Merge : dd::testing::ErrorStream::Discard);
    return {output.exitCode, output.out};
}

TEST(DdhostCli, BadInputGivesOneLineAndNonZeroExit) {
    for (const char* words :
         {"dump bogus tag", "dump variable tag --frobnicate", "dump variable tag --set novalue",
          "dump variable tag --set =3", "dump variable", "frobnicate", "items extra", "dump variable tag --set"}) {
        // A real process: the exit code and the one line are what a shell sees.
        const auto result = dd::testing::RunDdhostProcess(words, dd::testing::ErrorStream::Merge);
        EXPECT_NE(result.exitCode, 0) << words;
        EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1) << words << ": " << result.out;
    }
}

TEST(DdhostCli, UnknownItemNameIsNotAnError) {
    const auto result = RunDdhost("dump variable No_Such_Variable");
    ASSERT_EQ(result.exitCode, 0);
    const auto json = nlohmann::json::parse(result.out);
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

// Every job that talks to a device can write what went on the wire
// (--capture), as the README promises; serve keeps its link for as long as
// the browser is open and takes none.
TEST(DdhostCli, EveryCommandThatTalksToADeviceTakesCapture) {
    const auto overview = RunDdhost("--help").out;
    const auto listed = overview.find("Commands:\n");
    ASSERT_NE(listed, std::string::npos);
    std::istringstream lines(overview.substr(listed + 10));
    int devices = 0;
    for (std::string line; std::getline(lines, line) && line.rfind("  ", 0) == 0;) {
        std::istringstream words(line);
        std::string command;
        words >> command;
        const auto help = RunDdhost(command + " --help").out;
        if (help.find("--device DEVICE") == std::string::npos || command == "serve") continue;
        ++devices;
        EXPECT_NE(help.find("--capture FILE"), std::string::npos) << command;
    }
    EXPECT_GE(devices, 12);
}

// --version names the description as identity does, read from the same
// component, and the component it loaded: the one of this build.
TEST(DdhostCli, VersionNamesTheDescriptionAndTheComponentItLoaded) {
    const auto version = dd::testing::RunDdhostProcess("--version");
    ASSERT_EQ(version.exitCode, 0);
    const auto lines = version.Lines();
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
    EXPECT_EQ(component.parent_path().parent_path(), std::filesystem::path(DDHOST_PATH).parent_path().parent_path());
}

TEST(DdhostCli, ItemsListsTheCatalogue) {
    const auto result = RunDdhost("items");
    ASSERT_EQ(result.exitCode, 0);
    const auto json = nlohmann::json::parse(result.out);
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

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

TEST(DdhostCli, DumpAllPrintsEveryRegisteredItemAsDumpDoes) {
    const std::string values = " --set parLinearisation=1 --set variable_array_index=39";
    const auto all = RunDdhost("dump --all" + values);
    ASSERT_EQ(all.exitCode, 0);
    const auto lines = Lines(all.out);

    const auto items = nlohmann::json::parse(RunDdhost("items").out);
    std::vector<std::pair<std::string, std::string>> expected;
    for (const char* kind : {"variable", "command", "collection", "menu", "method", "array"}) {
        for (const auto& name : items[kind]) expected.emplace_back(kind, name.get<std::string>());
    }
    for (const auto& entry : items["relationList"]) {
        expected.emplace_back(entry["kind"] == 5 ? "refresh" : "unit", entry["name"].get<std::string>());
    }
    ASSERT_EQ(lines.size(), expected.size());
    std::map<std::pair<std::string, std::string>, std::string> byItem;
    for (const auto& line : lines) {
        const auto json = nlohmann::json::parse(line);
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
        EXPECT_EQ(one.out, byItem[std::make_pair(kind, name)] + "\n") << name;
    }
}

TEST(DdhostCli, DumpAllTakesNoItem) {
    const auto result = RunDdhost("dump --all variable tag", true);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1) << result.out;
}

namespace {

// A refusal: exit code 2 and one line on standard error that names the
// option and what it takes, before any work.
struct Refused {
    std::string words;
    std::string message;
};

TEST(DdhostCli, TypedOptionsRefuseBadValuesNamingTheOptionAndWhatItTakes) {
    const Refused cases[] = {
        {"run setIsOnline --abort-at-send 0", "--abort-at-send: expected a whole number from 1 to 2147483647, not '0'"},
        {"run setIsOnline --abort-at-send 1.5", "--abort-at-send: expected a whole number from 1 to 2147483647"},
        {"run setIsOnline --abort-at-send 3000000000", "--abort-at-send: expected a whole number from 1 to 2147483647"},
        {"run setIsOnline --response-code 256", "--response-code: expected a whole number from 0 to 255, not '256'"},
        {"run setIsOnline --response-code -1", "--response-code: expected a whole number from 0 to 255, not '-1'"},
        {"run setIsOnline --response-code 0x10", "--response-code: expected a whole number from 0 to 255, not '0x10'"},
        {"run setIsOnline --response-code", "--response-code"},
        {"watch --device sim --count 0", "--count: expected a whole number from 1, not '0'"},
        {"watch --device sim --count 2.5", "--count: expected a whole number from 1, not '2.5'"},
        {"watch --device sim --interval -1", "--interval: expected seconds from 0 to 86400 (decimals allowed"},
        {"watch --device sim --interval 86401", "--interval: expected seconds from 0 to 86400"},
        {"watch --device sim --interval 1s", "--interval: expected seconds from 0 to 86400"},
        {"serve --device sim --trend-interval 0.01", "--trend-interval: expected seconds from 0.05 to 60"},
        {"serve --device sim --trend-interval soon", "--trend-interval: expected seconds from 0.05 to 60"},
        // A value of the time the option took milliseconds.
        {"serve --device sim --trend-interval 500",
         "--trend-interval: expected seconds from 0.05 to 60 (decimals allowed, e.g. 0.5), not '500'; the option is in "
         "seconds: 500 milliseconds would be 0.5"},
        {"download --device sim --in x.json --unlock abc", "--unlock: expected a whole number from 0 to 65535"},
        {"table read --device sim --unlock 70000", "--unlock: expected a whole number from 0 to 65535, not '70000'"},
        {"menu root_menu --lang DE", "--lang: malformed language 'DE': expected two lower-case letters such as de"},
        {"get tag --device sim --lang english", "--lang: malformed language 'english'"},
        {"dump variable tag --set novalue", "--set: malformed value 'novalue': expected NAME=VALUE"},
        {"upload --device sim --device-set =3", "--device-set: malformed value '=3': expected NAME=VALUE"},
        {"simulate --listen 127.0.0.1", "--listen: malformed address '127.0.0.1': no port; expected HOST:PORT"},
        {"serve --device sim --listen host:99999",
         "--listen: malformed address 'host:99999': port 99999 is above 65535"},
        {"upload --device hart-ip://host:x", "--device: malformed address 'hart-ip://host:x': port 'x' is no number"},
    };
    for (const auto& c : cases) {
        const auto result = RunDdhost(c.words, true);
        EXPECT_EQ(result.exitCode, 2) << c.words;
        const std::string command = c.words.substr(0, c.words.find(' '));
        EXPECT_EQ(result.out.rfind("ddhost " + command + ": ", 0), 0u) << c.words << ": " << result.out;
        EXPECT_NE(result.out.find(c.message), std::string::npos) << c.words << ": " << result.out;
        EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 1) << c.words << ": " << result.out;
    }
}

// A number option reads its text as a value typed for a variable is read:
// decimal whatever it starts with, so 010 is ten and 1e1 is ten too.
TEST(DdhostCli, NumberOptionsReadDecimalTexts) {
    const auto ten = RunDdhost("run __ZEB__ResetCCFMethod --yes --response-code 10");
    ASSERT_EQ(ten.exitCode, 0);
    EXPECT_NE(ten.out, RunDdhost("run __ZEB__ResetCCFMethod --yes --response-code 8").out);
    for (const char* same : {"010", "1e1", " 10", "10.0"}) {
        EXPECT_EQ(RunDdhostArguments({"run", "__ZEB__ResetCCFMethod", "--yes", "--response-code", same}).out, ten.out)
            << '\'' << same << '\'';
    }
}

// What a call made of one variable's text: the value it took, or the
// refusal said for it.
struct Outcome {
    nlohmann::json value;
    std::string refusal;
};

// ddhost set on the simulated transmitter, unlocked.
Outcome SetOutcome(const std::string& variable, const std::string& text) {
    const auto run = RunDdhostArguments(
        {"set", variable + "=" + text, "--device", "sim", "--device-set", "parOperationCode=412"});
    const auto json = nlohmann::json::parse(run.out.substr(0, run.out.find('\n')));
    if (!json["written"].get<bool>()) return {nullptr, json["refusal"].get<std::string>()};
    return {json["value"], ""};
}

// The refusal of a usage error, after "OPTION NAME: ".
Outcome Refusal(const std::string& line, const std::string& option, const std::string& variable) {
    const std::string prefix = option + " " + variable + ": ";
    const auto at = line.find(prefix);
    if (at == std::string::npos) return {nullptr, "(no refusal in '" + line + "')"};
    return {nullptr, line.substr(at + prefix.size(), line.find('\n') - at - prefix.size())};
}

struct Typed {
    std::string variable;
    std::string text;
};

// VALUE of --device-set is read by the rule of ddhost set: the same text
// gives the device the same value, or is refused with the same words.
TEST(DdhostCli, DeviceSetReadsValuesAsSetDoes) {
    const Typed cases[] = {
        {"parDelayTimeOnLostEcho", "0x10"},
        {"parDelayTimeOnLostEcho", "1e3"},
        {"parDelayTimeOnLostEcho", " 5"},
        {"parDelayTimeOnLostEcho", "-0"},
        {"parDelayTimeOnLostEcho", "5000"},
        {"parDelayTimeOnLostEcho", "70000"},
        {"parTankShape", "bypass"},
        {"parTankShape", "2.0"},
        {"parTankShape", "1.5"},
        {"tag", "0x10"},
        {"tag", "1e3"},
        {"tag", " 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variable + "=" + c.text);
        const Outcome set = SetOutcome(c.variable, c.text);
        const auto get =
            RunDdhostArguments({"get", c.variable, "--device", "sim", "--device-set", "parOperationCode=412",
                                "--device-set", c.variable + "=" + c.text},
                               true);
        if (set.refusal.empty()) {
            ASSERT_EQ(get.exitCode, 0) << get.out;
            EXPECT_EQ(nlohmann::json::parse(get.out)["values"][0]["value"], set.value);
        } else {
            EXPECT_EQ(get.exitCode, 2);
            EXPECT_EQ(Refusal(get.out, "--device-set", c.variable).refusal, set.refusal);
        }
    }
}

// VALUE of --set is the host's own value: held by its form whatever the
// variable (a whole decimal number as an integer, another number text as a
// real, anything else as the text), never refused. Number texts are read by
// the rule set uses; where the variable would read the text otherwise, or
// not at all, a warning on standard error says so and the exit code stays 0.
TEST(DdhostCli, SetOptionHoldsValuesByTheirForm) {
    struct Case {
        std::string variable;
        std::string method;  // one that hands the variable's value to a Get call, or ends showing it
        std::string text;
        nlohmann::json held;
        const char* warning;  // a part of the warning, or nullptr for none
    };
    const std::string offline = "parOperationCodeOffP";
    const std::string preDownload = "__ZEB__pre_download";
    const Case cases[] = {
        {offline, preDownload, "412", 412, nullptr},
        {offline, preDownload, " 5", 5, nullptr},
        {offline, preDownload, "010", 10, nullptr},
        {offline, preDownload, "1e3", 1000, nullptr},
        {offline, preDownload, "-3", -3, "does not fit"},
        {offline, preDownload, "0x10", 0, "'0x10' is not a number"},
        {offline, preDownload, "abc", 0, "'abc' is not a number"},
        {"tag", "tag_post_edit_action", "ABC", "ABC", nullptr},
        {"tag", "tag_post_edit_action", "0x10", "0x10", nullptr},
        {"tag", "tag_post_edit_action", "1e3", 1000.0, "as a value of tag it is '1000'"},
        // Every digit of a whole number kept, beyond a double's 53 bits.
        {"tag", "tag_post_edit_action", "9007199254740993", 9007199254740993LL,
         "longer than the 8 characters of tag"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variable + "=" + c.text);
        const auto run = dd::testing::RunDdhostHere({"run", c.method, "--yes", "--set", "IsOnline=0", "--set",
                                                 c.variable + "=" + c.text},
                                                dd::testing::ErrorStream::Keep);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        nlohmann::json held;
        for (const auto& line : Lines(run.out)) {
            const auto json = nlohmann::json::parse(line);
            if (json.contains("result") && json["args"] == nlohmann::json::array({c.variable})) held = json["result"];
            // The tag's method ends with the values it saved, under the
            // variable the tag's name stands for.
            if (json.contains("values") && json["values"].contains("parTagNumber")) held = json["values"]["parTagNumber"];
        }
        EXPECT_EQ(held, c.held);
        if (c.warning) {
            EXPECT_NE(run.err.find("ddhost run: warning: --set " + c.variable + ": "), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(c.warning), std::string::npos) << run.err;
        } else {
            EXPECT_EQ(run.err.find("warning"), std::string::npos) << run.err;
        }
    }
    // An entry's text is held as the text; the warning gives its value.
    // A name that is no variable is held too, with a warning.
    const auto run = RunDdhost("dump variable tag --set parCustomerUnit=hl --set parNoSuchThing=1", true);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("--set parCustomerUnit: the host holds 'hl'; as a value of parCustomerUnit it is 236"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("--set parNoSuchThing: no variable of this device is named so"), std::string::npos)
        << run.out;
}

}  // namespace
