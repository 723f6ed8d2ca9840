#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/variant.h"

namespace dd::host {

// The optional record of every call the component makes on host objects,
// in order, for tests where the order of calls is the behaviour.
class CallTrace {
public:
    bool enabled() const { return enabled_ && suspended_ == 0; }
    void Enable(bool on) { enabled_ = on; }

    // Every traced call counts, recorded or not: the figure the benchmarks
    // report as calls into the host's objects.
    void Count() { ++counted_; }
    std::uint64_t counted() const { return counted_; }
    const std::vector<std::string>& calls() const { return calls_; }
    void Clear() { calls_.clear(); }

    void Record(std::string call) {
        if (enabled()) calls_.push_back(std::move(call));
    }

    // While alive, calls are not recorded: the host's own work (resolving an
    // array by asking the component) is not the component's behaviour.
    class Pause {
    public:
        explicit Pause(CallTrace& trace) : trace_(trace) { ++trace_.suspended_; }
        ~Pause() { --trace_.suspended_; }
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        CallTrace& trace_;
    };

private:
    bool enabled_ = false;
    int suspended_ = 0;
    std::uint64_t counted_ = 0;
    std::vector<std::string> calls_;
};

std::string TraceText(const Variant& value);
inline std::string TraceText(const std::string& value) { return "\"" + value + "\""; }
inline std::string TraceText(const char* value) { return TraceText(std::string(value)); }
inline std::string TraceText(bool value) { return value ? "true" : "false"; }
inline std::string TraceText(std::int64_t value) { return std::to_string(value); }
inline std::string TraceText(int value) { return std::to_string(value); }
inline std::string TraceText(std::int16_t value) { return std::to_string(value); }
inline std::string TraceText(float value) { return TraceText(Variant(value)); }
inline std::string TraceText(double value) { return TraceText(Variant(value)); }
// An identifier by its name; "<null>" for none.
template <class Identifier>
std::string TraceText(const std::shared_ptr<Identifier>& id) {
    return TraceText(id ? id->Name() : std::string("<null>"));
}

// "IVariable.SetHandling(0,false)"
template <class... Args>
std::string TraceCall(std::string_view operation, const Args&... args) {
    std::string text(operation);
    text += '(';
    bool first = true;
    ((text += (first ? "" : ","), text += TraceText(args), first = false), ...);
    text += ')';
    return text;
}

// Base of the host's objects: each knows the trace of its host. The text of
// a call is only made while the trace records: callers pass what the text
// is made of (identifiers as they are, not their names), never a text.
class Traced {
public:
    explicit Traced(std::shared_ptr<CallTrace> trace) : trace_(std::move(trace)) {}

protected:
    template <class... Args>
    void Trace(std::string_view operation, const Args&... args) const {
        if (!trace_) return;
        trace_->Count();
        if (trace_->enabled()) trace_->Record(TraceCall(operation, args...));
    }
    const std::shared_ptr<CallTrace>& trace() const { return trace_; }

private:
    std::shared_ptr<CallTrace> trace_;
};

}  // namespace dd::host
