/*
 * Serves the component to COM callers: its methods wrap incoming dispatch pointers as views, run
 * the matching operation of one DDDataModel and turn what comes back into dispatch pointers again.
 * View is the way in; on the way out, Return fills a pure output and StoreBack updates the
 * in-and-out object. The work happens inside Run, and the Compute and Validity templates hold the
 * steps that the attribute and validity methods share. Objects handed out carry a reference that
 * the caller releases.
 */
#include "platform/com/dd_data_model_object.h"

#include <memory>

#include "component/frame/dd_data_model.h"
#include "platform/com/bridge/dispatch_client.h"

namespace dd::com {
namespace {

// The host's dispatch object as the component's view T; the object stays
// the caller's (one reference of our own while the view lives).
template <class T>
Ref<T> View(IDispatch* object) {
    return ClientOf<T>(object);
}

// Hands a view back as the host's dispatch object, with a reference for
// the caller.
HRESULT Return(const Ref<IHostObject>& object, IDispatch** out) {
    if (out == nullptr) return E_POINTER;
    *out = DispatchOf(object);
    // DispatchOf only borrows the view's pointer, and the view may be gone by the time the caller
    // uses it, hence the extra reference.
    if (*out != nullptr) (*out)->AddRef();
    return S_OK;
}

// Registration, attribute computation and method execution: the same
// component code as on every platform, on views of the host's dispatch
// objects. A failed host call or a missing object ends the operation with
// the component's error text.
class DDDataModelObject final : public DispatchObject<::IDDDataModel> {
public:
    // The model gets the dispatch-based registry, so host objects it creates through that come
    // from CoCreateInstance and are views that DispatchOf can unwrap again.
    explicit DDDataModelObject(ITypeInfo* info)
        : DispatchObject(info), model_(std::make_shared<dd::DDDataModel>(DispatchHostClasses())) {}

    HRESULT STDMETHODCALLTYPE GetCompilerAttrs(IDispatch** attributes) override {
        // Cleared before the work starts, so the caller finds null if the call fails.
        if (attributes != nullptr) *attributes = nullptr;
        return Run([&] { return Return(model_->GetCompilerAttrs(), attributes); });
    }

// The views passed here are temporaries, so their references end with the call unless the model
// keeps a copy. A null pointer reaches the model as a null view.
#define DD_INIT(Operation)                                                                                          \
    HRESULT STDMETHODCALLTYPE Operation(IDispatch* component, IDispatch* commands, IDispatch* relations) override { \
        return Run([&] {                                                                                            \
            model_->Operation(View<IComponentModel>(component), View<IItemIdList>(commands),                        \
                              View<IItemIdList>(relations));                                                        \
            return S_OK;                                                                                            \
        });                                                                                                         \
    }
    DD_INIT(InitVariables)
    DD_INIT(InitCommands)
    DD_INIT(InitCollections)
    DD_INIT(InitMenus)
    DD_INIT(InitEditDisplays)
    DD_INIT(InitMethods)
    DD_INIT(InitRelations)
    DD_INIT(InitArrays)
#undef DD_INIT

#define DD_COMPUTE(Operation, Type)                                                                                   \
    HRESULT STDMETHODCALLTYPE Operation(IDispatch* kernel, IDispatch* component, BSTR name, IDispatch** obj,          \
                                        IDispatch** result) override {                                                \
        if (result != nullptr) *result = nullptr;                                                                     \
        return Run([&] { return Compute<Type>(&dd::DDDataModel::Operation, kernel, component, name, obj, result); }); \
    }
    DD_COMPUTE(ComputeArrayAttrs, IArray)
    DD_COMPUTE(ComputeCmdAttrs, ICommand)
    DD_COMPUTE(ComputeCollectionAttrs, ICollection)
    DD_COMPUTE(ComputeEditDisplayAttrs, IHostObject)
    DD_COMPUTE(ComputeMenuAttrs, IMenu)
    DD_COMPUTE(ComputeMethodAttrs, IMethod)
    DD_COMPUTE(ComputeRefreshSpecifier, IRefreshRelation)
    DD_COMPUTE(ComputeUnitSpecifier, IUnitRelation)
    DD_COMPUTE(ComputeVarAttrs, IVariable)
    DD_COMPUTE(ComputeWriteAsOneSpecifier, IHostObject)
    DD_COMPUTE(ComputeVarType, IVariable)
#undef DD_COMPUTE

    HRESULT STDMETHODCALLTYPE ExecuteMethodBody(IDispatch* kernel, IDispatch* component, BSTR name, IDispatch** obj,
                                                VARIANT_BOOL* inAbort) override {
        return Run([&] {
            // Only the two addresses are required; *obj itself may be null, which gives the model
            // a null view.
            if (obj == nullptr || inAbort == nullptr) return E_POINTER;
            Ref<IHostObject> run = View<IHostObject>(*obj);
            // VARIANT_TRUE is -1, not 1, so the flag is compared with VARIANT_FALSE on the way in
            // and mapped explicitly on the way out.
            bool abort = *inAbort != VARIANT_FALSE;
            model_->ExecuteMethodBody(View<IKernel>(kernel), View<IComponentModel>(component), Text(name), run, abort);
            *inAbort = abort ? VARIANT_TRUE : VARIANT_FALSE;
            return StoreBack(run, obj);
        });
    }

    HRESULT STDMETHODCALLTYPE ComputeMethodValidity(IDispatch* kernel, IDispatch* component, BSTR name, IDispatch** obj,
                                                    VARIANT_BOOL* valid) override {
        return Run([&] {
            return Validity<IMethod>(&dd::DDDataModel::ComputeMethodValidity, kernel, component, name, obj, valid);
        });
    }
    HRESULT STDMETHODCALLTYPE ComputeVarValidity(IDispatch* kernel, IDispatch* component, BSTR name, IDispatch** obj,
                                                 VARIANT_BOOL* valid) override {
        return Run([&] {
            return Validity<IVariable>(&dd::DDDataModel::ComputeVarValidity, kernel, component, name, obj, valid);
        });
    }

private:
    static std::string Text(BSTR text) {
        // A null BSTR is a valid empty string: SysStringLen gives 0 for it and the literal
        // supplies a pointer. Taking the length from the BSTR also keeps embedded null characters.
        return Utf8FromWide(std::wstring_view(text == nullptr ? L"" : text, SysStringLen(text)));
    }

    // Obj is in and out: when the builder hands back another object, the
    // caller's reference moves to it.
    static HRESULT StoreBack(const Ref<IHostObject>& object, IDispatch** obj) {
        IDispatch* now = DispatchOf(object);
        // Compares dispatch pointers, not views, so a new view of the same object changes nothing.
        // If *obj was null and the model supplied an object, that object gains one reference and
        // nothing is released.
        if (now != *obj) {
            if (now != nullptr) now->AddRef();
            if (*obj != nullptr) (*obj)->Release();
            *obj = now;
        }
        return S_OK;
    }

    template <class T, class Operation>
    HRESULT Compute(Operation operation, IDispatch* kernel, IDispatch* component, BSTR name, IDispatch** obj,
                    IDispatch** result) {
        if (obj == nullptr || result == nullptr) return E_POINTER;
        Ref<T> object = View<T>(*obj);
        const Ref<T> computed =
            ((*model_).*operation)(View<IKernel>(kernel), View<IComponentModel>(component), Text(name), object);
        // Reached only when the operation returns; if it throws, *obj keeps the object and the
        // reference the caller passed in.
        StoreBack(object, obj);
        return Return(computed, result);
    }

    // The answer is set to false before the operation runs and changed only after StoreBack, so a
    // check that fails midway does not read as valid.
    template <class T, class Operation>
    HRESULT Validity(Operation operation, IDispatch* kernel, IDispatch* component, BSTR name, IDispatch** obj,
                     VARIANT_BOOL* valid) {
        if (obj == nullptr || valid == nullptr) return E_POINTER;
        *valid = VARIANT_FALSE;
        Ref<T> object = View<T>(*obj);
        const bool answer =
            ((*model_).*operation)(View<IKernel>(kernel), View<IComponentModel>(component), Text(name), object);
        StoreBack(object, obj);
        *valid = answer ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }

    // Made once in the constructor and used by all the methods above, so state the model keeps
    // carries over from one call to the next.
    std::shared_ptr<dd::DDDataModel> model_;
};

}  // namespace

HRESULT CreateDDDataModel(REFIID iid, void** out) {
    return DispatchObject<::IDDDataModel>::Create<DDDataModelObject>(iid, out);
}

}  // namespace dd::com
