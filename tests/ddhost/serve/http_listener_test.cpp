// The HTTP listener under the web front end, spoken to byte by byte as any
// program on the machine could: requests are decoded as pages mean them,
// and what is no request, or too large, is answered with an error and the
// connection ended.

#include "tools/ddhost/serve/http/http_listener.h"

#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <future>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "links/host_address.h"

namespace dd::ddhost::serve {
namespace {

using Json = nlohmann::ordered_json;
using tcp = boost::asio::ip::tcp;

// A percent sign counts as an escape only when two hex digits of either case follow it. In "%%41"
// the first sign is followed by "%4", so it stays and decoding resumes at the next character,
// which gives "%A". A plus turns into a space only when the caller asks for it, since a plus in a
// path is just a plus.
TEST(HttpListenerTest, PercentDecodingKeepsWhatIsNoEscape) {
    const struct {
        const char* text;
        bool plusIsSpace;
        const char* decoded;
    } cases[] = {
        {"/a%20b", false, "/a b"}, {"a+b", true, "a b"},    {"a+b", false, "a+b"},
        {"%41%6a", false, "Aj"},   {"100%", false, "100%"}, {"%4", false, "%4"},
        {"%zz", false, "%zz"},     {"%%41", false, "%A"},   {"%C3%BC", true, "\xC3\xBC"},
    };
    for (const auto& c : cases) EXPECT_EQ(PercentDecoded(c.text, c.plusIsSpace), c.decoded) << c.text;
}

// A listener whose handler tells what it was given, and streams events on
// /stream until the listener stops.
class EchoListener {
public:
    explicit EchoListener(int maxConnections = 8, int maxUnheard = 8)
        : listener_(
              [](const HttpRequest& request) {
                  HttpReply reply;
                  // The body stays empty and the handler does not ask for the connection to be
                  // closed, so the status alone has to make the listener end it.
                  if (request.path == "/refuse") {
                      reply.status = 403;
                      return reply;
                  }
                  if (request.path == "/stream") {
                      reply.contentType = "text/event-stream";
                      reply.stream = [](EventSink& sink) {
                          // Both conditions end the loop once the stream is over. A handler that
                          // ignored them would keep its connection busy for ever, and the
                          // destructor would hang in join. The short sleep bounds how late a stop
                          // is noticed.
                          while (sink.Open() && sink.Write("data: tick\n\n")) {
                              std::this_thread::sleep_for(std::chrono::milliseconds(20));
                          }
                      };
                      return reply;
                  }
                  Json query = Json::object();
                  // Assignment would let a later duplicate win. The test that sends x twice and
                  // expects the first value therefore also shows that request.query arrives with
                  // the first one kept.
                  for (const auto& [name, value] : request.query) query[name] = value;
                  reply.contentType = "application/json";
                  reply.body = Json{{"method", request.method},
                                    {"path", request.path},
                                    {"query", query},
                                    {"thing", request.Header("x-THING")},
                                    {"body", request.body}}
                                   .dump();
                  return reply;
              },
              [](int status, const std::string& problem) {
                  // The listener calls this second handler for errors it finds itself. The "error"
                  // key is what the tests look for to tell that the reply was built here.
                  HttpReply reply;
                  reply.status = status;
                  reply.contentType = "application/json";
                  reply.body = Json{{"error", problem}}.dump();
                  return reply;
              },
              {{"X-Content-Type-Options", "nosniff"}}, Limits(maxConnections, maxUnheard)) {
        // Port 0 lets the system pick a free port, and Bind returns the one chosen. Binding before
        // the thread starts means a test can connect as soon as the constructor returns, even if
        // Run has not begun yet.
        port = listener_.Bind("127.0.0.1", 0);
        thread_ = std::thread([this] { listener_.Run(); });
    }
    ~EchoListener() {
        // Stop has to come before join, because Run returns only once it is stopped. Without the
        // join, destroying a running std::thread would terminate the program.
        listener_.Stop();
        thread_.join();
    }

    // Sends `bytes` on a new connection and reads until the server closes it.
    std::string Exchange(const std::string& bytes) const {
        boost::asio::io_context context;
        tcp::socket socket(context);
        socket.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
        boost::asio::write(socket, boost::asio::buffer(bytes));
        std::string answer;
        boost::system::error_code error;
        // The read goes on until an error, normally end of file, and the error_code overload keeps
        // that from throwing. A request that leaves the connection open makes this wait until the
        // server closes it, hence "Connection: close" in the ordinary requests.
        boost::asio::read(socket, boost::asio::dynamic_buffer(answer), error);
        return answer;
    }

    HttpListener& listener() { return listener_; }
    int port = 0;

private:
    // Static, because it is called in the initializer list before the object is complete. The
    // limits are small so that a test can exceed them with little data: a head of about 4000 bytes
    // against 2000, a body of 2000 against 1000.
    static HttpListener::Limits Limits(int maxConnections, int maxUnheard) {
        HttpListener::Limits limits;
        limits.maxUnheardConnections = maxUnheard;
        limits.maxBody = 1000;
        limits.maxHead = 2000;
        limits.maxConnections = maxConnections;
        limits.idleSeconds = 1;
        return limits;
    }

    // Declared before the thread that runs it, so it is fully built when the thread starts.
    HttpListener listener_;
    std::thread thread_;
};

// Yields null when there is no blank line, and a discarded value instead of an exception when the
// body is not JSON; contains() is false for both. Chunked bodies are not put together again.
Json BodyOf(const std::string& answer) {
    const auto start = answer.find("\r\n\r\n");
    return start == std::string::npos ? Json() : Json::parse(answer.substr(start + 4), nullptr, false);
}

TEST(HttpListenerTest, RequestsReachTheHandlerDecoded) {
    EchoListener server;
    const std::string answer = server.Exchange(
        "POST /a%20b?x=1+2&x=3&y&z=%26 HTTP/1.1\r\nHost: h\r\nX-Thing: v\r\nContent-Length: 4\r\n"
        "Connection: close\r\n\r\nbody");
    // rfind with position 0 can match only at the very start, so this is a "starts with" check.
    ASSERT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
    EXPECT_NE(answer.find("X-Content-Type-Options: nosniff"), std::string::npos) << answer;
    const Json body = BodyOf(answer);
    EXPECT_EQ(body["method"], "POST");
    EXPECT_EQ(body["path"], "/a b");
    // The query is split before it is decoded, so "%26" becomes a value "&" rather than a
    // separator. A name without "=" gets an empty value, and of the two x values the first counts.
    EXPECT_EQ(body["query"], (Json{{"x", "1 2"}, {"y", ""}, {"z", "&"}}));
    EXPECT_EQ(body["thing"], "v");
    EXPECT_EQ(body["body"], "body");
}

TEST(HttpListenerTest, HeadIsAnsweredAsGetWithoutTheBody) {
    EchoListener server;
    const std::string get = server.Exchange("GET /x HTTP/1.1\r\nConnection: close\r\n\r\n");
    const std::string head = server.Exchange("HEAD /x HTTP/1.1\r\nConnection: close\r\n\r\n");
    const auto bodyStart = get.find("\r\n\r\n") + 4;
    ASSERT_EQ(head.rfind("HTTP/1.1 200", 0), 0u) << head;
    // The echoed body names the method, and "HEAD" is one letter longer than "GET". Equal lengths
    // therefore show that the handler was given GET for both requests.
    EXPECT_NE(head.find("Content-Length: " + std::to_string(get.size() - bodyStart)), std::string::npos) << head;
    EXPECT_EQ(head.size(), head.find("\r\n\r\n") + 4) << "no body: " << head;
}

TEST(HttpListenerTest, WhatIsNoRequestGetsAnErrorAndTheConnectionEnds) {
    EchoListener server;
    // None of these asks for the connection to be closed, so Exchange returns only because the
    // server ends it. The announced body is never sent, so its 413 has to come from the header
    // alone. The chunk size 7d0 is hex for 2000, twice the body limit.
    const struct {
        const char* what;
        std::string bytes;
        const char* status;
    } cases[] = {
        {"no request line", "garbage\r\n\r\n", "400"},
        {"a target that is no path", "GET http://elsewhere/ HTTP/1.1\r\nHost: h\r\n\r\n", "400"},
        {"a head too large", "GET / HTTP/1.1\r\nHost: h\r\nX-Big: " + std::string(4000, 'b') + "\r\n\r\n", "431"},
        {"a body too large, announced", "POST / HTTP/1.1\r\nHost: h\r\nContent-Length: 2000000\r\n\r\n", "413"},
        {"a body too large, in chunks",
         "POST / HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\n7d0\r\n" + std::string(2000, 'c') + "\r\n",
         "413"},
        {"a broken chunk", "POST / HTTP/1.1\r\nHost: h\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", "400"},
        {"two Host headers", "GET / HTTP/1.1\r\nHost: h\r\nHost: evil.example\r\n\r\n", "400"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string answer = server.Exchange(c.bytes);
        ASSERT_EQ(answer.rfind(std::string("HTTP/1.1 ") + c.status, 0), 0u) << answer;
        EXPECT_TRUE(BodyOf(answer).contains("error")) << answer;
    }
    // Still serving after all of them.
    EXPECT_EQ(server.Exchange("GET /x HTTP/1.1\r\nConnection: close\r\n\r\n").rfind("HTTP/1.1 200", 0), 0u);
}

TEST(HttpListenerTest, StopEndsOpenStreamsAndRun) {
    // Held by pointer so that the test can destroy the server while its own socket is still open.
    auto server = std::make_unique<EchoListener>();
    boost::asio::io_context context;
    tcp::socket socket(context);
    socket.connect(
        tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(server->port)));
    boost::asio::write(socket, boost::asio::buffer(std::string("GET /stream HTTP/1.1\r\nHost: h\r\n\r\n")));
    std::string head;
    // Waiting for the first event makes sure the stream is running when the server is stopped;
    // otherwise the stop might come before the handler was even called.
    boost::asio::read_until(socket, boost::asio::dynamic_buffer(head), "tick");
    EXPECT_NE(head.find("Transfer-Encoding: chunked"), std::string::npos) << head;
    const auto start = std::chrono::steady_clock::now();
    server.reset();  // stops and waits for Run
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    std::string rest;
    boost::system::error_code error;
    boost::asio::read(socket, boost::asio::dynamic_buffer(rest), error);
    // End of file, after any events still on the way, means the server closed the connection in
    // order and did not reset it.
    EXPECT_EQ(error, boost::asio::error::eof);
}

TEST(HttpListenerTest, ConnectionsBeyondTheLimitAreTurnedAway) {
    EchoListener server(1);
    boost::asio::io_context context;
    tcp::socket held(context);
    held.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(server.port)));
    boost::asio::write(held, boost::asio::buffer(std::string("GET /stream HTTP/1.1\r\nHost: h\r\n\r\n")));
    std::string head;
    // Once an event has arrived, the single place is surely taken, so the next connection is the
    // one beyond the limit.
    boost::asio::read_until(held, boost::asio::dynamic_buffer(head), "tick");
    EXPECT_EQ(server.Exchange("GET / HTTP/1.1\r\n\r\n").rfind("HTTP/1.1 503", 0), 0u);
}

// Connections that open and say nothing, as many as a local program
// likes: they push each other out instead of taking the places of a page
// that sends its request.
TEST(HttpListenerTest, SilentConnectionsCannotCrowdOutAPageThatTalks) {
    // Four places in all, two of them for connections that have not sent a request. If the ten
    // silent ones counted like others, they would fill all four and the page would be turned away.
    EchoListener server(4, 2);
    boost::asio::io_context context;
    std::vector<tcp::socket> silent;
    for (int i = 0; i < 10; ++i) {
        silent.emplace_back(context);
        silent.back().connect(
            tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(server.port)));
    }
    const auto answer = server.Exchange("GET / HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
}

// A refused request ends its connection: what was sent behind it on the
// same connection is not answered.
TEST(HttpListenerTest, ARefusedRequestEndsItsConnection) {
    EchoListener server;
    // Both requests go out in one write, so the second may already have reached the server when
    // the first is refused. It must be dropped, not answered.
    const auto answer = server.Exchange("GET /refuse HTTP/1.1\r\nHost: h\r\n\r\nGET / HTTP/1.1\r\nHost: h\r\n\r\n");
    EXPECT_EQ(answer.rfind("HTTP/1.1 403", 0), 0u) << answer;
    EXPECT_EQ(answer.find("HTTP/1.1 200"), std::string::npos) << answer;
}

TEST(HttpListenerTest, StopBeforeRunReturnsAtOnce) {
    HttpListener listener([](const HttpRequest&) { return HttpReply{}; },
                          [](int, const std::string&) { return HttpReply{}; }, {}, HttpListener::Limits{});
    listener.Bind("127.0.0.1", 0);
    listener.Stop();
    // A Run that waited for a Stop already made would wait for ever: the
    // bound turns that hang into a failure.
    auto run = std::async(std::launch::async, [&] { listener.Run(); });
    ASSERT_EQ(run.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "Run did not return";
    // Rethrows whatever Run threw, so an exception there fails the test too.
    run.get();
}

TEST(HttpListenerTest, AnAddressInUseIsAClearError) {
    EchoListener first;
    HttpListener second([](const HttpRequest&) { return HttpReply{}; },
                        [](int, const std::string&) { return HttpReply{}; }, {}, HttpListener::Limits{});
    try {
        // FAIL returns from the test and does not throw, so a second successful bind cannot end up
        // in the catch below.
        second.Bind("127.0.0.1", first.port);
        FAIL() << "bound twice";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("in use"), std::string::npos) << error.what();
    }
}

// A name is bound to the one address links::ResolveHost gives it, the
// address the HART-IP server of ddhost simulate takes for the same name.
TEST(HttpListenerTest, ANameListensOnTheAddressItResolvesTo) {
    HttpListener listener([](const HttpRequest&) { return HttpReply{}; },
                          [](int, const std::string&) { return HttpReply{}; }, {}, HttpListener::Limits{});
    const int port = listener.Bind("localhost", 0);
    boost::asio::io_context context;
    tcp::socket socket(context);
    boost::system::error_code error;
    // "localhost" can stand for an IPv4 and an IPv6 address, so the test connects to the resolved
    // one instead of assuming 127.0.0.1. Run is not needed: the system completes the connection
    // once the socket listens.
    socket.connect(tcp::endpoint(boost::asio::ip::make_address(links::ResolveHost("localhost")),
                                 static_cast<unsigned short>(port)),
                   error);
    EXPECT_FALSE(error) << error.message();
    listener.Stop();
}

}  // namespace
}  // namespace dd::ddhost::serve
