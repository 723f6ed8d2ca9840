// ddhost set: values changed in the device as a host does it online, or in
// a data set file offline, one assignment after the other.

#include <iostream>
#include <optional>

#include "base/output_file.h"
#include "host/core/description_names.h"
#include "host/jobs/data_set_file.h"
#include "host/jobs/device_lock.h"
#include "host/jobs/plausibility.h"
#include "host/jobs/value_text.h"
#include "host/jobs/variable_edit.h"
#include "tools/ddhost/app/inspect.h"
#include "tools/ddhost/app/offline_data_set.h"
#include "tools/ddhost/cli/online_device.h"
#include "tools/ddhost/cli/subcommands.h"

namespace dd::ddhost {
namespace {

Json EditJson(host::ReferenceHost& host, host::ValuePresenter& presenter, const host::EditResult& result) {
    Json json{{"variable", result.variable}, {"written", result.written}};
    if (!result.refusal.empty()) json["refusal"] = result.refusal;
    json["value"] = ValueJson(result.value);
    if (host.model()->items->Find(result.variable, ItemKind::Variable)) {
        const auto shown = presenter.Show(*host.ComputeVariable(result.variable), result.value);
        json["text"] = shown.text;
        json["unit"] = shown.unit;
    }
    Json writes = Json::array();
    for (const auto& write : result.writes) {
        Json entry{{"variable", write.variable}, {"command", write.command}};
        if (write.transaction) entry["transaction"] = *write.transaction;
        entry["responseCode"] = write.responseCode;
        if (!write.refusal.empty()) entry["refusal"] = write.refusal;
        writes.push_back(entry);
    }
    json["writes"] = writes;
    Json refreshed = Json::object();
    for (const auto& name : result.refreshed) refreshed[name] = ValueJson(host.values().Get(name));
    json["refreshed"] = refreshed;
    if (!result.notes.empty()) json["notes"] = result.notes;
    if (result.lockLevel) {
        json["lock"] = *result.lockLevel;
        json["unlocked"] = *result.lockLevel != "locked";
    }
    return json;
}

// One assignment's JSON line, and its notes on standard error. Calibrations
// that contradict each other are taken, but the device cannot measure with
// them: a warning says so before the next step.
void Report(host::ReferenceHost& host, host::ValuePresenter& presenter, const host::EditResult& result) {
    Json json = EditJson(host, presenter, result);
    if (result.written && host::IsCalibration(result.variable)) {
        if (const auto warning = host::CalibrationWarning(host)) {
            json["warnings"] = Json::array({*warning});
            std::cerr << "ddhost set: warning: " << *warning << "\n";
        }
    }
    std::cout << JsonLine(json) << std::flush;
    for (const auto& note : result.notes) std::cerr << "ddhost set: " << note << "\n";
}

// The assignments made to a data set file: every one checked and taken as
// online, with the edit actions run; the file (or --out) is written only
// when all were taken, so that a refusal leaves it as it was.
int RunSetOffline(const std::vector<Setting>& assignments, const std::string& in,
                  const std::optional<std::string>& out, const std::string& language) {
    const std::string target = out.value_or(in);
    if (const auto problem = OutputFile(target).Check()) throw UsageError(*problem);
    host::DataSetFile file;
    try {
        file = ReadDeviceDataSet(in);
    } catch (const host::DataSetFileError& error) {
        std::cerr << "ddhost set: " << error.what() << "; nothing was written\n";
        return 1;
    }
    host::ReferenceHost host;
    app::OpenOffline(host, file);
    RequireDescribedLanguage(host, language);
    host::ValuePresenter presenter(host, language);
    for (const auto& [name, value] : assignments) {
        const auto result = host::EditOffline(host, name, value);
        Report(host, presenter, result);
        if (!result.written) {
            std::cerr << "ddhost set: " << name << " not taken: " << result.refusal << "; " << target
                      << " was left as it was\n";
            return 1;
        }
        app::TakeEdit(file, host, result);
    }
    host::WriteDataSetFile(target, app::SavedDataSet(host, std::move(file)));
    return 0;
}

}  // namespace

int RunSet(const Arguments& arguments) {
    if (arguments.positional.empty()) throw UsageError("expected NAME=VALUE");
    std::vector<Setting> assignments;
    for (const auto& word : arguments.positional) assignments.push_back(ParseAssignment(word, "assignment"));
    const std::string language = LanguageOption(arguments);
    if (const auto in = arguments.Text("--in")) {
        if (arguments.Text("--device")) throw UsageError("--in and --device exclude each other: a file or a device");
        if (!arguments.deviceAssignments.empty()) throw UsageError("--device-set goes with --device");
        return RunSetOffline(assignments, *in, arguments.Text("--out"), language);
    }
    if (arguments.Text("--out")) throw UsageError("--out goes with --in FILE");

    auto session = OpenDevice(arguments);
    auto& host = session->host();
    RequireDescribedLanguage(host, language);
    AnswerPrompts(host, arguments.Flag("--yes"));
    host::VariableEditor editor(host, session->master(), session->reader());
    host::ValuePresenter presenter(host, language);
    for (const auto& [name, value] : assignments) {
        if (const auto unit = presenter.UnitVariableOf(name)) session->reader().Read({*unit});
        const auto result = editor.Edit(name, value);
        // The warning below judges the calibrations as the device holds them.
        if (result.written && host::IsCalibration(result.variable)) {
            session->reader().Read({host::names::kEmptyCalibration, host::names::kFullCalibration});
        }
        Report(host, presenter, result);
        if (!result.written) {
            std::cerr << "ddhost set: " << name << " not written: " << result.refusal << "\n";
            return 1;
        }
        // A value the edit actions changed beside it and the device refused
        // leaves the device's values at odds with each other: a failure too.
        for (const auto& write : result.writes) {
            if (write.refusal.empty()) continue;
            std::cerr << "ddhost set: " << name << " was written but the device refused " << write.variable
                      << " that goes with it: " << write.refusal << "\n";
            return 1;
        }
        // An unlock code that leaves the device locked is a failed unlock;
        // 0 locks it on purpose.
        if (result.lockLevel && *result.lockLevel == "locked" && result.value.ToInteger() != 0) {
            std::cerr << "ddhost set: " << name << " = " << host::PlainText(result.value)
                      << " was written but the device stays locked; unlock codes are " << host::UnlockCodesText()
                      << "\n";
            return 1;
        }
    }
    return 0;
}

}  // namespace dd::ddhost
