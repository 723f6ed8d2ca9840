/*
 * Finds a method's table row by name and uses it in two separate ways: to write the label, help
 * and class flags onto the host's method object, or to run the row's body with a fresh MethodRun.
 * Both uses take the row by reference, so a caller has to handle a null lookup result first.
 */
#include "component/methods/method_builder.h"

#include "component/methods/method_run.h"
#include "component/methods/method_table.h"

namespace dd {

const MethodRow* FindMethodRow(std::string_view name) {
    for (const auto& row : MethodTable()) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

void WriteMethodAttributes(const BuildContext& context, const MethodRow& row, IMethod& method) {
    switch (row.attributes) {
        case MethodAttributes::Nothing:
            return;
        case MethodAttributes::Label:
            method.SetLabel(context.Argument(row.label));
            return;
        case MethodAttributes::LabelHelpClassFlag: {
            method.SetLabel(context.Argument(row.label));
            if (!row.help.empty()) method.SetHelp(context.Argument(row.help));
            const auto flags = method.ClassFlags();
            Need(flags, "IMethod.ClassFlags");
            // The flags are cleared first so that the row's own flag is the one left set, whatever
            // the host's object held before.
            for (std::int32_t index = 0; index < kMethodClassFlagCount; ++index) flags->Set(index, false);
            flags->Set(row.classFlag, true);
            return;
        }
    }
}

void RunMethodBody(const BuildContext& context, const MethodRow& row, const std::string& name, Ref<IHostObject>& run,
                   bool& inAbort) {
    MethodRun methodRun(context, name, run, inAbort);
    row.body(methodRun);
}

}  // namespace dd
