#include "tools/ddhost/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace dd::ddhost {

Variant ParseValue(const std::string& text) {
    if (!text.empty()) {
        const std::size_t start = (text[0] == '-' || text[0] == '+') ? 1 : 0;
        const bool digits = start < text.size() &&
                            std::all_of(text.begin() + static_cast<long>(start), text.end(),
                                        [](char c) { return c >= '0' && c <= '9'; });
        if (digits) {
            errno = 0;
            const long long value = std::strtoll(text.c_str(), nullptr, 10);
            if (errno != ERANGE) return Variant(value);
        }
        char* stop = nullptr;
        errno = 0;
        const double real = std::strtod(text.c_str(), &stop);
        if (stop == text.c_str() + text.size() && errno != ERANGE && std::isfinite(real) &&
            text.find_first_of(" \t") == std::string::npos) {
            return Variant(real);
        }
    }
    return Variant(text);
}

std::pair<std::string, Variant> ParseAssignment(const std::string& text) {
    const auto equals = text.find('=');
    if (equals == std::string::npos || equals == 0) {
        throw UsageError("malformed --set value '" + text + "': expected NAME=VALUE");
    }
    return {text.substr(0, equals), ParseValue(text.substr(equals + 1))};
}

Arguments ParseArguments(const std::vector<std::string>& words, const std::vector<std::string>& flags,
                         const std::vector<std::string>& valued) {
    Arguments arguments;
    auto isIn = [](const std::vector<std::string>& list, const std::string& word) {
        return std::find(list.begin(), list.end(), word) != list.end();
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--help" || word == "-h") {
            arguments.help = true;
        } else if (word == "--set") {
            if (i + 1 >= words.size()) throw UsageError("--set needs NAME=VALUE");
            arguments.assignments.push_back(ParseAssignment(words[++i]));
        } else if (word == "--device-set") {
            if (i + 1 >= words.size()) throw UsageError("--device-set needs NAME=VALUE");
            arguments.deviceAssignments.push_back(ParseAssignment(words[++i]));
        } else if (word.rfind("--set=", 0) == 0) {
            arguments.assignments.push_back(ParseAssignment(word.substr(6)));
        } else if (isIn(flags, word)) {
            arguments.options[word] = "";
        } else if (isIn(valued, word)) {
            if (i + 1 >= words.size()) throw UsageError(word + " needs a value");
            arguments.options[word] = words[++i];
        } else if (word.size() > 1 && word[0] == '-' && !(word.size() > 1 && (std::isdigit(static_cast<unsigned char>(word[1]))))) {
            throw UsageError("unknown option '" + word + "'");
        } else {
            arguments.positional.push_back(word);
        }
    }
    return arguments;
}

}  // namespace dd::ddhost
