/*
 * Picks a phrase's wording for a language and fills its {name} fields in one pass from left to
 * right.
 */
#include "host/jobs/phrase.h"

namespace dd::host {
namespace {

const char* InLanguage(const Phrase& phrase, std::string_view language) {
    if (language == "de") return phrase.de;
    if (language == "fr") return phrase.fr;
    if (language == "it") return phrase.it;
    if (language == "es") return phrase.es;
    if (language == "nl") return phrase.nl;
    // Any other code, such as "pt", falls back to English; SpeaksLanguage lists the same codes and
    // must change along with this.
    return phrase.en;
}

}  // namespace

bool SpeaksLanguage(std::string_view language) {
    return language == "en" || language == "de" || language == "fr" || language == "it" || language == "es" ||
           language == "nl";
}

std::string Say(const Phrase& phrase, std::string_view language, const PhraseFields& fields) {
    const std::string_view text = InLanguage(phrase, language);
    std::string said;
    said.reserve(text.size() + 32);
    for (std::size_t at = 0; at < text.size();) {
        const auto open = text.find('{', at);
        if (open == std::string_view::npos) {
            said.append(text.substr(at));
            break;
        }
        said.append(text.substr(at, open - at));
        const auto close = text.find('}', open);
        if (close == std::string_view::npos) {
            // An opening brace that is never closed is copied as it stands with the rest of the
            // text.
            said.append(text.substr(open));
            break;
        }
        const std::string_view name = text.substr(open + 1, close - open - 1);
        bool filled = false;
        for (const auto& [field, value] : fields) {
            if (field == name) {
                said.append(value);
                filled = true;
                break;
            }
        }
        // An unknown field stays visible: "{a} of {b}" with only a = 3 gives "3 of {b}".
        if (!filled) said.append(text.substr(open, close - open + 1));
        // Goes on behind the brace in the phrase, so braces inside an inserted value are not
        // filled again.
        at = close + 1;
    }
    return said;
}

}  // namespace dd::host
