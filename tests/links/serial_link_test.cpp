// The host over a serial HART line, a pty pair in place of the modem: a
// table of damaged and odd replies from a tiny fake device, and whole jobs
// against the simulated transmitter answering on the far end.

#include "links/serial_link.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <asio.hpp>
#include <atomic>
#include <thread>

#include "device/simulated_link.h"
#include "hart/frame_codec.h"
#include "hart/frame_scan.h"
#include "host/core/reference_host.h"
#include "host/jobs/device_connection.h"
#include "host/jobs/upload.h"
#include "tests/links/link_test_frames.h"
#include "tests/links/pty_pair.h"
#include "tests/links/serial_device.h"
#include "tests/support/ddhost_process.h"

namespace dd::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;
using links::SerialLink;
using links::SerialOptions;
using namespace std::chrono_literals;

// Two retries mean up to three sends, so a device that stays silent costs about 3 x 200 ms. Tests
// that need an answer from a busy machine raise replyTimeout themselves; gapTimeout must stay well
// below the pause of the gap case, 120 ms.
SerialOptions Quick(const std::string& path) {
    SerialOptions options;
    options.path = path;
    options.replyTimeout = 200ms;
    options.gapTimeout = 30ms;
    options.retries = 2;
    return options;
}

// Carries the same short address as Command0Request, and like it leaves the command at the frame's
// default, so that the link can take it as the reply to that request.
Bytes Command0Reply() {
    hart::Frame reply;
    reply.type = hart::FrameType::Reply;
    reply.address = hart::Address::Short(0);
    reply.data = {0, 0, 254, 227, 93, 5, 7, 1, 1, 2, 0x0C, 0x0A, 0x17, 0xC3};
    return hart::EncodeFrame(reply);
}

// What the fake device does after one request: writes `first`, pauses,
// writes `rest`. Nothing at all is a silent device.
struct Answer {
    Bytes first;
    // Longer than the link's gapTimeout, this makes the two parts look like a frame that broke
    // off; zero sends them back to back.
    std::chrono::milliseconds pause{0};
    Bytes rest;
};

// A device on the far end that answers each whole request frame with the
// next of its answers, then stays silent.
class FakeDevice {
public:
    FakeDevice(int fd, std::vector<Answer> answers)
        : fd_(fd), answers_(std::move(answers)), thread_([this] { Run(); }) {}
    // Run looks at done_ between polls, so the join waits for one poll of 10 ms or for an answer
    // still being written. The descriptor belongs to the caller and must stay open until then.
    ~FakeDevice() {
        done_ = true;
        thread_.join();
    }
    int requests() const { return requests_; }

private:
    // Collects bytes until they hold one whole frame, since a single read may bring only part of a
    // request.
    void Run() {
        Bytes heard;
        while (!done_) {
            pollfd ready{fd_, POLLIN, 0};
            if (::poll(&ready, 1, 10) <= 0) continue;
            std::uint8_t chunk[256];
            const auto got = ::read(fd_, chunk, sizeof chunk);
            if (got <= 0) continue;
            heard.insert(heard.end(), chunk, chunk + got);
            const auto scan = hart::ScanForFrame(heard);
            if (scan.outcome != hart::FrameScan::Outcome::Whole) continue;
            heard.clear();
            // Counted before anything is written, so the count is up to date once the link has its
            // reply. Requests beyond the last answer count too, which is how a silent device still
            // shows three sends.
            const int index = requests_++;
            if (index >= static_cast<int>(answers_.size())) continue;
            const auto& answer = answers_[static_cast<std::size_t>(index)];
            Write(answer.first);
            // No request is read during the pause; one resent meanwhile waits in the pty until the
            // rest is written.
            if (answer.pause.count() > 0) std::this_thread::sleep_for(answer.pause);
            Write(answer.rest);
        }
    }
    void Write(const Bytes& bytes) const {
        if (!bytes.empty()) [[maybe_unused]]
            auto written = ::write(fd_, bytes.data(), bytes.size());
    }

    int fd_;
    std::vector<Answer> answers_;
    // The test's thread and the device's thread share done_ and requests_, hence the atomics; the
    // other members stay as they are once the thread runs.
    std::atomic<bool> done_{false};
    std::atomic<int> requests_{0};
    // Must stay the last member: members are built in the order of declaration, and Run uses all
    // the others as soon as the thread starts.
    std::thread thread_;
};

Bytes Join(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The check byte is the last of the frame, and an XOR with a value other than zero is sure to
// change it; length and header stay sound, so only the check can fail.
Bytes WithBadCheckByte(Bytes frame) {
    frame.back() ^= 0x5A;
    return frame;
}

// Head and Tail with the same number split a frame without loss or overlap: Head(good, 10)
// followed by Tail(good, 10) is good again. The number must not exceed the frame's size.
Bytes Head(const Bytes& frame, std::size_t size) { return {frame.begin(), frame.begin() + static_cast<long>(size)}; }
Bytes Tail(const Bytes& frame, std::size_t from) { return {frame.begin() + static_cast<long>(from), frame.end()}; }

Answer Says(Bytes bytes) { return {std::move(bytes), 0ms, {}}; }

struct ReplyCase {
    const char* name;
    std::vector<Answer> answers;
    enum { Good, Silent, Damaged } outcome;
    const char* error;  // part of the one-line error of a damaged reply
    // The first send plus the resends: 1 when the first answer is good, 2 when the second is, 3
    // when both retries of Quick are used up.
    int requests;       // sends the link makes
};

// Each case gets its own pty, link and device, so no leftover bytes or request counts pass from
// one to the next.
TEST(SerialLinkReplies, DamagedRepliesAreRetriedOrAClearErrorNeverAWrongValue) {
    const Bytes good = Command0Reply();
    const Bytes bad = WithBadCheckByte(good);
    // Loses the check byte and the last three data bytes, so the header announces more than ever
    // comes.
    const Bytes broken = Head(good, good.size() - 4);
    // Every byte arrives and is right, but 120 ms of silence in the middle is four times the 30 ms
    // gapTimeout.
    const Answer gap{Head(good, 10), 120ms, Tail(good, 10)};
    const std::vector<ReplyCase> cases{
        {"a sound reply", {Says(good)}, ReplyCase::Good, "", 1},
        {"noise before the preambles", {Says(Join({0x00, 0x13, 0xFF, 0x42, 0x80}, good))}, ReplyCase::Good, "", 1},
        {"the echo of the request first", {Says(Join(Command0Request(), good))}, ReplyCase::Good, "", 1},
        {"a bad check byte once", {Says(bad), Says(good)}, ReplyCase::Good, "", 2},
        {"a reply broken off once", {Says(broken), Says(good)}, ReplyCase::Good, "", 2},
        {"a bad check byte every time", {Says(bad), Says(bad), Says(bad)}, ReplyCase::Damaged, "bad check byte", 3},
        {"a short frame every time", {Says(broken), Says(broken), Says(broken)}, ReplyCase::Damaged, "broke off", 3},
        {"a gap in the middle every time", {gap, gap, gap}, ReplyCase::Damaged, "damaged HART reply", 3},
        {"noise and no frame every time",
         {Says({0x01, 0x02}), Says({0x03}), Says({0x04})},
         ReplyCase::Damaged,
         "noise",
         3},
        {"a silent device", {}, ReplyCase::Silent, "", 3},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        PtyPair pty;
        ASSERT_FALSE(pty.path().empty());
        // Where frames come, they are taken the moment they are whole: a
        // long time-out costs nothing there, and a slow moment of the
        // machine cannot pass for a silent device.
        auto options = Quick(pty.path());
        // The silent and the noise cases wait out the full time-out on each of their three sends,
        // so they keep 200 ms; with 10 s each would take half a minute. Comparing as string_view
        // compares the text, not the pointers.
        if (test.outcome != ReplyCase::Silent && std::string_view(test.error) != "noise") options.replyTimeout = 10s;
        SerialLink link(options);
        // Declared after the pty and the link, so it is destroyed first and its thread has ended
        // before the descriptor closes.
        FakeDevice device(pty.far(), test.answers);
        const Bytes request = Command0Request();
        switch (test.outcome) {
            case ReplyCase::Good:
                // Equality with the bare frame also shows that noise or echo ahead of it has been
                // stripped.
                EXPECT_EQ(link.Exchange(request), good);
                break;
            case ReplyCase::Silent:
                // Silence is reported as an empty reply, not as an exception, unlike damage.
                EXPECT_TRUE(link.Exchange(request).empty());
                break;
            case ReplyCase::Damaged:
                try {
                    const auto reply = link.Exchange(request);
                    ADD_FAILURE() << "a damaged reply came back as " << reply.size() << " bytes";
                } catch (const hart::LinkError& error) {
                    const std::string message = error.what();
                    EXPECT_NE(message.find(test.error), std::string::npos) << message;
                    // The error has to name the port as well as the cause, all on one line.
                    EXPECT_NE(message.find(pty.path()), std::string::npos) << message;
                    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
                }
                break;
        }
        EXPECT_EQ(device.requests(), test.requests);
    }
}

TEST(SerialLinkAddress, AddressesAreParsedOrRefused) {
    const auto plain = links::ParseSerialAddress("serial:/dev/ttyUSB0");
    EXPECT_EQ(plain.path, "/dev/ttyUSB0");
    EXPECT_EQ(plain.preambles, 5);
    EXPECT_FALSE(plain.rts);
    const auto keyed = links::ParseSerialAddress("serial:/dev/ttyS1?preambles=10&rts=1");
    EXPECT_EQ(keyed.path, "/dev/ttyS1");
    EXPECT_EQ(keyed.preambles, 10);
    EXPECT_TRUE(keyed.rts);
    // Covers a missing path, preamble counts of 1 and 21, an empty value, an rts other than a
    // switch, an unknown key and a foreign scheme.
    for (const char* bad :
         {"serial:", "serial:?rts=1", "serial:/dev/x?preambles=1", "serial:/dev/x?preambles=21",
          "serial:/dev/x?preambles=", "serial:/dev/x?rts=2", "serial:/dev/x?baud=9600", "tty:/dev/x"}) {
        EXPECT_THROW(links::ParseSerialAddress(bad), hart::LinkError) << bad;
    }
}

TEST(SerialLinkAddress, APortThatCannotBeOpenedOrKeyedIsAOneLineError) {
    EXPECT_THROW(SerialLink(Quick("/nonexistent/tty")), hart::LinkError);
    PtyPair pty;
    auto options = Quick(pty.path());
    options.rts = true;  // a pty has no modem lines
    try {
        // Both the opening and the exchange stand inside the try, so the test holds whichever of
        // them reports the missing RTS line.
        SerialLink link(options);
        link.Exchange(Command0Request());
        ADD_FAILURE() << "RTS keyed on a pty";
    } catch (const hart::LinkError& error) {
        EXPECT_NE(std::string(error.what()).find("RTS"), std::string::npos) << error.what();
    }
}

// Two hosts and two simulated devices, so nothing one upload has learned can reach the other; only
// the link between them differs.
TEST(OverSerial, UploadBringsWhatTheSameUploadInProcessBrings) {
    PtyPair pty;
    SerialDevice served(pty.far());
    RegisteredHost remoteHost;
    auto options = Quick(pty.path());
    options.replyTimeout = 10s;  // the device answers at once; a slow machine may not
    SerialLink link(options);
    host::DeviceConnection remote(remoteHost, link);
    const auto overSerial = host::Upload(remoteHost, remote);

    RegisteredHost localHost;
    device::SimulatedLink sim;
    host::DeviceConnection local(localHost, sim);
    const auto inProcess = host::Upload(localHost, local);

    ASSERT_EQ(overSerial.dataSet.values.size(), inProcess.dataSet.values.size());
    // Equal values are not enough: the serial link must not change how many transactions the
    // upload takes either.
    EXPECT_EQ(overSerial.figures.transactions, inProcess.figures.transactions);
    for (const char* name : {"tag", "parDistanceUnit", "parEmptyCalibration", "device_id", "descriptor"}) {
        EXPECT_EQ(overSerial.dataSet.values.at(name), inProcess.dataSet.values.at(name)) << name;
    }
}

// The two ddhost calls share no memory, so the second can show the change only by reading it from
// the device, which lives on in this process.
TEST(OverSerial, DdhostSetsWhatTheNextCallShows) {
    PtyPair pty;
    SerialDevice served(pty.far());
    const std::string device = " --device serial:" + pty.path() + "?preambles=7";
    const auto set = RunDdhostProcess("set parOperationCode=412 parDistanceUnit=ft --yes" + device, ErrorStream::Merge);
    ASSERT_EQ(set.exitCode, 0) << set.out;
    const auto show = RunDdhostProcess("show --yes" + device);
    ASSERT_EQ(show.exitCode, 0) << show.out;
    // 10 m / 0.3048 = 32.808 ft, so the value was converted and not just given a new label.
    EXPECT_NE(show.out.find("32.808"), std::string::npos) << "10 m shown in feet by the next call";
    // The unit is set by its label, ft, but the device stores the unit code, 44.
    EXPECT_EQ(served.device().memory().Integer("parDistanceUnit"), 44);
}

}  // namespace
}  // namespace dd::testing
