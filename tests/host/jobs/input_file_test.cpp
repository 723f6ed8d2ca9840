#include "host/jobs/input_file.h"

#include <gtest/gtest.h>

#include <string>

namespace dd::host {
namespace {

std::string Problem(const std::string& text) {
    try {
        CheckJsonInput(text);
    } catch (const InputFileError& error) {
        return error.what();
    }
    return "";
}

// A file that is no JSON is said where an editor shows it: line and column
// (characters, not bytes) of where the parser stopped.
TEST(JsonInput, ANonJsonFileIsPlacedByLineAndColumn) {
    const struct {
        const char* text;
        const char* where;
    } cases[] = {
        {"{\"format\": \"x\", oops", "not JSON at line 1, column 17: "},
        {"{\n  \"format\": \"x\",\n  oops\n}", "not JSON at line 3, column 3: "},
        {"{\n  \"tag\": \"\xC3\x9C\xC3\x9C\", x}", "not JSON at line 2, column 16: "},
        {"", "not JSON at line 1, column 1: "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Problem(c.text).rfind(c.where, 0), 0u) << c.text << " -> " << Problem(c.text);
    }
    EXPECT_EQ(Problem("{\"a\": 1}"), "");
}

}  // namespace
}  // namespace dd::host
