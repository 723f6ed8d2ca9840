#pragma once

// Entry texts that several HART code tables share: the reserved codes 250 to
// 253 and the "special" entry.

namespace dd {

inline constexpr const char* kCodeNotUsed = "Not used|fr|Non utilisé|de|Nicht benutzt|kt|mishiyo";
inline constexpr const char* kCodeNone = "None|fr|Aucun|de|Keine|kt|nashi";
inline constexpr const char* kCodeUnknown = "Unknown|fr|Inconnu|de|Unbekannt|kt|fumei";
inline constexpr const char* kCodeSpecial = "Spcl|fr|Spécial|de|Spezial|kt|tokushu";

}  // namespace dd
