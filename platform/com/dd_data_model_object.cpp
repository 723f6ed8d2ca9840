#include "platform/com/dd_data_model_object.h"

namespace dd::com {
namespace {

// Registration, attribute computation and method execution need the host's
// item objects as C++ objects of the component's host model. Until the
// adapters from the host's dispatch objects exist, every operation fails
// with E_NOTIMPL and says why; none reports success without doing its work.
class DDDataModelObject final : public DispatchObject<::IDDDataModel> {
public:
    explicit DDDataModelObject(ITypeInfo* info) : DispatchObject(info) {}

    HRESULT STDMETHODCALLTYPE GetCompilerAttrs(IDispatch** attributes) override { return Unavailable(attributes); }
    HRESULT STDMETHODCALLTYPE InitVariables(IDispatch*, IDispatch*, IDispatch*) override { return Unavailable(); }
    HRESULT STDMETHODCALLTYPE InitCommands(IDispatch*, IDispatch*, IDispatch*) override { return Unavailable(); }
    HRESULT STDMETHODCALLTYPE InitCollections(IDispatch*, IDispatch*, IDispatch*) override { return Unavailable(); }
    HRESULT STDMETHODCALLTYPE InitMenus(IDispatch*, IDispatch*, IDispatch*) override { return Unavailable(); }
    HRESULT STDMETHODCALLTYPE InitEditDisplays(IDispatch*, IDispatch*, IDispatch*) override { return Unavailable(); }
    HRESULT STDMETHODCALLTYPE InitMethods(IDispatch*, IDispatch*, IDispatch*) override { return Unavailable(); }
    HRESULT STDMETHODCALLTYPE InitRelations(IDispatch*, IDispatch*, IDispatch*) override { return Unavailable(); }
    HRESULT STDMETHODCALLTYPE InitArrays(IDispatch*, IDispatch*, IDispatch*) override { return Unavailable(); }
    HRESULT STDMETHODCALLTYPE ComputeArrayAttrs(IDispatch*, IDispatch*, BSTR, IDispatch**,
                                                IDispatch** result) override {
        return Unavailable(result);
    }
    HRESULT STDMETHODCALLTYPE ComputeCmdAttrs(IDispatch*, IDispatch*, BSTR, IDispatch**, IDispatch** result) override {
        return Unavailable(result);
    }
    HRESULT STDMETHODCALLTYPE ComputeCollectionAttrs(IDispatch*, IDispatch*, BSTR, IDispatch**,
                                                     IDispatch** result) override {
        return Unavailable(result);
    }
    HRESULT STDMETHODCALLTYPE ComputeEditDisplayAttrs(IDispatch*, IDispatch*, BSTR, IDispatch**,
                                                      IDispatch** result) override {
        return Unavailable(result);
    }
    HRESULT STDMETHODCALLTYPE ComputeMenuAttrs(IDispatch*, IDispatch*, BSTR, IDispatch**, IDispatch** result) override {
        return Unavailable(result);
    }
    HRESULT STDMETHODCALLTYPE ComputeMethodAttrs(IDispatch*, IDispatch*, BSTR, IDispatch**,
                                                 IDispatch** result) override {
        return Unavailable(result);
    }
    HRESULT STDMETHODCALLTYPE ComputeRefreshSpecifier(IDispatch*, IDispatch*, BSTR, IDispatch**,
                                                      IDispatch** result) override {
        return Unavailable(result);
    }
    HRESULT STDMETHODCALLTYPE ComputeUnitSpecifier(IDispatch*, IDispatch*, BSTR, IDispatch**,
                                                   IDispatch** result) override {
        return Unavailable(result);
    }
    HRESULT STDMETHODCALLTYPE ComputeVarAttrs(IDispatch*, IDispatch*, BSTR, IDispatch**, IDispatch** result) override {
        return Unavailable(result);
    }
    HRESULT STDMETHODCALLTYPE ComputeWriteAsOneSpecifier(IDispatch*, IDispatch*, BSTR, IDispatch**,
                                                         IDispatch** result) override {
        return Unavailable(result);
    }
    HRESULT STDMETHODCALLTYPE ComputeVarType(IDispatch*, IDispatch*, BSTR, IDispatch**, IDispatch** result) override {
        return Unavailable(result);
    }
    HRESULT STDMETHODCALLTYPE ExecuteMethodBody(IDispatch*, IDispatch*, BSTR, IDispatch**, VARIANT_BOOL*) override {
        return Unavailable();
    }
    HRESULT STDMETHODCALLTYPE ComputeMethodValidity(IDispatch*, IDispatch*, BSTR, IDispatch**,
                                                    VARIANT_BOOL* valid) override {
        return Unavailable(valid);
    }
    HRESULT STDMETHODCALLTYPE ComputeVarValidity(IDispatch*, IDispatch*, BSTR, IDispatch**,
                                                 VARIANT_BOOL* valid) override {
        return Unavailable(valid);
    }

private:
    template <class Out>
    static HRESULT Unavailable(Out* out) {
        if (out != nullptr) *out = {};
        return Unavailable();
    }
    static HRESULT Unavailable() {
        return ReportFailure(IID_IDDDataModel, E_NOTIMPL,
                             "DDDataModel: the host's item objects cannot be reached over COM by this build");
    }
};

}  // namespace

HRESULT CreateDDDataModel(REFIID iid, void** out) {
    return DispatchObject<::IDDDataModel>::Create<DDDataModelObject>(iid, out);
}

}  // namespace dd::com
