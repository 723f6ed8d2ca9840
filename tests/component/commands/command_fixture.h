/*
 * Gives the command tests a populated host and turns the command objects it computes into plain
 * strings and integers that can be compared. A test may first alter arrays or collections through
 * the helpers, then calls Compute, and then reads the result through TransactionAt, ItemTexts and
 * Codes. Alterations have to come before the Compute call whose result they should affect. The
 * host member is shared by all of these steps and also gathers the diagnostics that tests compare.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/core/reference_host.h"

namespace dd::testing {

using host::HostArray;
using host::HostArrayElement;
using host::HostArrayElementList;
using host::HostCollection;
using host::HostCollectionMember;
using host::HostCollectionMemberList;
using host::HostCommand;
using host::HostDataItem;
using host::HostDataItemList;
using host::HostResponseCode;
using host::HostResponseCodeList;
using host::HostTransaction;

// A registered reference host, and readers that turn what the component built
// into short texts that tables of expectations can hold.
class CommandHost : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the catalogue is registered again on a new
    // host before each test body runs.
    CommandHost() { host.RegisterCatalogue(); }

    std::shared_ptr<HostCommand> Compute(const std::string& name) { return host.ComputeCommand(name); }

    // Takes a place in the list, not a transaction number: in read_index_parameter, position 0
    // holds transaction 1. A position past the end throws from at(), while the cast is unchecked
    // and relies on the host having created the object.
    static const HostTransaction& TransactionAt(const HostCommand& command, std::size_t position) {
        return static_cast<const HostTransaction&>(*command.transactions->transactions.at(position));
    }

    static const std::vector<Ref<IDataItem>>& Items(const Ref<IDataItemList>& list) {
        return static_cast<const HostDataItemList&>(*list).items;
    }

    static const HostDataItem& ItemAt(const Ref<IDataItemList>& list, std::size_t position) {
        return static_cast<const HostDataItem&>(*Items(list).at(position));
    }

    // "#254" for a constant; the referenced name, or "<null>" for an empty
    // reference; "&0xF8" for a mask; "+index+info" where both were set.
    static std::string ItemText(const HostDataItem& item) {
        // An item with no kind falls through to the reference branch. A constant item without a
        // value gives "#-1".
        if (item.kind == DataItemKind::Constant) {
            return "#" + std::to_string(item.constant ? item.constant->ToInteger() : -1);
        }
        std::string text = item.reference ? item.reference->Name() : "<null>";
        // A zero mask and an unset mask give the same text, so a test that must tell them apart
        // reads item.mask directly.
        if (item.mask && *item.mask != 0) {
            char mask[16];
            std::snprintf(mask, sizeof mask, "&0x%02X", static_cast<unsigned>(*item.mask));
            text += mask;
        }
        if (item.index.value_or(false)) text += "+index";
        if (item.info.value_or(false)) text += "+info";
        return text;
    }

    static std::vector<std::string> ItemTexts(const Ref<IDataItemList>& list) {
        std::vector<std::string> texts;
        for (const auto& item : Items(list)) texts.push_back(ItemText(static_cast<const HostDataItem&>(*item)));
        return texts;
    }

    // Keeps the order of the host's list, which tests compare too. The command must have a
    // response code list; one computed from an unknown name has none.
    static std::vector<int> Codes(const HostCommand& command) {
        std::vector<int> codes;
        for (const auto& code : static_cast<const HostResponseCodeList&>(*command.responseCodes).codes) {
            codes.push_back(static_cast<const HostResponseCode&>(*code).code);
        }
        return codes;
    }

    static const HostResponseCode& CodeAt(const HostCommand& command, std::size_t position) {
        return static_cast<const HostResponseCode&>(
            *static_cast<const HostResponseCodeList&>(*command.responseCodes).codes.at(position));
    }

    // Alterations of the host's arrays and collections.
    void RemoveAllElements(const std::string& array) {
        host.AlterArray(array, [](HostArray& a) { ElementsOf(a).clear(); });
    }

    void RemoveMember(const std::string& collection, const std::string& member) {
        host.AlterCollection(collection, [member](HostCollection& c) {
            auto& members = MembersOf(c);
            std::erase_if(members, [&](const Ref<ICollectionMember>& m) {
                return static_cast<const HostCollectionMember&>(*m).memberName == member;
            });
        });
    }

    void RedirectMember(const std::string& collection, const std::string& member, const std::string& target,
                        ItemKind kind) {
        // The id is made before the alteration and captured by value, so the callback only has to
        // store it.
        auto id = host.MakeId(target, kind);
        host.AlterCollection(collection, [member, id](HostCollection& c) {
            for (auto& m : MembersOf(c)) {
                auto& hostMember = static_cast<HostCollectionMember&>(*m);
                // The member keeps its name, so a lookup by name still succeeds but leads to the
                // new target. A name that matches nothing changes nothing.
                if (hostMember.memberName == member) hostMember.reference = id;
            }
        });
    }

    // The array holds one element only: number `index`, standing for `target`.
    void ReplaceElements(const std::string& array, int index, const std::string& target, ItemKind kind) {
        auto id = host.MakeId(target, kind);
        host.AlterArray(array, [index, id](HostArray& a) {
            auto element = std::make_shared<HostArrayElement>(nullptr);
            element->index = index;
            element->reference = id;
            ElementsOf(a) = {element};
        });
    }

    // Returns the list itself by reference, so changes made through it land in the array.
    static std::vector<Ref<IArrayElement>>& ElementsOf(HostArray& array) {
        return static_cast<HostArrayElementList&>(*array.elements).elements;
    }

    static std::vector<Ref<ICollectionMember>>& MembersOf(HostCollection& collection) {
        return static_cast<HostCollectionMemberList&>(*collection.members).members;
    }

    // Returned by reference so that a test can clear the messages between two computations.
    std::vector<std::string>& Diagnostics() { return host.diagnostics(); }

    host::ReferenceHost host;
};

}  // namespace dd::testing
