// ddhost get and ddhost describe: single parameters as a person asks for
// them: their values read from the device, or what the description says of
// one of them.

#include <algorithm>
#include <iostream>

#include "host/jobs/menu_tree.h"
#include "host/jobs/value_check.h"
#include "host/jobs/value_text.h"
#include "host/jobs/variable_description.h"
#include "model/host_error.h"
#include "tools/ddhost/app/inspect.h"
#include "tools/ddhost/cli/online_device.h"
#include "tools/ddhost/cli/subcommands.h"

namespace dd::ddhost {
namespace {

// Stops at the first unknown name, before anything is read or printed for the others. The lookup
// asks for a variable, so the name of a menu or method is refused as well. The catalogue must be
// registered by then.
void RequireVariables(host::ReferenceHost& host, const std::vector<std::string>& names) {
    for (const auto& name : names) {
        if (!host.model()->items->Find(name, ItemKind::Variable)) {
            throw UsageError("no variable of this device is named '" + name + "' (see ddhost items)");
        }
    }
}

// Optional facts are left out when absent instead of being written as null, so a reader of the
// JSON tests for the key. The unit is the exception among the texts that may be empty: it is
// written even then.
Json DescriptionJson(const host::VariableDescription& description) {
    Json json{{"variable", description.name},
              {"label", description.label},
              {"help", description.help},
              {"type", description.type}};
    if (description.size) json["size"] = *description.size;
    json["unit"] = description.unit;
    if (description.minimum) json["min"] = ValueJson(*description.minimum);
    if (description.maximum) json["max"] = ValueJson(*description.maximum);
    if (!description.displayFormat.empty()) json["displayFormat"] = description.displayFormat;
    if (!description.editFormat.empty()) json["editFormat"] = description.editFormat;
    if (!description.entries.empty()) {
        Json entries = Json::array();
        for (const auto& entry : description.entries) {
            Json item{{"value", entry.value}, {"text", entry.text}};
            if (!entry.help.empty()) item["help"] = entry.help;
            entries.push_back(item);
        }
        // The same list goes under "bits" for a bit-coded variable, where values combine, and
        // under "entries" otherwise.
        json[description.type == "bits" ? "bits" : "entries"] = entries;
    }
    json["handling"] = Json{{"read", description.readable}, {"write", description.writable}};
    json["valid"] = description.valid;
    return json;
}

// `value` is the JSON RunDescribe has built; only its "text" is used, and that key is there only
// when a device or a file supplied values.
void PrintDescription(const host::VariableDescription& d, const Json& value, std::ostream& out) {
    out << d.label << " (" << d.name << ")\n";
    if (!d.help.empty()) out << "  " << d.help << "\n";
    out << "  type: " << d.type;
    if (d.size) out << ", " << *d.size << (*d.size == 1 ? " byte" : " bytes");
    out << "\n";
    if (!d.unit.empty()) out << "  unit: " << d.unit << "\n";
    // One limit is enough for the line; the missing side stays blank, so a maximum of 100 alone
    // ends in " to 100".
    if (d.minimum || d.maximum) {
        out << "  range: " << (d.minimum ? host::PlainText(*d.minimum) : "") << " to "
            << (d.maximum ? host::PlainText(*d.maximum) : "") << "\n";
    }
    for (const auto& entry : d.entries) out << "  " << entry.value << "  " << entry.text << "\n";
    // Gives "read, write", "read", "write" or "none", followed by "; not valid now" when the
    // variable is currently invalid.
    out << "  handling: " << (d.readable ? "read" : "") << (d.readable && d.writable ? ", " : "")
        << (d.writable ? "write" : "") << (d.readable || d.writable ? "" : "none") << (d.valid ? "" : "; not valid now")
        << "\n";
    if (value.contains("text")) {
        out << "  value: " << value["text"].get<std::string>();
        if (!d.unit.empty()) out << " " << d.unit;
        out << "\n";
    }
}

}  // namespace

// Reads all the names in one go, then prints each of them in the order asked. A name that could
// not be read does not end the command: it is reported on standard error, its entry is marked, and
// the exit code becomes 1.
int RunGet(const Arguments& arguments) {
    if (arguments.positional.empty()) throw UsageError("expected one or more variable names");
    const std::string language = LanguageOption(arguments);
    // The session owns the host, and the presenter below works on that host, so the session has to
    // live until the output is done.
    auto session = OpenDevice(arguments);
    auto& host = session->host();
    RequireVariables(host, arguments.positional);
    RequireDescribedLanguage(host, language);
    AnswerPrompts(host, arguments.Flag("--yes"));
    // What the formats and units depend on comes along.
    std::vector<std::string> wanted = arguments.positional;
    host::ValuePresenter presenter(host, language);
    for (const auto& name : arguments.positional) {
        // A unit held in another variable must be read too, or the value would be shown with the
        // host's default unit. A name may end up in `wanted` twice, which does not reach the
        // output, since that follows the names asked for.
        if (const auto unit = presenter.UnitVariableOf(name)) wanted.push_back(*unit);
    }
    const auto report = session->reader().Read(wanted);
    int exitCode = 0;
    for (const auto& refusal : report.refusals) {
        std::cerr << "ddhost get: not read: " << refusal << "\n";
        exitCode = 1;
    }
    // Unit variables added above are passed over here: the user did not ask for them, so they
    // neither print a message nor change the exit code.
    for (const auto& name : report.unreadable) {
        if (std::find(arguments.positional.begin(), arguments.positional.end(), name) == arguments.positional.end())
            continue;
        std::cerr << "ddhost get: " << name << ": no command of the device reads it\n";
        exitCode = 1;
    }
    Json values = Json::array();
    for (const auto& name : arguments.positional) {
        const auto variable = host.ComputeVariable(name);
        const Variant value = host.values().Get(name);
        const auto shown = presenter.Show(*variable, value);
        Json json{{"variable", name},
                  {"label", host::LabelIn(variable->label, language, name)},
                  {"value", ValueJson(value)},
                  {"text", shown.text},
                  {"unit", shown.unit}};
        // Like "read" below, this key is written only in the unusual case; its absence means the
        // value needs no such remark.
        if (shown.notAnEntry) json["notAnEntry"] = true;
        // A value no command brought (none reads it, or the device refused
        // the read) is the host's default or older value, not the device's.
        const auto among = [&name](const std::vector<std::string>& names) {
            return std::find(names.begin(), names.end(), name) != names.end();
        };
        // Variables that live only in the host have no command to bring them, so their value
        // counts as good without a read.
        if (!among(report.read) && !among(report.hostLocal)) json["read"] = false;
        values.push_back(json);
    }
    if (arguments.Flag("--text")) {
        for (const auto& json : values) {
            std::cout << json["label"].get<std::string>() << "  " << json["text"].get<std::string>();
            if (!json["unit"].get<std::string>().empty()) std::cout << " " << json["unit"].get<std::string>();
            // The presence of the key is test enough, because it is only ever written as false.
            if (json.contains("read")) std::cout << "  (not read)";
            std::cout << "\n";
        }
    } else {
        std::cout << JsonLine(Json{{"values", values}});
    }
    return exitCode;
}

// Describes one variable from one of three sources: a connected device, a data set file given with
// --in, or a fresh host with its defaults and any --set values. All three end in the same `host`
// pointer, so the description is made the same way for each.
int RunDescribe(const Arguments& arguments) {
    if (arguments.positional.size() != 1) throw UsageError("expected one variable name");
    const std::string& name = arguments.positional.front();
    const std::string language = LanguageOption(arguments);
    if (arguments.Has("--device") && arguments.Has("--in")) throw UsageError("expected at most one source");

    // Just one of these two owners is filled, and `host` points into it; both are declared out
    // here so that the pointer stays valid until the output is written.
    std::unique_ptr<host::OnlineSession> session;
    std::unique_ptr<host::ReferenceHost> offlineHost;
    host::ReferenceHost* host = nullptr;
    if (arguments.Has("--device")) {
        session = OpenDevice(arguments);
        host = &session->host();
    } else {
        if (!arguments.deviceAssignments.empty()) throw UsageError("--device-set goes with --device");
        offlineHost = std::make_unique<host::ReferenceHost>();
        offlineHost->RegisterCatalogue();
        host = offlineHost.get();
        if (const auto in = arguments.Text("--in")) {
            if (!arguments.assignments.empty())
                throw UsageError("--set does not go with --in: the file holds the values");
            for (const auto& [variable, value] : ReadDeviceDataSet(*in).values) host->values().Set(variable, value);
        }
        RequireVariables(*host, {name});
        // With --in this list is empty, since the check above has refused the combination; the
        // file's values are therefore not overwritten.
        for (const auto& [variable, value] : arguments.assignments) host->values().Set(variable, value);
    }
    RequireVariables(*host, {name});
    RequireDescribedLanguage(*host, language);
    if (session) {
        AnswerPrompts(*host, arguments.Flag("--yes"));
        // Range, handling and unit depend on the device's values, now.
        auto wanted = host::RuleInputs(*host, name);
        // The variable's own value is read along with the inputs of its rules because it is
        // printed further down.
        wanted.push_back(name);
        if (const auto unit = host::ValuePresenter(*host, language).UnitVariableOf(name)) wanted.push_back(*unit);
        // This has to come before DescribeVariable, which would otherwise work out range and
        // handling from the values the host started with.
        session->reader().Read(wanted);
    }
    const auto description = host::DescribeVariable(*host, name, language);
    Json json = DescriptionJson(description);
    // A host with only defaults and --set values has no value worth reporting, so both keys are
    // left out and the text form drops its value line.
    if (session || arguments.Has("--in")) {
        host::ValuePresenter presenter(*host, language);
        const Variant value = host->values().Get(name);
        json["value"] = ValueJson(value);
        json["text"] = presenter.Show(*host->ComputeVariable(name), value).text;
    }
    if (arguments.Flag("--text")) {
        PrintDescription(description, json, std::cout);
    } else {
        std::cout << JsonLine(json);
    }
    return 0;
}

}  // namespace dd::ddhost
