// --capture: the transactions of a ddhost job as HART-IP messages in a
// pcap file, read back with tshark's HART-IP dissector. Over HART-IP the
// record is what went on the wire (session opened and closed); for the
// in-process device and a serial line it is the same exchange made up.

#include <gtest/gtest.h>

#include <asio.hpp>
#include <filesystem>
#include <map>
#include <sstream>
#include <thread>

#include "tests/links/pty_pair.h"
#include "tests/links/serial_device.h"
#include "tests/links/served_device.h"
#include "tests/support/ddhost_process.h"
#include "tests/support/temporary_folder.h"

namespace dd::testing {
namespace {

// One HART-IP message as tshark decoded it.
struct Decoded {
    // -1 stands for a field tshark left empty, so a message without a command cannot be taken for
    // command 0.
    int type = -1;
    int id = -1;
    int sequence = -1;
    int command = -1;            // token-passing PDUs only
    bool checksumsGood = false;  // IPv4 header and UDP
};

// The shell returns 0 only when tshark could be found and run.
bool HaveTshark() { return std::system("tshark -v > /dev/null 2>&1") == 0; }

// Runs tshark on the file and turns each line of six comma-separated fields into one message, in
// the order of the file. The port has to be named because a served device may use one that tshark
// does not link with HART-IP. If the pipe cannot be opened the result is empty, which the caller's
// check on the count catches.
std::vector<Decoded> ReadCapture(const std::filesystem::path& file, std::uint16_t port) {
    const std::string command =
        "tshark -r '" + file.string() + "' -d udp.port==" + std::to_string(port) +
        ",hart_ip -o ip.check_checksum:TRUE -o udp.check_checksum:TRUE -T fields -E separator=, -e "
        "hart_ip.message_type -e hart_ip.message_id "
        "-e hart_ip.transaction_id -e hart_ip.pt.command -e ip.checksum.status -e udp.checksum.status 2>/dev/null";
    std::vector<Decoded> messages;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return messages;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        Decoded message;
        std::string field;
        std::istringstream fields(line);
        std::vector<int> numbers;
        // The last field still carries the line break: stoi ignores it after a number, but an
        // empty last field arrives as a lone line break and has to be caught.
        while (std::getline(fields, field, ','))
            numbers.push_back(field.empty() || field == "\n" ? -1 : std::stoi(field));
        // A line with fewer fields is a message from tshark, not a packet; it fails the test but
        // lets the rest be read.
        if (numbers.size() < 6) {
            ADD_FAILURE() << "tshark said: " << line;
            continue;
        }
        message.type = numbers[0];
        message.id = numbers[1];
        message.sequence = numbers[2];
        message.command = numbers[3];
        message.checksumsGood = numbers[4] == 1 && numbers[5] == 1;  // tshark's "good"
        messages.push_back(message);
    }
    pclose(pipe);
    return messages;
}

class Capture : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the body of the test from running. The last test below does not
        // use this fixture and so runs without tshark.
        if (!HaveTshark()) GTEST_SKIP() << "tshark is not installed";
    }
    TemporaryFolder folder;
    const std::filesystem::path file = folder.File("capture.pcap");
};

TEST_P(Capture, EveryTransactionOfAnUploadIsThereAsHartIpMessages) {
    const std::string kind = GetParam();
    // Optionals, so that only the device the kind needs is started, and it lives until the test
    // ends. serial is declared after pty and therefore goes before the line it is attached to.
    std::optional<ServedDevice> served;
    std::optional<PtyPair> pty;
    std::optional<SerialDevice> serial;
    std::string device = "sim";
    // The usual HART-IP port, kept for the in-process device and the serial line; a served device
    // replaces it with its own.
    std::uint16_t port = 5094;
    if (kind == "udp" || kind == "tcp") {
        served.emplace();
        device = served->Address(kind);
        port = served->port();
    } else if (kind == "serial") {
        pty.emplace();
        serial.emplace(pty->far());
        device = "serial:" + pty->path();
    }
    const auto out = file.string() + ".json";
    const auto upload =
        RunDdhost({"upload", "--yes", "--out", out, "--capture", file.string(), "--device", device}, ErrorStream::Merge);
    std::filesystem::remove(out);
    ASSERT_EQ(upload.exitCode, 0) << upload.out;

    const auto messages = ReadCapture(file, port);
    ASSERT_GT(messages.size(), 10u);
    std::map<int, int> requestCommand;  // by sequence number
    int replies = 0;
    std::vector<int> commands;
    for (const auto& message : messages) {
        EXPECT_TRUE(message.checksumsGood) << "sequence " << message.sequence;
        // Session messages have other ids and are left out of the matching of requests and
        // replies.
        if (message.id != 3) continue;  // token-passing PDUs
        if (message.type == 0) {
            requestCommand[message.sequence] = message.command;
            commands.push_back(message.command);
        } else {
            ASSERT_EQ(message.type, 1);
            // The request has to come earlier in the file than its reply, because the map is
            // filled while walking through it.
            ASSERT_TRUE(requestCommand.count(message.sequence))
                << "a reply to no request, sequence " << message.sequence;
            EXPECT_EQ(message.command, requestCommand[message.sequence]) << "sequence " << message.sequence;
            ++replies;
        }
    }
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front(), 0) << "identification first";
    // Sequence numbers may come round again, so the counts are compared as well: a request that
    // got no reply leaves them unequal.
    EXPECT_EQ(replies, static_cast<int>(commands.size())) << "every request answered";
    // Only a served device has a session on the wire. The file then begins with the request to
    // open it and ends with the reply to closing it, so an upload that stopped recording too early
    // would show here.
    if (served) {
        EXPECT_EQ(messages.front().id, 0) << "Session Initiate first";
        EXPECT_EQ(messages.front().type, 0);
        EXPECT_EQ(messages.back().id, 1) << "Session Close last";
        EXPECT_EQ(messages.back().type, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Links, Capture, ::testing::Values("sim", "udp", "tcp", "serial"),
                         [](const auto& info) { return info.param; });

TEST(CaptureFile, AFileThatCannotBeWrittenIsRefusedBeforeTheDeviceIsAsked) {
    const auto upload = RunDdhostProcess(
        "upload --yes --out never.json --capture /nonexistent-folder/x.pcap --device sim", ErrorStream::Merge);
    EXPECT_NE(upload.exitCode, 0);
    EXPECT_NE(upload.out.find("/nonexistent-folder/x.pcap"), std::string::npos) << upload.out;
    // No data set may appear either, which shows that the job stopped before it wrote its result.
    EXPECT_FALSE(std::filesystem::exists("never.json"));
}

}  // namespace
}  // namespace dd::testing
