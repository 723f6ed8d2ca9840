#pragma once

#include <string>
#include <string_view>

#include "model/host_classes.h"
#include "model/host_error.h"

namespace dd {

// What every builder works on: the host's kernel and component model for
// this one request, and the host's class registry for the objects it makes.
// The host may pass null for an object a builder never touches; a builder
// that needs it gets an error, never undefined behaviour.
class BuildContext {
public:
    BuildContext(Ref<IKernel> kernel, Ref<IComponentModel> model, const IHostClasses& classes)
        : kernel_(std::move(kernel)), model_(std::move(model)), classes_(classes) {}

    IKernel& kernel() const { return Need(kernel_, "Kernel"); }
    IComponentModel& model() const { return Need(model_, "ComponentModel"); }
    const IHostClasses& classes() const { return classes_; }
    const Ref<IKernel>& kernelRef() const { return kernel_; }
    const Ref<IComponentModel>& modelRef() const { return model_; }

    // A text of the tables as the host's operations take it, in a buffer
    // this request reuses: one argument at a time, to be passed straight
    // to the host, which copies what it keeps.
    const std::string& Argument(std::string_view text) const {
        argument_.assign(text);
        return argument_;
    }

private:
    Ref<IKernel> kernel_;
    Ref<IComponentModel> model_;
    const IHostClasses& classes_;
    mutable std::string argument_;
};

}  // namespace dd
