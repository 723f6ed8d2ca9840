#pragma once

// The response-code entries of the device's commands. The standard entries
// carry the English text followed by French, German and Japanese segments;
// the two entries of the device's parameter write are English only. Code 8
// has four different entries.

#include "component/commands/command_row.h"

namespace dd {

extern const ResponseCodeRow kNoSpecificError;           // 0
extern const ResponseCodeRow kInvalidSelection;          // 2
extern const ResponseCodeRow kValueTooHigh;              // 3
extern const ResponseCodeRow kValueTooLow;               // 4
extern const ResponseCodeRow kTooFewDataBytes;           // 5
extern const ResponseCodeRow kFieldDeviceSpecificError;  // 6
extern const ResponseCodeRow kInWriteProtectMode;        // 7
extern const ResponseCodeRow kSetToNearestValue;         // 8, warning kind 1
extern const ResponseCodeRow kUpdateInProgress;          // 8, warning kind 2
extern const ResponseCodeRow kUpdateFail;                // 8, warning kind 2
extern const ResponseCodeRow kInMultidropMode;           // 11
extern const ResponseCodeRow kAccessRestricted;          // 16

// Entries of the device's parameter write, English only.
extern const ResponseCodeRow kParameterSetToNearestValue;      // 8, warning kind 2
extern const ResponseCodeRow kParameterInvalidValueSelection;  // 9

}  // namespace dd
