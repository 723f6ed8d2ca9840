/*
 * Turns a host into address text: a literal address is parsed without any lookup, while a name
 * goes through a blocking resolve and the first IPv4 result is returned even when IPv6 results
 * precede it.
 */
#include "links/host_address.h"

#include <asio.hpp>

namespace dd::links {

std::string ResolveHost(const std::string& host) {
    asio::error_code error;
    const auto literal = asio::ip::make_address(host, error);
    if (!error) return literal.to_string();
    asio::io_context io;
    asio::ip::udp::resolver resolver(io);
    const auto results = resolver.resolve(host, "", asio::ip::resolver_base::flags());
    for (const auto& result : results) {
        if (result.endpoint().address().is_v4()) return result.endpoint().address().to_string();
    }
    if (results.empty()) throw std::system_error(asio::error::host_not_found);
    return results.begin()->endpoint().address().to_string();
}

}  // namespace dd::links
