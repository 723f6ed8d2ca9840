/*
 * Checks the response codes of the commands down to their kind and full description. EntriesOf
 * computes a command and copies its codes into comparable Entry values, which the tests hold
 * against constants. Code 8 is tested by command because its meaning varies, the common codes are
 * tested across the whole catalogue, and three commands are compared as complete lists.
 */
#include <gtest/gtest.h>

#include "component/frame/catalogue.h"
#include "tests/component/commands/command_fixture.h"

namespace dd {
namespace {

using testing::CommandHost;

// Value copy of a response code, so that expectations can be written as literals and outlive the
// command they are compared with.
struct Entry {
    int code;
    int kind;
    std::string description;
    // Compares all three members. EXPECT_EQ relies on it for single entries and for whole vectors.
    friend bool operator==(const Entry&, const Entry&) = default;
    // GoogleTest uses this to print a mismatch in readable form, beginning with 8/2 for code 8 of
    // kind 2.
    friend std::ostream& operator<<(std::ostream& out, const Entry& e) {
        return out << e.code << "/" << e.kind << " \"" << e.description << "\"";
    }
};

class ResponseCodes : public CommandHost {
protected:
    std::vector<Entry> EntriesOf(const std::string& name) {
        const auto command = Compute(name);
        std::vector<Entry> entries;
        // Codes and CodeAt read the same list, so a position valid for one is valid for the other.
        for (std::size_t i = 0; i < Codes(*command).size(); ++i) {
            const auto& code = CodeAt(*command, i);
            entries.push_back({code.code, code.kind, code.description});
            // Help is checked here and not stored in Entry, so each test that collects entries
            // covers it too. The check is not fatal, so the list is still completed after a
            // mismatch.
            EXPECT_EQ(code.help, std::string()) << name << " " << code.code;
        }
        return entries;
    }
};

// A description holds several languages in one string, separated by bars, with a short tag before
// each translation. It is compared as a whole, so a change in any language fails the test.
const Entry kSuccess{0, 0,
                     "No specific error|fr|Pas d'erreur spécifique|de|Kein spez.Fehler|kt|tokuteino era-ha arimasenn"};
const Entry kInvalidSelection{2, 3,
                              "Invalid selection|fr|Mauvaise sélection|de|Ungültige Wahl|kt|mukouna senntakudesu"};
const Entry kTooHigh{3, 3, "Value was too high|fr|Val trop haute|de|Wert war zu hoch|kt|suutiga takasugimasu"};
const Entry kTooLow{4, 3, "Value was too low|fr|Val trop basse|de|Wert w.z.niedrig|kt|suutiga hikusugimasu"};
const Entry kTooFewBytes{5, 6,
                         "Too few data bytes received|fr|Trop peu d'octets reçus|de|Zu wenig "
                         "Datenbytes empfang|kt|tadasiku tuusinnsaremasenndesita"};
const Entry kDeviceError{6, 6,
                         "Field device specific error|fr|Erreur spécifique instrument|de|"
                         "Feldgeräte-spez.Fehler|kt|fwi-rudodebaisu era-"};
const Entry kWriteProtect{7, 4,
                          "In write protect mode|fr|En mode protection d'écriture|de|Schreibschutz "
                          "aktiv|kt|kakikomikinnsi mo-do"};
// In the summary table, code 11 occurs only for enter_exit_fixed_pv_current_mode.
const Entry kMultidrop{
    11, 4, "In multidrop mode|fr|En mode multipoint|de|Multikommunikat.|kt|marutidoroltupu mo-doni naltuteimasu"};
const Entry kRestricted{16, 4, "Access restricted|fr|Accès limité|de|Zugriff eingeschr|kt|siyouseigennsareteimasu"};

TEST_F(ResponseCodes, CodeEightHasItsOwnEntryPerCommandGroup) {
    const Entry nearest{8, 1,
                        "Set to nearest possible value|fr|Prend la plus proche val possible|de|Auf nächstmögl.Wert "
                        "gesetzt|kt|tikai ataini seltutosimasu"};
    const Entry inProgress{
        8, 2, "Update In progress|fr|Mise à jour en cours|de|Aktualis.in Arbeit|kt|altupude-to ziltukoutyuudesu"};
    // Has the same code and kind as inProgress, so the description alone sets the two apart.
    const Entry fail{8, 2,
                     "Update fail|fr|La mise à jour a échoué|de|Fehlerbehebung|kt|altupude-toni siltupaisimasita"};
    // Begins with the same English words as nearest, but has kind 2 instead of 1 and no
    // translations, so one cannot stand in for the other.
    const Entry parameterNearest{8, 2, "Set to nearest possible value"};
    const std::pair<const char*, Entry> cases[] = {
        {"read_pv", fail},
        {"read_pv_current_and_percent_range", fail},
        {"read_dynamic_variables_and_pv_current", fail},
        {"write_pv_damping_value", nearest},
        {"read_additional_transmitter_status", inProgress},
        {"write_index_parameter", parameterNearest},
    };
    for (const auto& [name, expected] : cases) {
        const auto entries = EntriesOf(name);
        const auto it = std::find_if(entries.begin(), entries.end(), [](const Entry& e) { return e.code == 8; });
        // Fatal because the iterator is dereferenced next, which must not happen when the command
        // has no code 8.
        ASSERT_NE(it, entries.end()) << name;
        EXPECT_EQ(*it, expected) << name;
    }
}

TEST_F(ResponseCodes, SharedEntriesAreTheSameEverywhereAndCodesAscend) {
    // Codes 8 and 9 are left out: 8 differs between commands, and 9 is compared with the one
    // command that lists it.
    const Entry shared[] = {kSuccess,     kInvalidSelection, kTooHigh,   kTooLow,    kTooFewBytes,
                            kDeviceError, kWriteProtect,     kMultidrop, kRestricted};
    for (const auto name : CommandNames()) {
        const auto entries = EntriesOf(std::string(name));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (i > 0) {
                // Strictly less, so a code listed twice fails as well as one out of order.
                EXPECT_LT(entries[i - 1].code, entries[i].code) << name;
            }
            for (const auto& entry : shared) {
                // A code without a shared entry matches nothing here and passes. This loop
                // compares the entries that are present and does not notice a missing code.
                if (entry.code == entries[i].code) {
                    EXPECT_EQ(entries[i], entry) << name;
                }
            }
        }
    }
}

TEST_F(ResponseCodes, DeviceCommandsListTheirOwnCodes) {
    // Both index reads list just codes 0, 2 and 5, so one expectation serves them.
    const std::vector<Entry> indexRead = {kSuccess, kInvalidSelection, kTooFewBytes};
    EXPECT_EQ(EntriesOf("read_display_format"), indexRead);
    EXPECT_EQ(EntriesOf("read_index_parameter"), indexRead);
    const std::vector<Entry> indexWrite = {kSuccess,
                                           kInvalidSelection,
                                           kTooHigh,
                                           kTooLow,
                                           kTooFewBytes,
                                           kWriteProtect,
                                           {8, 2, "Set to nearest possible value"},
                                           {9, 3, "Invalid value selection"},
                                           kRestricted};
    // Vector equality covers length, order and each field, so an added or dropped code fails here
    // too.
    EXPECT_EQ(EntriesOf("write_index_parameter"), indexWrite);
}

}  // namespace
}  // namespace dd
