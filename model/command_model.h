/*
 * Abstract interfaces through which a command is put together from the inside out. Data items go
 * into a list, a list is set as the request or the reply of a transaction, and transactions are
 * added to the list that the command itself hands out. Response codes are gathered in a list of
 * their own, which is set on the command as a whole.
 */
#pragma once

#include <cstdint>
#include <string>

#include "model/item_model.h"

namespace dd {

enum class CommandOperation : std::int32_t { Read = 0, Write = 1, Command = 2 };
enum class DataItemKind : std::int32_t { Constant = 0, Reference = 1 };

class IDataItem : public IHostObject {
public:
    // DataItemKind has one value for each of the next two setters: Constant for SetConstant,
    // Reference for SetReference.
    virtual void SetKind(DataItemKind kind) = 0;
    virtual void SetConstant(const Variant& value) = 0;
    // A null reference means the reference could not be resolved.
    virtual void SetReference(Ref<IItemId> reference) = 0;
    virtual void SetMask(std::int32_t mask) = 0;
    virtual void SetInfo(bool value) = 0;
    virtual void SetIndex(bool value) = 0;
};

class IDataItemList : public IHostObject {
public:
    // (1, 0) places the item in front of every item already in the list.
    virtual void Add(Ref<IDataItem> item, std::int32_t before, std::int32_t after) = 0;
};

class ITransaction : public IHostObject {
public:
    virtual void SetNumber(std::int32_t number) = 0;
    virtual void SetRequest(Ref<IDataItemList> items) = 0;
    virtual Ref<IDataItemList> Request() const = 0;
    virtual void SetReply(Ref<IDataItemList> items) = 0;
    virtual Ref<IDataItemList> Reply() const = 0;
};

class ITransactionList : public IHostObject {
public:
    virtual void Add(Ref<ITransaction> transaction) = 0;
};

class IResponseCode : public IHostObject {
public:
    virtual void SetCode(std::int32_t code) = 0;
    virtual void SetKind(std::int32_t kind) = 0;
    virtual void SetDescription(const std::string& text) = 0;
    virtual void SetHelp(const std::string& text) = 0;
};

class IResponseCodeList : public IHostObject {
public:
    virtual void Add(Ref<IResponseCode> code) = 0;
};

class ICommand : public IItemObject {
public:
    virtual void SetNumber(std::int32_t number) = 0;
    virtual void SetOperation(CommandOperation operation) = 0;
    // This list has no setter, unlike the response codes, so transactions reach the command only
    // by being added to the list returned here.
    virtual Ref<ITransactionList> Transactions() = 0;
    virtual void SetResponseCodes(Ref<IResponseCodeList> codes) = 0;
    virtual Ref<IResponseCodeList> ResponseCodes() const = 0;
};

}  // namespace dd
