/*
 * Decides for each HTTP request whether it may go on, from facts the caller has already picked out
 * of it. NewToken makes the secret; the constructor takes a token and fixes the accepted Host
 * values. Check tests host, site and origin first, then splits page paths from /api/ paths, and
 * only the latter need the token. The first test that fails chooses the status: 403, 405 or 401.
 * Check changes no state of the guard.
 */
#include "tools/ddhost/serve/http/request_guard.h"

#include <algorithm>
#include <array>
#include <random>

namespace dd::ddhost::serve {

std::string NewToken() {
    std::random_device source;  // the system's random source (getrandom on Linux)
    static const char digits[] = "0123456789abcdef";
    std::string token;
    // Eight words of four bytes each give 32 bytes, hence 64 digits; the byte 0x3f becomes "3f".
    for (int i = 0; i < 8; ++i) {
        std::uint32_t word = source();
        for (int b = 0; b < 4; ++b, word >>= 8) {
            token += digits[(word >> 4) & 0xF];
            token += digits[word & 0xF];
        }
    }
    return token;
}

bool SameToken(std::string_view given, std::string_view expected) {
    // An empty expected token matches nothing, so a guard built with an empty token refuses /api/
    // instead of accepting a missing header.
    if (expected.empty() || given.size() != expected.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        difference |= static_cast<unsigned char>(given[i] ^ expected[i]);
    }
    return difference == 0;
}

namespace {

bool IsLoopback(const std::string& host) { return host == "127.0.0.1" || host == "::1" || host == "localhost"; }

bool IsAnyAddress(const std::string& host) { return host == "0.0.0.0" || host == "::" || host.empty(); }

std::string HostWithPort(const std::string& host, int port) {
    const std::string name = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return name + ":" + std::to_string(port);
}

}  // namespace

RequestGuard::RequestGuard(std::string token, const std::string& listenHost, int port) : token_(std::move(token)) {
    if (IsAnyAddress(listenHost)) return;  // every name of the machine is one of ours
    hosts_.push_back(HostWithPort(listenHost, port));
    if (IsLoopback(listenHost)) {
        for (const char* name : {"127.0.0.1", "localhost", "::1"}) hosts_.push_back(HostWithPort(name, port));
    }
}

bool RequestGuard::KnownHost(const std::string& host) const {
    return hosts_.empty() || std::find(hosts_.begin(), hosts_.end(), host) != hosts_.end();
}

Verdict RequestGuard::Check(const RequestFacts& request) const {
    if (request.host.empty() || !KnownHost(request.host)) {
        return {403, "unknown host '" + request.host + "'"};
    }
    if (request.fetchSite == "cross-site" || request.fetchSite == "same-site") {
        return {403, "requests from other sites are refused"};
    }
    if (!request.origin.empty() && request.origin != "http://" + request.host) {
        return {403, "requests from other origins are refused"};
    }
    if (request.path.rfind("/api/", 0) != 0) {
        if (request.method != "GET" && request.method != "HEAD") return {405, "only GET is served here"};
        return {};
    }
    const bool eventStream = (request.method == "GET" || request.method == "HEAD") && request.path == kEventsPath;
    const bool tokenOk =
        SameToken(request.headerToken, token_) || (eventStream && SameToken(request.queryToken, token_));
    if (!tokenOk) return {401, "missing or wrong token (see the address ddhost serve printed at start)"};
    return {};
}

}  // namespace dd::ddhost::serve
