/*
 * Each string packs one display text in several languages as a run of |code|text pairs, so a bar
 * can't be part of a text: it would end the segment early. The rows of the device parameter table
 * refer to these arrays for their label, help and fixed unit, and some rows share one text. Where
 * a string spans source lines, the compiler joins the adjacent literals without adding anything,
 * which is why each continued piece begins with its own bar. Being inline constexpr, an array is
 * one object for the whole program however many files include the header.
 */
#pragma once

// Labels and help texts of the device's own configuration parameters, as
// the host receives them: English, German, French, Spanish, Italian and
// Dutch segments in that order. The labels are display texts of the device
// (at most about 16 characters where the English is an abbreviation).
//
// Terms used throughout (en / de / fr / es / it / nl):
//   level        Füllstand / niveau / nivel / livello / niveau
//   distance     Distanz / distance / distancia / distanza / afstand
//   unlock       Freigabe / déverrouillage / desbloqueo / sblocco / vrijgave
//   calibration  Abgleich / étalonnage / calibración / taratura / kalibratie
//   mapping      Ausblendung / mapping / mapeo / mappatura / mapping
//   output       Ausgang / sortie / salida / uscita / uitgang
//   customer     Kunde / client / cliente / cliente / klant
//   input        Eingabe / saisie / entrada / inserimento / invoer

namespace dd::device_text {

// Labels, in the catalogue order of their variables.
inline constexpr char kMeasuredValue[] =
    "|en|measured value|de|Messwert|fr|Valeur de mesure|es|Messwert|it|Valore di misura|nl|gemeten waarde";
inline constexpr char kNoOfDecimals[] =
    "|en|no.of decimals|de|Nachkommastellen|fr|Nb décimales|es|N° decimales|it|N. decimali|nl|Aantal decimalen";
// Labels both parOperationCode and its diagnostic copy, so a new wording appears in both places.
inline constexpr char kUnlockParameter[] =
    "|en|unlock parameter|de|Freigabeparam.|fr|Param. déverr.|es|Parám. desbloq.|it|Param. sblocco"
    "|nl|Vrijgaveparam.";
inline constexpr char kFormatDisplay[] =
    "|en|format display|de|Format Anzeige|fr|Format affichage|es|Formato pantalla|it|Formato display"
    "|nl|Formaat display";
inline constexpr char kTankShape[] =
    "|en|tank shape|de|Tankgeometrie|fr|Forme réservoir|es|Tankgeometrie|it|Forma serbatoio|nl|Tankvorm";
// Names the row parOperationMode. Its diagnostic copy lists the same enumeration entries but sets
// no label, so a change here does not reach the copy.
inline constexpr char kOverspillProtection[] =
    "|en|overspill prot.|de|Überfüllsich.|fr|Anti-débordement|es|Prot. rebose|it|Antitraboccam."
    "|nl|Overvulbeveil.";
inline constexpr char kMediumProperty[] =
    "|en|medium property|de|Mediumeigensch.|fr|Propriété prod.|es|Propiedad medio|it|Proprietà fluido"
    "|nl|Mediumeigensch.";
inline constexpr char kProcessCondition[] =
    "|en|process cond.|de|Prozessbed.|fr|Cond. process|es|Cond. proceso|it|Cond. processo|nl|Procesconditie";
inline constexpr char kEmptyCalibration[] =
    "|en|empty calibr.|de|Abgleich leer|fr|Étal. vide|es|Calibr. vacío|it|Taratura vuoto|nl|Kalibr. leeg";
// The row with this label selects the unit in which distance and level values are read. Their own
// labels therefore name no unit.
inline constexpr char kDistanceUnit[] =
    "|en|distance unit|de|Distanzeinheit|fr|Unité distance|es|Unidad distancia|it|Unità distanza"
    "|nl|Afstandseenheid";
inline constexpr char kFullCalibration[] =
    "|en|full calibr.|de|Abgleich voll|fr|Étal. plein|es|Calibr. lleno|it|Taratura pieno|nl|Kalibr. vol";
inline constexpr char kPipeDiameter[] =
    "|en|pipe diameter|de|Rohrdurchmesser|fr|Diamètre tube|es|Diámetro tubo|it|Diametro tubo|nl|Buisdiameter";
// Shared by two rows: parOutputOnAlarm, where a reaction is picked from a list, and
// parOutputAtError, where a current in mA is entered under the rule UserAlarmCurrent. The wording
// has to fit both a choice and a number.
inline constexpr char kOutputOnAlarm[] =
    "|en|output on alarm|de|Ausgang b. Alarm|fr|Sortie si alarme|es|Salida en alarma|it|Uscita allarme"
    "|nl|Uitgang b. alarm";
inline constexpr char kOutputEchoLoss[] =
    "|en|outp. echo loss|de|Ausg. Echoverl.|fr|Sort. perte écho|es|Salida pérd. eco|it|Usc. perdita eco"
    "|nl|Uitg. echoverl.";
// The percentage refers to the span, which the fixed unit %/min does not say, so the label has to.
// The row accepts -99999 to 99999, so the text must suit a negative ramp as well as a positive
// one.
inline constexpr char kRampPercentSpan[] =
    "|en|ramp %span/min|de|Rampe %Spanne/min|fr|Rampe %étend/min|es|Rampa %rango/min|it|Rampa %campo/min"
    "|nl|Helling %ber/min";
// The German text shows how tight the space is: Verzögerungszeit has exactly 16 characters. In
// UTF-8 it takes 17 bytes, because the ö needs two, so count characters and not bytes when
// checking a label's width.
inline constexpr char kDelayTime[] =
    "|en|delay time|de|Verzögerungszeit|fr|Temporisation|es|Tiempo retardo|it|Tempo ritardo|nl|Vertragingstijd";
inline constexpr char kLevelUllage[] =
    "|en|level/ullage|de|Füllst./Leerraum|fr|Niveau/creux|es|Nivel/vacío|it|Livello/vuoto|nl|Niveau/leegte";
inline constexpr char kLinearisation[] =
    "|en|linearisation|de|Linearisierung|fr|Linéarisation|es|Linealización|it|Linearizzazione|nl|Linearisatie";
inline constexpr char kSafetyDistance[] =
    "|en|safety distance|de|Sicherheitsdist.|fr|Distance sécur.|es|Dist. seguridad"
    "|it|Dist. sicurezza|nl|Veiligheidsafst.";
// Names a choice from a list, the reaction within the safety distance, whereas the similar label
// before it names the distance itself.
inline constexpr char kInSafetyDistance[] =
    "|en|in safety dist.|de|In Sicherh.dist.|fr|En dist. sécur.|es|En dist. segur.|it|In dist. sicur."
    "|nl|In veiligh.afst.";
inline constexpr char kAcknowledgeAlarm[] =
    "|en|ackn. alarm|de|Quitt. Alarm|fr|Acquit. alarme|es|Confirm. alarma|it|Tacit. allarme|nl|Bevest. alarm";
inline constexpr char kCustomerUnit[] =
    "|en|customer unit|de|Kundeneinheit|fr|Unité client|es|Unidad cliente|it|Unità cliente|nl|Klanteenheid";
inline constexpr char kTableNumber[] =
    "|en|table no.|de|Tabellen-Nr.|fr|N° tableau|es|N° tabla|it|N. tabella|nl|Tabelnr.";
// Shared by the read-only level of the semi-automatic table and the editable level of the manual
// table. The validity rules of the two rows tell them apart, not the text.
inline constexpr char kInputLevel[] =
    "|en|input level|de|Eingabe Füllst.|fr|Saisie niveau|es|Entrada nivel|it|Inserim. livello|nl|Invoer niveau";
inline constexpr char kInputVolume[] =
    "|en|input volume|de|Eingabe Volumen|fr|Saisie volume|es|Entrada volumen|it|Inserim. volume|nl|Invoer volume";
inline constexpr char kMaxScale[] =
    "|en|max. scale|de|Max. Skalierung|fr|Échelle max.|es|Escala máx.|it|Scala max.|nl|Max. schaal";
inline constexpr char kDiameterVessel[] =
    "|en|diameter vessel|de|Durchmesser Tank|fr|Diamètre réserv.|es|Diám. depósito|it|Diametro serbat."
    "|nl|Diameter tank";
inline constexpr char kCheckDistance[] =
    "|en|check distance|de|Distanz prüfen|fr|Vérif. distance|es|Verif. distancia|it|Verifica dist."
    "|nl|Afstand contr.";
inline constexpr char kRangeOfMapping[] =
    "|en|range of mapping|de|Bereich Ausbl.|fr|Plage mapping|es|Rango mapeo|it|Campo mappatura"
    "|nl|Bereik mapping";
// Stands on a no/yes choice and not on a number. The range to be mapped is entered in the row
// labelled by the range text above.
inline constexpr char kStartMapping[] =
    "|en|start mapping|de|Start Ausbl.|fr|Début mapping|es|Inicio mapeo|it|Avvio mappatura|nl|Start mapping";
inline constexpr char kPresentMapDistance[] =
    "|en|pres. map dist.|de|Akt. Ausbl.dist.|fr|Dist. mapp. act.|es|Dist. mapeo act.|it|Dist. mapp. att."
    "|nl|Act. mapp.afst.";
inline constexpr char kCustomerTankMap[] =
    "|en|cust. tank map|de|Kundenausbl.|fr|Mapping client|es|Mapeo cliente|it|Mappatura cl."
    "|nl|Klantmapping";
inline constexpr char kEchoQuality[] =
    "|en|echo quality|de|Echoqualität|fr|Qualité écho|es|Calidad eco|it|Qualità eco|nl|Echokwaliteit";
inline constexpr char kOffset[] = "|en|offset|de|Offset|fr|Offset|es|Offset|it|Offset|nl|Offset";
inline constexpr char kOutputDamping[] =
    "|en|output damping|de|Ausgangsdämpfung|fr|Amortiss. sortie|es|Amortig. salida|it|Smorzam. uscita"
    "|nl|Uitgangsdemping";
inline constexpr char kBlockingDistance[] =
    "|en|blocking dist.|de|Blockdistanz|fr|Distance blocage|es|Dist. bloqueo|it|Distanza blocco"
    "|nl|Blokafstand";
inline constexpr char kCommunicationAddress[] =
    "|en|commun. address|de|Kommun.-Adresse|fr|Adresse comm.|es|Dirección com.|it|Indirizzo com.|nl|Comm.-adres";
inline constexpr char kPreambles[] =
    "|en|no. of preambels|de|Anzahl Präambeln|fr|Nb préambules|es|N° preámbulos|it|N. preamboli"
    "|nl|Aantal preamb.";
// Reads like a value but names a switch: the row offers off and on, and no current is entered
// here.
inline constexpr char kLowOutputLimit[] =
    "|en|low output limit|de|Unt. Ausg.grenze|fr|Seuil bas sortie|es|Lím. inf. salida"
    "|it|Lim. inf. uscita|nl|Ond. uitg.grens";
inline constexpr char kCurrentOutputMode[] =
    "|en|curr.output mode|de|Stromausg.-Modus|fr|Mode sort. cour.|es|Modo sal. corr.|it|Modo usc. corr."
    "|nl|Mod. stroomuitg.";
// The row behind it takes 3.8 to 20.5 mA and depends on the rule FixedCurrent, so it belongs with
// the current output mode label before it.
inline constexpr char kFixedCurrentValue[] =
    "|en|fixed cur. value|de|Festwert Strom|fr|Val. cour. fixe|es|Valor corr. fija|it|Val. corr. fissa"
    "|nl|Vaste stroomw.";
inline constexpr char kSimulation[] =
    "|en|simulation|de|Simulation|fr|Simulation|es|Simulación|it|Simulazione|nl|Simulatie";
// Three rows share this text: the simulated level, volume and current. Each has its own validity
// rule, and only the current carries a fixed unit, so naming a quantity here would be wrong for
// the other two.
inline constexpr char kSimulationValue[] =
    "|en|simulation value|de|Simulationswert|fr|Valeur simul.|es|Valor simulación|it|Valore simulaz."
    "|nl|Simulatiewaarde";
inline constexpr char kOutputCurrent[] =
    "|en|output current|de|Ausgangsstrom|fr|Courant sortie|es|Corriente salida|it|Corrente uscita"
    "|nl|Uitgangsstroom";
inline constexpr char kLanguage[] = "|en|language|de|Sprache|fr|Langue|es|Idioma|it|Lingua|nl|Taal";
// The value behind it is a time, entered as 3 to 9999 seconds, not a command that jumps to the
// home display.
inline constexpr char kBackToHome[] =
    "|en|back to home|de|Rücksprung Home|fr|Retour accueil|es|Volver a inicio|it|Ritorno home|nl|Terug naar home";
// Its row has the same validity rule, DecimalDisplay, as the number of decimals, so the two
// settings are offered under the same condition.
inline constexpr char kSeparationCharacter[] =
    "|en|sep. character|de|Trennzeichen|fr|Séparateur|es|Separador|it|Separatore|nl|Scheidingsteken";
inline constexpr char kPresentError[] =
    "|en|present error|de|Aktueller Fehler|fr|Erreur actuelle|es|Error actual|it|Errore attuale|nl|Actuele fout";
// The row uses the same list of error messages as the present error. Only the label tells the user
// which of the two is being shown.
inline constexpr char kPreviousError[] =
    "|en|previous error|de|Letzter Fehler|fr|Erreur précéd.|es|Error anterior|it|Errore preced."
    "|nl|Vorige fout";
inline constexpr char kClearLastError[] =
    "|en|clear last error|de|Fehler löschen|fr|Eff. dern. err.|es|Borrar últ. err."
    "|it|Canc. ult. err.|nl|Wis laatste fout";
// The row takes a number from 0 to 65535 instead of a yes/no choice, so the label needs its help
// text, which tells the user where to find the code.
inline constexpr char kReset[] = "|en|reset|de|Rücksetzen|fr|Reset|es|Reset|it|Reset|nl|Reset";
inline constexpr char kMeasuredDistance[] =
    "|en|measured dist.|de|Gemessene Dist.|fr|Distance mesurée|es|Distancia medida|it|Dist. misurata"
    "|nl|Gemeten afstand";
inline constexpr char kMeasuredLevel[] =
    "|en|measured level|de|Gem. Füllstand|fr|Niveau mesuré|es|Nivel medido|it|Livello misurato"
    "|nl|Gemeten niveau";
inline constexpr char kApplicationParameter[] =
    "|en|application par.|de|Anwendungspar.|fr|Param. applic.|es|Parám. aplic.|it|Param. applicaz."
    "|nl|Toepassingspar.";
inline constexpr char kTagNumber[] = "|en|tag no.|de|Tag-Nr.|fr|N° tag|es|N° tag|it|N. tag|nl|Tagnr.";
inline constexpr char kProtocolSoftwareNumber[] =
    "|en|protocol+sw-no.|de|Protokoll+SW-Nr.|fr|Protoc.+n° log.|es|Protocolo+n° SW|it|Protocollo+n. SW"
    "|nl|Protocol+SW-nr.";
inline constexpr char kSerialNumber[] = "|en|serial no.|de|Serien-Nr.|fr|N° série|es|N° serie|it|N. serie|nl|Serienr.";
inline constexpr char kDownloadMode[] =
    "|en|download mode|de|Download-Modus|fr|Mode download|es|Modo descarga|it|Modo download|nl|Downloadmodus";
// The mA figure names the end of the current output, not the unit of the value. The row has no
// fixed unit and takes the customer scaled range, so the user enters the measured value that
// belongs to 4 mA.
inline constexpr char k4mAValue[] = "|en|4mA value|de|Wert 4mA|fr|Valeur 4mA|es|Valor 4mA|it|Valore 4mA|nl|Waarde 4mA";
inline constexpr char k20mAValue[] =
    "|en|20mA value|de|Wert 20mA|fr|Valeur 20mA|es|Valor 20mA|it|Valore 20mA|nl|Waarde 20mA";
// The row limits the length to 0 to 5000 mm, converted to the selected distance unit.
inline constexpr char kAntennaExtension[] =
    "|en|antenna extens.|de|Antennenverläng.|fr|Rallonge antenne|es|Prolong. antena|it|Prolunga antenna"
    "|nl|Antenneverleng.";
inline constexpr char kDummyMenu[] = "";
// The only label with Japanese and Chinese segments: it makes the host offer
// those two languages.
inline constexpr char kInsertLanguages[] = "|ja|Dummy|zh|dummy";

// Help texts.
inline constexpr char kEmptyCalibrationHelp[] =
    "|en|distance process conn. to min. level|de|Distanz Prozessanschluss bis min. Füllstand"
    "|fr|Distance raccord process au niveau min.|es|Distancia conexión proceso a nivel mín."
    "|it|Distanza attacco processo a livello min.|nl|Afstand procesaansluiting tot min. niveau";
// Tells the user that the full calibration is a span counted from the empty point, not a second
// distance from the process connection. With an empty calibration of 10 and a full calibration of
// 8, the full level lies 2 below the connection. The label alone would not show this.
inline constexpr char kFullCalibrationHelp[] = "|en|span|de|Spanne|fr|Étendue|es|Rango|it|Campo|nl|Bereik";
inline constexpr char kPipeDiameterHelp[] =
    "|en|inner diameter of bypass/stilling well|de|Innendurchmesser Bypass/Schwallrohr"
    "|fr|Diamètre intérieur bypass/tube de mesure|es|Diámetro interior bypass/tubo tranquil."
    "|it|Diametro interno bypass/tubo di calma|nl|Binnendiameter bypass/peilbuis";
// The limit of 4000 is repeated from the range of parDelayTimeOnLostEcho. If that bound changes,
// all six segments have to change with it.
inline constexpr char kDelayTimeHelp[] =
    "|en|in case of echo loss max. 4000 sec.|de|bei Echoverlust max. 4000 s|fr|en cas de perte d'écho max. 4000 s"
    "|es|en caso de pérdida de eco máx. 4000 s|it|in caso di perdita eco max. 4000 s|nl|bij echoverlies max. 4000 s";
// Gives the reference point of the distance, which is the antenna and not the process connection
// used by the empty calibration.
inline constexpr char kSafetyDistanceHelp[] =
    "|en|from antenna tip/ lower edge of horn|de|ab Antennenspitze/ Unterkante Horn"
    "|fr|depuis pointe antenne/ bord inf. cornet|es|desde punta antena/ borde inf. bocina"
    "|it|da punta antenna/ bordo inf. tromba|nl|vanaf antennepunt/ onderkant hoorn";
inline constexpr char kRangeOfMappingHelp[] =
    "|en|input of mapping range|de|Eingabe Ausblendungsbereich|fr|Saisie plage de mapping"
    "|es|Entrada rango de mapeo|it|Inserimento campo mappatura|nl|Invoer mappingbereik";
// States the sign: a positive offset raises the level. A measured level of 3.0 with an offset of
// -0.5 gives 2.5. The row allows negative values down to minus the maximum distance.
inline constexpr char kOffsetHelp[] =
    "|en|will be added to the measured level|de|wird zum gemessenen Füllstand addiert|fr|est ajouté au niveau mesuré"
    "|es|se suma al nivel medido|it|viene sommato al livello misurato|nl|wordt opgeteld bij het gemeten niveau";
inline constexpr char kResetHelp[] =
    "|en|for reset code see manual|de|Rücksetzcode siehe Handbuch|fr|code de reset voir manuel"
    "|es|código de reset ver manual|it|codice di reset vedere manuale|nl|resetcode zie handleiding";
inline constexpr char kAntennaExtensionHelp[] =
    "|en|length QDA10 - for KVT230 only|de|Länge QDA10 - nur für KVT230|fr|longueur QDA10 - pour KVT230 uniquement"
    "|es|longitud QDA10 - sólo para KVT230|it|lunghezza QDA10 - solo per KVT230|nl|lengte QDA10 - alleen voor KVT230";

// Fixed units. "%/min" reads the same in every language.
inline constexpr char kUnitMilliampere[] = "|en|mA";
inline constexpr char kUnitDecibel[] = "|en|dB";
// Used by the delay time, the output damping and the return to the home display.
inline constexpr char kUnitSecond[] = "|en|s";
inline constexpr char kUnitMillisecond[] = "|en|ms";
// Used by the echo loss ramp. Unlike the plain symbols above, it has a segment for each of the six
// languages, so a change must be made six times.
inline constexpr char kUnitPercentPerMinute[] = "|en|%/min|de|%/min|fr|%/min|es|%/min|it|%/min|nl|%/min";

}  // namespace dd::device_text
