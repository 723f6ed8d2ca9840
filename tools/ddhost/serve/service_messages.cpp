/*
 * Gives the service's messages, mostly refusals, as text in the language asked for. The caller
 * names a message by its ServiceMessage value; SayMessage uses that value as an index into the
 * table of phrases and hands the phrase to host::Say with the values for its braces. The link
 * between enumeration and table is position alone, so both must keep the same order, and the
 * comment over each phrase names the message it belongs to. The table is constant and SayMessage
 * keeps nothing, so calls do not affect one another.
 */
#include "tools/ddhost/serve/service_messages.h"

#include <iterator>

namespace dd::ddhost::serve {
namespace {

using host::Phrase;

// One phrase per message, in the order of ServiceMessage.
constexpr Phrase kMessages[] = {
    // Busy
    {"busy: a job is running (wait for it or abort it)",
     "beschäftigt: ein Auftrag läuft (warten Sie sein Ende ab oder brechen Sie ihn ab)",
     "occupé : une tâche est en cours (attendez sa fin ou interrompez-la)",
     "occupato: è in corso un'operazione (attenderne la fine o interromperla)",
     "ocupado: hay una tarea en curso (espere a que termine o cancélela)",
     "bezig: er loopt een taak (wacht tot die klaar is of breek haar af)"},
    // NoPicture
    {"no picture '{name}' (manufacturer or device)", "kein Bild '{name}' (manufacturer oder device)",
     "pas d'image '{name}' (manufacturer ou device)", "nessuna immagine '{name}' (manufacturer o device)",
     "no hay imagen '{name}' (manufacturer o device)", "geen afbeelding '{name}' (manufacturer of device)"},
    // NoMenu
    {"no menu named '{name}'", "kein Menü namens '{name}'", "aucun menu nommé '{name}'", "nessun menu di nome '{name}'",
     "no hay ningún menú llamado '{name}'", "geen menu met de naam '{name}'"},
    // NoVariable
    {"no variable named '{name}'", "keine Variable namens '{name}'", "aucune variable nommée '{name}'",
     "nessuna variabile di nome '{name}'", "no hay ninguna variable llamada '{name}'",
     "geen variabele met de naam '{name}'"},
    // NoMethod
    {"no method '{name}' in the menus", "keine Methode '{name}' in den Menüs", "aucune méthode '{name}' dans les menus",
     "nessun metodo '{name}' nei menu", "no hay ningún método '{name}' en los menús",
     "geen methode '{name}' in de menu's"},
    // OfflineNoRead
    {"offline: there is no device to read from", "offline: es gibt kein Gerät, aus dem gelesen werden kann",
     "hors ligne : aucun appareil à lire", "offline: non c'è alcun dispositivo da leggere",
     "sin conexión: no hay ningún equipo del que leer", "offline: er is geen apparaat om uit te lezen"},
    // OfflineNoObserve
    {"offline: there is no device to observe", "offline: es gibt kein Gerät zu beobachten",
     "hors ligne : aucun appareil à observer", "offline: non c'è alcun dispositivo da osservare",
     "sin conexión: no hay ningún equipo que observar", "offline: er is geen apparaat om te observeren"},
    // OfflineNoMethods
    {"offline: methods talk to the device", "offline: Methoden sprechen mit dem Gerät",
     "hors ligne : les méthodes dialoguent avec l'appareil", "offline: i metodi dialogano con il dispositivo",
     "sin conexión: los métodos se comunican con el equipo", "offline: methoden communiceren met het apparaat"},
    // OfflineNoUpload
    {"offline: there is no device to upload from", "offline: es gibt kein Gerät, aus dem Daten geladen werden können",
     "hors ligne : aucun appareil dont lire les données", "offline: non c'è alcun dispositivo da cui leggere i dati",
     "sin conexión: no hay ningún equipo del que leer los datos",
     "offline: er is geen apparaat om gegevens uit te laden"},
    // OfflineNoDownload
    {"offline: there is no device to download into",
     "offline: es gibt kein Gerät, in das Daten geschrieben werden können",
     "hors ligne : aucun appareil dans lequel écrire les données",
     "offline: non c'è alcun dispositivo in cui scrivere i dati",
     "sin conexión: no hay ningún equipo en el que escribir los datos",
     "offline: er is geen apparaat om gegevens in te schrijven"},
    // OfflineNoTableRead
    {"offline: there is no device to read the table from",
     "offline: es gibt kein Gerät, aus dem die Tabelle gelesen werden kann",
     "hors ligne : aucun appareil dont lire la table", "offline: non c'è alcun dispositivo da cui leggere la tabella",
     "sin conexión: no hay ningún equipo del que leer la tabla",
     "offline: er is geen apparaat om de tabel uit te lezen"},
    // OfflineNoTableWrite
    {"offline: there is no device to write the table into",
     "offline: es gibt kein Gerät, in das die Tabelle geschrieben werden kann",
     "hors ligne : aucun appareil dans lequel écrire la table",
     "offline: non c'è alcun dispositivo in cui scrivere la tabella",
     "sin conexión: no hay ningún equipo en el que escribir la tabla",
     "offline: er is geen apparaat om de tabel in te schrijven"},
    // NoOpenPrompt
    {"no open prompt {id}", "keine offene Rückfrage {id}", "aucune question ouverte {id}",
     "nessuna domanda aperta {id}", "no hay ninguna pregunta abierta {id}", "geen open vraag {id}"},
    // NoJob
    {"no job is running", "es läuft kein Auftrag", "aucune tâche n'est en cours", "nessuna operazione in corso",
     "no hay ninguna tarea en curso", "er loopt geen taak"},
    // NoDataSet
    {"no data set yet: upload first", "noch kein Datensatz: zuerst die Daten aus dem Gerät laden",
     "pas encore de jeu de données : lisez d'abord les données de l'appareil",
     "ancora nessun set di dati: leggere prima i dati del dispositivo",
     "todavía no hay conjunto de datos: lea primero los datos del equipo",
     "nog geen dataset: laad eerst de gegevens uit het apparaat"},
    // BrokenFile
    {"the file holds {problem}", "die Datei taugt nicht: {problem}", "le fichier ne convient pas : {problem}",
     "il file non è valido: {problem}", "el archivo no es válido: {problem}", "het bestand is ongeldig: {problem}"},
    // NothingWritten
    {"{problem}; nothing was written", "{problem}; nichts wurde geschrieben", "{problem} ; rien n'a été écrit",
     "{problem}; nulla è stato scritto", "{problem}; no se escribió nada", "{problem}; er is niets geschreven"},
    // TableSize
    {"the table has {size} points, not {given}", "die Tabelle hat {size} Punkte, nicht {given}",
     "la table a {size} points, pas {given}", "la tabella ha {size} punti, non {given}",
     "la tabla tiene {size} puntos, no {given}", "de tabel heeft {size} punten, niet {given}"},
    // TablePoints
    {"expected \"points\": [{\"level\":..,\"volume\":..},...]",
     "erwartet: \"points\": [{\"level\":..,\"volume\":..},...]",
     "attendu : \"points\": [{\"level\":..,\"volume\":..},...]",
     "previsto: \"points\": [{\"level\":..,\"volume\":..},...]",
     "se esperaba \"points\": [{\"level\":..,\"volume\":..},...]",
     "verwacht: \"points\": [{\"level\":..,\"volume\":..},...]"},
    // TablePointNumbers
    {"point {point}: expected numbers level and volume", "Punkt {point}: Zahlen für level und volume erwartet",
     "point {point} : nombres level et volume attendus", "punto {point}: previsti i numeri level e volume",
     "punto {point}: se esperaban los números level y volume", "punt {point}: getallen level en volume verwacht"},
    // TableValue
    {"point {point}: {problem}{more}", "Punkt {point}: {problem}{more}", "point {point} : {problem}{more}",
     "punto {point}: {problem}{more}", "punto {point}: {problem}{more}", "punt {point}: {problem}{more}"},
    // MoreProblems
    {" (and {count} more)", " (und {count} weitere)", " (et {count} de plus)", " (e altri {count})", " (y {count} más)",
     " (en nog {count})"},
    // MalformedLanguage
    {"malformed language '{name}'", "ungültige Sprache '{name}'", "langue mal formée '{name}'",
     "lingua non valida '{name}'", "idioma mal formado '{name}'", "ongeldige taal '{name}'"},
    // BrokenJson
    {"broken JSON: {problem}", "fehlerhaftes JSON: {problem}", "JSON incorrect : {problem}",
     "JSON non valido: {problem}", "JSON incorrecto: {problem}", "ongeldige JSON: {problem}"},
    // ExpectedObject
    {"expected a JSON object", "JSON-Objekt erwartet", "objet JSON attendu", "previsto un oggetto JSON",
     "se esperaba un objeto JSON", "JSON-object verwacht"},
    // ExpectedText
    {"expected \"{key}\" as a text", "\"{key}\" als Text erwartet", "\"{key}\" attendu comme texte",
     "previsto \"{key}\" come testo", "se esperaba \"{key}\" como texto", "\"{key}\" als tekst verwacht"},
    // ExpectedValue
    {"expected \"value\"", "\"value\" erwartet", "\"value\" attendu", "previsto \"value\"", "se esperaba \"value\"",
     "\"value\" verwacht"},
    // ValueKind
    {"expected \"value\" as a text or a number", "\"value\" als Text oder Zahl erwartet",
     "\"value\" attendu comme texte ou nombre", "previsto \"value\" come testo o numero",
     "se esperaba \"value\" como texto o número", "\"value\" als tekst of getal verwacht"},
    // ExpectedId
    {"expected \"id\"", "\"id\" erwartet", "\"id\" attendu", "previsto \"id\"", "se esperaba \"id\"",
     "\"id\" verwacht"},
    // AnswerKind
    {"\"answer\" is continue or abort", "\"answer\" ist continue oder abort", "\"answer\" vaut continue ou abort",
     "\"answer\" è continue o abort", "\"answer\" es continue o abort", "\"answer\" is continue of abort"},
    // UnlockCode
    {"the unlock code '{given}' is no whole number from 0 to 65535",
     "der Freigabecode '{given}' ist keine ganze Zahl von 0 bis 65535",
     "le code de déverrouillage '{given}' n'est pas un nombre entier de 0 à 65535",
     "il codice di sblocco '{given}' non è un numero intero da 0 a 65535",
     "el código de desbloqueo '{given}' no es un número entero de 0 a 65535",
     "de vrijgavecode '{given}' is geen geheel getal van 0 tot 65535"},
    // NothingToSave
    {"only a data set file opened offline is saved here", "gespeichert wird hier nur eine offline geöffnete "
     "Datensatzdatei", "seul un fichier de jeu de données ouvert hors ligne est enregistré ici",
     "qui si salva solo un file di set di dati aperto offline",
     "aquí solo se guarda un archivo de conjunto de datos abierto sin conexión",
     "hier wordt alleen een offline geopend datasetbestand opgeslagen"},
    // NotSaved
    {"{problem}; the file was left as it was", "{problem}; die Datei blieb, wie sie war",
     "{problem} ; le fichier est resté tel quel", "{problem}; il file è rimasto com'era",
     "{problem}; el archivo quedó como estaba", "{problem}; het bestand bleef zoals het was"},
};
// Catches a phrase added or dropped without its message. The table has 33 phrases, so NotSaved has
// to be 32. The check compares counts only: two phrases in swapped places still compile and give
// the wrong text. It also relies on NotSaved being the last enumerator. A message inserted before
// it raises its value and forces a new phrase, but one appended after it leaves the value at 32,
// so the check must then name the new last message, or the index of that message would lie past
// the end of the table.
static_assert(std::size(kMessages) == static_cast<std::size_t>(ServiceMessage::NotSaved) + 1,
              "one phrase per message");

}  // namespace

// The names in `fields` must be those in the phrase's braces: NoMenu takes name, TableSize takes
// size and given, and Busy takes none. With "de", size 32 and given 5, TableSize reads "die
// Tabelle hat 32 Punkte, nicht 5". Some phrases are made to hold others: MoreProblems begins with
// a space and TableValue sets {more} directly behind {problem}, so an empty {more} leaves no stray
// blank at the end. Words such as level, volume, continue and abort stay untranslated where they
// name what a request must contain.
std::string SayMessage(ServiceMessage message, const std::string& language, const host::PhraseFields& fields) {
    // The index is not checked, so `message` must be one of the enumerators and not a number cast
    // from elsewhere. The cast is needed if the enumeration is scoped, and its values have to run
    // from 0 without gaps: NoMenu, the third phrase, is reached by 2. A new message therefore
    // takes the same place in the enumeration as its phrase takes in the table, and carries the
    // same brace names in all six texts, since the one set of fields serves whichever language is
    // chosen.
    return host::Say(kMessages[static_cast<std::size_t>(message)], language, fields);
}

}  // namespace dd::ddhost::serve
