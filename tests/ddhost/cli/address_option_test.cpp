// Addresses given to ddhost: simulate --listen, serve --listen and --device
// hart-ip:// read HOST:PORT alike (base/ip_endpoint.h), names are resolved,
// and a client given the host a simulator listens on finds it.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/ddhost_process.h"
#include "tests/support/simulator_process.h"

namespace dd::testing {
namespace {

// Whether this machine has an IPv6 loopback to listen on.
bool HasIpv6Loopback() {
    const int socket = ::socket(AF_INET6, SOCK_DGRAM, 0);
    if (socket < 0) return false;
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    const bool bound = ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return bound;
}

// The simulator listens on HOST:0; get reaches it at hart-ip://HOST:PORT
// over UDP and TCP.
void ServesWhereItsHostIsReached(const std::string& host) {
    Simulator simulator({"--listen", host + ":0"});
    ASSERT_TRUE(simulator.serving()) << simulator.Errors();
    for (const char* transport : {"udp", "tcp"}) {
        SCOPED_TRACE(transport);
        const auto get = RunDdhostProcess("get tag --yes --device hart-ip://" + host + ":" +
                                              std::to_string(simulator.port()) + "?transport=" + transport,
                                          ErrorStream::Merge);
        ASSERT_EQ(get.exitCode, 0) << get.out;
        EXPECT_EQ(nlohmann::json::parse(get.out)["values"][0]["variable"], "tag");
    }
    EXPECT_EQ(simulator.Stop(), 0);
}

TEST(AddressOption, SimulateListensOnANameOrAnAddressAndClientsFindIt) {
    for (const char* host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        ServesWhereItsHostIsReached(host);
    }
}

TEST(AddressOption, SimulateListensOnAnIpv6AddressInBrackets) {
    if (!HasIpv6Loopback()) GTEST_SKIP() << "no IPv6 loopback on this machine";
    ServesWhereItsHostIsReached("[::1]");
}

// The same text is refused by each use for the same reason, each message
// naming its own option.
TEST(AddressOption, EveryUseRefusesAMalformedAddressForTheSameReason) {
    struct Case {
        const char* address;
        const char* problem;
    };
    const Case cases[] = {
        {"[::1:80", "no ] after the IPv6 address"}, {"::1:80", "an IPv6 address goes in brackets"},
        {"1.2.3:80", "'1.2.3' is no IPv4 address"}, {"host:70000", "port 70000 is above 65535"},
        {"host:x", "port 'x' is no number"},        {"bad_host-:80", "'bad_host-' is no host name"},
    };
    for (const auto& c : cases) {
        const std::string address = c.address;
        for (const auto& [words, said] : {std::pair{"simulate --listen " + address,
                                                    "ddhost simulate: --listen: malformed address '" + address},
                                          std::pair{"serve --device sim --listen " + address,
                                                    "ddhost serve: --listen: malformed address '" + address},
                                          std::pair{"get tag --device hart-ip://" + address,
                                                    "ddhost get: --device: malformed address 'hart-ip://" + address}}) {
            SCOPED_TRACE(words);
            const auto run = RunDdhostProcess(words, ErrorStream::Merge);
            EXPECT_EQ(run.exitCode, 2);
            EXPECT_EQ(run.out.rfind(said + "': " + c.problem, 0), 0u) << run.out;
        }
    }
}

}  // namespace
}  // namespace dd::testing
