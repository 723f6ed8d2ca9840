// HOST:PORT as every address of ddhost is written: the forms taken and
// those refused, with what the refusal says.

#include "base/ip_endpoint.h"

#include <gtest/gtest.h>

namespace dd::hart {
namespace {

const EndpointForm kListen{};         // simulate --listen, serve --listen
const EndpointForm kDevice{5094, 1};  // hart-ip://HOST[:PORT]

// One accepted address: the text parsed under the form has to equal the endpoint, whose host
// carries no brackets.
struct Taken {
    const char* text;
    EndpointForm form;
    IpEndpoint endpoint;
};

TEST(IpEndpoint, FormsTaken) {
    // The host comes back as written apart from the brackets: "2001:db8:0:0:0:0:0:1" is not
    // shortened to "::" notation, and "localhost" is not turned into a number.
    const Taken cases[] = {
        {"127.0.0.1:8080", kListen, {"127.0.0.1", 8080}},
        {"0.0.0.0:0", kListen, {"0.0.0.0", 0}},
        {"255.255.255.255:65535", kListen, {"255.255.255.255", 65535}},
        {"localhost:0", kListen, {"localhost", 0}},
        {"localhost:9000", kListen, {"localhost", 9000}},
        {"gateway-3.plant.example:5094", kListen, {"gateway-3.plant.example", 5094}},
        {"tank_farm:80", kListen, {"tank_farm", 80}},
        {"[::1]:0", kListen, {"::1", 0}},
        {"[::]:8080", kListen, {"::", 8080}},
        {"[fe80::2:1]:5094", kListen, {"fe80::2:1", 5094}},
        {"[2001:db8:0:0:0:0:0:1]:1", kListen, {"2001:db8:0:0:0:0:0:1", 1}},
        {"[::ffff:192.168.1.20]:5094", kListen, {"::ffff:192.168.1.20", 5094}},
        {"[1::]:5094", kListen, {"1::", 5094}},
        {"10.0.0.7", kDevice, {"10.0.0.7", 5094}},
        {"10.0.0.7:6000", kDevice, {"10.0.0.7", 6000}},
        {"[::1]", kDevice, {"::1", 5094}},
        {"localhost", kDevice, {"localhost", 5094}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseIpEndpoint(c.text, c.form), c.endpoint) << c.text;
    }
}

// One refused address. The problem is a fragment to look for, so a row need not repeat the whole
// message.
struct Refused {
    const char* text;
    EndpointForm form;
    const char* problem;
};

TEST(IpEndpoint, FormsRefusedSayWhatIsWrongAndWhatIsWanted) {
    const Refused cases[] = {
        {"", kListen, "no host"},
        {"8080", kListen, "no port"},
        {"127.0.0.1", kListen, "no port"},
        {"localhost", kListen, "no port"},
        {"127.0.0.1:", kListen, "port '' is no number"},
        {"127.0.0.1:x", kListen, "port 'x' is no number"},
        {"127.0.0.1:-1", kListen, "port '-1' is no number"},
        {"127.0.0.1:1234567890123", kListen, "port 1234567890123 is above 65535"},
        {"127.0.0.1:70000", kListen, "port 70000 is above 65535"},
        {"host:0", kDevice, "port 0 is out of range"},
        {"host:80;rm", kListen, "port '80;rm' is no number"},
        {":80", kListen, "no host"},
        {"[::1:80", kListen, "no ] after the IPv6 address"},
        {"[::1]80", kListen, "'80' after the IPv6 address, where :PORT goes"},
        {"::1:80", kListen, "an IPv6 address goes in brackets, as in [::1]:5094"},
        {"[]:80", kListen, "'' is no IPv6 address"},
        {"[localhost]:80", kListen, "'localhost' is no IPv6 address"},
        {"[1::2::3]:80", kListen, "'1::2::3' is no IPv6 address"},
        {"[1:2:3:4:5:6:7:8:9]:80", kListen, "'1:2:3:4:5:6:7:8:9' is no IPv6 address"},
        {"[1:2:3:4:5:6:7::8]:80", kListen, "'1:2:3:4:5:6:7::8' is no IPv6 address"},
        {"[12345::1]:80", kListen, "'12345::1' is no IPv6 address"},
        {"[::1%eth0]:80", kListen, "'::1%eth0' is no IPv6 address"},
        {"[1:]:80", kListen, "'1:' is no IPv6 address"},
        {"[::ffff:1.2.3]:80", kListen, "'::ffff:1.2.3' is no IPv6 address"},
        {"1.2.3:80", kListen, "'1.2.3' is no IPv4 address"},
        {"1.2.3.4.5:80", kListen, "'1.2.3.4.5' is no IPv4 address"},
        {"256.0.0.1:80", kListen, "'256.0.0.1' is no IPv4 address"},
        {"010.0.0.1:80", kListen, "'010.0.0.1' is no IPv4 address (four numbers 0 to 255, no leading zeros)"},
        {"host name:80", kListen, "'host name' is no host name"},
        {"-host:80", kListen, "'-host' is no host name"},
        {"host..plant:80", kListen, "'host..plant' is no host name"},
        {"http://host:80", kListen, "an IPv6 address goes in brackets"},
        {"h\xC3\xB6st:80", kListen, "is no host name"},
    };
    for (const auto& c : cases) {
        try {
            ParseIpEndpoint(c.text, c.form);
            // Reached when the parser returned instead of throwing. Without this line an address
            // wrongly accepted would pass unnoticed.
            ADD_FAILURE() << "taken: '" << c.text << "'";
        } catch (const EndpointError& error) {
            const std::string message = error.what();
            EXPECT_NE(error.problem().find(c.problem), std::string::npos) << c.text << ": " << error.problem();
            // Searching backwards from position 0 can match at the start alone, which makes this a
            // test of the prefix.
            EXPECT_EQ(message.rfind("malformed address '" + std::string(c.text) + "': ", 0), 0u) << message;
            // The hint follows the form: a default port makes the port optional and puts it in
            // brackets. Both texts stop before the closing parenthesis, so more may follow the
            // example.
            const std::string wanted = c.form.defaultPort ? "; expected HOST[:PORT] (HOST a name such as localhost"
                                                          : "; expected HOST:PORT (HOST a name such as localhost";
            EXPECT_NE(message.find(wanted), std::string::npos) << message;
            // The range in the hint starts at the form's lowest port, 0 for kListen and 1 for
            // kDevice.
            EXPECT_NE(message.find(c.form.lowestPort == 0 ? "PORT 0 to 65535" : "PORT 1 to 65535"), std::string::npos)
                << message;
        }
    }
}

// The way back from parsing: the brackets that ParseIpEndpoint strips are put on again for an IPv6
// host, so that a port can follow without its colon being mistaken for part of the address.
TEST(IpEndpoint, HostInAnAddressHasIpv6InBrackets) {
    EXPECT_EQ(HostInAddress("::1"), "[::1]");
    EXPECT_EQ(HostInAddress("127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(HostInAddress("localhost"), "localhost");
}

}  // namespace
}  // namespace dd::hart
