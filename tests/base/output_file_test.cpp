// Replacing an output file: through links, keeping the mode, refusing what
// is not a regular writable file, and never leaving half a file or a
// temporary one behind.

#include "base/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/temporary_folder.h"

namespace dd {
namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own plus helpers that look at files directly, so that what
// OutputFile did is judged without going through OutputFile.
class OutputFileTest : public ::testing::Test {
protected:
    std::string File(const std::string& name) const { return (folder / name).string(); }
    static std::string Read(const fs::path& path) { return testing::ReadAll(path.string()); }
    // The stream is a temporary that closes at the end of the statement, so the text is in the
    // file before the next step reads it.
    static void Put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    static mode_t Mode(const fs::path& path) {
        // Zeroed first, so a path that cannot be examined gives mode 0, not leftover memory.
        struct stat status {};
        ::stat(path.c_str(), &status);
        // The mask drops the file type bits and keeps the permissions, so a regular file with 0600
        // compares equal to 0600.
        return status.st_mode & 07777;
    }
    std::size_t EntriesInFolder() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
    }

    // Declared before the folder because members are initialised in this order and the folder
    // takes its path from here.
    testing::TemporaryFolder temporary;
    const fs::path folder = temporary.path();
};

TEST_F(OutputFileTest, WritesANewFileAndReplacesAnOldOneKeepingItsMode) {
    // Write returns the problem as text, and no value when it succeeded.
    EXPECT_EQ(OutputFile(File("new.json")).Write("one"), std::nullopt);
    EXPECT_EQ(Read(File("new.json")), "one");

    Put(File("private.json"), "old");
    ::chmod(File("private.json").c_str(), 0600);
    EXPECT_EQ(OutputFile(File("private.json")).Write("new"), std::nullopt);
    EXPECT_EQ(Read(File("private.json")), "new");
    EXPECT_EQ(Mode(File("private.json")), 0600u);
    // The two are new.json and private.json; a temporary file left behind would make three.
    EXPECT_EQ(EntriesInFolder(), 2u) << "no temporary file left";
}

TEST_F(OutputFileTest, WritesThroughSymbolicLinksToTheirTarget) {
    fs::create_directories(folder / "real");
    Put(folder / "real" / "data.json", "old");
    // A relative target counts from the folder of the link, whereas the next link holds a full
    // path, so both kinds are followed in one chain.
    fs::create_symlink("real/data.json", folder / "link.json");
    fs::create_symlink(folder / "link.json", folder / "link-to-link.json");
    // The target does not exist yet; writing through this link has to create it.
    fs::create_symlink("real/absent.json", folder / "dangling.json");

    EXPECT_EQ(OutputFile(File("link-to-link.json")).Write("new"), std::nullopt);
    // Renaming a new file onto the link's own path would have replaced the link, so the links are
    // checked as well as the text.
    EXPECT_TRUE(fs::is_symlink(folder / "link.json"));
    EXPECT_TRUE(fs::is_symlink(folder / "link-to-link.json"));
    EXPECT_EQ(Read(folder / "real" / "data.json"), "new");

    EXPECT_EQ(OutputFile(File("dangling.json")).Write("made"), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(folder / "dangling.json"));
    EXPECT_EQ(Read(folder / "real" / "absent.json"), "made");
}

TEST_F(OutputFileTest, RefusesWhatIsNoRegularWritableFileBeforeAnyWork) {
    Put(File("read-only.json"), "keep");
    ::chmod(File("read-only.json").c_str(), 0444);
    fs::create_directories(folder / "sub");
    fs::create_symlink("/dev/null", folder / "to-null");
    // The two links point at each other, so following them never reaches a file.
    fs::create_symlink("loop-b", folder / "loop-a");
    fs::create_symlink("loop-a", folder / "loop-b");
    const struct {
        std::string path;
        const char* problem;
    } cases[] = {
        {File("read-only.json"), "the file is not writable"},
        {"/dev/null", "not a regular file"},
        {File("to-null"), "not a regular file"},
        {File("sub"), "a folder, not a file"},
        {File("missing/data.json"), "no folder"},
        {File(std::string(300, 'n')), "longer than the 255 characters"},
        {File("loop-a"), "too many levels of symbolic links"},
        {"", "no file name"},
    };
    for (const auto& c : cases) {
        OutputFile file(c.path);
        const auto checked = file.Check();
        ASSERT_TRUE(checked) << c.path;
        EXPECT_NE(checked->find(c.problem), std::string::npos) << *checked;
        // The prefix is the path as the caller gave it, not the one a link leads to; for the empty
        // path it is just ": ".
        EXPECT_EQ(checked->rfind(c.path + ": ", 0), 0u) << "names the path: " << *checked;
        // A refused Write has to give the same answer as Check did, word for word.
        EXPECT_EQ(file.Write("x"), checked);
    }
    EXPECT_EQ(Read(File("read-only.json")), "keep");
    EXPECT_EQ(Mode(File("read-only.json")), 0444u);

    // A long name that is still a name takes a temporary name of its own.
    EXPECT_EQ(OutputFile(File(std::string(250, 'n'))).Write("long"), std::nullopt);
    EXPECT_EQ(Read(File(std::string(250, 'n'))), "long");
}

// When no temporary file can be made beside the target, the problem names
// the folder it was to go into, "." for a file named without one.
TEST_F(OutputFileTest, AFailedTemporaryFileNamesItsFolder) {
    // The bare file name in the cases is relative, so the test moves into its folder and goes back
    // afterwards.
    const auto previous = fs::current_path();
    fs::current_path(folder);
    // Occupies the names for attempts 0 to 99 of this very process, which leaves Write no free
    // temporary name and makes it report that the file exists.
    for (int attempt = 0; attempt < 100; ++attempt) Put(OutputFile::TemporaryName(::getpid(), attempt), "taken");
    const struct {
        std::string path;
        std::string folder;
    } cases[] = {{"bare.json", "."}, {File("full.json"), folder.string()}};
    for (const auto& c : cases) {
        const auto problem = OutputFile(c.path).Write("x");
        ASSERT_TRUE(problem) << c.path;
        EXPECT_EQ(*problem, c.path + ": cannot write in " + c.folder + ": " + std::strerror(EEXIST));
    }
    fs::current_path(previous);
    EXPECT_FALSE(fs::exists(File("bare.json")));
}

// Temporary files are told apart by their name, with the process that
// wrote them.
TEST(OutputFileTemporaries, TheirNamesSayWhoseTheyAre) {
    EXPECT_EQ(OutputFile::TemporaryWriter(OutputFile::TemporaryName(4321, 7)), 4321);
    // Near misses of the pattern: the prefix missing, the process number empty, the attempt empty,
    // text after the ending, a letter among the digits, and a process number of ten digits.
    for (const char* name : {".4321-0.tmp", "state.json", ".dd-output--0.tmp", ".dd-output-12-.tmp",
                             ".dd-output-12-0.tmp.x", ".dd-output-1x-0.tmp", ".dd-output-1234567890-0.tmp"}) {
        EXPECT_EQ(OutputFile::TemporaryWriter(name), std::nullopt) << name;
    }
}

}  // namespace
}  // namespace dd
