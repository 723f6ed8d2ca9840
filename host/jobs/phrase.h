#pragma once

// Short texts the host says in the languages people choose: English,
// German, French, Italian, Spanish and Dutch, the languages of the
// description's texts. A phrase holds named fields in
// braces ("{variable}") that are filled when it is said; a language
// without texts of its own hears the English one.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dd::host {

struct Phrase {
    const char* en;
    const char* de;
    const char* fr;
    const char* it;
    const char* es;
    const char* nl;
};

// A phrase for one value of an enumeration (a kind of refusal, a message),
// the value written beside its texts.
template <typename Key>
struct KeyedPhrase {
    Key key;
    Phrase phrase;
};

// Whether row i of a table of phrases is keyed by the i-th value of its
// enumeration: checked where the table is compiled, so that a row moved to
// another place, or one missing, fails the build instead of saying the
// wrong thing.
template <typename Key, std::size_t N>
constexpr bool KeyedInOrder(const KeyedPhrase<Key> (&rows)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(rows[i].key) != i) return false;
    }
    return true;
}

using PhraseFields = std::vector<std::pair<std::string_view, std::string>>;

// The phrase in `language` with each "{name}" replaced by its field; braces
// that name no field stay as written.
std::string Say(const Phrase& phrase, std::string_view language, const PhraseFields& fields = {});

// Whether the host has phrases of its own in the language ("en" included).
bool SpeaksLanguage(std::string_view language);

}  // namespace dd::host
