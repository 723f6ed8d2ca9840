#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/ddhost_process.h"

namespace {

struct Result {
    int exitCode;
    std::string out;
};

Result RunDdhost(const std::string& words, bool withErrors = false) {
    const auto output = dd::testing::RunDdhostProcess(
        words, withErrors ? dd::testing::ErrorStream::Merge : dd::testing::ErrorStream::Discard);
    return {output.exitCode, output.out};
}

TEST(DdhostCli, BadInputGivesOneLineAndNonZeroExit) {
    for (const char* words : {"dump bogus tag", "dump variable tag --frobnicate", "dump variable tag --set novalue",
                              "dump variable tag --set =3", "dump variable", "frobnicate", "items extra",
                              "dump variable tag --set"}) {
        const auto result = RunDdhost(words, true);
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
    EXPECT_EQ(json["commandList"][0], (nlohmann::json{{"name", "read_unique_identifier"}, {"kind", 1}, {"a", 0}, {"b", 0}}));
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
