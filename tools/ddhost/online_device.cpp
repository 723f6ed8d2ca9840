#include "tools/ddhost/online_device.h"

#include <algorithm>
#include <cctype>
#include <iostream>

#include "frame/host/host_error.h"
#include "host/response_codes.h"

namespace dd::ddhost {
namespace {

std::string Lowered(std::string text) {
    const auto first = text.find_first_not_of(" \t\r");
    const auto last = text.find_last_not_of(" \t\r");
    text = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

std::unique_ptr<host::OnlineSession> OpenDevice(const Arguments& arguments) {
    const auto kind = arguments.Get("--device");
    if (!kind) throw UsageError("--device sim is needed: the command talks to a device");
    if (*kind != "sim") throw UsageError("unknown device '" + *kind + "' (only 'sim' is offered)");
    if (!arguments.assignments.empty()) throw UsageError("--set is not taken here; --device-set fills the device");
    auto session = std::make_unique<host::OnlineSession>();
    for (const auto& [name, value] : arguments.deviceAssignments) session->device().memory().Set(name, value);
    session->Connect();
    return session;
}

host::PromptAnswer AskOnTerminal(const std::string& prompt) {
    std::cerr << prompt << "\nContinue? [Y]es / [n]o, abort: " << std::flush;
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::string answer = Lowered(line);
        if (answer.empty() || answer == "y" || answer == "yes") return host::PromptAnswer::Continue;
        if (answer == "n" || answer == "no" || answer == "a" || answer == "abort") return host::PromptAnswer::Abort;
        std::cerr << "Please answer y (continue) or n / a (abort): " << std::flush;
    }
    std::cerr << "\n";
    return host::PromptAnswer::Abort;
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
    if (!host::SameDeviceKind(file.device, host::DescribedDevice())) {
        throw HostError(path + " holds a data set of another device (manufacturer " +
                        std::to_string(file.device.manufacturer) + ", device type " +
                        std::to_string(file.device.deviceType) + ", revision " +
                        std::to_string(file.device.deviceRevision) + ")");
    }
    return file;
}

std::string JsonLine(const host::Json& json) {
    return json.dump(-1, ' ', false, host::Json::error_handler_t::replace) + "\n";
}

}  // namespace dd::ddhost
