// ddhost serve in front of a device reached over the wire: a simulated
// transmitter behind a HART-IP server on loopback, or on the far end of a
// pty as a serial HART line, and the ddhost binary serving it to a page.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <regex>
#include <string>

#include "tests/links/pty_pair.h"
#include "tests/links/serial_device.h"
#include "tests/links/served_device.h"
#include "tools/ddhost/serve/api/device_service.h"

namespace dd::testing {
namespace {

using ddhost::serve::Json;

// `ddhost serve --device DEVICE --listen 127.0.0.1:0` as a child process,
// stopped with SIGTERM when the test is done with it.
class ServeProcess {
public:
    explicit ServeProcess(const std::string& device) {
        int out[2];
        if (::pipe(out) != 0) return;
        child_ = ::fork();
        if (child_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            ::execl(DDHOST_PATH, DDHOST_PATH, "serve", "--device", device.c_str(), "--listen", "127.0.0.1:0", nullptr);
            ::_exit(127);
        }
        ::close(out[1]);
        // The first line names the address with the port and the token.
        std::string printed;
        char c = 0;
        while (printed.find('\n') == std::string::npos && ::read(out[0], &c, 1) == 1) printed += c;
        ::close(out[0]);
        std::smatch match;
        if (std::regex_search(printed, match, std::regex(R"(http://127\.0\.0\.1:([0-9]+)/#token=([0-9a-f]+))"))) {
            port_ = std::stoi(match[1].str());
            token_ = match[2].str();
        }
        printed_ = printed;
    }
    ~ServeProcess() { Stop(); }

    // The exit code after SIGTERM; -1 when it did not end by itself.
    int Stop() {
        if (child_ <= 0) return exit_;
        ::kill(child_, SIGTERM);
        int status = 0;
        ::waitpid(child_, &status, 0);
        child_ = 0;
        exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return exit_;
    }

    bool serving() const { return port_ > 0; }
    const std::string& printed() const { return printed_; }

    Json Get(const std::string& path) const { return Parse(Client().Get(path.c_str(), Headers())); }
    Json Post(const std::string& path, const Json& body) const {
        return Parse(Client().Post(path.c_str(), Headers(), body.dump(), "application/json"));
    }

private:
    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", port_);
        client.set_read_timeout(20, 0);
        return client;
    }
    httplib::Headers Headers() const { return {{"X-DDHost-Token", token_}}; }
    static Json Parse(const httplib::Result& result) {
        return result ? Json::parse(result->body, nullptr, false) : Json();
    }

    pid_t child_ = 0;
    int exit_ = -1;
    int port_ = 0;
    std::string token_;
    std::string printed_;
};

Json EntryOf(const Json& menu, const std::string& name) {
    for (const auto& entry : menu.value("entries", Json::array())) {
        if (entry.value("name", "") == name) return entry;
    }
    return Json();
}

// Open, read a menu from the device, edit a value: the page sees it and
// the device keeps it.
void OpenReadAndEdit(const ServeProcess& serve, device::SimulatedDevice& device) {
    ASSERT_TRUE(serve.serving()) << serve.printed();
    const Json identity = serve.Get("/api/identity");
    EXPECT_EQ(identity["online"], true) << identity.dump();
    EXPECT_EQ(identity["deviceId"], 661443);

    const Json read = serve.Post("/api/read", Json{{"menu", "CALIBRATION"}});
    ASSERT_TRUE(read.contains("menu")) << read.dump();
    EXPECT_GT(read["read"].get<int>(), 0);
    EXPECT_EQ(EntryOf(read["menu"], "parEmptyCalibration")["text"], "   10.000");

    const Json edit = serve.Post("/api/edit", Json{{"variable", "parEmptyCalibration"}, {"value", "12.5"}});
    EXPECT_EQ(edit["written"], true) << edit.dump();
    EXPECT_EQ(edit["text"], "   12.500");
    EXPECT_EQ(device.memory().Real("parEmptyCalibration"), 12.5);

    const Json refused = serve.Post("/api/edit", Json{{"variable", "parEmptyCalibration"}, {"value", "99"}});
    EXPECT_EQ(refused["written"], false);
    EXPECT_EQ(device.memory().Real("parEmptyCalibration"), 12.5);

    const Json again = serve.Get("/api/menu?root=CALIBRATION");
    EXPECT_EQ(EntryOf(again, "parEmptyCalibration")["text"], "   12.500");
}

TEST(RemoteDeviceTest, ServesADeviceOverHartIp) {
    for (const char* transport : {"udp", "tcp"}) {
        SCOPED_TRACE(transport);
        ServedDevice served;
        served.device().memory().Set("parOperationCode", Variant(412));
        ServeProcess serve(served.Address(transport));
        OpenReadAndEdit(serve, served.device());
        EXPECT_EQ(serve.Stop(), 0);
        EXPECT_EQ(served.OpenSessions(), 0u) << "the session is closed at the end";
    }
}

TEST(RemoteDeviceTest, ServesADeviceOnASerialLine) {
    PtyPair line;
    ASSERT_FALSE(line.path().empty());
    SerialDevice device(line.far());
    device.device().memory().Set("parOperationCode", Variant(412));
    ServeProcess serve("serial:" + line.path());
    OpenReadAndEdit(serve, device.device());
    EXPECT_EQ(serve.Stop(), 0);
}

}  // namespace
}  // namespace dd::testing
