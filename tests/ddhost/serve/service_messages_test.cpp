#include "tools/ddhost/serve/api/service_messages.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace dd::ddhost::serve {
namespace {

// Every language says a message with the same parts as English, so that a
// text moved to another message's place in one language shows up.
TEST(ServiceMessages, EveryLanguageNamesWhatTheEnglishTextNames) {
    const host::PhraseFields fields = {{"count", "COUNT-MARK"}, {"given", "GIVEN-MARK"},     {"id", "ID-MARK"},
                                       {"key", "KEY-MARK"},     {"more", "MORE-MARK"},       {"name", "NAME-MARK"},
                                       {"point", "POINT-MARK"}, {"problem", "PROBLEM-MARK"}, {"size", "SIZE-MARK"}};
    // A field left unfilled; a JSON example in braces is no field.
    const std::regex unfilled(R"(\{[a-z]+\})");
    const auto partsOf = [&](const std::string& text) {
        std::vector<std::string> parts;
        for (const auto& [name, mark] : fields) {
            if (text.find(mark) != std::string::npos) parts.push_back(mark);
        }
        return parts;
    };
    for (int message = 0; message <= static_cast<int>(ServiceMessage::NotSaved); ++message) {
        const auto said = [&](const char* language) {
            return SayMessage(static_cast<ServiceMessage>(message), language, fields);
        };
        const std::string english = said("en");
        EXPECT_FALSE(std::regex_search(english, unfilled)) << "message " << message << ": " << english;
        for (const char* language : {"de", "fr", "it", "es", "nl"}) {
            const std::string text = said(language);
            EXPECT_FALSE(std::regex_search(text, unfilled)) << "message " << message << " in " << language << ": " << text;
            EXPECT_EQ(partsOf(text), partsOf(english))
                << "message " << message << " in " << language << ": " << text << "\n  en: " << english;
        }
    }
}

}  // namespace
}  // namespace dd::ddhost::serve
