/*
 * Opens a serial port and gives it the HART line settings, turning the asio errors of either step
 * into a LinkError that names the port.
 */
#include "links/serial_line.h"

#include "hart/link.h"

namespace dd::links {

void OpenHartLine(asio::serial_port& port, const std::string& path) {
    asio::error_code error;
    port.open(path, error);
    if (error) throw hart::LinkError("cannot open serial port " + path + ": " + error.message());
    SetUpHartLine(port, path);
}

void SetUpHartLine(asio::serial_port& port, const std::string& name) {
    using asio::serial_port_base;
    // These calls throw on failure, so the first refused setting skips the rest and one catch
    // covers all five. The port stays open in that case.
    try {
        port.set_option(serial_port_base::baud_rate(1200));
        port.set_option(serial_port_base::character_size(8));
        port.set_option(serial_port_base::parity(serial_port_base::parity::odd));
        port.set_option(serial_port_base::stop_bits(serial_port_base::stop_bits::one));
        port.set_option(serial_port_base::flow_control(serial_port_base::flow_control::none));
    } catch (const std::system_error& error) {
        throw hart::LinkError("cannot set up serial port " + name +
                              " for HART (1200 baud, 8O1): " + error.code().message());
    }
}

}  // namespace dd::links
