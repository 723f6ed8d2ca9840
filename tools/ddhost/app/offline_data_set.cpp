#include "tools/ddhost/app/offline_data_set.h"

#include <memory>

#include "host/data_set_diff.h"
#include "host/method_services.h"

namespace dd::ddhost::app {

void OpenOffline(host::ReferenceHost& host, const host::DataSetFile& file) {
    host.RegisterCatalogue();
    host.methods().SetDeviceLink(std::make_shared<host::ScriptedDeviceLink>());
    host.methods().prompt = [](const std::string&) { return host::PromptAnswer::Continue; };
    for (const auto& [name, value] : file.values) host.values().Set(name, value);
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
