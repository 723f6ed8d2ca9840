/*
 * Builds host, connection and reader in that order, because each later one uses those before it;
 * Connect throws before the reader's step when no answer comes.
 */
#include "host/online_session.h"

#include "frame/host/host_error.h"

namespace dd::host {

OnlineSession::OnlineSession(hart::DeviceOptions options) : host_(std::make_unique<ReferenceHost>()) {
    host_->RegisterCatalogue();
    connection_ = std::make_unique<SimulatedConnection>(*host_, std::move(options));
    reader_ = std::make_unique<DeviceReader>(*host_, connection_->master());
}

void OnlineSession::Connect() {
    if (!connection_->Connect()) throw HostError("the simulated device does not answer");
    reader_->Identified();
}

}  // namespace dd::host
