// ddhost diff: what differs between the device and a data set file, or
// between two data set files, as settings a person recognises.

#include <iostream>

#include "host/jobs/data_set_diff.h"
#include "host/jobs/menu_tree.h"
#include "host/jobs/value_text.h"
#include "model/host_error.h"
#include "tools/ddhost/app/data_set_compare.h"
#include "tools/ddhost/app/inspect.h"
#include "tools/ddhost/cli/online_device.h"
#include "tools/ddhost/cli/subcommands.h"

namespace dd::ddhost {
namespace {

// One side of the comparison. Either session is set (the device) or offline is (a file), and the
// functions below keep to that; values is filled for a file alone, which is why CompareSides hands
// over the session's reader in its place for the device.
struct Source {
    std::string name;  // "device" or the file's path
    std::unique_ptr<host::OnlineSession> session;
    std::unique_ptr<host::ReferenceHost> offline;
    host::DataSetValues values;  // a file's; empty for the device

    // Falls back to offline without testing it, so a Source must have one of the two pointers set
    // before this is called.
    host::ReferenceHost& host() { return session ? session->host() : *offline; }
};

// The file's values end up in two places: in source->values, which is passed to the comparison as
// the side's data, and in a host of its own, so that a file on the left can stand where a
// connected device's host would.
std::unique_ptr<Source> FileSource(const std::string& path) {
    auto source = std::make_unique<Source>();
    source->name = path;
    source->values = ReadDeviceDataSet(path).values;
    source->offline = std::make_unique<host::ReferenceHost>();
    source->offline->RegisterCatalogue();
    for (const auto& [name, value] : source->values) source->offline->values().Set(name, value);
    return source;
}

Json SideJson(const host::SideValue& side) {
    return Json{{"value", ValueJson(side.value)}, {"text", side.text}, {"unit", side.unit}};
}

// Declared ahead so that RunDiff can wrap it; the definition stands in the reopened unnamed
// namespace below and is the same function.
int CompareSides(const Arguments& arguments);

}  // namespace

// As diff(1): 0 the same, 1 different, 2 trouble. A file or device that
// cannot be compared is trouble, not a difference.
int RunDiff(const Arguments& arguments) {
    try {
        // The 0 or 1 of a completed comparison passes through unchanged; only the last handler
        // makes a 2.
        return CompareSides(arguments);
    } catch (const UsageError&) {
        // Handlers are tried in order, so this one must stay ahead of the general handler, which
        // would report a mistyped command line as a failed comparison.
        throw;
    } catch (const std::exception& error) {
        std::cerr << "ddhost diff: " << error.what() << "; nothing was compared\n";
        return 2;
    }
}

namespace {

int CompareSides(const Arguments& arguments) {
    const bool online = arguments.Has("--device");
    const std::size_t files = arguments.positional.size();
    // One file with --device, two without: `diff a b --device sim` is refused just as `diff a` is.
    if (online ? files != 1 : files != 2) {
        throw UsageError("expected FILE --device sim (the device against a file) or FILE1 FILE2");
    }
    const std::string language = LanguageOption(arguments);
    std::unique_ptr<Source> left;
    std::unique_ptr<Source> right;
    if (online) {
        // The file is read before the device is opened, so an unreadable file ends the command
        // without a connection. The device is the left side whatever the order on the command
        // line, and differences read from device to file.
        right = FileSource(arguments.positional[0]);
        left = std::make_unique<Source>();
        left->name = "device";
        left->session = OpenDevice(arguments);
    } else {
        if (!arguments.deviceAssignments.empty()) throw UsageError("--device-set goes with --device");
        left = FileSource(arguments.positional[0]);
        right = FileSource(arguments.positional[1]);
    }
    auto& host = left->host();
    // Checked before the comparison starts, against the left host, which is also the one the
    // comparison works on.
    RequireDescribedLanguage(host, language);

    if (online) AnswerPrompts(host, arguments.Flag("--yes"));
    // Exactly one of the two pointers is null: a file brings its stored values, the device a
    // reader to fetch them with. The right side is a file in both cases.
    const auto comparison = app::CompareDataSets(host, online ? nullptr : &left->values,
                                                 online ? &left->session->reader() : nullptr, right->values, language);
    // Refusals go to stderr, which leaves stdout as pure JSON or text for whatever reads it.
    for (const auto& refusal : comparison.notRead) std::cerr << "ddhost diff: not read: " << refusal << "\n";
    const auto& diff = comparison.diff;
    if (arguments.Flag("--text")) {
        for (const auto& difference : diff.differences) {
            std::cout << difference.label << " (" << difference.variable << "): " << app::SideText(difference.left) << " -> "
                      << app::SideText(difference.right) << "\n";
        }
        std::cout << diff.differences.size() << " of " << diff.compared << " settings differ (" << left->name << " -> "
                  << right->name << ")\n";
    } else {
        Json differences = Json::array();
        for (const auto& difference : diff.differences) {
            differences.push_back(Json{{"variable", difference.variable},
                                       {"label", difference.label},
                                       {"left", SideJson(difference.left)},
                                       {"right", SideJson(difference.right)}});
        }
        std::cout << JsonLine(Json{{"left", left->name},
                                   {"right", right->name},
                                   {"compared", diff.compared},
                                   {"differences", differences},
                                   {"onlyLeft", comparison.onlyLeft},
                                   {"onlyRight", comparison.onlyRight},
                                   {"unknown", comparison.unknown}});
    }
    // Only differing settings count here. Names listed under onlyLeft, onlyRight or unknown do not
    // turn a 0 into a 1.
    return diff.differences.empty() ? 0 : 1;
}

}  // namespace
}  // namespace dd::ddhost
