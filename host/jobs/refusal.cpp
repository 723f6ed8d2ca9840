/*
 * Turns a refusal, given as a kind and its parameters, into one sentence in the reader's language.
 * RefusalMessage fills the named fields, lets the helpers above it build the longer ones (entry
 * list, conditions, place of the unlock code, the device's answer), and hands them to Say with the
 * phrase found at the kind's position. The table order must therefore match the enumeration, which
 * two static assertions check. Words taken from the description fall back to English where the
 * host has no phrases for the language, so that the sentence and the words inside it agree.
 */
#include "host/jobs/refusal.h"

#include "host/jobs/menu_tree.h"
#include "host/jobs/multilingual_text.h"
#include "host/jobs/phrase.h"

namespace dd::host {
namespace {

// One phrase per kind, in the order of RefusalKind. The English texts are
// those the command line has always printed.
using RefusalPhrase = KeyedPhrase<RefusalKind>;
// The enumeration value is the row index, so a new kind needs its row at the same position. A
// field in braces must be one RefusalMessage fills for that kind, spelled alike in the six texts;
// a name it does not fill would be shown with its braces. The texts of one row need not use the
// same fields: in the two locked kinds English has {unlock}={code}, while the other languages give
// the code alone.
constexpr RefusalPhrase kPhrases[] = {
    {RefusalKind::NoType,
     {"{variable} has no type to check a value against", "{variable} hat keinen Typ, an dem sich ein Wert prüfen ließe",
      "{variable} n'a pas de type pour vérifier une valeur", "{variable} non ha un tipo per verificare un valore",
      "{variable} no tiene un tipo para comprobar un valor",
      "{variable} heeft geen type om een waarde aan te toetsen"}},
    {RefusalKind::UncheckableType,
     {"{variable} has a type no value can be checked against",
      "{variable} hat einen Typ, an dem sich kein Wert prüfen lässt",
      "{variable} a un type qui ne permet de vérifier aucune valeur",
      "{variable} ha un tipo che non permette di verificare alcun valore",
      "{variable} tiene un tipo que no permite comprobar ningún valor",
      "{variable} heeft een type waaraan geen waarde te toetsen is"}},
    {RefusalKind::NotAnEntry,
     {"'{value}' is not an entry of {variable} (entries: {entries})",
      "'{value}' ist kein Eintrag von {variable} (Einträge: {entries})",
      "'{value}' n'est pas une entrée de {variable} (entrées : {entries})",
      "'{value}' non è una voce di {variable} (voci: {entries})",
      "'{value}' no es una entrada de {variable} (entradas: {entries})",
      "'{value}' is geen keuze van {variable} (keuzes: {entries})"}},
    {RefusalKind::NotBitCombination,
     {"'{value}' is not a combination of the bits of {variable}",
      "'{value}' ist keine Kombination der Bits von {variable}",
      "'{value}' n'est pas une combinaison des bits de {variable}",
      "'{value}' non è una combinazione dei bit di {variable}",
      "'{value}' no es una combinación de los bits de {variable}",
      "'{value}' is geen combinatie van de bits van {variable}"}},
    {RefusalKind::UnknownBits,
     {"'{value}' sets bits {variable} does not have", "'{value}' setzt Bits, die {variable} nicht hat",
      "'{value}' active des bits que {variable} n'a pas", "'{value}' imposta bit che {variable} non ha",
      "'{value}' activa bits que {variable} no tiene", "'{value}' zet bits die {variable} niet heeft"}},
    {RefusalKind::NotAnIndexValue,
     {"'{value}' is not one of the index values of {variable}", "'{value}' ist keiner der Indexwerte von {variable}",
      "'{value}' n'est pas une des valeurs d'index de {variable}",
      "'{value}' non è uno dei valori di indice di {variable}",
      "'{value}' no es uno de los valores de índice de {variable}",
      "'{value}' is geen van de indexwaarden van {variable}"}},
    {RefusalKind::NotANumberForWhole,
     {"'{value}' is not a number; {variable} takes a whole number",
      "'{value}' ist keine Zahl; {variable} erwartet eine ganze Zahl",
      "'{value}' n'est pas un nombre ; {variable} attend un nombre entier",
      "'{value}' non è un numero; {variable} richiede un numero intero",
      "'{value}' no es un número; {variable} admite un número entero",
      "'{value}' is geen getal; {variable} verwacht een geheel getal"}},
    {RefusalKind::NotWhole,
     {"'{value}' is not a whole number; {variable} takes one",
      "'{value}' ist keine ganze Zahl; {variable} erwartet eine",
      "'{value}' n'est pas un nombre entier ; {variable} en attend un",
      "'{value}' non è un numero intero; {variable} ne richiede uno",
      "'{value}' no es un número entero; {variable} admite uno",
      "'{value}' is geen geheel getal; {variable} verwacht er een"}},
    {RefusalKind::DoesNotFit,
     {"'{value}' does not fit {variable} ({lower} to {upper})",
      "'{value}' passt nicht in {variable} ({lower} bis {upper})",
      "'{value}' ne convient pas à {variable} ({lower} à {upper})",
      "'{value}' non rientra in {variable} (da {lower} a {upper})",
      "'{value}' no cabe en {variable} ({lower} a {upper})",
      "'{value}' past niet in {variable} ({lower} tot {upper})"}},
    {RefusalKind::NotANumber,
     {"'{value}' is not a number; {variable} takes one", "'{value}' ist keine Zahl; {variable} erwartet eine",
      "'{value}' n'est pas un nombre ; {variable} en attend un",
      "'{value}' non è un numero; {variable} ne richiede uno", "'{value}' no es un número; {variable} admite uno",
      "'{value}' is geen getal; {variable} verwacht er een"}},
    {RefusalKind::TooLarge,
     {"'{value}' is too large for {variable}", "'{value}' ist zu groß für {variable}",
      "'{value}' est trop grand pour {variable}", "'{value}' è troppo grande per {variable}",
      "'{value}' es demasiado grande para {variable}", "'{value}' is te groot voor {variable}"}},
    {RefusalKind::NotLatin1,
     {"'{value}': '{character}' has no place in {variable} (ISO Latin-1 characters only)",
      "'{value}': '{character}' ist in {variable} nicht erlaubt (nur Zeichen aus ISO Latin-1)",
      "'{value}' : '{character}' n'est pas admis dans {variable} (caractères ISO Latin-1 uniquement)",
      "'{value}': '{character}' non è ammesso in {variable} (solo caratteri ISO Latin-1)",
      "'{value}': '{character}' no se admite en {variable} (solo caracteres ISO Latin-1)",
      "'{value}': '{character}' is niet toegestaan in {variable} (alleen tekens uit ISO Latin-1)"}},
    {RefusalKind::TooLong,
     {"'{value}' is longer than the {size} characters of {variable}",
      "'{value}' ist länger als die {size} Zeichen von {variable}",
      "'{value}' dépasse les {size} caractères de {variable}", "'{value}' supera i {size} caratteri di {variable}",
      "'{value}' supera los {size} caracteres de {variable}",
      "'{value}' is langer dan de {size} tekens van {variable}"}},
    {RefusalKind::NotADate,
     {"'{value}' is not a date YYYY-MM-DD between 1900 and 2155; {variable} takes one",
      "'{value}' ist kein Datum JJJJ-MM-TT zwischen 1900 und 2155; {variable} erwartet eines",
      "'{value}' n'est pas une date AAAA-MM-JJ entre 1900 et 2155 ; {variable} en attend une",
      "'{value}' non è una data AAAA-MM-GG tra il 1900 e il 2155; {variable} ne richiede una",
      "'{value}' no es una fecha AAAA-MM-DD entre 1900 y 2155; {variable} admite una",
      "'{value}' is geen datum JJJJ-MM-DD tussen 1900 en 2155; {variable} verwacht er een"}},
    {RefusalKind::AboveMaximum,
     {"{value} is above the maximum {upper} of {variable}", "{value} liegt über dem Maximum {upper} von {variable}",
      "{value} dépasse le maximum {upper} de {variable}", "{value} supera il massimo {upper} di {variable}",
      "{value} supera el máximo {upper} de {variable}", "{value} ligt boven het maximum {upper} van {variable}"}},
    {RefusalKind::BelowMinimum,
     {"{value} is below the minimum {lower} of {variable}", "{value} liegt unter dem Minimum {lower} von {variable}",
      "{value} est inférieur au minimum {lower} de {variable}", "{value} è inferiore al minimo {lower} di {variable}",
      "{value} es inferior al mínimo {lower} de {variable}", "{value} ligt onder het minimum {lower} van {variable}"}},
    {RefusalKind::NotAText,
     {"{value} is not a text", "{value} ist kein Text", "{value} n'est pas un texte", "{value} non è un testo",
      "{value} no es un texto", "{value} is geen tekst"}},
    {RefusalKind::NoVariable,
     {"the description has no variable {variable}", "die Gerätebeschreibung hat keine Variable {variable}",
      "la description de l'appareil n'a pas de variable {variable}",
      "la descrizione del dispositivo non ha la variabile {variable}",
      "la descripción del equipo no tiene la variable {variable}",
      "de apparaatbeschrijving heeft geen variabele {variable}"}},
    {RefusalKind::NoWriteCommand,
     {"no command of the description writes {variable}", "kein Kommando der Gerätebeschreibung schreibt {variable}",
      "aucune commande de la description n'écrit {variable}", "nessun comando della descrizione scrive {variable}",
      "ningún comando de la descripción escribe {variable}", "geen commando van de beschrijving schrijft {variable}"}},
    {RefusalKind::ReadOnly,
     {"{variable} is read-only", "{variable} ist schreibgeschützt", "{variable} est en lecture seule",
      "{variable} è di sola lettura", "{variable} es de solo lectura", "{variable} is alleen-lezen"}},
    {RefusalKind::ReadOnlyUnder,
     {"{variable} is read-only under the device's current values ({conditions})",
      "{variable} ist bei den aktuellen Werten des Geräts schreibgeschützt ({conditions})",
      "{variable} est en lecture seule avec les valeurs actuelles de l'appareil ({conditions})",
      "{variable} è di sola lettura con i valori attuali del dispositivo ({conditions})",
      "{variable} es de solo lectura con los valores actuales del equipo ({conditions})",
      "{variable} is alleen-lezen bij de huidige waarden van het apparaat ({conditions})"}},
    {RefusalKind::ReadOnlyLocked,
     {"{variable} is read-only under the device's current values ({conditions}); the device is locked: an unlock "
      "code in {place} opens it, for example set {unlock}={code} first",
      "{variable} ist bei den aktuellen Werten des Geräts schreibgeschützt ({conditions}); das Gerät ist gesperrt: "
      "ein Freigabecode in {place} entsperrt es, zum Beispiel {code}",
      "{variable} est en lecture seule avec les valeurs actuelles de l'appareil ({conditions}) ; l'appareil est "
      "verrouillé : un code de déverrouillage dans {place} le déverrouille, par exemple {code}",
      "{variable} è di sola lettura con i valori attuali del dispositivo ({conditions}); il dispositivo è bloccato: "
      "un codice di sblocco in {place} lo sblocca, per esempio {code}",
      "{variable} es de solo lectura con los valores actuales del equipo ({conditions}); el equipo está bloqueado: "
      "un código de desbloqueo en {place} lo desbloquea, por ejemplo {code}",
      "{variable} is alleen-lezen bij de huidige waarden van het apparaat ({conditions}); het apparaat is vergrendeld: "
      "een ontgrendelcode in {place} ontgrendelt het, bijvoorbeeld {code}"}},
    {RefusalKind::ReadOnlyUnderDataSet,
     {"{variable} is read-only under the data set's values ({conditions})",
      "{variable} ist bei den Werten des Datensatzes schreibgeschützt ({conditions})",
      "{variable} est en lecture seule avec les valeurs du jeu de données ({conditions})",
      "{variable} è di sola lettura con i valori del set di dati ({conditions})",
      "{variable} es de solo lectura con los valores del conjunto de datos ({conditions})",
      "{variable} is alleen-lezen bij de waarden van de dataset ({conditions})"}},
    {RefusalKind::ReadOnlyLockedDataSet,
     {"{variable} is read-only under the data set's values ({conditions}); the data set is locked: an unlock code "
      "in {place} opens it, for example set {unlock}={code} first",
      "{variable} ist bei den Werten des Datensatzes schreibgeschützt ({conditions}); der Datensatz ist gesperrt: "
      "ein Freigabecode in {place} entsperrt ihn, zum Beispiel {code}",
      "{variable} est en lecture seule avec les valeurs du jeu de données ({conditions}) ; le jeu de données est "
      "verrouillé : un code de déverrouillage dans {place} le déverrouille, par exemple {code}",
      "{variable} è di sola lettura con i valori del set di dati ({conditions}); il set di dati è bloccato: un "
      "codice di sblocco in {place} lo sblocca, per esempio {code}",
      "{variable} es de solo lectura con los valores del conjunto de datos ({conditions}); el conjunto de datos está "
      "bloqueado: un código de desbloqueo en {place} lo desbloquea, por ejemplo {code}",
      "{variable} is alleen-lezen bij de waarden van de dataset ({conditions}); de dataset is vergrendeld: een "
      "ontgrendelcode in {place} ontgrendelt hem, bijvoorbeeld {code}"}},
    {RefusalKind::ReadOnlyNow,
     {"{variable} is read-only now", "{variable} ist derzeit schreibgeschützt",
      "{variable} est actuellement en lecture seule", "{variable} è al momento di sola lettura",
      "{variable} es ahora de solo lectura", "{variable} is op dit moment alleen-lezen"}},
    {RefusalKind::HostOnly,
     {"{variable} is kept by the host only and its edit actions changed no device value; nothing was written to the "
      "device",
      "{variable} wird nur im Host gehalten und seine Bearbeitungsaktionen haben keinen Gerätewert geändert; nichts "
      "wurde ins Gerät geschrieben",
      "{variable} n'est tenu que par l'hôte et ses actions d'édition n'ont changé aucune valeur de l'appareil ; rien "
      "n'a été écrit dans l'appareil",
      "{variable} è tenuto solo dall'host e le sue azioni di modifica non hanno cambiato alcun valore del "
      "dispositivo; nulla è stato scritto nel dispositivo",
      "{variable} solo lo guarda el host y sus acciones de edición no cambiaron ningún valor del equipo; no se "
      "escribió nada en el equipo",
      "{variable} wordt alleen door de host bijgehouden en de bewerkingsacties ervan hebben geen apparaatwaarde "
      "veranderd; er is niets naar het apparaat geschreven"}},
    {RefusalKind::DeviceRefused,
     {"the device refused {variable} = {value}: {answer}", "das Gerät hat {variable} = {value} abgelehnt: {answer}",
      "l'appareil a refusé {variable} = {value} : {answer}",
      "il dispositivo ha rifiutato {variable} = {value}: {answer}", "el equipo rechazó {variable} = {value}: {answer}",
      "het apparaat weigerde {variable} = {value}: {answer}"}},
};
// DeviceRefused is the last kind, at 26, so the table must have 27 rows. The size is measured
// against that name: a kind added after it would pass this check without a row, and RefusalMessage
// would index past the end. Put new kinds before it, or name the new last kind here.
static_assert(std::size(kPhrases) == static_cast<std::size_t>(RefusalKind::DeviceRefused) + 1,
              "one phrase per kind of refusal");
// The count alone would accept two rows in each other's place. With ReadOnly (19) and
// ReadOnlyUnder (20) swapped, row 19 carries key 20 and the build stops here.
static_assert(KeyedInOrder(kPhrases), "each phrase in the place of its kind");

// Says the device's answer in numbers only, which works also when the description has no text for
// the code. Answer may append the meaning after a colon, so the texts end without a full stop.
constexpr Phrase kResponseCode{"command {command} answered response code {code}",
                               "Kommando {command} antwortete mit Antwortcode {code}",
                               "la commande {command} a répondu par le code de réponse {code}",
                               "il comando {command} ha risposto con il codice di risposta {code}",
                               "el comando {command} respondió con el código de respuesta {code}",
                               "commando {command} antwoordde met responscode {code}"};
// Has no field for a code: in this case Answer passes the command number alone.
constexpr Phrase kCommunicationError{
    "command {command}: communication error",       "Kommando {command}: Kommunikationsfehler",
    "commande {command} : erreur de communication", "comando {command}: errore di comunicazione",
    "comando {command}: error de comunicación",     "commando {command}: communicatiefout"};
// The path ends with the unlock parameter's own label, so the other languages give the path alone.
// English puts the parameter's name in front, the same name its locked phrases use in set
// {unlock}={code}.
constexpr Phrase kInMenu{"{name} (menu {path})", "{path}", "{path}", "{path}", "{path}", "{path}"};

// In English a variable goes by its name; in the other languages by its
// label there, or its name where it has none.
std::string Named(const DescribedText& text, const std::string& language) {
    // A language without phrases is treated as English here too: for "sv" the sentence comes out
    // in English, and a label in another language would not fit into it.
    if (language == "en" || !SpeaksLanguage(language)) return text.name;
    return LabelIn(text.text, language, text.name);
}

// Gives the description's words in the language the sentence is said in, trimmed at the end
// because a comma or a closing bracket follows in the entry list.
std::string Described(const std::string& text, const std::string& language) {
    return TrimEnd(TextInLanguage(text, SpeaksLanguage(language) ? language : "en"));
}

// Joins the permitted entries as number and text, for example "0 Off, 1 On". Without entries the
// result is empty, and the phrase shows nothing between its colon and the closing bracket.
std::string Entries(const Refusal& refusal, const std::string& language) {
    std::string list;
    for (const auto& entry : refusal.entries) {
        list += (list.empty() ? "" : ", ") + std::to_string(entry.value) + " " + Described(entry.text, language);
    }
    return list;
}

// Joins the conditions that make the variable read-only as "name = value" pairs with commas
// between. The variables follow the reader's language through Named; the value is taken as it
// stands, so whoever fills the refusal decides its wording.
std::string Conditions(const Refusal& refusal, const std::string& language) {
    std::string list;
    for (const auto& condition : refusal.conditions) {
        list += (list.empty() ? "" : ", ") + Named(condition.variable, language) + " = " + condition.value;
    }
    return list;
}

// Says where the unlock code is entered. For a parameter named access_code, labelled "Access
// code", under the menu "Setup", English reads "access_code (menu Setup > Access code)"; German
// gives the path alone, with the German labels.
std::string Place(const Refusal& refusal, const std::string& language) {
    const std::string name = Named(refusal.unlockVariable, language);
    // No menu leads to the parameter, so its name or label has to be enough. Without this return
    // the English text would show an empty menu path and the other languages no place at all.
    if (refusal.place.empty()) return name;
    // Menu labels are the description's in every language, English too.
    const std::string spoken = SpeaksLanguage(language) ? language : "en";
    // Named would give the bare name in English, so the steps go through LabelIn directly, with
    // "en" in place of a language without phrases. A step without a label shows its name instead.
    std::string path;
    for (const auto& step : refusal.place) path += (path.empty() ? "" : " > ") + LabelIn(step.text, spoken, step.name);
    return Say(kInMenu, language, {{"name", name}, {"path", path}});
}

// Builds the tail of the DeviceRefused sentence: a communication error, or the response code with
// its meaning where one is known. It is a finished phrase in the same language and goes into
// {answer}.
std::string Answer(const Refusal& refusal, const std::string& language) {
    const std::string command = std::to_string(refusal.command);
    // Tested first, so the response code and its text are not looked at when the exchange itself
    // failed; a code left at its default 0 would otherwise be told as the device's answer.
    if (refusal.communicationError) return Say(kCommunicationError, language, {{"command", command}});
    std::string answer =
        Say(kResponseCode, language, {{"command", command}, {"code", std::to_string(refusal.responseCode)}});
    const std::string meaning(TextInLanguage(refusal.responseText, SpeaksLanguage(language) ? language : "en"));
    // With command 35 and code 7 the English result is "command 35 answered response code 7",
    // followed by a colon and the meaning if there is one. The numbers stay in either case, so
    // they can be looked up.
    return meaning.empty() ? answer : answer + ": " + meaning;
}

}  // namespace

// Expects the parameters its kind needs to be set, as listed beside RefusalKind; the others keep
// their defaults and do not show, since the phrase of the kind has no field for them. For
// AboveMaximum with value "120", upper "100" and a variable named level, English reads "120 is
// above the maximum 100 of level".
std::string RefusalMessage(const Refusal& refusal, const std::string& language) {
    // These fields are plain copies and go in whatever the kind; a size of 0 or an empty lower
    // bound is not said unless the phrase names it.
    PhraseFields fields{{"variable", Named(refusal.variable, language)},
                        {"value", refusal.value},
                        {"lower", refusal.lower},
                        {"upper", refusal.upper},
                        {"character", refusal.character},
                        {"size", std::to_string(refusal.size)}};
    // Fields that take work to build, or mean something for some kinds only, are added per kind. A
    // phrase that gains one of these fields needs its kind added here as well.
    switch (refusal.kind) {
        case RefusalKind::NotAnEntry:
            fields.emplace_back("entries", Entries(refusal, language));
            break;
        // The four kinds share one set of fields. The two without a lock have no place, unlock or
        // code in their phrases, so what is filled in from an unset unlockVariable does not
        // appear.
        case RefusalKind::ReadOnlyUnder:
        case RefusalKind::ReadOnlyLocked:
        case RefusalKind::ReadOnlyUnderDataSet:
        case RefusalKind::ReadOnlyLockedDataSet:
            fields.emplace_back("conditions", Conditions(refusal, language));
            fields.emplace_back("place", Place(refusal, language));
            // The raw name, not Named: it stands in the example assignment set name=code, where a
            // label would not do.
            fields.emplace_back("unlock", refusal.unlockVariable.name);
            fields.emplace_back("code", std::to_string(refusal.unlockCode));
            break;
        case RefusalKind::DeviceRefused:
            fields.emplace_back("answer", Answer(refusal, language));
            break;
        // The other kinds get by with the common fields. Because of this label the compiler does
        // not warn about an unlisted kind, so a new kind that needs more fields has to be
        // remembered here.
        default:
            break;
    }
    // The index is in range because the assertions fix one row per kind; a kind cast from some
    // other number would read outside the table.
    return Say(kPhrases[static_cast<std::size_t>(refusal.kind)].phrase, language, fields);
}

}  // namespace dd::host
