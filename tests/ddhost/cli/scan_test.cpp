// scan and the first contact of a job with devices not of this description,
// of any HART revision: a HART 7 device on the loop answers as its published
// layout says, from bytes written out here, not from this description.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "hart/frame_codec.h"
#include "hart/packed_ascii.h"
#include "tests/links/served_device.h"
#include "tests/support/ddhost_in_process.h"
#include "tests/support/temporary_folder.h"

namespace dd {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Json = nlohmann::json;
using testing::ErrorStream;
using testing::RunDdhostHere;

// A HART 7 device at one polling address: command 0 (22 data bytes), 13
// (tag) and 20 (long tag); response code 64, not implemented, to the rest.
class Hart7Device {
public:
    explicit Hart7Device(int pollingAddress) : pollingAddress_(pollingAddress) {}

    std::optional<Bytes> Answer(std::span<const std::uint8_t> bytes) {
        const hart::Frame request = hart::DecodeFrame(bytes);
        if (!request.address.isLong) highestAsked = std::max(highestAsked, int{request.address.pollingAddress});
        const bool forMe = request.address.isLong ? request.address.unique == kUnique
                                                  : request.address.pollingAddress == pollingAddress_;
        if (!forMe) return std::nullopt;
        hart::Frame reply;
        reply.type = hart::FrameType::Reply;
        reply.address = request.address;
        reply.command = request.command;
        Bytes payload;
        std::uint8_t responseCode = 0;
        switch (request.command) {
            case 0:
                payload.assign(kIdentity.begin(), kIdentity.end());
                break;
            case 13:
                payload = hart::PackAscii("FT-7001", 8);
                payload.resize(6 + 12 + 3, 0);  // descriptor, date
                break;
            case 20: {
                const std::string longTag = "Tank farm 7 outlet flow";
                payload.assign(longTag.begin(), longTag.end());
                payload.resize(32, 0);
                break;
            }
            default:
                responseCode = 64;
        }
        reply.data.resize(2 + payload.size());
        reply.data[0] = responseCode;
        std::copy(payload.begin(), payload.end(), reply.data.begin() + 2);
        return hart::EncodeFrame(reply);
    }

    int highestAsked = -1;

private:
    static constexpr std::array<std::uint8_t, 5> kUnique{0x24, 0xA1, 0x12, 0x34, 0x56};
    // Command 0's data: expansion code, expanded device type, preambles,
    // revisions 7/3/12, hardware and signalling, flags, device id, response
    // preambles, last device variable, change counter, extended status,
    // manufacturer, private label, profile.
    static constexpr std::array<std::uint8_t, 22> kIdentity{254,  0xE4, 0xA1, 5, 7,    3,    12,   0x21,
                                                            0x00, 0x12, 0x34, 0x56, 5, 4, 0x00, 0x07,
                                                            0x00, 0x60, 0xA1, 0x60, 0xA1, 1};
    int pollingAddress_;
};

TEST(ScanOfAnyRevision, AHart7DeviceBesideTheTransmitterIsNamedAsItIs) {
    testing::ServedDevice served;
    Hart7Device foreign(12);
    served.answerFirst = [&](std::span<const std::uint8_t> request) { return foreign.Answer(request); };
    const auto scan = RunDdhostHere("scan --device " + served.Address("udp"), ErrorStream::Keep);
    ASSERT_EQ(scan.exitCode, 0) << scan.err;
    const Json found = Json::parse(scan.out)["scan"];
    ASSERT_EQ(found.size(), 2u) << scan.out;
    EXPECT_EQ(found[0]["address"], 0);
    EXPECT_EQ(found[0]["hartRevision"], 5);
    EXPECT_EQ(found[0]["described"], true);
    EXPECT_EQ(found[1], Json::parse(R"({"address": 12, "hartRevision": 7, "manufacturer": 24737,
        "deviceType": 58529, "deviceId": 1193046, "uniqueId": "24A1123456", "tag": "FT-7001",
        "longTag": "Tank farm 7 outlet flow", "described": false,
        "note": "not a Velomir M / KVT 2xx / V2.00; the jobs of this host refuse it"})"));
    EXPECT_EQ(foreign.highestAsked, 63) << "a HART 7 device answered: every address is asked";
    EXPECT_NE(scan.err.find("scan: at polling address 12: HART 7, manufacturer 24737, device type 58529, unique id "
                            "24A1123456, tag \"FT-7001\""),
              std::string::npos)
        << scan.err;
}

TEST(ScanOfAnyRevision, ALoopOfHart5DevicesEndsAtAddress15) {
    testing::ServedDevice served;
    Hart7Device nobody(99);
    served.answerFirst = [&](std::span<const std::uint8_t> request) { return nobody.Answer(request); };
    const auto scan = RunDdhostHere("scan --device " + served.Address("tcp"));
    ASSERT_EQ(scan.exitCode, 0);
    EXPECT_EQ(Json::parse(scan.out)["scan"].size(), 1u);
    EXPECT_EQ(nobody.highestAsked, 15);
}

// A link that fails partway (the server goes away after the transmitter at
// 0 has answered): what was found is listed, with where the scan stopped.
TEST(ScanOfAnyRevision, ALinkThatFailsPartwayKeepsWhatWasFound) {
    testing::ServedDevice served;
    served.beforeAnswer = [&](int frames) {
        if (frames == 3) served.StopServingNow();  // commands 0 and 13 at address 0 went through
    };
    const auto scan = RunDdhostHere("scan --device " + served.Address("tcp"), ErrorStream::Keep);
    EXPECT_EQ(scan.exitCode, 1) << "the scan did not finish";
    const Json result = Json::parse(scan.out);
    ASSERT_EQ(result["scan"].size(), 1u) << scan.out;
    EXPECT_EQ(result["scan"][0]["address"], 0);
    EXPECT_NE(result["stopped"].get<std::string>().find("stopped at polling address 1: "), std::string::npos)
        << scan.out;
    EXPECT_NE(scan.err.find("ddhost scan: stopped at polling address 1"), std::string::npos) << scan.err;
}

TEST(ScanOfAnyRevision, AJobRefusesAHart7DeviceNamingWhatItIs) {
    testing::ServedDevice served;
    Hart7Device foreign(0);
    served.answerFirst = [&](std::span<const std::uint8_t> request) { return foreign.Answer(request); };
    testing::TemporaryFolder folder;
    const auto upload = RunDdhostHere("upload --yes --out " + folder.File("never.json") + " --device " +
                                          served.Address("udp"),
                                      ErrorStream::Merge);
    EXPECT_EQ(upload.exitCode, 1);
    EXPECT_NE(upload.out.find("the device at polling address 0 is a HART 7 device (id 1193046, tag \"FT-7001\") of "
                              "manufacturer 24737, device type 58529, not a Velomir M / KVT 2xx / V2.00"),
              std::string::npos)
        << upload.out;
    EXPECT_FALSE(std::filesystem::exists(folder.File("never.json")));
}

}  // namespace
}  // namespace dd
