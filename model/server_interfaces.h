/*
 * Declares what the host and the library exchange. DllGetClassObject takes a class and an
 * interface identifier and hands back a factory through an untyped pointer; the factory's
 * CreateInstance takes the host's class registry and returns a plain IHostObject. Behind that
 * stand an information object, which is only queried, and the data model, whose Init operations
 * work on a whole component model and whose Compute operations work on one item chosen by name.
 * Entry points report through the result codes, while the objects' operations return their results
 * directly.
 */
#pragma once

// The two public classes of the server as the host sees them, in the host's
// interface order, and the class-factory contract of the library.

#include <array>
#include <cstdint>
#include <string>

#include "model/host_classes.h"

namespace dd {

// Every operation is const, so an implementation that builds or caches something on demand needs
// mutable members.
class IKernelInformation : public IHostObject {
public:
    virtual Ref<IPicture> ManufacturerIcon() const = 0;
    virtual std::string ManufacturerName() const = 0;
    virtual Ref<IPicture> DeviceIcon() const = 0;
    virtual std::string DeviceName() const = 0;
    virtual std::string DeviceDescription() const = 0;
    virtual std::string ExternalHelpFile() const = 0;
    virtual std::string StdMenuEntry(std::int32_t menuId) const = 0;
    // The interface offers no count of these entries, so an implementation has to be ready for an
    // index that has no entry.
    virtual std::string ExtMenuEntry(std::int32_t index) const = 0;
    // Three strings come back through the reference parameters because a single return value
    // cannot carry them. Only index is an input.
    virtual void GetExtMenuDescription(std::int32_t index, std::string& applicationId, std::string& name,
                                       std::string& description) const = 0;
    virtual std::string ServerPath() const = 0;
    virtual std::string ServerName() const = 0;
    virtual std::string GetLocalVersion() const = 0;
};

class IDDDataModel : public IHostObject {
public:
    using Component = Ref<IComponentModel>;
    using List = Ref<IItemIdList>;
    using Kernel = Ref<IKernel>;

    virtual Ref<IKeyedCollection> GetCompilerAttrs() = 0;
    // The eight Init operations share this parameter list. Both lists have the same type, so
    // passing them in the wrong order compiles without complaint.
    virtual void InitVariables(Component model, List commandList, List relationList) = 0;
    virtual void InitCommands(Component model, List commandList, List relationList) = 0;
    virtual void InitCollections(Component model, List commandList, List relationList) = 0;
    virtual void InitMenus(Component model, List commandList, List relationList) = 0;
    virtual void InitEditDisplays(Component model, List commandList, List relationList) = 0;
    virtual void InitMethods(Component model, List commandList, List relationList) = 0;
    virtual void InitRelations(Component model, List commandList, List relationList) = 0;
    virtual void InitArrays(Component model, List commandList, List relationList) = 0;
    // The kernel and the model are passed on each call, so an implementation need not keep them
    // between calls. obj is a reference to the caller's pointer: an implementation can change the
    // object or replace the pointer itself, and the caller sees either. The other Compute
    // operations take obj in the same way.
    virtual Ref<IArray> ComputeArrayAttrs(Kernel kernel, Component model, const std::string& name,
                                          Ref<IArray>& obj) = 0;
    virtual Ref<ICommand> ComputeCmdAttrs(Kernel kernel, Component model, const std::string& name,
                                          Ref<ICommand>& obj) = 0;
    virtual Ref<ICollection> ComputeCollectionAttrs(Kernel kernel, Component model, const std::string& name,
                                                    Ref<ICollection>& obj) = 0;
    // Edit displays have a value in ItemKind but no interface or typed view in IDDItem, so they
    // travel as plain IHostObject. ComputeWriteAsOneSpecifier does the same for its kind.
    virtual Ref<IHostObject> ComputeEditDisplayAttrs(Kernel kernel, Component model, const std::string& name,
                                                     Ref<IHostObject>& obj) = 0;
    virtual Ref<IMenu> ComputeMenuAttrs(Kernel kernel, Component model, const std::string& name,
                                        Ref<IMenu>& obj) = 0;
    virtual Ref<IMethod> ComputeMethodAttrs(Kernel kernel, Component model, const std::string& name,
                                            Ref<IMethod>& obj) = 0;
    virtual Ref<IRefreshRelation> ComputeRefreshSpecifier(Kernel kernel, Component model, const std::string& name,
                                                          Ref<IRefreshRelation>& obj) = 0;
    virtual Ref<IUnitRelation> ComputeUnitSpecifier(Kernel kernel, Component model, const std::string& name,
                                                    Ref<IUnitRelation>& obj) = 0;
    virtual Ref<IVariable> ComputeVarAttrs(Kernel kernel, Component model, const std::string& name,
                                           Ref<IVariable>& obj) = 0;
    virtual Ref<IHostObject> ComputeWriteAsOneSpecifier(Kernel kernel, Component model, const std::string& name,
                                                        Ref<IHostObject>& obj) = 0;
    // obj is untyped here, unlike in the other two method operations, and has the type that
    // GetMethodServices takes as its run argument. Nothing is returned, so inAbort is the channel
    // by which an implementation can report an abort to the caller.
    virtual void ExecuteMethodBody(Kernel kernel, Component model, const std::string& name, Ref<IHostObject>& obj,
                                   bool& inAbort) = 0;
    virtual bool ComputeMethodValidity(Kernel kernel, Component model, const std::string& name,
                                       Ref<IMethod>& obj) = 0;
    // Has the same signature as ComputeVarAttrs, so calling one in place of the other is not
    // caught by the compiler.
    virtual Ref<IVariable> ComputeVarType(Kernel kernel, Component model, const std::string& name,
                                          Ref<IVariable>& obj) = 0;
    virtual bool ComputeVarValidity(Kernel kernel, Component model, const std::string& name,
                                    Ref<IVariable>& obj) = 0;
};

// 128-bit class and interface identifiers, as the platform writes them.
struct Guid {
    std::uint32_t data1;
    std::uint16_t data2;
    std::uint16_t data3;
    // Kept as single bytes, so their order does not depend on the machine, unlike that of the
    // three integers before it. The written form splits them two and six: kIidClassFactory reads
    // 00000001-0000-0000-c000-000000000046.
    std::array<std::uint8_t, 8> data4;

    // Compares all four fields. That matters because related identifiers below differ only in
    // data1 and in the last byte of data4.
    friend bool operator==(const Guid&, const Guid&) = default;
};

// Result codes of the library entry points.
using ResultCode = std::int32_t;
inline constexpr ResultCode kOk = 0;
// Not negative, so by the platform's convention it counts as success. A caller testing for failure
// by sign does not catch it and must compare with kOk when the difference matters.
inline constexpr ResultCode kFalse = 1;
// The literal does not fit a signed 32-bit integer, so the cast wraps it: 0x80004005 becomes
// -2147467259. The top bit makes this and the codes after it negative, which marks them as
// failures.
inline constexpr ResultCode kFail = static_cast<ResultCode>(0x80004005u);
inline constexpr ResultCode kNoInterface = static_cast<ResultCode>(0x80004002u);
inline constexpr ResultCode kPointer = static_cast<ResultCode>(0x80004003u);
inline constexpr ResultCode kClassNotAvailable = static_cast<ResultCode>(0x80040111u);
inline constexpr ResultCode kSelfRegClass = static_cast<ResultCode>(0x80040201u);

// Handed out by DllGetClassObject. Created instances hold the host's class
// registry for their whole life.
class IClassFactory {
public:
    virtual ~IClassFactory() = default;
    virtual Ref<IHostObject> CreateInstance(Ref<IHostClasses> classes) = 0;
    // In COM a lock keeps the library loaded even while no objects exist, so each call with true
    // needs a matching call with false.
    virtual void LockServer(bool lock) = 0;
};

// Identifiers of this server's classes and of the host interfaces they
// implement.
inline constexpr Guid kClsidKernelInformation{
    0x5d02e3a1, 0x0201, 0x4e35, {0x9a, 0x51, 0x51, 0x55, 0x45, 0x4e, 0x4d, 0x01}};
inline constexpr Guid kClsidDDDataModel{
    0x5d02e3a2, 0x0201, 0x4e35, {0x9a, 0x51, 0x51, 0x55, 0x45, 0x4e, 0x4d, 0x02}};
// The value COM itself publishes for IClassFactory, so it must stay exactly as it is, whereas the
// other identifiers belong to this server and its host.
inline constexpr Guid kIidClassFactory{
    0x00000001, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr Guid kIidKernelInformation{
    0x7a1f0c11, 0x3c2b, 0x4d8e, {0x8f, 0x10, 0x2b, 0x6e, 0x1d, 0x44, 0x0a, 0x11}};
inline constexpr Guid kIidDDDataModel{
    0x7a1f0c12, 0x3c2b, 0x4d8e, {0x8f, 0x10, 0x2b, 0x6e, 0x1d, 0x44, 0x0a, 0x12}};

// Signatures of the four library entry points.
extern "C" {
using DllGetClassObjectFn = ResultCode (*)(const Guid* clsid, const Guid* iid, void** factory);
using DllCanUnloadNowFn = ResultCode (*)();
using DllRegisterServerFn = ResultCode (*)();
using DllUnregisterServerFn = ResultCode (*)();
}

}  // namespace dd
