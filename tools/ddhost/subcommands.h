#pragma once

#include <string>
#include <vector>

namespace dd::ddhost {

// One subcommand of ddhost: its name, a one-line summary, its help text and
// the function that runs it on the words that follow its name. The function
// returns the exit code; UsageError and HostError are reported by main.
struct Subcommand {
    const char* name;
    const char* summary;
    const char* help;
    int (*run)(const std::vector<std::string>& words);
};

int RunIdentity(const std::vector<std::string>& words);
int RunItems(const std::vector<std::string>& words);
int RunDump(const std::vector<std::string>& words);
int RunMenu(const std::vector<std::string>& words);
int RunMethod(const std::vector<std::string>& words);
int RunTable(const std::vector<std::string>& words);
int RunShow(const std::vector<std::string>& words);
int RunSet(const std::vector<std::string>& words);
int RunUpload(const std::vector<std::string>& words);
int RunDownload(const std::vector<std::string>& words);
int RunServe(const std::vector<std::string>& words);

}  // namespace dd::ddhost
