#pragma once

// A reference host with the catalogue registered whose method services
// record every call, and a small builder for the expected call lists.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/reference_host.h"
#include "host/core/services_call.h"

namespace dd::test {

using host::Json;

// The text of one services call as the observer renders it.
template <class... Args>
std::string CallText(std::string_view operation, const Args&... args) {
    Json list = Json::array();
    (list.push_back(Json(args)), ...);
    std::string text(operation);
    text += "(";
    for (std::size_t i = 0; i < list.size(); ++i) text += (i ? "," : "") + list[i].dump();
    return text + ")";
}

// The expected calls of a run, written step by step.
class Steps {
public:
    template <class... Args>
    Steps& Do(std::string_view operation, const Args&... args) {
        lines.push_back(CallText(operation, args...));
        return *this;
    }
    template <class Result>
    Steps& Get(std::string_view operation, std::string_view variable, const Result& result) {
        lines.push_back(CallText(operation, std::string(variable)) + "=" + Json(result).dump());
        return *this;
    }
    Steps& Save() { return Do("SaveValues"); }
    // The abort check: Aborted, and when the run ends there, AbortMethods.
    Steps& Check(bool aborted = false) {
        lines.push_back(std::string("Aborted()=") + (aborted ? "true" : "false"));
        return *this;
    }
    Steps& SendTrans(int command, int transaction, bool aborted = false) {
        return Do("SendCommandTrans", command, transaction).Check(aborted);
    }
    Steps& SendCommand(int command, bool aborted = false) { return Do("SendCommand", command).Check(aborted); }
    Steps& AbortMethods(std::vector<std::string> names) {
        lines.push_back("AbortMethods()=" + Json(names).dump());
        return *this;
    }
    // Calls of an abort method that runs inline.
    Steps& From(std::string_view method, const Steps& steps) {
        for (const auto& line : steps.lines) lines.push_back(std::string(method) + ": " + line);
        return *this;
    }
    std::vector<std::string> lines;
};

class MethodRunTest : public ::testing::Test {
protected:
    MethodRunTest() {
        host.RegisterCatalogue();
        host.methods().observer = [this](const host::ServicesCall& call) { calls.push_back(call); };
    }

    // Runs a method and answers its calls; calls of other methods (abort
    // methods) carry their method's name in front.
    std::vector<std::string> Run(const std::string& name, bool inAbort = false) {
        calls.clear();
        host.RunMethod(name, inAbort);
        std::vector<std::string> texts;
        for (const auto& call : calls) {
            texts.push_back(call.method == name ? call.Text() : call.method + ": " + call.Text());
        }
        return texts;
    }

    void Script(host::ScriptedDeviceLink::Script script) {
        host.methods().SetDeviceLink(std::make_shared<host::ScriptedDeviceLink>(script));
    }
    void AbortAtSend(int k) { Script({k, 0}); }

    void Set(const std::string& name, Variant value) { host.values().Set(name, std::move(value)); }
    Variant Value(const std::string& name) { return host.values().Get(name); }

    int Count(std::string_view call) const {
        int count = 0;
        for (const auto& c : calls) count += c.call == call ? 1 : 0;
        return count;
    }

    host::ReferenceHost host;
    std::vector<host::ServicesCall> calls;
};

}  // namespace dd::test
