#pragma once

#include <string>
#include <vector>

#include "tools/ddhost/cli/command_line.h"

namespace dd::ddhost {

// One subcommand of ddhost: its name, a one-line summary, the usage line and
// the text of its help, the positional words it takes (shown as `words` in
// the help, none when null), the options it accepts and the function that
// runs it. The function returns the exit code; UsageError and HostError are
// reported by main.
struct Subcommand {
    const char* name;
    const char* summary;
    const char* usage;
    const char* description;
    const char* words;
    std::vector<CommandOption> options;
    int (*run)(const Arguments& arguments);
};

// Every subcommand, in the order of the overview.
const std::vector<Subcommand>& Subcommands();

int RunIdentity(const Arguments& arguments);
int RunItems(const Arguments& arguments);
int RunDump(const Arguments& arguments);
int RunMenu(const Arguments& arguments);
int RunMethod(const Arguments& arguments);
int RunTable(const Arguments& arguments);
int RunShow(const Arguments& arguments);
int RunSet(const Arguments& arguments);
int RunUpload(const Arguments& arguments);
int RunDownload(const Arguments& arguments);
int RunSimulate(const Arguments& arguments);
int RunScan(const Arguments& arguments);
int RunFleet(const Arguments& arguments);
int RunHistory(const Arguments& arguments);
int RunServe(const Arguments& arguments);
int RunGet(const Arguments& arguments);
int RunDescribe(const Arguments& arguments);
int RunDiff(const Arguments& arguments);
int RunWatch(const Arguments& arguments);
int RunStatus(const Arguments& arguments);
int RunReport(const Arguments& arguments);

}  // namespace dd::ddhost
