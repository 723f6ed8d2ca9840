#include "tools/ddhost/app/offline_data_set.h"

#include <memory>

#include "host/core/description_names.h"
#include "host/core/method_services.h"
#include "host/jobs/data_set_diff.h"

namespace dd::ddhost::app {

void OpenOffline(host::ReferenceHost& host, const host::DataSetFile& file) {
    host.RegisterCatalogue();
    host.methods().SetDeviceLink(std::make_shared<host::ScriptedDeviceLink>());
    host.methods().prompt = [](const std::string&) { return host::PromptAnswer::Continue; };
    for (const auto& [name, value] : file.values) host.values().Set(name, value);
    // A file uploaded from a device says it was online; its edits now are
    // offline, and the description's edit actions do offline what they do
    // (the tag follows the tag number only offline; online the device does it).
    // The file keeps what it says.
    host.values().Set(host::names::kIsOnline, 0);
}

void TakeEdit(host::DataSetFile& file, host::ReferenceHost& host, const host::EditResult& result) {
    if (!result.written) return;
    file.values[result.variable] = host.values().Get(result.variable);
    for (const auto& name : result.refreshed) file.values[name] = host.values().Get(name);
}

host::DataSetFile SavedDataSet(host::ReferenceHost& host, host::DataSetFile file) {
    file.hostLocal = host::HostLocalNames(host, file.values);
    return file;
}

}  // namespace dd::ddhost::app
