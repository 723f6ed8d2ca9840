// A data set file as a user may hand it over: reading and checking any text
// ends in a data set the description accepts or in DataSetFileError.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/component_pin.h"
#include "host/core/reference_host.h"
#include "host/jobs/data_set_file.h"
#include "host/jobs/download.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PinComponent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    dd::host::DataSetFile file;
    try {
        file = dd::host::ParseDataSetFile(text);
    } catch (const dd::host::DataSetFileError&) {
        return 0;
    }
    // The check runs on a host of its own, as each ddhost command has.
    static const std::string component = dd::host::LoadedComponent::DefaultPath();
    dd::host::ReferenceHost host(component);
    host.RegisterCatalogue();
    try {
        dd::host::LoadDataSet(host, file);
    } catch (const dd::host::DataSetFileError&) {
    }
    return 0;
}
