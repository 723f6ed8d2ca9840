// The component's C++ views of the host's dispatch objects, one class per
// interface of the host object model, each operation called by its name.

#include <memory>

#include "platform/com/bridge/dispatch_client.h"
#include "platform/com/bridge/host_class_list.h"
#include "platform/com/text.h"

// The host model's IPicture::LoadIcon, not the platform's macro of that name.
#undef LoadIcon

namespace dd::com {
namespace {

template <class Interface>
class Client : public Interface, public DispatchClient {
public:
    explicit Client(IDispatch* object) : DispatchClient(object) {}
};

// Identity and the generic item view, common to every item object.
template <class Interface>
class ItemClient : public Client<Interface> {
public:
    using Client<Interface>::Client;
    void SetId(Ref<IItemId> id) override { this->Call(L"SetId", id); }
    Ref<IItemId> Id() const override { return this->template Call<Ref<IItemId>>(L"Id"); }
    Ref<IDDItem> AsItem() override { return this->template Call<Ref<IDDItem>>(L"AsItem"); }
};

class ItemIdClient final : public Client<IItemId> {
public:
    using Client::Client;
    void Init(const std::string& name, ItemKind kind) override { Call(L"Init", name, kind); }
    std::string Name() const override { return Call<std::string>(L"Name"); }
    ItemKind Kind() const override { return Call<ItemKind>(L"Kind"); }
};

class DDItemClient final : public Client<IDDItem> {
public:
    using Client::Client;
    Ref<IItemId> Id() const override { return Call<Ref<IItemId>>(L"Id"); }
    Ref<IVariable> AsVariable() override { return Call<Ref<IVariable>>(L"AsVariable"); }
    Ref<ICommand> AsCommand() override { return Call<Ref<ICommand>>(L"AsCommand"); }
    Ref<IMenu> AsMenu() override { return Call<Ref<IMenu>>(L"AsMenu"); }
    Ref<IMethod> AsMethod() override { return Call<Ref<IMethod>>(L"AsMethod"); }
    Ref<IRefreshRelation> AsRefreshRelation() override { return Call<Ref<IRefreshRelation>>(L"AsRefreshRelation"); }
    Ref<IUnitRelation> AsUnitRelation() override { return Call<Ref<IUnitRelation>>(L"AsUnitRelation"); }
    Ref<IArray> AsArray() override { return Call<Ref<IArray>>(L"AsArray"); }
    Ref<ICollection> AsCollection() override { return Call<Ref<ICollection>>(L"AsCollection"); }
};

class FlagSetClient final : public Client<IFlagSet> {
public:
    using Client::Client;
    void Set(std::int32_t index, bool value) override { Call(L"Set", index, value); }
};

class ItemIdListClient final : public Client<IItemIdList> {
public:
    using Client::Client;
    void Add(Ref<IItemId> id, std::int32_t a, std::int32_t b) override { Call(L"Add", id, a, b); }
    std::int32_t Count() const override { return Call<std::int32_t>(L"Count"); }
    Ref<IItemId> Item(std::int32_t position) const override { return Call<Ref<IItemId>>(L"Item", position); }
};

class ItemCollectionClient final : public Client<IItemCollection> {
public:
    using Client::Client;
    void Add(Ref<IDDItem> item) override { Call(L"Add", item); }
    Ref<IDDItem> Item(const Ref<IItemId>& id) const override { return Call<Ref<IDDItem>>(L"Item", id); }
};

class DiagnosticsClient final : public Client<IDiagnostics> {
public:
    using Client::Client;
    void Add(const std::string& text) override { Call(L"Add", text); }
};

class ComponentModelClient final : public Client<IComponentModel> {
public:
    using Client::Client;
    Ref<IItemCollection> Items() override { return Call<Ref<IItemCollection>>(L"Items"); }
    Ref<IDiagnostics> Diagnostics() override { return Call<Ref<IDiagnostics>>(L"Diagnostics"); }
    Ref<IMethodServices> GetMethodServices(const Ref<IHostObject>& run, const std::string& name) override {
        return Call<Ref<IMethodServices>>(L"GetMethodServices", run, name);
    }
};

class KernelClient final : public Client<IKernel> {
public:
    using Client::Client;
    Ref<IVariable> GetVariable(const Ref<IItemId>& id) override { return Call<Ref<IVariable>>(L"GetVariable", id); }
    Ref<IArray> GetArray(const Ref<IItemId>& id) override { return Call<Ref<IArray>>(L"GetArray", id); }
    Ref<ICollection> GetCollection(const Ref<IItemId>& id) override {
        return Call<Ref<ICollection>>(L"GetCollection", id);
    }
    Ref<IMethod> GetMethod(const Ref<IItemId>& id) override { return Call<Ref<IMethod>>(L"GetMethod", id); }
    Ref<IDDItem> GetElement(const Ref<IArray>& array, const Variant& index) override {
        return Call<Ref<IDDItem>>(L"GetElement", array, index);
    }
    Ref<IDDItem> GetMember(const Ref<ICollection>& collection, const Variant& name) override {
        return Call<Ref<IDDItem>>(L"GetMember", collection, name);
    }
};

class KeyedCollectionClient final : public Client<IKeyedCollection> {
public:
    using Client::Client;
    std::int32_t Count() const override { return Call<std::int32_t>(L"Count"); }
};

class PictureClient final : public Client<IPicture> {
public:
    using Client::Client;
    void LoadIcon(const std::vector<std::uint8_t>& icon) override { Call(L"LoadIcon", icon); }
};

// Variables.

class EnumValueClient final : public Client<IEnumValue> {
public:
    using Client::Client;
    void SetValue(std::int32_t value) override { Call(L"SetValue", value); }
    void SetDescription(const std::string& text) override { Call(L"SetDescription", text); }
    std::string Description() const override { return Call<std::string>(L"Description"); }
    void SetHelp(const std::string& text) override { Call(L"SetHelp", text); }
};

class OutputClassClient final : public Client<IOutputClass> {
public:
    using Client::Client;
    void SetOutputKind(std::int32_t kind) override { Call(L"SetOutputKind", kind); }
    void SetFlag(std::int32_t index, bool value) override { Call(L"SetFlag", index, value); }
};

class OutputClassListClient final : public Client<IOutputClassList> {
public:
    using Client::Client;
    void Add(Ref<IOutputClass> entry) override { Call(L"Add", entry); }
};

class StatusClassSetClient final : public Client<IStatusClassSet> {
public:
    using Client::Client;
    void Set(std::int32_t index, bool value) override { Call(L"Set", index, value); }
    void SetOutputClasses(Ref<IOutputClassList> list) override { Call(L"SetOutputClasses", list); }
    Ref<IOutputClassList> OutputClasses() const override { return Call<Ref<IOutputClassList>>(L"OutputClasses"); }
};

class BitEnumValueClient final : public Client<IBitEnumValue> {
public:
    using Client::Client;
    void SetValue(std::int32_t value) override { Call(L"SetValue", value); }
    void SetDescription(const std::string& text) override { Call(L"SetDescription", text); }
    void SetHelp(const std::string& text) override { Call(L"SetHelp", text); }
    void SetAction(Ref<IItemId> action) override { Call(L"SetAction", action); }
    void SetClassFlags(Ref<IFlagSet> flags) override { Call(L"SetClassFlags", flags); }
    void SetStatusClasses(Ref<IStatusClassSet> classes) override { Call(L"SetStatusClasses", classes); }
};

class IndexValueListClient final : public Client<IIndexValueList> {
public:
    using Client::Client;
    void Add(std::int16_t value) override { Call(L"Add", value); }
};

class VarTypeClient final : public Client<IVarType> {
public:
    using Client::Client;
    void SetTypeCode(VarTypeCode code) override { Call(L"SetTypeCode", code); }
    void SetSize(std::int16_t size) override { Call(L"SetSize", size); }
    void SetScalingFactor(const Variant& factor) override { Call(L"SetScalingFactor", factor); }
    void SetDisplayFormat(const std::string& format) override { Call(L"SetDisplayFormat", format); }
    void SetEditFormat(const std::string& format) override { Call(L"SetEditFormat", format); }
    void SetNumericOption(std::int16_t option) override { Call(L"SetNumericOption", option); }
    void SetMinValue(std::int32_t index, const Variant& value) override { Call(L"SetMinValue", index, value); }
    void SetMaxValue(std::int32_t index, const Variant& value) override { Call(L"SetMaxValue", index, value); }
    void SetMaxEnumValue(std::int32_t value) override { Call(L"SetMaxEnumValue", value); }
    void AddEnumValue(std::int32_t value, Ref<IEnumValue> entry) override { Call(L"AddEnumValue", value, entry); }
    Ref<IEnumValue> EnumValue(std::int32_t value) const override { return Call<Ref<IEnumValue>>(L"EnumValue", value); }
    void SetMaxBitValue(std::int32_t value) override { Call(L"SetMaxBitValue", value); }
    void AddBitValue(std::int32_t value, Ref<IBitEnumValue> entry) override { Call(L"AddBitValue", value, entry); }
    void SetIndexedArray(Ref<IArray> array) override { Call(L"SetIndexedArray", array); }
    Ref<IArray> IndexedArray() const override { return Call<Ref<IArray>>(L"IndexedArray"); }
    void SetIndexValues(Ref<IIndexValueList> values) override { Call(L"SetIndexValues", values); }
    Ref<IIndexValueList> IndexValues() const override { return Call<Ref<IIndexValueList>>(L"IndexValues"); }
};

class VariableClient final : public ItemClient<IVariable> {
public:
    using ItemClient::ItemClient;
    Ref<IFlagSet> ClassFlags() override { return Call<Ref<IFlagSet>>(L"ClassFlags"); }
    void SetLabel(const std::string& text) override { Call(L"SetLabel", text); }
    void SetHelp(const std::string& text) override { Call(L"SetHelp", text); }
    void SetUnit(const std::string& text) override { Call(L"SetUnit", text); }
    void SetHandling(std::int32_t index, bool value) override { Call(L"SetHandling", index, value); }
    Ref<IVarType> VarType() override { return Call<Ref<IVarType>>(L"VarType"); }
    void SetVarType(Ref<IVarType> type) override { Call(L"SetVarType", type); }
    bool Valid() const override { return Call<bool>(L"Valid"); }
    void SetValid(bool valid) override { Call(L"SetValid", valid); }
    void SetPreEditActions(Ref<IItemIdList> list) override { Call(L"SetPreEditActions", list); }
    void SetPostEditActions(Ref<IItemIdList> list) override { Call(L"SetPostEditActions", list); }
    void SetPreReadActions(Ref<IItemIdList> list) override { Call(L"SetPreReadActions", list); }
    void SetPostReadActions(Ref<IItemIdList> list) override { Call(L"SetPostReadActions", list); }
    void SetPostWriteActions(Ref<IItemIdList> list) override { Call(L"SetPostWriteActions", list); }
    Variant Value() const override { return Call<Variant>(L"Value"); }
};

// Commands.

class DataItemClient final : public Client<IDataItem> {
public:
    using Client::Client;
    void SetKind(DataItemKind kind) override { Call(L"SetKind", kind); }
    void SetConstant(const Variant& value) override { Call(L"SetConstant", value); }
    void SetReference(Ref<IItemId> reference) override { Call(L"SetReference", reference); }
    void SetMask(std::int32_t mask) override { Call(L"SetMask", mask); }
    void SetInfo(bool value) override { Call(L"SetInfo", value); }
    void SetIndex(bool value) override { Call(L"SetIndex", value); }
};

class DataItemListClient final : public Client<IDataItemList> {
public:
    using Client::Client;
    void Add(Ref<IDataItem> item, std::int32_t before, std::int32_t after) override {
        Call(L"Add", item, before, after);
    }
};

class TransactionClient final : public Client<ITransaction> {
public:
    using Client::Client;
    void SetNumber(std::int32_t number) override { Call(L"SetNumber", number); }
    void SetRequest(Ref<IDataItemList> items) override { Call(L"SetRequest", items); }
    Ref<IDataItemList> Request() const override { return Call<Ref<IDataItemList>>(L"Request"); }
    void SetReply(Ref<IDataItemList> items) override { Call(L"SetReply", items); }
    Ref<IDataItemList> Reply() const override { return Call<Ref<IDataItemList>>(L"Reply"); }
};

class TransactionListClient final : public Client<ITransactionList> {
public:
    using Client::Client;
    void Add(Ref<ITransaction> transaction) override { Call(L"Add", transaction); }
};

class ResponseCodeClient final : public Client<IResponseCode> {
public:
    using Client::Client;
    void SetCode(std::int32_t code) override { Call(L"SetCode", code); }
    void SetKind(std::int32_t kind) override { Call(L"SetKind", kind); }
    void SetDescription(const std::string& text) override { Call(L"SetDescription", text); }
    void SetHelp(const std::string& text) override { Call(L"SetHelp", text); }
};

class ResponseCodeListClient final : public Client<IResponseCodeList> {
public:
    using Client::Client;
    void Add(Ref<IResponseCode> code) override { Call(L"Add", code); }
};

class CommandClient final : public ItemClient<ICommand> {
public:
    using ItemClient::ItemClient;
    void SetNumber(std::int32_t number) override { Call(L"SetNumber", number); }
    void SetOperation(CommandOperation operation) override { Call(L"SetOperation", operation); }
    Ref<ITransactionList> Transactions() override { return Call<Ref<ITransactionList>>(L"Transactions"); }
    void SetResponseCodes(Ref<IResponseCodeList> codes) override { Call(L"SetResponseCodes", codes); }
    Ref<IResponseCodeList> ResponseCodes() const override { return Call<Ref<IResponseCodeList>>(L"ResponseCodes"); }
};

// Menus.

class MenuItemClient final : public Client<IMenuItem> {
public:
    using Client::Client;
    void SetReference(Ref<IItemId> reference) override { Call(L"SetReference", reference); }
    void SetQualifier(std::int32_t index, bool value) override { Call(L"SetQualifier", index, value); }
};

class MenuItemListClient final : public Client<IMenuItemList> {
public:
    using Client::Client;
    void Add(Ref<IMenuItem> entry, std::int32_t a, std::int32_t b) override { Call(L"Add", entry, a, b); }
};

class MenuClient final : public ItemClient<IMenu> {
public:
    using ItemClient::ItemClient;
    void SetLabel(const std::string& text) override { Call(L"SetLabel", text); }
    void SetEntries(Ref<IMenuItemList> entries) override { Call(L"SetEntries", entries); }
    Ref<IMenuItemList> Entries() const override { return Call<Ref<IMenuItemList>>(L"Entries"); }
};

// Methods.

class MethodClient final : public ItemClient<IMethod> {
public:
    using ItemClient::ItemClient;
    Ref<IFlagSet> ClassFlags() override { return Call<Ref<IFlagSet>>(L"ClassFlags"); }
    void SetLabel(const std::string& text) override { Call(L"SetLabel", text); }
    void SetHelp(const std::string& text) override { Call(L"SetHelp", text); }
    bool Valid() const override { return Call<bool>(L"Valid"); }
};

class ByteArrayClient final : public Client<IByteArray> {
public:
    using Client::Client;
    void Resize(std::int32_t count) override { Call(L"Resize", count); }
    std::uint8_t Item(std::int32_t index) const override { return Call<std::uint8_t>(L"Item", index); }
};

class MethodServicesExtClient final : public Client<IMethodServicesExt> {
public:
    using Client::Client;
};

class MethodServicesClient final : public Client<IMethodServices> {
public:
    using Client::Client;
    bool Aborted() override { return Call<bool>(L"Aborted"); }
    Ref<IItemIdList> AbortMethods() override { return Call<Ref<IItemIdList>>(L"AbortMethods"); }
    void SetCommStatusAction(std::int32_t mask, std::int32_t action) override {
        Call(L"SetCommStatusAction", mask, action);
    }
    void SetDeviceStatusAction(std::int32_t mask, std::int32_t action) override {
        Call(L"SetDeviceStatusAction", mask, action);
    }
    void SetAllResponseCodesAction(std::int32_t action) override { Call(L"SetAllResponseCodesAction", action); }
    void SetNoDeviceAction(std::int32_t action) override { Call(L"SetNoDeviceAction", action); }
    void SetXmtrDeviceStatusAction(std::int32_t mask, std::int32_t action) override {
        Call(L"SetXmtrDeviceStatusAction", mask, action);
    }
    void SetXmtrResponseCodesAction(std::int32_t action) override { Call(L"SetXmtrResponseCodesAction", action); }
    std::int32_t Acknowledge(const std::string& prompt, std::int32_t flags) override {
        return Call<std::int32_t>(L"Acknowledge", prompt, flags);
    }
    bool AddAbortMethod(const std::string& name) override { return Call<bool>(L"AddAbortMethod", name); }
    void DisplayResponseStatus(std::int32_t command, std::int32_t code) override {
        Call(L"DisplayResponseStatus", command, code);
    }
    bool AssignFloat(const std::string& name, float value) override { return Call<bool>(L"AssignFloat", name, value); }
    bool AssignInt(const std::string& name, std::int16_t value) override {
        return Call<bool>(L"AssignInt", name, value);
    }
    bool AssignLong(const std::string& name, std::int32_t value) override {
        return Call<bool>(L"AssignLong", name, value);
    }
    float GetFloat(const std::string& name) override { return Call<float>(L"GetFloat", name); }
    std::int16_t GetInt(const std::string& name) override { return Call<std::int16_t>(L"GetInt", name); }
    std::int32_t GetLong(const std::string& name) override { return Call<std::int32_t>(L"GetLong", name); }
    std::int32_t SaveValues() override { return Call<std::int32_t>(L"SaveValues"); }
    std::int32_t Send(std::int32_t command, const Ref<IByteArray>& status) override {
        return Call<std::int32_t>(L"Send", command, status);
    }
    std::int32_t SendCommand(std::int32_t command) override { return Call<std::int32_t>(L"SendCommand", command); }
    std::int32_t SendCommandTrans(std::int32_t command, std::int32_t transaction) override {
        return Call<std::int32_t>(L"SendCommandTrans", command, transaction);
    }
    bool AssignVariable(const std::string& destination, const std::string& source) override {
        return Call<bool>(L"AssignVariable", destination, source);
    }
    void SetPromptCollection(Ref<IKeyedCollection> collection) override { Call(L"SetPromptCollection", collection); }
    Ref<IMethodServicesExt> QueryExt() override { return Call<Ref<IMethodServicesExt>>(L"QueryExt"); }
};

// Relations, arrays and collections.

class VariableIdListClient final : public Client<IVariableIdList> {
public:
    using Client::Client;
    void Add(Ref<IItemId> id) override { Call(L"Add", id); }
};

class RefreshRelationClient final : public ItemClient<IRefreshRelation> {
public:
    using ItemClient::ItemClient;
    void SetRefreshList(Ref<IVariableIdList> list) override { Call(L"SetRefreshList", list); }
    Ref<IVariableIdList> RefreshList() const override { return Call<Ref<IVariableIdList>>(L"RefreshList"); }
    void SetTriggerList(Ref<IVariableIdList> list) override { Call(L"SetTriggerList", list); }
    Ref<IVariableIdList> TriggerList() const override { return Call<Ref<IVariableIdList>>(L"TriggerList"); }
};

class UnitRelationClient final : public ItemClient<IUnitRelation> {
public:
    using ItemClient::ItemClient;
    void SetUnitVariable(Ref<IItemId> id) override { Call(L"SetUnitVariable", id); }
    void SetVariables(Ref<IVariableIdList> list) override { Call(L"SetVariables", list); }
    Ref<IVariableIdList> Variables() const override { return Call<Ref<IVariableIdList>>(L"Variables"); }
};

class ArrayElementClient final : public Client<IArrayElement> {
public:
    using Client::Client;
    void SetIndex(std::int32_t index) override { Call(L"SetIndex", index); }
    std::int32_t Index() const override { return Call<std::int32_t>(L"Index"); }
    void SetReference(Ref<IItemId> reference) override { Call(L"SetReference", reference); }
    void SetDescription(const std::string& text) override { Call(L"SetDescription", text); }
    void SetHelp(const std::string& text) override { Call(L"SetHelp", text); }
};

class ArrayElementListClient final : public Client<IArrayElementList> {
public:
    using Client::Client;
    void Add(Ref<IArrayElement> element, std::int32_t before, std::int32_t after) override {
        Call(L"Add", element, before, after);
    }
    std::int32_t Count() const override { return Call<std::int32_t>(L"Count"); }
    Ref<IArrayElement> Item(std::int32_t position) const override {
        return Call<Ref<IArrayElement>>(L"Item", position);
    }
};

class ArrayClient final : public ItemClient<IArray> {
public:
    using ItemClient::ItemClient;
    void SetLabel(const std::string& text) override { Call(L"SetLabel", text); }
    void SetElements(Ref<IArrayElementList> elements) override { Call(L"SetElements", elements); }
    Ref<IArrayElementList> Elements() const override { return Call<Ref<IArrayElementList>>(L"Elements"); }
};

class CollectionMemberClient final : public Client<ICollectionMember> {
public:
    using Client::Client;
    void SetMemberName(const std::string& name) override { Call(L"SetMemberName", name); }
    void SetReference(Ref<IItemId> reference) override { Call(L"SetReference", reference); }
    void SetDescription(const std::string& text) override { Call(L"SetDescription", text); }
    void SetHelp(const std::string& text) override { Call(L"SetHelp", text); }
};

class CollectionMemberListClient final : public Client<ICollectionMemberList> {
public:
    using Client::Client;
    void Add(Ref<ICollectionMember> member) override { Call(L"Add", member); }
};

class CollectionClient final : public ItemClient<ICollection> {
public:
    using ItemClient::ItemClient;
    void SetLabel(const std::string& text) override { Call(L"SetLabel", text); }
    void SetMembers(Ref<ICollectionMemberList> members) override { Call(L"SetMembers", members); }
    Ref<ICollectionMemberList> Members() const override { return Call<Ref<ICollectionMemberList>>(L"Members"); }
};

// An opaque host object the component only passes on.
class OpaqueClient final : public Client<IHostObject> {
public:
    using Client::Client;
};

// Creates each host object by its class identifier, in-process.
class DispatchClasses final : public IHostClasses {
public:
#define DD_CREATE(Interface, Creator, Number) \
    Ref<Interface> Creator() const override { return Create<Interface>(DD_HOST_CLASS_ID(Number), #Interface); }
    DD_HOST_CLASSES(DD_CREATE)
#undef DD_CREATE

private:
    template <class T>
    static Ref<T> Create(const GUID& clsid, const char* what) {
        IDispatch* object = nullptr;
        const HRESULT result =
            CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, reinterpret_cast<void**>(&object));
        if (FAILED(result) || object == nullptr) {
            const std::string why = ThreadErrorText();
            throw HostError(why.empty() ? FailureText(std::string("creating the host's ") + what, result, nullptr)
                                        : why);
        }
        auto client = ClientOf<T>(object);
        object->Release();
        return client;
    }
};

}  // namespace

#define DD_CLIENT(Interface, Wrapper)                                           \
    template <>                                                                 \
    Ref<Interface> ClientOf<Interface>(IDispatch * object) {                    \
        return object == nullptr ? nullptr : std::make_shared<Wrapper>(object); \
    }
DD_CLIENT(IHostObject, OpaqueClient)
DD_CLIENT(IItemId, ItemIdClient)
DD_CLIENT(IDDItem, DDItemClient)
DD_CLIENT(IFlagSet, FlagSetClient)
DD_CLIENT(IItemIdList, ItemIdListClient)
DD_CLIENT(IItemCollection, ItemCollectionClient)
DD_CLIENT(IDiagnostics, DiagnosticsClient)
DD_CLIENT(IComponentModel, ComponentModelClient)
DD_CLIENT(IKernel, KernelClient)
DD_CLIENT(IKeyedCollection, KeyedCollectionClient)
DD_CLIENT(IPicture, PictureClient)
DD_CLIENT(IEnumValue, EnumValueClient)
DD_CLIENT(IOutputClass, OutputClassClient)
DD_CLIENT(IOutputClassList, OutputClassListClient)
DD_CLIENT(IStatusClassSet, StatusClassSetClient)
DD_CLIENT(IBitEnumValue, BitEnumValueClient)
DD_CLIENT(IIndexValueList, IndexValueListClient)
DD_CLIENT(IVarType, VarTypeClient)
DD_CLIENT(IVariable, VariableClient)
DD_CLIENT(IDataItem, DataItemClient)
DD_CLIENT(IDataItemList, DataItemListClient)
DD_CLIENT(ITransaction, TransactionClient)
DD_CLIENT(ITransactionList, TransactionListClient)
DD_CLIENT(IResponseCode, ResponseCodeClient)
DD_CLIENT(IResponseCodeList, ResponseCodeListClient)
DD_CLIENT(ICommand, CommandClient)
DD_CLIENT(IMenuItem, MenuItemClient)
DD_CLIENT(IMenuItemList, MenuItemListClient)
DD_CLIENT(IMenu, MenuClient)
DD_CLIENT(IMethod, MethodClient)
DD_CLIENT(IByteArray, ByteArrayClient)
DD_CLIENT(IMethodServicesExt, MethodServicesExtClient)
DD_CLIENT(IMethodServices, MethodServicesClient)
DD_CLIENT(IVariableIdList, VariableIdListClient)
DD_CLIENT(IRefreshRelation, RefreshRelationClient)
DD_CLIENT(IUnitRelation, UnitRelationClient)
DD_CLIENT(IArrayElement, ArrayElementClient)
DD_CLIENT(IArrayElementList, ArrayElementListClient)
DD_CLIENT(IArray, ArrayClient)
DD_CLIENT(ICollectionMember, CollectionMemberClient)
DD_CLIENT(ICollectionMemberList, CollectionMemberListClient)
DD_CLIENT(ICollection, CollectionClient)
#undef DD_CLIENT

IDispatch* DispatchOf(const Ref<IHostObject>& object) {
    if (!object) return nullptr;
    const auto* client = dynamic_cast<const DispatchClient*>(object.get());
    if (client == nullptr) throw HostError("object not from the host: it cannot be handed to the host");
    return client->dispatch();
}

Ref<IHostClasses> DispatchHostClasses() { return std::make_shared<DispatchClasses>(); }

OwnedVariant DispatchClient::Invoke(const wchar_t* name, VARIANT* arguments, UINT count) const {
    struct Clear {
        VARIANT* arguments;
        UINT count;
        ~Clear() {
            for (UINT i = 0; i < count; ++i) VariantClear(&arguments[i]);
        }
    } clear{arguments, count};
    const std::string operation = Utf8FromWide(name);
    DISPID id = DISPID_UNKNOWN;
    auto* names = const_cast<LPOLESTR>(name);
    HRESULT result = object_->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(result))
        throw HostError(FailureText("host object has no operation " + operation + ":", result, nullptr));
    DISPPARAMS parameters{arguments, nullptr, count, 0};
    EXCEPINFO exception{};
    OwnedVariant value;
    result = object_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &parameters,
                             value.get(), &exception, nullptr);
    if (FAILED(result)) {
        const std::string text = FailureText(operation, result, &exception);
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
        throw HostError(text);
    }
    return value;
}

}  // namespace dd::com
