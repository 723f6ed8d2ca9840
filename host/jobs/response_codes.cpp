/*
 * Looks up what a response code means by computing the listed commands one by one until one with
 * the given number lists the code, then picks the language.
 */
#include "host/jobs/response_codes.h"

#include "host/core/reference_host.h"
#include "host/jobs/multilingual_text.h"

namespace dd::host {

std::string ResponseCodeText(ReferenceHost& host, std::int32_t command, std::int32_t code, std::string_view language) {
    return std::string(TextInLanguage(ResponseCodeDescription(host, command, code), language));
}

std::string ResponseCodeDescription(ReferenceHost& host, std::int32_t command, std::int32_t code) {
    for (const auto& entry : host.commandList().entries) {
        const auto described = host.ComputeCommand(entry.id->Name());
        // Another entry may carry the same number, so a command without codes, or without this
        // one, does not end the search.
        if (described->number != command || !described->responseCodes) continue;
        const auto& list = static_cast<const HostResponseCodeList&>(*described->responseCodes);
        for (const auto& listed : list.codes) {
            const auto& response = static_cast<const HostResponseCode&>(*listed);
            if (response.code == code) return response.description;
        }
    }
    return "";
}

}  // namespace dd::host
