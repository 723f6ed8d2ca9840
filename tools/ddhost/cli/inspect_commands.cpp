// ddhost identity, items and dump.

#include <iostream>

#include "host/core/reference_host.h"
#include "host/jobs/json_text.h"
#include "tools/ddhost/app/inspect.h"
#include "tools/ddhost/cli/command_line.h"
#include "tools/ddhost/cli/subcommands.h"

namespace dd::ddhost {
namespace {

void Print(const Json& json) { std::cout << host::JsonText(json) << "\n"; }

// These values must be in place before the JSON is built, as the output is computed from the
// host's current state.
void Apply(host::ReferenceHost& host, const Arguments& arguments) {
    for (const auto& [name, value] : arguments.assignments) host.values().Set(name, value);
}

// `command` serves only the message, which names the first stray argument.
void NoPositional(const Arguments& arguments, const char* command) {
    if (!arguments.positional.empty()) {
        throw UsageError(std::string(command) + " takes no argument '" + arguments.positional.front() + "'");
    }
}

}  // namespace

// Needs no catalogue, unlike items and dump, so none is registered.
int RunIdentity(const Arguments& arguments) {
    NoPositional(arguments, "identity");
    host::ReferenceHost host;
    Apply(host, arguments);
    Print(IdentityJson(host));
    return 0;
}

// Lists what the catalogue holds; --set values are not applied here.
int RunItems(const Arguments& arguments) {
    NoPositional(arguments, "items");
    host::ReferenceHost host;
    host.RegisterCatalogue();
    Print(ItemsJson(host));
    return 0;
}

// Has two forms: --all takes no names and prints every document on its own, one after another, not
// as one array; otherwise exactly a kind and a name are expected.
int RunDump(const Arguments& arguments) {
    if (arguments.Flag("--all")) {
        NoPositional(arguments, "dump --all");
        host::ReferenceHost host;
        host.RegisterCatalogue();
        Apply(host, arguments);
        for (const auto& document : DumpAllJson(host)) Print(document);
        return 0;
    }
    if (arguments.positional.size() != 2) throw UsageError("expected KIND NAME");
    const std::string& kind = arguments.positional[0];
    // Checked before the host is built, so a mistyped kind fails without registering the
    // catalogue.
    if (!IsDumpKind(kind)) throw UsageError("unknown kind '" + kind + "'");
    host::ReferenceHost host;
    host.RegisterCatalogue();
    Apply(host, arguments);
    Print(DumpJson(host, kind, arguments.positional[1]));
    return 0;
}

}  // namespace dd::ddhost
