// ddhost menu: the menu tree printed for a person.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ddhost_in_process.h"

namespace {

// LineOf returns pointers into lines, so a Run must outlive what was found in it.
struct Run {
    int exitCode = -1;
    std::vector<std::string> lines;  // standard output and error together
};

// The arguments start with the word menu itself. Merging the streams lets the error cases read
// their message from lines.
Run RunMenu(const std::string& arguments) {
    const auto output = dd::testing::RunDdhostHere(arguments, dd::testing::ErrorStream::Merge);
    return {output.exitCode, output.Lines()};
}

// The line that shows an item, found by the bracketed name or, for an item
// without a label, by the name at the start of the text.
const std::string* LineOf(const Run& run, const std::string& name) {
    for (const auto& line : run.lines) {
        // A line without any non-blank character gives npos, and substr(npos) would throw; min
        // turns that into the line's size and so an empty text.
        const auto text = line.substr(std::min(line.find_first_not_of(' '), line.size()));
        // Three forms match: "Label  [name]", the bare name, and the name followed by a mark such
        // as "  (read-only)". The two blanks and the parenthesis keep a name from matching a
        // longer one that starts the same way.
        if (line.find("[" + name + "]") != std::string::npos || text == name || text.rfind(name + "  (", 0) == 0) {
            return &line;
        }
    }
    return nullptr;
}

std::size_t Indent(const std::string& line) { return line.find_first_not_of(' '); }

// The size test comes first because the subtraction is unsigned and would wrap for a text shorter
// than the tail.
bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(DdhostMenu, PrintsTheTreeIndentedWithLabelsInTheChosenLanguage) {
    const auto run = RunMenu("menu root_menu --set parOperationCode=568 --lang de");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_FALSE(run.lines.empty());
    // The root stands at column 0 and each level adds two blanks, so the lines below with 2, 4 and
    // 6 blanks are one, two and three levels down.
    EXPECT_EQ(run.lines.front(), "Online  [root_menu]");
    // Trailing blanks of a label are not shown.
    EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), "  Matrixgruppenausw.  [matrix_parameters]"),
              run.lines.end());
    EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), "    Grundabgleich  [CALIBRATION]"), run.lines.end());
    EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), "    Service  [SERVICE_MENU]"), run.lines.end());
    // A label with no German segment falls back to its English text.
    EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), "      info  [service_lv_0]"), run.lines.end());
    EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), "  Gerätedaten  [device_data]"), run.lines.end());
    // Searched by name, as only the depth matters here: an indent of 6 is three levels below the
    // root.
    const auto* tankShape = LineOf(run, "parTankShape");
    ASSERT_NE(tankShape, nullptr);
    EXPECT_EQ(Indent(*tankShape), 6u);
}

TEST(DdhostMenu, WithoutTheServiceViewTheServiceMenuIsNotShown) {
    const auto run = RunMenu("menu matrix_parameters");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(LineOf(run, "SERVICE_MENU"), nullptr);
    // Finding a sibling entry shows that the menu was printed, so the missing service menu is not
    // just empty output.
    EXPECT_NE(LineOf(run, "SYSTEM_PARAMETER"), nullptr);
}

TEST(DdhostMenu, MarksReadOnlyEntriesAndMethods) {
    // --all keeps entries that are not valid in the listing, so LineOf can find both names
    // whatever their validity.
    const auto locked = RunMenu("menu menu_Simulation --all");
    ASSERT_EQ(locked.exitCode, 0);
    for (const char* name : {"parSimulation", "parSimulationValueCurrent"}) {
        const auto* line = LineOf(locked, name);
        ASSERT_NE(line, nullptr) << name;
        EXPECT_NE(line->find("(read-only)"), std::string::npos) << *line;
    }
    // The same menu with only the operation code added: the mark must vanish from every line, so
    // it follows from the value set and not from the entries themselves.
    const auto open = RunMenu("menu menu_Simulation --all --set parOperationCode=412");
    ASSERT_EQ(open.exitCode, 0);
    for (const auto& line : open.lines) EXPECT_EQ(line.find("(read-only)"), std::string::npos) << line;

    const auto table = RunMenu("menu LinMenu_00_00");
    ASSERT_EQ(table.exitCode, 0);
    const auto* method = LineOf(table, "ReadTableFromDevice_StdLin");
    ASSERT_NE(method, nullptr);
    EXPECT_NE(method->find("(method)"), std::string::npos) << *method;
    // Counts every printed line, so an entry added or lost anywhere in the menu shows up, as would
    // a message on standard error.
    EXPECT_EQ(table.lines.size(), 68u);
}

TEST(DdhostMenu, VariablesNotValidAreHiddenUnlessAllIsGiven) {
    const auto shown = RunMenu("menu CALIBRATION");
    const auto all = RunMenu("menu CALIBRATION --all");
    ASSERT_EQ(shown.exitCode, 0);
    ASSERT_EQ(all.exitCode, 0);
    // Each line that --all adds must carry the mark: if it adds three lines, exactly three end in
    // "(not valid)". An unmarked extra line would break the sum.
    std::size_t invalid = 0;
    for (const auto& line : shown.lines) EXPECT_FALSE(EndsWith(line, "(not valid)")) << line;
    for (const auto& line : all.lines) invalid += EndsWith(line, "(not valid)") ? 1 : 0;
    EXPECT_EQ(all.lines.size(), shown.lines.size() + invalid);
}

// Several roots in one process print what each prints alone, in the order
// given, a blank line between them.
TEST(DdhostMenu, SeveralRootsPrintWhatEachPrintsAlone) {
    // Every run gets the same values, since marks and visible entries depend on them; otherwise
    // the outputs could not be compared.
    const std::string values = " --set parOperationCode=412 --set parLinearisation=1 --all";
    std::vector<std::string> expected;
    for (const char* root : {"CALIBRATION", "LINEARISATION", "root_menu"}) {
        const auto alone = RunMenu(std::string("menu ") + root + values);
        ASSERT_EQ(alone.exitCode, 0) << root;
        // The blank line goes in only once something precedes it, so there is none before the
        // first root or after the last.
        if (!expected.empty()) expected.push_back("");
        expected.insert(expected.end(), alone.lines.begin(), alone.lines.end());
    }
    const auto together = RunMenu("menu CALIBRATION LINEARISATION root_menu" + values);
    EXPECT_EQ(together.exitCode, 0);
    EXPECT_EQ(together.lines, expected);
}

TEST(DdhostMenu, BadCallsAreClearErrors) {
    struct Case {
        const char* arguments;
        int exitCode;
        const char* message;
    };
    // In the last case the first root is good and only the second is unknown. A single line of
    // output is still expected, so all names must be checked before any tree is printed.
    for (const Case& c :
         {Case{"menu no_such_menu", 2, "no menu named 'no_such_menu'"},
          Case{"menu root_menu --lang DE", 2, "malformed language 'DE'"}, Case{"menu", 2, "expected a menu name"},
          Case{"menu root_menu --colour", 2, "unknown option '--colour'"},
          Case{"menu root_menu no_such_menu", 2, "no menu named 'no_such_menu'"}}) {
        SCOPED_TRACE(c.arguments);
        const auto run = RunMenu(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode);
        // Guards front() below and shows that neither a partial tree nor a second message came
        // with the error.
        ASSERT_EQ(run.lines.size(), 1u);
        EXPECT_NE(run.lines.front().find(c.message), std::string::npos) << run.lines.front();
    }
    const auto help = RunMenu("menu --help");
    EXPECT_EQ(help.exitCode, 0);
    ASSERT_FALSE(help.lines.empty());
    EXPECT_EQ(help.lines.front().rfind("usage: ddhost menu ROOT", 0), 0u);
}

}  // namespace
