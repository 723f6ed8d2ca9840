#pragma once

// A HART-IP server for one device: UDP and TCP on the same address and
// port at once, one session per UDP peer or TCP connection, each closed
// after its inactivity time. Every message is checked before it is acted
// on; a broken one is answered with the HART-IP status that names the fault
// or dropped, and the server goes on serving everyone else. No client can
// hold it up: replies leave without waiting for a client that does not
// read, connections that open no session are closed, the number of
// connections and the time a session is held without traffic are bounded,
// and when the descriptors run out it waits before accepting again.

#include <asio.hpp>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "hart/hart_ip.h"

namespace dd::links {

struct HartIpServerOptions {
    std::string address = "127.0.0.1";  // an address or a name (links/host_address.h)
    std::uint16_t port = 5094;          // 0: a free port, the same for UDP and TCP
    std::size_t sessions = 8;
    std::chrono::milliseconds shortestInactivity{1000};
    // The longest inactivity close time granted, whatever a client asks: a
    // client gone without closing its session holds its slot no longer.
    std::chrono::milliseconds longestInactivity{300 * 1000};
    // TCP connections open at once, with a session or not yet.
    std::size_t connections = 16;
    // Time a TCP connection has to open its session before it is closed.
    std::chrono::milliseconds openTimeout{5000};
    // Time a reply may take to leave; a client that does not read its
    // replies is cut off after it.
    std::chrono::milliseconds writeTimeout{5000};
    // Asked right after the device has answered a pass-through request: how
    // long the reply waits before it leaves, as it would while the exchange
    // crosses a slow loop behind the server. Other sessions are served
    // meanwhile. None: replies leave at once.
    std::function<std::chrono::steady_clock::duration()> replyDelay;
};

class HartIpServer {
public:
    // The device: the reply frame to a request frame, preambles included on
    // both; empty when the device stays silent.
    using Device = std::function<std::vector<std::uint8_t>(std::span<const std::uint8_t>)>;

    // Binds both sockets; a std::system_error when the address cannot be
    // had or the name resolves to nothing. Serves while `io` runs.
    HartIpServer(asio::io_context& io, HartIpServerOptions options, Device device);
    ~HartIpServer();
    HartIpServer(const HartIpServer&) = delete;
    HartIpServer& operator=(const HartIpServer&) = delete;

    std::uint16_t port() const;
    std::size_t openSessions() const;
    std::size_t openConnections() const;
    void Stop();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace dd::links
