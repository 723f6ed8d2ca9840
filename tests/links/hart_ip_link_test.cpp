// The host against the simulated transmitter served over HART-IP on
// loopback: whole jobs over UDP and TCP, state kept between ddhost calls,
// a server that goes away mid-upload, and the client's own errors.

#include "links/hart_ip_link.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <thread>

#include "device/simulated_link.h"
#include "hart/frame_codec.h"
#include "hart/hart_ip.h"
#include "hart/link.h"
#include "host/core/reference_host.h"
#include "host/jobs/device_connection.h"
#include "host/jobs/transfer.h"
#include "host/jobs/upload.h"
#include "tests/links/link_test_frames.h"
#include "tests/links/scripted_hart_ip_peer.h"
#include "tests/links/served_device.h"
#include "tests/support/ddhost_process.h"
#include "tests/support/temporary_folder.h"

namespace dd::testing {
namespace {

using host::DeviceConnection;
using host::ReferenceHost;
using links::HartIpLink;
using links::HartIpOptions;
using links::IpTransport;

// A reply that comes is taken at once, so a long time-out costs nothing
// where the server answers, and no slow moment of the machine can pass
// for a lost reply.
HartIpOptions Options(std::uint16_t port, IpTransport transport) {
    HartIpOptions options;
    options.port = port;
    options.transport = transport;
    options.replyTimeout = std::chrono::seconds(10);
    // Impatient copies this setting and shortens only the time-out, so both helpers allow one
    // retry.
    options.retries = 1;
    return options;
}

// For where nothing answers: the time-out runs out, whatever the machine's pace.
HartIpOptions Impatient(std::uint16_t port, IpTransport transport) {
    auto options = Options(port, transport);
    options.replyTimeout = std::chrono::milliseconds(300);
    return options;
}

// The parameter is the transport, so each test of this suite runs once over UDP and once over TCP.
class OverHartIp : public ::testing::TestWithParam<IpTransport> {};

// The same upload runs twice, over the network against a served device and in process against a
// simulated one. The in-process run is the yardstick, so no expected values are written out here.
TEST_P(OverHartIp, UploadBringsWhatTheSameUploadInProcessBrings) {
    // Declared before the link and so destroyed after it: the link's destructor still finds a
    // server to close its session with.
    ServedDevice served;
    RegisteredHost remoteHost;
    HartIpLink link(Options(served.port(), GetParam()));
    DeviceConnection remote(remoteHost, link);
    const auto overIp = host::Upload(remoteHost, remote);

    // A second host of its own, so that nothing the remote upload left in the first one can make
    // the two results agree.
    RegisteredHost localHost;
    device::SimulatedLink sim;
    DeviceConnection local(localHost, sim);
    const auto inProcess = host::Upload(localHost, local);

    ASSERT_EQ(overIp.dataSet.values.size(), inProcess.dataSet.values.size());
    // Equal transaction counts show that going over HART-IP costs the upload no extra exchanges.
    EXPECT_EQ(overIp.figures.transactions, inProcess.figures.transactions);
    for (const char* name : {"tag", "parDistanceUnit", "parEmptyCalibration", "device_id", "descriptor"}) {
        EXPECT_EQ(overIp.dataSet.values.at(name), inProcess.dataSet.values.at(name)) << name;
    }
    // The link is still in scope, so its session must still be open. Exactly one means the whole
    // upload ran without leaving a second session behind.
    EXPECT_EQ(served.OpenSessions(), 1u);
}

TEST_P(OverHartIp, ClosingTheLinkClosesTheSession) {
    ServedDevice served;
    {
        HartIpLink link(Options(served.port(), GetParam()));
        EXPECT_EQ(served.OpenSessions(), 1u);
    }
    // The count is polled because the server works on its own and may drop the session a moment
    // after the link's destructor returns. The 10 s only bound a hang; the check below decides the
    // result.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (served.OpenSessions() != 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_EQ(served.OpenSessions(), 0u);
}

TEST_P(OverHartIp, ServerGoneMidUploadIsAClearErrorAndLeavesTheFileAsItWas) {
    const TemporaryFolder folder;
    const auto path = folder.File("data.json");
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the upload can touch the path.
    std::ofstream(path) << "the old data set\n";

    ServedDevice served;
    // The hook is in place before the link opens, so no frame goes uncounted. The server stops at
    // frame 20, when the upload is under way but not finished.
    served.beforeAnswer = [&served](int frames) {
        if (frames == 20) served.StopServingNow();
    };
    RegisteredHost host;
    // The short time-out matters here: once the server has stopped, each wait for a reply runs to
    // its end.
    HartIpLink link(Impatient(served.port(), GetParam()));
    DeviceConnection connection(host, link);
    try {
        host::UploadToFile(host, connection, path);
        ADD_FAILURE() << "the upload went through";
    } catch (const host::TransferError& error) {
        const std::string message = error.what();
        // The error has to name the endpoint the user gave, and the next check keeps it to a
        // single line.
        EXPECT_NE(message.find("127.0.0.1:" + std::to_string(served.port())), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
    // A failed upload must neither truncate nor replace the old file, and the folder listing below
    // would show a partial file left beside it.
    EXPECT_EQ(ReadAll(path), "the old data set\n");
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"data.json"}) << "no temporary file is left";
}

// The generator only names the runs, as in "Transports/OverHartIp.<test>/Udp". Tests of this suite
// defined further down are instantiated too, since GoogleTest expands them when it starts.
INSTANTIATE_TEST_SUITE_P(Transports, OverHartIp, ::testing::Values(IpTransport::Udp, IpTransport::Tcp),
                         [](const auto& info) { return info.param == IpTransport::Udp ? "Udp" : "Tcp"; });

TEST(HartIpClient, NoServerIsAOneLineErrorAfterItsRetries) {
    // A port just given up by a server: nothing answers there.
    std::uint16_t port = 0;
    {
        ServedDevice served;
        port = served.port();
    }
    for (const auto transport : {IpTransport::Udp, IpTransport::Tcp}) {
        try {
            // The constructor itself opens the session, so the error comes from here and no
            // exchange is needed to provoke it.
            HartIpLink link(Impatient(port, transport));
            ADD_FAILURE() << "a session without a server";
        } catch (const hart::LinkError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("127.0.0.1:" + std::to_string(port)), std::string::npos) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos);
        }
    }
}

// A session granted a short inactivity time: while the link is idle its
// Keep-Alives go out, again and again, and the next request is served in
// the same session. The peer counts Keep-Alives instead of watching a clock.
TEST_P(OverHartIp, KeepAliveHoldsTheSessionThroughAnIdlePause) {
    ScriptedHartIpPeer peer(GetParam());
    // Declared before peerRun, whose future waits for its thread when destroyed. The thread
    // therefore never outlives the promise or the peer it refers to, even if an assertion leaves
    // the test early.
    std::promise<void> threeKeepAlives;
    auto peerRun = std::async(std::launch::async, [&] {
        int keepAlives = 0;
        for (;;) {
            const auto message = peer.Next();
            if (message.Is(hart::ip::MessageId::SessionInitiate)) {
                peer.Send(ScriptedHartIpPeer::Granted(message));
            } else if (message.Is(hart::ip::MessageId::KeepAlive)) {
                peer.Send(ScriptedHartIpPeer::AnswerTo(message));
                // Keep-Alives may go on after the third, and a promise can be set only once: the
                // test for exactly 3 keeps a fourth from throwing.
                if (++keepAlives == 3) threeKeepAlives.set_value();
            } else if (message.Is(hart::ip::MessageId::TokenPassingPdu)) {
                // An exception thrown here ends the peer's loop and is kept in the future, so it
                // surfaces at peerRun.get() below.
                if (keepAlives < 3) throw std::runtime_error("a request before the idle pause ended");
                peer.Send(ScriptedHartIpPeer::AnswerTo(message, message.body));
            } else if (message.Is(hart::ip::MessageId::SessionClose)) {
                peer.Send(ScriptedHartIpPeer::AnswerTo(message));
                return;
            }
        }
    });
    auto options = Options(peer.port(), GetParam());
    options.inactivityClose = std::chrono::milliseconds(30);
    {
        HartIpLink link(options);
        ASSERT_EQ(link.inactivityClose(), std::chrono::milliseconds(30));
        ASSERT_EQ(threeKeepAlives.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
        hart::Frame command0;
        command0.address = hart::Address::Short(0);
        const auto request = hart::EncodeFrame(command0);
        // The peer sends the request's body back unchanged, so the reply equals the request once
        // the link has put the preambles back.
        EXPECT_EQ(link.Exchange(request), request) << "served in the same session";
    }
    // Asked for only after the link's scope has ended: the peer's loop returns on Session Close,
    // which the link sends when it is destroyed. Inside the scope this would wait forever.
    EXPECT_NO_THROW(peerRun.get());
}

// A gateway that answers Session Initiate with an Error message: its
// error code is named in the client's one-line error.
TEST(HartIpClient, AnErrorMessageIsNamedByItsErrorCode) {
    using asio::ip::udp;
    asio::io_context io;
    // Port 0 lets the system pick a free port, which the link below reads back from the socket.
    udp::socket gateway(io, udp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    std::thread answering([&] {
        std::array<std::uint8_t, 64> inbox{};
        udp::endpoint client;
        const auto size = gateway.receive_from(asio::buffer(inbox), client);
        auto request = hart::ip::DecodeMessage(std::span(inbox).first(size)).message;
        if (!request) return;
        hart::ip::Message refusal;
        refusal.type = hart::ip::MessageType::Error;
        // The refusal repeats the request's id and sequence number, so that the client can match
        // it to its Session Initiate.
        refusal.id = request->id;
        refusal.sequence = request->sequence;
        refusal.body = {hart::ip::error::kPrimarySessionUnavailable};
        gateway.send_to(asio::buffer(hart::ip::EncodeMessage(refusal)), client);
    });
    try {
        HartIpLink link(Options(gateway.local_endpoint().port(), IpTransport::Udp));
        ADD_FAILURE() << "a session the gateway refused";
    } catch (const hart::LinkError& error) {
        EXPECT_NE(std::string(error.what()).find("primary session unavailable"), std::string::npos) << error.what();
    }
    // Joined before the socket and its context go out of scope. A thread still joinable at its
    // destruction would end the whole program.
    answering.join();
}

TEST(HartIpClient, AddressesAreParsedOrRefused) {
    // With neither port nor transport given, the defaults are port 5094 and UDP. In the second
    // address the brackets only set the IPv6 host apart from the port and are not part of the
    // host.
    const auto udp = links::ParseHartIpAddress("hart-ip://10.0.0.7");
    EXPECT_EQ(udp.host, "10.0.0.7");
    EXPECT_EQ(udp.port, 5094);
    EXPECT_EQ(udp.transport, IpTransport::Udp);
    const auto tcp = links::ParseHartIpAddress("hart-ip://[::1]:6000?transport=tcp");
    EXPECT_EQ(tcp.host, "::1");
    EXPECT_EQ(tcp.port, 6000);
    EXPECT_EQ(tcp.transport, IpTransport::Tcp);
    // In order: no host, port 0, a port above 65535, an unknown transport, a port that is no
    // number, and another scheme.
    for (const char* bad : {"hart-ip://", "hart-ip://host:0", "hart-ip://host:70000",
                            "hart-ip://host:5094?transport=sctp", "hart-ip://host:x", "http://host"}) {
        EXPECT_THROW(links::ParseHartIpAddress(bad), hart::LinkError) << bad;
    }
}

TEST(HartIpDdhost, ValuesSetInOneCallAreReadByTheNextAndDistancesFollowTheUnit) {
    ServedDevice served;
    // Each call is a process of its own, so what the second one reads can only have been kept by
    // the served device. Setting over UDP and showing over TCP also proves that both transports
    // reach the same device.
    const auto set =
        RunDdhostProcess("set parOperationCode=412 parDistanceUnit=ft --yes --device " + served.Address("udp"),
                         ErrorStream::Merge);
    ASSERT_EQ(set.exitCode, 0) << set.out;

    const auto show = RunDdhostProcess("show --yes --device " + served.Address("tcp"));
    ASSERT_EQ(show.exitCode, 0) << show.out;
    // 10 m / 0.3048 = 32.8084 ft. The closing quote in the pattern makes the shown value end after
    // three decimals.
    EXPECT_NE(show.out.find("32.808\""), std::string::npos) << "10 m shown in feet by the next call";
    EXPECT_EQ(served.device().memory().Integer("parDistanceUnit"), 44);
    EXPECT_NEAR(served.device().memory().Real("parEmptyCalibration"), 32.808, 0.001) << "10 m read in feet";
}

TEST(Scan, ListsWhatAnswersAtEachPollingAddress) {
    // Each pair holds the extra command-line option and the polling address expected in the
    // result. Without an option the device answers at address 0.
    for (const auto& [device, address] : {std::pair{"", 0}, std::pair{" --device-set polling_address=5", 5}}) {
        SCOPED_TRACE(device);
        const auto scan = RunDdhostProcess(std::string("scan --device sim") + device);
        ASSERT_EQ(scan.exitCode, 0) << scan.out;
        const auto found = nlohmann::json::parse(scan.out)["scan"];
        // One entry exactly: the device must not turn up again at the other addresses tried.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]["address"], address);
        EXPECT_EQ(found[0]["described"], true);
        EXPECT_EQ(found[0]["tag"], "VELOMIR");
    }
}

// A transmitter of another manufacturer behind a gateway: scan lists it as
// not described, and a job refuses it before any device-specific command.
TEST(Scan, AForeignDeviceIsListedAndRefusedByTheJobs) {
    ServedDevice served;
    // Changed in the device's memory before either process connects, so both see the foreign
    // manufacturer from their first exchange. The tag is untouched and still reads "VELOMIR"
    // below.
    served.device().memory().Set("manufacturer_id", Variant(17));
    const auto scan = RunDdhostProcess("scan --device " + served.Address("tcp"));
    ASSERT_EQ(scan.exitCode, 0) << scan.out;
    const auto found = nlohmann::json::parse(scan.out)["scan"];
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]["described"], false);
    EXPECT_EQ(found[0]["tag"], "VELOMIR");

    const auto upload =
        RunDdhostProcess("upload --yes --out never.json --device " + served.Address("udp"), ErrorStream::Merge);
    EXPECT_EQ(upload.exitCode, 1);
    EXPECT_NE(upload.out.find("manufacturer 17, device type 93, not a"), std::string::npos) << upload.out;
    // The refusal comes before any output is written, so not even an empty file may appear in the
    // working directory.
    EXPECT_FALSE(std::filesystem::exists("never.json"));
}

}  // namespace
}  // namespace dd::testing
