// ddhost watch: the measured values the description offers for observation,
// read again and again until Ctrl-C or a number of samples, as JSON lines
// for scripts or as a small live view for a person.

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <iostream>
#include <thread>

#include "host/jobs/device_observation.h"
#include "tools/ddhost/app/inspect.h"
#include "tools/ddhost/cli/interrupt_guard.h"
#include "tools/ddhost/cli/online_device.h"
#include "tools/ddhost/cli/subcommands.h"

namespace dd::ddhost {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kDefaultIntervalSeconds = 1.0;
// The longest a wait goes before it looks at Ctrl-C again.
constexpr auto kInterruptPoll = std::chrono::milliseconds(50);

// Waits until `until` or Ctrl-C, whichever comes first.
void WaitUntil(Clock::time_point until, const std::atomic<bool>& interrupted) {
    while (!interrupted.load()) {
        const auto now = Clock::now();
        if (now >= until) return;
        std::this_thread::sleep_for(std::min<Clock::duration>(until - now, kInterruptPoll));
    }
}

std::string ShownText(const host::ObservedValue& value) {
    return value.unit.empty() ? value.text : value.text + " " + value.unit;
}

// The live view: one line per value under a line with the time, drawn over
// the last sample where standard output is a terminal, else one line per
// sample.
class TextView {
public:
    TextView() : terminal_(isatty(STDOUT_FILENO) == 1) {}

    void Show(const std::string& time, const std::vector<host::ObservedValue>& values) {
        if (!terminal_) {
            std::cout << time;
            for (const auto& value : values) std::cout << "  " << value.label << " " << ShownText(value);
            std::cout << std::endl;
            return;
        }
        std::size_t width = 0;
        for (const auto& value : values) width = std::max(width, value.label.size());
        if (drawn_ > 0) std::cout << "\x1b[" << drawn_ << "A";
        std::cout << "\r\x1b[K" << time << "  (Ctrl-C ends)\n";
        for (const auto& value : values) {
            std::cout << "\x1b[K  " << value.label << std::string(width - value.label.size() + 2, ' ')
                      << ShownText(value) << "\n";
        }
        std::cout << std::flush;
        drawn_ = values.size() + 1;
    }

private:
    bool terminal_;
    std::size_t drawn_ = 0;
};

}  // namespace

int RunWatch(const Arguments& arguments) {
    if (!arguments.positional.empty()) throw UsageError("watch takes no words, only options");
    const double interval = arguments.Seconds("--interval").value_or(kDefaultIntervalSeconds);
    const auto count = arguments.WholeNumber("--count");
    const std::string language = LanguageOption(arguments);
    const bool text = arguments.Flag("--text");
    auto session = OpenDevice(arguments);
    auto& host = session->host();
    RequireDescribedLanguage(host, language);
    AnswerPrompts(host, arguments.Flag("--yes"));

    const auto variables = host::ObservedVariables(host);
    TextView view;
    InterruptGuard guard;
    const std::atomic<bool>& interrupted = *guard.stopFlag();
    const auto start = Clock::now();
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
    int exitCode = 0;
    for (long long sample = 0; !interrupted.load() && (!count || sample < *count); ++sample) {
        if (sample > 0) {
            WaitUntil(start + step * sample, interrupted);
            if (interrupted.load()) break;
        }
        // The units once, with the first sample.
        const auto report = session->reader().Read(sample == 0 ? host::WithUnitVariables(host, variables) : variables);
        for (const auto& refusal : report.refusals) {
            std::cerr << "ddhost watch: not read: " << refusal << "\n";
            exitCode = 1;
        }
        const auto values = host::ObservedValues(host, variables, language);
        const std::string time = host::UtcNow();
        if (text) {
            view.Show(time, values);
            continue;
        }
        Json json{{"time", time},
                  {"seconds", std::round(std::chrono::duration<double>(Clock::now() - start).count() * 1000) / 1000}};
        Json list = Json::array();
        for (const auto& value : values) {
            list.push_back(Json{{"variable", value.variable},
                                {"label", value.label},
                                {"value", ValueJson(value.value)},
                                {"text", value.text},
                                {"unit", value.unit}});
        }
        json["values"] = list;
        std::cout << JsonLine(json) << std::flush;
    }
    guard.WorkDone();
    return exitCode;
}

}  // namespace dd::ddhost
