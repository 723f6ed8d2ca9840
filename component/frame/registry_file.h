#pragma once

// The registry of in-process servers on this platform: a text file of
// sections ("[CLSID\{...}]") with "key=value" lines. Servers add and remove
// only their own sections; the file is rewritten through a temporary file
// and a rename so that a reader never sees half of it.

#include <optional>
#include <string>
#include <vector>

namespace dd {

struct RegistrySection {
    std::string name;                // text between the brackets
    std::vector<std::string> lines;  // the section's lines as they stand
};

struct RegistryDocument {
    std::vector<std::string> preamble;  // lines before the first section
    std::vector<RegistrySection> sections;
};

// Environment variable through which the host names the registry file.
inline constexpr const char* kRegistryEnvironment = "DD_SERVER_REGISTRY";

// The registry file: the environment variable, else
// $XDG_CONFIG_HOME/dd-servers/registry.ini, else ~/.config/dd-servers/registry.ini.
std::string RegistryFilePath();

// Null when the text is not a registry document (a line that is neither
// blank, comment, section header nor key=value).
std::optional<RegistryDocument> ParseRegistry(const std::string& text);
std::string FormatRegistry(const RegistryDocument& document);

// Replaces the section of that name, or appends it.
void PutSection(RegistryDocument& document, RegistrySection section);
void RemoveSection(RegistryDocument& document, const std::string& name);

enum class RegistryEdit { Put, Remove };

// Reads the file (a missing file is an empty registry), applies the edit and
// writes it back atomically. False when the file cannot be read or parsed
// (then it is left untouched) or cannot be written.
bool EditRegistryFile(const std::string& path, const std::vector<RegistrySection>& sections, RegistryEdit edit);

}  // namespace dd
