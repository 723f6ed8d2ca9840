#pragma once

// The page's JSON of what the host shows: a menu tree with the variables in
// it (value, text, unit, what the page may offer), one variable, a range.

#include <cstdint>
#include <map>
#include <string>

#include "host/core/reference_host.h"
#include "host/jobs/menu_tree.h"
#include "host/jobs/value_text.h"
#include "tools/ddhost/app/json_values.h"

namespace dd::ddhost::serve {

// The variable's type descriptor, when the component gave it one.
const host::HostVarType* TypeOf(const host::HostVariable& variable);

// "en" for a request that names no language.
std::string LanguageOrEnglish(const std::string& language);

// The bounds of a range in their order.
Json VariantRange(const std::map<std::int32_t, Variant>& bounds);

class TreeWriter {
public:
    TreeWriter(host::ReferenceHost& host, const std::string& language);

    // A menu with its entries (variables that are not valid now, and
    // references to nothing, left out), a variable, a method.
    Json Node(const host::MenuNode& node);
    // One variable as the page shows it, under `label`.
    Json Variable(const std::string& name, const host::HostVariable& variable, const std::string& label);

    host::ValuePresenter& presenter() { return values_; }

private:
    host::ReferenceHost& host_;
    host::ValuePresenter values_;
};

}  // namespace dd::ddhost::serve
