/*
 * Turns names from the description's tables into host objects and identifiers, asking the kernel
 * of the request's context. Two kinds of failure are kept apart: an absent variable, array,
 * collection or collection member in a direct lookup throws HostError and ends the build, while an
 * array element that does not resolve adds a diagnostic and yields null, so the caller can go on.
 * Results reflect the kernel's state at the call, because nothing is cached here.
 */
#include "component/builder/references.h"

#include <cstdio>

#include "model/host_error.h"

namespace dd {

std::string DiagnosticText(const SourcePosition& position, ReferenceMessage message) {
    char numbers[32];
    std::snprintf(numbers, sizeof numbers, ":%4d,%3d: ", position.line, position.column);
    std::string text(position.file);
    text += numbers;
    text += message == ReferenceMessage::EvaluatesToNothing ? "reference evaluates to Nothing"
                                                            : "reference must evaluate to variable";
    return text;
}

void AddDiagnostic(const BuildContext& context, const SourcePosition& position, ReferenceMessage message) {
    Need(context.model().Diagnostics(), "ComponentModel.Diagnostics").Add(DiagnosticText(position, message));
}

// For callers that have the class registry but no request context; the name gets a string of its
// own instead of the context's reused buffer.
Ref<IItemId> MakeItemId(const IHostClasses& classes, std::string_view name, ItemKind kind) {
    auto id = classes.NewItemId();
    Need(id, "new ItemId").Init(std::string(name), kind);
    return id;
}

Ref<IItemId> MakeItemId(const BuildContext& context, std::string_view name, ItemKind kind) {
    auto id = context.classes().NewItemId();
    // The argument buffer is overwritten by the next Argument call, so its reference goes straight
    // into Init and is not kept.
    Need(id, "new ItemId").Init(context.Argument(name), kind);
    return id;
}

Ref<IVariable> GetVariable(const BuildContext& context, std::string_view name) {
    auto variable = context.kernel().GetVariable(MakeItemId(context, name, ItemKind::Variable));
    if (!variable) {
        throw HostError("object not set: the kernel supplied no variable " + std::string(name));
    }
    return variable;
}

// The dereference needs no check of its own, because GetVariable throws rather than return null.
Variant ReadVariable(const BuildContext& context, std::string_view name) { return GetVariable(context, name)->Value(); }

Ref<IArray> GetArrayItem(const BuildContext& context, std::string_view name) {
    auto array = context.kernel().GetArray(MakeItemId(context, name, ItemKind::Array));
    if (!array) {
        throw HostError("object not set: the kernel supplied no array " + std::string(name));
    }
    // The kernel's array is taken through its item view and back to an array; a null at either
    // step throws, so callers can use the result unchecked.
    auto item = Need(array->AsItem(), "AsItem of array " + std::string(name)).AsArray();
    if (!item) {
        throw HostError("object not set: AsArray of array " + std::string(name));
    }
    return item;
}

static Ref<ICollection> GetCollectionItem(const BuildContext& context, std::string_view name) {
    auto collection = context.kernel().GetCollection(MakeItemId(context, name, ItemKind::Collection));
    if (!collection) {
        throw HostError("object not set: the kernel supplied no collection " + std::string(name));
    }
    auto item = Need(collection->AsItem(), "AsItem of collection " + std::string(name)).AsCollection();
    if (!item) {
        throw HostError("object not set: AsCollection of collection " + std::string(name));
    }
    return item;
}

Ref<IItemId> ResolveElement(const BuildContext& context, std::string_view arrayName, const Variant& index,
                            const SourcePosition& site) {
    auto element = context.kernel().GetElement(GetArrayItem(context, arrayName), index);
    if (!element) {
        AddDiagnostic(context, site, ReferenceMessage::EvaluatesToNothing);
        return nullptr;
    }
    return element->Id();
}

Ref<IItemId> ResolveIndexedElement(const BuildContext& context, std::string_view arrayName,
                                   std::string_view indexVariable, const SourcePosition& site) {
    auto array = GetArrayItem(context, arrayName);
    // The array is fetched before the index is read, so a missing array throws before the index
    // variable is looked up. The index is the value at this moment; a later change does not alter
    // an identifier already returned.
    const Variant index = ReadVariable(context, indexVariable);
    auto element = context.kernel().GetElement(array, index);
    if (!element) {
        AddDiagnostic(context, site, ReferenceMessage::EvaluatesToNothing);
        return nullptr;
    }
    return element->Id();
}

Ref<IItemId> ResolveMember(const BuildContext& context, std::string_view collectionName, std::string_view memberName) {
    auto member = context.kernel().GetMember(GetCollectionItem(context, collectionName), std::string(memberName));
    if (!member) {
        throw HostError("object not set: collection " + std::string(collectionName) + " has no member " +
                        std::string(memberName));
    }
    return member->Id();
}

Ref<IItemId> ResolveElementMember(const BuildContext& context, std::string_view arrayName, std::int16_t element,
                                  std::string_view memberName, const SourcePosition& site) {
    // An absent array still throws here; only the element and what follows from it are reported as
    // diagnostics.
    auto found = context.kernel().GetElement(GetArrayItem(context, arrayName), Variant(static_cast<int>(element)));
    Ref<IDDItem> member;
    if (!found) {
        AddDiagnostic(context, site, ReferenceMessage::EvaluatesToNothing);
    } else {
        auto collection = found->AsCollection();
        // An element that is not a collection leaves member null and is then reported like a
        // missing member.
        if (collection) {
            member = context.kernel().GetMember(collection, std::string(memberName));
        }
    }
    // A missing element has already been reported above and is reported again here, which gives
    // the two entries; a missing member reaches this point with none. Merging the two checks would
    // change the number of diagnostics.
    if (!found || !member) {
        AddDiagnostic(context, site, ReferenceMessage::EvaluatesToNothing);
        return nullptr;
    }
    auto id = member->Id();
    // A null identifier is treated like one of the wrong kind, so Kind is not called on it.
    if (!id || id->Kind() != ItemKind::Variable) {
        AddDiagnostic(context, site, ReferenceMessage::MustEvaluateToVariable);
        return nullptr;
    }
    return id;
}

}  // namespace dd
