/*
 * Separates a --device text into the address that opens the link and the parts that name a device
 * on it. SplitDeviceAddress goes through the query once: the keys it knows are checked by the
 * helpers, which throw a usage error on a bad value, and other parameters return to the link text
 * for the transport's own parser. TargetOf runs the same split and keeps only the target.
 */
#include "tools/ddhost/cli/device_target.h"

#include <cctype>
#include <charconv>

namespace dd::ddhost {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // The cast matters because toupper is undefined for a negative char, which a byte above 0x7F
    // can be.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper >= 'A' && upper <= 'F') return upper - 'A' + 10;
    return -1;
}

// %XX escapes of a query value undone; a broken escape is kept as written.
std::string PercentDecoded(const std::string& text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie within the text, so "%4" at the end stays as written. Decoded
        // output is not read again: "%2541" gives "%41", not "A".
        if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            decoded += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

std::uint8_t PollingAddress(const std::string& text) {
    int value = -1;
    const auto end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // from_chars takes no leading space or plus sign and stops at the first character that does
    // not fit, so comparing `at` with the end refuses "12x". A number too large for int sets
    // `error`.
    if (text.empty() || error != std::errc() || at != end || value < 0 || value > 63) {
        throw UsageError("--device: address= takes a polling address from 0 to 63, not '" + text + "'");
    }
    return static_cast<std::uint8_t>(value);
}

// Parses as PollingAddress does but allows the whole byte; the key is passed in so that the
// message names the right parameter.
std::uint8_t RouteNumber(const std::string& key, const std::string& text) {
    int value = -1;
    const auto end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end || value < 0 || value > 255) {
        throw UsageError("--device: " + key + "= takes a number from 0 to 255, not '" + text + "'");
    }
    return static_cast<std::uint8_t>(value);
}

std::array<std::uint8_t, 5> UniqueId(const std::string& text) {
    std::array<std::uint8_t, 5> unique{};
    bool good = text.size() == 10;
    // A wrong length or the first bad pair ends the loop, so the text is not read past its end.
    // The pair "1A" gives 1 * 16 + 10 = 26.
    for (std::size_t i = 0; good && i < 10; i += 2) {
        const int high = HexDigit(text[i]);
        const int low = HexDigit(text[i + 1]);
        good = high >= 0 && low >= 0;
        if (good) unique[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
    }
    if (!good) throw UsageError("--device: id= takes the device's unique address as 10 hex digits, not '" + text + "'");
    // Keeps the low six bits: a first byte of A6 becomes 26 in hex.
    unique[0] &= 0x3F;  // the master and burst bits are not the device's
    return unique;
}

}  // namespace

SplitDevice SplitDeviceAddress(const std::string& device) {
    SplitDevice split;
    const auto query = device.find('?');
    if (query == std::string::npos) {
        split.link = device;
        return split;
    }
    std::string kept;
    int picks = 0;
    std::optional<std::uint8_t> card;
    std::optional<std::uint8_t> channel;
    std::size_t from = query + 1;
    while (from <= device.size()) {
        // The last parameter has no '&' after it, so npos is cut to the end; `from` then lands one
        // past the size and ends the loop.
        const auto to = std::min(device.find('&', from), device.size());
        const std::string parameter = device.substr(from, to - from);
        from = to + 1;
        const auto equals = parameter.find('=');
        const std::string key = parameter.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : parameter.substr(equals + 1);
        if (key == "address") {
            split.target.pollingAddress = PollingAddress(value);
        } else if (key == "id") {
            split.target.uniqueId = UniqueId(value);
        } else if (key == "tag") {
            const std::string tag = PercentDecoded(value);
            // The length counts after decoding, so "%20" is one character of the eight.
            if (tag.empty() || tag.size() > 8) {
                throw UsageError("--device: tag= takes the device's tag, 1 to 8 characters, not '" + tag + "'");
            }
            split.target.tag = tag;
        } else if (key == "card") {
            card = RouteNumber(key, value);
            continue;
        } else if (key == "channel") {
            channel = RouteNumber(key, value);
            continue;
        } else {
            kept += (kept.empty() ? "" : "&") + parameter;
            continue;
        }
        // Only the three picking keys get here, the others having continued. Giving one key twice
        // counts twice and is refused as well.
        ++picks;
    }
    if (picks > 1) throw UsageError("--device: address=, id= and tag= each pick the device; give one of them");
    split.picked = picks > 0;
    if (card.has_value() != channel.has_value()) {
        throw UsageError("--device: card= and channel= name a device behind a multiplexer together; give both");
    }
    // The check above makes a card imply a channel, so both can be read.
    if (card) split.route = hart::SubDeviceRoute{*card, *channel};
    split.link = device.substr(0, query) + (kept.empty() ? "" : "?" + kept);
    return split;
}

host::DeviceTarget TargetOf(const Arguments& arguments) {
    const auto device = arguments.Text("--device");
    // Without --device the target is a default one; a malformed text throws here just as it does
    // when the link is opened.
    return device ? SplitDeviceAddress(*device).target : host::DeviceTarget{};
}

}  // namespace dd::ddhost
