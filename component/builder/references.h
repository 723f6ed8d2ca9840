#pragma once

// Naming other items from a builder: direct identifiers, reading another
// variable's current value, array elements, collection members and members
// of an element, with the diagnostic texts of references that do not
// resolve.

#include <cstdint>
#include <string>
#include <string_view>

#include "component/builder/build_context.h"

namespace dd {

// Source files of the description that diagnostic texts name. Three of them
// are written with two backslash characters per separator.
inline constexpr std::string_view kUniversalSource = "00\\\\02\\\\0501\\\\UNIV5.DDL";
inline constexpr std::string_view kCommonPracticeSource = "00\\\\03\\\\0701\\\\COMMON7.DDL";
inline constexpr std::string_view kDeviceSource = "E3/5D/0201/Kvt2xx21.dd";
inline constexpr std::string_view kDeviceMenuSource = "E3/5D/0201/kvtMenu2xx21.dd";
inline constexpr std::string_view kCommandExtensionSource = "e3\\\\5d\\\\0201\\\\Kvt2xx21.SDK";

// Where a reference is written in the description.
struct SourcePosition {
    std::string_view file;
    int line;
    int column;
};

enum class ReferenceMessage { EvaluatesToNothing, MustEvaluateToVariable };

// "file:LLLL,CCC: message" with the line right-aligned in four and the
// column in three characters.
std::string DiagnosticText(const SourcePosition& position, ReferenceMessage message);

void AddDiagnostic(const BuildContext& context, const SourcePosition& position, ReferenceMessage message);

// A new identifier of the host, initialised with a name and a kind.
Ref<IItemId> MakeItemId(const BuildContext& context, std::string_view name, ItemKind kind);
Ref<IItemId> MakeItemId(const IHostClasses& classes, std::string_view name, ItemKind kind);

// The current value of another variable, looked up through the kernel at
// this moment. A variable the kernel does not supply is an error.
Variant ReadVariable(const BuildContext& context, std::string_view name);

// The registered variable itself (for copied enumerations).
Ref<IVariable> GetVariable(const BuildContext& context, std::string_view name);

// The array item of that name from the kernel, as its typed view.
Ref<IArray> GetArrayItem(const BuildContext& context, std::string_view name);

// Element of an array: the element's identifier, or null after adding the
// site's "evaluates to Nothing" text once.
Ref<IItemId> ResolveElement(const BuildContext& context, std::string_view arrayName, const Variant& index,
                            const SourcePosition& site);

// Element of an array chosen by the current value of an index variable.
Ref<IItemId> ResolveIndexedElement(const BuildContext& context, std::string_view arrayName,
                                   std::string_view indexVariable, const SourcePosition& site);

// Member of a collection that always exists; a missing member is an error.
Ref<IItemId> ResolveMember(const BuildContext& context, std::string_view collectionName,
                           std::string_view memberName);

// Member of an array element, which must be a variable. A missing element
// reports twice, a missing member once, a member that is not a variable once
// with "must evaluate to variable"; then the result is null.
Ref<IItemId> ResolveElementMember(const BuildContext& context, std::string_view arrayName, std::int16_t element,
                                  std::string_view memberName, const SourcePosition& site);

}  // namespace dd
