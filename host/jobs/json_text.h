#pragma once

// JSON as text, for files and for what ddhost prints. A device's texts are
// bytes and need not be UTF-8 (a device name typed on its local display in
// another code page); JSON text must be. A byte that is not part of a UTF-8
// character is written as U+FFFD (the replacement character) instead of
// failing the whole job, and the callers say which values were so written.

#include <string>

#include "base/utf8.h"

namespace dd::host {

template <class JsonType>
std::string JsonText(const JsonType& json, int indent = -1) {
    return json.dump(indent, ' ', false, JsonType::error_handler_t::replace);
}

}  // namespace dd::host
