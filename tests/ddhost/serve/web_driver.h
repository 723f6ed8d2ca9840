/*
 * Drives a browser through JSON over HTTP. Page calls go through SessionCommand, which puts the
 * session id in the path, and on to Command, which sends the request, throws std::runtime_error on
 * failure and hands back the reply's "value" member. The constructor sets up the process, client_
 * and session_ in that order, since each needs the one before, and the later calls share them.
 * Calls that take a selector look the element up with Find first and then address it by the id it
 * returns.
 */
#pragma once

// A small WebDriver client for the browser tests: starts chromedriver on a
// free loopback port, opens one headless Chromium session with a fresh
// profile, and offers the few commands the tests need (open, run script,
// find and click, type, screenshot, window size).

#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace dd::serve_testing {

using WebJson = nlohmann::json;

inline constexpr const char* kChromedriver = "/usr/bin/chromedriver";
inline constexpr const char* kChromium = "/usr/bin/chromium";
// Find reads the element id under this key, which the WebDriver standard fixes for element
// references, so the text must stay exactly as it is.
inline constexpr const char* kElementKey = "element-6066-11e4-a52e-4f735466cecf";

// Binding to port 0 lets the kernel pick an unused port, and getsockname reads the choice back.
// The socket is closed before returning because chromedriver has to bind the same port itself.
inline int FreeLoopbackPort() {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
    close(sock);
    return ntohs(address.sin_port);
}

// Collects six bits per character and emits a byte once eight are there. For "TWFu", T (19) and W
// (22) give 19 * 64 + 22 = 1238 with 12 bits; 1238 >> 4 is 77, 'M', and 4 bits wait for the next
// character. Padding and line breaks have no digit and are skipped, and leftover bits at the end
// are dropped.
inline std::string DecodeBase64(const std::string& text) {
    auto digit = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    std::string out;
    int bits = 0;
    unsigned value = 0;
    for (const char c : text) {
        const int d = digit(c);
        if (d < 0) continue;
        value = (value << 6) | static_cast<unsigned>(d);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((value >> bits) & 0xFF));
        }
    }
    return out;
}

// Owns one chromedriver process and one session. The unique_ptr member and the declared destructor
// rule out copying and moving, so the process is ended by one object only.
class WebDriver {
public:
    static bool Available() { return access(kChromedriver, X_OK) == 0 && access(kChromium, X_OK) == 0; }

    explicit WebDriver(const std::filesystem::path& profile) : port_(FreeLoopbackPort()) {
        const std::string portArgument = "--port=" + std::to_string(port_);
        std::vector<std::string> words{kChromedriver, portArgument, "--allowed-ips=127.0.0.1", "--log-level=OFF"};
        // The pointers lead into the strings of words, which must stay unchanged until posix_spawn
        // returns; the list ends with a null pointer.
        std::vector<char*> argv;
        for (auto& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        if (posix_spawn(&driver_, kChromedriver, nullptr, nullptr, argv.data(), environ) != 0) {
            throw std::runtime_error("cannot start chromedriver");
        }
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
        client_->set_read_timeout(60, 0);
        client_->set_connection_timeout(1, 0);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Until chromedriver listens, Get yields no result. Any HTTP answer ends the wait,
        // whatever its status.
        while (!client_->Get("/status")) {
            if (std::chrono::steady_clock::now() > until) throw std::runtime_error("chromedriver did not start");
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const WebJson arguments = {"--headless=new",
                                   "--no-sandbox",
                                   "--disable-gpu",
                                   "--disable-quic",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--disable-dev-shm-usage",
                                   "--window-size=1280,800",
                                   "--user-data-dir=" + profile.string()};
        const WebJson capabilities = {
            {"capabilities",
             {{"alwaysMatch",
               {{"browserName", "chrome"}, {"goog:chromeOptions", {{"binary", kChromium}, {"args", arguments}}}}}}}};
        // Uses Command directly, since there is no session id yet to put in the path.
        session_ = Command("POST", "/session", capabilities)["sessionId"].get<std::string>();
    }

    ~WebDriver() {
        // The session is ended while chromedriver still runs to carry it out; waitpid then reaps
        // the process so that no zombie stays behind.
        if (!session_.empty()) client_->Delete(("/session/" + session_).c_str());
        kill(driver_, SIGTERM);
        waitpid(driver_, nullptr, 0);
    }

    void Open(const std::string& url) { SessionCommand("POST", "/url", {{"url", url}}); }

    WebJson Script(const std::string& script, const WebJson& args = WebJson::array()) {
        return SessionCommand("POST", "/execute/sync", {{"script", script}, {"args", args}});
    }

    // Polls a script until it returns true; false after `wait`.
    bool WaitFor(const std::string& condition, std::chrono::milliseconds wait = std::chrono::seconds(15)) {
        const auto until = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < until) {
            // The !! turns any script value into a boolean, because a JSON number or object would
            // not equal true. The deadline is checked only between scripts, so a slow one can
            // overrun it.
            if (Script("return !!(" + condition + ");") == true) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::string Find(const std::string& css) {
        return SessionCommand("POST", "/element", {{"using", "css selector"}, {"value", css}})[kElementKey];
    }
    void Click(const std::string& css) {
        SessionCommand("POST", "/element/" + Find(css) + "/click", WebJson::object());
    }
    void Type(const std::string& css, const std::string& text) {
        const std::string element = Find(css);
        // Clears the field first, so that the text replaces the old content instead of being added
        // to it.
        SessionCommand("POST", "/element/" + element + "/clear", WebJson::object());
        SessionCommand("POST", "/element/" + element + "/value", {{"text", text}});
    }
    void WindowSize(int width, int height) {
        SessionCommand("POST", "/window/rect", {{"width", width}, {"height", height}});
    }
    void Screenshot(const std::filesystem::path& file) {
        std::filesystem::create_directories(file.parent_path());
        // The picture arrives as a Base64 string. The null body is not sent, as Command ignores
        // the body for GET.
        std::ofstream(file, std::ios::binary) << DecodeBase64(SessionCommand("GET", "/screenshot", nullptr));
    }

private:
    WebJson SessionCommand(const std::string& method, const std::string& path, const WebJson& body) {
        return Command(method, "/session/" + session_ + path, body);
    }

    WebJson Command(const std::string& method, const std::string& path, const WebJson& body) {
        const auto result =
            method == "GET" ? client_->Get(path.c_str()) : client_->Post(path.c_str(), body.dump(), "application/json");
        if (!result) throw std::runtime_error("webdriver: no answer to " + path);
        // Parsing without exceptions turns a body that is not JSON into a discarded value, so it
        // ends in the same error as a bad status, with the start of the body quoted.
        const auto json = WebJson::parse(result->body, nullptr, false);
        if (result->status != 200 || json.is_discarded()) {
            throw std::runtime_error("webdriver " + path + ": " + result->body.substr(0, 400));
        }
        return json["value"];
    }

    int port_;
    pid_t driver_ = -1;
    std::unique_ptr<httplib::Client> client_;
    std::string session_;
};

}  // namespace dd::serve_testing
