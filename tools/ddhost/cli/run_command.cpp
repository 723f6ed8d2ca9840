// ddhost run: one method run against the reference host's method services,
// with no device, printed as one JSON object per services call.

#include <iostream>

#include "host/core/reference_host.h"
#include "host/core/services_call.h"
#include "host/jobs/device_connection.h"
#include "host/jobs/json_text.h"
#include "model/host_error.h"
#include "tools/ddhost/app/inspect.h"
#include "tools/ddhost/cli/command_line.h"
#include "tools/ddhost/cli/device_link.h"
#include "tools/ddhost/cli/device_target.h"
#include "tools/ddhost/cli/online_device.h"
#include "tools/ddhost/cli/subcommands.h"

namespace dd::ddhost {
namespace {

// Flushed line by line, so that a program reading through a pipe sees a call while the method is
// still running.
void PrintLine(const Json& json) { std::cout << host::JsonText(json) << "\n" << std::flush; }

// A call without a result or status has no such key, rather than a null one.
Json CallJson(const host::ServicesCall& call) {
    Json json{{"method", call.method}, {"call", call.call}, {"args", call.args}};
    if (call.result) json["result"] = *call.result;
    if (call.status) json["status"] = *call.status;
    return json;
}

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (auto byte : bytes) {
        // High half first, two digits a byte with nothing between them: 0x3F becomes "3f".
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    return text;
}

}  // namespace

int RunMethod(const Arguments& arguments) {
    if (arguments.positional.size() != 1) throw UsageError("expected one METHOD");
    const std::string& method = arguments.positional[0];

    host::ScriptedDeviceLink::Script script;
    // Their ranges are the table's (command_table.cpp): 1 to INT_MAX, 0 to 255.
    if (const auto send = arguments.WholeNumber("--abort-at-send")) script.abortAtSend = static_cast<int>(*send);
    if (const auto code = arguments.WholeNumber("--response-code")) {
        script.responseCode = static_cast<std::uint8_t>(*code);
    }

    host::ReferenceHost host;
    host.RegisterCatalogue();
    for (const auto& [name, value] : arguments.assignments) host.values().Set(name, value);

    auto& session = host.methods();
    // Declared after the host and in this order so that the connection is destroyed first, while
    // the link and host it was given still exist.
    std::shared_ptr<hart::Link> link;
    std::unique_ptr<host::DeviceConnection> device;
    if (arguments.Text("--device")) {
        // With a device the scripted link is not installed, so these two options would have
        // nothing to act on.
        if (arguments.Has("--abort-at-send") || arguments.Has("--response-code")) {
            throw UsageError("--abort-at-send and --response-code script a run without a device");
        }
        link = OpenLink(arguments, "run");
        device = std::make_unique<host::DeviceConnection>(host, *link, TargetOf(arguments));
        // Hooked up before Connect, so that what the master reports during identification is
        // printed as well.
        device->master().onTransaction = [](const host::TransactionRecord& record) {
            Json tx{{"command", record.command}};
            if (record.transaction) tx["transaction"] = *record.transaction;
            tx["request"] = Hex(record.request);
            tx["reply"] = Hex(record.reply);
            PrintLine(Json{{"tx", tx}});
        };
        if (!device->Connect()) {
            const auto& result = device->identification();
            // Tells a device that answered but was turned down from one that gave no answer, where
            // the link's error says more.
            throw HostError(result.answered ? "the device refused identification"
                                            : "the device does not answer: " + result.error);
        }
        // The values the caller gave win over what identification brought.
        for (const auto& [name, value] : arguments.assignments) host.values().Set(name, value);
    } else {
        if (!arguments.deviceAssignments.empty()) throw UsageError("--device-set needs --device sim");
        session.SetDeviceLink(std::make_shared<host::ScriptedDeviceLink>(script));
    }
    session.abortAtFirstAcknowledge = arguments.Flag("--abort-at-acknowledge");
    AnswerPrompts(host, arguments.Flag("--yes"));
    // Prints during the run, so calls and device transactions appear in the order they happen.
    session.observer = [](const host::ServicesCall& call) { PrintLine(CallJson(call)); };

    // Looked up after connecting, so the lines of identification may already stand above this one.
    // The message goes to both streams: as the closing object for programs and as text for people.
    if (!host.model()->items->Find(method, ItemKind::Method)) {
        const std::string message = "no method named '" + method + "'";
        PrintLine(Json{{"end", "error"}, {"message", message}});
        std::cerr << "ddhost run: " << message << "\n";
        return 1;
    }
    try {
        host.RunMethod(method, arguments.Flag("--in-abort"));
    } catch (const std::exception& error) {
        // The calls made before the failure are already printed; this object closes the list in
        // place of the normal end.
        PrintLine(Json{{"end", "error"}, {"message", error.what()}});
        return 1;
    }
    Json values = Json::object();
    for (const auto& [name, value] : session.AssignedValues()) values[name] = ValueJson(value);
    Json end{{"end", "ok"}, {"values", values}};
    // Both the mark and the warning are left out when the method sent nothing, since no scripted
    // answer took part then.
    if (!device && session.sends() > 0) {
        // The documented run without a device: a script answered the sends.
        end["device"] = "none";
        end["sends"] = session.sends();
        std::cerr << "ddhost run: " << session.sends()
                  << " sends went to no device and were answered by the script (--device sim talks to the "
                     "simulated transmitter)\n";
    }
    // An abort method goes on after an aborted send; only a normal run ends there.
    const auto cause = session.firstAbort();
    // The object built above is reused, so an aborted run still reports its assigned values and,
    // without a device, its sends. Under --in-abort the end stays "ok" and the exit code 0, even
    // with a cause recorded.
    if (cause && !arguments.Flag("--in-abort")) {
        end["end"] = "aborted";
        end["by"] = host::AbortCauseName(*cause);
        PrintLine(end);
        std::cerr << "ddhost run: " << method << " was aborted by the " << host::AbortCauseName(*cause) << "\n";
        return 1;
    }
    PrintLine(end);
    return 0;
}

}  // namespace dd::ddhost
