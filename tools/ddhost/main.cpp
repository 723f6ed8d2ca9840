// ddhost: the reference host on the command line.

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "frame/host/host_error.h"
#include "tools/ddhost/command_line.h"
#include "tools/ddhost/subcommands.h"

namespace dd::ddhost {
namespace {

const Subcommand kSubcommands[] = {
    {"identity", "print the device identity and standard menu places as JSON",
     "usage: ddhost identity\n"
     "Loads the component and prints what KernelInformation says: names, version,\n"
     "help file, standard menu places -1 to 13, extra menu entries and pictures.\n",
     RunIdentity},
    {"items", "print the registered item catalogue as JSON",
     "usage: ddhost items\n"
     "Runs the eight Init operations and prints the names of every kind in\n"
     "registration order, with the command and relation lists.\n",
     RunItems},
    {"dump", "compute one item's attributes and print what its object holds",
     "usage: ddhost dump KIND NAME [--set NAME=VALUE]...\n"
     "KIND: variable, command, menu, method, refresh, unit, array, collection,\n"
     "      editDisplay, writeAsOne.\n"
     "Registers the catalogue, sets the given current values, computes the item\n"
     "on a fresh object and prints it with the diagnostics of this one call.\n"
     "An unknown NAME is not an error: the object comes back untouched.\n",
     RunDump},
    {"menu", "print the menu tree under a menu for a person to read",
     "usage: ddhost menu ROOT [--set NAME=VALUE]... [--lang xx] [--all]\n"
     "Registers the catalogue, sets the given current values and prints the\n"
     "menus under ROOT as an indented tree, submenus expanded. Each line shows\n"
     "the item's label in the language xx (two letters, default en; where the\n"
     "label has no such segment, its default text, then its English text, then\n"
     "the item's name) and its name in brackets. Marks: (read-only) for entries\n"
     "shown read-only, (method) for methods, (not valid) for variables that are\n"
     "not valid under the given values. Such variables are left out unless\n"
     "--all is given. Diagnostics of the builds follow the tree.\n",
     RunMenu},
    {"run", "run one method against the host's method services",
     "usage: ddhost run METHOD [--set NAME=VALUE]... [--abort-at-send K] [--abort-at-acknowledge]\n"
     "                  [--response-code N] [--in-abort] [--yes] [--device sim [--device-set NAME=VALUE]...]\n"
     "Registers the catalogue, sets the given current values and runs the method's\n"
     "body. Without --device no device is connected: every send succeeds with\n"
     "response code 0 and changes no value. With --device sim the sends go as HART\n"
     "frames to the simulated transmitter, identified first with command 0; one\n"
     "line {\"tx\":{\"command\",\"transaction\",\"request\",\"reply\"}} per transaction\n"
     "(frames in hex) goes with the calls; --device-set puts values into the device's\n"
     "memory first (for example --device-set parOperationCode=412 unlocks it).\n"
     "Prints one JSON object per line for each call the method makes on its\n"
     "services object (abort methods inline), then a last line\n"
     "{\"end\":\"ok\",\"values\":{...}} with every variable a method assigned, or\n"
     "{\"end\":\"error\",\"message\":...} when the run failed (exit code 1).\n"
     "An unknown METHOD runs nothing.\n"
     "  --abort-at-send K       the K-th send of the run (1-based) aborts it\n"
     "  --abort-at-acknowledge  the first prompt aborts the run (the user stops)\n"
     "  --response-code N       Send puts N (0 to 255) into byte 0 of its status bytes\n"
     "  --in-abort              runs the method as an abort method (InAbort true)\n"
     "  --yes                   answers every prompt with continue; without it a\n"
     "                          prompt asks on the terminal: y or enter continues,\n"
     "                          n or a aborts, the end of the input aborts\n",
     RunMethod},
    {"upload", "read the device's whole data set into a data set file",
     "usage: ddhost upload --device sim [--device-set NAME=VALUE]... [--out FILE] [--yes]\n"
     "Identifies the simulated transmitter (command 0), runs __ZEB__init_upload and\n"
     "__ZEB__pre_upload, then reads every variable of the upload list UploadMenuDTM\n"
     "the methods did not already bring, each with the command that carries it\n"
     "(parameter index for device parameters, universal reads for the standard\n"
     "items, several at once where one reply brings them), running the pre-read\n"
     "and post-read actions of what each reply brings, then __ZEB__post_upload.\n"
     "The data set is written to FILE (default velomir-dataset.json) only at the\n"
     "end, through a temporary file and a rename: the device identity, the time\n"
     "and the value of every variable of the upload list and of every other\n"
     "variable that was read or assigned (variables never set are left out).\n"
     "Prints a JSON summary: transactions, bytes and HART wire time (1200 bit/s,\n"
     "11 bits a byte), the least this device's commands allow for the same\n"
     "variables (\"minimum\"), and the host's processor time per transaction.\n"
     "A progress line goes to standard error when it is a terminal. Ctrl-C stops\n"
     "at the next transaction and leaves FILE as it was (exit code 130).\n"
     "  --device-set NAME=VALUE  puts a value into the simulated device's memory first\n"
     "                          (for example parOperationCode=412 unlocks it)\n"
     "  --yes                    answers every prompt of a method with continue\n",
     RunUpload},
    {"download", "write a data set file into the device",
     "usage: ddhost download --device sim [--device-set NAME=VALUE]... --in FILE [--yes]\n"
     "Checks FILE first: a data set of this device kind whose names are all\n"
     "variables of the description and whose device values fit their type, size,\n"
     "enumeration and range (under the data set's own values); any problem is one\n"
     "line on standard error, exit code 1, and nothing is sent. Then asks for\n"
     "confirmation (not with --yes), identifies the simulated transmitter, sets\n"
     "DownloadActive and __ZEB__abort_process to 0, runs __ZEB__init_download and\n"
     "__ZEB__pre_download and reads the verdict __ZEB__abort_process after each: not 0\n"
     "refuses the download with the verdict's text (exit code 1) and nothing is\n"
     "written. Otherwise writes every device parameter of the data set that the\n"
     "upload list does not mark read-only and whose handling under the data set's\n"
     "values allows writing (command 175, in the order of the upload list, with\n"
     "their post-write actions), then runs __ZEB__post_download. A write the device\n"
     "refuses is listed under refusedByDevice and the download goes on (exit code 1).\n"
     "Prints a JSON summary; a progress line goes to standard error when it is a\n"
     "terminal. Ctrl-C stops at the next transaction (exit code 130). FILE is only read.\n"
     "  --device-set NAME=VALUE  puts a value into the simulated device's memory first\n"
     "  --yes                    writes without asking and answers every prompt of a\n"
     "                           method with continue\n",
     RunDownload},
};

void PrintOverview(std::ostream& out) {
    out << "usage: ddhost COMMAND [ARGS]...\n\n"
           "The reference host of the Velomir M / KVT 2xx device description.\n"
           "Output is JSON on standard output (menu prints text for people);\n"
           "errors go to standard error.\n\n"
           "Commands:\n";
    for (const auto& command : kSubcommands) {
        out << "  " << command.name << std::string(12 - std::strlen(command.name), ' ') << command.summary << "\n";
    }
    out << "\nRun 'ddhost COMMAND --help' for the options of one command.\n";
}

int Main(int argc, char** argv) {
    std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty() || words[0] == "--help" || words[0] == "-h" || words[0] == "help") {
        PrintOverview(std::cout);
        return words.empty() ? 2 : 0;
    }
    const std::string name = words[0];
    words.erase(words.begin());
    for (const auto& command : kSubcommands) {
        if (name != command.name) continue;
        try {
            const int code = command.run(words);
            if (code == -1) {
                std::cout << command.help;
                return 0;
            }
            return code;
        } catch (const UsageError& error) {
            std::cerr << "ddhost " << name << ": " << error.what() << "\n";
            return 2;
        } catch (const std::exception& error) {
            std::cerr << "ddhost " << name << ": " << error.what() << "\n";
            return 1;
        }
    }
    std::cerr << "ddhost: unknown command '" << name << "' (see ddhost --help)\n";
    return 2;
}

}  // namespace
}  // namespace dd::ddhost

int main(int argc, char** argv) { return dd::ddhost::Main(argc, argv); }
