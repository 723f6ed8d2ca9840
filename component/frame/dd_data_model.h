/*
 * Declares the object that answers the host's requests by item name. The host first calls the Init
 * methods to have items registered in its model, then asks for the attributes of single items. A
 * Compute call for attributes takes the object by reference, changes it in place and returns it
 * too, so both routes lead to the same object. Calls leave no trace in the class itself, whose
 * state is set at construction.
 */
#pragma once

#include "component/frame/server_lifetime.h"
#include "model/server_interfaces.h"

namespace dd {

// The public class through which the host reaches everything the
// description contains: registration, attribute computation and method
// execution. It holds no data of its own besides the host's class registry.
class DDDataModel final : public IDDDataModel {
public:
    // Throws HostError when the registry is null, so no object exists without one.
    explicit DDDataModel(Ref<IHostClasses> classes);

    Ref<IKeyedCollection> GetCompilerAttrs() override;
    // The Init methods share one parameter list, but commandList is used only by InitCommands and
    // relationList only by InitRelations.
    void InitVariables(Component model, List commandList, List relationList) override;
    void InitCommands(Component model, List commandList, List relationList) override;
    void InitCollections(Component model, List commandList, List relationList) override;
    void InitMenus(Component model, List commandList, List relationList) override;
    // Registers nothing.
    void InitEditDisplays(Component model, List commandList, List relationList) override;
    void InitMethods(Component model, List commandList, List relationList) override;
    void InitRelations(Component model, List commandList, List relationList) override;
    void InitArrays(Component model, List commandList, List relationList) override;
    Ref<IArray> ComputeArrayAttrs(Kernel kernel, Component model, const std::string& name,
                                  Ref<IArray>& obj) override;
    Ref<ICommand> ComputeCmdAttrs(Kernel kernel, Component model, const std::string& name,
                                  Ref<ICommand>& obj) override;
    Ref<ICollection> ComputeCollectionAttrs(Kernel kernel, Component model, const std::string& name,
                                            Ref<ICollection>& obj) override;
    Ref<IHostObject> ComputeEditDisplayAttrs(Kernel kernel, Component model, const std::string& name,
                                             Ref<IHostObject>& obj) override;
    Ref<IMenu> ComputeMenuAttrs(Kernel kernel, Component model, const std::string& name, Ref<IMenu>& obj) override;
    Ref<IMethod> ComputeMethodAttrs(Kernel kernel, Component model, const std::string& name,
                                    Ref<IMethod>& obj) override;
    Ref<IRefreshRelation> ComputeRefreshSpecifier(Kernel kernel, Component model, const std::string& name,
                                                  Ref<IRefreshRelation>& obj) override;
    Ref<IUnitRelation> ComputeUnitSpecifier(Kernel kernel, Component model, const std::string& name,
                                            Ref<IUnitRelation>& obj) override;
    Ref<IVariable> ComputeVarAttrs(Kernel kernel, Component model, const std::string& name,
                                   Ref<IVariable>& obj) override;
    // Returns obj unchanged for any name.
    Ref<IHostObject> ComputeWriteAsOneSpecifier(Kernel kernel, Component model, const std::string& name,
                                                Ref<IHostObject>& obj) override;
    // An unknown name runs nothing and leaves obj and inAbort as they were.
    void ExecuteMethodBody(Kernel kernel, Component model, const std::string& name, Ref<IHostObject>& obj,
                           bool& inAbort) override;
    // Only reads the flag already in obj, whereas ComputeVarValidity first lets a builder set it.
    bool ComputeMethodValidity(Kernel kernel, Component model, const std::string& name, Ref<IMethod>& obj) override;
    Ref<IVariable> ComputeVarType(Kernel kernel, Component model, const std::string& name,
                                  Ref<IVariable>& obj) override;
    bool ComputeVarValidity(Kernel kernel, Component model, const std::string& name, Ref<IVariable>& obj) override;

private:
    // Not null once the constructor has finished, and not reassigned afterwards.
    Ref<IHostClasses> classes_;
    // Has no use in the methods; what counts is its construction and destruction with this object.
    // If the constructor throws, this member has already been built and is destroyed again.
    LiveObject live_;
};

}  // namespace dd
