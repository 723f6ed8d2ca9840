#pragma once

// A serial port set up as a HART modem's line: 1200 baud, 8 data bits, odd
// parity, 1 stop bit, no flow control, raw bytes.

#include <asio.hpp>
#include <string>

namespace dd::links {

// Opens `path` and sets the line up; a LinkError naming the port otherwise.
void OpenHartLine(asio::serial_port& port, const std::string& path);

// Sets up a port that is open already (one end of a pty pair, say).
void SetUpHartLine(asio::serial_port& port, const std::string& name);

}  // namespace dd::links
