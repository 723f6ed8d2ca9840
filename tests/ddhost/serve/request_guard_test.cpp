/*
 * Checks which requests to the web front end are let through, from plain request facts and without
 * any network. A table of requests goes through one guard bound to loopback, and each expected
 * status tells which rule decided: 403 for a wrong host or origin, 405 for a wrong method, 401 for
 * the token. A guard bound to any address then shows that the host rule falls away while the token
 * rule stays. The last test covers how tokens are made and compared.
 */
#include "tools/ddhost/serve/http/request_guard.h"

#include <gtest/gtest.h>

#include "tools/ddhost/serve/api/web_server.h"

namespace dd::ddhost::serve {
namespace {

const std::string kToken(64, 'a');
// Same length as kToken and different only at the end, so a comparison that stops early or looks
// only at the length would take it.
const std::string kOtherToken = std::string(63, 'a') + "b";

struct GuardCase {
    const char* what;
    // Filled by position in the tables: method, path, Host, Origin, fetch site, token from the
    // header, token from the query.
    RequestFacts request;
    int status;  // 0: allowed
};

TEST(RequestGuardTest, HostOriginAndTokenDecide) {
    const RequestGuard guard(kToken, "127.0.0.1", 8080);
    const std::string host = "127.0.0.1:8080";
    // The foreign host, origin and cross-site cases carry the right token and still get 403, so a
    // valid token never makes up for them. A token in the query counts for the event stream only;
    // the same token on another read or on a change gives 401.
    const GuardCase cases[] = {
        {"page without token", {"GET", "/", host, "", "", "", ""}, 0},
        {"page by the name localhost", {"GET", "/", "localhost:8080", "", "", "", ""}, 0},
        {"page by IPv6 loopback", {"GET", "/", "[::1]:8080", "", "", "", ""}, 0},
        {"POST to the page", {"POST", "/", host, "", "", kToken, ""}, 405},
        {"read with the token header", {"GET", "/api/menu", host, "", "", kToken, ""}, 0},
        {"the event stream with the token in the query", {"GET", "/api/events", host, "", "", "", kToken}, 0},
        {"another read with the token in the query only", {"GET", "/api/menu", host, "", "", "", kToken}, 401},
        {"change with the token in the query only", {"POST", "/api/edit", host, "", "", "", kToken}, 401},
        {"change with the token header", {"POST", "/api/edit", host, "http://" + host, "same-origin", kToken, ""}, 0},
        {"no token", {"POST", "/api/edit", host, "", "", "", ""}, 401},
        {"token that differs in its last character", {"POST", "/api/edit", host, "", "", kOtherToken, ""}, 401},
        {"token cut short", {"GET", "/api/menu", host, "", "", kToken.substr(0, 32), ""}, 401},
        {"a rebound name", {"GET", "/api/menu", "evil.example:8080", "", "", kToken, ""}, 403},
        {"another port", {"GET", "/", "127.0.0.1:8081", "", "", "", ""}, 403},
        {"no Host header", {"GET", "/", "", "", "", "", ""}, 403},
        {"another origin", {"POST", "/api/edit", host, "http://evil.example", "", kToken, ""}, 403},
        {"a cross-site request", {"POST", "/api/edit", host, "", "cross-site", kToken, ""}, 403},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(guard.Check(c.request).status, c.status) << c.what << ": " << guard.Check(c.request).reason;
    }
}

TEST(RequestGuardTest, AnyAddressTakesEveryHostButStillWantsTheToken) {
    const RequestGuard guard(kToken, "0.0.0.0", 8080);
    EXPECT_TRUE(guard.Check({"GET", "/api/menu", "machine.lan:8080", "", "", kToken, ""}).allowed());
    EXPECT_EQ(guard.Check({"GET", "/api/menu", "machine.lan:8080", "", "", "", ""}).status, 401);
}

TEST(RequestGuardTest, TokensAreLongRandomAndComparedWhole) {
    const std::string a = NewToken();
    const std::string b = NewToken();
    EXPECT_EQ(a.size(), 64u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(SameToken(a, a));
    EXPECT_FALSE(SameToken(a, b));
    EXPECT_FALSE(SameToken("", ""));  // no token is never the token
    // The right token with one more character must fail, so a matching prefix is not enough.
    EXPECT_FALSE(SameToken(a + "0", a));
}

}  // namespace
}  // namespace dd::ddhost::serve
