/*
 * Maps a HandlingRule to a pair of read and write flags. Fixed rules return a constant, while
 * conditional ones test the context and pass the result to WritableWhen, so a failed condition
 * takes away writing but keeps reading. Host, or a value matching no case, returns a
 * value-initialised outcome.
 */
#include "component/variables/conditions.h"
#include "component/variables/rules.h"

namespace dd {
namespace {

constexpr HandlingOutcome kRead{true, false};
constexpr HandlingOutcome kWrite{false, true};
constexpr HandlingOutcome kReadWrite{true, true};

constexpr HandlingOutcome WritableWhen(bool condition) { return condition ? kReadWrite : kRead; }

}  // namespace

// Only UserLockedTable looks at tableValues; the other rules ignore it.
HandlingOutcome EvaluateHandling(const BuildContext& context, HandlingRule rule,
                                 std::span<const std::int32_t> tableValues) {
    switch (rule) {
        case HandlingRule::Host:
            return {};
        case HandlingRule::ReadOnly:
            return kRead;
        case HandlingRule::WriteOnly:
            return kWrite;
        case HandlingRule::ReadWrite:
            return kReadWrite;
        case HandlingRule::UserLocked:
            return WritableWhen(UserUnlocked(context));
        case HandlingRule::ServiceLocked:
            return WritableWhen(ServiceUnlocked(context));
        case HandlingRule::DebugLocked:
            return WritableWhen(DebugUnlocked(context));
        case HandlingRule::UserLockedMultidrop:
            return WritableWhen(AllOf({UserUnlocked(context), MultidropOff(context)}));
        case HandlingRule::UserLockedCustomerUnit:
            return WritableWhen(AllOf({UserUnlocked(context), CustomerUnitMode(context)}));
        // All three conditions must hold, including a linearisation value that is listed in
        // tableValues.
        case HandlingRule::UserLockedTable:
            return WritableWhen(AllOf({UserUnlocked(context), ValueIsOneOf(context, kLinearisation, tableValues),
                                       CustomerUnitMode(context)}));
        // Either condition is enough here, unlike the AllOf rules above.
        case HandlingRule::OverspillLocked:
            return WritableWhen(AnyOf({UserUnlocked(context), ValueEquals(context, kOperationCode, kOverspillCode)}));
        // The test is negated: the two listed operation codes make the parameter read-only, and
        // other codes leave it writable.
        case HandlingRule::UnlockParameter:
            return WritableWhen(!ValueIsOneOf(context, kOperationCode, {kOverspillCode, kLockedViewCode}));
        case HandlingRule::OfflineUnlockParameter:
            return WritableWhen(!ValueEquals(context, kOperationMode, 1));
    }
    return {};
}

}  // namespace dd
