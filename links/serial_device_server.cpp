#include "links/serial_device_server.h"

#include <array>
#include <iostream>

#include "hart/frame_scan.h"

namespace dd::links {
namespace {

// After a read error (the far end of a pty closed, a USB port gone for a
// moment) the server tries again after this pause.
constexpr auto kReadAgainAfter = std::chrono::milliseconds(500);

}  // namespace

class SerialDeviceServer::Impl {
public:
    Impl(asio::io_context& io, asio::serial_port port, std::string name, Device device,
         std::chrono::milliseconds gapTimeout)
        : port_(std::move(port)),
          name_(std::move(name)),
          device_(std::move(device)),
          gapTimeout_(gapTimeout),
          gapTimer_(io),
          retryTimer_(io) {
        Read();
    }

    void Stop() {
        stopped_ = true;
        asio::error_code ignored;
        gapTimer_.cancel();
        retryTimer_.cancel();
        port_.close(ignored);
    }

private:
    void Read() {
        port_.async_read_some(asio::buffer(inbox_), [this](const asio::error_code& error, std::size_t size) {
            if (stopped_ || error == asio::error::operation_aborted) return;
            if (error) {
                if (!reported_) std::cerr << "serial port " << name_ << ": " << error.message() << "\n";
                reported_ = true;
                heard_.clear();
                retryTimer_.expires_after(kReadAgainAfter);
                retryTimer_.async_wait([this](const asio::error_code& waitError) {
                    if (!waitError && !stopped_) Read();
                });
                return;
            }
            reported_ = false;
            heard_.insert(heard_.end(), inbox_.begin(), inbox_.begin() + static_cast<std::ptrdiff_t>(size));
            Serve();
            Read();
        });
    }

    // Answers every whole frame heard and keeps what may be the start of
    // the next one, under the gap timer.
    void Serve() {
        for (;;) {
            const auto scan = hart::ScanForFrame(heard_);
            if (scan.outcome == hart::FrameScan::Outcome::Nothing) {
                heard_.clear();
                gapTimer_.cancel();
                return;
            }
            if (scan.outcome == hart::FrameScan::Outcome::Incomplete) {
                heard_.erase(heard_.begin(), heard_.begin() + static_cast<std::ptrdiff_t>(scan.start));
                ArmGapTimer();
                return;
            }
            const std::vector<std::uint8_t> frame(heard_.begin() + static_cast<std::ptrdiff_t>(scan.start),
                                                  heard_.begin() + static_cast<std::ptrdiff_t>(scan.end));
            heard_.erase(heard_.begin(), heard_.begin() + static_cast<std::ptrdiff_t>(scan.end));
            auto reply = device_(frame);
            if (!reply.empty()) Send(std::move(reply));
        }
    }

    // Writes a reply without waiting for it to leave: a master that stops
    // reading holds up only its own replies. While one is still going out
    // the device is talking and a further reply is dropped, as a device on
    // a half-duplex line cannot answer what it could not hear; a reply that
    // cannot go out is a silent device to the master.
    void Send(std::vector<std::uint8_t> reply) {
        if (sending_) return;
        sending_ = true;
        outbox_ = std::move(reply);
        asio::async_write(port_, asio::buffer(outbox_),
                          [this](const asio::error_code&, std::size_t) { sending_ = false; });
    }

    void ArmGapTimer() {
        gapTimer_.expires_after(gapTimeout_);
        gapTimer_.async_wait([this](const asio::error_code& error) {
            if (!error) heard_.clear();  // the frame broke off
        });
    }

    asio::serial_port port_;
    std::string name_;
    Device device_;
    std::chrono::milliseconds gapTimeout_;
    asio::steady_timer gapTimer_;
    asio::steady_timer retryTimer_;
    std::array<std::uint8_t, 512> inbox_{};
    std::vector<std::uint8_t> heard_;
    std::vector<std::uint8_t> outbox_;
    bool sending_ = false;
    bool stopped_ = false;
    bool reported_ = false;
};

SerialDeviceServer::SerialDeviceServer(asio::io_context& io, asio::serial_port port, std::string name, Device device,
                                       std::chrono::milliseconds gapTimeout)
    : impl_(std::make_unique<Impl>(io, std::move(port), std::move(name), std::move(device), gapTimeout)) {}

SerialDeviceServer::~SerialDeviceServer() = default;

void SerialDeviceServer::Stop() { impl_->Stop(); }

}  // namespace dd::links
