/*
 * Holds constant tables that pair a device code with its display text in six languages. A text is
 * a run of segments, each a language code between two bars followed by the words, in the order en,
 * de, fr, es, it, nl. Wordings with a name of their own come first, because the tables below refer
 * to them. An entry is identified by the code stored in it, not by its position: some tables have
 * gaps, and some are not in ascending order.
 */
#pragma once

// Enumeration entries of the device's own parameters, in the order they are
// added, with English, German, French, Spanish, Italian and Dutch segments.
// Terms as in device_parameter_texts.h.

#include "component/variables/variable_row.h"

namespace dd::device_text {

// The switch entries shared by several parameters of the device.
inline constexpr char kOff[] = "|en|off|de|aus|fr|Inactif|es|desconectado|it|disattivato|nl|uit";
inline constexpr char kOn[] = "|en|on|de|an|fr|Actif|es|conectado|it|attivato|nl|aan";
// Differs from the erase entry of kClearLastErrorEntries in English although the German and
// Spanish words are the same, so the two cannot share one text.
inline constexpr char kResetEntry[] = "|en|reset|de|löschen|fr|reset|es|borrar|it|reset|nl|reset";

// Shared by the operation mode, process condition and current output mode tables, with code 0 in
// each; a change of wording shows in all three.
inline constexpr char kStandard[] = "|en|standard|de|Standard|fr|standard|es|estándar|it|standard|nl|standaard";
// Used for code 0 both in the lost echo table and in the safety distance table.
inline constexpr char kAlarm[] = "|en|alarm|de|Alarm|fr|alarme|es|alarma|it|allarme|nl|alarm";
// Used with code 239 in the alarm output table and in the lost echo table.
inline constexpr char kHold[] = "|en|hold|de|halten|fr|maintien|es|mantener|it|mantenim.|nl|vasthouden";
// Used with code 241 in the linearisation table and in the distance check table.
inline constexpr char kManual[] = "|en|manual|de|manuell|fr|manuel|es|manual|it|manuale|nl|handmatig";
// Used with code 245 for the tank shape and for the linearisation. Adjacent literals are joined
// without a separator, so a continued line has to open with the bar of its next segment.
inline constexpr char kHorizontalCylinder[] =
    "|en|horizontal cyl|de|Zylinder liegend|fr|cyl. horizontal|es|cil. horizontal|it|cil. orizzontale"
    "|nl|liggende cil.";
inline constexpr char kNo[] = "|en|no|de|nein|fr|non|es|no|it|no|nl|nee";
inline constexpr char kYes[] = "|en|yes|de|ja|fr|oui|es|sí|it|sì|nl|ja";

// Code 0 is off and 1 is on, so the code reads directly as a truth value; the no and yes table
// below follows the same rule.
inline constexpr EnumEntry kOffOnEntries[] = {{0, kOff}, {1, kOn}};
inline constexpr EnumEntry kNoYesEntries[] = {{0, kNo}, {1, kYes}};

// The code equals the number of decimals in the pattern: 2 stands for x.xx.
inline constexpr EnumEntry kNoOfDecimalsEntries[] = {
    {0, "|en|x|de|x|fr|x|es|x|it|x|nl|x"},
    {1, "|en|x.x|de|x.x|fr|x.x|es|x.x|it|x.x|nl|x.x"},
    {2, "|en|x.xx|de|x.xx|fr|x.xx|es|x.xx|it|x.xx|nl|x.xx"},
    {3, "|en|x.xxx|de|x.xxx|fr|x.xxx|es|x.xxx|it|x.xxx|nl|x.xxx"},
};

// The feet and inches pattern is notation, not words, and is therefore the same in all six
// segments.
inline constexpr EnumEntry kFormatDisplayEntries[] = {
    {0, "|en|decimal|de|dezimal|fr|décimal|es|decimal|it|decimale|nl|decimaal"},
    {1, "|en|ft-in-1/16''|de|ft-in-1/16''|fr|ft-in-1/16''|es|ft-in-1/16''|it|ft-in-1/16''|nl|ft-in-1/16''"},
};

// Code 245 stands second and code 1 does not occur, so position and code differ: index 1 holds the
// horizontal cylinder, not a shape with code 1.
inline constexpr EnumEntry kTankShapeEntries[] = {
    {0, "|en|dome ceiling|de|Kuppeldecke|fr|toit bombé|es|techo abombado|it|tetto a cupola|nl|koepeldak"},
    {245, kHorizontalCylinder},
    {2, "|en|bypass|de|Bypass|fr|bypass|es|bypass|it|bypass|nl|bypass"},
    {3, "|en|stilling well|de|Schwallrohr|fr|tube de mesure|es|tubo tranquil.|it|tubo di calma|nl|peilbuis"},
    {4, "|en|flat ceiling|de|Flachdecke|fr|toit plat|es|techo plano|it|tetto piano|nl|vlak dak"},
    {5, "|en|sphere|de|Kugeltank|fr|sphère|es|esfera|it|sfera|nl|bol"},
};

// Only the second entry has a text of its own; the first takes the shared standard wording.
inline constexpr EnumEntry kOperationModeEntries[] = {
    {0, kStandard},
    {1, "|en|german WHG|de|WHG|fr|WHG allemande|es|WHG alemana|it|WHG tedesca|nl|Duitse WHG"},
};

// The classes go up with the code. By their texts 1.9 belongs to code 2, since code 1 stops below
// it, and 10 belongs to code 3; the value 4 is named as a limit of both 2 and 3. The abbreviation
// before the colon changes with the language: DC, DK or CD.
inline constexpr EnumEntry kDielectricConstantEntries[] = {
    {0, "|en|unknown|de|unbekannt|fr|inconnu|es|desconocido|it|sconosciuto|nl|onbekend"},
    {1, "|en|DC: < 1.9|de|DK: < 1.9|fr|CD: < 1.9|es|CD: < 1.9|it|CD: < 1.9|nl|DC: < 1.9"},
    {2, "|en|DC: 1.9 ... 4|de|DK: 1.9 ... 4|fr|CD: 1.9 ... 4|es|CD: 1.9 ... 4|it|CD: 1.9 ... 4|nl|DC: 1.9 ... 4"},
    {3, "|en|DC: 4 ... 10|de|DK: 4 ... 10|fr|CD: 4 ... 10|es|CD: 4 ... 10|it|CD: 4 ... 10|nl|DC: 4 ... 10"},
    {4, "|en|DC: > 10|de|DK: > 10|fr|CD: > 10|es|CD: > 10|it|CD: > 10|nl|DC: > 10"},
};

// Codes run from 0 to 5 without a gap. The long texts are split over two literals, and the second
// one starts at the Dutch segment.
inline constexpr EnumEntry kProcessConditionEntries[] = {
    {0, kStandard},
    {1,
     "|en|calm surface|de|ruhige Oberfl.|fr|surface calme|es|superficie calma|it|superficie calma"
     "|nl|rustig oppervl."},
    {2, "|en|turb. surface|de|turb. Oberfl.|fr|surface turb.|es|superf. turb.|it|superf. turb.|nl|turb. oppervl."},
    {3, "|en|add. agitator|de|zus. Rührwerk|fr|agitateur|es|agitador|it|agitatore|nl|roerwerk"},
    {4, "|en|fast change|de|schnelle Änd.|fr|variation rapide|es|cambio rápido|it|variaz. rapida|nl|snelle wijz."},
    {5,
     "|en|test:no filter|de|Test:kein Filter|fr|test:sans filtre|es|test:sin filtro|it|test:no filtro"
     "|nl|test:geen filter"},
};

// Distance units by their HART engineering unit codes.
inline constexpr EnumEntry kDistanceUnitEntries[] = {
    {45, "|en|m|de|m|fr|m|es|m|it|m|nl|m"},
    {44, "|en|ft|de|ft|fr|ft|es|ft|it|ft|nl|ft"},
    {49, "|en|mm|de|mm|fr|mm|es|mm|it|mm|nl|mm"},
    {47, "|en|inch|de|inch|fr|inch|es|inch|it|inch|nl|inch"},
};

// MIN has code 1 but is listed before MAX with code 0. The entries are added in this order, so
// sorting by code would change the list the user sees.
inline constexpr EnumEntry kOutputOnAlarmEntries[] = {
    {1, "|en|MIN (<=3.6mA)|de|MIN (<=3.6mA)|fr|MIN (<=3.6mA)|es|MIN (<=3.6mA)|it|MIN (<=3.6mA)|nl|MIN (<=3.6mA)"},
    {0, "|en|MAX (22mA)|de|MAX (22mA)|fr|MAX (22mA)|es|MAX (22mA)|it|MAX (22mA)|nl|MAX (22mA)"},
    {239, kHold},
    {253,
     "|en|user specific|de|anwenderspez.|fr|spéc. utilisat.|es|espec. usuario|it|specif. utente"
     "|nl|gebr.specifiek"},
};

// Code 1 does not occur, and hold keeps its 239 between 0 and 2, so the code cannot serve as an
// index here.
inline constexpr EnumEntry kReactionLostEchoEntries[] = {
    {0, kAlarm},
    {239, kHold},
    {2, "|en|ramp %/min|de|Rampe %/min|fr|rampe %/min|es|rampa %/min|it|rampa %/min|nl|helling %/min"},
};

// Codes 0 and 2 are the two CU entries and 1 and 3 the two DU entries. CustomerUnitMode in
// conditions.cpp tests for exactly 0 and 2, so a change of these codes has to be made there as
// well.
inline constexpr EnumEntry kLevelUllageEntries[] = {
    {0, "|en|level CU|de|Füllstand KE|fr|niveau UC|es|nivel UC|it|livello UC|nl|niveau KE"},
    {1, "|en|level DU|de|Füllstand DE|fr|niveau UD|es|nivel UD|it|livello UD|nl|niveau AE"},
    {2, "|en|ullage CU|de|Leerraum KE|fr|creux UC|es|vacío UC|it|vuoto UC|nl|leegte KE"},
    {3, "|en|ullage DU|de|Leerraum DE|fr|creux UD|es|vacío UD|it|vuoto UD|nl|leegte AE"},
};

// The last entry is offered only while the host is online.
inline constexpr EnumEntry kLinearisationEntries[] = {
    {0, "|en|linear|de|linear|fr|linéaire|es|lineal|it|lineare|nl|lineair"},
    {245, kHorizontalCylinder},
    {241, kManual},
    {242,
     "|en|semi-automatic|de|halbautomatisch|fr|semi-automatique|es|semiautomático|it|semiautomatico"
     "|nl|halfautomatisch"},
    {4, "|en|table on|de|Tabelle an|fr|tableau actif|es|tabla activa|it|tabella attiva|nl|tabel aan"},
    {243,
     "|en|clear table|de|Tabelle löschen|fr|effacer tableau|es|borrar tabla|it|cancella tabella"
     "|nl|tabel wissen"},
};

// Alarm comes from the shared wording; the other two texts are used only here.
inline constexpr EnumEntry kInSafetyDistanceEntries[] = {
    {0, kAlarm},
    {1, "|en|warning|de|Warnung|fr|avertissement|es|advertencia|it|avviso|nl|waarschuwing"},
    {2, "|en|self holding|de|selbsthaltend|fr|auto-maintien|es|autorretención|it|autoritenuta|nl|zelfhoudend"},
};

// Codes 0 to 3 describe a result of the comparison, while the last entry uses the shared manual
// wording with 241, the code it also has for the linearisation.
inline constexpr EnumEntry kCheckDistanceEntries[] = {
    {0, "|en|distance = ok|de|Distanz = ok|fr|distance = ok|es|distancia = ok|it|distanza = ok|nl|afstand = ok"},
    {1,
     "|en|dist.too small|de|Dist. zu klein|fr|dist.trop petite|es|dist.muy pequeña|it|dist.tr. piccola"
     "|nl|afst. te klein"},
    {2,
     "|en|dist. too big|de|Dist. zu groß|fr|dist.trop grande|es|dist. muy grande|it|dist.tr. grande"
     "|nl|afst. te groot"},
    {3,
     "|en|dist. unknown|de|Dist. unbekannt|fr|dist. inconnue|es|dist.desconocida|it|dist.sconosciuta"
     "|nl|afst. onbekend"},
    {241, kManual},
};

// Has its own words for inactive and active instead of kOff and kOn, whose texts differ: German
// has inaktiv here but aus there.
inline constexpr EnumEntry kCustomerTankMapEntries[] = {
    {0, "|en|inactive|de|inaktiv|fr|inactif|es|inactivo|it|inattivo|nl|inactief"},
    {1, "|en|active|de|aktiv|fr|actif|es|activo|it|attivo|nl|actief"},
    {2, kResetEntry},
};

// The codes match the positions, 0 to 2, with the shared standard wording first.
inline constexpr EnumEntry kCurrentOutputModeEntries[] = {
    {0, kStandard},
    {1,
     "|en|curr.turn down|de|Stromspreizung|fr|échelle courant|es|escala corriente|it|scala corrente"
     "|nl|stroomspreiding"},
    {2, "|en|fixed current|de|Fester Strom|fr|courant fixe|es|corriente fija|it|corrente fissa|nl|vaste stroom"},
};

// Code 0 is the off state; codes 1 to 3 each name the quantity that is simulated.
inline constexpr EnumEntry kSimulationEntries[] = {
    {0, "|en|sim. off|de|Sim. aus|fr|sim. inactive|es|sim. desconect.|it|sim. disattiv.|nl|sim. uit"},
    {1, "|en|sim. level|de|Sim. Füllstand|fr|sim. niveau|es|sim. nivel|it|sim. livello|nl|sim. niveau"},
    {2, "|en|sim. volume|de|Sim. Volumen|fr|sim. volume|es|sim. volumen|it|sim. volume|nl|sim. volume"},
    {3, "|en|sim. current|de|Sim. Strom|fr|sim. courant|es|sim. corriente|it|sim. corrente|nl|sim. stroom"},
};

// Every language is offered under its own name.
inline constexpr EnumEntry kLanguageEntries[] = {
    {0, "|en|English|de|English|fr|English|es|English|it|English|nl|English"},
    {1, "|en|Deutsch|de|Deutsch|fr|Deutsch|es|Deutsch|it|Deutsch|nl|Deutsch"},
    {2, "|en|Français|de|Français|fr|Français|es|Français|it|Français|nl|Français"},
    {3, "|en|Español|de|Español|fr|Español|es|Español|it|Español|nl|Español"},
    {4, "|en|Italiano|de|Italiano|fr|Italiano|es|Italiano|it|Italiano|nl|Italiano"},
    {5, "|en|Nederlands|de|Nederlands|fr|Nederlands|es|Nederlands|it|Nederlands|nl|Nederlands"},
    {6, "|en|Japanese|de|Japanese|fr|Japanese|es|Japanese|it|Japanese|nl|Japanese"},
};

// The text is the character itself, a point for 0 and a comma for 1, so it is the same in every
// language.
inline constexpr EnumEntry kSeparationCharacterEntries[] = {
    {0, "|en|.|de|.|fr|.|es|.|it|.|nl|."},
    {1, "|en|,|de|,|fr|,|es|,|it|,|nl|,"},
};

// Code 0 keeps and code 1 erases, so a zero value stands for the choice that changes nothing.
inline constexpr EnumEntry kClearLastErrorEntries[] = {
    {0, "|en|keep|de|behalten|fr|conserver|es|conservar|it|mantenere|nl|behouden"},
    {1, "|en|erase|de|löschen|fr|effacer|es|borrar|it|cancellare|nl|wissen"},
};

// Two states like kNoYesEntries, but with the state spelled out in the text.
inline constexpr EnumEntry kApplicationParameterEntries[] = {
    {0, "|en|not modified|de|nicht geändert|fr|non modifié|es|no modificado|it|non modificato|nl|niet gewijzigd"},
    {1, "|en|modified|de|geändert|fr|modifié|es|modificado|it|modificato|nl|gewijzigd"},
};

// The codes are plain choices, not bits to be combined: 1 already means parameters and map
// together, and 2 means the mapping without parameters.
inline constexpr EnumEntry kDownloadModeEntries[] = {
    {0,
     "|en|parameter only|de|nur Parameter|fr|paramètres seuls|es|sólo parámetros|it|solo parametri"
     "|nl|alleen param."},
    {1,
     "|en|param+cust.map|de|Param.+Kd.Ausbl|fr|param+mapping cl|es|parám+mapeo cl.|it|param+mapp. cl."
     "|nl|param+klantmap."},
    {2, "|en|mapping only|de|nur Ausblendung|fr|mapping seul|es|sólo mapeo|it|solo mappatura|nl|alleen mapping"},
};

}  // namespace dd::device_text
