// The data set file as people read and diff it: reals in the shortest text
// of the single-precision value the device holds, indexed names counted as
// numbers, the host's own values apart from the device's parameters, and
// files of the first layout still loading.

#include "host/jobs/data_set_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/core/natural_order.h"
#include "host/jobs/download.h"
#include "host/jobs/upload.h"
#include "tests/host/jobs/transfer_fixture.h"
#include "tests/support/ddhost_process.h"
#include "tests/support/temporary_folder.h"

namespace dd::host {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::Station;

// Builds the smallest file a test needs: the described device, a fixed time so that the text is
// repeatable, and one value. hostLocal stays empty, so the value is written under "values" and not
// under "host".
DataSetFile OneValue(const std::string& name, const Variant& value) {
    DataSetFile file;
    file.device = DescribedDevice();
    file.time = "2026-12-12T10:00:00Z";
    file.values[name] = value;
    return file;
}

// The line of `name` in the file's text, from the name on.
std::string LineOf(const std::string& text, const std::string& name) {
    // The closing quote is part of the search, so a longer name that merely starts with this one
    // is not taken for it. The first match in the text counts, wherever it stands.
    const auto at = text.find("\"" + name + "\"");
    // A missing name gives an empty text, so the caller's comparison fails with a readable
    // message; substr with npos as its start would throw instead.
    if (at == std::string::npos) return "";
    // The result runs to the end of the line and keeps the comma when another value follows. Line
    // breaks inside a JSON text are escaped, so they cannot cut a value short.
    return text.substr(at, text.find('\n', at) - at);
}

// Pairs a double with its JSON spelling. One test goes from value to text and back, the other from
// text to value.
struct RealCase {
    double value;
    const char* text;
};

// A float widened to double has a long text of its own: 0.3f becomes 0.30000001192092896.
// Expecting "0.3" shows that the writer notices that the double is exactly a float and uses the
// float's shortest digits, while a double that is no float keeps all of its digits.
TEST(DataSetFileReals, AreWrittenInTheShortestTextThatReadsBackToTheSameValue) {
    // clang-format off
    const RealCase cases[] = {
        {static_cast<double>(0.3f), "0.3"},  // a float: its own shortest text
        {static_cast<double>(3.6f), "3.6"},
        {static_cast<double>(14.661992f), "14.661992"},
        {static_cast<double>(-0.05f), "-0.05"},
        {10.0, "10.0"},  // stays a real
        {static_cast<double>(1e20f), "1e+20"},
        {static_cast<double>(FLT_MAX), "3.4028235e+38"},
        {static_cast<double>(FLT_TRUE_MIN), "1e-45"},
        {0.30000000000000004, "0.30000000000000004"},  // no float: the shortest text of the double
        {1e300, "1e+300"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The value is the only one in its object, so no comma follows it and the whole rest of
        // the line can be compared.
        const std::string text = FormatDataSetFile(OneValue("parBlockingDistance", c.value));
        EXPECT_EQ(LineOf(text, "parBlockingDistance"), std::string("\"parBlockingDistance\": ") + c.text) << c.value;
        const Variant back = ParseDataSetFile(text).values.at("parBlockingDistance");
        // The type must survive as well as the number: 10.0 written as "10" would come back as an
        // integer, and AsReal is meaningful only for a real.
        ASSERT_TRUE(back.IsReal()) << c.text;
        // Compared exactly, not within a tolerance, because the short text may not lose a single
        // bit.
        EXPECT_EQ(back.AsReal(), c.value) << c.text << " reads back to the value written";
    }
}

// "0.3" and "0.30000001192092896" must give the same value, the widened 0.3f.
// "0.30000000000000004" lies nearest to the same float but is not that float's shortest text, so
// it must stay the double it spells.
TEST(DataSetFileReals, AreReadAsTheFloatTheyNameWhenTheyNameOne) {
    const RealCase cases[] = {
        {static_cast<double>(0.3f), "0.3"},
        {static_cast<double>(0.3f), "0.30000001192092896"},  // as earlier files hold it
        {0.30000000000000004, "0.30000000000000004"},        // no float's shortest text: the double
        {1e300, "1e300"},                                    // beyond every float
        {2.5, "2.5"},
        {static_cast<double>(0.1f), "0.1"},  // the float, even where a double was meant: every real here is one
    };
    for (const auto& c : cases) {
        // The number is pasted into handwritten JSON so that the parser meets exactly this
        // spelling; building the text with a library would respell it first.
        const std::string text = R"({"format":"ddhost-dataset","version":1,"device":{"manufacturer":227,)"
                                 R"("deviceType":93,"deviceRevision":2,"deviceId":1},"values":{"x":)" +
                                 std::string(c.text) + "}}";
        EXPECT_EQ(ParseDataSetFile(text).values.at("x").AsReal(), c.value) << c.text;
    }
}

// Names and values are written as the JSON library writes them, whatever
// bytes they hold: plain ones as they stand, the rest escaped, and bytes that
// are no UTF-8 as U+FFFD.
TEST(DataSetFileTexts, AreWrittenAsTheJsonLibraryWritesThem) {
    // The text with a NUL is given its length of 5, since a plain literal would end at the NUL.
    // "\xE2\x82" is a three-byte UTF-8 sequence cut off after two bytes, and the last text
    // consists of characters that have a meaning in JSON itself.
    const std::vector<std::string> texts{"LT-101",       "",        "say \"hi\"",  "C:\\dd",  std::string("nul\0l", 5),
                                         "\x01\t\n\x1f", "del\x7f", "caf\xC3\xA9", "bad\xFF", "\xE2\x82",
                                         "{}: ,"};
    const auto library = [](const auto& value) {
        // The replace handler turns invalid UTF-8 into U+FFFD where the default handler would
        // throw. With ensure_ascii false, valid characters such as é stay as they are, and -1
        // keeps the output on one line.
        return nlohmann::ordered_json(value).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    };
    for (const auto& text : texts) {
        SCOPED_TRACE(library(text));
        const auto file = FormatDataSetFile(OneValue("text", Variant(text)));
        EXPECT_EQ(LineOf(file, "text"), "\"text\": " + library(text));
        // The same text now serves as the name. The four spaces pin the indentation of an entry in
        // "values", and the line break right after the 1 shows that a single entry gets no comma.
        EXPECT_THAT(FormatDataSetFile(OneValue(text, Variant(1))), HasSubstr("\n    " + library(text) + ": 1\n"));
    }
    struct Other {
        Variant value;
        std::string written;
    };
    // 9007199254740993 is 2^53 + 1, which no double can hold: a writer that went through double
    // would print 9007199254740992. INT64_MIN covers the lower end of the integers, and true must
    // not turn into 1.
    const std::vector<Other> others{{Variant(-42), "-42"},
                                    {Variant(9007199254740993LL), "9007199254740993"},
                                    {Variant(static_cast<long long>(INT64_MIN)), library(INT64_MIN)},
                                    {Variant(true), "true"},
                                    {Variant(), "null"}};
    for (const auto& [value, written] : others) {
        EXPECT_EQ(LineOf(FormatDataSetFile(OneValue("number", value)), "number"), "\"number\": " + written);
    }
}

TEST(DataSetFileNames, IndexedNamesComeInTheOrderOfTheirNumbers) {
    // Byte order would put _1_10 before _1_2. The last name differs from the others at its third
    // character, where '_' sorts after 'I'.
    const std::vector<std::string> ordered = {"LEInputLevelManual_1_1",  "LEInputLevelManual_1_2",
                                              "LEInputLevelManual_1_9",  "LEInputLevelManual_1_10",
                                              "LEInputLevelManual_1_31", "LE_InputVolume_1_0"};
    DataSetFile file = OneValue(ordered.back(), Variant(0.0));
    // Filled from last to first, so the order in the text cannot come from the order of insertion.
    // This also overwrites the 0.0 given to the last name above.
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) file.values[*it] = Variant(1.5);
    const std::string text = FormatDataSetFile(file);
    std::size_t last = 0;
    for (const auto& name : ordered) {
        // With the closing quote, the search for LEInputLevelManual_1_1 cannot stop at
        // LEInputLevelManual_1_10. The first name can be compared with 0 because the text opens
        // with a brace.
        const auto at = text.find("\"" + name + "\"");
        ASSERT_NE(at, std::string::npos) << name;
        EXPECT_GT(at, last) << name << " comes after the one before";
        last = at;
    }
}

TEST(DataSetFileNames, NaturalOrderIsATotalOrderOfNames) {
    struct Pair {
        const char* less;
        const char* more;
    };
    // Numbers are compared whole: v12 comes before v102 because 12 is less than 102, although '2'
    // sorts after '0'. Equal numbers leave the decision to what follows them, so a_1 comes before
    // a_01x; only when nothing else differs do the bytes decide, as for a_01 and a_1.
    const Pair pairs[] = {
        {"a_2", "a_10"},
        {"a_1_2", "a_1_10"},
        {"a_9", "a_10b"},
        {"a", "a_0"},
        {"x1", "x_"},
        {"a_01", "a_1"},  // equal numbers: byte order
        {"a_1", "a_01x"},
        {"Z", "a"},
        {"a9z", "a10"},
        {"a_1", "b_0"},
        // The names part inside a number: the whole number decides.
        {"v12", "v102"},
        {"v1_2", "v12"},
        {"p12", "p123"},
        {"a_001", "a_01"},
        {"v19x", "v102"},
        {"LEInputLevelManual_1_9", "LEInputLevelManual_1_10"},
    };
    const NaturalOrder less;
    // Each pair is asked both ways, and a name is also compared with itself below: sorted
    // containers need a strict order, in which at most one of the two directions holds and no name
    // precedes itself.
    for (const auto& p : pairs) {
        EXPECT_TRUE(less(p.less, p.more)) << p.less << " < " << p.more;
        EXPECT_FALSE(less(p.more, p.less)) << p.more << " < " << p.less;
    }
    EXPECT_FALSE(less("a_10", "a_10"));
}

TEST(DataSetFileHostValues, StandApartFromTheDevicesParametersAndLoadAsOneMap) {
    DataSetFile file = OneValue("parTankShape", Variant(2));
    file.values["IsOnline"] = Variant(1);
    file.values["LEInputLevelManual_1_3"] = Variant(2.75);
    // hostLocal only names entries of values; it holds no values itself. The writer uses it to
    // choose between the "values" and "host" objects, and the parser fills it again from "host".
    file.hostLocal = {"IsOnline", "LEInputLevelManual_1_3"};
    const std::string text = FormatDataSetFile(file);

    const auto json = nlohmann::ordered_json::parse(text);
    EXPECT_EQ(json["version"], 2);
    EXPECT_EQ(json["values"], nlohmann::ordered_json::parse(R"({"parTankShape":2})"));
    EXPECT_EQ(json["host"], nlohmann::ordered_json::parse(R"({"IsOnline":1,"LEInputLevelManual_1_3":2.75})"));

    const DataSetFile back = ParseDataSetFile(text);
    EXPECT_EQ(back.values, file.values);
    EXPECT_EQ(back.hostLocal, file.hostLocal);
    // Writing the parsed file again must give the same text, so that loading and saving a file
    // causes no difference.
    EXPECT_EQ(FormatDataSetFile(back), text);

    // Both objects load into one map, so a name found in both would have two values for one entry.
    // The parser must refuse such a file instead of picking one.
    const std::string twice = R"({"format":"ddhost-dataset","version":2,"device":{"manufacturer":227,)"
                              R"("deviceType":93,"deviceRevision":2,"deviceId":1},"values":{"x":1},"host":{"x":2}})";
    EXPECT_THROW(
        {
            try {
                ParseDataSetFile(twice);
            } catch (const DataSetFileError& error) {
                EXPECT_THAT(error.what(), HasSubstr("x"));
                // Thrown again after the message is examined, because EXPECT_THROW passes only if
                // the exception leaves the statement.
                throw;
            }
        },
        DataSetFileError);
}

TEST(DataSetFileHostValues, AFileOfTheFirstLayoutLoadsToTheSameValues) {
    // As ddhost wrote it before the host's values had an object of their
    // own: everything under "values", reals in the double's shortest text.
    const std::string firstLayout = R"({
  "format": "ddhost-dataset",
  "version": 1,
  "device": {
    "manufacturer": 227,
    "deviceType": 93,
    "deviceRevision": 2,
    "deviceId": 661443,
    "deviceName": "Velomir M / KVT 2xx / V2.00"
  },
  "time": "2026-12-12T23:59:00Z",
  "values": {
    "IsOnline": 1,
    "LEInputLevelManual_1_10": 0.0,
    "LEInputLevelManual_1_2": 2.75,
    "parOutputDamping": 0.30000001192092896,
    "parTankShape": 2,
    "tag": "VELOMIR "
  }
})";
    const DataSetFile file = ParseDataSetFile(firstLayout);
    EXPECT_EQ(file.device.deviceId, 661443);
    EXPECT_EQ(file.time, "2026-12-12T23:59:00Z");
    // The long text of parOutputDamping is 0.3f widened, so it equals Variant(0.3f). The tag keeps
    // its trailing blank.
    const DataSetValues expected = {{"IsOnline", Variant(1)},
                                    {"LEInputLevelManual_1_10", Variant(0.0)},
                                    {"LEInputLevelManual_1_2", Variant(2.75)},
                                    {"parOutputDamping", Variant(0.3f)},
                                    {"parTankShape", Variant(2)},
                                    {"tag", Variant("VELOMIR ")}};
    EXPECT_EQ(file.values, expected);
    // The first layout does not say which values are the host's, and the parser leaves the set
    // empty even for IsOnline. Loading must still accept such a file.
    EXPECT_TRUE(file.hostLocal.empty());

    Station target;
    EXPECT_NO_THROW(LoadDataSet(target.host, file));
}

// Upload, file, load: every value the device gave comes back equal, and
// neither a download nor a comparison sees a difference.
TEST(DataSetFileRoundTrip, WhatTheDeviceGaveComesBackEqual) {
    Station device;
    device.memory().Set("parOperationCode", 412);
    const DataSetFile uploaded = Upload(device.host, device.connection).dataSet;
    const std::string text = FormatDataSetFile(uploaded);
    EXPECT_THAT(text, HasSubstr("\"parBlockingDistance\": 0.3,"));
    EXPECT_THAT(text, Not(HasSubstr("0000000")));
    EXPECT_THAT(text, HasSubstr("\"host\": {"));
    // find returns npos for a missing name, which is greater than every position, so the
    // comparison below proves something only if IsOnline is present.
    EXPECT_THAT(LineOf(text, "IsOnline"), Not(::testing::IsEmpty()));
    // "host" is written after "values", so a name's position relative to that key shows which
    // object holds it.
    EXPECT_GT(text.find("\"IsOnline\""), text.find("\"host\"")) << "a host-local value";
    EXPECT_GT(text.find("\"host\""), text.find("\"parTankShape\"")) << "a parameter of the device";
    EXPECT_GT(text.find("\"host\""), text.find("\"tag\"")) << "a universal variable";
    EXPECT_GT(text.find("\"LEInputLevelManual_1_0\""), text.find("\"host\"")) << "a table point of the host";

    const DataSetFile loaded = ParseDataSetFile(text);
    EXPECT_EQ(loaded.values, uploaded.values);

    const auto report = Download(device.host, device.connection, loaded);
    EXPECT_FALSE(report.refused) << report.verdictText;
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(report.leftOut.empty()) << report.leftOut.front().variable;
    EXPECT_TRUE(report.refusedByDevice.empty());
}

// The same upload in the first layout, every real in the full text of its
// double: the commands must see the new file exactly as that one.
std::string FirstLayout(const DataSetFile& file) {
    // Started as an object, since a default JSON value is null and would be written so for a file
    // without values. The loop goes through all values and ignores hostLocal, which puts the
    // host's own among the device's as the first layout did.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const auto& [name, value] : file.values) values[name] = ValueToJson(value);
    // The library reads a braced list as an object when every element is a pair starting with a
    // string, so the inner braces for the device become an object too.
    const nlohmann::ordered_json json{{"format", "ddhost-dataset"},
                                      {"version", 1},
                                      {"device",
                                       {{"manufacturer", file.device.manufacturer},
                                        {"deviceType", file.device.deviceType},
                                        {"deviceRevision", file.device.deviceRevision},
                                        {"deviceId", file.device.deviceId}}},
                                      {"time", file.time},
                                      {"values", values}};
    return json.dump(2);
}

TEST(DataSetFileRoundTrip, DdhostSeesNoDifferenceBetweenTheDeviceAndItsUpload) {
    dd::testing::TemporaryFolder folder;
    const std::string file = folder.File("up.json");
    // Asserted, because every later step reads this file.
    ASSERT_EQ(dd::testing::RunDdhostProcess("upload --device sim --out " + file).exitCode, 0);
    const auto diff = dd::testing::RunDdhostProcess("diff " + file + " --device sim");
    EXPECT_EQ(diff.exitCode, 0) << diff.out;
    EXPECT_EQ(nlohmann::json::parse(diff.out)["differences"], nlohmann::json::array()) << diff.out;

    const std::string first = folder.File("first.json");
    {
        // The block closes the stream, and so writes out its buffer, before another process opens
        // the file.
        std::ofstream out(first);
        out << FirstLayout(ReadDataSetFile(file));
    }
    EXPECT_EQ(dd::testing::RunDdhostProcess("diff " + file + " " + first).exitCode, 0);
    const auto shown = dd::testing::RunDdhostProcess("show --in " + file);
    EXPECT_EQ(shown.exitCode, 0);
    // The printed output must match exactly, so a reader of show cannot tell which layout the file
    // had.
    EXPECT_EQ(shown.out, dd::testing::RunDdhostProcess("show --in " + first).out);
}

}  // namespace
}  // namespace dd::host
