#pragma once

// HOST:PORT, the one way an address is written to ddhost: where a server
// listens (simulate, serve) and where a HART-IP device or gateway is reached
// (hart-ip://HOST[:PORT]). HOST is a name (localhost, a gateway's name on the
// plant network), an IPv4 address (192.168.1.20) or an IPv6 address in
// brackets ([::1], [fe80::2]); names are resolved where the address is used.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dd::hart {

struct IpEndpoint {
    std::string host;  // a name or an address, IPv6 without its brackets
    std::uint16_t port = 0;

    friend bool operator==(const IpEndpoint&, const IpEndpoint&) = default;
};

// What the address of one use may leave out and which ports it takes.
struct EndpointForm {
    // The port when the text gives none; without one the port is needed.
    std::optional<std::uint16_t> defaultPort;
    // 0 lets a server take any free port; a device is reached on 1 or above.
    std::uint16_t lowestPort = 0;
};

// Why a text is no address: `problem` says what is wrong with it ("port
// 70000 is above 65535"), what() adds the text and the form wanted.
class EndpointError : public std::invalid_argument {
public:
    EndpointError(const std::string& problem, const std::string& message)
        : std::invalid_argument(message), problem_(problem) {}
    const std::string& problem() const { return problem_; }

private:
    std::string problem_;
};

// The endpoint a text names; an EndpointError otherwise.
IpEndpoint ParseIpEndpoint(std::string_view text, const EndpointForm& form = {});

// What HOST and PORT may be, for messages: "HOST a name, an IPv4 address or
// an IPv6 address in brackets such as [::1]; PORT 0 to 65535".
std::string EndpointFormText(const EndpointForm& form);

// HOST as it is written in an address: an IPv6 address in brackets.
std::string HostInAddress(const std::string& host);

}  // namespace dd::hart
