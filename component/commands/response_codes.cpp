/*
 * Defines the constant reply-code rows that command tables point to, each made of a code, a kind
 * number and a description text. A row is identified by its address: a command lists the rows it
 * can answer with, and code 8 alone cannot tell which of its four rows is meant. Including the
 * header here matters, because its extern declarations give these const objects external linkage;
 * without them each would be private to this source.
 */
#include "component/commands/response_codes.h"

namespace dd {

// Code, kind, description.

constinit const ResponseCodeRow kNoSpecificError{
    0, 0, "No specific error|fr|Pas d'erreur spécifique|de|Kein spez.Fehler|kt|tokuteino era-ha arimasenn"};

constinit const ResponseCodeRow kInvalidSelection{
    2, 3, "Invalid selection|fr|Mauvaise sélection|de|Ungültige Wahl|kt|mukouna senntakudesu"};

constinit const ResponseCodeRow kValueTooHigh{
    3, 3, "Value was too high|fr|Val trop haute|de|Wert war zu hoch|kt|suutiga takasugimasu"};

constinit const ResponseCodeRow kValueTooLow{
    4, 3, "Value was too low|fr|Val trop basse|de|Wert w.z.niedrig|kt|suutiga hikusugimasu"};

// The adjacent literals form one string, and the space that ends the first keeps two words of the
// last segment apart.
constinit const ResponseCodeRow kTooFewDataBytes{
    5, 6,
    "Too few data bytes received|fr|Trop peu d'octets reçus|de|Zu wenig Datenbytes empfang|kt|tadasiku "
    "tuusinnsaremasenndesita"};

constinit const ResponseCodeRow kFieldDeviceSpecificError{
    6, 6,
    "Field device specific error|fr|Erreur spécifique instrument|de|Feldgeräte-spez.Fehler|kt|fwi-rudodebaisu era-"};

constinit const ResponseCodeRow kInWriteProtectMode{
    7, 4, "In write protect mode|fr|En mode protection d'écriture|de|Schreibschutz aktiv|kt|kakikomikinnsi mo-do"};

constinit const ResponseCodeRow kSetToNearestValue{
    8, 1,
    "Set to nearest possible value|fr|Prend la plus proche val possible|de|Auf nächstmögl.Wert gesetzt|kt|tikai "
    "ataini seltutosimasu"};

constinit const ResponseCodeRow kUpdateInProgress{
    8, 2, "Update In progress|fr|Mise à jour en cours|de|Aktualis.in Arbeit|kt|altupude-to ziltukoutyuudesu"};

// Shares code 8 and kind 2 with kUpdateInProgress, so only the text and the address tell the two
// apart.
constinit const ResponseCodeRow kUpdateFail{
    8, 2, "Update fail|fr|La mise à jour a échoué|de|Fehlerbehebung|kt|altupude-toni siltupaisimasita"};

constinit const ResponseCodeRow kInMultidropMode{
    11, 4, "In multidrop mode|fr|En mode multipoint|de|Multikommunikat.|kt|marutidoroltupu mo-doni naltuteimasu"};

constinit const ResponseCodeRow kAccessRestricted{
    16, 4, "Access restricted|fr|Accès limité|de|Zugriff eingeschr|kt|siyouseigennsareteimasu"};

// Has the code and English text of kSetToNearestValue but kind 2 instead of 1, so the two are not
// interchangeable.
constinit const ResponseCodeRow kParameterSetToNearestValue{8, 2, "Set to nearest possible value"};

constinit const ResponseCodeRow kParameterInvalidValueSelection{9, 3, "Invalid value selection"};

}  // namespace dd
