// The inventory of a fleet run: links with the plant's names, comments and
// blank lines passed over; a malformed line refused with its file and line.

#include "tools/ddhost/cli/fleet_inventory.h"

#include <gtest/gtest.h>

#include "tools/ddhost/cli/command_line.h"

namespace dd::ddhost {
namespace {

// Feeds inventory text straight to ParseInventory, with a file name that shows up in the messages,
// and checks both outcomes: name and link pairs in the order of their lines, or a UsageError. The
// first test mixes what the parser has to pass over: comment lines, a blank line, a trailing
// comment, runs of spaces, a leading tab and a carriage return before the newline.
TEST(FleetInventory, LinksComeWithTheirNamesInOrder) {
    const auto links = ParseInventory(
        "# tank farm north\n"
        "\n"
        "north-gw   hart-ip://10.1.20.5   # the gateway by the pumps\n"
        "\tloop-7 serial:/dev/ttyUSB0?preambles=8\r\n"
        "south hart-ip://10.1.30.5?id=235D0A17C3\n",
        "plant.txt");
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0].name, "north-gw");
    EXPECT_EQ(links[0].link, "hart-ip://10.1.20.5");
    EXPECT_EQ(links[1].name, "loop-7");
    EXPECT_EQ(links[1].link, "serial:/dev/ttyUSB0?preambles=8");
    EXPECT_EQ(links[2].link, "hart-ip://10.1.30.5?id=235D0A17C3");
    EXPECT_TRUE(ParseInventory("# nothing yet\n", "plant.txt").empty());
}

TEST(FleetInventory, AMalformedLineIsRefusedWithItsPlace) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"north\n", "plant.txt:1: 'north' names no link (NAME LINK)"},
        {"# one\nnorth hart-ip://a hart-ip://b\n", "plant.txt:2: 'hart-ip://b' after the link (NAME LINK, one a line)"},
        {"a hart-ip://a\na hart-ip://b\n", "plant.txt:2: the name 'a' is given twice"},
        {"a hart-ip://a\nb hart-ip://a\n", "plant.txt:2: the link hart-ip://a is given twice"},
    };
    for (const auto& each : cases) {
        try {
            ParseInventory(each.text, "plant.txt");
            ADD_FAILURE() << "taken: " << each.text;
        } catch (const UsageError& error) {
            EXPECT_STREQ(error.what(), each.message);
        }
    }
    EXPECT_THROW(ReadInventory("/nonexistent/plant.txt"), UsageError);
}

}  // namespace
}  // namespace dd::ddhost
