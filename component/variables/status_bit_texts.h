/*
 * Supplies the status bit tables with their texts, each a character array that holds its languages
 * side by side. Adjacent literals are joined into one string, and a tag such as |de| marks where
 * the next language begins, so choosing a language is left to the code that reads the string. The
 * HART texts open with untagged English, while the device's messages tag all four languages. A
 * text does not know its bit: mask and classes are added where a bit table names it. As inline
 * constexpr objects, the arrays are shared by all files that include them.
 */
#pragma once

// Descriptions of the status bits. The HART status bytes (communication
// status and field device status): English default, then French, German and
// Japanese segments. The device's own status bytes: its diagnostic messages,
// each opening with the message code and four blanks, in English, German,
// French and Italian as the device's display shows them.

namespace dd::texts {

// ---- communication status ----

inline constexpr char kBufferOverflow[] =
    "Buffer overflow"
    "|fr|Débordement de tampon"
    "|de|Pufferüberlauf"
    "|kt|baffa oobaafuroo";
// The accented letters stand in the literal itself, so the stored bytes depend on the character
// encoding the build uses. The device's own messages further down avoid this by keeping to plain
// ASCII.
inline constexpr char kLongitudinalParityError[] =
    "Longitudinal parity error"
    "|fr|Erreur de parité longitudinale"
    "|de|Längsparitätsfehler"
    "|kt|suihei paritii eraa";
// The kt segment spells the Japanese by sound in Latin letters, with long vowels written double,
// and not in Japanese script.
inline constexpr char kFramingError[] =
    "Framing error"
    "|fr|Erreur de trame"
    "|de|Rahmenfehler"
    "|kt|fureemingu eraa";
inline constexpr char kOverrunError[] =
    "Overrun error"
    "|fr|Erreur de dépassement"
    "|de|Überlauffehler"
    "|kt|oobaaran eraa";
// Vertical parity is checked on each character and longitudinal parity over the message, which is
// why the two errors have separate bits and texts.
inline constexpr char kVerticalParityError[] =
    "Vertical parity error"
    "|fr|Erreur de parité verticale"
    "|de|Vertikaler Paritätsfehler"
    "|kt|suichoku paritii eraa";

// ---- field device status ----

inline constexpr char kPrimaryVariableOutOfLimits[] =
    "Process applied to the primary variable is outside the operating limits of the field device"
    "|fr|Le procédé appliqué à la variable primaire est hors des limites de fonctionnement de l'appareil"
    "|de|Prozess an der Primärvariablen liegt außerhalb der Betriebsgrenzen des Feldgeräts"
    "|kt|.b.PV.e. ni kakaru purosesu ga firudo debaisu no dousa genkai-gai desu";
// Inside the kt segment, .b. and .e. enclose the parts that are not Japanese words, here PV and in
// the analog output texts the digit 1. They belong in pairs, so a translation must keep both.
inline constexpr char kNonPrimaryVariableOutOfLimits[] =
    "Process applied to the non-primary variable is outside the operating limits of the field device"
    "|fr|Le procédé appliqué à une variable non primaire est hors des limites de fonctionnement de l'appareil"
    "|de|Prozess an einer Nicht-Primärvariablen liegt außerhalb der Betriebsgrenzen des Feldgeräts"
    "|kt|.b.PV.e. igai no hensuu ni kakaru purosesu ga firudo debaisu no dousa genkai-gai desu";
// The sentences run over several literals, and joining adds no blank between them. The space
// before the closing quote is therefore needed: without it the English would read "toinput".
inline constexpr char kAnalogOutputSaturated[] =
    "Analog output 1 and its digital representation are outside the operating range limits, and not responding to "
    "input"
    "|fr|La sortie analogique 1 et sa valeur numérique sont hors des limites de la plage de fonctionnement et ne "
    "suivent plus l'entrée"
    "|de|Analogausgang 1 und sein digitaler Wert liegen außerhalb der Bereichsgrenzen und folgen dem Eingang nicht"
    "|kt|anarogu shutsuryoku .b.1.e. to sono dejitaru chi ga dousa han'i-gai de, nyuuryoku ni outou shite imasen";
// Names the same output as kAnalogOutputSaturated, but as held at a fixed value instead of driven
// beyond its range. Both texts say that the output does not follow the input, so the first half of
// the sentence has to keep them apart.
inline constexpr char kAnalogOutputFixed[] =
    "Analog output 1 and its digital representation are in fixed mode, and not responsive to input changes"
    "|fr|La sortie analogique 1 et sa valeur numérique sont en mode fixe et ne suivent pas les variations de l'entrée"
    "|de|Analogausgang 1 und sein digitaler Wert sind im Festwertmodus und folgen Änderungen des Eingangs nicht"
    "|kt|anarogu shutsuryoku .b.1.e. to sono dejitaru chi wa kotei moodo de, nyuuryoku no henka ni outou shimasen";
// Says only that there is more to read. In HART the details come with a separate command and not
// in this byte.
inline constexpr char kMoreStatusAvailable[] =
    "Field device has more status available"
    "|fr|L'appareil dispose d'informations d'état supplémentaires"
    "|de|Feldgerät hat weitere Statusinformationen"
    "|kt|firudo debaisu ni tsuika suteetasu ga arimasu";
// The German and kt segments are split in mid-sentence, so the blanks after "wieder" and
// "futatabi" must stay.
inline constexpr char kColdStart[] =
    "A reset or self test of the field device has occurred, or power has been removed and reapplied"
    "|fr|L'appareil a été réinitialisé ou a effectué un autotest, ou son alimentation a été coupée puis rétablie"
    "|de|Am Feldgerät fand ein Reset oder Selbsttest statt, oder die Versorgung wurde unterbrochen und wieder "
    "angelegt"
    "|kt|firudo debaisu no risetto ka jiko shindan ga okonawareta ka, dengen ga ichido kirarete futatabi "
    "irerareta";
inline constexpr char kConfigurationChanged[] =
    "A modification has been made to the configuration of the field device"
    "|fr|La configuration de l'appareil a été modifiée"
    "|de|Die Konfiguration des Feldgeräts wurde geändert"
    "|kt|firudo debaisu no settei ga henkou saremashita";
inline constexpr char kDeviceMalfunction[] =
    "Field device has malfunctioned due to a hardware error or failure"
    "|fr|L'appareil est défaillant suite à une erreur ou une panne matérielle"
    "|de|Feldgerät gestört durch einen Hardwarefehler oder -ausfall"
    "|kt|haadowea no ijou mataha koshou ni yori firudo debaisu ga fuguai desu";

// ---- device-specific status bytes ----

inline constexpr char kEmptyBit[] = "";

// A110 and A160 have the same wording, so the code is all that tells the three checksum errors
// apart. It has to be right in each of the four segments, since a user who sees one language does
// not see the code in the others.
inline constexpr char kA102[] =
    "|en|A102    checksum error - general reset & new calibr.required"
    "|de|A102    Checksummenfehler - Totalreset & Neuabgleich erforderl."
    "|fr|A102    erreur checksum - reset general & nouvel etalonnage"
    "|it|A102    Errore checksum - reset generale & nuova taratura";
// Describes a running activity and not a defect, yet the bit table gives it the alarm classes of
// the A family. The other requests to wait, W103, W153 and W512, are listed as warnings.
inline constexpr char kA106[] =
    "|en|A106    downloading - please wait"
    "|de|A106    Download laeuft - bitte warten"
    "|fr|A106    telechargement - patienter svp"
    "|it|A106    Download in corso - attendere";
inline constexpr char kA110[] =
    "|en|A110    checksum error - general reset & new calibr.required"
    "|de|A110    Checksummenfehler - Totalreset & Neuabgleich erforderl."
    "|fr|A110    erreur checksum - reset general & nouvel etalonnage"
    "|it|A110    Errore checksum - reset generale & nuova taratura";
// Eight messages have this wording and differ only in their code: A111, A113, A114, A115, A121,
// A155, A164 and A171. A change of wording has to be made in all of them.
inline constexpr char kA111[] =
    "|en|A111    electronics defect"
    "|de|A111    Elektronik defekt"
    "|fr|A111    defaut electronique"
    "|it|A111    Guasto elettron.";
inline constexpr char kA113[] =
    "|en|A113    electronics defect"
    "|de|A113    Elektronik defekt"
    "|fr|A113    defaut electronique"
    "|it|A113    Guasto elettron.";
inline constexpr char kA114[] =
    "|en|A114    electronics defect"
    "|de|A114    Elektronik defekt"
    "|fr|A114    defaut electronique"
    "|it|A114    Guasto elettron.";
inline constexpr char kA115[] =
    "|en|A115    electronics defect"
    "|de|A115    Elektronik defekt"
    "|fr|A115    defaut electronique"
    "|it|A115    Guasto elettron.";
// The counterpart of A106 at the next higher mask of the same byte: A106 asks the user to wait for
// the download, this one to repeat it.
inline constexpr char kA116[] =
    "|en|A116    download error - repeat download"
    "|de|A116    Downloadfehler - Download wiederholen"
    "|fr|A116    erreur telechargement - recommencer"
    "|it|A116    Errore download - ripetere download";
inline constexpr char kA121[] =
    "|en|A121    electronics defect"
    "|de|A121    Elektronik defekt"
    "|fr|A121    defaut electronique"
    "|it|A121    Guasto elettron.";
inline constexpr char kA155[] =
    "|en|A155    electronics defect"
    "|de|A155    Elektronik defekt"
    "|fr|A155    defaut electronique"
    "|it|A155    Guasto elettron.";
inline constexpr char kA160[] =
    "|en|A160    checksum error - general reset & new calibr.required"
    "|de|A160    Checksummenfehler - Totalreset & Neuabgleich erforderl."
    "|fr|A160    erreur checksum - reset general & nouvel etalonnage"
    "|it|A160    Errore checksum - reset generale & nuova taratura";
inline constexpr char kA164[] =
    "|en|A164    electronics defect"
    "|de|A164    Elektronik defekt"
    "|fr|A164    defaut electronique"
    "|it|A164    Guasto elettron.";
inline constexpr char kA171[] =
    "|en|A171    electronics defect"
    "|de|A171    Elektronik defekt"
    "|fr|A171    defaut electronique"
    "|it|A171    Guasto elettron.";
inline constexpr char kA231[] =
    "|en|A231    sensor 1 defect - check connection"
    "|de|A231    Sensor 1 defekt - Anschluss pruefen"
    "|fr|A231    capteur 1 defectueux - verifier connexion"
    "|it|A231    Sensore 1 guasto - contr. collegamento";
// The German and French name the switch by its role in legal metrology, which is the sense of
// "custody" in the English text. A rewording should keep that meaning and not turn it into an
// ordinary lock.
inline constexpr char kA270[] =
    "|en|A270    custody switch undef - check position"
    "|de|A270    Eichschalter undefiniert - Stellung pruefen"
    "|fr|A270    commutateur metrologie indefini - verifier position"
    "|it|A270    Interrutt. metrico indefinito - contr. posizione";
// Adds the part concerned to the common electronics defect wording, so it must not be merged with
// the eight texts that name no part.
inline constexpr char kA272[] =
    "|en|A272    electronics defect - amplifier"
    "|de|A272    Elektronik defekt - Verstaerker"
    "|fr|A272    defaut electronique - amplificateur"
    "|it|A272    Guasto elettron. - amplificatore";
// Channel 1 is shortened differently in each language: ch1, K1, voie 1 and c1. This alarm is about
// a linearisation that cannot be used, while W601 and W611 are warnings about the curve and its
// number of points.
inline constexpr char kA671[] =
    "|en|A671    linearisation ch1 not complete, not usable"
    "|de|A671    Linearisierung K1 unvollstaendig, nicht verwendbar"
    "|fr|A671    linearisation voie 1 incomplete, inutilisable"
    "|it|A671    Linearizzazione c1 incompleta, non utilizzabile";
// One text serves two bits of xmtr_specific_status_2, masks 1 and 16, which have different
// classes. Rewording it changes both.
inline constexpr char kE641[] =
    "|en|E641    no usable echo channel 1 - check calibr."
    "|de|E641    Kein nutzbares Echo Kanal 1 - Abgleich pruefen"
    "|fr|E641    pas d'echo utilisable voie 1 - verifier etalonnage"
    "|it|E641    Nessuna eco utile canale 1 - contr. taratura";
// Also used for two bits, masks 4 and 32 of the same byte as E641. A value of 36 is 32 + 4 and
// names this text twice, under different classes.
inline constexpr char kE651[] =
    "|en|E651    level in safety distance - risk of overspill"
    "|de|E651    Fuellstand in Sicherheitsabstand - Ueberfuellgefahr"
    "|fr|E651    niveau dans distance de securite - risque de debordement"
    "|it|E651    Livello in distanza di sicurezza - rischio tracimazione";
// Has the same wording as W153. The two sit at masks 1 and 2 of xmtr_specific_status_4 and can be
// set together, and then only the codes differ.
inline constexpr char kW103[] =
    "|en|W103    initialising - please wait"
    "|de|W103    Initialisierung - bitte warten"
    "|fr|W103    initialisation - patienter svp"
    "|it|W103    Inizializzazione - attendere";
inline constexpr char kW153[] =
    "|en|W153    initialising - please wait"
    "|de|W153    Initialisierung - bitte warten"
    "|fr|W153    initialisation - patienter svp"
    "|it|W153    Inizializzazione - attendere";
// W271, W273 and W274 all report reduced accuracy. The hint after the hyphen separates them: the
// installation here, the pipe diameter in W274 and none in W273.
inline constexpr char kW271[] =
    "|en|W271    reduced accuracy - check installation"
    "|de|W271    Reduzierte Genauigkeit - Einbau pruefen"
    "|fr|W271    precision reduite - verifier montage"
    "|it|W271    Precisione ridotta - contr. installazione";
inline constexpr char kW273[] =
    "|en|W273    reduced accuracy"
    "|de|W273    Reduzierte Genauigkeit"
    "|fr|W273    precision reduite"
    "|it|W273    Precisione ridotta";
inline constexpr char kW274[] =
    "|en|W274    reduced accuracy - check pipe diameter"
    "|de|W274    Reduzierte Genauigkeit - Rohrdurchmesser pruefen"
    "|fr|W274    precision reduite - verifier diametre du tube"
    "|it|W274    Precisione ridotta - contr. diametro tubo";
// Worded as a defect but listed with kWarningClasses, so the classes go with the W of the code and
// not with the wording.
inline constexpr char kW275[] =
    "|en|W275    electronics defect - factory settings"
    "|de|W275    Elektronik defekt - Werkseinstellungen"
    "|fr|W275    defaut electronique - reglages usine"
    "|it|W275    Guasto elettron. - impostaz. di fabbrica";
inline constexpr char kW511[] =
    "|en|W511    no factory calibration ch1"
    "|de|W511    Kein Werksabgleich K1"
    "|fr|W511    pas d'etalonnage usine voie 1"
    "|it|W511    Nessuna taratura di fabbrica c1";
// The terms differ between languages: English and Italian speak of mapping, German and French of
// suppression. The segments are not word-for-word translations and should not be aligned
// mechanically.
inline constexpr char kW512[] =
    "|en|W512    recording of mapping - please wait"
    "|de|W512    Ausblendung wird aufgenommen - bitte warten"
    "|fr|W512    enregistrement suppression - patienter svp"
    "|it|W512    Registrazione mappatura - attendere";
// A curve is not monotone when its values both rise and fall along the points, for example 10, 30,
// 20.
inline constexpr char kW601[] =
    "|en|W601    linearisation ch1 - curve not monotone"
    "|de|W601    Linearisierung K1 - Kurve nicht monoton"
    "|fr|W601    linearisation voie 1 - courbe non monotone"
    "|it|W601    Linearizz. c1 - curva non monotona";
// Two points are the fewest that define a straight line, which is where the limit in the text
// comes from.
inline constexpr char kW611[] =
    "|en|W611    less than 2 linearisation points for channel 1"
    "|de|W611    Weniger als 2 Linearisierungspunkte fuer Kanal 1"
    "|fr|W611    moins de 2 points de linearisation voie 1"
    "|it|W611    Meno di 2 punti di linearizz. canale 1";
// Reports a mode that is switched on and not a fault. It has the highest mask, 128, of
// xmtr_specific_status_3.
inline constexpr char kW621[] =
    "|en|W621    simulation ch. 1 - on"
    "|de|W621    Simulation K. 1 - ein"
    "|fr|W621    simulation voie 1 - active"
    "|it|W621    Simulazione c. 1 - attiva";
// The constants are sorted by code within each letter, but the bits are not: this last one sits at
// mask 4 of xmtr_specific_status_3, between W275 and W512.
inline constexpr char kW681[] =
    "|en|W681    current ch1 out of range"
    "|de|W681    Strom K1 ausserhalb Bereich"
    "|fr|W681    courant voie 1 hors gamme"
    "|it|W681    Corrente c1 fuori campo";

}  // namespace dd::texts
