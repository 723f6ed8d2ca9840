// ddhost upload and ddhost download: the whole data set between the
// simulated transmitter and a data set file, with a progress bar on the
// terminal, Ctrl-C stopping at the next transaction and a JSON summary.

#include <unistd.h>

#include <cmath>
#include <iostream>

#include "base/output_file.h"
#include "host/core/reference_host.h"
#include "host/jobs/device_connection.h"
#include "host/jobs/device_lock.h"
#include "host/jobs/download.h"
#include "host/jobs/json_text.h"
#include "host/jobs/plausibility.h"
#include "host/jobs/upload.h"
#include "tools/ddhost/app/download_job.h"
#include "tools/ddhost/app/inspect.h"
#include "tools/ddhost/app/upload_job.h"
#include "tools/ddhost/app/upload_target.h"
#include "tools/ddhost/cli/command_line.h"
#include "tools/ddhost/cli/device_link.h"
#include "tools/ddhost/cli/device_target.h"
#include "tools/ddhost/cli/interrupt_guard.h"
#include "tools/ddhost/cli/online_device.h"
#include "tools/ddhost/cli/subcommands.h"
#include "tools/ddhost/cli/terminal_prompt.h"

namespace dd::ddhost {
namespace {

// Used when --out is not given; an upload to this name must also pass the DefaultFileProblem check
// before it replaces anything.
constexpr const char* kDefaultDataSetFile = "velomir-dataset.json";

// One line on standard error, redrawn in place, only when it is a terminal.
class ProgressLine {
public:
    // Decided once: with standard error redirected, Show returns at once, drawn_ stays false and
    // Finish has nothing to clear.
    explicit ProgressLine(std::string title) : title_(std::move(title)), shown_(isatty(STDERR_FILENO) == 1) {}
    // Also clears the line when an exception that the commands don't catch leaves the function.
    ~ProgressLine() { Finish(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    void Show(const host::TransferProgress& progress) {
        if (!shown_) return;
        std::string line = title_ + ": " + progress.phase;
        if (progress.total > 0) {
            constexpr int kWidth = 30;
            // Whole-number division rounds down: 7 of 20 gives 7 * 30 / 20 = 10 marks and 20 dots,
            // and the bar is full only when done equals total. done must stay between 0 and total,
            // or one of the two counts turns negative and its cast to size_t becomes huge.
            const int filled = progress.done * kWidth / progress.total;
            line += " [" + std::string(static_cast<std::size_t>(filled), '#') +
                    std::string(static_cast<std::size_t>(kWidth - filled), '.') + "] " + std::to_string(progress.done) +
                    "/" + std::to_string(progress.total);
        } else if (progress.done > 0) {
            line += " " + std::to_string(progress.done) + (progress.done == 1 ? " transaction" : " transactions");
        }
        // The length is taken before padding. If the last line had 40 characters and this one has
        // 33, 7 blanks cover the old tail and width_ becomes 33, because nothing visible is left
        // beyond that.
        const std::size_t length = line.size();
        if (line.size() < width_) line += std::string(width_ - line.size(), ' ');
        width_ = length;
        std::cerr << "\r" << line << std::flush;
        drawn_ = true;
    }
    // Blanks the line and returns the cursor to its start, so that the next message doesn't run
    // into the bar. A second call does nothing, which lets the commands call it before they report
    // and the destructor call it again.
    void Finish() {
        if (!drawn_) return;
        std::cerr << "\r" << std::string(width_, ' ') << "\r" << std::flush;
        drawn_ = false;
        width_ = 0;
    }

private:
    std::string title_;
    bool shown_;
    bool drawn_ = false;
    std::size_t width_ = 0;
};

// With --yes each prompt of a method is answered with Continue and its text is not shown. Both
// commands set this before they start the transfer, since methods may ask during it.
void AnswerPrompts(host::ReferenceHost& host, const Arguments& arguments) {
    if (arguments.Flag("--yes")) {
        host.methods().prompt = [](const std::string&) { return host::PromptAnswer::Continue; };
    } else {
        host.methods().prompt = AskOnTerminal;
    }
}

// The file must be able to land where it is asked for, known before the
// device is asked anything.
void RequireOutputFile(const std::string& path) {
    if (const auto problem = OutputFile(path).Check()) throw UsageError(*problem);
}

// What a download that broke off had written, for the line that reports it.
std::string WrittenBeforeTheBreak(const std::vector<std::string>& written) {
    // Both results end in "; " because the caller appends the state of the device. Two names a and
    // b give "2 parameters were written before it broke off (a, b); ".
    if (written.empty()) return "no parameter had been written; ";
    std::string names;
    for (const auto& name : written) names += (names.empty() ? "" : ", ") + name;
    return std::to_string(written.size()) + (written.size() == 1 ? " parameter was" : " parameters were") +
           " written before it broke off (" + names + "); ";
}

// Rounded(1.23456, 3) scales to 1234.56, rounds to 1235 and returns 1.235.
double Rounded(double value, int digits) {
    const double scale = std::pow(10.0, digits);
    return std::round(value * scale) / scale;
}

// The caller clears the progress line first, then returns this exit code as its own.
int Interrupted(const char* command, const std::string& what, const std::string& aftermath) {
    std::cerr << "ddhost " << command << ": " << what << " (Ctrl-C); " << aftermath << "\n";
    return kInterruptedExitCode;
}

}  // namespace

int RunUpload(const Arguments& arguments) {
    if (!arguments.positional.empty()) throw UsageError("unexpected '" + arguments.positional.front() + "'");
    if (!arguments.assignments.empty()) throw UsageError("upload takes no --set (--device-set sets the device)");
    // Declared before the host and the connection, so it is destroyed after the connection that
    // uses it.
    const auto link = OpenLink(arguments, "upload");
    // Kept as an optional so that the code after the transfer can tell a file the user named from
    // the default one.
    const auto named = arguments.Text("--out");
    const std::string out = named.value_or(kDefaultDataSetFile);
    RequireOutputFile(out);

    host::ReferenceHost host;
    host.RegisterCatalogue();
    AnswerPrompts(host, arguments);
    host::DeviceConnection connection(host, *link, TargetOf(arguments));

    ProgressLine progress("upload");
    // Held until the summary is out: once the new file is in place, a
    // Ctrl-C no longer stops anything and the upload is reported.
    InterruptGuard guard;
    host::TransferControl control;
    control.stop = guard.stopFlag();
    control.progress = [&progress](const host::TransferProgress& step) { progress.Show(step); };

    host::UploadReport report;
    // The file is written only after this block, so both handlers can say that it was left as it
    // was.
    try {
        report = host::Upload(host, connection, control);
    } catch (const host::TransferInterrupted& stop) {
        progress.Finish();
        return Interrupted("upload", stop.what(), out + " was left as it was");
    } catch (const host::TransferError& error) {
        progress.Finish();
        std::cerr << "ddhost upload: " << error.what() << "; " << out << " was left as it was\n";
        return 1;
    }
    guard.WorkDone();
    progress.Finish();
    // This check has to wait until after the transfer, because it compares the existing file with
    // the device just read. A file named with --out skips it and is replaced.
    if (!named) {
        if (const auto problem = app::DefaultFileProblem(out, report.dataSet.device)) {
            std::cerr << "ddhost upload: " << *problem << "; it was left as it was and the upload was not saved: "
                      << "give --out FILE (--out " << out << " replaces it)\n";
            return 1;
        }
    }
    host::WriteDataSetFile(out, report.dataSet);
    for (const auto& warning : app::UploadWarnings(report)) std::cerr << "ddhost upload: " << warning << "\n";

    Json summary{{"upload", "ok"}, {"file", out}};
    summary.update(app::UploadSummary(report));
    // The least cost is worked out from the host's description and put beside the figures of the
    // real upload; the seconds are rounded to milliseconds.
    if (arguments.Flag("--minimum")) {
        const auto least = host::LeastUploadCost(host);
        summary["minimum"] = Json{{"transactions", least.transactions},
                                  {"bytes", least.bytes},
                                  {"wireSeconds", Rounded(least.Seconds(), 3)}};
    }
    std::cout << host::JsonText(summary, 2) << "\n";
    return 0;
}

// The checks run from cheap to costly: options, the file and its values, the lock, then the user's
// consent. The transfer starts only when all have passed, so each earlier exit can say that
// nothing was written.
int RunDownload(const Arguments& arguments) {
    if (!arguments.positional.empty()) throw UsageError("unexpected '" + arguments.positional.front() + "'");
    if (!arguments.assignments.empty()) throw UsageError("download takes no --set (--device-set sets the device)");
    const auto link = OpenLink(arguments, "download");
    const auto in = arguments.Text("--in");
    if (!in) throw UsageError("download needs --in FILE");

    host::DataSetFile file;
    host::ReferenceHost host;
    host.RegisterCatalogue();
    app::DownloadReadiness readiness;
    try {
        file = host::ReadDataSetFile(*in);  // its errors name the file
        try {
            readiness = app::PrepareDownload(host, file, arguments.WholeNumber("--unlock"));
        } catch (const host::DataSetCheckError& error) {
            return DataSetRefused("download", *in, error.problems(), "nothing was written");
        } catch (const host::DataSetFileError& error) {
            // PrepareDownload's message lacks the path, so it is added here. The throw leaves the
            // inner try and lands in the outer handler, which reports it just like a failure to
            // read the file.
            throw host::DataSetFileError(*in + ": " + error.what());
        }
    } catch (const host::DataSetFileError& error) {
        std::cerr << "ddhost download: " << error.what() << "; nothing was written\n";
        return 1;
    }
    // The refusal goes out twice: as JSON on standard output for programs, and as a sentence with
    // the remedy on standard error.
    if (readiness.lockProblem) {
        std::cout << host::JsonText(app::LockRefusalSummary(*in, file, *readiness.lockProblem), 2) << "\n";
        std::cerr << "ddhost download: " << *readiness.lockProblem << " (or give --unlock CODE); nothing was sent\n";
        return 1;
    }
    // --yes is tested first, so the question isn't even shown with it. The same option also
    // answers the prompts of the device's methods below.
    if (!arguments.Flag("--yes") && !Confirm(app::DownloadQuestion(*in, file))) {
        std::cerr << "ddhost download: not confirmed; nothing was written (--yes skips the question)\n";
        return 1;
    }
    AnswerPrompts(host, arguments);
    host::DeviceConnection connection(host, *link, TargetOf(arguments));

    ProgressLine progress("download");
    // Held until the summary is out: once the last write is done, a Ctrl-C
    // no longer stops anything and the download is reported.
    InterruptGuard guard;
    host::TransferControl control;
    // The flag belongs to the guard, which must therefore outlive the transfer; the progress
    // callback likewise refers to the line declared above.
    control.stop = guard.stopFlag();
    control.progress = [&progress](const host::TransferProgress& step) { progress.Show(step); };

    host::DownloadReport report;
    try {
        report = host::Download(host, connection, file, control);
    } catch (const host::TransferInterrupted& stop) {
        progress.Finish();
        // Unlike an upload, a broken download has already changed the device, so the message lists
        // the parameters that were written, taken from the exception.
        return Interrupted("download", stop.what(),
                           WrittenBeforeTheBreak(stop.written) +
                               "the device may hold part of the data set and stay unlocked until it is locked again");
    } catch (const host::TransferError& error) {
        progress.Finish();
        std::cerr << "ddhost download: " << error.what() << "; " << WrittenBeforeTheBreak(error.written)
                  << "the device may hold part of the data set and stay unlocked\n";
        return 1;
    }
    guard.WorkDone();
    progress.Finish();

    for (const auto& warning : readiness.warnings) std::cerr << "ddhost download: warning: " << warning << "\n";
    std::cout << host::JsonText(app::DownloadSummary(host, *in, file, report, readiness.warnings), 2) << "\n";
    for (const auto& line : app::DownloadComplaints(report)) std::cerr << "ddhost download: " << line << "\n";
    // A transfer that ran to its end can still fail here: a verdict other than "ok" gives exit
    // code 1, after the summary and complaints are out. The std::string makes this a comparison of
    // text.
    return std::string(app::DownloadVerdict(report)) == "ok" ? 0 : 1;
}

}  // namespace dd::ddhost
