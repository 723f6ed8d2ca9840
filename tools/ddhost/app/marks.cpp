/*
 * Looks up a mark's word by language row and enum position, and wraps it in parentheses for a tree
 * entry.
 */
#include "tools/ddhost/app/marks.h"

#include <array>
#include <string_view>

namespace dd::ddhost {
namespace {

struct MarkWords {
    std::string_view language;
    // The enum value is the index, so a change to the order of Mark must be made in every row here
    // too.
    std::array<std::string_view, 3> words;  // in the order of Mark
};

// The languages of the description's texts.
constexpr MarkWords kWords[] = {
    {"en", {"read-only", "method", "not valid"}},       {"de", {"schreibgeschützt", "Methode", "ungültig"}},
    {"fr", {"lecture seule", "méthode", "non valide"}}, {"es", {"solo lectura", "método", "no válido"}},
    {"it", {"sola lettura", "metodo", "non valido"}},   {"nl", {"alleen lezen", "methode", "ongeldig"}},
};

}  // namespace

std::string MarkWord(Mark mark, const std::string& language) {
    const auto index = static_cast<std::size_t>(mark);
    // Starts from the English row, so a language that matches no row, such as "pt", keeps that
    // word.
    std::string_view word = kWords[0].words[index];
    for (const auto& entry : kWords) {
        if (entry.language == language) word = entry.words[index];
    }
    return std::string(word);
}

std::string MarkText(Mark mark, const std::string& language) { return "  (" + MarkWord(mark, language) + ")"; }

}  // namespace dd::ddhost
