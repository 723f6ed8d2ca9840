#pragma once

// Values of the linearisation status channel StatusCallback_StdLin and the
// index range of the table points.

#include <cstdint>

namespace dd::linearisation {

inline constexpr std::int32_t kIdle = 0;
inline constexpr std::int32_t kEntryReadTable = 7;
inline constexpr std::int32_t kExitReadTable = 8;
inline constexpr std::int32_t kEntryWriteTable = 9;
inline constexpr std::int32_t kExitWriteTable = 10;
inline constexpr std::int32_t kEntryPreUpload = 11;
inline constexpr std::int32_t kExitPreUpload = 12;
inline constexpr std::int32_t kEntryPostUpload = 13;
inline constexpr std::int32_t kExitPostUpload = 14;
inline constexpr std::int32_t kEntryPreDownload = 15;
inline constexpr std::int32_t kExitPreDownload = 16;
inline constexpr std::int32_t kEntryPostDownload = 17;
inline constexpr std::int32_t kExitPostDownload = 18;
inline constexpr std::int32_t kPreActivate = 19;
inline constexpr std::int32_t kPostActivate = 20;
inline constexpr std::int32_t kInvalid = 21;

// Lin2index of table points 0 to 31.
inline constexpr std::int16_t kFirstPoint = 212;
inline constexpr std::int16_t kLastPoint = 243;

// parLinearisation entries.
inline constexpr std::int16_t kLinearisationManual = 241;
inline constexpr std::int16_t kLinearisationTableOn = 4;

// parLevelUllageMode: the modes in customer units carry a table.
inline bool IsCustomerUnitMode(std::int32_t levelUllageMode) { return levelUllageMode == 0 || levelUllageMode == 2; }

}  // namespace dd::linearisation
