// ddhost report: the header with identity, tag, date and source, then the
// menu tree, as text or as one self-contained HTML page.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "host/jobs/data_set_file.h"
#include "tests/support/ddhost_in_process.h"
#include "tests/support/temporary_folder.h"

namespace dd {
namespace {

using testing::ErrorStream;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::ReadAll;
using testing::RunDdhostHere;

// Builds a small data set in memory, which the tests write to a temporary file and hand to `report
// --in`; others report from an uploaded file or straight from the simulated device. The finished
// text or HTML is then searched for fragments, so the tests fix the header lines, table rows and
// escaping but leave the rest of the layout free. The tag is a parameter because one test needs an
// ordinary name and another one full of HTML characters.
host::DataSetFile Tagged(const std::string& tag) {
    host::DataSetFile file;
    // The identity starts as that of the described device, which supplies the manufacturer and
    // device type codes; the device id is then set to a number the header can be checked for.
    file.device = host::DescribedDevice();
    file.device.deviceId = 4242;
    file.time = "2026-12-12T10:00:00Z";
    // Values are stored raw and the report translates them: shape 2 is printed as bypass, and 12.5
    // with unit code 45 becomes 12.500 m.
    file.values = {{"tag", Variant(tag)},
                   {"parTankShape", Variant(2)},
                   {"parDistanceUnit", Variant(45)},
                   {"parEmptyCalibration", Variant(12.5)}};
    return file;
}

TEST(DdhostReport, AFileAsTextWithItsHeaderAndTheOfflineTree) {
    dd::testing::TemporaryFolder folder;
    const std::string path = folder.File("plant.json");
    host::WriteDataSetFile(path, Tagged("TANK 7"));
    const auto run = RunDdhostHere("report --in " + path);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_THAT(run.out, HasSubstr("Device:           Velomir M / KVT 2xx / V2.00\n"));
    // The codes with the description's names for them.
    EXPECT_THAT(run.out, HasSubstr("Manufacturer:     Quenmark (227)\n"));
    EXPECT_THAT(run.out, HasSubstr("Device type:      KVT2xx (93)\n"));
    EXPECT_THAT(run.out, HasSubstr("Device id:        4242\n"));
    EXPECT_THAT(run.out, HasSubstr("Tag:              TANK 7\n"));
    EXPECT_THAT(run.out, HasSubstr("Date:             2026-12-12T10:00:00Z\n"));
    EXPECT_THAT(run.out, HasSubstr("Source:           " + path + "\n"));
    // A report from a file starts at the Offline menu, one from a device at the Online menu, as
    // the last test shows.
    EXPECT_THAT(run.out, HasSubstr("\nOffline\n"));
    EXPECT_THAT(run.out, HasSubstr("tank shape        bypass\n"));
    EXPECT_THAT(run.out, HasSubstr("12.500 m\n"));

    // No table in the file, none printed; the signature lines always.
    EXPECT_THAT(run.out, Not(HasSubstr("Linearisation table")));
    EXPECT_THAT(run.out, HasSubstr("\nAs found  Name: ________________  Signature: ________________  Date: "));
    EXPECT_THAT(run.out, HasSubstr("\nAs left   Name: "));

    const auto german = RunDdhostHere("report --in " + path + " --lang de");
    EXPECT_THAT(german.out, HasSubstr("Tankgeometrie"));
}

// A data set with its linearisation table prints every point with the
// linearisation mode, on paper as in the page.
TEST(DdhostReport, TheLinearisationTableIsPrintedWithItsMode) {
    dd::testing::TemporaryFolder folder;
    const std::string path = folder.File("table.json");
    // The upload must succeed first, as it creates the file both reports read. The 3 at the end of
    // the variable's name is the point number, so 77.5 has to turn up in row 3; the level of that
    // point was not set and shows as 0.000.
    ASSERT_EQ(RunDdhostHere("upload --device sim --device-set LE_InputVolume_1_3=77.5 --out " + path).exitCode, 0);
    const auto text = RunDdhostHere("report --in " + path);
    ASSERT_EQ(text.exitCode, 0) << text.out;
    EXPECT_THAT(text.out, HasSubstr("\nLinearisation table (linear)\n  Point  Level               Volume\n"));
    EXPECT_THAT(text.out, HasSubstr("\n  3      0.000               77.5"));
    // A row for point 31 is expected although nothing was set for it, so untouched points are
    // listed too.
    EXPECT_THAT(text.out, HasSubstr("\n  31     "));

    const auto html = RunDdhostHere("report --html --in " + path);
    EXPECT_THAT(html.out, HasSubstr("<h2>Linearisation table (linear)</h2>"));
    EXPECT_THAT(html.out, HasSubstr("<tr><td>3</td><td class=\"value\">0.000</td><td class=\"value\">77.5"));
    EXPECT_THAT(html.out, HasSubstr("<tr><th>As found</th><td class=\"line\"></td>"));
}

TEST(DdhostReport, HtmlIsOnePrintablePageWithEveryOutsideTextEscaped) {
    dd::testing::TemporaryFolder folder;
    const std::string path = folder.File("plant.json");
    // The tag holds the five characters that HTML gives a meaning: both angle brackets, the
    // ampersand and both quotes.
    host::WriteDataSetFile(path, Tagged("<b>&\"'"));
    const std::string page = folder.File("report.html");
    const auto run = RunDdhostHere("report --in " + path + " --html --out " + page);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // With --out the page goes to the file, and standard output carries a short JSON result
    // instead.
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["report"], "ok");
    EXPECT_EQ(json["format"], "html");
    const std::string html = ReadAll(page);
    EXPECT_THAT(html, ::testing::StartsWith("<!DOCTYPE html>"));
    // The order of escaping shows here: replacing the ampersand after the brackets would turn &lt;
    // into &amp;lt; and the match would fail.
    EXPECT_THAT(html, HasSubstr("<dd>&lt;b&gt;&amp;&quot;&#39;</dd>"));
    EXPECT_THAT(html, Not(HasSubstr("<b>&")));
    EXPECT_THAT(html, HasSubstr("@media print"));
    EXPECT_THAT(html, HasSubstr("<th>tank shape</th><td class=\"value\">bypass</td>"));
    // Each of these strings would be a sign of a script or of something loaded from elsewhere,
    // which a self-contained page must not have.
    for (const char* outside : {"<script", "http:", "https:", "src=", "<link", "@import", "url("}) {
        EXPECT_THAT(html, Not(HasSubstr(outside))) << outside;
    }
}

TEST(DdhostReport, FromTheDeviceAndMistakesInTheCall) {
    const auto run = RunDdhostHere("report --device sim --device-set parTankShape=3");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_THAT(run.out, HasSubstr("Source:           sim\n"));
    EXPECT_THAT(run.out, HasSubstr("Tag:              VELOMIR\n"));
    EXPECT_THAT(run.out, HasSubstr("Device id:        661443\n"));
    EXPECT_THAT(run.out, HasSubstr("\nOnline\n"));

    for (const char* words : {"report", "report --device sim --in x.json", "report --in x.json --lang xx"}) {
        const auto refused = RunDdhostHere(words, ErrorStream::Merge);
        EXPECT_NE(refused.exitCode, 0) << words;
        // The first newline has to be the last character, so the refusal is one finished line with
        // nothing after it.
        EXPECT_EQ(refused.out.find('\n'), refused.out.size() - 1) << "one line: " << refused.out;
    }
    EXPECT_EQ(testing::RunDdhostProcess("report --help").exitCode, 0);
}

}  // namespace
}  // namespace dd
