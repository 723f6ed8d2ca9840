#pragma once

// Who may talk to the web front end. The server listens on loopback unless
// told otherwise, and every request to the device's interface carries the
// token printed at start, so that another user of the machine or a page of
// another site cannot read or change the device:
//   - the Host header must name the address the server listens on (a page
//     that rebinds its own name to 127.0.0.1 sends its own name);
//   - a request that names its Origin, or that the browser marks as coming
//     from another site, must come from the server's own origin;
//   - /api/ requests carry the token in the X-DDHost-Token header; the
//     event stream may put it into the query instead, since EventSource
//     cannot send headers.

#include <string>
#include <string_view>
#include <vector>

namespace dd::ddhost::serve {

inline constexpr const char* kTokenHeader = "X-DDHost-Token";
inline constexpr const char* kEventsPath = "/api/events";

// 32 random bytes from the system's random source, in hex.
std::string NewToken();

// Compares in time that depends only on the lengths, not on where the
// texts differ.
bool SameToken(std::string_view given, std::string_view expected);

struct RequestFacts {
    std::string method;  // "GET", "POST", ...
    std::string path;
    std::string host;         // the Host header; empty when absent
    std::string origin;       // the Origin header; empty when absent
    std::string fetchSite;    // the Sec-Fetch-Site header; empty when absent
    std::string headerToken;  // the token header; empty when absent
    std::string queryToken;   // the token query parameter; empty when absent
};

struct Verdict {
    int status = 0;  // 0: allowed; else the HTTP status of the refusal
    std::string reason;
    bool allowed() const { return status == 0; }
};

class RequestGuard {
public:
    // `listenHost` and `port` as the server was bound. On a loopback
    // address the usual names of loopback are taken as hosts too.
    RequestGuard(std::string token, const std::string& listenHost, int port);

    Verdict Check(const RequestFacts& request) const;
    const std::string& token() const { return token_; }

private:
    bool KnownHost(const std::string& host) const;

    std::string token_;
    std::vector<std::string> hosts_;  // allowed Host headers; empty: any
};

}  // namespace dd::ddhost::serve
