/*
 * Exercises a loaded component library through its entry points: handing out class objects,
 * telling whether it may be unloaded, and adding or removing its entries in a registry file. The
 * Registry fixture points an environment variable at a file in a temporary folder, so the
 * registration tests steer the component through that path and judge it by the text it leaves
 * there. The last two tests call the registry file code directly, one by editing a single file
 * from two processes, the other by parsing and formatting text in memory.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "component/frame/registry_file.h"
#include "host/core/component_loader.h"
#include "host/core/reference_host.h"
#include "tests/support/temporary_folder.h"

namespace dd {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

TEST(ClassFactory, HandsOutOnlyTheTwoClassesThroughTheFactoryInterface) {
    host::LoadedComponent component(host::LoadedComponent::DefaultPath());
    void* factory = reinterpret_cast<void*>(1);
    EXPECT_EQ(component.GetClassObject(kClsidDDDataModel, kIidClassFactory, &factory), kOk);
    EXPECT_NE(factory, nullptr);
    EXPECT_EQ(component.GetClassObject(kClsidKernelInformation, kIidClassFactory, &factory), kOk);
    const Guid unknown{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    // The pointer still holds the factory from the call before, so finding null afterwards shows
    // that a failed request clears the output.
    EXPECT_EQ(component.GetClassObject(unknown, kIidClassFactory, &factory), kClassNotAvailable);
    EXPECT_EQ(factory, nullptr);
    // The class is known here and the interface is not, so the result has to differ from that for
    // an unknown class.
    EXPECT_EQ(component.GetClassObject(kClsidDDDataModel, kIidDDDataModel, &factory), kNoInterface);
    EXPECT_EQ(component.GetClassObject(kClsidDDDataModel, kIidClassFactory, nullptr), kPointer);
}

TEST(ClassFactory, CanUnloadOnlyWhenNoObjectLives) {
    host::LoadedComponent component(host::LoadedComponent::DefaultPath());
    EXPECT_EQ(component.CanUnloadNow(), kOk);
    {
        // This block bounds the lifetime of the object. Locals die in reverse order, so the object
        // is released before the host that made it, and both are gone when the count is asked for
        // again.
        host::ReferenceHost host(component.path());
        auto info = host.NewKernelInformation();
        EXPECT_EQ(component.CanUnloadNow(), kFalse);
    }
    EXPECT_EQ(component.CanUnloadNow(), kOk);
}

class Registry : public ::testing::Test {
protected:
    // Members are constructed before SetUp runs, so the path is ready here. The variable belongs
    // to the whole process, which is why TearDown removes it again.
    void SetUp() override { ::setenv(kRegistryEnvironment, file.c_str(), 1); }
    void TearDown() override { ::unsetenv(kRegistryEnvironment); }

    host::LoadedComponent component{host::LoadedComponent::DefaultPath()};
    // The order of these three members matters: members are initialised as declared, folder is
    // taken from temporary, and file is built from folder.
    testing::TemporaryFolder temporary;
    const fs::path folder = temporary.path();
    const fs::path file = folder / "registry.ini";
};

TEST_F(Registry, RegistersBothClassesWithPathAndApartmentThreading) {
    ASSERT_EQ(component.RegisterServer(), kOk);
    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("Class=KernelInformation"), std::string::npos);
    EXPECT_NE(text.find("Class=DDDataModel"), std::string::npos);
    EXPECT_NE(text.find("Server=ZEBQMK_He35d0201\n"), std::string::npos);
    // The expected path is the canonical one, with links and relative parts resolved, whatever
    // form the component was loaded by.
    EXPECT_NE(text.find("InprocServer=" + fs::canonical(component.path()).string()), std::string::npos);
    EXPECT_NE(text.find("ThreadingModel=Apartment"), std::string::npos);
}

TEST_F(Registry, RegisteringTwiceChangesNothing) {
    ASSERT_EQ(component.RegisterServer(), kOk);
    // The whole text is compared, so a duplicated section or a changed order would fail as well.
    const std::string once = ReadFile(file);
    ASSERT_EQ(component.RegisterServer(), kOk);
    EXPECT_EQ(ReadFile(file), once);
}

TEST_F(Registry, UnregisterLeavesOtherServersAsTheyWere) {
    const std::string other = "; servers of this machine\n[CLSID\\{11111111-2222-3333-4444-555555555555}]\nServer=other\n";
    WriteFile(file, other);
    ASSERT_EQ(component.RegisterServer(), kOk);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the file begins with the other server's text.
    EXPECT_EQ(ReadFile(file).rfind(other, 0), 0u) << "other entries stay first and unchanged";
    ASSERT_EQ(component.UnregisterServer(), kOk);
    EXPECT_EQ(ReadFile(file), other);
}

TEST_F(Registry, CorruptFileIsLeftUntouchedAndReported) {
    const std::string corrupt = "[CLSID\\{x}]\nthis line is not an entry\n";
    WriteFile(file, corrupt);
    EXPECT_EQ(component.RegisterServer(), kSelfRegClass);
    EXPECT_EQ(component.UnregisterServer(), kSelfRegClass);
    EXPECT_EQ(ReadFile(file), corrupt);
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_EQ(entry.path().filename(), "registry.ini") << "no temporary file left behind";
    }
}

TEST_F(Registry, UnregisterWithoutFileSucceedsAndCreatesNothing) {
    EXPECT_EQ(component.UnregisterServer(), kOk);
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(Registry, IsWrittenThroughALinkKeepingItsModeAndNeverOverAReadOnlyFile) {
    // The component is given the link, while the content lives in a subfolder. Replacing the link
    // itself with a new file would fail the symlink check below.
    const fs::path real = folder / "shared" / "registry.ini";
    fs::create_directories(real.parent_path());
    WriteFile(real, "[CLSID\\{other}]\nServer=other\n");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(real, file);

    ASSERT_EQ(component.RegisterServer(), kOk);
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_NE(ReadFile(real).find("Class=DDDataModel"), std::string::npos);
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

    fs::permissions(real, fs::perms::owner_read);
    const std::string before = ReadFile(real);
    EXPECT_EQ(component.UnregisterServer(), kSelfRegClass);
    EXPECT_EQ(ReadFile(real), before);
}

TEST_F(Registry, ServersRegisteringAtOnceKeepEachOthersSections) {
    // Two processes add sections of their own at the same time; the file
    // must end with every one of them.
    constexpr int kProcesses = 2;
    constexpr int kSectionsEach = 40;
    std::vector<pid_t> children;
    for (int process = 0; process < kProcesses; ++process) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child ends with _exit, which skips destructors and exit handlers, so it runs
            // neither the fixture's teardown nor the remaining tests.
            bool ok = true;
            for (int i = 0; i < kSectionsEach; ++i) {
                const std::string name = "server " + std::to_string(process) + "." + std::to_string(i);
                // The edit stands left of the && so that it still runs after an earlier one has
                // failed.
                ok = EditRegistryFile(file.string(), {{name, {"Server=" + name}}}, RegistryEdit::Put) && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "an edit reported failure";
    }
    const auto document = ParseRegistry(ReadFile(file));
    ASSERT_TRUE(document);
    // Section names run from "server 0.0" to "server 1.39", all distinct, so 2 * 40 = 80 sections
    // are due. An edit that overwrote the other process's work would leave fewer.
    EXPECT_EQ(document->sections.size(), static_cast<std::size_t>(kProcesses * kSectionsEach));
}

TEST(RegistryDocument, ParsesAndFormatsBackTheSameText) {
    // Comments, the blank line and the uneven spacing of "  y = 2" must all come back, so the
    // document has to keep more than names and values.
    const std::string text = "# comment\n\n[A]\nx=1\n  y = 2\n[B]\n; note\nz=3\n";
    const auto document = ParseRegistry(text);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->sections.size(), 2u);
    EXPECT_EQ(FormatRegistry(*document), text);
    // In turn: an entry before any section, a line without an equals sign, an entry with an empty
    // name, and a section header that is never closed.
    for (const char* bad : {"x=1\n", "[A]\nnot an entry\n", "[A]\n=value\n", "[unclosed\n"}) {
        EXPECT_FALSE(ParseRegistry(bad)) << bad;
    }
}

}  // namespace
}  // namespace dd
