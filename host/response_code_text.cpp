/*
 * Finds the English text for a response code by computing the model's commands one after another
 * until one has the wanted number and lists the code. The lookup costs one command computation for
 * each name tried.
 */
#include "host/response_code_text.h"

#include <vector>

#include "host/multilingual_text.h"
#include "host/reference_host.h"

namespace dd::host {

std::string ResponseCodeText(ReferenceHost& host, std::int32_t command, std::int32_t code) {
    std::vector<std::string> commands;
    for (const auto& item : host.model()->items->items) {
        if (item->Id() && item->Id()->Kind() == ItemKind::Command) commands.push_back(item->Id()->Name());
    }
    for (const auto& name : commands) {
        const auto described = host.ComputeCommand(name);
        // A command with the right number but without the code does not end the search; a later
        // one with the same number may still supply it.
        if (described->number != command || !described->responseCodes) continue;
        const auto& list = static_cast<const HostResponseCodeList&>(*described->responseCodes);
        for (const auto& entry : list.codes) {
            const auto& response = static_cast<const HostResponseCode&>(*entry);
            if (response.code == code) return std::string(TextInLanguage(response.description, "en"));
        }
    }
    return "";
}

}  // namespace dd::host
