/*
 * Helpers for commands that talk to a device or print JSON: they open a filled, connected session,
 * tie the host's prompts and response codes to the terminal, load a data set that describes its
 * device, and format one line of output.
 */
#include "tools/ddhost/online_device.h"

#include <iostream>

#include "frame/host/host_error.h"
#include "host/response_codes.h"
#include "tools/ddhost/terminal_prompt.h"

namespace dd::ddhost {
std::unique_ptr<host::OnlineSession> OpenDevice(const Arguments& arguments) {
    const auto kind = arguments.Get("--device");
    if (!kind) throw UsageError("--device sim is needed: the command talks to a device");
    if (*kind != "sim") throw UsageError("unknown device '" + *kind + "' (only 'sim' is offered)");
    if (!arguments.assignments.empty()) throw UsageError("--set is not taken here; --device-set fills the device");
    auto session = std::make_unique<host::OnlineSession>();
    // The memory is filled before Connect, so the first exchange already meets the device with
    // these values.
    for (const auto& [name, value] : arguments.deviceAssignments) session->device().memory().Set(name, value);
    session->Connect();
    return session;
}

void AnswerPrompts(host::ReferenceHost& host, bool yes) {
    auto& session = host.methods();
    if (yes) {
        session.prompt = [](const std::string&) { return host::PromptAnswer::Continue; };
    } else {
        session.prompt = AskOnTerminal;
    }
    // The handler keeps a reference to the host, which must outlive it. It writes to the error
    // stream, so standard output holds only the command's result.
    session.display = [&host](std::int32_t command, std::int32_t code) {
        std::cerr << "command " << command << ", response code " << code << ": "
                  << host::ResponseCodeText(host, command, code) << "\n";
    };
}

host::DataSetFile ReadDeviceDataSet(const std::string& path) {
    auto file = host::ReadDataSetFile(path);
    try {
        host::RequireDescribedDevice(file);
    } catch (const host::DataSetFileError& error) {
        throw HostError(path + ": " + error.what());
    }
    return file;
}

std::string JsonLine(const host::Json& json) {
    // Indent -1 keeps the JSON on one line; the replace handler turns invalid UTF-8 into a
    // replacement character where dump would otherwise throw.
    return json.dump(-1, ' ', false, host::Json::error_handler_t::replace) + "\n";
}

}  // namespace dd::ddhost
