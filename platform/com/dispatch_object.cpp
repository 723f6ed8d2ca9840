/*
 * Attaches a text to a failing HRESULT through the thread's COM error object and returns that
 * HRESULT unchanged, even when the error object cannot be created.
 */
#include "platform/com/dispatch_object.h"

namespace dd::com {

HRESULT ReportFailure(REFGUID interfaceId, HRESULT result, const std::string& text) {
    ICreateErrorInfo* create = nullptr;
    if (SUCCEEDED(CreateErrorInfo(&create))) {
        const std::wstring description = WideFromUtf8(text);
        create->SetGUID(interfaceId);
        create->SetSource(const_cast<LPOLESTR>(L"ZEBQMK_He35d0201"));
        create->SetDescription(const_cast<LPOLESTR>(description.c_str()));
        IErrorInfo* info = nullptr;
        if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
            // SetErrorInfo takes its own reference, so both pointers obtained here are still
            // released.
            SetErrorInfo(0, info);
            info->Release();
        }
        create->Release();
    }
    return result;
}

}  // namespace dd::com
