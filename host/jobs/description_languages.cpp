#include "host/jobs/description_languages.h"

#include <set>

#include "host/core/reference_host.h"
#include "model/host_error.h"

namespace dd::host {
namespace {

// Every "|xx|" tag of a text, two lower-case letters between bars.
void AddTags(const std::optional<std::string>& text, std::set<std::string>& languages) {
    if (!text) return;
    const std::string& s = *text;
    auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    for (std::size_t i = 0; i + 3 < s.size(); ++i) {
        if (s[i] == '|' && lower(s[i + 1]) && lower(s[i + 2]) && s[i + 3] == '|') {
            languages.insert(s.substr(i + 1, 2));
        }
    }
}

}  // namespace

std::vector<std::string> DescriptionLanguages(ReferenceHost& host) {
    std::set<std::string> languages{"en"};
    for (const auto& item : host.model()->items->items) {
        const auto id = item->Id();
        if (!id) continue;
        if (id->Kind() == ItemKind::Menu) AddTags(host.ComputeMenu(id->Name())->label, languages);
        if (id->Kind() != ItemKind::Variable) continue;
        // A variable spoilt by a value it cannot compute from (a data set's
        // text where a number belongs) names no language; the others do.
        try {
            AddTags(host.ComputeVariable(id->Name())->label, languages);
        } catch (const HostError&) {
        }
    }
    return {languages.begin(), languages.end()};
}

}  // namespace dd::host
