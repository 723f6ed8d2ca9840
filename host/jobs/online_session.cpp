#include "host/jobs/online_session.h"

#include "model/host_error.h"

namespace dd::host {

OnlineSession::OnlineSession(std::shared_ptr<hart::Link> link, std::uint8_t pollingAddress)
    : pollingAddress_(pollingAddress), link_(std::move(link)), host_(std::make_unique<ReferenceHost>()) {
    host_->RegisterCatalogue();
    connection_ = std::make_unique<DeviceConnection>(*host_, *link_, pollingAddress);
    reader_ = std::make_unique<DeviceReader>(*host_, connection_->master());
}

void OnlineSession::Connect() {
    if (!connection_->Connect()) {
        const auto& result = connection_->identification();
        if (!result.answered) throw HostError("the device does not answer: " + result.error);
        throw HostError("the device refused identification with response code " + std::to_string(result.responseCode));
    }
    reader_->Identified();
}

void OnlineSession::Reconnect(std::shared_ptr<hart::Link> link) {
    // The reader uses the connection's master, which uses the link: they
    // go in that order and come back in the other.
    reader_.reset();
    connection_.reset();
    link_ = std::move(link);
    connection_ = std::make_unique<DeviceConnection>(*host_, *link_, pollingAddress_);
    reader_ = std::make_unique<DeviceReader>(*host_, connection_->master());
    Connect();
}

}  // namespace dd::host
