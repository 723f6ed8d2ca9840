/*
 * Turns a table of keyed phrases into one JSON object of key and text for a chosen language.
 * PageWords walks the whole table, lets host::Say pick each text, and adds the read-only mark from
 * the words shared with the command line. The keys are the contract with the page: the data-word
 * attributes in page_html.cpp name them, and the remaining keys serve texts that have no such
 * element there, such as "chooseFile". Nothing is kept between calls, and the table is constant,
 * so calls share no changing state.
 */
#include "tools/ddhost/serve/page_words.h"

#include "host/phrase.h"
#include "tools/ddhost/marks.h"

namespace dd::ddhost::serve {
namespace {

// One row of the table. Rows are found by key and not by position, so their order is free, unlike
// the messages in service_messages.cpp, which are picked by index.
struct PageWord {
    // Becomes the member name in the JSON object, so it must be unique in the table: of two rows
    // with the same key, the later text would replace the earlier one without any error.
    const char* key;
    // The texts go by position, so a translation put in the wrong place still compiles and shows
    // up under another language.
    host::Phrase phrase;  // en, de, fr, it, es
};

// The words in braces are names and not text: they stay the same in every language, though a
// translation may move them. For example, "readValues" has {count} and {transactions} in all five
// texts, while the German one puts its verb after both. Some keys name a place on the page instead
// of the English word, so "tabTable" reads "Linearisation" and "linearisationTable" is the heading
// inside that tab. Where a key also stands in page_html.cpp, its English text is repeated there as
// the element's first content, so a change of wording belongs in both files.
constexpr PageWord kWords[] = {
    {"language", {"Language", "Sprache", "Langue", "Lingua", "Idioma"}},
    {"tag", {"tag", "Tag", "repère", "tag", "etiqueta"}},
    {"deviceId", {"device id", "Geräte-ID", "ID appareil", "ID dispositivo", "ID de equipo"}},
    {"online", {"online", "online", "en ligne", "online", "en línea"}},
    {"offline", {"offline", "offline", "hors ligne", "offline", "sin conexión"}},
    {"tabParameters", {"Parameters", "Parameter", "Paramètres", "Parametri", "Parámetros"}},
    {"tabTrend", {"Trend", "Trend", "Tendance", "Andamento", "Tendencia"}},
    {"tabStatus", {"Status", "Status", "État", "Stato", "Estado"}},
    {"tabTable", {"Linearisation", "Linearisierung", "Linéarisation", "Linearizzazione", "Linealización"}},
    {"dataSet", {"Data set", "Datensatz", "Jeu de données", "Set di dati", "Conjunto de datos"}},
    {"abort", {"Abort", "Abbrechen", "Interrompre", "Interrompi", "Abortar"}},
    {"continue", {"Continue", "Weiter", "Continuer", "Continua", "Continuar"}},
    {"ok", {"OK", "OK", "OK", "OK", "Aceptar"}},
    {"cancel", {"Cancel", "Verwerfen", "Annuler", "Annulla", "Cancelar"}},
    {"readFromDevice",
     {"Read from device", "Vom Gerät lesen", "Lire depuis l'appareil", "Leggi dal dispositivo", "Leer del equipo"}},
    {"writeToDevice",
     {"Write to device", "Ins Gerät schreiben", "Écrire dans l'appareil", "Scrivi nel dispositivo",
      "Escribir en el equipo"}},
    {"read", {"Read", "Lesen", "Lire", "Leggi", "Leer"}},
    {"show", {"Show", "Anzeigen", "Afficher", "Mostra", "Mostrar"}},
    {"samples", {"samples:", "Werte:", "échantillons :", "campioni:", "muestras:"}},
    {"deviceStatus",
     {"Device status", "Gerätestatus", "État de l'appareil", "Stato del dispositivo", "Estado del equipo"}},
    {"linearisationTable",
     {"Linearisation table", "Linearisierungstabelle", "Table de linéarisation", "Tabella di linearizzazione",
      "Tabla de linealización"}},
    {"level", {"Level", "Füllstand", "Niveau", "Livello", "Nivel"}},
    {"volume", {"Volume", "Volumen", "Volume", "Volume", "Volumen"}},
    {"upload", {"Upload", "Aus Gerät laden", "Charger de l'appareil", "Carica dal dispositivo", "Cargar del equipo"}},
    {"uploadHelp",
     {"Reads the whole data set from the device.", "Liest den ganzen Datensatz aus dem Gerät.",
      "Lit tout le jeu de données de l'appareil.", "Legge l'intero set di dati dal dispositivo.",
      "Lee todo el conjunto de datos del equipo."}},
    {"saveDataSet",
     {"Save the data set", "Datensatz speichern", "Enregistrer le jeu de données", "Salva il set di dati",
      "Guardar el conjunto de datos"}},
    {"download",
     {"Download", "Ins Gerät laden", "Charger dans l'appareil", "Carica nel dispositivo", "Cargar en el equipo"}},
    {"downloadHelp",
     {"Writes a data set file into the device, checked first.",
      "Schreibt eine Datensatzdatei ins Gerät, nachdem sie geprüft ist.",
      "Écrit un fichier de jeu de données dans l'appareil, après l'avoir vérifié.",
      "Scrive un file di set di dati nel dispositivo, dopo averlo controllato.",
      "Escribe un archivo de conjunto de datos en el equipo, tras comprobarlo."}},
    {"compare", {"Compare", "Vergleichen", "Comparer", "Confronta", "Comparar"}},
    {"compareHelp",
     {"Shows what differs between the device and a file.", "Zeigt, was zwischen Gerät und Datei abweicht.",
      "Montre ce qui diffère entre l'appareil et un fichier.", "Mostra le differenze tra il dispositivo e un file.",
      "Muestra lo que difiere entre el equipo y un archivo."}},
    {"parameter", {"Parameter", "Parameter", "Paramètre", "Parametro", "Parámetro"}},
    {"device", {"Device", "Gerät", "Appareil", "Dispositivo", "Equipo"}},
    {"file", {"File", "Datei", "Fichier", "File", "Archivo"}},
    {"more", {"More", "Weitere", "Autres", "Altro", "Más"}},
    {"deviceMethods",
     {"Device methods", "Gerätemethoden", "Méthodes de l'appareil", "Metodi del dispositivo", "Métodos del equipo"}},
    {"run", {"Run", "Ausführen", "Exécuter", "Esegui", "Ejecutar"}},
    {"help", {"help", "Hilfe", "aide", "aiuto", "ayuda"}},
    {"written", {"written", "geschrieben", "écrit", "scritto", "escrito"}},
    {"writtenReadAgain",
     {"written; read again: {names}", "geschrieben; neu gelesen: {names}", "écrit ; relu : {names}",
      "scritto; riletto: {names}", "escrito; leído de nuevo: {names}"}},
    {"readValues",
     {"read {count} values in {transactions} transactions", "{count} Werte in {transactions} Transaktionen gelesen",
      "{count} valeurs lues en {transactions} transactions", "{count} valori letti in {transactions} transazioni",
      "{count} valores leídos en {transactions} transacciones"}},
    {"uploaded",
     {"{count} values in {transactions} transactions, {time}", "{count} Werte in {transactions} Transaktionen, {time}",
      "{count} valeurs en {transactions} transactions, {time}", "{count} valori in {transactions} transazioni, {time}",
      "{count} valores en {transactions} transacciones, {time}"}},
    {"chooseFile",
     {"choose a data set file first", "zuerst eine Datensatzdatei wählen",
      "choisissez d'abord un fichier de jeu de données", "scegliere prima un file di set di dati",
      "elija primero un archivo de conjunto de datos"}},
    {"differ",
     {"{count} of {compared} parameters differ", "{count} von {compared} Parametern weichen ab",
      "{count} paramètres sur {compared} diffèrent", "{count} di {compared} parametri differiscono",
      "{count} de {compared} parámetros difieren"}},
    {"downloadVerdict",
     {"download {verdict}", "Laden ins Gerät: {verdict}", "chargement dans l'appareil : {verdict}",
      "caricamento nel dispositivo: {verdict}", "carga en el equipo: {verdict}"}},
    {"writtenCount",
     {"{count} written", "{count} geschrieben", "{count} écrits", "{count} scritti", "{count} escritos"}},
    {"notWritableCount",
     {"{count} not writable", "{count} nicht schreibbar", "{count} non modifiables", "{count} non scrivibili",
      "{count} no modificables"}},
    {"refused",
     {"refused: {list}", "abgelehnt: {list}", "refusés : {list}", "rifiutati: {list}", "rechazados: {list}"}},
    {"ended", {"{job}: {end}", "{job}: {end}", "{job} : {end}", "{job}: {end}", "{job}: {end}"}},
    {"endedBy",
     {"{job}: {end} by the {by}", "{job}: {end} durch {by}", "{job} : {end} par {by}", "{job}: {end} da {by}",
      "{job}: {end} por {by}"}},
    {"commandResponse",
     {"command {command}: {text}", "Kommando {command}: {text}", "commande {command} : {text}",
      "comando {command}: {text}", "comando {command}: {text}"}},
    {"needsToken",
     {"This page needs the address with the token that ddhost serve printed.",
      "Diese Seite braucht die Adresse mit dem Token, die ddhost serve ausgegeben hat.",
      "Cette page a besoin de l'adresse avec le jeton qu'a affichée ddhost serve.",
      "Questa pagina richiede l'indirizzo con il token stampato da ddhost serve.",
      "Esta página necesita la dirección con el token que mostró ddhost serve."}},
};

}  // namespace

// Builds a new object on each call, so the caller owns the result and may change it without
// touching the table. Switching the language means calling again, since the result holds the texts
// of one language only.
Json PageWords(const std::string& language) {
    // Starts as an object, so that the loop below adds members by key.
    Json words = Json::object();
    // No fields are passed here, because the values are known only to the page: "{count} written"
    // has to reach it with the braces still in place. For "de" the row "abort" gives
    // words["abort"] = "Abbrechen".
    for (const auto& word : kWords) words[word.key] = host::Say(word.phrase, language);
    // The read-only mark is the one the command line prints.
    words["readOnly"] = MarkWord(Mark::ReadOnly, language);
    // Holds one member for each row of the table and "readOnly" besides. That key has no row of
    // its own; a row added under it would be overwritten by the mark.
    return words;
}

}  // namespace dd::ddhost::serve
