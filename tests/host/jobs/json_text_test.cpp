// Texts a device sends are bytes; the JSON ddhost writes must still be text.

#include "host/jobs/json_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace dd::host {
namespace {

TEST(JsonText, Utf8IsToldFromStrayBytes) {
    struct Case {
        const char* text;
        bool utf8;
    };
    // The first umlaut text is split into two literals because a hex escape takes in all hex
    // digits that follow: "\x9Cb" would be read as one escape. "\xC3" and "\xE2\x82" are sequences
    // that end too early.
    for (const Case& c : {Case{"Niveau m", true},
                          Case{"\xC3\x9C"
                               "b\xC3\xA9r",
                               true},
                          Case{"\xF0\x9F\x98\x80", true}, Case{"Niveau \xB5m", false}, Case{"\xC3", false},
                          Case{"\xC0\xAF", false} /* overlong */, Case{"\xED\xA0\x80", false} /* surrogate */,
                          Case{"\xF4\x90\x80\x80", false} /* above U+10FFFF */, Case{"\xE2\x82", false}}) {
        EXPECT_EQ(IsUtf8(c.text), c.utf8) << c.text;
    }
}

TEST(JsonText, AStrayByteBecomesTheReplacementCharacterAndTheRestStays) {
    const nlohmann::ordered_json json{{"parDeviceName", "Niveau \xB5m"}};
    // The single byte B5 becomes EF BF BD, the UTF-8 form of U+FFFD, and the "m" behind it is
    // kept.
    EXPECT_EQ(JsonText(json), "{\"parDeviceName\":\"Niveau \xEF\xBF\xBDm\"}");
    EXPECT_TRUE(nlohmann::json::accept(JsonText(json)));
}

}  // namespace
}  // namespace dd::host
