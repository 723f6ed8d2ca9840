/*
 * Turns the items of a host's description into JSON. DumpJson picks the builder for a kind, which
 * has the host compute the item and then copies out the attributes that were set; DumpAllJson does
 * this for the whole catalogue, while IdentityJson and ItemsJson show the host's identity and its
 * lists. An attribute that was not set is mostly left out rather than given a default, so the
 * output tells "not set" from zero or empty. The casts from interfaces to Host classes are
 * unchecked and hold only for objects of the host's own classes. Computing may add diagnostics to
 * the host, which DumpJson collects by position.
 */
#include "tools/ddhost/app/inspect.h"

#include <set>

namespace dd::ddhost {
namespace {

using namespace dd::host;

// These words serve as keys in ItemsJson and as the `kind` that DumpJson compares with, so a
// changed word has to change there and in IsDumpKind as well.
const char* KindName(ItemKind kind) {
    switch (kind) {
        case ItemKind::Variable:
            return "variable";
        case ItemKind::Command:
            return "command";
        case ItemKind::Menu:
            return "menu";
        case ItemKind::EditDisplay:
            return "editDisplay";
        case ItemKind::Method:
            return "method";
        case ItemKind::RefreshRelation:
            return "refresh";
        case ItemKind::UnitRelation:
            return "unit";
        case ItemKind::WriteAsOne:
            return "writeAsOne";
        case ItemKind::Array:
            return "array";
        case ItemKind::Collection:
            return "collection";
    }
    // Reached only by a value that none of the cases names.
    return "unknown";
}

// The kind goes out as the number of the ItemKind, not as the word KindName gives. A missing id
// becomes a JSON null, so the field stays visible in the entry that holds it.
Json ReferenceJson(const Ref<IItemId>& id) {
    if (!id) return nullptr;
    return Json{{"name", id->Name()}, {"kind", static_cast<int>(id->Kind())}};
}

// A flag stored as false is dropped just like one never stored: 0 true, 2 false and 5 true give 0
// and 5.
Json TrueIndices(const host::FlagMap& flags) {
    Json indices = Json::array();
    for (const auto& [index, value] : flags) {
        if (value) indices.push_back(index);
    }
    return indices;
}

// The list must not be null, which VariableJson checks before calling. An entry without an id
// becomes null, so the positions of the others are kept.
Json IdNames(const Ref<IItemIdList>& list) {
    Json names = Json::array();
    for (const auto& entry : static_cast<const HostItemIdList&>(*list).entries) {
        names.push_back(entry.id ? Json(entry.id->Name()) : Json(nullptr));
    }
    return names;
}

// Unlike IdNames, this takes a null list and gives an empty array for it. Callers that want to
// tell the two apart test the list first and leave the field out.
Json VariableIdNames(const Ref<IVariableIdList>& list) {
    Json names = Json::array();
    if (!list) return names;
    for (const auto& id : static_cast<const HostVariableIdList&>(*list).ids) {
        names.push_back(id ? Json(id->Name()) : Json(nullptr));
    }
    return names;
}

// Each field appears only when the type has it, so a type on which nothing was set gives an empty
// object, which VariableJson then leaves out.
Json TypeJson(const HostVarType& type) {
    Json json = Json::object();
    if (type.typeCode) json["code"] = static_cast<int>(*type.typeCode);
    if (type.size) json["size"] = *type.size;
    if (type.scalingFactor) json["scalingFactor"] = ValueJson(*type.scalingFactor);
    if (type.numericOption) json["numericOption"] = *type.numericOption;
    if (type.displayFormat) json["displayFormat"] = *type.displayFormat;
    if (type.editFormat) json["editFormat"] = *type.editFormat;
    // Only the limits stored under key 0 are shown; limits under other keys do not appear in the
    // output.
    if (const auto it = type.minValues.find(0); it != type.minValues.end()) json["min"] = ValueJson(it->second);
    if (const auto it = type.maxValues.find(0); it != type.maxValues.end()) json["max"] = ValueJson(it->second);
    if (type.maxEnumValue) json["maxEnumValue"] = *type.maxEnumValue;
    if (!type.enums.empty()) {
        Json enums = Json::array();
        for (const auto& [value, entry] : type.enums) {
            const auto& e = static_cast<const HostEnumValue&>(*entry);
            enums.push_back({{"value", e.value}, {"description", e.description}, {"help", e.help}});
        }
        json["enums"] = enums;
    }
    if (type.maxBitValue) json["maxBitValue"] = *type.maxBitValue;
    if (!type.bits.empty()) {
        Json bits = Json::array();
        for (const auto& [value, entry] : type.bits) {
            const auto& b = static_cast<const HostBitEnumValue&>(*entry);
            Json bit{{"value", b.value}, {"description", b.description}, {"help", b.help}};
            // Null means the bit has no status class set at all, and then "outputClasses" is
            // missing too. A set without any true class shows as an empty array instead.
            if (!b.statusClasses) {
                bit["statusClasses"] = nullptr;
            } else {
                const auto& classes = static_cast<const HostStatusClassSet&>(*b.statusClasses);
                bit["statusClasses"] = TrueIndices(classes.classes);
                // Stays an empty array when the status class set has no output classes, so the
                // field is there whenever the set itself is.
                Json outputs = Json::array();
                if (classes.outputClasses) {
                    for (const auto& output : static_cast<const HostOutputClassList&>(*classes.outputClasses).entries) {
                        const auto& o = static_cast<const HostOutputClass&>(*output);
                        // A flag that was never stored reads as false. The lookup goes through
                        // `find` because `o` is const and indexing the map would need to insert.
                        const auto flag = [&](int index) {
                            const auto it = o.flags.find(index);
                            return it != o.flags.end() && it->second;
                        };
                        outputs.push_back({{"kind", o.outputKind}, {"flag0", flag(0)}, {"flag1", flag(1)}});
                    }
                }
                bit["outputClasses"] = outputs;
            }
            bits.push_back(bit);
        }
        json["bits"] = bits;
    }
    // The field's presence says that an array was set; its value is null when that array has no id
    // to name it by.
    if (type.indexedArray) {
        const auto id = type.indexedArray->Id();
        json["indexedArray"] = id ? Json(id->Name()) : Json(nullptr);
    }
    if (type.indexValues) {
        Json values = Json::array();
        for (auto value : static_cast<const HostIndexValueList&>(*type.indexValues).values) values.push_back(value);
        json["indexValues"] = values;
    }
    return json;
}

// Starts with four fields, adds those that were set, and at the end uses the number of fields to
// tell whether anything was added. A new field that is always present would therefore have to
// change the number in that test.
Json VariableJson(ReferenceHost& host, const std::string& name) {
    auto variable = host.ComputeVariable(name);
    // Asked separately from the variable's own `valid`, and both are shown side by side. The call
    // is made even when its result is dropped at the end.
    const bool validity = host.ComputeVariableValidity(name);
    Json json{{"kind", "variable"}, {"name", name}, {"valid", variable->valid}, {"validity", validity}};
    if (!variable->classFlags->flags.empty()) json["classFlags"] = TrueIndices(variable->classFlags->flags);
    // The object appears as soon as any handling is stored, though only the read and write entries
    // are copied into it.
    if (!variable->handling.empty()) {
        Json handling = Json::object();
        if (const auto it = variable->handling.find(kHandlingRead); it != variable->handling.end())
            handling["read"] = it->second;
        if (const auto it = variable->handling.find(kHandlingWrite); it != variable->handling.end())
            handling["write"] = it->second;
        json["handling"] = handling;
    }
    if (variable->label) json["label"] = *variable->label;
    if (variable->help) json["help"] = *variable->help;
    if (variable->unit) json["unit"] = *variable->unit;
    if (variable->varType) {
        Json type = TypeJson(static_cast<const HostVarType&>(*variable->varType));
        if (!type.empty()) json["type"] = type;
    }
    Json actions = Json::object();
    // The table holds pointers to the variable's own lists, so `variable` has to outlive the loop
    // below.
    const std::pair<const char*, const Ref<IItemIdList>*> lists[] = {{"preEdit", &variable->preEdit},
                                                                     {"postEdit", &variable->postEdit},
                                                                     {"preRead", &variable->preRead},
                                                                     {"postRead", &variable->postRead},
                                                                     {"postWrite", &variable->postWrite}};
    for (const auto& [key, list] : lists) {
        // A null list is left out, while a list that exists without entries shows as an empty
        // array.
        if (*list) actions[key] = IdNames(*list);
    }
    if (!actions.empty()) json["actions"] = actions;
    // Four fields are kind, name, valid and validity, so nothing else was set. If `valid` was not
    // written either, "validity" is removed and three fields remain. A variable with only a label
    // has five and keeps it.
    const bool untouched = json.size() == 4 && !variable->validWritten;
    if (untouched) json.erase("validity");
    return json;
}

// Gives the items of a request or reply in list order. Each one carries just the fields it had
// set, so an item without any still takes its place as an empty object.
Json DataItemsJson(const Ref<IDataItemList>& list) {
    Json items = Json::array();
    if (!list) return items;
    for (const auto& entry : static_cast<const HostDataItemList&>(*list).items) {
        const auto& item = static_cast<const HostDataItem&>(*entry);
        Json json = Json::object();
        if (item.kind) json["kind"] = static_cast<int>(*item.kind);
        if (item.constant) json["constant"] = ValueJson(*item.constant);
        // Depends on the separate mark, not on the reference: a reference that was set to nothing
        // shows as null, and one that was never set is missing.
        if (item.referenceSet) json["reference"] = ReferenceJson(item.reference);
        if (item.mask) json["mask"] = *item.mask;
        if (item.index) json["index"] = *item.index;
        if (item.info) json["info"] = *item.info;
        items.push_back(json);
    }
    return items;
}

// The number, the operation, the transactions and the response codes are each left out when the
// command has none. An empty transaction list counts as none, while a response code list that
// exists but is empty gives an empty array.
Json CommandJson(ReferenceHost& host, const std::string& name) {
    auto command = host.ComputeCommand(name);
    Json json{{"kind", "command"}, {"name", name}};
    if (command->number) json["number"] = *command->number;
    if (command->operation) json["operation"] = static_cast<int>(*command->operation);
    if (!command->transactions->transactions.empty()) {
        Json transactions = Json::array();
        for (const auto& entry : command->transactions->transactions) {
            const auto& t = static_cast<const HostTransaction&>(*entry);
            Json transaction = Json::object();
            if (t.number) transaction["number"] = *t.number;
            // Request and reply are tested here although DataItemsJson takes null, so a missing
            // one leaves no field instead of an empty array.
            if (t.request) transaction["request"] = DataItemsJson(t.request);
            if (t.reply) transaction["reply"] = DataItemsJson(t.reply);
            transactions.push_back(transaction);
        }
        json["transactions"] = transactions;
    }
    if (command->responseCodes) {
        Json codes = Json::array();
        for (const auto& entry : static_cast<const HostResponseCodeList&>(*command->responseCodes).codes) {
            const auto& c = static_cast<const HostResponseCode&>(*entry);
            Json code{{"code", c.code}, {"kind", c.kind}, {"description", c.description}};
            if (c.help) code["help"] = *c.help;
            codes.push_back(code);
        }
        json["responseCodes"] = codes;
    }
    return json;
}

Json MenuJson(ReferenceHost& host, const std::string& name) {
    auto menu = host.ComputeMenu(name);
    Json json{{"kind", "menu"}, {"name", name}};
    if (menu->label) json["label"] = *menu->label;
    if (menu->entries) {
        Json entries = Json::array();
        for (const auto& entry : static_cast<const HostMenuItemList&>(*menu->entries).entries) {
            const auto& item = static_cast<const HostMenuItem&>(*entry);
            Json e{{"reference", ReferenceJson(item.reference)}};
            // Only a qualifier that is stored and true adds the field. An entry without "readOnly"
            // may thus have the qualifier stored as false or not at all.
            if (const auto it = item.qualifiers.find(kQualifierReadOnly); it != item.qualifiers.end() && it->second) {
                e["readOnly"] = true;
            }
            entries.push_back(e);
        }
        json["entries"] = entries;
    }
    return json;
}

// Works like VariableJson, but "validity" is added at the end instead of removed.
Json MethodJson(ReferenceHost& host, const std::string& name) {
    auto method = host.ComputeMethod(name);
    const bool validity = host.ComputeMethodValidity(name);
    Json json{{"kind", "method"}, {"name", name}};
    if (method->label) json["label"] = *method->label;
    if (method->help) json["help"] = *method->help;
    if (!method->classFlags->flags.empty()) json["classFlags"] = TrueIndices(method->classFlags->flags);
    json["valid"] = method->valid;
    // Kind, name and valid make three fields, so "validity" appears only when a label, help or
    // class flag was set as well. A method with just a label has four fields here and gets it.
    if (json.size() > 3) json["validity"] = validity;
    return json;
}

// The field names are not those of the relation: `triggerList` becomes "triggers" and
// `refreshList` becomes "refreshed". Each is missing when its list is null and an empty array when
// the list has no ids.
Json RefreshJson(ReferenceHost& host, const std::string& name) {
    auto relation = host.ComputeRefreshRelation(name);
    Json json{{"kind", "refresh"}, {"name", name}};
    if (relation->triggerList) json["triggers"] = VariableIdNames(relation->triggerList);
    if (relation->refreshList) json["refreshed"] = VariableIdNames(relation->refreshList);
    return json;
}

Json UnitJson(ReferenceHost& host, const std::string& name) {
    auto relation = host.ComputeUnitRelation(name);
    Json json{{"kind", "unit"}, {"name", name}};
    // Gives the name alone, as the field can only be a variable; ReferenceJson is for references
    // whose kind may differ.
    if (relation->unitVariable) json["unitVariable"] = relation->unitVariable->Name();
    if (relation->variables) json["variables"] = VariableIdNames(relation->variables);
    return json;
}

// An array whose elements were never set has no "elements", and one with an empty element list has
// an empty array there.
Json ArrayJson(ReferenceHost& host, const std::string& name) {
    auto array = host.ComputeArray(name);
    Json json{{"kind", "array"}, {"name", name}};
    if (array->label) json["label"] = *array->label;
    if (array->elements) {
        Json elements = Json::array();
        for (const auto& entry : static_cast<const HostArrayElementList&>(*array->elements).elements) {
            // "index" is the element's own number as the description gives it, which need not be
            // its position in the output.
            const auto& e = static_cast<const HostArrayElement&>(*entry);
            elements.push_back({{"index", e.index},
                                {"reference", ReferenceJson(e.reference)},
                                {"description", e.description},
                                {"help", e.help}});
        }
        json["elements"] = elements;
    }
    return json;
}

// Built like ArrayJson, except that members are told apart by name and not by index. The member's
// name is its name within the collection; the item it stands for is under "reference".
Json CollectionJson(ReferenceHost& host, const std::string& name) {
    auto collection = host.ComputeCollection(name);
    Json json{{"kind", "collection"}, {"name", name}};
    if (collection->label) json["label"] = *collection->label;
    if (collection->members) {
        Json members = Json::array();
        for (const auto& entry : static_cast<const HostCollectionMemberList&>(*collection->members).members) {
            const auto& m = static_cast<const HostCollectionMember&>(*entry);
            members.push_back({{"name", m.memberName},
                               {"reference", ReferenceJson(m.reference)},
                               {"description", m.description},
                               {"help", m.help}});
        }
        json["members"] = members;
    }
    return json;
}

Json UntouchedJson(ReferenceHost& host, const std::string& kind, const std::string& name, ItemKind itemKind) {
    // The description has no items of these kinds: the object comes back as
    // it went in.
    auto object = std::make_shared<HostVariable>(nullptr, nullptr);
    Ref<IHostObject> obj = std::static_pointer_cast<IVariable>(object);
    if (itemKind == ItemKind::EditDisplay) {
        host.dataModel()->ComputeEditDisplayAttrs(host.kernel(), host.model(), name, obj);
    } else {
        host.dataModel()->ComputeWriteAsOneSpecifier(host.kernel(), host.model(), name, obj);
    }
    // The object is not looked at after the call. What the call can still add to the output is a
    // diagnostic, which DumpJson picks up.
    return Json{{"kind", kind}, {"name", name}};
}

}  // namespace

Json IdentityJson(ReferenceHost& host) {
    auto info = host.NewKernelInformation();
    Json std = Json::object();
    // The keys are the ids as text, from "-1" to "13", fifteen in all. They have to be strings
    // because a JSON object has no number keys.
    for (int id = -1; id <= 13; ++id) std[std::to_string(id)] = info->StdMenuEntry(id);
    Json ext = Json::object();
    for (int index = 0; index <= 1; ++index) ext[std::to_string(index)] = info->ExtMenuEntry(index);
    auto describe = [](const Ref<IPicture>& picture) {
        const auto& p = static_cast<const HostPicture&>(*picture);
        return Json{{"width", p.width}, {"height", p.height}, {"bitsPerPixel", p.bitsPerPixel}, {"images", p.images}};
    };
    return Json{{"serverName", info->ServerName()},
                {"serverPath", info->ServerPath()},
                {"deviceName", info->DeviceName()},
                {"deviceDescription", info->DeviceDescription()},
                {"manufacturerName", info->ManufacturerName()},
                {"localVersion", info->GetLocalVersion()},
                {"externalHelpFile", info->ExternalHelpFile()},
                {"stdMenuEntry", std},
                {"extMenuEntry", ext},
                {"manufacturerIcon", describe(info->ManufacturerIcon())},
                {"deviceIcon", describe(info->DeviceIcon())}};
}

// Groups the catalogue's names by kind and adds the host's two lists. Within a kind the names keep
// their catalogue order.
Json ItemsJson(ReferenceHost& host) {
    // These kinds show as empty arrays when the catalogue has no such item. A kind missing here,
    // such as "writeAsOne", gets its array only with its first item, when push_back turns the new
    // null value into an array.
    Json json{{"variable", Json::array()},    {"command", Json::array()}, {"menu", Json::array()},
              {"editDisplay", Json::array()}, {"method", Json::array()},  {"refresh", Json::array()},
              {"unit", Json::array()},        {"array", Json::array()},   {"collection", Json::array()}};
    for (const auto& item : host.model()->items->items) {
        const auto id = item->Id();
        if (!id) continue;
        json[KindName(id->Kind())].push_back(id->Name());
    }
    auto list = [](const HostItemIdList& ids) {
        Json entries = Json::array();
        for (const auto& entry : ids.entries) {
            // An entry without an id is kept, with -1 as its kind, so that the positions in the
            // list stay as they are in the host.
            entries.push_back({{"name", entry.id ? entry.id->Name() : std::string()},
                               {"kind", entry.id ? static_cast<int>(entry.id->Kind()) : -1},
                               {"a", entry.a},
                               {"b", entry.b}});
        }
        return entries;
    };
    json["commandList"] = list(host.commandList());
    json["relationList"] = list(host.relationList());
    return json;
}

// Accepts the words KindName gives for the named kinds, case included. It answers for the kind
// alone: whether an item of that name exists is not looked at.
bool IsDumpKind(const std::string& kind) {
    static const std::set<std::string> kinds{"variable", "command", "menu",       "method",      "refresh",
                                             "unit",     "array",   "collection", "editDisplay", "writeAsOne"};
    return kinds.count(kind) != 0;
}

// The last branch takes whatever the earlier ones did not match and handles it as "writeAsOne", so
// a `kind` typed by a person should pass IsDumpKind first.
Json DumpJson(ReferenceHost& host, const std::string& kind, const std::string& name) {
    // Diagnostics are told apart by position: with 4 before the call and 6 after it, the entries
    // at 4 and 5 belong to this item. This has to be taken before a builder runs, and it relies on
    // the list only growing meanwhile.
    const std::size_t before = host.diagnostics().size();
    Json json;
    if (kind == "variable")
        json = VariableJson(host, name);
    else if (kind == "command")
        json = CommandJson(host, name);
    else if (kind == "menu")
        json = MenuJson(host, name);
    else if (kind == "method")
        json = MethodJson(host, name);
    else if (kind == "refresh")
        json = RefreshJson(host, name);
    else if (kind == "unit")
        json = UnitJson(host, name);
    else if (kind == "array")
        json = ArrayJson(host, name);
    else if (kind == "collection")
        json = CollectionJson(host, name);
    else if (kind == "editDisplay")
        json = UntouchedJson(host, kind, name, ItemKind::EditDisplay);
    else
        json = UntouchedJson(host, kind, name, ItemKind::WriteAsOne);
    Json diagnostics = Json::array();
    for (std::size_t i = before; i < host.diagnostics().size(); ++i) diagnostics.push_back(host.diagnostics()[i]);
    // Set for each kind and after the builder is done, because VariableJson and MethodJson count
    // their own fields. The array is empty when computing the item added nothing.
    json["diagnostics"] = diagnostics;
    return json;
}

std::vector<Json> DumpAllJson(ReferenceHost& host) {
    // Kinds and names are copied out first, so the walk over the catalogue has ended before
    // DumpJson starts computing on the same host. Items without an id cannot be asked for by name
    // and are skipped.
    std::vector<std::pair<std::string, std::string>> registered;
    for (const auto& item : host.model()->items->items) {
        if (const auto id = item->Id()) registered.emplace_back(KindName(id->Kind()), id->Name());
    }
    std::vector<Json> documents;
    documents.reserve(registered.size());
    // The documents follow the catalogue's order, and each holds only the diagnostics of its own
    // item, since DumpJson takes a new starting position per call.
    for (const auto& [kind, name] : registered) documents.push_back(DumpJson(host, kind, name));
    return documents;
}

}  // namespace dd::ddhost
