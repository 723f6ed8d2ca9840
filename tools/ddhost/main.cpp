// ddhost: the reference host on the command line. The words are parsed with
// CLI11 from the table of subcommands; each subcommand gets them as
// Arguments.

#include <CLI/CLI.hpp>
#include <cctype>
#include <deque>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "frame/host/host_error.h"
#include "tools/ddhost/command_line.h"
#include "tools/ddhost/online_device.h"
#include "tools/ddhost/subcommands.h"
#include "tools/ddhost/version_text.h"

namespace dd::ddhost {
namespace {

// Returns a pointer into the table itself, or null for an unknown name. Main compares it with the
// pointers kept in Registered, so Subcommands() has to hand out the same lasting table on each
// call.
const Subcommand* FindSubcommand(const std::string& name) {
    for (const auto& command : Subcommands()) {
        if (name == command.name) return &command;
    }
    return nullptr;
}

std::string Overview() {
    std::string text =
        "usage: ddhost COMMAND [ARGS]...\n\n"
        "The reference host of the Velomir M / KVT 2xx device description.\n"
        "Output is JSON on standard output (menu prints text for people, and\n"
        "show does with --text); errors go to standard error.\n\n"
        "Commands:\n";
    for (const auto& command : Subcommands()) {
        const std::string name = command.name;
        // Summaries start in one column: "menu" gets 8 spaces. A name of 12 or more characters
        // gets one space, which also keeps the unsigned subtraction from wrapping.
        text += "  " + name + std::string(name.size() < 12 ? 12 - name.size() : 1, ' ') + command.summary + "\n";
    }
    return text +
           "\nRun 'ddhost COMMAND --help' for the options of one command, 'ddhost --version' for the\n"
           "version of ddhost and of the device description it loads.\n";
}

// The help of a subcommand: its usage line first, its text, then the
// options as CLI11 lays them out.
class HelpFormatter : public CLI::Formatter {
public:
    // The root app has no parent and gets the overview. For a subcommand the usage and description
    // come from the table, and only the option groups are laid out by CLI11.
    std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode mode) const override {
        const Subcommand* command = app->get_parent() ? FindSubcommand(app->get_name()) : nullptr;
        if (command == nullptr) return Overview();
        return std::string("usage: ") + command->usage + "\n" + command->description + make_groups(app, mode);
    }
};

// The options of one subcommand as CLI11 holds them after parsing.
struct Registered {
    const Subcommand* command = nullptr;
    CLI::App* app = nullptr;
    // CLI11 keeps a reference to this vector and fills it during parsing, so a Registered must
    // stay at its address once Register has seen it.
    std::vector<std::string> words;
};

// Declares one table entry to CLI11 and notes the resulting app in `registered`, where
// CollectArguments later reads the parsed words.
void Register(CLI::App& root, Registered& registered) {
    const Subcommand& command = *registered.command;
    CLI::App* app = root.add_subcommand(command.name, command.summary);
    app->allow_extras();  // words no option takes are named by CollectArguments
    registered.app = app;
    // A command without `words` gets no positional option, so any plain word given to it ends up
    // among the extras and is refused.
    if (command.words) app->add_option("words", registered.words, "")->type_name("")->option_text(command.words);
    for (const auto& option : command.options) {
        if (option.value == nullptr) {
            app->add_flag(option.name)->description(option.description);
            continue;
        }
        const std::string name = option.name;
        const bool repeated = name == "--set" || name == "--device-set";
        // Each occurrence takes exactly one word. Repeatable options keep all their values; for
        // the others the last one wins, so "--lang de --lang en" means en.
        app->add_option(name, option.description)
            ->type_name(option.value)
            ->expected(1)
            ->multi_option_policy(repeated ? CLI::MultiOptionPolicy::TakeAll : CLI::MultiOptionPolicy::TakeLast);
    }
}

// Translates CLI11's result into Arguments, so that subcommands need not know the parser. Throws
// UsageError for leftover words and malformed assignments; Main turns that into exit code 2.
Arguments CollectArguments(const Registered& registered) {
    const auto extras = registered.app->remaining();
    if (!extras.empty()) {
        const std::string& word = extras.front();
        // Only words the wording of the message: "-x" is called an unknown option, while "-5" and
        // a lone "-" are called unexpected words.
        const bool option = word.size() > 1 && word[0] == '-' && !std::isdigit(static_cast<unsigned char>(word[1]));
        throw UsageError(option ? "unknown option '" + word + "'" : "unexpected '" + word + "'");
    }
    Arguments arguments;
    arguments.positional = registered.words;
    for (const auto& option : registered.command->options) {
        const CLI::Option* parsed = registered.app->get_option(option.name);
        // Options not given stay out of the map, which is how Has and Get tell an absent option
        // from a flag stored as "".
        if (parsed->count() == 0) continue;
        const std::string name = option.name;
        if (name == "--set" || name == "--device-set") {
            auto& list = name == "--set" ? arguments.assignments : arguments.deviceAssignments;
            for (const auto& text : parsed->results()) {
                try {
                    list.push_back(ParseAssignment(text));
                } catch (const UsageError&) {
                    // ParseAssignment's own message names --set, so the error is worded anew with
                    // the option that was really used.
                    throw UsageError("malformed " + name + " value '" + text + "': expected NAME=VALUE");
                }
            }
        } else {
            arguments.options[name] = option.value == nullptr ? "" : parsed->results().back();
        }
    }
    // The simulator checks them against the state it starts from.
    if (std::string(registered.command->name) != "simulate") CheckDeviceSettings(arguments.deviceAssignments);
    return arguments;
}

// Answers general help and the version itself, then lets CLI11 parse and runs the chosen
// subcommand. Exit code 2 means a mistake in the call and 1 a failure while working; otherwise the
// subcommand's own code is returned.
int Main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty() || words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
        std::cout << Overview();
        // A call without words prints the same text as a request for help but counts as a mistake.
        return words.empty() ? 2 : 0;
    }
    if (words[0] == "--version") {
        // Making the version text creates a host and can throw, and the handlers further down do
        // not cover this branch.
        try {
            std::cout << VersionText();
            return 0;
        } catch (const std::exception& error) {
            std::cerr << "ddhost: " << error.what() << "\n";
            return 1;
        }
    }
    const std::string name = words[0];
    const Subcommand* chosen = FindSubcommand(name);
    if (chosen == nullptr) {
        std::cerr << "ddhost: unknown command '" << name << "' (see ddhost --help)\n";
        return 2;
    }

    CLI::App root("The reference host of the Velomir M / KVT 2xx device description.", "ddhost");
    root.formatter(std::make_shared<HelpFormatter>());
    root.require_subcommand(1);
    // A deque leaves existing elements in place when it grows at the end. A vector could move them
    // and break the references CLI11 holds to `words`.
    std::deque<Registered> registered;
    for (const auto& command : Subcommands()) {
        registered.emplace_back();
        registered.back().command = &command;
        Register(root, registered.back());
    }
    try {
        // CallForHelp derives from ParseError, so its handler has to come first or a request for
        // help would be reported as an error.
        root.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // The root passes the request on to the subcommand that was parsed, so this prints that
        // command's help.
        std::cout << root.help();
        return 0;
    } catch (const CLI::ParseError& error) {
        std::cerr << "ddhost " << name << ": " << error.what() << "\n";
        return 2;
    }
    for (const auto& entry : registered) {
        if (entry.command != chosen) continue;
        try {
            // Collecting runs inside the try, so its usage errors are reported like those of the
            // subcommand. UsageError is caught before std::exception, its base, to keep exit code
            // 2.
            return chosen->run(CollectArguments(entry));
        } catch (const UsageError& error) {
            std::cerr << "ddhost " << name << ": " << error.what() << "\n";
            return 2;
        } catch (const std::exception& error) {
            std::cerr << "ddhost " << name << ": " << error.what() << "\n";
            return 1;
        }
    }
    return 2;
}

}  // namespace
}  // namespace dd::ddhost

int main(int argc, char** argv) { return dd::ddhost::Main(argc, argv); }
