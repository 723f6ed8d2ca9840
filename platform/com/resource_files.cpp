// Build-time tool, compiled for the build machine: writes the files that the
// Windows resource script embeds (the two icons from our artwork and the two
// interface-identifier records) into the folder given as its argument.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "component/frame/device_identity.h"
#include "component/frame/icon_artwork.h"
#include "model/server_interfaces.h"

namespace {

bool Write(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

void PutLittleEndian(std::vector<std::uint8_t>& bytes, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A 32-bit little-endian length of 16, then the identifier as it lies in
// memory on the platform.
std::vector<std::uint8_t> IdentifierRecord(const dd::Guid& guid) {
    std::vector<std::uint8_t> bytes;
    PutLittleEndian(bytes, 16, 4);
    PutLittleEndian(bytes, guid.data1, 4);
    PutLittleEndian(bytes, guid.data2, 2);
    PutLittleEndian(bytes, guid.data3, 2);
    bytes.insert(bytes.end(), guid.data4.begin(), guid.data4.end());
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: resource_files OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const bool written = Write(folder + "/manufacturer.ico", dd::LoadIconResource(dd::kManufacturerIconResource)) &&
                         Write(folder + "/device.ico", dd::LoadIconResource(dd::kDeviceIconResource)) &&
                         Write(folder + "/iid_dd_data_model.bin", IdentifierRecord(dd::kIidDDDataModel)) &&
                         Write(folder + "/iid_kernel_information.bin", IdentifierRecord(dd::kIidKernelInformation));
    if (!written) {
        std::fprintf(stderr, "resource_files: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
