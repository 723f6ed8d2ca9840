/*
 * Supplies the names, help texts and value names of device variables as constant character arrays,
 * each packing its translations into one string, so a reader of the string has to cut out the
 * segment for its language. The compiler joins adjacent literals, so the line breaks in the source
 * are not part of the text. Names and help of one variable are separate constants matched by the
 * stem of their names, as kTagLabel and kTagHelp. The help texts of the device-specific status
 * bytes come from one macro, which exists just between its definition and its #undef. Being inline
 * constexpr, the arrays can be included in several source files without duplicate definitions.
 */
#pragma once

// Texts of the HART universal and common-practice variables: the English
// default, then the French, German and Japanese segments ("|kt|" holds
// Japanese in Latin letters; ".b." and ".e." enclose abbreviations and
// numbers that stay as they are). The common-practice items have
// one-language labels; the device's diagnostic messages of the status bytes
// are in English, German, French and Italian.

namespace dd::texts {

// ---- labels ----

inline constexpr char kDeviceStatusLabel[] =
    "Device status"
    "|fr|État appareil"
    "|de|Gerätestatus"
    "|kt|debaisu suteetasu";
// The four literals join to "Manufacturer|fr|Fabricant|de|Hersteller|kt|meekaa": 49 characters, so
// the array has 50 elements with the terminating null. The English part has no marker of its own
// and must stay first, since it is recognised as whatever precedes the first marker. In texts with
// accented letters the size is no character count: in UTF-8 an "é" takes two bytes.
inline constexpr char kManufacturerLabel[] =
    "Manufacturer"
    "|fr|Fabricant"
    "|de|Hersteller"
    "|kt|meekaa";
inline constexpr char kModelLabel[] =
    "Model"
    "|fr|Modèle"
    "|de|Modell"
    "|kt|moderu";
// Differs from kResponsePreamblesLabel by a single word in each language (req and resp, requête
// and réponse, Anfrage and Antwort, rikuesuto and outou). Swapped texts still read well, so
// compare them with the help: requests travel from host to device, responses from device to host.
inline constexpr char kRequestPreamblesLabel[] =
    "Num req preams"
    "|fr|Nb préamb requête"
    "|de|Anz. Anfragepräamb."
    "|kt|rikuesuto puriamburu-suu";
// The universal revision concerns the command set common to HART devices, while
// kFieldDeviceRevisionLabel names the revision of the device's own commands. The two numbers are
// independent and must not share a text.
inline constexpr char kUniversalRevisionLabel[] =
    "Universal rev"
    "|fr|Rév universelle"
    "|de|Universal-Rev."
    "|kt|yunibaasaru ribijon";
inline constexpr char kFieldDeviceRevisionLabel[] =
    "Fld dev rev"
    "|fr|Rév app terrain"
    "|de|Feldgeräte-Rev."
    "|kt|firudo debaisu ribijon";
inline constexpr char kSoftwareRevisionLabel[] =
    "Software rev"
    "|fr|Rév logiciel"
    "|de|Software-Rev."
    "|kt|sofutowea ribijon";
inline constexpr char kHardwareRevisionLabel[] =
    "Hardware rev"
    "|fr|Rév matériel"
    "|de|Hardware-Rev."
    "|kt|haadowea ribijon";
inline constexpr char kPhysicalSignalingLabel[] =
    "Physicl signl code"
    "|fr|Code signal phys"
    "|de|Code phys. Signal"
    "|kt|butsuri shingou koodo";
inline constexpr char kDeviceFlagsLabel[] =
    "Dev flags"
    "|fr|Drapeaux app"
    "|de|Geräte-Flags"
    "|kt|debaisu furagu";
// "ID" is enclosed because the rest of the segment is read as Japanese syllables; left bare, the
// two letters would be taken as part of a Japanese word. The same applies to an abbreviation added
// to any other Japanese segment.
inline constexpr char kDeviceIdLabel[] =
    "Dev id"
    "|fr|ID app"
    "|de|Geräte-ID"
    "|kt|debaisu .b.ID.e.";
inline constexpr char kPollingAddressLabel[] =
    "Poll addr"
    "|fr|Adresse interrog"
    "|de|Abfrageadresse"
    "|kt|poringu adoresu";
// The German label is the short "Messstelle", while kTagHelp opens with the longer
// "Messstellenbezeichnung". Labels and help headings are separate wordings, so a changed term has
// to be carried over by hand to the other constant.
inline constexpr char kTagLabel[] =
    "Tag"
    "|fr|Repère"
    "|de|Messstelle"
    "|kt|tagu";
inline constexpr char kMessageLabel[] =
    "Message"
    "|fr|Message"
    "|de|Nachricht"
    "|kt|messeeji";
inline constexpr char kDescriptorLabel[] =
    "Descriptor"
    "|fr|Descripteur"
    "|de|Beschreibung"
    "|kt|kijutsushi";
inline constexpr char kDateLabel[] =
    "Date"
    "|fr|Date"
    "|de|Datum"
    "|kt|hizuke";
inline constexpr char kWriteProtectLabel[] =
    "Write protect"
    "|fr|Protect écriture"
    "|de|Schreibschutz"
    "|kt|kakikomi hogo";
inline constexpr char kDistributorLabel[] =
    "Distributor"
    "|fr|Distributeur"
    "|de|Vertreiber"
    "|kt|hanbai moto";
// Long vowels in the Japanese segment are spelled with doubled or paired letters, as in "saishuu"
// and "bangou". Dropping one letter gives a different word, so these spellings are not typing
// slips to be shortened.
inline constexpr char kFinalAssemblyNumberLabel[] =
    "Final asmbly num"
    "|fr|N° assemblage final"
    "|de|Endmontagenummer"
    "|kt|saishuu kumitate bangou";
// The group number occurs four times in each of the six group labels, plain in English, French and
// German and enclosed in the Japanese segment. These labels are written out one by one, unlike the
// status byte helps, so a change of wording has to be made in six places.
inline constexpr char kStatusGroup1Label[] =
    "Status group 1"
    "|fr|Groupe d'état 1"
    "|de|Statusgruppe 1"
    "|kt|suteetasu guruupu .b.1.e.";
inline constexpr char kStatusGroup2Label[] =
    "Status group 2"
    "|fr|Groupe d'état 2"
    "|de|Statusgruppe 2"
    "|kt|suteetasu guruupu .b.2.e.";
inline constexpr char kStatusGroup3Label[] =
    "Status group 3"
    "|fr|Groupe d'état 3"
    "|de|Statusgruppe 3"
    "|kt|suteetasu guruupu .b.3.e.";
inline constexpr char kStatusGroup4Label[] =
    "Status group 4"
    "|fr|Groupe d'état 4"
    "|de|Statusgruppe 4"
    "|kt|suteetasu guruupu .b.4.e.";
inline constexpr char kStatusGroup5Label[] =
    "Status group 5"
    "|fr|Groupe d'état 5"
    "|de|Statusgruppe 5"
    "|kt|suteetasu guruupu .b.5.e.";
inline constexpr char kStatusGroup6Label[] =
    "Status group 6"
    "|fr|Groupe d'état 6"
    "|de|Statusgruppe 6"
    "|kt|suteetasu guruupu .b.6.e.";
inline constexpr char kResponsePreamblesLabel[] =
    "Num resp preams"
    "|fr|Nb préamb réponse"
    "|de|Anz. Antwortpräamb."
    "|kt|outou puriamburu-suu";
// The option tells which reply is repeated; kBurstModeLabel names the switch that starts or stops
// the repeating. The option's choices are the kBurst... entries further down.
inline constexpr char kBurstOptionLabel[] =
    "Burst option"
    "|fr|Option burst"
    "|de|Burst-Option"
    "|kt|baasuto opushon";
inline constexpr char kBurstModeLabel[] =
    "Burst mode"
    "|fr|Mode burst"
    "|de|Burst-Modus"
    "|kt|baasuto moodo";

// ---- help ----

inline constexpr char kResponseCodeHelp[] =
    "Command Specific Response Code - Result of the last command, reported by the field device in the first status "
    "byte of its reply. 0 means the command was executed; any other value tells why the device rejected the command "
    "or executed it only in part."
    "|fr|Code de réponse spécifique à la commande - Résultat de la dernière commande, indiqué par l'appareil de "
    "terrain dans le premier octet d'état de sa réponse. 0 signifie que la commande a été exécutée ; toute autre "
    "valeur indique pourquoi l'appareil l'a refusée ou ne l'a exécutée qu'en partie."
    "|de|Kommandospezifischer Antwortcode - Ergebnis des letzten Kommandos, vom Feldgerät im ersten Statusbyte seiner "
    "Antwort gemeldet. 0 bedeutet, dass das Kommando ausgeführt wurde; jeder andere Wert nennt den Grund, warum das "
    "Gerät das Kommando abgelehnt oder nur teilweise ausgeführt hat."
    "|kt|komando tokutei outou koodo - firudo debaisu ga outou no saisho no suteetasu baito de houkoku suru, saigo no "
    "komando no kekka desu. .b.0.e. wa komando ga jikkou sareta koto wo shimeshi, sore igai no chi wa debaisu ga "
    "komando wo kyohi shita, mata wa ichibu dake jikkou shita riyuu wo shimeshimasu.";

// In HART the first status byte of a reply has two readings, chosen by its top bit: set, it holds
// this error summary; clear, it holds the response code described by kResponseCodeHelp. For
// example 0x00 is a successful command, while 0xC0 reports a parity error. The text can therefore
// say that such a request was not executed, because no command result fits in the byte at the same
// time.
inline constexpr char kCommStatusHelp[] =
    "Communications Error Summary - Errors the field device found in the last request it received: parity, framing "
    "or overrun errors and buffer overflow. The device does not execute a request with such an error; if they recur, "
    "check the wiring, the loop resistance and noise on the loop."
    "|fr|Résumé des erreurs de communication - Erreurs que l'appareil de terrain a détectées dans la dernière requête "
    "reçue : erreurs de parité, de trame ou de dépassement et débordement de tampon. L'appareil n'exécute pas une "
    "requête entachée d'une telle erreur ; si elles se répètent, vérifier le câblage, la résistance de boucle et les "
    "parasites sur la boucle."
    "|de|Zusammenfassung der Kommunikationsfehler - Fehler, die das Feldgerät in der zuletzt empfangenen Anfrage "
    "erkannt hat: Paritäts-, Rahmen- oder Überlauffehler und Pufferüberlauf. Das Gerät führt eine solche Anfrage "
    "nicht aus; treten die Fehler wiederholt auf, Verdrahtung, Bürde und Störungen auf der Schleife prüfen."
    "|kt|tsuushin eraa no gaiyou - firudo debaisu ga saigo ni uketotta rikuesuto de kenshutsu shita eraa desu: "
    "paritii eraa, fureemingu eraa, oobaaran eraa, baffa oobaafuroo. sono you na eraa no aru rikuesuto wa jikkou "
    "saremasen. kurikaesu baai wa, haisen, ruupu teikou, ruupu jou no noizu wo kakunin shite kudasai.";

// The list covers the eight bits of the second status byte: "fixed or saturated" and "primary or
// non-primary" stand for two bits each. A value of 0x10, for instance, has just the bit for more
// status set, which sends the user on to the additional status bytes. In the Japanese segment the
// apostrophe in "gen'in" separates the n from the following i; without it the word would be read
// as other syllables.
inline constexpr char kDeviceStatusHelp[] =
    "Field Device Status - Summary of the field device's condition, sent with every reply: malfunction, "
    "configuration changed, cold start, more status available, analog output fixed or saturated, primary or "
    "non-primary variable out of limits. When more status is available, read the additional device status for the "
    "cause."
    "|fr|État de l'appareil de terrain - Résumé de l'état de l'appareil, transmis avec chaque réponse : défaillance, "
    "configuration modifiée, démarrage à froid, état supplémentaire disponible, sortie analogique fixe ou saturée, "
    "variable primaire ou non primaire hors limites. Si un état supplémentaire est disponible, lire l'état "
    "complémentaire de l'appareil pour en connaître la cause."
    "|de|Feldgerätestatus - Zusammenfassung des Gerätezustands, mit jeder Antwort gesendet: Gerätestörung, "
    "Konfiguration geändert, Kaltstart, weiterer Status verfügbar, Analogausgang fest oder gesättigt, Primär- oder "
    "Nicht-Primärvariable außerhalb der Grenzen. Ist weiterer Status verfügbar, den zusätzlichen Gerätestatus lesen, "
    "um die Ursache zu erfahren."
    "|kt|firudo debaisu suteetasu - subete no outou to tomo ni okurareru debaisu no joutai no gaiyou desu: koshou, "
    "settei henkou, koorudo sutaato, tsuika suteetasu ari, anarogu shutsuryoku no kotei mataha houwa, .b.PV.e. "
    "mataha .b.PV.e. igai no hensuu no genkai-gai. tsuika suteetasu ga aru baai wa, tsuika debaisu suteetasu wo "
    "yomikonde gen'in wo kakunin shite kudasai.";

// Where a sentence runs over several literals, the space between words stands at the end of the
// earlier one, as after "HART". Without it the words run together and the compiler gives no
// warning. The last literal before a language marker ends without a space, so the segment has no
// trailing blank. In the Japanese segment the three-word name sits in one enclosure, inner spaces
// included.
inline constexpr char kManufacturerHelp[] =
    "Manufacturer Identification Code - Code of the manufacturer of the field device, as registered with the HART "
    "Communication Foundation. Together with the model it selects the device description; it is read from the "
    "device and cannot be changed."
    "|fr|Code d'identification du fabricant - Code du fabricant de l'appareil de terrain, tel qu'enregistré auprès "
    "de la HART Communication Foundation. Avec le modèle, il détermine la description d'appareil ; il est lu dans "
    "l'appareil et ne peut pas être modifié."
    "|de|Herstelleridentifikationscode - Code des Herstellers des Feldgeräts, wie bei der HART Communication "
    "Foundation registriert. Zusammen mit dem Modell bestimmt er die Gerätebeschreibung; er wird aus dem Gerät "
    "gelesen und kann nicht geändert werden."
    "|kt|meekaa shikibetsu koodo - .b.HART Communication Foundation.e. ni touroku sareta, firudo debaisu no meekaa "
    "no koodo desu. moderu to tomo ni debaisu kijutsu wo kimemasu. debaisu kara yomikomare, henkou dekimasen.";

// The manufacturer assigns this code itself, so two manufacturers may use the same number for
// different devices. That is why the text, like kManufacturerHelp, says that both codes together
// select the device description; neither is enough alone.
inline constexpr char kModelHelp[] =
    "Model - Device type code that the manufacturer assigned to the model of the field device. Together with the "
    "manufacturer code it selects the device description; it is read from the device and cannot be changed."
    "|fr|Modèle - Code de type que le fabricant a attribué au modèle de l'appareil de terrain. Avec le code du "
    "fabricant, il détermine la description d'appareil ; il est lu dans l'appareil et ne peut pas être modifié."
    "|de|Modell - Gerätetypcode, den der Hersteller dem Modell des Feldgeräts zugewiesen hat. Zusammen mit dem "
    "Herstellercode bestimmt er die Gerätebeschreibung; er wird aus dem Gerät gelesen und kann nicht geändert werden."
    "|kt|moderu - meekaa ga firudo debaisu no moderu ni wariateta debaisu taipu koodo desu. meekaa koodo to tomo ni "
    "debaisu kijutsu wo kimemasu. debaisu kara yomikomare, henkou dekimasen.";

// The count is a minimum that the device demands of the host: with 5, a host may send 5 or more,
// but with fewer the modem may not be synchronised when the request begins. The limits 2 and 20
// are plain text in four segments, so a changed range has to be edited in each of them. The
// Japanese segment encloses the FF and both limits.
inline constexpr char kRequestPreamblesHelp[] =
    "Number of Request Preambles - Number of preamble characters (hex FF) the field device needs in front of every "
    "request so that its modem can synchronise. The host sends at least this many; 2 to 20."
    "|fr|Nombre de préambules de requête - Nombre de caractères de préambule (FF hexa) dont l'appareil de terrain a "
    "besoin devant chaque requête pour synchroniser son modem. L'hôte en envoie au moins autant ; 2 à 20."
    "|de|Anzahl der Anfragepräambeln - Anzahl der Präambelzeichen (hex FF), die das Feldgerät vor jeder Anfrage "
    "braucht, damit sich sein Modem synchronisiert. Der Host sendet mindestens so viele; 2 bis 20."
    "|kt|rikuesuto puriamburu-suu - firudo debaisu no modemu ga douki suru tame ni, kaku rikuesuto no mae ni "
    "hitsuyou na puriamburu moji (.b.FF.e.) no kazu desu. hosuto wa sukunakutomo kono kazu wo soushin shimasu. "
    ".b.2.e. kara .b.20.e. made.";

inline constexpr char kUniversalRevisionHelp[] =
    "Universal Revision - Revision of the HART universal command set that the field device implements. It "
    "tells the host which universal commands and data layouts the device supports."
    "|fr|Révision universelle - Révision du jeu de commandes universelles HART mis en œuvre par "
    "l'appareil de terrain. Elle indique à l'hôte quelles commandes universelles et quelles structures de données "
    "l'appareil prend en charge."
    "|de|Universal-Revision - Revision der universellen HART-Kommandos, die das Feldgerät umsetzt. "
    "Sie sagt dem Host, welche universellen Kommandos und Datenformate das Gerät unterstützt."
    "|kt|yunibaasaru ribijon - firudo debaisu ga jissou suru .b.HART.e. yunibaasaru komando no ribijon desu. "
    "debaisu ga dono yunibaasaru komando to deeta keishiki wo sapooto suru ka wo hosuto ni shimeshimasu.";

// The supported revision is typed into the sentence in four places: "revision 2", "révision 2",
// "Geräterevision 2" and ".b.2.e.". It is not derived from a constant, so when the description
// moves to another device revision these four must be changed together, or the languages will
// contradict each other.
inline constexpr char kFieldDeviceRevisionHelp[] =
    "Field Device Revision - Revision of the field device's own command set and description. This description "
    "serves revision 2 of the device only; a device reporting another revision needs its own description."
    "|fr|Révision de l'appareil de terrain - Révision du jeu de commandes propre à l'appareil et de sa description. "
    "Cette description ne convient qu'à la révision 2 de l'appareil ; un appareil d'une autre révision nécessite sa "
    "propre description."
    "|de|Feldgeräterevision - Revision des geräteeigenen Kommandosatzes und der Gerätebeschreibung. Diese "
    "Beschreibung gilt nur für Geräterevision 2; ein Gerät mit anderer Revision braucht seine eigene Beschreibung."
    "|kt|firudo debaisu ribijon - debaisu koyuu no komando setto to debaisu kijutsu no ribijon desu. kono kijutsu wa "
    "debaisu ribijon .b.2.e. senyou desu. hoka no ribijon no debaisu ni wa sore senyou no kijutsu ga hitsuyou desu.";

// This is the firmware's revision and does not select the device description; that depends on the
// revision explained in kFieldDeviceRevisionHelp. Keep the two apart when rewording, since both
// speak of a revision of the field device.
inline constexpr char kSoftwareRevisionHelp[] =
    "Field Device Software Revision - Revision of the firmware in the field device. Quote it when you report a fault "
    "to the manufacturer."
    "|fr|Révision logicielle de l'appareil de terrain - Révision du micrologiciel de l'appareil de terrain. À "
    "indiquer lors de tout signalement de défaut au fabricant."
    "|de|Softwarerevision des Feldgeräts - Revision der Firmware im Feldgerät. Bei Fehlermeldungen an den Hersteller "
    "bitte angeben."
    "|kt|firudo debaisu sofutowea ribijon - firudo debaisu no faamuwea no ribijon desu. meekaa ni koshou wo houkoku "
    "suru toki wa kono chi wo tsutaete kudasai.";

inline constexpr char kHardwareRevisionHelp[] =
    "Hardware Revision - Revision of the field device's electronics. Quote it when you order spare parts or report a "
    "fault."
    "|fr|Révision matérielle - Révision de l'électronique de l'appareil de terrain. À indiquer lors de la commande de "
    "pièces de rechange ou du signalement d'un défaut."
    "|de|Hardwarerevision - Revision der Elektronik des Feldgeräts. Bei Ersatzteilbestellungen und Fehlermeldungen "
    "bitte angeben."
    "|kt|haadowea ribijon - firudo debaisu no denshi kairo no ribijon desu. yobi buhin no chuumon ya koshou no "
    "houkoku no toki ni tsutaete kudasai.";

// In the Japanese segment the current range is enclosed in two pieces, ".b.4.e.-.b.20 mA.e.", with
// the hyphen outside. The unit goes inside with its number, because "mA" left bare would be read
// as a Japanese syllable.
inline constexpr char kPhysicalSignalingHelp[] =
    "Physical Signaling Code - Physical layer the field device uses for HART communication, for example Bell 202 "
    "current for a device on a 4 to 20 mA loop."
    "|fr|Code de signalisation physique - Couche physique utilisée par l'appareil de terrain pour la communication "
    "HART, par exemple Bell 202 courant pour un appareil sur une boucle 4 à 20 mA."
    "|de|Code der physikalischen Signalisierung - Physikalische Schicht, die das Feldgerät für die HART-Kommunikation "
    "nutzt, z. B. Bell 202 Strom bei einem Gerät in einer 4-20-mA-Schleife."
    "|kt|butsuri shingou koodo - firudo debaisu ga .b.HART.e. tsuushin ni tsukau butsuri sou desu. tatoeba "
    ".b.4.e.-.b.20 mA.e. ruupu no debaisu de wa .b.Bell 202.e. denryuu desu.";

// The three properties follow the order of the flag bits in HART, from 0x01 to 0x04, and can occur
// together: a value of 3 means a multi-sensor device that also requires EEPROM control. Such a
// device needs command 39 to make written values permanent, which is why a host has to know the
// flag. French puts a space before colons and semicolons, so the one in "lui :" belongs there.
inline constexpr char kDeviceFlagsHelp[] =
    "Field Device Flags - Properties of the field device that a host must know to communicate with it: multi-sensor "
    "device, EEPROM control required (command 39), protocol bridge device."
    "|fr|Drapeaux de l'appareil de terrain - Propriétés de l'appareil que l'hôte doit connaître pour communiquer avec "
    "lui : appareil multicapteur, contrôle EEPROM requis (commande 39), appareil passerelle de protocole."
    "|de|Feldgeräte-Flags - Eigenschaften des Feldgeräts, die ein Host für die Kommunikation kennen muss: "
    "Mehrsensorgerät, EEPROM-Steuerung erforderlich (Kommando 39), Protokollbrücke."
    "|kt|firudo debaisu furagu - hosuto ga tsuushin no tame ni shiru hitsuyou no aru debaisu no tokusei desu: maruchi "
    "sensa debaisu, .b.EEPROM.e. seigyo hitsuyou (komando .b.39.e.), purotokoru burijji debaisu.";

// The number is unique just within one manufacturer and model, so it cannot serve alone as a key
// for devices. The long frame address has 38 bits in HART: 14 come from manufacturer and model,
// the other 24 from this number, which therefore ranges up to 16777215.
inline constexpr char kDeviceIdHelp[] =
    "Field Device Identification - Serial number of the field device, unique among all devices of the same "
    "manufacturer and model. With manufacturer and model it makes up the device's unique address (long frame "
    "address)."
    "|fr|Identification de l'appareil de terrain - Numéro de série de l'appareil, unique parmi tous les appareils du "
    "même fabricant et du même modèle. Avec le fabricant et le modèle, il constitue l'adresse unique de l'appareil "
    "(adresse de trame longue)."
    "|de|Feldgeräteidentifikation - Seriennummer des Feldgeräts, eindeutig unter allen Geräten desselben Herstellers "
    "und Modells. Zusammen mit Hersteller und Modell bildet sie die eindeutige Adresse des Geräts "
    "(Langrahmenadresse)."
    "|kt|firudo debaisu shikibetsu - onaji meekaa, onaji moderu no subete no debaisu no naka de yuiitsu no shiriaru "
    "bangou desu. meekaa to moderu to awasete debaisu no yuiitsu adoresu (rongu fureemu adoresu) ni narimasu.";

// The address also decides what the analog output does. Changing it from 0 to 3, for example,
// moves the device to multidrop operation: the output stays at 4 mA and no longer follows the
// measured value, so anything wired to the loop current loses its signal. The text has to keep
// this warning together with the range of sixteen addresses, 0 to 15.
inline constexpr char kPollingAddressHelp[] =
    "Polling Address - Address under which the host finds the field device on the loop. 0 for point-to-point "
    "operation, in which the analog output carries the measured value; 1 to 15 for multidrop operation, in which the "
    "analog output is fixed at 4 mA."
    "|fr|Adresse d'interrogation - Adresse sous laquelle l'hôte trouve l'appareil de terrain sur la boucle. 0 en "
    "point à point, où la sortie analogique transmet la mesure ; 1 à 15 en multipoint, où la sortie analogique est "
    "fixée à 4 mA."
    "|de|Abfrageadresse - Adresse, unter der der Host das Feldgerät in der Schleife findet. 0 im "
    "Punkt-zu-Punkt-Betrieb, in dem der Analogausgang den Messwert überträgt; 1 bis 15 im Multidrop-Betrieb, in dem "
    "der Analogausgang fest auf 4 mA steht."
    "|kt|poringu adoresu - hosuto ga ruupu jou de firudo debaisu wo mitsukeru adoresu desu. .b.0.e. wa pointo tsuu "
    "pointo dousa de, anarogu shutsuryoku ga sokuteichi wo tsutaemasu. .b.1.e. kara .b.15.e. wa maruchidoroppu "
    "dousa de, anarogu shutsuryoku wa .b.4 mA.e. ni kotei saremasu.";

// The limit of eight characters comes from the HART data format, which packs text at 6 bits a
// character: 8 times 6 is 48 bits, or 6 bytes. The packed set has capital letters but no small
// ones, so a tag typed in small letters cannot be stored as typed.
inline constexpr char kTagHelp[] =
    "Tag - Name of up to eight characters that identifies the field device and its measuring point in the plant. Use "
    "the tag of the plant documentation."
    "|fr|Repère - Nom de huit caractères au plus qui identifie l'appareil de terrain et son point de mesure dans "
    "l'installation. Utiliser le repère de la documentation de l'installation."
    "|de|Messstellenbezeichnung - Name mit bis zu acht Zeichen, der das Feldgerät und seine Messstelle in der Anlage "
    "kennzeichnet. Die Bezeichnung aus der Anlagendokumentation verwenden."
    "|kt|tagu - puranto nai de firudo debaisu to sono sokutei ten wo shikibetsu suru saidai .b.8.e. moji no namae "
    "desu. puranto shiryou no tagu wo tsukatte kudasai.";

// With the same packing as the tag, 32 characters take 192 bits, or 24 bytes. The closing sentence
// about the unlocked device also stands in kDescriptorHelp and kDateHelp; if the locking rule
// changes, the three texts have to change in four languages each.
inline constexpr char kMessageHelp[] =
    "Message - Text of up to 32 characters that the user can store in the field device, for example a note on the "
    "last service. It can be changed only while the device is unlocked."
    "|fr|Message - Texte de 32 caractères au plus que l'utilisateur peut enregistrer dans l'appareil de terrain, par "
    "exemple une note sur la dernière intervention. Modifiable uniquement lorsque l'appareil est déverrouillé."
    "|de|Nachricht - Text mit bis zu 32 Zeichen, den der Anwender im Feldgerät speichern kann, z. B. einen Hinweis "
    "auf die letzte Wartung. Nur bei entriegeltem Gerät änderbar."
    "|kt|messeeji - riyousha ga firudo debaisu ni hozon dekiru saidai .b.32.e. moji no tekisuto desu. tatoeba saigo "
    "no hoshu no memo. debaisu no rokku kaijo-chuu dake henkou dekimasu.";

// The 16 characters take 96 bits, or 12 bytes, in packed form. The limit is half that of the
// message, so a text copied from there may not fit.
inline constexpr char kDescriptorHelp[] =
    "Descriptor - Text of up to 16 characters that the user can store in the field device to describe the measuring "
    "point. It can be changed only while the device is unlocked."
    "|fr|Descripteur - Texte de 16 caractères au plus que l'utilisateur peut enregistrer dans l'appareil de terrain "
    "pour décrire le point de mesure. Modifiable uniquement lorsque l'appareil est déverrouillé."
    "|de|Beschreibung - Text mit bis zu 16 Zeichen, den der Anwender im Feldgerät zur Beschreibung der Messstelle "
    "speichern kann. Nur bei entriegeltem Gerät änderbar."
    "|kt|kijutsushi - sokutei ten wo setsumei suru tame ni riyousha ga firudo debaisu ni hozon dekiru saidai "
    ".b.16.e. moji no tekisuto desu. debaisu no rokku kaijo-chuu dake henkou dekimasu.";

// HART transfers a date as three bytes for day, month and year, the year counted from 1900. The
// year 2024 travels as 124, and 2155 is the last that fits in a byte. The device attaches no
// meaning to the date as far as this text goes; the calibration is just an example.
inline constexpr char kDateHelp[] =
    "Date - Date that the user can store in the field device, for example the date of the last calibration. It can "
    "be changed only while the device is unlocked."
    "|fr|Date - Date que l'utilisateur peut enregistrer dans l'appareil de terrain, par exemple celle du dernier "
    "étalonnage. Modifiable uniquement lorsque l'appareil est déverrouillé."
    "|de|Datum - Datum, das der Anwender im Feldgerät speichern kann, z. B. das Datum des letzten Abgleichs. Nur bei "
    "entriegeltem Gerät änderbar."
    "|kt|hizuke - riyousha ga firudo debaisu ni hozon dekiru hizuke desu. tatoeba saigo no kousei no hi. debaisu no "
    "rokku kaijo-chuu dake henkou dekimasu.";

// The wording is "shows", not "switches": the text presents a state to be read, in contrast to
// kBurstModeHelp, which describes a setting. Keep that difference in the translations, so that
// users do not look for a way to change the value here.
inline constexpr char kWriteProtectHelp[] =
    "Write Protect Mode - Shows whether the field device is write protected. While it is, the device rejects every "
    "command that would change its configuration."
    "|fr|Mode de protection en écriture - Indique si l'appareil de terrain est protégé en écriture. Dans ce cas, "
    "l'appareil refuse toute commande qui modifierait sa configuration."
    "|de|Schreibschutzmodus - Zeigt an, ob das Feldgerät schreibgeschützt ist. Solange es das ist, weist das Gerät "
    "jedes Kommando ab, das seine Konfiguration ändern würde."
    "|kt|kakikomi hogo moodo - firudo debaisu ga kakikomi hogo sarete iru ka dou ka wo shimeshimasu. hogo-chuu wa, "
    "settei wo henkou suru komando wo subete kyohi shimasu.";

// A heading in front, set off by a hyphen with a space on both sides, opens each language segment
// of the help texts. Hyphens inside a word, as in "Private-Label-Vertreiber", have no spaces, so
// the first spaced hyphen marks the end of the heading. Keep to this in new texts.
inline constexpr char kDistributorHelp[] =
    "Private Label Distributor - Code of the company that sells the field device under its own name. It is read from "
    "the device and cannot be changed."
    "|fr|Distributeur sous marque propre - Code de la société qui vend l'appareil de terrain sous son propre nom. Il "
    "est lu dans l'appareil et ne peut pas être modifié."
    "|de|Private-Label-Vertreiber - Code der Firma, die das Feldgerät unter eigenem Namen vertreibt. Er wird aus dem "
    "Gerät gelesen und kann nicht geändert werden."
    "|kt|puraibeeto raberu hanbai moto - firudo debaisu wo jisha no namae de hanbai suru kaisha no koodo desu. "
    "debaisu kara yomikomare, henkou dekimasen.";

// The user is asked to update this number after a repair, whereas the manufacturer, model and
// distributor codes are described as unchangeable. It must not be confused with the device
// identification, which is the serial number and part of the address.
inline constexpr char kFinalAssemblyNumberHelp[] =
    "Final Assembly Number - Number that identifies the materials and electronics of the field device as finally "
    "assembled. Change it when the device is repaired or modified."
    "|fr|Numéro d'assemblage final - Numéro qui identifie les matériaux et l'électronique de l'appareil de terrain "
    "dans son assemblage final. À modifier après une réparation ou une transformation de l'appareil."
    "|de|Endmontagenummer - Nummer, die Werkstoffe und Elektronik des Feldgeräts in seiner Endmontage kennzeichnet. "
    "Nach einer Reparatur oder einem Umbau des Geräts ändern."
    "|kt|saishuu kumitate bangou - saishuu kumitate jou no firudo debaisu no zairyou to denshi kairo wo shikibetsu "
    "suru bangou desu. debaisu no shuuri ya kaizou no ato ni henkou shite kudasai.";

// #N turns the argument into a string literal exactly as it is written, without expanding it, so
// the macro needs a bare digit; a constant's name would appear in the text as that name. N is used
// once in each language, and the spaces and ".b." around it belong to the neighbouring literals.
// Each line but the last must end in a backslash. A line comment in between would swallow the rest
// of the macro, because lines are joined before comments are removed. The semicolon comes from the
// place of use.
#define DD_STATUS_BYTE_HELP(N)                                                                                            \
    "Field Device Specific Status Byte " #N                                                                               \
    " - Diagnostic messages of the device, one per bit, each opening with its message code. A: alarm, the measured "      \
    "value cannot be trusted; E: error of the measurement; W: warning, the device goes on measuring. The message "        \
    "names the remedy."                                                                                                   \
    "|fr|Octet d'état spécifique de l'appareil " #N                                                                       \
    " - Messages de diagnostic de l'appareil, un par bit, chacun précédé de son code. A : alarme, la valeur mesurée " \
    "n'est pas fiable ; E : erreur de mesure ; W : avertissement, l'appareil continue de mesurer. Le message indique "    \
    "la mesure à prendre."                                                                                               \
    "|de|Gerätespezifisches Statusbyte " #N                                                                               \
    " - Diagnosemeldungen des Geräts, eine je Bit, jede mit ihrem Meldungscode am Anfang. A: Alarm, der Messwert ist "   \
    "nicht verlässlich; E: Fehler der Messung; W: Warnung, das Gerät misst weiter. Die Meldung nennt die Abhilfe."      \
    "|kt|firudo debaisu koyuu suteetasu baito .b." #N                                                                     \
    ".e. - debaisu no shindan messeeji de, bitto goto ni hitotsu, sorezore messeeji koodo de hajimarimasu. .b.A.e.: "     \
    "araamu, sokuteichi wa shinrai dekimasen. .b.E.e.: sokutei eraa. .b.W.e.: keikoku, debaisu wa sokutei wo "            \
    "tsuzukemasu. taisho hou wa messeeji ni shimesaremasu."

// The argument 1 yields "Field Device Specific Status Byte 1 - Diagnostic messages...", then
// "l'appareil 1", "Statusbyte 1" and, in the Japanese segment, ".b.1.e.". The result is one
// constant string, just like the help texts written out by hand.
inline constexpr char kStatusByte1Help[] = DD_STATUS_BYTE_HELP(1);
inline constexpr char kStatusByte2Help[] = DD_STATUS_BYTE_HELP(2);
inline constexpr char kStatusByte3Help[] = DD_STATUS_BYTE_HELP(3);
inline constexpr char kStatusByte4Help[] = DD_STATUS_BYTE_HELP(4);
inline constexpr char kStatusByte5Help[] = DD_STATUS_BYTE_HELP(5);
// The numbers run from 1 to 6, as in the status group labels. A further byte needs its help added
// above the #undef, since the macro is unknown after it, and a label written by hand.
inline constexpr char kStatusByte6Help[] = DD_STATUS_BYTE_HELP(6);

#undef DD_STATUS_BYTE_HELP

// Here the device is the sender and the value is a setting that the user may raise, whereas the
// request count states what the device demands of the host. More preambles make each reply longer,
// so a higher number costs time on the loop.
inline constexpr char kResponsePreamblesHelp[] =
    "Number of Response Preambles - Number of preamble characters the field device sends in front of every reply. "
    "Increase it when the host or a modem on the loop needs more time to synchronise."
    "|fr|Nombre de préambules de réponse - Nombre de caractères de préambule que l'appareil de terrain envoie devant "
    "chaque réponse. L'augmenter si l'hôte ou un modem de la boucle a besoin de plus de temps pour se synchroniser."
    "|de|Anzahl der Antwortpräambeln - Anzahl der Präambelzeichen, die das Feldgerät vor jeder Antwort sendet. "
    "Erhöhen, wenn der Host oder ein Modem in der Schleife mehr Zeit zum Synchronisieren braucht."
    "|kt|outou puriamburu-suu - firudo debaisu ga kaku outou no mae ni soushin suru puriamburu moji no kazu desu. "
    "hosuto ya ruupu jou no modemu ga douki ni motto jikan wo hitsuyou to suru baai wa fuyashite kudasai.";

// The three choices appear in the same order as the entries kBurstPv, kBurstPercentRangeCurrent
// and kBurstProcessVariablesCurrent and correspond to the HART read commands 1, 2 and 3. Choosing
// the percent of range, for instance, makes the device repeat the reply to command 2. If a choice
// is added, this sentence and the entries have to be extended together.
inline constexpr char kBurstOptionHelp[] =
    "Burst Option - Command whose reply the field device sends over and over in burst mode: the PV, the % of range "
    "with the current, or the process variables with the current."
    "|fr|Option burst - Commande dont l'appareil de terrain envoie la réponse en continu en mode burst : la PV, le % "
    "d'échelle avec le courant, ou les variables de procédé avec le courant."
    "|de|Burst-Option - Kommando, dessen Antwort das Feldgerät im Burst-Modus fortlaufend sendet: die PV, % vom "
    "Bereich mit Strom oder die Prozessvariablen mit Strom."
    "|kt|baasuto opushon - baasuto moodo de firudo debaisu ga kurikaeshi soushin suru outou no komando desu: "
    ".b.PV.e., renji no .b.%.e. to denryuu, mataha purosesu hensuu to denryuu.";

// The mode has no content of its own: what is sent depends on the burst option, so the option
// should be set before the mode is switched on. The warning about hosts matters because the
// replies arrive without a request, and a host that does not expect them may take them for an
// answer to its own.
inline constexpr char kBurstModeHelp[] =
    "Burst Mode Select - Switches burst mode on or off. In burst mode the field device sends the reply of the burst "
    "option's command continuously without being asked; use it only with hosts that expect it."
    "|fr|Sélection du mode burst - Active ou désactive le mode burst. En mode burst, l'appareil de terrain envoie en "
    "continu, sans être interrogé, la réponse de la commande de l'option burst ; ne l'utiliser qu'avec des hôtes qui "
    "l'attendent."
    "|de|Burst-Modus-Auswahl - Schaltet den Burst-Modus ein oder aus. Im Burst-Modus sendet das Feldgerät die Antwort "
    "des Kommandos der Burst-Option fortlaufend und unaufgefordert; nur mit Hosts verwenden, die das erwarten."
    "|kt|baasuto moodo sentaku - baasuto moodo wo on mataha ofu ni shimasu. baasuto moodo de wa firudo debaisu wa "
    "baasuto opushon no komando no outou wo youkyuu nashi ni renzoku soushin shimasu. sore wo yosou suru hosuto de "
    "nomi shiyou shite kudasai.";

// ---- entries ----

inline constexpr char kSuccess[] =
    "Success"
    "|fr|Succès"
    "|de|Erfolgreich"
    "|kt|seikou";
// The name is spelled alike in the four segments but is still repeated in each, so a lookup by
// language finds it without a fallback. The Japanese segment encloses it, otherwise it would be
// read as Japanese syllables. kKvt2xx follows the same pattern.
inline constexpr char kQuenmark[] =
    "Quenmark"
    "|fr|Quenmark"
    "|de|Quenmark"
    "|kt|.b.Quenmark.e.";
inline constexpr char kKvt2xx[] =
    "KVT2xx"
    "|fr|KVT2xx"
    "|de|KVT2xx"
    "|kt|.b.KVT2xx.e.";
inline constexpr char kBurstPv[] =
    "PV"
    "|fr|PV"
    "|de|PV"
    "|kt|.b.PV.e.";
// The bare percent sign makes this text unfit as a printf format string; pass it as an argument to
// "%s" instead. The same holds for kBurstOptionHelp, where "% of" would be read as an octal
// conversion that expects a number. In the Japanese segment the sign alone is enclosed, while the
// words after it are Japanese.
inline constexpr char kBurstPercentRangeCurrent[] =
    "% range/current"
    "|fr|% échelle/courant"
    "|de|% Bereich/Strom"
    "|kt|.b.%.e. renji/denryuu";
inline constexpr char kBurstProcessVariablesCurrent[] =
    "Process vars/crnt"
    "|fr|Var procédé/courant"
    "|de|Prozessvar./Strom"
    "|kt|purosesu hensuu/denryuu";
// The Japanese "on" looks like the English word but is not enclosed, because here it is the
// Japanese loanword in Latin letters, just as "ofu" is in kOff.
inline constexpr char kOn[] =
    "On"
    "|fr|Marche"
    "|de|Ein"
    "|kt|on";
inline constexpr char kOff[] =
    "Off"
    "|fr|Arrêt"
    "|de|Aus"
    "|kt|ofu";

// Entries of the output transfer function that the device adds to the HART
// transfer functions: English and German only.
inline constexpr char kHorizontalCylinder[] = "|en|horizonzal zyl.|de|liegender Zyl.";
// These entries start with an explicit "|en|" marker, so nothing stands before the first marker. A
// reader that takes the leading unmarked part as English gets an empty text from
// "|en|manual|de|manuell" and must also look for "|en|". A search for the French or Japanese
// segment finds none and needs a fallback.
inline constexpr char kManualTable[] = "|en|manual|de|manuell";
inline constexpr char kSemiAutomaticTable[] = "|en|semi automatic|de|halbautomatisch";
// This entry and kClearTable name an action, while "manual" and "semi automatic" describe a
// manner. Translations should keep the verb, as "aktivieren" and "löschen" do.
inline constexpr char kActivateTable[] = "|en|activate table|de|Tabelle aktivieren";
inline constexpr char kClearTable[] = "|en|clear table|de|Tabelle löschen";

}  // namespace dd::texts
