/*
 * Converts between the host's values and COM's VARIANT, and turns failed COM calls into readable
 * text. The Store functions overwrite their target without clearing it, so it must not own
 * anything beforehand. The Read functions look through references first, so a value passed by
 * reference reads like one passed by value. ReadInteger, ReadReal and ReadBool build on ReadValue
 * and then accept a few kinds each, throwing HostError for the rest, while ReadBytes and
 * ReadDispatch inspect the VARIANT in place.
 */
#include "platform/com/bridge/com_values.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "model/host_error.h"
#include "platform/com/text.h"

namespace dd::com {
namespace {

// The VARIANT itself, or the one it refers to.
const VARIANT& Dereferenced(const VARIANT& in) {
    // Follows a single level, and leaves a null reference as it is for the caller's type check to
    // refuse.
    if (V_VT(&in) == (VT_VARIANT | VT_BYREF) && V_VARIANTREF(&in) != nullptr) return *V_VARIANTREF(&in);
    return in;
}

// A scalar passed by reference, as one passed by value.
OwnedVariant ByValue(const VARIANT& in) {
    // VariantCopyInd makes an independent copy, which OwnedVariant holds, so the caller's VARIANT
    // is neither changed nor needed afterwards.
    OwnedVariant copy;
    const HRESULT result = VariantCopyInd(copy.get(), const_cast<VARIANT*>(&Dereferenced(in)));
    if (FAILED(result)) throw HostError(FailureText("reading a value", result, nullptr));
    return copy;
}

[[noreturn]] void Mismatch(const char* wanted, VARTYPE type) {
    throw HostError(std::string("type mismatch: ") + wanted + " expected, variant type " + std::to_string(type) +
                    " given");
}

}  // namespace

void StoreText(const std::string& text, VARIANT& out) {
    V_VT(&out) = VT_BSTR;
    V_BSTR(&out) = NewBstr(text);
    if (V_BSTR(&out) == nullptr) {
        // Marked empty again before throwing, so the target does not claim to hold a text that was
        // not allocated.
        V_VT(&out) = VT_EMPTY;
        throw HostError("out of memory for a text");
    }
}

void StoreValue(const Variant& value, VARIANT& out) {
    if (value.IsEmpty()) {
        V_VT(&out) = VT_EMPTY;
    } else if (value.IsBool()) {
        V_VT(&out) = VT_BOOL;
        // COM's true is -1, so the bool is translated rather than assigned.
        V_BOOL(&out) = value.AsBool() ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (value.IsInteger()) {
        const std::int64_t number = value.AsInteger();
        // Uses the 32-bit type whenever the number fits: 2147483647 is stored as VT_I4, 2147483648
        // as VT_I8.
        if (number >= std::numeric_limits<LONG>::min() && number <= std::numeric_limits<LONG>::max()) {
            V_VT(&out) = VT_I4;
            V_I4(&out) = static_cast<LONG>(number);
        } else {
            V_VT(&out) = VT_I8;
            V_I8(&out) = number;
        }
    } else if (value.IsReal()) {
        V_VT(&out) = VT_R8;
        V_R8(&out) = value.AsReal();
    } else {
        StoreText(value.AsString(), out);
    }
}

// The target is written in the last two lines, once the array is filled, so a failure leaves it
// untouched. After that the array belongs to the VARIANT.
void StoreBytes(const std::vector<std::uint8_t>& bytes, VARIANT& out) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
    if (array == nullptr) throw HostError("out of memory for a byte list");
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data))) {
        SafeArrayDestroy(array);
        throw HostError("cannot fill a byte list");
    }
    if (!bytes.empty()) std::copy(bytes.begin(), bytes.end(), static_cast<std::uint8_t*>(data));
    SafeArrayUnaccessData(array);
    V_VT(&out) = VT_ARRAY | VT_UI1;
    V_ARRAY(&out) = array;
}

std::string ReadText(const VARIANT& in) {
    const auto value = ByValue(in);
    // Strict on purpose of type: a number is refused, not converted to its digits.
    if (V_VT(&*value) != VT_BSTR) Mismatch("text", V_VT(&*value));
    const BSTR text = V_BSTR(&*value);
    return Utf8FromWide(std::wstring_view(text == nullptr ? L"" : text, SysStringLen(text)));
}

Variant ReadValue(const VARIANT& in) {
    const auto copy = ByValue(in);
    const VARIANT& value = *copy;
    switch (V_VT(&value)) {
        // Both of COM's ways to say "no value" become the empty Variant, so the difference between
        // them is lost.
        case VT_EMPTY:
        case VT_NULL:
            return {};
        case VT_BOOL:
            return Variant(V_BOOL(&value) != VARIANT_FALSE);
        // The integer types are widened to 64 bits, signed or not, so 255 in a VT_UI1 stays 255
        // and does not become -1.
        case VT_I1:
            return Variant(static_cast<long long>(V_I1(&value)));
        case VT_UI1:
            return Variant(static_cast<long long>(V_UI1(&value)));
        case VT_I2:
            return Variant(static_cast<long long>(V_I2(&value)));
        case VT_UI2:
            return Variant(static_cast<long long>(V_UI2(&value)));
        case VT_I4:
            return Variant(static_cast<long long>(V_I4(&value)));
        case VT_UI4:
            return Variant(static_cast<long long>(V_UI4(&value)));
        case VT_INT:
            return Variant(static_cast<long long>(V_INT(&value)));
        case VT_UINT:
            return Variant(static_cast<long long>(V_UINT(&value)));
        case VT_I8:
            return Variant(static_cast<long long>(V_I8(&value)));
        case VT_R4:
            return Variant(static_cast<double>(V_R4(&value)));
        case VT_R8:
            return Variant(V_R8(&value));
        case VT_BSTR:
            return Variant(ReadText(value));
        // Types without a case, such as dates and objects, throw instead of being guessed at.
        default:
            Mismatch("value", V_VT(&value));
    }
}

std::int64_t ReadInteger(const VARIANT& in) {
    const Variant value = ReadValue(in);
    if (value.IsInteger()) return value.AsInteger();
    if (value.IsBool()) return value.AsBool() ? -1 : 0;
    Mismatch("integer", V_VT(&Dereferenced(in)));
}

// Integers are widened, but a Boolean is refused here, unlike in ReadInteger.
double ReadReal(const VARIANT& in) {
    const Variant value = ReadValue(in);
    if (value.IsReal()) return value.AsReal();
    if (value.IsInteger()) return static_cast<double>(value.AsInteger());
    Mismatch("real", V_VT(&Dereferenced(in)));
}

bool ReadBool(const VARIANT& in) {
    const Variant value = ReadValue(in);
    if (value.IsBool()) return value.AsBool();
    if (value.IsInteger()) return value.AsInteger() != 0;
    Mismatch("Boolean", V_VT(&Dereferenced(in)));
}

// Reads the array where it lies, without the copy that ByValue would make. It stays the caller's
// property and is not destroyed here.
std::vector<std::uint8_t> ReadBytes(const VARIANT& in) {
    const VARIANT& value = Dereferenced(in);
    SAFEARRAY* array = nullptr;
    if (V_VT(&value) == (VT_ARRAY | VT_UI1))
        array = V_ARRAY(&value);
    else if (V_VT(&value) == (VT_ARRAY | VT_UI1 | VT_BYREF) && V_ARRAYREF(&value) != nullptr)
        array = *V_ARRAYREF(&value);
    else
        Mismatch("byte list", V_VT(&value));
    // A null array reads as an empty list, not as an error.
    if (array == nullptr) return {};
    LONG lower = 0;
    LONG upper = -1;
    if (SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
        FAILED(SafeArrayGetUBound(array, 1, &upper))) {
        throw HostError("a byte list must have one dimension");
    }
    // Both bounds are inclusive and the lower one need not be 0: bounds 1 to 4 give 4 bytes, and 0
    // to -1 gives none.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(upper - lower + 1));
    void* data = nullptr;
    if (FAILED(SafeArrayAccessData(array, &data))) throw HostError("cannot read a byte list");
    if (!bytes.empty()) std::copy_n(static_cast<const std::uint8_t*>(data), bytes.size(), bytes.begin());
    SafeArrayUnaccessData(array);
    return bytes;
}

// The pointer is borrowed: no reference is added, so it must not be released, and a caller that
// keeps it longer than the VARIANT has to add its own. Empty and null values give a null pointer.
IDispatch* ReadDispatch(const VARIANT& in) {
    const VARIANT& value = Dereferenced(in);
    switch (V_VT(&value)) {
        case VT_EMPTY:
        case VT_NULL:
            return nullptr;
        case VT_DISPATCH:
            return V_DISPATCH(&value);
        case VT_DISPATCH | VT_BYREF:
            return V_DISPATCHREF(&value) == nullptr ? nullptr : *V_DISPATCHREF(&value);
        default:
            Mismatch("object", V_VT(&value));
    }
}

std::string FailureText(const std::string& operation, HRESULT result, const EXCEPINFO* exception) {
    // A description supplied with the exception wins over the code. With none, result 0x80004005
    // for "reading a value" gives "reading a value failed (0x80004005)".
    if (exception != nullptr && exception->bstrDescription != nullptr && SysStringLen(exception->bstrDescription) > 0) {
        return Utf8FromWide(std::wstring_view(exception->bstrDescription, SysStringLen(exception->bstrDescription)));
    }
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lx", static_cast<unsigned long>(result));
    return operation + " failed (" + code + ")";
}

std::string ThreadErrorText() {
    IErrorInfo* info = nullptr;
    // GetErrorInfo hands over the thread's error object and clears it, so a second call in a row
    // finds nothing. The empty text returned here tells the caller to describe the failure in
    // another way.
    if (GetErrorInfo(0, &info) != S_OK || info == nullptr) return {};
    BSTR description = nullptr;
    std::string text;
    if (SUCCEEDED(info->GetDescription(&description)) && description != nullptr) {
        text = Utf8FromWide(std::wstring_view(description, SysStringLen(description)));
    }
    // Freed on every path past the first check. SysFreeString accepts null, so a missing
    // description needs no test.
    SysFreeString(description);
    info->Release();
    return text;
}

}  // namespace dd::com
