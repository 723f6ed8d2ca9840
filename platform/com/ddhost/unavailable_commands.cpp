// The commands of ddhost that the Windows build leaves out: they need the
// network or POSIX signal handling.

#include "tools/ddhost/subcommands.h"

namespace dd::ddhost {
namespace {

[[noreturn]] int Unavailable(const char* command) {
    throw UsageError(std::string(command) + " is not part of the Windows build of ddhost");
}

}  // namespace

int RunTable(const Arguments&) { Unavailable("table"); }
int RunUpload(const Arguments&) { Unavailable("upload"); }
int RunDownload(const Arguments&) { Unavailable("download"); }
int RunSimulate(const Arguments&) { Unavailable("simulate"); }
int RunScan(const Arguments&) { Unavailable("scan"); }
int RunServe(const Arguments&) { Unavailable("serve"); }

}  // namespace dd::ddhost
