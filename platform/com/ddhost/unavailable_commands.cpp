// The commands of ddhost that the Windows build leaves out: they need the
// network (the links over the wire, the HART-IP server, the web server).

#include "tools/ddhost/cli/subcommands.h"

namespace dd::ddhost {
namespace {

[[noreturn]] int Unavailable(const char* command) {
    throw UsageError(std::string(command) + " is not part of the Windows build of ddhost");
}

}  // namespace

int RunSimulate(const Arguments&) { Unavailable("simulate"); }
int RunScan(const Arguments&) { Unavailable("scan"); }
int RunFleet(const Arguments&) { Unavailable("fleet"); }
int RunHistory(const Arguments&) { Unavailable("history"); }
int RunServe(const Arguments&) { Unavailable("serve"); }

}  // namespace dd::ddhost
