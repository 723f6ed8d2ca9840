#include "tools/ddhost/online_device.h"

#include <iostream>

#include "frame/host/host_error.h"
#include "host/response_codes.h"
#include "tools/ddhost/device_link.h"
#include "tools/ddhost/terminal_prompt.h"

namespace dd::ddhost {
std::unique_ptr<host::OnlineSession> OpenDevice(const Arguments& arguments) {
    if (!arguments.Get("--device")) throw UsageError("--device sim is needed: the command talks to a device");
    if (!arguments.assignments.empty()) throw UsageError("--set is not taken here; --device-set fills the device");
    auto session = std::make_unique<host::OnlineSession>(OpenLink(arguments, "the command"));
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
    return json.dump(-1, ' ', false, host::Json::error_handler_t::replace) + "\n";
}

}  // namespace dd::ddhost
