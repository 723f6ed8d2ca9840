// The JSON that `ddhost dump` prints for relations, arrays and collections.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/ddhost_in_process.h"

namespace dd {
namespace {

using Json = nlohmann::json;

// With exceptions off, text that is not JSON parses to a discarded value, which equals none of the
// expected objects, so the comparison fails instead of the parse throwing. The exit code is not
// looked at.
Json Dump(const std::string& arguments) {
    return Json::parse(dd::testing::RunDdhostHere("dump " + arguments).out, nullptr, false);
}

// Plain json sorts its keys, so key order is not checked here, but the order of the elements is.
TEST(DdhostDump, Array) {
    // Braces holding only pairs that start with a string become an object, so reference is an
    // object with name and kind. The three elements differ in their index alone.
    const auto element = [](int index) {
        return Json{
            {"index", index}, {"reference", {{"name", "format"}, {"kind", 0}}}, {"description", ""}, {"help", ""}};
    };
    EXPECT_EQ(Dump("array format_table"), (Json{{"kind", "array"},
                                                {"name", "format_table"},
                                                {"label", "FORMAT_TABLE"},
                                                {"elements", {element(0), element(88), element(89)}},
                                                {"diagnostics", Json::array()}}));
}

TEST(DdhostDump, Collection) {
    const auto member = [](const char* name, const char* reference) {
        return Json{
            {"name", name}, {"reference", {{"name", reference}, {"kind", 0}}}, {"description", ""}, {"help", ""}};
    };
    EXPECT_EQ(Dump("collection DTMData"),
              (Json{{"kind", "collection"},
                    {"name", "DTMData"},
                    {"members", {member("TAG", "tag"), member("ADDRESSNr", "polling_address")}},
                    {"diagnostics", Json::array()}}));
}

// Braces around one name make an array of one string, which is how triggers and refreshed are
// printed even for a single variable.
TEST(DdhostDump, Relations) {
    EXPECT_EQ(Dump("refresh parTankShape_refresh"), (Json{{"kind", "refresh"},
                                                          {"name", "parTankShape_refresh"},
                                                          {"triggers", {"parTankShape"}},
                                                          {"refreshed", {"parOutputDamping"}},
                                                          {"diagnostics", Json::array()}}));
    const auto unit = Dump("unit parCustomerUnit_relation");
    EXPECT_EQ(unit["unitVariable"], "parCustomerUnit");
    EXPECT_EQ(unit["variables"].size(), 6u);
}

// A name is looked up within the kind asked for. Both names exist, one as a refresh relation and
// one as a collection, yet the output has only kind, name and empty diagnostics, as for an unknown
// name.
TEST(DdhostDump, NameOfAnotherKindPrintsAnUntouchedObject) {
    EXPECT_EQ(Dump("unit parTankShape_refresh"),
              (Json{{"kind", "unit"}, {"name", "parTankShape_refresh"}, {"diagnostics", Json::array()}}));
    EXPECT_EQ(Dump("array DTMData"), (Json{{"kind", "array"}, {"name", "DTMData"}, {"diagnostics", Json::array()}}));
}

}  // namespace
}  // namespace dd
