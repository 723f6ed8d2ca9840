#pragma once

// Values of the host object model as VARIANTs and back: texts as BSTR,
// Booleans as VARIANT_BOOL, integers as VT_I4 (VT_I8 when they do not fit),
// reals as VT_R8, byte lists as SAFEARRAYs of bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "model/variant.h"
#include "platform/com/windows_api.h"

namespace dd::com {

// A VARIANT that clears itself.
class OwnedVariant {
public:
    OwnedVariant() { VariantInit(&value_); }
    ~OwnedVariant() { VariantClear(&value_); }
    OwnedVariant(OwnedVariant&& other) noexcept : value_(other.value_) { VariantInit(&other.value_); }
    OwnedVariant& operator=(OwnedVariant&&) = delete;
    OwnedVariant(const OwnedVariant&) = delete;
    OwnedVariant& operator=(const OwnedVariant&) = delete;

    VARIANT* get() { return &value_; }
    const VARIANT& operator*() const { return value_; }

private:
    VARIANT value_;
};

// Stores the value into a cleared VARIANT. Throws HostError when memory runs out.
void StoreText(const std::string& text, VARIANT& out);
void StoreValue(const Variant& value, VARIANT& out);
void StoreBytes(const std::vector<std::uint8_t>& bytes, VARIANT& out);

// Reads a VARIANT (also one passed by reference). Throws HostError when it
// holds nothing of the kind asked for.
std::string ReadText(const VARIANT& in);
Variant ReadValue(const VARIANT& in);
std::int64_t ReadInteger(const VARIANT& in);
double ReadReal(const VARIANT& in);
bool ReadBool(const VARIANT& in);
std::vector<std::uint8_t> ReadBytes(const VARIANT& in);
// The dispatch object held, not add-referenced; null for an empty or null
// object.
IDispatch* ReadDispatch(const VARIANT& in);

// The text of a failed call: the error's own description where one came
// with it, else the operation and the result code.
std::string FailureText(const std::string& operation, HRESULT result, const EXCEPINFO* exception);
// The description the thread's error information holds after a failed call
// of an interface that reports it; empty when there is none.
std::string ThreadErrorText();

}  // namespace dd::com
