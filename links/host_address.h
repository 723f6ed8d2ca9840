#pragma once

// The one address a HOST of an endpoint stands for where a socket of ours
// is bound, or connected without trying several: the address itself, or
// for a name the first IPv4 address it resolves to (its first address when
// it has none). Servers and clients given the same name pick alike, so that
// `hart-ip://localhost` finds `simulate --listen localhost:PORT`.

#include <string>

namespace dd::links {

// The address as text ("127.0.0.1", "::1"); a std::system_error when the
// name resolves to nothing.
std::string ResolveHost(const std::string& host);

}  // namespace dd::links
