#pragma once

// Reading what a user names as input: a regular file of bounded size, and
// JSON in it of bounded nesting with every key of an object once. Anything
// else is refused with one line that says why, before it can exhaust memory
// or the stack.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace dd::host {

class InputFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A data set file holds a few hundred kilobytes; this leaves ample room.
inline constexpr std::size_t kInputFileLimit = 16 * 1024 * 1024;
// A data set nests three levels deep.
inline constexpr int kJsonDepthLimit = 32;

// The whole content of a regular file of at most `limit` bytes. Raises
// InputFileError with the reason (not a regular file, too large, the
// system's error text) for the caller to put after the file's name.
std::string ReadInputFile(const std::string& path, std::size_t limit = kInputFileLimit);

// Parses JSON that nests at most `depthLimit` arrays and objects and names
// no key of an object twice; raises InputFileError naming the problem and
// where it is. Takes time linear in the size of the text.
nlohmann::json ParseJsonInput(const std::string& text, int depthLimit = kJsonDepthLimit);
// The same checks without building the document, for callers that build
// their own kind of document afterwards.
void CheckJsonInput(const std::string& text, int depthLimit = kJsonDepthLimit);

}  // namespace dd::host
