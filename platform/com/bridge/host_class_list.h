#pragma once

// The host's creatable classes, one line each: the interface of its objects,
// the creation function of the host's class registry and the last part of
// its class identifier. The component creates host objects by these
// identifiers; the host registers one class object for each.
//
// DD_HOST_CLASS(Interface, Creator, Number)
#define DD_HOST_CLASSES(DD_HOST_CLASS)                                  \
    DD_HOST_CLASS(IItemId, NewItemId, 0x01)                             \
    DD_HOST_CLASS(IItemIdList, NewItemIdList, 0x02)                     \
    DD_HOST_CLASS(IKeyedCollection, NewKeyedCollection, 0x03)           \
    DD_HOST_CLASS(IPicture, NewPicture, 0x04)                           \
    DD_HOST_CLASS(IVariable, NewVariable, 0x05)                         \
    DD_HOST_CLASS(IVarType, NewVarType, 0x06)                           \
    DD_HOST_CLASS(IEnumValue, NewEnumValue, 0x07)                       \
    DD_HOST_CLASS(IBitEnumValue, NewBitEnumValue, 0x08)                 \
    DD_HOST_CLASS(IStatusClassSet, NewStatusClassSet, 0x09)             \
    DD_HOST_CLASS(IOutputClassList, NewOutputClassList, 0x0a)           \
    DD_HOST_CLASS(IOutputClass, NewOutputClass, 0x0b)                   \
    DD_HOST_CLASS(IIndexValueList, NewIndexValueList, 0x0c)             \
    DD_HOST_CLASS(ICommand, NewCommand, 0x0d)                           \
    DD_HOST_CLASS(ITransaction, NewTransaction, 0x0e)                   \
    DD_HOST_CLASS(IDataItemList, NewDataItemList, 0x0f)                 \
    DD_HOST_CLASS(IDataItem, NewDataItem, 0x10)                         \
    DD_HOST_CLASS(IResponseCodeList, NewResponseCodeList, 0x11)         \
    DD_HOST_CLASS(IResponseCode, NewResponseCode, 0x12)                 \
    DD_HOST_CLASS(IMenu, NewMenu, 0x13)                                 \
    DD_HOST_CLASS(IMenuItemList, NewMenuItemList, 0x14)                 \
    DD_HOST_CLASS(IMenuItem, NewMenuItem, 0x15)                         \
    DD_HOST_CLASS(IMethod, NewMethod, 0x16)                             \
    DD_HOST_CLASS(IByteArray, NewByteArray, 0x17)                       \
    DD_HOST_CLASS(IRefreshRelation, NewRefreshRelation, 0x18)           \
    DD_HOST_CLASS(IUnitRelation, NewUnitRelation, 0x19)                 \
    DD_HOST_CLASS(IVariableIdList, NewVariableIdList, 0x1a)             \
    DD_HOST_CLASS(IArray, NewArray, 0x1b)                               \
    DD_HOST_CLASS(IArrayElementList, NewArrayElementList, 0x1c)         \
    DD_HOST_CLASS(IArrayElement, NewArrayElement, 0x1d)                 \
    DD_HOST_CLASS(ICollection, NewCollection, 0x1e)                     \
    DD_HOST_CLASS(ICollectionMemberList, NewCollectionMemberList, 0x1f) \
    DD_HOST_CLASS(ICollectionMember, NewCollectionMember, 0x20)

// Class identifiers of the host classes: {7a1f0dNN-3c2b-4d8e-8f10-2b6e1d440d00}.
#define DD_HOST_CLASS_ID(Number)                                                                  \
    GUID {                                                                                        \
        0x7a1f0d00 + (Number), 0x3c2b, 0x4d8e, { 0x8f, 0x10, 0x2b, 0x6e, 0x1d, 0x44, 0x0d, 0x00 } \
    }
