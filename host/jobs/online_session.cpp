/*
 * Owns the chain of link, host, connection and reader that online work needs, and builds it in
 * that order because each later object refers to earlier ones. Connect then identifies the device
 * and lets the reader follow up.
 */
#include "host/jobs/online_session.h"

#include "model/host_error.h"

namespace dd::host {

OnlineSession::OnlineSession(std::shared_ptr<hart::Link> link, DeviceTarget target)
    : target_(std::move(target)), link_(std::move(link)), host_(std::make_unique<ReferenceHost>()) {
    host_->RegisterCatalogue();
    connection_ = std::make_unique<DeviceConnection>(*host_, *link_, target_);
    reader_ = std::make_unique<DeviceReader>(*host_, connection_->master());
}

void OnlineSession::Connect() {
    if (!connection_->Connect()) {
        const auto& result = connection_->identification();
        if (!result.answered) throw HostError(target_.Describe() + " does not answer: " + result.error);
        throw HostError(target_.Describe() + " refused identification with response code " +
                        std::to_string(result.responseCode));
    }
    // Reached only after a successful identification; both failures above throw first.
    reader_->Identified();
}

void OnlineSession::Reconnect(std::shared_ptr<hart::Link> link) {
    // The reader uses the connection's master, which uses the link: they
    // go in that order and come back in the other.
    reader_.reset();
    connection_.reset();
    link_ = std::move(link);
    connection_ = std::make_unique<DeviceConnection>(*host_, *link_, target_);
    reader_ = std::make_unique<DeviceReader>(*host_, connection_->master());
    // The new chain is complete before this call, so after a HostError the accessors still refer
    // to live objects.
    Connect();
}

}  // namespace dd::host
