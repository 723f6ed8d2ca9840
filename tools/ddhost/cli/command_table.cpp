// The subcommands of ddhost with their help texts and options.

#include "tools/ddhost/cli/subcommands.h"

namespace dd::ddhost {
namespace {

// Shared by the commands that work on host values given on the call: identity, dump, menu, run and
// describe. Its kind is Settings, so each use adds one pair to Arguments::assignments in the order
// typed, and a repeat adds to the earlier ones instead of replacing them. These values belong to
// the host alone; what goes into the simulated device's memory travels separately, through
// kDeviceSet. A row that leaves kSet out, as items does with its empty list, does not declare
// --set at all. Changing the text here changes the help of every row that lists it.
constexpr CommandOption kSet = SettingsOption("--set", "sets a current value of the host before the work (repeatable)");
// One definition for every command that talks to a single link, so that the address forms are
// described alike everywhere. The kind is Text: the word reaches the command unread, for example
// serial:/dev/ttyUSB0?address=3 as one string, and a wrong scheme or key in it is not found by the
// option's kind. The fleet row declares a --device of its own with TextsOption, because there the
// option may be repeated and every word counts; those are read with Arguments::Texts, while Text
// gives just the last one. The string pieces are joined as they stand, so each needs its own
// trailing blank.
constexpr CommandOption kDevice =
    TextOption("--device", "DEVICE",
               "the device to talk to: sim (a new simulated transmitter in this process), "
               "hart-ip://HOST[:PORT][?transport=udp|tcp] (HART-IP, UDP and port 5094 by default), "
               "serial:PATH[?preambles=N&rts=1] (a HART modem: 1200 baud 8O1, 5 preambles by default, "
               "rts=1 keys RTS while sending); on a loop of several devices, ?address=N (polling address "
               "0 to 63), ?id=HEX (the unique address scan shows) or ?tag=TAG picks one, joined to other keys "
               "with &, for example serial:/dev/ttyUSB0?address=3");
// Listed beside the device option wherever a command runs transactions and then ends, fleet
// included. The serve row takes kDevice without this one, so it declares no --capture. The kind is
// Text, so the file name is passed on as typed, and nothing in this entry opens or checks the
// file. For sim and serial: the messages in the file are a rendering of the exchange, since no
// HART-IP went over those links; keep that distinction in the text, or a reader of the capture
// would take them for real network traffic.
constexpr CommandOption kCapture =
    TextOption("--capture", "FILE",
               "writes every transaction with the device as HART-IP messages (UDP port 5094) into a pcap "
               "file for Wireshark or tshark: what went on the wire over hart-ip://, the same exchange "
               "made up for sim and serial:");
// Goes into Arguments::deviceAssignments, apart from the host values of --set, so a call such as
// run can give both without mixing them: --set changes what the host holds, this changes what the
// simulated device will answer. With parOperationCode=412 the pair is the name parOperationCode
// and the value 412 as typed; it is read by the variable's type later. It has to be applied before
// the host connects, since the host reads the lock and the units from the device and works from
// them. The simulate row has its own --device-set, with a text for serving devices instead of
// connecting to one.
constexpr CommandOption kDeviceSet =
    SettingsOption("--device-set",
                   "puts the value into the simulated device's memory before the host connects "
                   "(repeatable; parOperationCode=412 unlocks it)");
// The kind is Language, so the word has to be two lower-case letters, and de is taken where DE or
// deu is not. The default is only told in the text here: when the option is absent nothing is
// stored for it, and LanguageOption supplies "en", so a new default has to be changed in both
// places. A well-formed code the description has no texts for is no mistake of the call; the
// labels then fall back as the help of menu and show describes. The set row declares --lang itself
// because there it touches only the entry texts of the output.
constexpr CommandOption kLanguage =
    LanguageCodeOption("--lang", "language of labels and texts: two letters, default en");
constexpr CommandOption kHistoryDb =
    TextOption("--db", "DB", "the history of uploads: a SQLite file, or postgresql://... for a server");
// For the commands where the option does nothing but answer the prompts of methods and read
// actions: upload, get, describe, diff, watch, status and report. The download row declares its
// own --yes because there it also skips the question asked before anything is written, and run has
// one whose text explains what a prompt does without it; using kYes in those rows would hide that
// from the help. As a flag it has no value word, hence the null pointer FlagOption stores, and
// Arguments::Flag gives false when it was not on the call.
constexpr CommandOption kYes = FlagOption("--yes", "answers every prompt of a method with continue");

}  // namespace

// The one list of what ddhost can do. Each row is filled by position: name, one-line summary,
// usage, long help, the positional words (null where the command takes none), options, and the
// function that runs it. An option's kind must match the accessor its command reads it with:
// Arguments::Seconds on a WholeNumberOption makes std::get throw std::bad_variant_access. Limits
// stand both in the numbers and in the text, so change them together. One range cannot depend on
// another option: --devices admits 0 to 4080 for a gateway, so 20 passes this range without
// --gateway too, although a loop holds up to 15.
const std::vector<Subcommand>& Subcommands() {
    static const std::vector<Subcommand> commands{
        {"identity",
         "print the device identity and standard menu places as JSON",
         "ddhost identity",
         "Loads the component and prints what KernelInformation says: names, version,\n"
         "help file, standard menu places -1 to 13, extra menu entries and pictures.\n",
         nullptr,
         {kSet},
         RunIdentity},
        {"items",
         "print the registered item catalogue as JSON",
         "ddhost items",
         "Runs the eight Init operations and prints the names of every kind in\n"
         "registration order, with the command and relation lists.\n",
         nullptr,
         {},
         RunItems},
        {"dump",
         "compute one item's attributes and print what its object holds",
         "ddhost dump KIND NAME [--set NAME=VALUE]...\n"
         "       ddhost dump --all [--set NAME=VALUE]...",
         "KIND: variable, command, menu, method, refresh, unit, array, collection,\n"
         "      editDisplay, writeAsOne.\n"
         "Registers the catalogue, sets the given current values, computes the item\n"
         "on a fresh object and prints it with the diagnostics of this one call.\n"
         "An unknown NAME is not an error: the object comes back untouched.\n"
         "With --all, every registered item in registration order, one document\n"
         "per line, each as `dump KIND NAME` prints it.\n",
         "KIND NAME",
         {kSet, FlagOption("--all", "every registered item, one JSON document per line")},
         RunDump},
        {"menu",
         "print the menu tree under a menu for a person to read",
         "ddhost menu ROOT... [--set NAME=VALUE]... [--lang xx] [--all]",
         "Registers the catalogue, sets the given current values and prints the\n"
         "menus under ROOT as an indented tree, submenus expanded; several roots\n"
         "print one tree after the other, a blank line between them. Each line shows\n"
         "the item's label in the language xx (two letters, default en; where the\n"
         "label has no such segment, its default text, then its English text, then\n"
         "the item's name) and its name in brackets. Marks: (read-only) for entries\n"
         "shown read-only, (method) for methods, (not valid) for variables that are\n"
         "not valid under the given values. Such variables are left out unless\n"
         "--all is given. Diagnostics of the builds follow the tree.\n",
         "ROOT...",
         {kSet, kLanguage, FlagOption("--all", "also variables that are not valid under the values (marked)")},
         RunMenu},
        {"run",
         "run one method against the host's method services",
         "ddhost run METHOD [--set NAME=VALUE]... [--abort-at-send K] [--abort-at-acknowledge]\n"
         "                  [--response-code N] [--in-abort] [--yes] [--device sim [--device-set NAME=VALUE]...]",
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
         "An unknown METHOD runs nothing.\n",
         "METHOD",
         {kSet,
          WholeNumberOption("--abort-at-send", "K", "the K-th send of the run (1-based) aborts it", 1, 2147483647),
          FlagOption("--abort-at-acknowledge", "the first prompt aborts the run (the user stops)"),
          WholeNumberOption("--response-code", "N", "Send puts N (0 to 255) into byte 0 of its status bytes", 0, 255),
          FlagOption("--in-abort", "runs the method as an abort method (InAbort true)"),
          FlagOption("--yes",
                     "answers every prompt with continue; without it a prompt asks on the terminal: y "
                     "continues, n or a aborts (the method's abort methods run), as do the end of the input "
                     "and Ctrl-C (exit code 130); enter alone asks again"),
          kDevice, kCapture, kDeviceSet},
         RunMethod},
        {"upload",
         "read the device's whole data set into a data set file",
         "ddhost upload --device sim [--device-set NAME=VALUE]... [--out FILE] [--yes]",
         "Identifies the device (HART command 0: manufacturer, device type, id), runs\n"
         "the description's methods that prepare an upload (__ZEB__init_upload and\n"
         "__ZEB__pre_upload: they read what the rest depends on, such as units and the\n"
         "lock), then reads every variable of the description's upload list\n"
         "(UploadMenuDTM) the methods did not already bring, each with the command that\n"
         "carries it (the device's parameter read by index for its own parameters, the\n"
         "HART universal reads for tag, descriptor, message and date; several at once\n"
         "where one reply brings them), running the description's actions before and\n"
         "after each read, then the method that ends an upload (__ZEB__post_upload).\n"
         "The data set is written to FILE (default velomir-dataset.json) only at the\n"
         "end, through a temporary file and a rename: the device identity, the time\n"
         "and the value of every variable of the upload list and of every other\n"
         "variable that was read or assigned (variables never set are left out).\n"
         "Prints a JSON summary: transactions, bytes and HART wire time (1200 bit/s,\n"
         "11 bits a byte) and the host's processor time per transaction; with\n"
         "--minimum also the least this device's commands allow for the same\n"
         "variables (\"minimum\"; working it out costs about a sixth of the upload's\n"
         "own processor time, so it is left out unless asked for).\n"
         "A progress line goes to standard error when it is a terminal. Ctrl-C stops\n"
         "at the next transaction and leaves FILE as it was (exit code 130).\n"
         "Without --out the data set goes to velomir-dataset.json; where that file\n"
         "holds another device's data set (or is no data set file), it is kept and\n"
         "the upload ends with exit code 1 unsaved: --out names the file to write.\n",
         nullptr,
         {kDevice, kCapture, kDeviceSet,
          TextOption("--out", "FILE", "the data set file to write (replaced); default velomir-dataset.json"), kYes,
          FlagOption("--minimum", "also prints the least transactions and wire time the device's commands allow")},
         RunUpload},
        {"download",
         "write a data set file into the device",
         "ddhost download --device sim [--device-set NAME=VALUE]... --in FILE [--unlock CODE] [--yes]",
         "Checks FILE first: a data set of this device kind whose names are all\n"
         "variables of the description and whose device values fit their type, size,\n"
         "enumeration and range (under the data set's own values); every problem is a\n"
         "line of its own on standard error (name, value, what is allowed; a last line\n"
         "counts them when there are several), exit code 1, and nothing is sent. Then asks for\n"
         "confirmation (not with --yes), identifies the device (HART command 0) and\n"
         "runs the description's methods that judge and prepare a download\n"
         "(__ZEB__init_download, __ZEB__pre_download); each leaves a verdict\n"
         "(__ZEB__abort_process, set to 0 before): any other value refuses the\n"
         "download with the verdict's text (exit code 1) and nothing is written. The data set carries the code that unlocks the device for the\n"
         "download in parOperationCodeOffP (offline menu: diagnostics > unlock\n"
         "parameter); a data set whose code is not 412, 673 or 437 is refused before\n"
         "anything is sent, with where to enter one (or give --unlock CODE).\n"
         "The preparing method unlocks the device; the host reads the unlock parameter\n"
         "back (deviceLock) and writes every device parameter of the data set that the\n"
         "upload list does not mark read-only and whose handling under the data set's\n"
         "values and the device's lock allows writing (with the device's parameter\n"
         "write, HART command 175, in the order of the upload list, with the actions\n"
         "the description runs after each write). Then the data set's tag, descriptor\n"
         "and date (HART command 18) and message (HART command 17) are read from the\n"
         "device and written where it holds others; the polling address is never\n"
         "written (the device would leave the address it is reached at). Then the\n"
         "method that ends a download (__ZEB__post_download) runs.\n"
         "A parameter left out for its handling whose device value differs from the\n"
         "data set's is listed under leftOut (\"incomplete\", exit code 1). A write the\n"
         "device refuses is listed under refusedByDevice and the download goes on\n"
         "(exit code 1). Calibrations that contradict each other are written with a\n"
         "warning (\"warnings\").\n"
         "Prints a JSON summary; a progress line goes to standard error when it is a\n"
         "terminal. Ctrl-C stops at the next transaction (exit code 130). FILE is only read.\n",
         nullptr,
         {kDevice, kCapture, kDeviceSet, TextOption("--in", "FILE", "the data set file to write into the device"),
          WholeNumberOption("--unlock", "CODE",
                            "enters CODE as the data set's unlock code parOperationCodeOffP (the file stays as it is)",
                            0, 65535),
          FlagOption("--yes", "writes without asking and answers every prompt of a method with continue")},
         RunDownload},
        {"table",
         "read or write the customer linearisation table of the device",
         "ddhost table read --device sim [--csv] [--out FILE] [--unlock CODE] [--yes]\n"
         "       ddhost table write --device sim --in FILE [--unlock CODE] [--yes]\n"
         "       [--device-set NAME=VALUE]...",
         "Moves the 32 points of the linearisation table (level and volume) between\n"
         "the device and the host with the description's methods\n"
         "ReadTableFromDevice_StdLin and WriteTableToDevice_StdLin. Standard error\n"
         "shows every status the method announces by its name (status ENTRY_READ_TABLE\n"
         "(7)) and the points as they go: a progress bar on a terminal, otherwise one\n"
         "line \"point N/32\" per point. Standard output gets the table as JSON:\n"
         "{\"points\":[{\"point\":0,\"level\":...,\"volume\":...},...],\"status\":\"EXIT_READ_TABLE\",\n"
         " \"statuses\":[\"IDLE\",\"ENTRY_READ_TABLE\",\"EXIT_READ_TABLE\"]}, or with --csv\n"
         "the table as CSV: \"point,level [m],volume [m³]\" and one line a point. Values\n"
         "are the shortest decimals that read back to the device's single-precision\n"
         "numbers (0.806, not 0.8059999942779541).\n"
         "A table file says the units of its columns (levels in the distance unit,\n"
         "volumes in the customer unit): a data set file by its parDistanceUnit and\n"
         "parCustomerUnit, a CSV file in its header. table write converts a column\n"
         "whose unit differs from the device's (ft to m, l to m³, lb to kg) and says\n"
         "so; one that cannot be converted (a volume for a mass) is refused before\n"
         "anything is written; a file that does not say its units is written as in\n"
         "the device's units, with a warning.\n"
         "table write names every point of FILE that is missing or refused (nothing is\n"
         "written then, exit code 1) and warns, as the device reports it, about a\n"
         "curve that is not monotone or has fewer than two rising points (the table is\n"
         "written; \"warnings\" lists them).\n"
         "A transfer that does not reach its exit status (the device refused a write,\n"
         "does not accept a manual table, or did not answer) is explained on standard\n"
         "error and ends with exit code 1.\n"
         "Ctrl-C does not cut a table in half: the transfer goes on to its last point,\n"
         "then ends with exit code 130 (a read leaves --out FILE as it was). A second\n"
         "Ctrl-C ends at once.\n",
         "read|write",
         {kDevice, kCapture, kDeviceSet,
          TextOption(
              "--in", "FILE",
              "write: a data set file (see ddhost upload) with every point: LEInputLevelManual_1_0..31 and "
              "LE_InputVolume_1_0..31, or FILE.csv as table read --csv prints it. Each point is checked against its "
              "range under the device's current values first; a missing or refused point writes nothing. The "
              "customer unit written back is the device's own."),
          TextOption("--out", "FILE",
                     "read: the table with its units as a data set file, or as CSV where FILE ends in .csv"),
          FlagOption("--csv", "read: the table as CSV on standard output instead of JSON"),
          WholeNumberOption(
              "--unlock", "CODE",
              "writes CODE to the unlock parameter parOperationCode first (the simulated device leaves the factory "
              "locked, and every ddhost call starts a new one; 412 opens user level)",
              0, 65535),
          FlagOption("--yes", "answers the methods' prompts with continue")},
         RunTable},
        {"show",
         "show a data set through a menu tree, in a language",
         "ddhost show (--device sim [--device-set NAME=VALUE]... | --in FILE) [MENU]\n"
         "                   [--lang xx] [--text] [--all] [--yes]",
         "Shows the values of a data set along the menus under MENU: with --device sim\n"
         "the host first reads every variable of the tree from the device (each with\n"
         "the command that carries it, with its read actions); with --in FILE the\n"
         "values are those of the data set file. MENU defaults to root_menu (the\n"
         "online tree) with --device and to offline_root_menu (the offline tree)\n"
         "with --in. Labels and entry texts are in the language xx (two letters,\n"
         "default en; where a text has no such segment, its default text, then its\n"
         "English text). Numbers appear in the variable's display format; the unit is\n"
         "the text of the unit variable's entry for variables of a unit relation,\n"
         "else the variable's own unit text.\n"
         "Output is JSON by default, one document: the tree with\n"
         "{\"menu\",\"label\",\"entries\"} for menus, {\"variable\",\"label\",\"value\",\"text\",\n"
         "\"unit\"} for variables and {\"method\",\"label\"} for methods;\n"
         "\"readOnly\":true marks entries shown read-only, \"formatRefused\":true a\n"
         "display format the host would not use (the text is then the plain number).\n"
         "With --in, a value of the file that is out of range or no entry of its\n"
         "variable is shown as the file holds it and marked: \"valueProblem\" says why\n"
         "(text: \"(! ...)\"); values whose range depends on values the file does\n"
         "not hold are not judged.\n",
         "MENU",
         {kDevice, kCapture, kDeviceSet, TextOption("--in", "FILE", "a data set file to show instead of a device"),
          kLanguage, FlagOption("--text", "the same as indented text for a person to read"),
          FlagOption("--all", "also variables that are not valid under the values (marked)"),
          FlagOption("--yes", "answers prompts of read actions with continue")},
         RunShow},
        {"set",
         "change values in the device, checked as the description says",
         "ddhost set NAME=VALUE... --device sim [--device-set NAME=VALUE]... [--lang xx] [--yes]\n"
         "       ddhost set NAME=VALUE... --in FILE [--out FILE] [--lang xx]",
         "For each assignment in order: reads the variable, its write command's other\n"
         "values and what its rules depend on from the device; checks VALUE against the\n"
         "variable's handling, type, enumeration (a value or an entry's text) and\n"
         "range under those values; runs the description's actions before and after\n"
         "an edit (a unit change converts the values in that unit, for example),\n"
         "assigns; writes it with the command that carries it: the device's parameter\n"
         "write (HART command 175) for its own parameters and table points, the HART\n"
         "universal writes for the standard items (tag, descriptor, date: 18;\n"
         "message: 17; polling_address: 6), together with any other device value the\n"
         "edit actions changed; runs the actions after a write and reads again every\n"
         "variable the description says the written ones change.\n"
         "Prints one JSON line per assignment: {\"variable\",\"written\",\"value\",\"text\",\n"
         "\"unit\",\"writes\":[{\"variable\",\"command\",\"transaction\",\"responseCode\"}],\n"
         "\"refreshed\":{NAME:VALUE}}. A refusal (read-only, out of range, not an entry,\n"
         "or the device's response code with the description's text) adds \"refusal\",\n"
         "is explained on standard error, writes nothing of that assignment and ends\n"
         "with exit code 1 before the next one. A full calibration that spans more than\n"
         "the empty calibration is written with a warning (\"warnings\", standard error).\n"
         "Every ddhost call starts a new simulated device, which leaves the factory\n"
         "locked: unlock it in the same call, e.g.\n"
         "  ddhost set parOperationCode=412 parTankShape=bypass --device sim\n"
         "With --in FILE the assignments go into a data set file instead, checked the\n"
         "same way under the file's values (its offline unlock code opens what the\n"
         "device's would), with the edit actions run; \"writes\" is empty and\n"
         "\"refreshed\" lists what the edit actions changed beside. The file (or --out\n"
         "FILE) is written, whole or not at all, only when every assignment was taken.\n",
         "NAME=VALUE",
         {kDevice, kCapture, kDeviceSet, TextOption("--in", "FILE", "a data set file to change instead of a device"),
          TextOption("--out", "FILE", "with --in: where the changed data set goes (default: FILE itself)"),
          LanguageCodeOption("--lang", "language of the entry texts in the output (default en)"),
          FlagOption("--yes", "answers the methods' prompts with continue")},
         RunSet},
        {"get",
         "read parameters from the device: formatted value and unit",
         "ddhost get NAME... --device sim [--device-set NAME=VALUE]... [--lang xx] [--text] [--yes]",
         "Reads the variables from the device (each with the command that carries it,\n"
         "with its read actions, and the unit variable of each) and prints\n"
         "{\"values\":[{\"variable\",\"label\",\"value\",\"text\",\"unit\"}]} in the order\n"
         "given: the text in the variable's display format or its entry's text in the\n"
         "language xx. An unknown name is a usage error (exit code 2); a variable the\n"
         "device did not give (no command reads it, or the device refused the read) is\n"
         "named on standard error, carries \"read\":false (\"(not read)\" with --text),\n"
         "and the exit code is 1: its value is the host's, not the device's.\n",
         "NAME...",
         {kDevice, kCapture, kDeviceSet, kLanguage,
          FlagOption("--text", "label, value and unit as lines for a person"), kYes},
         RunGet},
        {"describe",
         "what the description says of one variable, in a language",
         "ddhost describe NAME [--device sim | --in FILE | --set NAME=VALUE...] [--lang xx] [--text]",
         "Prints the variable's label, help, type and size, unit, range, formats,\n"
         "entries (or bits) with their texts, handling and validity as JSON, computed\n"
         "under the device's values (--device: what they depend on is read first), a\n"
         "data set file's (--in) or the given host values; with a device or file\n"
         "also its value and text. An unknown name is a usage error (exit code 2).\n",
         "NAME",
         {kDevice, kCapture, kDeviceSet,
          TextOption("--in", "FILE", "a data set file whose values the description is computed under"), kSet, kLanguage,
          FlagOption("--text", "the same as lines for a person"), kYes},
         RunDescribe},
        {"diff",
         "what differs between the device and a data set file, or two files",
         "ddhost diff FILE --device sim [--device-set NAME=VALUE]... [--lang xx] [--text] [--yes]\n"
         "       ddhost diff FILE1 FILE2 [--lang xx] [--text]",
         "Compares the settings the two sides hold (no measured values, not the\n"
         "device's status, nothing the host keeps for itself but the linearisation\n"
         "table's points; the linearisation mode too): the device's, read now,\n"
         "against FILE, or FILE1 against FILE2. A length (or speed) shown in other\n"
         "units on the two sides is compared as a length: 10 m and 32.808 ft are the\n"
         "same. Prints only what differs, as JSON {\"left\",\"right\",\"compared\",\n"
         "\"differences\":[{\"variable\",\"label\",\"left\":{\"value\",\"text\",\"unit\"},\"right\":{...}}],\n"
         "\"onlyLeft\",\"onlyRight\",\"unknown\"}: label and entry texts in the language xx,\n"
         "each side's unit from its own unit variable. --text prints one line a\n"
         "difference. Exit code 0 when nothing differs, 1 when something does (as diff\n"
         "does), 2 when nothing could be compared: a mistake in the call, a file that\n"
         "cannot be read or is no data set of this device, a device that cannot be\n"
         "reached.\n",
         "FILE...",
         {kDevice, kCapture, kDeviceSet, kLanguage, FlagOption("--text", "one line a difference for a person"), kYes},
         RunDiff},
        {"watch",
         "the measured values, read again at an interval until Ctrl-C",
         "ddhost watch --device sim [--device-set NAME=VALUE]... [--interval SECONDS] [--count N] [--lang xx]\n"
         "                          [--text] [--yes]",
         "Reads the variables of the description's observation menu (menuObserveTrend:\n"
         "measured value, distance, level, echo quality and the others it lists) from\n"
         "the device every SECONDS (default 1; 0 reads as fast as the device answers)\n"
         "until Ctrl-C or N samples. Prints one JSON object per line and sample:\n"
         "{\"time\",\"seconds\",\"values\":[{\"variable\",\"label\",\"value\",\"text\",\"unit\"}]},\n"
         "time in UTC, seconds since the first sample. --text shows the values for a\n"
         "person: redrawn in place on a terminal, one line per sample otherwise.\n"
         "A transaction the device refuses is named on standard error (exit code 1).\n",
         nullptr,
         {kDevice, kCapture, kDeviceSet,
          SecondsOption("--interval", "time between samples, 0 to 86400 (default 1)", 0, 86400),
          WholeNumberOption("--count", "N", "stop after N samples (default: until Ctrl-C)", 1, kNoUpperLimit),
          kLanguage, FlagOption("--text", "a live view for a person instead of JSON lines"), kYes},
         RunWatch},
        {"status",
         "the device's status decoded: status bits, present and previous error",
         "ddhost status --device sim [--device-set NAME=VALUE]... [--lang xx] [--text] [--yes]",
         "Reads the status bytes the description's diagnosis menu lists (device_status,\n"
         "xmtr_specific_status_0 to 5) and the present and previous error\n"
         "(parActualError, parLastError) from the device and prints\n"
         "{\"status\":[{\"variable\",\"label\",\"value\",\"text\",\"clear\",\"bits\":[{\"bit\",\"text\"}]}],\n"
         "\"clear\"}: each set bit with its description, each error with its entry\n"
         "text, \"no error\" where nothing is set; \"clear\" is true when nothing is set\n"
         "anywhere. The texts are in the language xx. Exit code 0 whatever the device\n"
         "reports; 1 when it refused a read.\n",
         nullptr,
         {kDevice, kCapture, kDeviceSet, kLanguage, FlagOption("--text", "one line per status for a person"), kYes},
         RunStatus},
        {"report",
         "a printable report of a data set: identity, tag, date, source, the menu tree",
         "ddhost report (--in FILE | --device sim [--device-set NAME=VALUE]...) [MENU] [--html] [--out FILE]\n"
         "                     [--lang xx] [--all] [--yes]",
         "A header with the device's name, manufacturer and device type (the\n"
         "description's names with their codes), revision and device id, its tag, the\n"
         "date of the data set (the file's, or now for a device) and the source (the\n"
         "file's path or the device address), then the menu tree as show presents it\n"
         "(offline_root_menu for a file, root_menu for a device, or MENU): labels,\n"
         "values in their display formats, entry texts, units and marks, in the\n"
         "language xx; then the linearisation table's points with the linearisation\n"
         "mode, and lines for the names, signatures and dates of who checked the\n"
         "device as found and as left. Plain text, or with --html one HTML page\n"
         "that holds everything it needs (a print stylesheet, no scripts, nothing\n"
         "fetched). Without --out the report goes to standard output; with --out it is\n"
         "written to FILE (atomically) and {\"report\":\"ok\",\"file\",\"format\"} is printed.\n",
         "MENU",
         {TextOption("--in", "FILE", "the data set file to report"), kDevice, kCapture, kDeviceSet,
          FlagOption("--html", "one printable HTML page instead of plain text"),
          TextOption("--out", "FILE", "writes the report to FILE"), kLanguage,
          FlagOption("--all", "also variables that are not valid under the values (marked)"), kYes},
         RunReport},
        {"scan",
         "list the devices that answer at the polling addresses of a link, and those behind a gateway",
         "ddhost scan --device DEVICE [--retries N]",
         "Sends command 0 to each polling address and lists what answers, of any kind\n"
         "and HART revision 5, 6 or 7, as JSON {\"scan\":[{\"address\",\"hartRevision\",\n"
         "\"manufacturer\",\"deviceType\",\"deviceId\",\"uniqueId\",\"tag\",\"longTag\",\n"
         "\"described\"}]}: the tag where command 13 answers, the long tag where a HART 6\n"
         "or 7 device answers command 20, \"described\":false and a note for a device\n"
         "that is not of this description (manufacturer 227, device type 93), which the\n"
         "other jobs refuse. Addresses 0 to 63; where every device that answered at 0\n"
         "to 15 is HART 5, the scan ends there, as HART 5 devices use no other address.\n"
         "A device that answers command 74 is an I/O system (a gateway or multiplexer):\n"
         "its entry gains \"ioSystem\":{\"ioCards\",\"channelsPerCard\",\"subDevices\":\n"
         "[{\"index\",\"ioCard\",\"channel\",...}]} with each device behind it as its\n"
         "command 84 names it; reach one with --device ...?id=UNIQUEID (or\n"
         "?card=C&channel=N where the I/O system wants command 77). With card= and\n"
         "channel= in --device the scan walks the polling addresses of that channel.\n"
         "A silent address is asked once (--retries asks it again); each device is\n"
         "named on standard error as it is found, with the address reached while\n"
         "standard error is a terminal. When the link fails partway, what was found is\n"
         "still listed, with \"stopped\" saying where and why, and the exit code is 1.\n",
         nullptr,
         {kDevice, kCapture, kDeviceSet,
          WholeNumberOption("--retries", "N",
                            "sends of command 0 after the first to an address that stays silent (default 0)", 0, 10)},
         RunScan},
        {"fleet",
         "every transmitter of this description behind gateways and links at once: upload into a history, status, drift",
         "ddhost fleet upload (--device DEVICE | --inventory FILE)... --db DB [--jobs N] [--per-gateway N] "
         "[--changed-only [--full-every N]] [--capture FILE]\n"
         "       ddhost fleet status (--device DEVICE | --inventory FILE)... [--jobs N] [--per-gateway N]\n"
         "       ddhost fleet drift --db DB",
         "fleet upload searches each --device as scan does (the devices at its polling\n"
         "addresses and those behind a gateway; a --device with address=, id= or tag=\n"
         "is that one device), and each link of --inventory FILE (one a line, NAME\n"
         "LINK, a name of the plant's own that the summary repeats as \"linkName\" beside\n"
         "every device found through it; '#' starts a comment), --jobs links at a time,\n"
         "and uploads every device of this description, --jobs at\n"
         "a time (default 4), at most --per-gateway (default 4) through one gateway\n"
         "and one transaction at a time on each HART loop. The devices behind one\n"
         "gateway share one HART-IP session, with a request of each on the wire at\n"
         "once; every other loop has a link of its own. The uploads take turns on one\n"
         "thread, each waiting for its replies without holding it (a serial line's\n"
         "exchanges and the history's reads and writes go to threads of their own\n"
         "meanwhile), so that the devices cost memory rather than threads or\n"
         "processor time while they wait. A method's question is\n"
         "answered with continue, as with --yes. Each upload is stored whole in the\n"
         "history --db: a SQLite file, made when missing, or a PostgreSQL server that\n"
         "several workstations share, as postgresql://USER@HOST:PORT/DATABASE (libpq's\n"
         "URI; a password is better kept in ~/.pgpass than in the URI). One transaction\n"
         "per upload, so that a run stopped at any moment leaves every stored upload\n"
         "whole; the tables are made, or brought up to date, when it is opened. Each\n"
         "device is named on standard error as it is done; at the end one JSON\n"
         "{\"fleet\":\"upload\",\"db\",\"uploaded\",\"unchanged\",\"refused\",\"unreachable\",\n"
         "\"seconds\",\"devices\":[{\"name\",\"uniqueId\",\"link\",\"outcome\",\"reason\",\n"
         "\"upload\",\"transactions\",\"seconds\"}]}. \"unchanged\": no setting differs from\n"
         "the device's previous stored upload (it is stored again all the same);\n"
         "\"refused\": a device of another kind, named by what it is. Exit code 0 when\n"
         "every device of this description was uploaded, 1 when one was unreachable,\n"
         "failed or the run was stopped (Ctrl-C stops at the next transaction).\n"
         "With --changed-only a device with an upload stored whose configuration\n"
         "changed flag (in the status of every reply) is clear is checked with its\n"
         "identification alone, a couple of transactions, and listed as unchanged; each\n"
         "full upload resets the flag (command 38), so that the flag says whether\n"
         "anything changed since. Another master that resets the flag (a second host,\n"
         "a handheld) hides a change from this until the next full upload: every\n"
         "--full-every Nth run (default 7) uploads each device in full all the same.\n"
         "fleet status reads every device's status as status does (a few transactions\n"
         "each) and lists the problems: {\"fleet\":\"status\",\"clear\",\"problems\",\n"
         "\"refused\",\"unreachable\",\"seconds\",\"devices\":[...\"reason\" naming each status\n"
         "set]}; exit code 0 when every device is clear, 1 otherwise.\n"
         "fleet drift lists, for every device in the history, the settings that\n"
         "differ between its last two uploads, compared as diff compares them.\n",
         "upload|status|drift",
         {TextsOption("--device", "DEVICE", "a link to search, or one device on it (repeatable)"),
          TextOption("--inventory", "FILE", "links to search, one a line as NAME LINK ('#' starts a comment)"),
          kCapture,
          kHistoryDb,
          WholeNumberOption("--jobs", "N", "devices uploaded at once (default 4; each about 0.2 MB)", 1, 1000),
          WholeNumberOption("--per-gateway", "N",
                            "devices uploaded at once through one gateway, their requests on the wire at once "
                            "over one HART-IP session (default 4)",
                            1, 1000),
          FlagOption("--changed-only",
                     "a device whose configuration changed flag is clear is checked, not uploaded; each upload "
                     "resets the flag"),
          WholeNumberOption("--full-every", "N", "with --changed-only, every Nth run uploads a device all the same "
                                                 "(default 7)", 1, 1000)},
         RunFleet},
        {"history",
         "list the stored uploads of one device, or what differs between two of them",
         "ddhost history DEVICE --db DB [--from ID] [--to ID]",
         "DEVICE is a device's unique id (as scan shows it) or its tag. Lists its\n"
         "uploads in the history, oldest first, as {\"history\",\"uploads\":[{\"upload\",\n"
         "\"time\",\"link\",\"tag\"}]}; with --from or --to, the settings that differ\n"
         "between two of them (by default its last two) as {\"from\",\"to\",\"compared\",\n"
         "\"differences\":[{\"variable\",\"label\",\"from\",\"to\"}]}. Exit code 1 when the\n"
         "history holds no upload of the device.\n",
         "DEVICE",
         {kHistoryDb,
          WholeNumberOption("--from", "ID", "the older upload to compare", 1, kNoUpperLimit),
          WholeNumberOption("--to", "ID", "the newer upload to compare", 1, kNoUpperLimit)},
         RunHistory},
        {"simulate",
         "serve simulated transmitters over HART-IP until stopped: one, a multidrop loop, or a gateway",
         "ddhost simulate [--listen HOST:PORT] [--serial PATH] [--state FILE] [--device-set NAME=VALUE]... "
         "[--address N] [--devices N] [--gateway] [--device-id N] [--fsk-timing]",
         "Serves one simulated transmitter over HART-IP on UDP and TCP at once, on the\n"
         "address given and nothing else (default 127.0.0.1:5094; port 0 picks a free\n"
         "one). Any HART-IP client may open a session as primary or secondary master;\n"
         "an idle session closes after its inactivity time. The device keeps its\n"
         "values while it runs, so that one ddhost call can set what the next reads,\n"
         "and converts the distances it holds when its distance unit changes.\n"
         "With --serial it answers on a serial HART line as well (1200 baud 8O1), for\n"
         "example one end of a pty pair made with\n"
         "  socat pty,raw,echo=0,link=/tmp/hart-dev pty,raw,echo=0,link=/tmp/hart-host\n"
         "and ddhost upload --device serial:/tmp/hart-host on the other end.\n"
         "With --devices N the transmitters share one loop (multidrop) at polling\n"
         "addresses from --address on (default 1), tags LT-01, LT-02, ...; reach one\n"
         "with --device ...?address=N. --devices 0 serves an empty loop, silent at\n"
         "every address, to time what a host does with silence.\n"
         "With --gateway the server is a HART-IP gateway (an I/O system, a HART 7\n"
         "device at polling address 0) with N transmitters behind it, each on a\n"
         "channel of its own (16 to an I/O card), tags LT-001, LT-002, ...; it answers\n"
         "commands 74 and 84 (ddhost scan lists the devices behind it), routes a\n"
         "request addressed to a device's unique address to that device, and passes\n"
         "command 77 to a card and channel. Reach a device with\n"
         "--device hart-ip://HOST:PORT?id=UNIQUEID or ?card=C&channel=N.\n"
         "With --fsk-timing every reply of a transmitter leaves only when it would\n"
         "have crossed a 1200 bit/s FSK loop (11 bits a byte, preambles included, a\n"
         "turnaround of 2 character times, the 28-character slave time-out where a\n"
         "device stays silent), each loop carrying one exchange at a time.\n"
         "With --state every transmitter's values are kept in FILE.\n"
         "Prints one JSON line {\"simulate\":\"serving\",\"hartIp\",\"transports\",\"port\"}\n"
         "(and \"serial\" with --serial, \"pollingAddresses\" away from address 0,\n"
         "\"gateway\":{\"uniqueId\",\"devices\"} with --gateway) once it listens, then\n"
         "serves until SIGINT or SIGTERM.\n"
         "Talk to it with, for example:\n"
         "  ddhost upload --device hart-ip://127.0.0.1:5094 --yes\n",
         nullptr,
         {EndpointOption("--listen", "HOST:PORT",
                         "the one address and port to serve on (default 127.0.0.1:5094); a name such as localhost "
                         "stands for its first IPv4 address"),
          TextOption("--serial", "PATH", "also answers as a HART field device on this serial port (1200 baud, 8O1)"),
          TextOption("--state", "FILE",
                     "keeps every device's memory in FILE between runs: read at the start when it exists, written "
                     "through a temporary file and a rename at most once a second while values change and at the end"),
          SettingsOption("--device-set", "puts the value into every device's memory at the start (repeatable)"),
          WholeNumberOption("--address", "N",
                            "the transmitter's polling address (default 0; with --devices, the first one's, "
                            "default 1)",
                            0, 15),
          WholeNumberOption("--devices", "N",
                            "serves N transmitters: on one loop (multidrop, up to 15), each with a device id of its "
                            "own and the tag LT- and its address (LT-01); with --gateway behind the gateway (up to "
                            "4080); 0 serves an empty loop, silent at every address",
                            0, 4080),
          FlagOption("--gateway", "serves a HART-IP gateway with the --devices transmitters behind it"),
          WholeNumberOption("--device-id", "N",
                            "the first transmitter's device id, the others counting up (default 661443), so that "
                            "several simulators serve devices of unique addresses of their own",
                            0, 16777215),
          FlagOption("--fsk-timing", "replies leave when they would have crossed a 1200 bit/s FSK loop")},
         RunSimulate},
        {"serve",
         "serve the device to a browser: menus, editing, methods, trend, table",
         "ddhost serve (--device DEVICE [--device-set NAME=VALUE]... | --in FILE) [--listen HOST:PORT]",
         "Serves a page for a browser with the device as a field engineer sees it:\n"
         "identity and pictures, the menu tree (online root_menu, or offline_root_menu\n"
         "with --in), each parameter with label, value, unit and read-only mark, help\n"
         "on demand, editing checked as ddhost set checks it, the methods of the menus\n"
         "with their prompts as dialogs, upload and download with progress, a diff\n"
         "between the device and a file, the trend of the observe menu, the device\n"
         "status and the linearisation table.\n"
         "DEVICE is sim, hart-ip://HOST[:PORT][?transport=udp|tcp] or serial:PATH, as\n"
         "for every other command; --device-set goes with sim only.\n"
         "While a page listens, a device that stops answering (it restarted, a gateway\n"
         "dropped the session) is reached again over a newly opened link at each trend\n"
         "interval; meanwhile the page says \"offline — reconnecting\" and marks the\n"
         "values it shows as not read since, and reads them again once the device\n"
         "answers.\n"
         "Prints the address to open; it carries a token made for this run, and every\n"
         "request to the device needs it, so that other users of the machine and\n"
         "pages of other sites cannot read or change the device. Ctrl-C stops.\n",
         nullptr,
         {kDevice, kDeviceSet, TextOption("--in", "FILE", "a data set file to show and edit offline"),
          EndpointOption(
              "--listen", "HOST:PORT",
              "where to listen (default 127.0.0.1:8080; port 0 picks a free one); anything but loopback lets other "
              "machines reach the page (they still need the token)"),
          SecondsOption("--trend-interval", "how often the trend is read while a page listens, 0.05 to 60 (default 1)",
                        0.05, 60)},
         RunServe},
    };
    // Hands out the one static list, not a copy. It is built on the first call, and the language
    // makes that first call safe when several threads arrive at once; later calls only return the
    // reference. Since the vector is const it never grows, so a reference or pointer to a row
    // stays valid until static objects are destroyed at the end of the program. Should building it
    // throw, for want of memory for example, the static counts as not yet made and the next call
    // builds it again. The texts are string literals, so pointers to them outlive the list itself.
    return commands;
}

}  // namespace dd::ddhost
