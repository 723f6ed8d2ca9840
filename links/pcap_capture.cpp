/*
 * Builds a pcap capture in memory: the constructor checks the path and writes the file header, and
 * each recorded message is wrapped in made-up UDP and IP headers, checksums included, and appended
 * behind a record header. The content reaches the output file only through Save, which the
 * destructor also calls. One mutex guards the growing content, so records from several threads
 * stay whole. Numbers inside the packets are big endian, while pcap's own fields are little
 * endian.
 */
#include "links/pcap_capture.h"

#include <chrono>
#include <iostream>

#include "hart/link.h"

namespace dd::links {
namespace {

constexpr std::uint32_t kPcapMagic = 0xA1B2C3D4;  // microsecond time stamps
constexpr std::uint32_t kLinkTypeRawIp = 101;     // the packet starts with its IP header
constexpr std::uint32_t kSnapLength = 65535;
constexpr std::uint8_t kUdp = 17;
constexpr std::uint8_t kHopLimit = 64;

// pcap's own headers are in the writer's byte order, marked by the magic;
// this writes them little endian.
void Little32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(value >> shift));
}
void Little16(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value));
    out.push_back(static_cast<char>(value >> 8));
}
void Big16(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value >> 8));
    out.push_back(static_cast<char>(value));
}

// The ones' complement sum of the internet checksums, over big-endian words.
std::uint32_t Sum(std::span<const std::uint8_t> bytes, std::uint32_t sum = 0) {
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        // An odd last byte counts as the high half of a word padded with zero: 01 02 03 adds
        // 0x0102 and 0x0300. Passing an earlier `sum` chains parts, which works only when each
        // part before the last has an even length, as the addresses here do.
        sum += static_cast<std::uint32_t>(bytes[i]) << 8 | (i + 1 < bytes.size() ? bytes[i + 1] : 0);
    }
    return sum;
}
// Adds the carries back until none is left: 0x1FFFF becomes 0x10000, then 1, and the complement
// 0xFFFE is returned.
std::uint16_t Fold(std::uint32_t sum) {
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

// `from.v6` alone picks the layout, so both endpoints must be of the same family.
std::string Packet(const CaptureEndpoint& from, const CaptureEndpoint& to, std::span<const std::uint8_t> message) {
    const auto udpLength = static_cast<std::uint16_t>(8 + message.size());
    std::string udp;
    Big16(udp, from.port);
    Big16(udp, to.port);
    Big16(udp, udpLength);
    Big16(udp, 0);  // checksum, filled in below
    udp.append(message.begin(), message.end());
    const std::size_t addressBytes = from.v6 ? 16 : 4;
    // The UDP checksum over the pseudo header (addresses, protocol, length)
    // and the datagram; optional with IPv4, required with IPv6.
    std::uint32_t pseudo = Sum(std::span(from.address).first(addressBytes));
    pseudo = Sum(std::span(to.address).first(addressBytes), pseudo);
    pseudo += kUdp + udpLength;
    std::uint16_t checksum =
        Fold(Sum(std::span(reinterpret_cast<const std::uint8_t*>(udp.data()), udp.size()), pseudo));
    // A UDP checksum field of zero means that no checksum was made; 0xFFFF has the same value in
    // ones' complement arithmetic.
    if (checksum == 0) checksum = 0xFFFF;
    udp[6] = static_cast<char>(checksum >> 8);
    udp[7] = static_cast<char>(checksum);

    std::string ip;
    if (from.v6) {
        Big16(ip, 0x6000);  // version 6, no traffic class or flow label
        Big16(ip, 0);
        Big16(ip, udpLength);
        ip.push_back(static_cast<char>(kUdp));
        ip.push_back(static_cast<char>(kHopLimit));
        ip.append(from.address.begin(), from.address.end());
        ip.append(to.address.begin(), to.address.end());
    } else {
        Big16(ip, 0x4500);  // version 4, five words of header
        Big16(ip, static_cast<std::uint16_t>(20 + udpLength));
        Big16(ip, 0);       // identification
        Big16(ip, 0x4000);  // do not fragment
        ip.push_back(static_cast<char>(kHopLimit));
        ip.push_back(static_cast<char>(kUdp));
        Big16(ip, 0);  // header checksum, filled in below
        ip.append(from.address.begin(), from.address.begin() + 4);
        ip.append(to.address.begin(), to.address.begin() + 4);
        // At this point `ip` holds just the 20 header bytes with a zero checksum field, which is
        // what the sum must cover.
        const auto header = Fold(Sum(std::span(reinterpret_cast<const std::uint8_t*>(ip.data()), ip.size())));
        ip[10] = static_cast<char>(header >> 8);
        ip[11] = static_cast<char>(header);
    }
    return ip + udp;
}

}  // namespace

CaptureEndpoint CaptureEndpoint::V4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d,
                                    std::uint16_t port) {
    CaptureEndpoint endpoint;
    endpoint.address = {a, b, c, d};
    endpoint.port = port;
    return endpoint;
}

PcapCapture::PcapCapture(std::string path) : path_(std::move(path)), file_(path_) {
    if (const auto problem = file_.Check()) throw hart::LinkError("--capture " + *problem);
    Little32(content_, kPcapMagic);
    Little16(content_, 2);  // format version 2.4
    Little16(content_, 4);
    Little32(content_, 0);  // time zone
    Little32(content_, 0);  // accuracy
    Little32(content_, kSnapLength);
    Little32(content_, kLinkTypeRawIp);
}

PcapCapture::~PcapCapture() {
    if (const auto problem = Save()) std::cerr << "capture not written: " << *problem << "\n";
}

void PcapCapture::Record(const CaptureEndpoint& from, const CaptureEndpoint& to,
                         std::span<const std::uint8_t> message) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now);
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now - seconds);
    // The 48 bytes held back are the IPv6 header (40) plus the UDP header (8): 65487 bytes of
    // message give a packet of exactly 65535, and the 16-bit lengths cannot overflow. A longer
    // message is cut.
    std::string packet = Packet(from, to, message.first(std::min<std::size_t>(message.size(), kSnapLength - 48)));
    const std::lock_guard lock(mutex_);
    Little32(content_, static_cast<std::uint32_t>(seconds.count()));
    Little32(content_, static_cast<std::uint32_t>(micros.count()));
    Little32(content_, static_cast<std::uint32_t>(packet.size()));
    Little32(content_, static_cast<std::uint32_t>(packet.size()));
    content_ += packet;
}

std::optional<std::string> PcapCapture::Save() {
    const std::lock_guard lock(mutex_);
    // Writes the whole content each time and keeps it, so a later Save, or the destructor's,
    // includes the earlier records.
    return file_.Write(content_);
}

}  // namespace dd::links
