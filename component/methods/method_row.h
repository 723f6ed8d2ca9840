#pragma once

// One row of the method table: what the attribute builder writes and which
// body a run executes.

#include <cstdint>
#include <string_view>

namespace dd {

class MethodRun;

// The three kinds of attribute builder.
enum class MethodAttributes {
    Nothing,             // the host's own values stand
    Label,               // the label only
    LabelHelpClassFlag,  // the label, the help where there is one, the class flags
};

using MethodBody = void (*)(MethodRun& run);

struct MethodRow {
    std::string_view name;
    MethodAttributes attributes;
    std::string_view label;
    std::string_view help;   // written only when not empty
    std::int32_t classFlag;  // the one flag set true after all are cleared; -1 for none
    MethodBody body;
};

}  // namespace dd
