#pragma once

// The languages the description has texts in: "en" and every language tag
// ("|de|") of the labels of its menus and variables.

#include <string>
#include <vector>

namespace dd::host {

class ReferenceHost;

// Sorted, "en" always among them. The host must have registered the
// catalogue.
std::vector<std::string> DescriptionLanguages(ReferenceHost& host);

}  // namespace dd::host
