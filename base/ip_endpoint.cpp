/*
 * Checks and splits address text by hand, without resolving names or opening sockets.
 * ParseIpEndpoint picks a branch by the first character: a bracket leads to the IPv6 check,
 * anything else to the IPv4 or host name check, and both branches meet again at the port. The
 * private checkers only answer yes or no; the parser turns a no into an EndpointError that quotes
 * the text and the expected form. HostInAddress puts back the brackets that parsing takes off.
 */
#include "base/ip_endpoint.h"

#include <algorithm>
#include <cctype>

namespace dd::hart {
namespace {

constexpr std::size_t kLongestName = 253;
constexpr std::size_t kLongestLabel = 63;

// The cast matters: a negative char passed to the ctype functions is undefined behaviour.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool AllDigits(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit); }

// Four numbers 0 to 255 with dots between, none with a leading zero (which
// the system's resolver would read as octal).
bool IsIpv4(std::string_view text) {
    int parts = 0;
    for (std::size_t start = 0;; ++parts) {
        const std::size_t dot = text.find('.', start);
        const std::string_view part = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
        // Refusing empty parts and more than three digits first means std::stoi can neither throw
        // nor overflow below.
        if (!AllDigits(part) || part.size() > 3 || (part.size() > 1 && part[0] == '0')) return false;
        if (std::stoi(std::string(part)) > 255) return false;
        // `parts` counts the parts before this one, so the last of four arrives with 3.
        if (dot == std::string_view::npos) return parts + 1 == 4;
        start = dot + 1;
    }
}

// Eight groups of one to four hexadecimal digits with colons between; one
// "::" may stand for one or more groups of zeros, and an IPv4 address may
// stand for the last two.
bool IsIpv6(std::string_view text) {
    int groups = 0;
    bool compressed = false;
    std::size_t position = 0;
    if (text.starts_with("::")) {
        compressed = true;
        position = 2;
    } else if (text.starts_with(":")) {
        return false;
    }
    while (position < text.size()) {
        const std::size_t colon = text.find(':', position);
        const std::string_view part = text.substr(position, colon == std::string_view::npos ? colon : colon - position);
        if (colon == std::string_view::npos && part.find('.') != std::string_view::npos) {
            if (!IsIpv4(part)) return false;
            groups += 2;
            break;
        }
        // An empty part here means a third colon in a row, as in ":::" or "1:::2".
        if (part.empty() || part.size() > 4 || !std::all_of(part.begin(), part.end(), IsHexDigit)) return false;
        ++groups;
        if (colon == std::string_view::npos) break;
        position = colon + 1;
        // Also keeps the read of text[position] below within the text.
        if (position == text.size()) return false;  // "1:"
        if (text[position] == ':') {
            if (compressed) return false;  // a second "::"
            compressed = true;
            ++position;
        }
    }
    // "::" must stand for at least one group, so at most seven may be written out; "::" alone has
    // 0 and passes, while an empty text fails.
    return compressed ? groups < 8 : groups == 8;
}

// Labels of letters, digits, hyphens and underscores with dots between, no
// label empty or starting or ending with a hyphen.
bool IsHostName(std::string_view text) {
    if (text.empty() || text.size() > kLongestName) return false;
    for (std::size_t start = 0;;) {
        const std::size_t dot = text.find('.', start);
        const std::string_view label = text.substr(start, dot == std::string_view::npos ? dot : dot - start);
        // The empty test comes first because front() and back() need a character. It also refuses
        // a trailing dot, as in "host.".
        if (label.empty() || label.size() > kLongestLabel || label.front() == '-' || label.back() == '-') return false;
        const bool letters = std::all_of(label.begin(), label.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_';
        });
        if (!letters) return false;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

std::string EndpointFormText(const EndpointForm& form) {
    return "HOST a name such as localhost, an IPv4 address or an IPv6 address in brackets such as [::1]; PORT " +
           std::to_string(form.lowestPort) + " to 65535" +
           (form.defaultPort ? ", " + std::to_string(*form.defaultPort) + " when left out" : std::string());
}

IpEndpoint ParseIpEndpoint(std::string_view text, const EndpointForm& form) {
    // Builds the exception and leaves the throw to the caller.
    const auto refuse = [&](const std::string& problem) {
        return EndpointError(problem, "malformed address " + Quoted(text) + ": " + problem + "; expected " +
                                          (form.defaultPort ? "HOST[:PORT]" : "HOST:PORT") + " (" +
                                          EndpointFormText(form) + ")");
    };
    IpEndpoint endpoint;
    std::optional<std::string_view> port;
    if (text.starts_with("[")) {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) throw refuse("no ] after the IPv6 address");
        // For "[::1]:80", `close` is 4, the host is the three characters "::1" and the rest is
        // ":80".
        endpoint.host = std::string(text.substr(1, close - 1));
        if (!IsIpv6(endpoint.host)) throw refuse(Quoted(endpoint.host) + " is no IPv6 address");
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') throw refuse(Quoted(rest) + " after the IPv6 address, where :PORT goes");
            port = rest.substr(1);
        }
    } else {
        const std::size_t colon = text.rfind(':');
        // First and last colon differ, so there are at least two, and the port could not be told
        // from the address.
        if (colon != std::string_view::npos && text.find(':') != colon) {
            throw refuse("an IPv6 address goes in brackets, as in [::1]:5094");
        }
        endpoint.host = std::string(text.substr(0, colon));
        if (colon != std::string_view::npos) port = text.substr(colon + 1);
        if (endpoint.host.empty()) throw refuse("no host");
        if (!port && !form.defaultPort) throw refuse("no port");
        const bool numeric =
            std::all_of(endpoint.host.begin(), endpoint.host.end(), [](char c) { return IsDigit(c) || c == '.'; });
        if (numeric && !IsIpv4(endpoint.host)) {
            throw refuse(Quoted(endpoint.host) + " is no IPv4 address (four numbers 0 to 255, no leading zeros)");
        }
        if (!numeric && !IsHostName(endpoint.host)) throw refuse(Quoted(endpoint.host) + " is no host name");
    }
    // An absent port takes the default, but an empty one, as in "localhost:", is set and fails the
    // digit test below.
    if (!port) {
        if (!form.defaultPort) throw refuse("no port");
        endpoint.port = *form.defaultPort;
        return endpoint;
    }
    if (!AllDigits(*port)) throw refuse("port " + Quoted(*port) + " is no number");
    // More than five digits could overflow std::stoi, so 65536 stands in and is refused as too
    // high.
    const int number = port->size() > 5 ? 65536 : std::stoi(std::string(*port));
    if (number > 65535) throw refuse("port " + std::string(*port) + " is above 65535");
    if (number < form.lowestPort) throw refuse("port " + std::string(*port) + " is out of range");
    endpoint.port = static_cast<std::uint16_t>(number);
    return endpoint;
}

std::string HostInAddress(const std::string& host) {
    // A colon marks IPv6, since the parser accepts none in names or IPv4 addresses.
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

}  // namespace dd::hart
