// ddhost: the reference host on the command line. The words are parsed with
// CLI11 from the table of subcommands; each subcommand gets them as
// Arguments.

#include <CLI/CLI.hpp>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <iostream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "model/host_error.h"
#include "tools/ddhost/cli/ddhost_main.h"
#include "tools/ddhost/cli/command_line.h"
#include "tools/ddhost/cli/interrupt_guard.h"
#include "tools/ddhost/cli/online_device.h"
#include "tools/ddhost/cli/subcommands.h"
#include "tools/ddhost/cli/version_text.h"

namespace dd::ddhost {
namespace {

// Turns a command line into one subcommand run and a process exit code. Main answers the general
// help and version requests itself, then registers every row of the subcommand table with CLI11,
// parses, and runs the chosen row. Register binds each option to a slot that CLI11 fills during
// the parse, and CollectArguments afterwards copies the options that were given into Arguments.
// CLI11 and the option rules keep references to the slots and table rows, so both must stay in
// place until parsing and collecting are done. Rows are later matched by address, which needs
// Subcommands() to yield the same objects on each call.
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
        // Pads names to 12 columns so the summaries line up: "simulate" has 8 letters and gets 4
        // spaces. A name of 12 or more letters still gets one space, which also keeps the unsigned
        // subtraction from wrapping.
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
    std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode mode) const override {
        // Only the root app has no parent, so it gets the general overview; a subcommand is looked
        // up by the name it was registered under.
        const Subcommand* command = app->get_parent() ? FindSubcommand(app->get_name()) : nullptr;
        if (command == nullptr) return Overview();
        return std::string("usage: ") + command->usage + "\n" + command->description + make_groups(app, mode);
    }
};

// Where CLI11 puts the value of one option, in the type its kind reads.
struct OptionSlot {
    const CommandOption* declared = nullptr;
    CLI::Option* option = nullptr;
    bool flag = false;
    std::string text;
    std::int64_t wholeNumber = 0;
    double seconds = 0;
    std::vector<std::string> settings;
};

// The options of one subcommand as CLI11 holds them after parsing.
struct Registered {
    const Subcommand* command = nullptr;
    CLI::App* app = nullptr;
    std::vector<std::string> words;
    // A deque, because CLI11 holds references into earlier slots while later ones are appended; a
    // vector would move them as it grows.
    std::deque<OptionSlot> slots;
};

// A number in a text that CLI11 reads back as the same number.
std::string ExactText(double number) {
    char text[32];
    // 17 significant digits are enough for any double to survive the trip through text: 0.1
    // becomes 0.10000000000000001, which reads back as the same value. The longest such text fits
    // the buffer.
    std::snprintf(text, sizeof text, "%.17g", number);
    return text;
}

// The option's own rule (ReadOptionValue) as CLI11's check, so that a bad
// value is refused with the option's name before any command runs. A
// number is written back in the one form CLI11's conversion reads as meant
// (it would take "010" for 8).
CLI::Validator Rule(const CommandOption& declared) {
    // The lambda keeps a reference to the declaration, so the table row must outlive the parse. A
    // returned text is CLI11's error message, and an empty one means the value is accepted.
    return CLI::Validator(
        [&declared](std::string& text) -> std::string {
            const auto read = ReadOptionValue(declared, text);
            if (const auto* problem = std::get_if<std::string>(&read)) return *problem;
            const auto& value = std::get<OptionValue>(read);
            // The rewritten text takes effect only under transform(); check() works on a copy,
            // which is why the numeric kinds are registered with transform().
            if (const auto* number = std::get_if<std::int64_t>(&value)) text = std::to_string(*number);
            if (const auto* seconds = std::get_if<double>(&value)) text = ExactText(*seconds);
            return {};
        },
        "", "");
}

void Register(CLI::App& root, Registered& registered) {
    const Subcommand& command = *registered.command;
    CLI::App* app = root.add_subcommand(command.name, command.summary);
    app->allow_extras();  // words no option takes are named by CollectArguments
    registered.app = app;
    // Without declared words no positional exists, so stray words fall through to the extras and
    // are refused in CollectArguments.
    if (command.words) app->add_option("words", registered.words, "")->type_name("")->option_text(command.words);
    for (const auto& declared : command.options) {
        OptionSlot& slot = registered.slots.emplace_back();
        slot.declared = &declared;
        switch (declared.kind) {
            case OptionKind::Flag:
                slot.option = app->add_flag(declared.name, slot.flag, declared.description);
                // Skips the value settings below, since a flag takes no value.
                continue;
            case OptionKind::Settings:
            case OptionKind::Texts:
                slot.option =
                    app->add_option(declared.name, slot.settings, declared.description)->check(Rule(declared));
                break;
            case OptionKind::WholeNumber:
                slot.option =
                    app->add_option(declared.name, slot.wholeNumber, declared.description)->transform(Rule(declared));
                break;
            case OptionKind::Seconds:
                slot.option =
                    app->add_option(declared.name, slot.seconds, declared.description)->transform(Rule(declared));
                break;
            case OptionKind::Text:
            case OptionKind::Language:
            case OptionKind::Endpoint:
                slot.option = app->add_option(declared.name, slot.text, declared.description)->check(Rule(declared));
                break;
        }
        // Repeating a Settings or Texts option gathers all its values in order. Repeating another
        // one keeps the last, where CLI11 would by default refuse the second.
        slot.option->type_name(declared.value)
            ->expected(1)
            ->multi_option_policy(declared.kind == OptionKind::Settings || declared.kind == OptionKind::Texts
                                      ? CLI::MultiOptionPolicy::TakeAll
                                      : CLI::MultiOptionPolicy::TakeLast);
    }
}

Arguments CollectArguments(const Registered& registered) {
    const auto extras = registered.app->remaining();
    if (!extras.empty()) {
        const std::string& word = extras.front();
        // Chooses the wording only: "--foo" is an unknown option, while "-5" and a lone "-" are
        // unexpected words. The cast is needed because isdigit is undefined for negative char
        // values.
        const bool option = word.size() > 1 && word[0] == '-' && !std::isdigit(static_cast<unsigned char>(word[1]));
        throw UsageError(option ? "unknown option '" + word + "'" : "unexpected '" + word + "'");
    }
    Arguments arguments;
    arguments.positional = registered.words;
    for (const auto& slot : registered.slots) {
        // An option that was not given leaves no entry, so a slot's default of 0 is never mistaken
        // for a value from the user.
        if (slot.option->count() == 0) continue;
        const CommandOption& declared = *slot.declared;
        const std::string name = declared.name;
        switch (declared.kind) {
            case OptionKind::Flag:
                // CLI11 also accepts a form such as --flag=false, which counts as given but leaves
                // the slot false; it is treated like an absent flag.
                if (slot.flag) arguments.options[name] = true;
                break;
            case OptionKind::Settings: {
                // Every Settings option other than --set feeds the device assignments.
                auto& list = name == "--set" ? arguments.assignments : arguments.deviceAssignments;
                for (const auto& text : slot.settings) list.push_back(ParseAssignment(text, name + " value"));
                break;
            }
            case OptionKind::Texts:
                arguments.texts[name] = slot.settings;
                // The full list goes to texts and the last value to options, so a single-value
                // lookup sees the same winner as for options that keep the last.
                if (!slot.settings.empty()) arguments.options[name] = slot.settings.back();
                break;
            case OptionKind::WholeNumber:
                arguments.options[name] = slot.wholeNumber;
                break;
            case OptionKind::Seconds:
                arguments.options[name] = slot.seconds;
                break;
            case OptionKind::Text:
            case OptionKind::Language:
            case OptionKind::Endpoint:
                // Checked by the option's rule while CLI11 parsed.
                arguments.options[name] = std::get<OptionValue>(ReadOptionValue(declared, slot.text));
                break;
        }
    }
    // VALUE of --set as the host holds it; --device-set as `ddhost set`
    // reads it, the simulator's against the state it starts from.
    CheckHostSettings(arguments.assignments, registered.command->name);
    if (std::string(registered.command->name) != "simulate") CheckDeviceSettings(arguments.deviceAssignments);
    return arguments;
}

}  // namespace

// Returns 0 for help and version, 2 for usage errors, 1 for other failures and
// kInterruptedExitCode after a stop at a prompt; otherwise the subcommand's own code. Needs argc
// of at least 1, since the words start at argv + 1.
int Main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty() || words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
        std::cout << Overview();
        // Asking for help succeeds; giving no command prints the same text but counts as a usage
        // error.
        return words.empty() ? 2 : 0;
    }
    if (words[0] == "--version") {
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
    // Set before any subcommand is added, because CLI11 subcommands inherit the formatter when
    // they are created.
    root.formatter(std::make_shared<HelpFormatter>());
    root.require_subcommand(1);
    // A deque for the same reason as the slots: CLI11 holds a reference to the words of each
    // entry.
    std::deque<Registered> registered;
    for (const auto& command : Subcommands()) {
        registered.emplace_back();
        registered.back().command = &command;
        Register(root, registered.back());
    }
    try {
        // Fills the slots and runs the option rules; a value that a rule refuses arrives below as
        // a ParseError.
        root.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // CLI11 passes this on to the subcommand that was parsed, so its own help is printed and
        // not the overview.
        std::cout << root.help();
        return 0;
    } catch (const CLI::ParseError& error) {
        std::cerr << "ddhost " << name << ": " << error.what() << "\n";
        return 2;
    }
    for (const auto& entry : registered) {
        if (entry.command != chosen) continue;
        try {
            // Collecting happens inside the try, so leftover words end in the UsageError handler
            // like errors from the command itself.
            const int code = chosen->run(CollectArguments(entry));
            // A stop at a prompt overrides whatever code the command returned, even 0.
            if (!StoppedAtPrompt()) return code;
            std::cerr << "ddhost " << name << ": stopped with Ctrl-C at a method's prompt\n";
            return kInterruptedExitCode;
        } catch (const UsageError& error) {
            std::cerr << "ddhost " << name << ": " << error.what() << "\n";
            return 2;
        } catch (const std::exception& error) {
            std::cerr << "ddhost " << name << ": " << error.what() << "\n";
            // The error's own message is printed, but an earlier stop at a prompt still decides
            // the exit code.
            return StoppedAtPrompt() ? kInterruptedExitCode : 1;
        }
    }
    return 2;
}

}  // namespace dd::ddhost
