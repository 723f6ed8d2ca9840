#pragma once

// The reference host: the whole host object model in memory, the component
// loaded through its library entry points, a data set of current values and
// a kernel that resolves arrays and collections by asking the component.
// Tests, tools and benchmarks all use this one host.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/core/call_trace.h"
#include "host/core/component_loader.h"
#include "host/core/data_set.h"
#include "host/core/dependent_cache.h"
#include "host/core/host_classes.h"
#include "host/core/host_objects.h"
#include "host/core/method_services.h"
#include "model/host_error.h"

namespace dd::host {
struct CommandLayout;
class RegisteredVariable;
}

namespace dd::host {

class ReferenceHost;

class HostItemCollection final : public IItemCollection, public Traced {
public:
    using Traced::Traced;
    void Add(Ref<IDDItem> item) override;
    Ref<IDDItem> Item(const Ref<IItemId>& id) const override;
    Ref<IDDItem> Find(const std::string& name, ItemKind kind) const;
    // The item with its place in `items`; none when there is none.
    struct Registered {
        Ref<IDDItem> item;
        std::size_t position = 0;
    };
    std::optional<Registered> FindRegistered(const std::string& name, ItemKind kind) const;
    // The place in `items` alone, for asking whether there is such an item.
    std::optional<std::size_t> PositionOf(const std::string& name, ItemKind kind) const;
    // Holds from now on another collection's items, each in its place or
    // an item of the same identifier there instead, and looks them up
    // through the other's index (until an item is added).
    void Adopt(const HostItemCollection& source, std::vector<Ref<IDDItem>> adopted);
    std::vector<Ref<IDDItem>> items;  // in the order added
    // Changes with every Add; the same in collections of the same items.
    std::uint64_t generation() const { return generation_; }

private:
    // Looked up by a hash of name and kind: the component asks for items
    // all the time, and a walk down a tree of a thousand names misses the
    // processor's caches at every step when many hosts run side by side.
    struct NameAndKindHash {
        std::size_t operator()(const std::pair<std::string_view, int>& key) const {
            return std::hash<std::string_view>()(key.first) * 31 + static_cast<std::size_t>(key.second);
        }
    };
    // Keyed by the interned copy of the name, which lives as long as the
    // program: a host registers some thousand items. Each place in `items`
    // by name and kind; shared by collections that adopted one catalogue.
    using Index = std::unordered_map<std::pair<std::string_view, int>, std::size_t, NameAndKindHash>;
    std::shared_ptr<const Index> byId_ = std::make_shared<Index>();
    std::uint64_t generation_ = 0;
};

class HostDiagnostics final : public IDiagnostics, public Traced {
public:
    using Traced::Traced;
    void Add(const std::string& text) override {
        Trace(HostCall<IDiagnostics>::Add, text);
        texts.push_back(text);
    }
    std::vector<std::string> texts;
};

using ServicesFactory = std::function<Ref<IMethodServices>(const Ref<IHostObject>& run, const std::string& name)>;

class ReferenceComponentModel final : public IComponentModel, public Traced {
public:
    ReferenceComponentModel(std::shared_ptr<CallTrace> trace);
    Ref<IItemCollection> Items() override { return items; }
    Ref<IDiagnostics> Diagnostics() override { return diagnostics; }
    Ref<IMethodServices> GetMethodServices(const Ref<IHostObject>& run, const std::string& name) override;

    std::shared_ptr<HostItemCollection> items;
    std::shared_ptr<HostDiagnostics> diagnostics;
    ServicesFactory servicesFactory;
};

class ReferenceKernel final : public IKernel, public Traced {
public:
    ReferenceKernel(std::shared_ptr<CallTrace> trace, ReferenceHost& host) : Traced(std::move(trace)), host_(host) {}
    Ref<IVariable> GetVariable(const Ref<IItemId>& id) override;
    Ref<IArray> GetArray(const Ref<IItemId>& id) override;
    Ref<ICollection> GetCollection(const Ref<IItemId>& id) override;
    Ref<IMethod> GetMethod(const Ref<IItemId>& id) override;
    Ref<IDDItem> GetElement(const Ref<IArray>& array, const Variant& index) override;
    Ref<IDDItem> GetMember(const Ref<ICollection>& collection, const Variant& name) override;

private:
    ReferenceHost& host_;
};

class ReferenceHost {
public:
    explicit ReferenceHost(const std::string& componentPath = LoadedComponent::DefaultPath());
    ~ReferenceHost();
    ReferenceHost(const ReferenceHost&) = delete;
    ReferenceHost& operator=(const ReferenceHost&) = delete;

    // The eight Init operations in the interface order.
    void RegisterCatalogue();

    DataSet& values() { return *values_; }
    CallTrace& trace() { return *trace_; }
    const LoadedComponent& component() const { return *component_; }
    const Ref<IDDDataModel>& dataModel() const { return dataModel_; }
    Ref<IKernelInformation> NewKernelInformation() const;
    const std::shared_ptr<ReferenceHostClasses>& classes() const { return classes_; }
    const std::shared_ptr<ReferenceKernel>& kernel() const { return kernel_; }
    const std::shared_ptr<ReferenceComponentModel>& model() const { return model_; }
    HostItemIdList& commandList() { return *commandList_; }
    HostItemIdList& relationList() { return *relationList_; }
    const std::shared_ptr<HostItemIdList>& commandListRef() const { return commandList_; }
    const std::shared_ptr<HostItemIdList>& relationListRef() const { return relationList_; }
    std::vector<std::string>& diagnostics() { return model_->diagnostics->texts; }

    // The method services this host hands out, and one method run through
    // ExecuteMethodBody with a fresh run object.
    MethodSession& methods() { return *methods_; }
    void RunMethod(const std::string& name, bool inAbort = false);

    // An identifier as the host makes one, and the registered one where the
    // catalogue has that item.
    Ref<IItemId> MakeId(const std::string& name, ItemKind kind) const;
    Ref<IItemId> RegisteredId(const std::string& name, ItemKind kind) const;

    // Fresh item objects of each kind, computed by the component now.
    std::shared_ptr<HostVariable> ComputeVariable(const std::string& name);
    bool ComputeVariableValidity(const std::string& name);
    std::shared_ptr<HostCommand> ComputeCommand(const std::string& name);
    std::shared_ptr<HostMenu> ComputeMenu(const std::string& name);
    std::shared_ptr<HostMethod> ComputeMethod(const std::string& name);
    bool ComputeMethodValidity(const std::string& name);
    std::shared_ptr<HostRefreshRelation> ComputeRefreshRelation(const std::string& name);
    std::shared_ptr<HostUnitRelation> ComputeUnitRelation(const std::string& name);
    std::shared_ptr<HostArray> ComputeArray(const std::string& name);
    std::shared_ptr<HostCollection> ComputeCollection(const std::string& name);

    // Fresh objects that carry the registered identity but hold nothing yet.
    std::shared_ptr<HostVariable> NewVariable(const std::string& name) const;
    std::shared_ptr<HostCommand> NewCommand(const std::string& name) const;
    std::shared_ptr<HostMenu> NewMenu(const std::string& name) const;
    std::shared_ptr<HostMethod> NewMethod(const std::string& name) const;
    std::shared_ptr<HostRefreshRelation> NewRefreshRelation(const std::string& name) const;
    std::shared_ptr<HostUnitRelation> NewUnitRelation(const std::string& name) const;
    std::shared_ptr<HostArray> NewArray(const std::string& name) const;
    std::shared_ptr<HostCollection> NewCollection(const std::string& name) const;

    // Hosts that differ from this one, for tests: arrays and collections
    // altered after the component built them, and variables the kernel does
    // not supply.
    using ArrayAlteration = std::function<void(HostArray&)>;
    using CollectionAlteration = std::function<void(HostCollection&)>;
    void AlterArray(const std::string& name, ArrayAlteration alteration) {
        arrayAlterations_[name] = std::move(alteration);
        shared_.reset();
        DropComputed();
    }
    void AlterCollection(const std::string& name, CollectionAlteration alteration) {
        collectionAlterations_[name] = std::move(alteration);
        shared_.reset();
        DropComputed();
    }
    void WithholdVariable(const std::string& name) {
        withheldVariables_.insert(name);
        shared_.reset();
        DropComputed();
    }

    // The array or collection as the component builds it at this moment,
    // with any alteration applied. Used by the kernel.
    std::shared_ptr<HostArray> ResolveArray(const std::string& name);
    std::shared_ptr<HostCollection> ResolveCollection(const std::string& name);
    bool Withheld(const std::string& name) const { return withheldVariables_.count(name) != 0; }

    // A resolved array with its elements by index, and a collection with
    // its members by name: each the place in the catalogue of the
    // registered item the entry refers to (none where it refers to
    // nothing), the first entry of an index or name winning. Places, not
    // items, so that hosts of one catalogue can share them.
    struct ResolvedArray {
        std::shared_ptr<HostArray> array;
        std::map<std::int32_t, std::optional<std::size_t>> elements;
    };
    struct ResolvedCollection {
        std::shared_ptr<HostCollection> collection;
        std::map<std::string, std::optional<std::size_t>, std::less<>> members;
    };
    // The registered item at a place an element or member gives; null for none.
    Ref<IDDItem> RegisteredAt(const std::optional<std::size_t>& position) const;
    const ResolvedArray* ResolveArrayElements(const std::string& name);
    const ResolvedCollection* ResolveCollectionMembers(const std::string& name);

    // A variable's type code and size as its attributes give them now.
    struct VariableType {
        std::optional<VarTypeCode> code;
        std::optional<std::int16_t> size;
    };
    VariableType TypeOf(const std::string& variable);
    // What the host's own work needs of a variable's attributes as
    // ComputeVariable gives them now: its type, its class flags and its read
    // actions, kept for readers while nothing they were computed from has
    // changed. The rest (texts, enumerations, limits) is not kept: a host
    // holds these for every variable of an upload, and of many devices at
    // once in a fleet.
    struct VariableFacts {
        VariableType type;
        FlagMap classFlags;
        Ref<IItemIdList> preRead;
        Ref<IItemIdList> postRead;
    };
    std::shared_ptr<const VariableFacts> FactsOf(const std::string& variable);

    // Variable facts and command layouts kept once for every host of a
    // process that shares them: a fleet's hosts describe the same commands
    // and variables device after device, mostly from the same values. A
    // result is taken by another host while every value it read is the
    // same there and every registered variable it had handed out was
    // prepared there from the same values (or is prepared now, as computing
    // it would), so that it is what that host would compute itself. Hosts
    // share them on one thread, with one catalogue and no alterations.
    struct SharedComputations {
        DependentCache<std::shared_ptr<const VariableFacts>> facts{
            DependentCache<std::shared_ptr<const VariableFacts>>::Holder::HostsAlike};
        DependentCache<std::shared_ptr<const CommandLayout>> layouts{
            DependentCache<std::shared_ptr<const CommandLayout>>::Holder::HostsAlike};
        // The results of one kind the layers above the host compute (an
        // upload plan, say), kept the same way.
        template <class Value>
        DependentCache<Value>& Kept() {
            auto& kept = others_[std::type_index(typeid(Value))];
            if (!kept) kept = std::make_shared<DependentCache<Value>>(DependentCache<Value>::Holder::HostsAlike);
            return *std::static_pointer_cast<DependentCache<Value>>(kept);
        }
        // The catalogue hosts take (RegisterCatalogue), and the attributes
        // their registered variables were prepared with, by name.
        std::shared_ptr<const ReferenceHost> catalogue;
        // A place for the value of each registered variable, in every host
        // that takes the catalogue.
        std::shared_ptr<const ValuePlaces> places;
        DependentCache<std::shared_ptr<HostVariable>> preparations{
            DependentCache<std::shared_ptr<HostVariable>>::Holder::HostsAlike};
        // The catalogue they were computed with and the thread using them,
        // set by the first host that shares them.
        std::string componentPath;
        std::uint64_t itemsGeneration = 0;
        std::thread::id thread;

    private:
        std::unordered_map<std::type_index, std::shared_ptr<void>> others_;
    };
    // The results of that kind kept for this host and those it shares its
    // computations with, for Reuse; null while it shares none.
    template <class Value>
    DependentCache<Value>* SharedResults() {
        return Sharing() ? &shared_->Kept<Value>() : nullptr;
    }
    // A result of that kind: reused as Reuse does from those this host
    // shares its computations with; computed here alone while it shares
    // none.
    template <class Value, class Compute>
    Value ReuseShared(const std::string& key, Compute compute) {
        auto* shared = SharedResults<Value>();
        return shared ? Reuse(*shared, key, compute) : compute();
    }
    // The catalogue of the hosts that share these computations taken as
    // this host's, registered the first time by a host of its own that does
    // nothing else; then the computations shared (ShareComputations). A
    // host of a fleet keeps of the registered items only its variables'
    // values and preparations, and arrays and collections of its own,
    // which the component builds into their registered objects. Calls on
    // the items taken are counted in the trace of the host that registered
    // them: a host whose trace records registers its own.
    void RegisterCatalogue(std::shared_ptr<SharedComputations> shared);
    // From now on this host takes and keeps there what it computes alike;
    // after RegisterCatalogue, on the thread of the others. An alteration
    // of the host ends its sharing; while its trace records, it computes
    // everything itself.
    void ShareComputations(std::shared_ptr<SharedComputations> shared);

    // What the host keeps of its own computations is reused only while
    // every current value each one read is unchanged, and all of it goes
    // when the registered items or the host's alterations change. While
    // the trace records, everything is computed afresh, so that the trace
    // shows every call. A reused result reports again the diagnostics the
    // component reported while computing it.
    template <class Value, class Compute>
    const Value& Reuse(DependentCache<Value>& kept, const std::string& key, Compute compute) {
        return ReuseOrCompute(kept, key, compute, HandOutRecording::Counts::ForTheOuter);
    }
    void DropComputed();
    std::size_t KeptComputations() const {
        return arrays_.size() + collections_.size() + layouts_.size() + facts_.size();
    }
    // The command layouts of hart/command_layout.h, kept by command name.
    DependentCache<std::shared_ptr<const CommandLayout>>& layouts() { return Sharing() ? shared_->layouts : layouts_; }

    // The kernel hands out registered variables with their attributes (the
    // entries of the code tables, read by copied enumerations): computed the
    // first time a variable is handed out, with the trace paused. What they
    // were computed from stays as it was read then.
    void PrepareRegisteredVariable(const std::string& name, std::size_t position, Ref<IVariable>& variable);

private:
    std::shared_ptr<LoadedComponent> component_;  // destroyed last
    std::shared_ptr<CallTrace> trace_;
    std::shared_ptr<DataSet> values_;
    std::shared_ptr<ReferenceHostClasses> classes_;
    std::shared_ptr<ReferenceComponentModel> model_;
    std::shared_ptr<ReferenceKernel> kernel_;
    std::shared_ptr<MethodSession> methods_;
    std::shared_ptr<HostItemIdList> commandList_;
    std::shared_ptr<HostItemIdList> relationList_;
    Ref<IDDDataModel> dataModel_;
    std::map<std::string, ArrayAlteration> arrayAlterations_;
    std::map<std::string, CollectionAlteration> collectionAlterations_;
    std::set<std::string> withheldVariables_;
    // By place in the catalogue: whether each item was prepared (a
    // variable) and from which values (an index into preparedFrom_).
    static constexpr std::uint32_t kNotPrepared = 0;
    std::vector<std::uint32_t> prepared_;
    std::vector<ValueReads> preparedFrom_{ValueReads{}};  // [0]: read nothing
    const ValueReads* PreparedFrom(std::size_t position) const;
    DependentCache<ResolvedArray> arrays_;
    DependentCache<ResolvedCollection> collections_;
    DependentCache<std::shared_ptr<const VariableFacts>> facts_;
    DependentCache<std::shared_ptr<const CommandLayout>> layouts_;
    std::uint64_t itemsGenerationKept_ = 0;
    std::shared_ptr<SharedComputations> shared_;
    // The hand-outs of the computations under way, innermost last; kept
    // only by a host that shares (even while its trace records, so that
    // what it keeps for itself meanwhile says what it had handed out).
    std::vector<HandOuts*> handOutRecordings_;

    // While alive, collects the registered variables handed out (when the
    // host shares its computations); they also count for the recording
    // around it, unless it is a preparation's own.
    class HandOutRecording {
    public:
        enum class Counts { ForTheOuter, NotForTheOuter };
        HandOutRecording(ReferenceHost& host, Counts counts);
        ~HandOutRecording();
        HandOutRecording(const HandOutRecording&) = delete;
        HandOutRecording& operator=(const HandOutRecording&) = delete;
        const HandOuts& taken() const { return handedOut_; }

    private:
        ReferenceHost& host_;
        bool recording_;
        Counts counts_;
        HandOuts handedOut_;
    };

    // Reuse, where the variables a computation hands out count for the
    // computation around it or (a preparation's) do not.
    template <class Value, class Compute>
    const Value& ReuseOrCompute(DependentCache<Value>& kept, const std::string& key, Compute& compute,
                                HandOutRecording::Counts counts) {
        // What another host takes must say what it had handed out.
        if (kept.sharedByHosts() && !Sharing()) throw HostError("this host shares no computations");
        if (Reusing()) {
            const auto* entry = kept.sharedByHosts()
                                    ? kept.Find(key, *values_,
                                                [this](const typename DependentCache<Value>::Entry& e) {
                                                    return PreparedAlike(e.handedOut);
                                                })
                                    : kept.Find(key, *values_);
            if (entry) {
                RepeatDiagnostics(entry->diagnostics);
                if (counts == HandOutRecording::Counts::ForTheOuter) NoteHandOuts(entry->handedOut);
                return entry->value;
            }
        }
        const auto generation = values_->generation();
        const std::size_t reportedBefore = diagnostics().size();
        HandOutRecording handOuts(*this, counts);
        DataSet::Recording recording(*values_);
        Value value = compute();
        std::vector<std::string> reported;
        if (diagnostics().size() > reportedBefore) {
            reported.assign(diagnostics().begin() + static_cast<std::ptrdiff_t>(reportedBefore), diagnostics().end());
        }
        return kept.Store(key, std::move(value), recording.reads(), generation, std::move(reported), handOuts.taken())
            .value;
    }
    bool Reusing();
    bool Sharing() const;
    Ref<IDDItem> Adopted(const Ref<IDDItem>& registered) const;
    void NoteHandOut(std::size_t position, const ValueReads& preparedFrom);
    void NoteHandOuts(const HandOuts& handedOut);
    bool PreparedAlike(const HandOuts& handedOut);
    void RepeatDiagnostics(const std::vector<std::string>& texts);
};

}  // namespace dd::host
