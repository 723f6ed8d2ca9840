/*
 * Keeps the registry file by reading it whole into sections, changing some of them and writing the
 * whole text back. EditRegistryFile drives the rest: it prepares the folder, checks the target,
 * takes the folder lock, then parses, edits, formats and writes while the lock is held. The lock
 * must come before the read, or two servers could start from the same text and the later write
 * would lose the earlier one's sections.
 */
#include "component/frame/registry_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/output_file.h"

namespace dd {
namespace {

std::string Trim(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return {};
    const auto end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// Three characters are the least that leave a name, so "[]" is no header; it is no entry either
// and makes the parse fail.
bool IsSectionHeader(const std::string& line) {
    return line.size() >= 3 && line.front() == '[' && line.back() == ']';
}

// The key may not be empty, so "=x" is refused. A line that starts with a bracket but is no
// header, such as "[a=b", is refused too instead of being kept as an entry.
bool IsEntry(const std::string& line) {
    const auto equals = line.find('=');
    return equals != std::string::npos && equals > 0 && line.find('[') != 0;
}

// An exclusive lock on a folder, held while this lives; waits for another
// holder to let go.
class RegistryLock {
public:
    explicit RegistryLock(const std::string& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) return;
        int result = 0;
        // A signal can interrupt the wait, which is then started again; another error ends the
        // loop with the lock not held.
        while ((result = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
        }
        held_ = result == 0;
    }
    ~RegistryLock() {
        if (fd_ >= 0) ::close(fd_);  // closing lets go of the lock
    }
    RegistryLock(const RegistryLock&) = delete;
    RegistryLock& operator=(const RegistryLock&) = delete;
    bool held() const { return held_; }

private:
    int fd_;
    bool held_ = false;
};

}  // namespace

std::string RegistryFilePath() {
    // A variable that is set but empty counts as unset, here and below.
    if (const char* path = std::getenv(kRegistryEnvironment); path != nullptr && *path != '\0') return path;
    std::filesystem::path base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config != '\0') {
        base = config;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        base = std::filesystem::path(home) / ".config";
    } else {
        base = ".";
    }
    return (base / "dd-servers" / "registry.ini").string();
}

std::optional<RegistryDocument> ParseRegistry(const std::string& text) {
    RegistryDocument document;
    std::istringstream in(text);
    std::string raw;
    while (std::getline(in, raw)) {
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const std::string line = Trim(raw);
        if (IsSectionHeader(line)) {
            document.sections.push_back({line.substr(1, line.size() - 2), {}});
            continue;
        }
        const bool blankOrComment = line.empty() || line.front() == ';' || line.front() == '#';
        if (!blankOrComment && !IsEntry(line)) return std::nullopt;
        if (!blankOrComment && document.sections.empty()) return std::nullopt;
        // Lines are kept untrimmed, so indentation and comments survive a rewrite. A comment or
        // blank line belongs to the section above it, even when it stands just before the next
        // header, and is replaced or removed with that section.
        if (document.sections.empty()) {
            document.preamble.push_back(raw);
        } else {
            document.sections.back().lines.push_back(raw);
        }
    }
    return document;
}

std::string FormatRegistry(const RegistryDocument& document) {
    std::string text;
    for (const auto& line : document.preamble) text += line + "\n";
    for (const auto& section : document.sections) {
        text += "[" + section.name + "]\n";
        for (const auto& line : section.lines) text += line + "\n";
    }
    return text;
}

void PutSection(RegistryDocument& document, RegistrySection section) {
    // Replaces the first match in place, so the order of sections stays; RemoveSection erases
    // every match.
    for (auto& existing : document.sections) {
        if (existing.name == section.name) {
            existing = std::move(section);
            return;
        }
    }
    document.sections.push_back(std::move(section));
}

void RemoveSection(RegistryDocument& document, const std::string& name) {
    std::erase_if(document.sections, [&](const RegistrySection& section) { return section.name == name; });
}

bool EditRegistryFile(const std::string& path, const std::vector<RegistrySection>& sections, RegistryEdit edit) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path target(path);
    if (target.has_parent_path()) {
        // Nothing to remove from a registry that was never written.
        if (edit == RegistryEdit::Remove && !fs::exists(target.parent_path(), error)) return true;
        // The error is not tested here: if the folder is still missing, the lock cannot open it
        // and the edit returns false.
        fs::create_directories(target.parent_path(), error);
    }
    // The registry is replaced as any output file is: through a link, with
    // its mode, and only when it is a regular writable file.
    OutputFile output(path);
    if (output.Check()) return false;
    // Servers registering at the same time take turns for the whole read,
    // edit and write. The lock is on the registry's folder, which the rename
    // below leaves in place, so that no lock file is left beside it.
    const RegistryLock lock(output.target().has_parent_path() ? output.target().parent_path().string()
                                                               : std::string("."));
    if (!lock.held()) return false;

    std::string text;
    if (fs::exists(path, error)) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        std::ostringstream content;
        content << in.rdbuf();
        // An empty file sets the fail bit on content, not on in, and so reads as empty text.
        if (in.bad()) return false;
        text = content.str();
    }
    auto document = ParseRegistry(text);
    if (!document) return false;
    for (const auto& section : sections) {
        if (edit == RegistryEdit::Put) {
            PutSection(*document, section);
        } else {
            RemoveSection(*document, section.name);
        }
    }
    const std::string formatted = FormatRegistry(*document);
    // Skips the write when nothing changed. Formatting ends lines with a bare newline, so a file
    // with CR LF endings differs here and is rewritten.
    if (formatted == text) return true;

    return !output.Write(formatted);
}

}  // namespace dd
