#pragma once

// The device's error messages (parActualError, parLastError): value 0 means
// no error; every other text opens with its code letter and number (A alarm,
// W warning, E error). Segments: English, German, French, Italian.

#include "component/variables/variable_row.h"

namespace dd {

// Blanks at the end of a message belong to the device's display text.
inline constexpr EnumEntry kDeviceErrorMessageEntries[] = {
    {0, ""},
    {101,
     "|en|A101 checksum error general reset & new calibr.required"
     "|de|A101 Checksummenfehler Totalreset & Neuabgleich nötig"
     "|fr|A101 erreur checksum reset total & nouvel étal. requis"
     "|it|A101 errore checksum reset totale & nuova taratura nec."},
    {102,
     "|en|A102 checksum error general reset & new calibr.required"
     "|de|A102 Checksummenfehler Totalreset & Neuabgleich nötig"
     "|fr|A102 erreur checksum reset total & nouvel étal. requis"
     "|it|A102 errore checksum reset totale & nuova taratura nec."},
    {103,
     "|en|W103 initialising - please wait "
     "|de|W103 Initialisierung - bitte warten "
     "|fr|W103 initialisation - patienter svp "
     "|it|W103 inizializzazione - attendere prego "},
    {106,
     "|en|A106 downloading please wait "
     "|de|A106 Download läuft bitte warten "
     "|fr|A106 download en cours patienter svp "
     "|it|A106 download in corso attendere prego "},
    {110,
     "|en|A110 checksum error general reset & new calibr.required"
     "|de|A110 Checksummenfehler Totalreset & Neuabgleich nötig"
     "|fr|A110 erreur checksum reset total & nouvel étal. requis"
     "|it|A110 errore checksum reset totale & nuova taratura nec."},
    {111,
     "|en|A111 electronics defect "
     "|de|A111 Elektronik defekt "
     "|fr|A111 défaut électronique "
     "|it|A111 guasto elettronica "},
    {113,
     "|en|A113 electronics defect "
     "|de|A113 Elektronik defekt "
     "|fr|A113 défaut électronique "
     "|it|A113 guasto elettronica "},
    {114,
     "|en|A114 electronics defect "
     "|de|A114 Elektronik defekt "
     "|fr|A114 défaut électronique "
     "|it|A114 guasto elettronica "},
    {115,
     "|en|A115 fault power supply "
     "|de|A115 Fehler Spannungsversorgung "
     "|fr|A115 défaut alimentation "
     "|it|A115 guasto alimentazione "},
    {116,
     "|en|A116 download error repeat download "
     "|de|A116 Downloadfehler Download wiederholen "
     "|fr|A116 erreur download répéter download "
     "|it|A116 errore download ripetere download "},
    {121,
     "|en|A121 electronics defect "
     "|de|A121 Elektronik defekt "
     "|fr|A121 défaut électronique "
     "|it|A121 guasto elettronica "},
    {152,
     "|en|A152 checksum error general reset & new calibr.required"
     "|de|A152 Checksummenfehler Totalreset & Neuabgleich nötig"
     "|fr|A152 erreur checksum reset total & nouvel étal. requis"
     "|it|A152 errore checksum reset totale & nuova taratura nec."},
    {153,
     "|en|W153 initialising - please wait "
     "|de|W153 Initialisierung - bitte warten "
     "|fr|W153 initialisation - patienter svp "
     "|it|W153 inizializzazione - attendere prego "},
    {155,
     "|en|A155 electronics defect "
     "|de|A155 Elektronik defekt "
     "|fr|A155 défaut électronique "
     "|it|A155 guasto elettronica "},
    {160,
     "|en|A160 checksum error general reset & new calibr.required"
     "|de|A160 Checksummenfehler Totalreset & Neuabgleich nötig"
     "|fr|A160 erreur checksum reset total & nouvel étal. requis"
     "|it|A160 errore checksum reset totale & nuova taratura nec."},
    {164,
     "|en|A164 electronics defect "
     "|de|A164 Elektronik defekt "
     "|fr|A164 défaut électronique "
     "|it|A164 guasto elettronica "},
    {171,
     "|en|A171 electronics defect "
     "|de|A171 Elektronik defekt "
     "|fr|A171 défaut électronique "
     "|it|A171 guasto elettronica "},
    {231,
     "|en|A231 sensor 1 defect check connection "
     "|de|A231 Sensor 1 defekt Anschluss prüfen "
     "|fr|A231 capteur 1 défectueux vérifier raccord. "
     "|it|A231 sensore 1 guasto verificare collegam. "},
    {270,
     "|en|A270 custody switch undef check position "
     "|de|A270 Eichschalter undef. Stellung prüfen "
     "|fr|A270 commut. métrologie indéf. vérifier position "
     "|it|A270 selettore metrico indef. verificare posizione "},
    {271,
     "|en|W271 reduced accuracy check installation "
     "|de|W271 reduzierte Genauigkeit Einbau prüfen "
     "|fr|W271 précision réduite vérifier montage "
     "|it|W271 precisione ridotta verificare installaz. "},
    {272,
     "|en|A272 electronics defect amplifier "
     "|de|A272 Elektronik defekt Verstärker "
     "|fr|A272 défaut électronique amplificateur "
     "|it|A272 guasto elettronica amplificatore "},
    {273,
     "|en|W273 reduced accuracy "
     "|de|W273 reduzierte Genauigkeit "
     "|fr|W273 précision réduite "
     "|it|W273 precisione ridotta "},
    {274,
     "|en|W274 reduced accuracy check pipe diameter "
     "|de|W274 reduzierte Genauigkeit Rohrdurchmesser prüfen "
     "|fr|W274 précision réduite vérifier diamètre tube "
     "|it|W274 precisione ridotta verificare diametro tubo "},
    {275,
     "|en|W275 electronics defect factory settings "
     "|de|W275 Elektronik defekt Werkseinstellungen "
     "|fr|W275 défaut électronique réglages usine "
     "|it|W275 guasto elettronica impostaz. fabbrica "},
    {511,
     "|en|W511 no factory calibration ch1 "
     "|de|W511 kein Werksabgleich K1 "
     "|fr|W511 pas d'étal. usine voie 1 "
     "|it|W511 nessuna taratura fabbrica can.1 "},
    {512,
     "|en|W512 recording of mapping please wait "
     "|de|W512 Aufnahme Ausblendung bitte warten "
     "|fr|W512 enregistrement mapping patienter svp "
     "|it|W512 registrazione mappatura attendere prego "},
    {601,
     "|en|W601 linearisation ch1 curve not monotone "
     "|de|W601 Linearisierung K1 Kurve nicht monoton "
     "|fr|W601 linéarisation voie 1 courbe non monotone "
     "|it|W601 linearizzazione can.1 curva non monotona "},
    {611,
     "|en|W611 less than 2 linearisation points for channel 1"
     "|de|W611 weniger als 2 Linearisierungspunkte für Kanal 1"
     "|fr|W611 moins de 2 points de linéarisation pour voie 1"
     "|it|W611 meno di 2 punti di linearizzazione per canale 1"},
    {621,
     "|en|W621 simulation ch. 1 on "
     "|de|W621 Simulation K. 1 an "
     "|fr|W621 simulation voie 1 active "
     "|it|W621 simulazione can. 1 attiva "},
    {641,
     "|en|E641 no usable echo channel 1 check calibr."
     "|de|E641 kein verwertbares Echo Kanal 1 Abgleich prüfen"
     "|fr|E641 pas d'écho exploitable voie 1 vérifier étal."
     "|it|E641 nessun eco utilizzabile canale 1 verificare taratura"},
    {643,
     "|en|E643 no usable echo channel 1 check calibr."
     "|de|E643 kein verwertbares Echo Kanal 1 Abgleich prüfen"
     "|fr|E643 pas d'écho exploitable voie 1 vérifier étal."
     "|it|E643 nessun eco utilizzabile canale 1 verificare taratura"},
    {651,
     "|en|E651 level in safety distance - risk of overspill"
     "|de|E651 Füllstand in Sicherheitsdistanz - Überfüllgefahr"
     "|fr|E651 niveau dans distance sécurité - risque débordement"
     "|it|E651 livello in distanza sicurezza - rischio traboccamento"},
    {671,
     "|en|A671 linearisation ch1 not complete, not usable"
     "|de|A671 Linearisierung K1 unvollständig, nicht verwendbar"
     "|fr|A671 linéarisation voie 1 incomplète, inutilisable"
     "|it|A671 linearizzazione can.1 incompleta, non utilizzabile"},
    {681,
     "|en|W681 current ch1 out of range "
     "|de|W681 Strom K1 außerhalb Bereich "
     "|fr|W681 courant voie 1 hors gamme "
     "|it|W681 corrente can.1 fuori campo "},
};

}  // namespace dd
