/*
 * Connects a loaded component's data model to the host's own objects: its catalogue is registered
 * into an item collection, and from then on attributes are computed, references resolved and
 * methods run through one kernel and one model. While the component computes, it calls back into
 * the kernel, which finds items by name and kind, prepares variables on first hand-out and
 * resolves arrays and collections. Results are kept either per host or in a SharedComputations
 * that several hosts join; the collection's generation and the trace decide which. A catalogue has
 * to be registered before anything can be found, and before a host can share.
 */
#include "host/core/reference_host.h"

#include <cstddef>
#include <limits>
#include <thread>

#include "host/core/command_layout.h"
#include "host/core/registered_variable.h"
#include "model/host_call_names.h"
#include "model/host_error.h"

namespace dd::host {

// ---- item collection ----

void HostItemCollection::Add(Ref<IDDItem> item) {
    // Refused before the trace and the index are touched, so a failed Add leaves the collection as
    // it was.
    if (!item) throw HostError("item collection: cannot add nothing");
    auto id = item->Id();
    if (id) {
        Trace(HostCall<IItemCollection>::Add, id);
    } else {
        Trace(HostCall<IItemCollection>::Add, "<no id>");
    }
    if (id) {
        // An adopted index is another collection's too: this one's own from now on.
        auto index = byId_.use_count() == 1 ? std::const_pointer_cast<Index>(byId_) : std::make_shared<Index>(*byId_);
        (*index)[{InternedName(IdName(*id).get()), static_cast<int>(id->Kind())}] = items.size();
        byId_ = std::move(index);
    }
    items.push_back(std::move(item));
    // Kept results are tied to this number: Reusing drops the host's own when it has moved, and
    // Sharing turns false when it no longer equals the one the sharing hosts agreed on.
    ++generation_;
}

void HostItemCollection::Adopt(const HostItemCollection& source, std::vector<Ref<IDDItem>> adopted) {
    // The index taken from the source maps names to positions, so the adopted items must stand in
    // the source's order, one for one. Only the number is checked here; the order is the caller's
    // duty.
    if (adopted.size() != source.items.size()) throw HostError("item collection: adopted items differ in number");
    items = std::move(adopted);
    byId_ = source.byId_;
    // Taking the generation as well lets hosts that adopted the same catalogue pass the comparison
    // in ShareComputations.
    generation_ = source.generation_;
}

Ref<IDDItem> HostItemCollection::Item(const Ref<IItemId>& id) const {
    if (!id) throw HostError("item collection: no identifier given");
    return Find(IdName(*id).get(), id->Kind());
}

Ref<IDDItem> HostItemCollection::Find(const std::string& name, ItemKind kind) const {
    const auto registered = FindRegistered(name, kind);
    return registered ? registered->item : nullptr;
}

// Gives the position along with the item, because preparations and resolved references are
// recorded by position and not by name.
std::optional<HostItemCollection::Registered> HostItemCollection::FindRegistered(const std::string& name,
                                                                                 ItemKind kind) const {
    const auto position = PositionOf(name, kind);
    if (!position) return std::nullopt;
    return Registered{items[*position], *position};
}

std::optional<std::size_t> HostItemCollection::PositionOf(const std::string& name, ItemKind kind) const {
    const auto it = byId_->find(std::pair<std::string_view, int>(name, static_cast<int>(kind)));
    if (it == byId_->end()) return std::nullopt;
    return it->second;
}

// ---- component model ----

ReferenceComponentModel::ReferenceComponentModel(std::shared_ptr<CallTrace> trace)
    : Traced(trace),
      items(std::make_shared<HostItemCollection>(trace)),
      diagnostics(std::make_shared<HostDiagnostics>(trace)) {}

Ref<IMethodServices> ReferenceComponentModel::GetMethodServices(const Ref<IHostObject>& run, const std::string& name) {
    Trace(HostCall<IComponentModel>::GetMethodServices, name);
    // The factory is set by the ReferenceHost constructor; a model used without one can hold items
    // and diagnostics but cannot run methods that ask for services.
    if (!servicesFactory) throw HostError("this host offers no method services");
    return servicesFactory(run, name);
}

// ---- kernel ----

Ref<IVariable> ReferenceKernel::GetVariable(const Ref<IItemId>& id) {
    if (!id) throw HostError("kernel: GetVariable without an identifier");
    Trace(HostCall<IKernel>::GetVariable, id);
    const IdName named(*id);
    const auto& name = named.get();
    // A withheld name is answered like an unregistered one, and before the lookup, so that asking
    // for it prepares nothing and notes no hand-out.
    if (host_.Withheld(name)) return nullptr;
    const auto registered = host_.model()->items->FindRegistered(name, ItemKind::Variable);
    if (!registered) return nullptr;
    auto variable = registered->item->AsVariable();
    // The component gets the registered object itself, so its attributes must be filled in before
    // it is returned. The same call also notes the hand-out for a computation that is being
    // recorded.
    host_.PrepareRegisteredVariable(name, registered->position, variable);
    return variable;
}

Ref<IArray> ReferenceKernel::GetArray(const Ref<IItemId>& id) {
    if (!id) throw HostError("kernel: GetArray without an identifier");
    Trace(HostCall<IKernel>::GetArray, id);
    auto array = host_.ResolveArray(IdName(*id).get());
    return array;
}

Ref<ICollection> ReferenceKernel::GetCollection(const Ref<IItemId>& id) {
    if (!id) throw HostError("kernel: GetCollection without an identifier");
    Trace(HostCall<IKernel>::GetCollection, id);
    return host_.ResolveCollection(IdName(*id).get());
}

Ref<IMethod> ReferenceKernel::GetMethod(const Ref<IItemId>& id) {
    if (!id) throw HostError("kernel: GetMethod without an identifier");
    Trace(HostCall<IKernel>::GetMethod, id);
    auto item = host_.model()->items->Find(IdName(*id).get(), ItemKind::Method);
    return item ? item->AsMethod() : nullptr;
}

// The array passed in serves only for its identifier: the elements come from resolving that name
// again, so they follow the current values even when the caller holds an older array object.
Ref<IDDItem> ReferenceKernel::GetElement(const Ref<IArray>& array, const Variant& index) {
    if (!array || !array->Id()) throw HostError("kernel: GetElement without an array");
    Trace(HostCall<IKernel>::GetElement, array->Id(), index);
    const auto wanted = index.Numeric();
    if (!wanted) return nullptr;
    const auto* current = host_.ResolveArrayElements(IdName(*array->Id()).get());
    if (!current) return nullptr;
    // Element indices are whole numbers: 2.0 finds element 2, 2.5 none.
    const double number = *wanted;
    // The range test comes before the cast because converting a double outside the 32-bit range is
    // undefined: 3e9 stops here. It is written as a negation so that NaN, for which both
    // comparisons are false, is turned away as well.
    if (!(number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max()) ||
        number != static_cast<double>(static_cast<std::int32_t>(number))) {
        return nullptr;
    }
    const auto found = current->elements.find(static_cast<std::int32_t>(number));
    // An element can exist and still give null: its reference may be empty or name an item that is
    // not registered.
    return found == current->elements.end() ? nullptr : host_.RegisteredAt(found->second);
}

Ref<IDDItem> ReferenceKernel::GetMember(const Ref<ICollection>& collection, const Variant& name) {
    if (!collection || !collection->Id()) throw HostError("kernel: GetMember without a collection");
    Trace(HostCall<IKernel>::GetMember, collection->Id(), name);
    // Members go by name only, so a number is not converted to text but finds nothing.
    if (!name.IsString()) return nullptr;
    const auto* current = host_.ResolveCollectionMembers(IdName(*collection->Id()).get());
    if (!current) return nullptr;
    const auto found = current->members.find(name.AsString());
    return found == current->members.end() ? nullptr : host_.RegisteredAt(found->second);
}

// ---- host ----

ReferenceHost::ReferenceHost(const std::string& componentPath)
    : component_(std::make_shared<LoadedComponent>(componentPath)),
      trace_(std::make_shared<CallTrace>()),
      values_(std::make_shared<DataSet>()),
      classes_(std::make_shared<ReferenceHostClasses>(trace_, values_)),
      model_(std::make_shared<ReferenceComponentModel>(trace_)),
      methods_(std::make_shared<MethodSession>(trace_, values_, model_->items)),
      commandList_(std::make_shared<HostItemIdList>(trace_)),
      relationList_(std::make_shared<HostItemIdList>(trace_)) {
    // The kernel keeps a reference to this host, so it is made in the body, once the members it
    // reaches through that reference exist.
    kernel_ = std::make_shared<ReferenceKernel>(trace_, *this);
    // The lambda holds the session and not the host. The session in turn holds the item collection
    // and not the model, so model and session do not keep each other alive. The run object is
    // ignored: each call opens a new services object by method name.
    model_->servicesFactory = [methods = methods_](const Ref<IHostObject>&, const std::string& name) {
        return methods->Open(name);
    };
    dataModel_ = component_->CreateDataModel(classes_);
}

ReferenceHost::~ReferenceHost() {
    // Release every object the component made before the library goes.
    dataModel_.reset();
    kernel_.reset();
    model_.reset();
    methods_.reset();
    commandList_.reset();
    relationList_.reset();
}

Ref<IKernelInformation> ReferenceHost::NewKernelInformation() const {
    return component_->CreateKernelInformation(classes_);
}

// Items get their positions in the order they are added, so the order of these calls shapes the
// positions that preparations and resolved references rely on.
void ReferenceHost::RegisterCatalogue() {
    dataModel_->InitVariables(model_, commandList_, relationList_);
    dataModel_->InitCommands(model_, commandList_, relationList_);
    dataModel_->InitCollections(model_, commandList_, relationList_);
    dataModel_->InitMenus(model_, commandList_, relationList_);
    dataModel_->InitEditDisplays(model_, commandList_, relationList_);
    dataModel_->InitMethods(model_, commandList_, relationList_);
    dataModel_->InitRelations(model_, commandList_, relationList_);
    dataModel_->InitArrays(model_, commandList_, relationList_);
}

void ReferenceHost::RegisterCatalogue(std::shared_ptr<SharedComputations> shared) {
    if (!shared) throw HostError("no computations to share");
    // Adopt replaces the whole item list, which would discard items already registered and leave
    // positions recorded for them pointing at others.
    if (!model_->items->items.empty()) throw HostError("this host's catalogue is registered already");
    if (!shared->catalogue) {
        // The first host to come along builds a separate host that does nothing but hold the
        // registered catalogue; the first host then adopts from it just as later ones do. It lives
        // as long as the shared computations.
        auto catalogue = std::make_shared<ReferenceHost>(component_->path());
        catalogue->RegisterCatalogue();
        std::vector<std::string> variables;
        for (const auto& item : catalogue->model_->items->items) {
            // Only variables have values, so the places list their names alone, in order of
            // registration. These places are therefore not positions in the item collection: with
            // a menu between two variables, the second variable has place 1 but position 2.
            if (const auto id = item->Id(); id && id->Kind() == ItemKind::Variable) variables.push_back(id->Name());
        }
        shared->places = std::make_shared<const ValuePlaces>(std::move(variables));
        // Set last, so that a registration that throws leaves no half-filled catalogue behind and
        // the next host starts over.
        shared->catalogue = std::move(catalogue);
    }
    const ReferenceHost& source = *shared->catalogue;
    if (source.component_->path() != component_->path()) {
        throw HostError("hosts of different catalogues cannot share their computations");
    }
    {
        // Giving identifiers to the adopted arrays and collections is the host's own work and does
        // not belong in the trace of what the component calls.
        CallTrace::Pause pause(*trace_);
        std::vector<Ref<IDDItem>> adopted;
        adopted.reserve(source.model_->items->items.size());
        for (const auto& item : source.model_->items->items) adopted.push_back(Adopted(item));
        model_->items->Adopt(*source.model_->items, std::move(adopted));
    }
    commandList_ = source.commandList_;
    relationList_ = source.relationList_;
    values_->TakePlaces(shared->places);
    // Has to follow Adopt: sharing is refused for an empty collection, and the generation compared
    // there is the one Adopt has just copied.
    ShareComputations(std::move(shared));
}

// A registered item of the catalogue taken, as this host holds it: a
// variable of its own values, an array or collection of its own (built into
// when resolved), any other item itself.
Ref<IDDItem> ReferenceHost::Adopted(const Ref<IDDItem>& registered) const {
    const auto id = registered->Id();
    if (!id) return registered;
    switch (id->Kind()) {
        case ItemKind::Variable: {
            auto variable = std::dynamic_pointer_cast<HostVariable>(registered);
            if (!variable) throw HostError("a registered variable of another host's making cannot be taken");
            // Ties the registered variable to this host's trace and data set, so hosts with
            // different values can hold the same catalogue.
            return std::make_shared<RegisteredVariable>(trace_, values_, std::move(variable));
        }
        case ItemKind::Array: {
            // Starts empty with the registered identifier. Handing out the source's object would
            // let one host's resolving change the elements another host sees.
            auto array = std::make_shared<HostArray>(trace_);
            array->SetId(id);
            return array;
        }
        case ItemKind::Collection: {
            auto collection = std::make_shared<HostCollection>(trace_);
            collection->SetId(id);
            return collection;
        }
        default:
            return registered;
    }
}

void ReferenceHost::RunMethod(const std::string& name, bool inAbort) {
    Ref<IHostObject> run = std::make_shared<HostMethodRun>(name);
    dataModel_->ExecuteMethodBody(kernel_, model_, name, run, inAbort);
}

Ref<IItemId> ReferenceHost::MakeId(const std::string& name, ItemKind kind) const {
    CallTrace::Pause pause(*trace_);
    auto id = classes_->NewItemId();
    id->Init(name, kind);
    return id;
}

Ref<IItemId> ReferenceHost::RegisteredId(const std::string& name, ItemKind kind) const {
    auto item = model_->items->Find(name, kind);
    // A name that is not registered still gets an identifier, so the New and Compute functions
    // also work for names outside the catalogue.
    return item ? item->Id() : MakeId(name, kind);
}

namespace {
template <class Object>
std::shared_ptr<Object> Fresh(const ReferenceHost& host, std::shared_ptr<Object> object, const std::string& name,
                              ItemKind kind) {
    // The const_cast is there because trace() is not const, while the New functions calling this
    // are.
    CallTrace::Pause pause(const_cast<ReferenceHost&>(host).trace());
    object->SetId(host.RegisteredId(name, kind));
    return object;
}
}  // namespace

std::shared_ptr<HostVariable> ReferenceHost::NewVariable(const std::string& name) const {
    return Fresh(*this, std::make_shared<HostVariable>(trace_, values_), name, ItemKind::Variable);
}
std::shared_ptr<HostCommand> ReferenceHost::NewCommand(const std::string& name) const {
    return Fresh(*this, std::make_shared<HostCommand>(trace_), name, ItemKind::Command);
}
std::shared_ptr<HostMenu> ReferenceHost::NewMenu(const std::string& name) const {
    return Fresh(*this, std::make_shared<HostMenu>(trace_), name, ItemKind::Menu);
}
std::shared_ptr<HostMethod> ReferenceHost::NewMethod(const std::string& name) const {
    return Fresh(*this, std::make_shared<HostMethod>(trace_), name, ItemKind::Method);
}
std::shared_ptr<HostRefreshRelation> ReferenceHost::NewRefreshRelation(const std::string& name) const {
    return Fresh(*this, std::make_shared<HostRefreshRelation>(trace_), name, ItemKind::RefreshRelation);
}
std::shared_ptr<HostUnitRelation> ReferenceHost::NewUnitRelation(const std::string& name) const {
    return Fresh(*this, std::make_shared<HostUnitRelation>(trace_), name, ItemKind::UnitRelation);
}
std::shared_ptr<HostArray> ReferenceHost::NewArray(const std::string& name) const {
    return Fresh(*this, std::make_shared<HostArray>(trace_), name, ItemKind::Array);
}
std::shared_ptr<HostCollection> ReferenceHost::NewCollection(const std::string& name) const {
    return Fresh(*this, std::make_shared<HostCollection>(trace_), name, ItemKind::Collection);
}

// Computes into a fresh object, leaving the registered variable's attributes alone; nothing is
// kept, so each call computes again. The component sees the object through its interface, while
// the caller gets the concrete type with its fields. The other Compute functions follow the same
// pattern.
std::shared_ptr<HostVariable> ReferenceHost::ComputeVariable(const std::string& name) {
    auto object = NewVariable(name);
    Ref<IVariable> obj = object;
    dataModel_->ComputeVarAttrs(kernel_, model_, name, obj);
    return object;
}

bool ReferenceHost::ComputeVariableValidity(const std::string& name) {
    Ref<IVariable> obj = NewVariable(name);
    // Only the answer counts here; the variable that the component may have written to is dropped
    // on return.
    return dataModel_->ComputeVarValidity(kernel_, model_, name, obj);
}

std::shared_ptr<HostCommand> ReferenceHost::ComputeCommand(const std::string& name) {
    auto object = NewCommand(name);
    Ref<ICommand> obj = object;
    dataModel_->ComputeCmdAttrs(kernel_, model_, name, obj);
    return object;
}

std::shared_ptr<HostMenu> ReferenceHost::ComputeMenu(const std::string& name) {
    auto object = NewMenu(name);
    Ref<IMenu> obj = object;
    dataModel_->ComputeMenuAttrs(kernel_, model_, name, obj);
    return object;
}

std::shared_ptr<HostMethod> ReferenceHost::ComputeMethod(const std::string& name) {
    auto object = NewMethod(name);
    Ref<IMethod> obj = object;
    dataModel_->ComputeMethodAttrs(kernel_, model_, name, obj);
    return object;
}

bool ReferenceHost::ComputeMethodValidity(const std::string& name) {
    Ref<IMethod> obj = NewMethod(name);
    return dataModel_->ComputeMethodValidity(kernel_, model_, name, obj);
}

std::shared_ptr<HostRefreshRelation> ReferenceHost::ComputeRefreshRelation(const std::string& name) {
    auto object = NewRefreshRelation(name);
    Ref<IRefreshRelation> obj = object;
    dataModel_->ComputeRefreshSpecifier(kernel_, model_, name, obj);
    return object;
}

std::shared_ptr<HostUnitRelation> ReferenceHost::ComputeUnitRelation(const std::string& name) {
    auto object = NewUnitRelation(name);
    Ref<IUnitRelation> obj = object;
    dataModel_->ComputeUnitSpecifier(kernel_, model_, name, obj);
    return object;
}

std::shared_ptr<HostArray> ReferenceHost::ComputeArray(const std::string& name) {
    auto object = NewArray(name);
    Ref<IArray> obj = object;
    dataModel_->ComputeArrayAttrs(kernel_, model_, name, obj);
    return object;
}

std::shared_ptr<HostCollection> ReferenceHost::ComputeCollection(const std::string& name) {
    auto object = NewCollection(name);
    Ref<ICollection> obj = object;
    dataModel_->ComputeCollectionAttrs(kernel_, model_, name, obj);
    return object;
}

void ReferenceHost::PrepareRegisteredVariable(const std::string& name, std::size_t position, Ref<IVariable>& variable) {
    if (!variable) return;
    // Sized to the whole collection at once. If items are added later, a position past the end
    // brings the resize again, and the new slots start as not prepared.
    if (prepared_.size() <= position) prepared_.resize(model_->items->items.size(), kNotPrepared);
    if (prepared_[position] == kNotPrepared) {
        // Marked before computing, because the computation may ask the kernel for this very
        // variable: it then gets the object as filled so far instead of starting the preparation
        // again without end. Later hand-outs skip this block too, even when the values read have
        // changed since.
        prepared_[position] = 1;  // read nothing, until the preparation says otherwise
        CallTrace::Pause pause(*trace_);
        // Collects the values the preparation reads. They become the record by which PreparedAlike
        // judges whether another host's result also holds here.
        DataSet::Recording recording(*values_);
        auto* registered = dynamic_cast<RegisteredVariable*>(variable.get());
        // A variable of a catalogue taken is prepared into attributes of its
        // own, never into those registered.
        auto prepare = [&] {
            if (registered) registered->PrepareOwn();
            try {
                dataModel_->ComputeVarAttrs(kernel_, model_, name, variable);
            } catch (const HostError&) {
                // The host's own preparation: a variable whose attributes cannot be
                // computed now is still handed out, with what was written.
            }
            return registered ? registered->attributes() : nullptr;
        };
        // What the preparation hands out is its own: a computation that has
        // this variable handed out depends on how it was prepared. Prepared
        // attributes kept for the hosts that share are theirs as much as
        // this host's: a write makes a copy first.
        if (registered && Sharing()) {
            registered->Take(
                ReuseOrCompute(shared_->preparations, name, prepare, HandOutRecording::Counts::NotForTheOuter));
        } else {
            HandOutRecording handOuts(*this, HandOutRecording::Counts::NotForTheOuter);
            prepare();
        }
        if (!recording.reads().empty()) {
            preparedFrom_.push_back(recording.reads());
            // The slot holds the entry's index plus one: if this is the third entry, 3 is stored
            // and PreparedFrom returns entry 2. Nested preparations may have added entries of
            // their own meanwhile, so the number is taken from the size right after the push. A
            // preparation without reads keeps the 1 set above.
            prepared_[position] = static_cast<std::uint32_t>(preparedFrom_.size());
        }
    }
    // Done on every hand-out and not just the first, since each recorded computation needs its own
    // list. The preparation's own recording has ended by now, so the note goes to the computation
    // that asked for the variable.
    if (!handOutRecordings_.empty()) NoteHandOut(position, *PreparedFrom(position));
}

const ValueReads* ReferenceHost::PreparedFrom(std::size_t position) const {
    if (position >= prepared_.size() || prepared_[position] == kNotPrepared) return nullptr;
    return &preparedFrom_[prepared_[position] - 1];
}

void ReferenceHost::ShareComputations(std::shared_ptr<SharedComputations> shared) {
    if (!shared) throw HostError("no computations to share");
    if (model_->items->items.empty())
        throw HostError("a host shares its computations once its catalogue is registered");
    // An empty path means no host has joined yet: the first one sets the component, generation and
    // thread that later ones must match.
    if (shared->componentPath.empty()) {
        shared->componentPath = component_->path();
        shared->itemsGeneration = model_->items->generation();
        shared->thread = std::this_thread::get_id();
    } else if (shared->componentPath != component_->path() || shared->itemsGeneration != model_->items->generation()) {
        throw HostError("hosts of different catalogues cannot share their computations");
    } else if (shared->thread != std::this_thread::get_id()) {
        throw HostError("hosts share their computations on one thread");
    }
    // Hand-outs are recorded only once shared_ is set, so results kept before joining come without
    // them and are dropped.
    DropComputed();
    shared_ = std::move(shared);
}

// Checked on each use, not just on joining. If a host joined at generation 40 and adds an item,
// its generation is 41 and it goes back to its own stores, because positions in the shared results
// no longer describe its collection. An enabled trace also ends sharing, as a reused result makes
// no calls to trace.
bool ReferenceHost::Sharing() const {
    return shared_ && model_->items->generation() == shared_->itemsGeneration && !trace_->enabled();
}

// Whether to record is decided once, here, so the destructor pops exactly when this has pushed,
// even if the host starts sharing in between. The host holds a pointer to this object's list, so
// recordings must end in the reverse order of their start, as scopes do.
ReferenceHost::HandOutRecording::HandOutRecording(ReferenceHost& host, Counts counts)
    : host_(host), recording_(host.shared_ != nullptr), counts_(counts) {
    if (recording_) host_.handOutRecordings_.push_back(&handedOut_);
}

ReferenceHost::HandOutRecording::~HandOutRecording() {
    if (!recording_) return;
    // Popped before the list is passed on: NoteHandOuts writes to the last recording, which must
    // now be the outer one and not the list being read.
    host_.handOutRecordings_.pop_back();
    if (counts_ == Counts::ForTheOuter) host_.NoteHandOuts(handedOut_);
}

void ReferenceHost::NoteHandOut(std::size_t position, const ValueReads& preparedFrom) {
    if (handOutRecordings_.empty()) return;
    auto& handedOut = *handOutRecordings_.back();
    for (const auto& noted : handedOut) {
        // One note per position is enough, and the first is kept, so the list stays in the order
        // of first hand-out. PreparedAlike goes through it in that order.
        if (noted.position == position) return;
    }
    handedOut.push_back({position, preparedFrom});
}

void ReferenceHost::NoteHandOuts(const HandOuts& handedOut) {
    if (handOutRecordings_.empty()) return;
    for (const auto& out : handedOut) NoteHandOut(out.position, out.preparedFrom);
}

// Whether the variables another host had handed out for a result are
// prepared here from the same values. One this host has not prepared yet
// is prepared now, as computing the result here would: up to the first
// variable that differs, the computation here goes as it went there.
bool ReferenceHost::PreparedAlike(const HandOuts& handedOut) {
    const auto& items = model_->items->items;
    for (const auto& [position, preparedFrom] : handedOut) {
        const ValueReads* here = PreparedFrom(position);
        if (!here) {
            // A position this host cannot match to an item with an identifier counts as different,
            // so the other host's result is not taken over.
            if (position >= items.size() || !items[position] || !items[position]->Id()) return false;
            auto variable = items[position]->AsVariable();
            PrepareRegisteredVariable(IdName(*items[position]->Id()).get(), position, variable);
            // Looked up again, since preparing adds to preparedFrom_ and may move its entries. It
            // is still null when the item is no variable, because the preparation then returns at
            // once.
            here = PreparedFrom(position);
            if (!here) return false;
        }
        // Reads are compared pair by pair in the order they were made. If A=1 and B=2 were read
        // there and A=1 and B=3 here, the second pair ends it; the same pairs in another order
        // count as different too.
        if (here->size() != preparedFrom.size()) return false;
        for (std::size_t at = 0; at < here->size(); ++at) {
            const auto& [name, value] = (*here)[at];
            if (name != preparedFrom[at].first || !DataSet::Same(value, preparedFrom[at].second)) return false;
        }
    }
    return true;
}

bool ReferenceHost::Reusing() {
    // The drop happens even while tracing, so results from before an Add cannot come back when the
    // trace is turned off again.
    if (model_->items->generation() != itemsGenerationKept_) {
        DropComputed();
        itemsGenerationKept_ = model_->items->generation();
    }
    return !trace_->enabled();
}

// Clears this host's own stores only. The shared results and the record of prepared variables
// stay.
void ReferenceHost::DropComputed() {
    arrays_.Clear();
    collections_.Clear();
    layouts_.Clear();
    facts_.Clear();
}

void ReferenceHost::RepeatDiagnostics(const std::vector<std::string>& texts) {
    auto& kept = diagnostics();
    // Appends after what is there and keeps repeated texts. The texts must not be the diagnostics
    // list itself, as a vector cannot insert a range of its own elements.
    kept.insert(kept.end(), texts.begin(), texts.end());
}

std::shared_ptr<HostArray> ReferenceHost::ResolveArray(const std::string& name) {
    const auto* resolved = ResolveArrayElements(name);
    return resolved ? resolved->array : nullptr;
}

std::shared_ptr<HostCollection> ReferenceHost::ResolveCollection(const std::string& name) {
    const auto* resolved = ResolveCollectionMembers(name);
    return resolved ? resolved->collection : nullptr;
}

// Turns a kept position into this host's own item. Shared results hold positions for this reason:
// position 7 gives each host the variable tied to its own values.
Ref<IDDItem> ReferenceHost::RegisteredAt(const std::optional<std::size_t>& position) const {
    const auto& items = model_->items->items;
    return position && *position < items.size() ? items[*position] : nullptr;
}

namespace {
std::optional<std::size_t> PlaceOf(const HostItemCollection& items, const Ref<IItemId>& reference) {
    if (!reference) return std::nullopt;
    const auto registered = items.FindRegistered(reference->Name(), reference->Kind());
    return registered ? std::optional<std::size_t>(registered->position) : std::nullopt;
}
}  // namespace

// An array is built into its registered object: whatever was kept of that
// object before no longer describes what it holds. Hosts that share it
// build it into an object of its own each time, so that an array another
// host took is never built into again.
const ReferenceHost::ResolvedArray* ReferenceHost::ResolveArrayElements(const std::string& name) {
    auto item = model_->items->Find(name, ItemKind::Array);
    if (!item) return nullptr;
    const bool sharing = Sharing();
    // The pointer returned leads into a store and is only borrowed: callers read it at once, since
    // a later drop or rebuild can end it.
    return &Reuse(sharing ? shared_->Kept<ResolvedArray>() : arrays_, name, [&] {
        if (!sharing) arrays_.Forget(name);
        CallTrace::Pause pause(*trace_);
        // The static cast is unchecked, so a registered array has to be a HostArray, as the ones
        // made by Adopted are.
        auto array =
            sharing ? std::make_shared<HostArray>(trace_) : std::static_pointer_cast<HostArray>(item->AsArray());
        // The kernel's GetElement refuses an array without an identifier, so the fresh object
        // needs the registered one before it is handed out.
        if (sharing) array->SetId(item->Id());
        Ref<IArray> obj = array;
        dataModel_->ComputeArrayAttrs(kernel_, model_, name, obj);
        // An array for which the component set no list counts as an empty one, and the alteration
        // below finds a list to add to.
        if (!array->elements) array->elements = std::make_shared<HostArrayElementList>(trace_);
        // Runs after the component has filled the array and before the positions are read, so
        // altered elements are found by GetElement as well.
        if (const auto it = arrayAlterations_.find(name); it != arrayAlterations_.end()) it->second(*array);
        ResolvedArray resolved{array, {}};
        if (array->elements) {
            for (const auto& element : static_cast<const HostArrayElementList&>(*array->elements).elements) {
                resolved.elements.emplace(
                    element->Index(),
                    PlaceOf(*model_->items, static_cast<const HostArrayElement&>(*element).reference));
            }
        }
        return resolved;
    });
}

const ReferenceHost::ResolvedCollection* ReferenceHost::ResolveCollectionMembers(const std::string& name) {
    auto item = model_->items->Find(name, ItemKind::Collection);
    if (!item) return nullptr;
    const bool sharing = Sharing();
    return &Reuse(sharing ? shared_->Kept<ResolvedCollection>() : collections_, name, [&] {
        // The registered object is about to be rebuilt in place, so the entry describing its
        // former members goes first. If the computation throws, no outdated entry is left.
        if (!sharing) collections_.Forget(name);
        CallTrace::Pause pause(*trace_);
        auto collection = sharing ? std::make_shared<HostCollection>(trace_)
                                  : std::static_pointer_cast<HostCollection>(item->AsCollection());
        if (sharing) collection->SetId(item->Id());
        Ref<ICollection> obj = collection;
        dataModel_->ComputeCollectionAttrs(kernel_, model_, name, obj);
        if (!collection->members) collection->members = std::make_shared<HostCollectionMemberList>(trace_);
        if (const auto it = collectionAlterations_.find(name); it != collectionAlterations_.end()) {
            // As with arrays, altered here so that the member positions gathered below include the
            // change.
            it->second(*collection);
        }
        ResolvedCollection resolved{collection, {}};
        if (collection->members) {
            for (const auto& member : static_cast<const HostCollectionMemberList&>(*collection->members).members) {
                const auto& entry = static_cast<const HostCollectionMember&>(*member);
                // A member whose reference is not registered is still entered, with no position:
                // GetMember then answers null, while the collection object itself keeps the
                // member.
                resolved.members.emplace(entry.memberName, PlaceOf(*model_->items, entry.reference));
            }
        }
        return resolved;
    });
}

ReferenceHost::VariableType ReferenceHost::TypeOf(const std::string& variable) { return FactsOf(variable)->type; }

// Computes the variable once and keeps just the few facts needed, not the whole object. The result
// is a shared pointer, so a caller can hold on to it after the store has been cleared.
std::shared_ptr<const ReferenceHost::VariableFacts> ReferenceHost::FactsOf(const std::string& variable) {
    return Reuse(Sharing() ? shared_->facts : facts_, variable, [&] {
        const auto computed = ComputeVariable(variable);
        VariableFacts facts;
        // A variable without a type, or below without class flags, leaves the defaults of
        // VariableFacts in place and is no error.
        if (const auto* type = computed->Type()) facts.type = VariableType{type->typeCode, type->size};
        if (computed->classFlags) facts.classFlags = computed->classFlags->flags;
        facts.preRead = computed->preRead;
        facts.postRead = computed->postRead;
        return std::shared_ptr<const VariableFacts>(std::make_shared<VariableFacts>(std::move(facts)));
    });
}

}  // namespace dd::host
