// The smaller HART standard code tables: device-type and model codes,
// transfer functions, alarm selection, write protection, burst mode,
// physical signaling, device flags, operating mode and analog outputs.

#include "component/variables/hart_code_tables.h"

#include "component/variables/hart_code_texts.h"

namespace dd {
namespace {

// clang-format off
constexpr EnumEntry kUniqueDeviceTypeCodes[] = {
    {0, "ASCII Term|fr|Terminal ASCII|de|ASCII-Terminal|kt|.b.ASCII.e. tanmatsu"},
    {253, kCodeSpecial},
    {254, "Expansion|fr|Extension|de|Erweiterung|kt|kakucho"},
};

// Codes run from 1 to 6, then from 11 to 39 without a gap. Position is not the code: the seventh
// row is 11, so a row has to be found by its value and not by index. The reserved codes 250 to 253
// are not part of the model tables.
constexpr EnumEntry kRosemountModelCodes[] = {
    {1, "3051|fr|3051|de|3051|kt|.b.3051.e."},
    {2, "1151 Smart|fr|1151 Smart|de|1151 Smart|kt|.b.1151 Smart.e."},
    {3, "3001C|fr|3001C|de|3001C|kt|.b.3001C.e."},
    {4, "3044C|fr|3044C|de|3044C|kt|.b.3044C.e."},
    {5, "8712C|fr|8712C|de|8712C|kt|.b.8712C.e."},
    {6, "1144|fr|1144|de|1144|kt|.b.1144.e."},
    {11, "3051C|fr|3051C|de|3051C|kt|.b.3051C.e."},
    {12, "3051P|fr|3051P|de|3051P|kt|.b.3051P.e."},
    {13, "3051T|fr|3051T|de|3051T|kt|.b.3051T.e."},
    {14, "2024|fr|2024|de|2024|kt|.b.2024.e."},
    {15, "8712|fr|8712|de|8712|kt|.b.8712.e."},
    {16, "Vortex|fr|Vortex|de|Vortex|kt|.b.Vortex.e."},
    {17, "3095|fr|3095|de|3095|kt|.b.3095.e."},
    {18, "2088|fr|2088|de|2088|kt|.b.2088.e."},
    {19, "3144|fr|3144|de|3144|kt|.b.3144.e."},
    {20, "3244|fr|3244|de|3244|kt|.b.3244.e."},
    {21, "644|fr|644|de|644|kt|.b.644.e."},
    {22, "8732|fr|8732|de|8732|kt|.b.8732.e."},
    {23, "8742|fr|8742|de|8742|kt|.b.8742.e."},
    {24, "3001S|fr|3001S|de|3001S|kt|.b.3001S.e."},
    {25, "1181|fr|1181|de|1181|kt|.b.1181.e."},
    {26, "3081|fr|3081|de|3081|kt|.b.3081.e."},
    {27, "5081|fr|5081|de|5081|kt|.b.5081.e."},
    {28, "3300|fr|3300|de|3300|kt|.b.3300.e."},
    {29, "3051S|fr|3051S|de|3051S|kt|.b.3051S.e."},
    {30, "8705|fr|8705|de|8705|kt|.b.8705.e."},
    {31, "8707|fr|8707|de|8707|kt|.b.8707.e."},
    {32, "2051|fr|2051|de|2051|kt|.b.2051.e."},
    {33, "3051L|fr|3051L|de|3051L|kt|.b.3051L.e."},
    {34, "3061|fr|3061|de|3061|kt|.b.3061.e."},
    {35, "3100|fr|3100|de|3100|kt|.b.3100.e."},
    {36, "1135F|fr|1135F|de|1135F|kt|.b.1135F.e."},
    {37, "8720|fr|8720|de|8720|kt|.b.8720.e."},
    {38, "3201|fr|3201|de|3201|kt|.b.3201.e."},
    {39, "2090 Smart|fr|2090 Smart|de|2090 Smart|kt|.b.2090 Smart.e."},
};

// Codes count only within their own table: 6 is "2081 pH" here but "1144" in kRosemountModelCodes.
// In the two "Cond" rows just the model number stands between ".b." and ".e."; the Japanese word
// follows the closing marker.
constexpr EnumEntry kRosemountAnalyticalModelCodes[] = {
    {6, "2081 pH|fr|2081 pH|de|2081 pH|kt|.b.2081 pH.e."},
    {7, "2081 Cond|fr|2081 Cond|de|2081 Leitf|kt|.b.2081.e. dodenritsu"},
    {10, "2054 pH|fr|2054 pH|de|2054 pH|kt|.b.2054 pH.e."},
    {11, "2054 Cond|fr|2054 Cond|de|2054 Leitf|kt|.b.2054.e. dodenritsu"},
    {20, "3081pH|fr|3081pH|de|3081pH|kt|.b.3081pH.e."},
    {21, "3081C|fr|3081C|de|3081C|kt|.b.3081C.e."},
    {80, "54pH/ORP|fr|54pH/ORP|de|54pH/ORP|kt|.b.54pH/ORP.e."},
    {81, "54eC|fr|54eC|de|54eC|kt|.b.54eC.e."},
};

// Code 15 also exists in kRosemountModelCodes with another text, so the model tables can't be
// merged into one list keyed by code.
constexpr EnumEntry kKayrayModelCodes[] = {
    {8, "4050|fr|4050|de|4050|kt|.b.4050.e."},
    {9, "3680 Dens|fr|3680 Densité|de|3680 Dichte|kt|.b.3680.e. mitsudo"},
    {15, "3280 Steam qual|fr|3280 Titre vap|de|3280 Dampfqual|kt|.b.3280.e. joki kansodo"},
};

// Code 20 occurs in three model tables, as "3244", "3081pH" and "9720", so a stored number can't
// be turned into text until the right table is known.
constexpr EnumEntry kMicroMotionModelCodes[] = {
    {7, "9712 Mass flo|fr|9712 Débit mass|de|9712 Massedurchfl|kt|.b.9712.e. shitsuryo ryuryo"},
    {20, "9720|fr|9720|de|9720|kt|.b.9720.e."},
    {21, "9739 Mass flo|fr|9739 Débit mass|de|9739 Massedurchfl|kt|.b.9739.e. shitsuryo ryuryo"},
    {30, "9701|fr|9701|de|9701|kt|.b.9701.e."},
};

// Codes 231 to 233 combine the functions 1 to 3 with the special curve, at an offset of 230: 2 is
// the root to the 3rd power, and 232 is the same root plus the curve. Code 4 is the special curve
// alone and differs from the shared "Spcl" entry at 253. Codes 6 to 230 have no row.
constexpr EnumEntry kTransferFunctionCodes[] = {
    {0, "Linear|fr|Linéaire|de|Linear|kt|senkei"},
    {1, "Sq root|fr|Racine carrée|de|Radiziert|kt|heihokon"},
    {2, "Sq root to 3rd powr|fr|Rac. carrée puiss. 3|de|Wurzel 3. Potenz|kt|heihokon .b.3.e. jo"},
    {3, "Sq root to 5th powr|fr|Rac. carrée puiss. 5|de|Wurzel 5. Potenz|kt|heihokon .b.5.e. jo"},
    {4, "Spcl curve|fr|Courbe spéciale|de|Sonderkurve|kt|tokushu kyokusen"},
    {5, "Square|fr|Carré|de|Quadratisch|kt|nijo"},
    {231, "Sq root+ spcl curve|fr|Rac. carrée+courbe spé|de|Wurzel+Sonderkurve|kt|heihokon + tokushu kyokusen"},
    {232, "Sq R to 3rd P+SCurv|fr|Rac. puiss. 3+courbe spé|de|Wurzel 3. Pot.+Sonderk.|kt|heihokon .b.3.e. jo + tokushu kyokusen"},
    {233, "Sq R to 5th P+SC|fr|Rac. puiss. 5+courbe spé|de|Wurzel 5. Pot.+Sonderk.|kt|heihokon .b.5.e. jo + tokushu kyokusen"},
    {250, kCodeNotUsed},
    {251, kCodeNone},
    {252, kCodeUnknown},
    {253, kCodeSpecial},
};

// This is more than a high/low switch. Code that takes a nonzero value for "Lo" would also catch
// 239, which holds the last output value, and the reserved codes.
constexpr EnumEntry kAlarmSelectionCodes[] = {
    {0, "Hi|fr|Haut|de|Hoch|kt|jogen"},
    {1, "Lo|fr|Bas|de|Tief|kt|kagen"},
    {239, "Hold last out valu|fr|Maintien dern. valeur|de|Letzten Wert halten|kt|saishu shutsuryokuchi hoji"},
    {250, kCodeNotUsed},
    {251, kCodeNone},
    {252, kCodeUnknown},
    {253, kCodeSpecial},
};

// The first two rows carry a third string, the help text, with its own language segments. The
// reserved rows leave it out; when such a row reaches AddEntry, a null help becomes an empty
// string. The value is not a plain boolean, since 252 says that the state is unknown.
constexpr EnumEntry kWriteProtectCodes[] = {
    {0, "No|fr|Non|de|Nein|kt|iie",
        "Not Write Protected|fr|Non protégé en écriture|de|Nicht schreibgeschützt|kt|kakikomi hogo nashi"},
    {1, "Yes|fr|Oui|de|Ja|kt|hai",
        "Write Protected|fr|Protégé en écriture|de|Schreibgeschützt|kt|kakikomi hogo ari"},
    {250, kCodeNotUsed},
    {251, kCodeNone},
    {252, kCodeUnknown},
    {253, kCodeSpecial},
};

// Only 1 means on. A test for nonzero would also accept 251, "None", as an active burst mode.
constexpr EnumEntry kBurstModeControlCodes[] = {
    {0, "Off|fr|Arrêt|de|Aus|kt|ofu"},
    {1, "On|fr|Marche|de|Ein|kt|on"},
    {250, kCodeNotUsed},
    {251, kCodeNone},
    {252, kCodeUnknown},
    {253, kCodeSpecial},
};

// The special entry has code 6 here, while the other tables in this file that use kCodeSpecial put
// it at 253. Codes 4 and 5 have no row, and neither do 250 to 252, so the usual reserved block
// must not be pasted in.
constexpr EnumEntry kPhysicalSignalingCodes[] = {
    {0, "Bell 202 current|fr|Bell 202 courant|de|Bell 202 Strom|kt|.b.Bell 202.e. denryu"},
    {1, "Bell 202 voltage|fr|Bell 202 tension|de|Bell 202 Spannung|kt|.b.Bell 202.e. denatsu"},
    {2, "RS-485|fr|RS-485|de|RS-485|kt|.b.RS-485.e."},
    {3, "RS-232|fr|RS-232|de|RS-232|kt|.b.RS-232.e.",
        "Standards designation.|fr|Désignation normalisée.|de|Normbezeichnung.|kt|kikaku meisho."},
    {6, kCodeSpecial},
};

// The values 1, 2 and 4 are single bits, so they can be combined: 5 is 1 + 4, a multi-sensor
// device that is also a protocol bridge. No row exists for 5 or for 0, so a lookup by the whole
// value finds nothing there; each bit has to be tested. A further flag would need an unused bit
// such as 8.
constexpr EnumEntry kFlagAssignmentCodes[] = {
    {1, "Multisnsr dev|fr|App. multicapteur|de|Multisensorgerät|kt|maruchi sensa kiki",
        "Multi Sensor Field Device|fr|Appareil de terrain multicapteur|de|Multisensor-Feldgerät|kt|maruchi sensa firudo kiki"},
    {2, "Command #39, EEPROM cntrl, required|fr|Commande #39, contrôle EEPROM, requise|de|Kommando #39, EEPROM-Steuerung, erforderlich|kt|komando .b.#39.e., .b.EEPROM.e. seigyo, hissu"},
    {4, "Protocol bridge dev|fr|App. passerelle protocole|de|Protokoll-Brückengerät|kt|purotokoru burijji kiki"},
};

// Apart from the four reserved codes, 0 is the only mode listed, so the numbers 1 to 249 have no
// text.
constexpr EnumEntry kOperatingModeCodes[] = {
    {0, "Normal|fr|Normal|de|Normal|kt|tsujo"},
    {250, kCodeNotUsed},
    {251, kCodeNone},
    {252, kCodeUnknown},
    {253, kCodeSpecial},
};

// Codes start at 1, so output n sits at index n - 1, and 0 has no row. The number is repeated in
// each language segment of both label and help, eight places per row, which must agree with the
// code.
constexpr EnumEntry kAnalogOutputNumberCodes[] = {
    {1, "AO1|fr|AO1|de|AO1|kt|.b.AO1.e.",
        "Analog Output 1|fr|Sortie analogique 1|de|Analogausgang 1|kt|anarogu shutsuryoku .b.1.e."},
    {2, "AO2|fr|AO2|de|AO2|kt|.b.AO2.e.",
        "Analog Output 2|fr|Sortie analogique 2|de|Analogausgang 2|kt|anarogu shutsuryoku .b.2.e."},
    {3, "AO3|fr|AO3|de|AO3|kt|.b.AO3.e.",
        "Analog Output 3|fr|Sortie analogique 3|de|Analogausgang 3|kt|anarogu shutsuryoku .b.3.e."},
    {4, "AO4|fr|AO4|de|AO4|kt|.b.AO4.e.",
        "Analog Output 4|fr|Sortie analogique 4|de|Analogausgang 4|kt|anarogu shutsuryoku .b.4.e."},
};
// clang-format on

}  // namespace

// The tables have internal linkage, so these accessors are the way to reach them from other files.
// A span copies nothing and stays valid for the whole program, because the arrays have static
// storage. Its length comes from the array type, so adding a row needs no change here. The rows
// arrive in the order written, which is ascending by code in these tables.
std::span<const EnumEntry> UniqueDeviceTypeCodes() { return kUniqueDeviceTypeCodes; }
std::span<const EnumEntry> RosemountModelCodes() { return kRosemountModelCodes; }
std::span<const EnumEntry> RosemountAnalyticalModelCodes() { return kRosemountAnalyticalModelCodes; }
std::span<const EnumEntry> KayrayModelCodes() { return kKayrayModelCodes; }
std::span<const EnumEntry> MicroMotionModelCodes() { return kMicroMotionModelCodes; }
std::span<const EnumEntry> TransferFunctionCodes() { return kTransferFunctionCodes; }
std::span<const EnumEntry> AlarmSelectionCodes() { return kAlarmSelectionCodes; }
std::span<const EnumEntry> WriteProtectCodes() { return kWriteProtectCodes; }
std::span<const EnumEntry> BurstModeControlCodes() { return kBurstModeControlCodes; }
std::span<const EnumEntry> PhysicalSignalingCodes() { return kPhysicalSignalingCodes; }
std::span<const EnumEntry> FlagAssignmentCodes() { return kFlagAssignmentCodes; }
std::span<const EnumEntry> OperatingModeCodes() { return kOperatingModeCodes; }
std::span<const EnumEntry> AnalogOutputNumberCodes() { return kAnalogOutputNumberCodes; }

}  // namespace dd
