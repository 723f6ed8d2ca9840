/*
 * Checks how a tank table travels between the host's level and volume variables, CSV text and the
 * device's units. TableCsv reads the points from the host and ReadTableCsv turns text back into
 * named values with the units of its header. ConvertTable then rewrites those values in place for
 * the units of the device. Text that can't be read and units that can't be matched both end in a
 * TableFileError, whose message the tests compare in part.
 */
#include "tools/ddhost/app/table_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace dd::ddhost::app {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr std::int64_t kMetres = 45, kFeet = 44, kLitres = 41, kCubicMetres = 43, kPercent = 57, kKilograms = 61;

// Points are numbered from 0 to 31, and point n is the pair of variables ending in n.
std::string Level(int n) { return "LEInputLevelManual_1_" + std::to_string(n); }
std::string Volume(int n) { return "LE_InputVolume_1_" + std::to_string(n); }

class TableFile : public ::testing::Test {
protected:
    TableFile() { host.RegisterCatalogue(); }
    host::ReferenceHost host;
};

// What the device holds is a single float: its shortest decimal, never the
// digits of the double that happens to carry it.
TEST(TablePointText, IsTheShortestDecimalOfTheSingleFloat) {
    // The casts widen a float as a Variant stores it: 1.2f becomes 1.2000000476837158, which must
    // still print as 1.2.
    const struct {
        Variant value;
        const char* text;
    } cases[] = {
        {Variant(static_cast<double>(0.806f)), "0.806"},
        {Variant(static_cast<double>(1.2f)), "1.2"},
        {Variant(37000.0), "37000"},
        {Variant(0.0), "0"},
        {Variant(-2.5), "-2.5"},
        {Variant(7), "7"},
    };
    for (const auto& c : cases) EXPECT_EQ(TablePointText(c.value), c.text) << c.text;
    EXPECT_EQ(TablePointJson(Variant(static_cast<double>(0.806f))).dump(), "0.806");
}

TEST_F(TableFile, CsvReadsBackWhatItWrote) {
    // The inner cast rounds to the single float a device can hold, and the outer one widens it
    // again for the Variant. Point 1 gets 0.37 and 12.1.
    for (int n = 0; n < 32; ++n) {
        host.values().Set(Level(n), Variant(static_cast<double>(static_cast<float>(n * 0.37))));
        host.values().Set(Volume(n), Variant(static_cast<double>(static_cast<float>(n * 12.1))));
    }
    const std::string csv = TableCsv(host, {kFeet, kLitres});
    EXPECT_THAT(csv, ::testing::StartsWith("point,level [ft],volume [l]\n0,0,0\n1,0.37,12.1\n"));

    const auto table = ReadTableCsv(host, csv);
    EXPECT_EQ(table.units.level, kFeet);
    EXPECT_EQ(table.units.volume, kLitres);
    // 32 levels and 32 volumes, the points with value 0 included.
    ASSERT_EQ(table.values.size(), 64u);
    for (int n = 0; n < 32; ++n) {
        // Both sides are narrowed to float, because only the single-precision value has to survive
        // the text.
        EXPECT_EQ(static_cast<float>(table.values.at(Level(n)).ToReal()), static_cast<float>(n * 0.37)) << n;
        EXPECT_EQ(static_cast<float>(table.values.at(Volume(n)).ToReal()), static_cast<float>(n * 12.1)) << n;
    }
    EXPECT_FALSE(ReadTableCsv(host, "point,level,volume\r\n0,1,2\r\n").units.level) << "no units, Windows lines";
}

TEST_F(TableFile, CsvProblemsNameTheLine) {
    const struct {
        const char* csv;
        const char* problem;
    } cases[] = {
        {"", "line 1: empty"},
        {"level,volume\n", "line 1: expected the header"},
        {"point,level [furlong],volume [l]\n", "line 1: 'furlong' is no unit of parDistanceUnit"},
        {"point,level [m],volume [l]\n0,1\n", "line 2: expected three values"},
        {"point,level [m],volume [l]\n32,1,2\n", "line 2: '32' is no point number (0 to 31)"},
        {"point,level [m],volume [l]\n1.5,1,2\n", "line 2: '1.5' is no point number"},
        {"point,level [m],volume [l]\n0,1,2\n\n0,3,4\n", "line 4: point 0 appears twice"},
        {"point,level [m],volume [l]\n0,0x10,2\n", "line 2: '0x10' is no number"},
    };
    for (const auto& c : cases) {
        try {
            ReadTableCsv(host, c.csv);
            ADD_FAILURE() << c.csv << " was read";
        } catch (const TableFileError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.problem)) << c.csv;
        }
    }
}

// A table goes into the device's units: converted where both are the same
// kind of quantity, refused where they are not, as it is where it says none.
TEST_F(TableFile, ConvertsIntoTheDevicesUnitsOrRefuses) {
    // 10 ft times 0.3048 is 3.048 m, and 500 l are 0.5 m³. One note comes back for each column
    // converted, levels first.
    TableInput table;
    table.values = {{Level(1), Variant(10.0)}, {Volume(1), Variant(500.0)}};
    table.units = {kFeet, kLitres};
    EXPECT_THAT(ConvertTable(host, table, {kMetres, kCubicMetres}),
                ElementsAre("levels from ft to m", "volumes from l to m³"));
    EXPECT_DOUBLE_EQ(table.values.at(Level(1)).ToReal(), 3.048);
    EXPECT_DOUBLE_EQ(table.values.at(Volume(1)).ToReal(), 0.5);

    // Equal units leave the number untouched and give no note, even for percent, which is no
    // volume.
    TableInput same{{{Level(1), Variant(10.0)}}, {kMetres, kPercent}};
    EXPECT_THAT(ConvertTable(host, same, {kMetres, kPercent}), ::testing::IsEmpty());
    EXPECT_EQ(same.values.at(Level(1)).ToReal(), 10.0);

    TableInput unsaid{{{Level(1), Variant(10.0)}}, {}};
    EXPECT_THAT(ConvertTable(host, unsaid, {kMetres, kPercent}), ::testing::IsEmpty());

    // The levels already agree, so the refusal can come only from the volumes.
    TableInput mass{{{Volume(1), Variant(10.0)}}, {kMetres, kKilograms}};
    try {
        ConvertTable(host, mass, {kMetres, kCubicMetres});
        ADD_FAILURE() << "kilograms became cubic metres";
    } catch (const TableFileError& error) {
        EXPECT_THAT(error.what(), HasSubstr("the table's volumes are in kg and the device's in m³"));
    }
}

}  // namespace
}  // namespace dd::ddhost::app
