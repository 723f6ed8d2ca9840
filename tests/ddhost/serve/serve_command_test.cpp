// ddhost serve on the command line: help and the mistakes a user makes.

#include <gtest/gtest.h>

#include "tests/support/ddhost_process.h"

namespace dd::testing {
namespace {

// Runs ddhost serve through RunDdhostProcess and judges its exit code and output: help must exit
// with 0 and show the usage, while every listed mistake must exit with another code and name its
// cause.
TEST(ServeCommandTest, HelpAndUsageMistakes) {
    const auto help = RunDdhostProcess("serve --help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: ddhost serve"), std::string::npos);
    struct Case {
        const char* words;
        const char* message;
    };
    const Case cases[] = {
        {"serve", "expected one source"},
        {"serve --device sim --in x.json", "expected one source"},
        {"serve --device modem", "unknown device"},
        {"serve --device sim --listen 8080", "malformed address"},
        {"serve --device sim --trend-interval 0.01", "--trend-interval: expected seconds from 0.05 to 60"},
        {"serve --device sim --trend-interval 500", "the option is in seconds: 500 milliseconds would be 0.5"},
        {"serve --in /nonexistent/velomir.json", "velomir.json"},
    };
    for (const auto& c : cases) {
        // Both streams are merged, so a message is found whichever of the two the program writes
        // it to. The words follow each failure, since the loop gives no other hint of the row.
        const auto output = RunDdhostProcess(c.words, ErrorStream::Merge);
        EXPECT_NE(output.exitCode, 0) << c.words;
        EXPECT_NE(output.out.find(c.message), std::string::npos) << c.words << ": " << output.out;
    }
}

}  // namespace
}  // namespace dd::testing
