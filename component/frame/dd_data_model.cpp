/*
 * Serves the host in two phases that draw on the same name lists. The Init methods walk a list and
 * register a new object under each name, giving it nothing but its Id. The Compute methods later
 * take one name, look it up in a shared index and let the builder of that kind fill the object the
 * host passes in. Method bodies run through the same kind of lookup. A name missing from the lists
 * is therefore neither registered nor matched, even if a row for it exists.
 */
#include "component/frame/dd_data_model.h"

#include "component/builder/method_dispatch.h"
#include "component/builder/references.h"
#include "component/commands/command_builder.h"
#include "component/frame/catalogue.h"
#include "component/frame/name_index.h"
#include "component/menus/menu_builder.h"
#include "component/methods/method_builder.h"
#include "component/relations/relation_builder.h"
#include "component/variables/variable_builder.h"

namespace dd {
namespace {

// Pairs the names of each kind with the function that finds their row. The two relation indexes
// are built from vectors that are temporaries and die once the member is initialized, so NameIndex
// must not keep a view of the list it receives.
struct DispatchTables {
    NameIndex<VariableRow> variables{VariableNames(), FindVariableRow};
    NameIndex<CommandRow> commands{CommandNames(), FindCommandRow};
    NameIndex<MenuRow> menus{MenuNames(), FindMenuRow};
    NameIndex<MethodRow> methods{MethodNames(), FindMethodRow};
    NameIndex<RefreshRow> refreshRelations{RefreshNames(), FindRefreshRow};
    NameIndex<UnitRow> unitRelations{UnitNames(), FindUnitRow};
    NameIndex<ArrayRow> arrays{ArrayNames(), FindArrayRow};
    NameIndex<CollectionRow> collections{CollectionNames(), FindCollectionRow};

    // Picks one kind out of the mixed relation sequence and keeps the relative order. The vector
    // is new, but its elements are still views of the catalogue's text.
    static std::vector<std::string_view> RelationNamesOf(ItemKind kind) {
        std::vector<std::string_view> names;
        for (const auto& entry : RelationEntries()) {
            if (entry.kind == kind) names.push_back(entry.name);
        }
        return names;
    }
    static std::vector<std::string_view> RefreshNames() { return RelationNamesOf(ItemKind::RefreshRelation); }
    static std::vector<std::string_view> UnitNames() { return RelationNamesOf(ItemKind::UnitRelation); }
};

// The indexes are built on the first call and then shared, read-only, by every data model object.
// The language makes the initialization of a local static run once even when several threads
// arrive together.
const DispatchTables& Tables() {
    static const DispatchTables tables;
    return tables;
}

// Registration of one item: a new identifier, the list entry where the kind
// has one (the very same identifier object), a new item object with that Id,
// and its generic view added to the host's item collection.
template <class Object>
void RegisterItem(const IHostClasses& classes, IComponentModel& model, std::string_view name, ItemKind kind,
                  Ref<Object> (IHostClasses::*create)() const, IItemIdList* list) {
    // The identifier is made first because the list entry and the object must both hold it. The Id
    // is set before the item view is handed to the model's collection, so the collection never
    // receives an object without one.
    auto id = MakeItemId(classes, name, kind);
    if (list != nullptr) list->Add(id, 0, 0);
    auto object = (classes.*create)();
    Need(object, "new item object").SetId(id);
    auto item = object->AsItem();
    Need(item, "AsItem of a new item object");
    Need(model.Items(), "ComponentModel.Items").Add(std::move(item));
}

// One loop serves all kinds that have a plain name list: the caller supplies the kind and the
// matching factory as a pointer to member. Both must agree, since nothing here compares them.
// Leaving out the list means no list entry is made.
template <class Object, class Names>
void RegisterAll(const IHostClasses& classes, const Ref<IComponentModel>& model, const Names& names, ItemKind kind,
                 Ref<Object> (IHostClasses::*create)() const, IItemIdList* list = nullptr) {
    // Done before the loop, so the model is checked even when there are no names.
    auto& component = Need(model, "ComponentModel");
    for (const auto& name : names) {
        RegisterItem(classes, component, name, kind, create, list);
    }
}

// Runs the builder of a matched name on Obj; a name that matches nothing
// leaves Obj untouched and raises nothing.
template <class Row, class Object, class Builder>
Ref<Object> Compute(const NameIndex<Row>& index, const IHostClasses& classes, const Ref<IKernel>& kernel,
                    const Ref<IComponentModel>& model, const std::string& name, Ref<Object>& obj, Builder build) {
    // A name can be found and still have no row, hence both conditions. Obj is checked only inside
    // the branch, so an unmatched name returns even a null Obj as it came. On a match the builder
    // changes the object in place, and the returned reference is to that same object.
    const auto match = index.Find(name);
    if (match.found && match.row != nullptr) {
        const BuildContext context(kernel, model, classes);
        build(context, *match.row, Need(obj, "Obj"));
    }
    return obj;
}

}  // namespace

// Runs a body under a context the caller already has, which ExecuteMethodBody builds for the host.
// Lookup and body both use the local copy of the name, so they agree even if the caller's string
// changes while the method runs. Without a match, run and inAbort keep their values.
void DispatchMethodBody(const BuildContext& context, const std::string& name, Ref<IHostObject>& run, bool& inAbort) {
    const std::string copy = name;
    const auto match = Tables().methods.Find(copy);
    if (match.found && match.row != nullptr) {
        RunMethodBody(context, *match.row, copy, run, inAbort);
    }
}

// The test must read the member, because the parameter has been moved from by then. It lets every
// other method dereference classes_ without a check of its own.
DDDataModel::DDDataModel(Ref<IHostClasses> classes) : classes_(std::move(classes)) {
    if (!classes_) throw HostError("object not set: host class registry");
}

// Each call asks the host for another collection, and nothing is put into it here.
Ref<IKeyedCollection> DDDataModel::GetCompilerAttrs() { return classes_->NewKeyedCollection(); }

// The lists stay unnamed because variables get no list entry; the same holds for collections,
// menus, methods and arrays.
void DDDataModel::InitVariables(Component model, List, List) {
    RegisterAll(*classes_, model, VariableNames(), ItemKind::Variable, &IHostClasses::NewVariable);
}

// The model is checked ahead of the list, so it comes first when both are absent. RegisterAll
// checks it again, which does no harm.
void DDDataModel::InitCommands(Component model, List commandList, List) {
    Need(model, "ComponentModel");
    auto& list = Need(commandList, "CommandList");
    RegisterAll(*classes_, model, CommandNames(), ItemKind::Command, &IHostClasses::NewCommand, &list);
}

void DDDataModel::InitCollections(Component model, List, List) {
    RegisterAll(*classes_, model, CollectionNames(), ItemKind::Collection, &IHostClasses::NewCollection);
}

void DDDataModel::InitMenus(Component model, List, List) {
    RegisterAll(*classes_, model, MenuNames(), ItemKind::Menu, &IHostClasses::NewMenu);
}

// The description has no edit displays.
void DDDataModel::InitEditDisplays(Component, List, List) {}

void DDDataModel::InitMethods(Component model, List, List) {
    RegisterAll(*classes_, model, MethodNames(), ItemKind::Method, &IHostClasses::NewMethod);
}

// Walks the mixed sequence once instead of calling RegisterAll per kind, which would register all
// relations of one kind before the other and lose the catalogue's order. Whatever is not a refresh
// relation gets a unit relation object, so a third kind in the catalogue would need its own
// branch.
void DDDataModel::InitRelations(Component model, List, List relationList) {
    auto& component = Need(model, "ComponentModel");
    auto& list = Need(relationList, "RelationList");
    for (const auto& entry : RelationEntries()) {
        if (entry.kind == ItemKind::RefreshRelation) {
            RegisterItem(*classes_, component, entry.name, entry.kind, &IHostClasses::NewRefreshRelation, &list);
        } else {
            RegisterItem(*classes_, component, entry.name, entry.kind, &IHostClasses::NewUnitRelation, &list);
        }
    }
}

void DDDataModel::InitArrays(Component model, List, List) {
    RegisterAll(*classes_, model, ArrayNames(), ItemKind::Array, &IHostClasses::NewArray);
}

Ref<IArray> DDDataModel::ComputeArrayAttrs(Kernel kernel, Component model, const std::string& name, Ref<IArray>& obj) {
    return Compute(Tables().arrays, *classes_, kernel, model, name, obj, BuildArray);
}

Ref<ICommand> DDDataModel::ComputeCmdAttrs(Kernel kernel, Component model, const std::string& name,
                                           Ref<ICommand>& obj) {
    return Compute(Tables().commands, *classes_, kernel, model, name, obj, BuildCommand);
}

Ref<ICollection> DDDataModel::ComputeCollectionAttrs(Kernel kernel, Component model, const std::string& name,
                                                     Ref<ICollection>& obj) {
    return Compute(Tables().collections, *classes_, kernel, model, name, obj, BuildCollection);
}

// With no edit displays registered there is nothing to look up, so Obj goes back as it came.
Ref<IHostObject> DDDataModel::ComputeEditDisplayAttrs(Kernel, Component, const std::string&, Ref<IHostObject>& obj) {
    return obj;
}

Ref<IMenu> DDDataModel::ComputeMenuAttrs(Kernel kernel, Component model, const std::string& name, Ref<IMenu>& obj) {
    return Compute(Tables().menus, *classes_, kernel, model, name, obj, BuildMenu);
}

Ref<IMethod> DDDataModel::ComputeMethodAttrs(Kernel kernel, Component model, const std::string& name,
                                             Ref<IMethod>& obj) {
    return Compute(Tables().methods, *classes_, kernel, model, name, obj, WriteMethodAttributes);
}

Ref<IRefreshRelation> DDDataModel::ComputeRefreshSpecifier(Kernel kernel, Component model, const std::string& name,
                                                           Ref<IRefreshRelation>& obj) {
    return Compute(Tables().refreshRelations, *classes_, kernel, model, name, obj, BuildRefreshRelation);
}

Ref<IUnitRelation> DDDataModel::ComputeUnitSpecifier(Kernel kernel, Component model, const std::string& name,
                                                     Ref<IUnitRelation>& obj) {
    return Compute(Tables().unitRelations, *classes_, kernel, model, name, obj, BuildUnitRelation);
}

Ref<IVariable> DDDataModel::ComputeVarAttrs(Kernel kernel, Component model, const std::string& name,
                                            Ref<IVariable>& obj) {
    return Compute(Tables().variables, *classes_, kernel, model, name, obj, WriteVariableAttributes);
}

Ref<IHostObject> DDDataModel::ComputeWriteAsOneSpecifier(Kernel, Component, const std::string&, Ref<IHostObject>& obj) {
    return obj;
}

// Obj is handed on as the run object, and both it and inAbort are references the method body can
// change for the host.
void DDDataModel::ExecuteMethodBody(Kernel kernel, Component model, const std::string& name, Ref<IHostObject>& obj,
                                    bool& inAbort) {
    const BuildContext context(kernel, model, *classes_);
    DispatchMethodBody(context, name, obj, inAbort);
}

// Validity requests return the Valid flag of Obj after the validity builder
// ran, or as it was when no name matched.
bool DDDataModel::ComputeMethodValidity(Kernel, Component, const std::string&, Ref<IMethod>& obj) {
    // Every method's validity is unconditional: its validity builder writes
    // nothing.
    return Need(obj, "Obj").Valid();
}

// Runs the complete attribute builder, not one limited to the type, so the other attributes of Obj
// are written as well.
Ref<IVariable> DDDataModel::ComputeVarType(Kernel kernel, Component model, const std::string& name,
                                           Ref<IVariable>& obj) {
    return ComputeVarAttrs(std::move(kernel), std::move(model), name, obj);
}

// The value Compute returns can be dropped because the builder works on the object behind obj. Obj
// is needed here even when no name matches, since the flag is read from it in either case.
bool DDDataModel::ComputeVarValidity(Kernel kernel, Component model, const std::string& name, Ref<IVariable>& obj) {
    Compute(Tables().variables, *classes_, kernel, model, name, obj, WriteVariableValidity);
    return Need(obj, "Obj").Valid();
}

}  // namespace dd
