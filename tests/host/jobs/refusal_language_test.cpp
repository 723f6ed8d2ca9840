// Refusals of an edit said in the language a person chose: the host's own
// words in that language, the description's labels and entry texts in it
// too, and the English text the command line prints unchanged.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "device/simulated_link.h"
#include "host/jobs/online_session.h"
#include "host/jobs/refusal.h"
#include "host/jobs/response_codes.h"
#include "host/jobs/variable_edit.h"

namespace dd::host {
namespace {

using ::testing::HasSubstr;

// Runs a real session and editor against a simulated device. The test keeps its own hold on the
// link, so it can change the device's memory behind the session's back.
class RefusalLanguage : public ::testing::Test {
protected:
    explicit RefusalLanguage(device::DeviceOptions options = {})
        : sim(std::make_shared<device::SimulatedLink>(std::move(options))), session(sim) {
        session.Connect();
        // Built after Connect() and therefore held by pointer, not made in the initializer list:
        // it works on the host, master and reader of the connected session.
        editor = std::make_unique<VariableEditor>(session.host(), session.master(), session.reader());
    }

    // Sets the lock state first, 0 for locked and 412 for unlocked, because one device serves all
    // cases of a test. The value goes in as text even for numeric variables, so "zehn" takes the
    // same way as "99".
    EditResult Refused(std::int64_t unlockCode, const std::string& variable, const std::string& value) {
        sim->device().memory().Set("parOperationCode", Variant(unlockCode));
        auto result = editor->Edit(variable, Variant(value));
        EXPECT_FALSE(result.written) << variable << "=" << value;
        // One rule for every language: the English text is the one the
        // command line has always shown.
        EXPECT_EQ(RefusalMessage(result.reason, "en"), result.refusal);
        return result;
    }

    // The order of these members matters: session is initialized from sim, and editor, declared
    // last, is destroyed before the session whose parts it uses.
    std::shared_ptr<device::SimulatedLink> sim;
    OnlineSession session;
    std::unique_ptr<VariableEditor> editor;
};

struct Said {
    const char* what;
    std::int64_t unlockCode;
    const char* variable;
    const char* value;
    const char* language;
    const char* text;  // the whole refusal, or a part of it where it runs long
};

TEST_F(RefusalLanguage, EachKindIsSaidInTheChosenLanguageWithTheDescriptionsOwnWords) {
    // For "sv" the host has no words, so the whole sentence falls back to English, with the
    // variable's name in place of its label. parNoSuchThing has no label in any language and is
    // shown by name too. 2025 is no leap year, so February 29 has the right form but is no date,
    // and the message has 43 characters where 32 fit.
    const Said cases[] = {
        {"above the maximum", 412, "parEmptyCalibration", "99", "de", "99 liegt über dem Maximum 20 von Abgleich leer"},
        {"above the maximum", 412, "parEmptyCalibration", "99", "fr", "99 dépasse le maximum 20 de Étal. vide"},
        {"above the maximum", 412, "parEmptyCalibration", "99", "it", "99 supera il massimo 20 di Taratura vuoto"},
        {"above the maximum", 412, "parEmptyCalibration", "99", "es", "99 supera el máximo 20 de Calibr. vacío"},
        {"above the maximum", 412, "parEmptyCalibration", "99", "nl", "99 ligt boven het maximum 20 van Kalibr. leeg"},
        {"a language the host has no words in", 412, "parEmptyCalibration", "99", "sv",
         "99 is above the maximum 20 of parEmptyCalibration"},
        {"not a number", 412, "parEmptyCalibration", "zehn", "de",
         "'zehn' ist keine Zahl; Abgleich leer erwartet eine"},
        {"entries in the language", 412, "parTankShape", "igloo", "de",
         "'igloo' ist kein Eintrag von Tankgeometrie (Einträge: 0 Kuppeldecke, "},
        {"entries in the language", 412, "parTankShape", "igloo", "it",
         "'igloo' non è una voce di Forma serbatoio (voci: 0 tetto a cupola, "},
        {"outside the size", 412, "polling_address", "-1", "es", "'-1' no cabe en "},
        {"too long", 412, "message", "A MESSAGE LONGER THAN THIRTY-TWO CHARACTERS", "fr",
         "' dépasse les 32 caractères de "},
        {"no date", 412, "date", "2025-02-29", "de", "'2025-02-29' ist kein Datum JJJJ-MM-TT zwischen 1900 und 2155; "},
        {"locked", 0, "parTankShape", "2", "de",
         "Tankgeometrie ist bei den aktuellen Werten des Geräts schreibgeschützt (Freigabeparam. = 0); das Gerät ist "
         "gesperrt: ein Freigabecode in "},
        {"locked", 0, "parTankShape", "2", "de", " > Freigabeparam. entsperrt es, zum Beispiel 412"},
        {"locked", 0, "parTankShape", "2", "fr", "Forme réservoir est en lecture seule avec les valeurs actuelles"},
        {"no such variable", 412, "parNoSuchThing", "1", "es",
         "la descripción del equipo no tiene la variable parNoSuchThing"},
    };
    for (const auto& c : cases) {
        // Names the case in a failure inside Refused() as well, where the line number alone would
        // not tell which row was running.
        SCOPED_TRACE(std::string(c.what) + " in " + c.language);
        const auto result = Refused(c.unlockCode, c.variable, c.value);
        EXPECT_THAT(RefusalMessage(result.reason, c.language), HasSubstr(c.text));
    }
}

class WriteProtected : public RefusalLanguage {
protected:
    // Static, because it is called to build the argument of the base constructor, before any part
    // of the object exists.
    static device::DeviceOptions Protected() {
        device::DeviceOptions options;
        options.writeProtected = true;
        return options;
    }
    WriteProtected() : RefusalLanguage(Protected()) {}
};

TEST_F(WriteProtected, TheDevicesRefusalCarriesTheResponseCodesTextInTheLanguage) {
    // The unlock parameter can be edited while the device is locked, so the host lets this write
    // through and the refusal comes from the device itself.
    const auto result = Refused(0, "parOperationCode", "412");
    const std::string meaning = ResponseCodeText(session.host(), 175, 7, "de");
    // An empty meaning would let the comparison below pass with a sentence that breaks off after
    // the colon.
    ASSERT_FALSE(meaning.empty());
    EXPECT_EQ(RefusalMessage(result.reason, "de"),
              "das Gerät hat Freigabeparam. = 412 abgelehnt: Kommando 175 antwortete mit Antwortcode 7: " + meaning);
}

}  // namespace
}  // namespace dd::host

namespace dd::host {
namespace {

// Every language says a refusal with the same parts as English: a text
// moved to another kind's place in one language (its value, limit or
// size missing, or one it does not have filled in) shows up here.
TEST(RefusalPhrases, EveryLanguageNamesWhatTheEnglishTextNames) {
    // All fields are filled at once, though each kind of refusal uses only those its sentence
    // needs. What turns up in a text then depends on the phrase alone, not on missing data. The
    // nullopt stands where a label could be, so the mark itself is shown.
    Refusal refusal;
    refusal.variable = {std::nullopt, "VARIABLE-MARK"};
    refusal.value = "VALUE-MARK";
    refusal.lower = "LOWER-MARK";
    refusal.upper = "UPPER-MARK";
    refusal.character = "CHARACTER-MARK";
    refusal.size = 987;
    refusal.entries = {{1, "ENTRY-MARK"}};
    refusal.conditions = {{{std::nullopt, "CONDITION-MARK"}, "CONDITION-VALUE-MARK"}};
    // As the host finds it: the menus down to the unlock parameter, and it.
    refusal.place = {{std::nullopt, "PLACE-MARK"}, {std::nullopt, "UNLOCK-MARK"}};
    refusal.unlockVariable = {std::nullopt, "UNLOCK-MARK"};
    refusal.unlockCode = 654;
    refusal.command = 321;
    refusal.responseCode = 77;
    refusal.responseText = "ANSWER-MARK";
    // The numbers are searched as plain digits, and none of 987, 654, 321 and 77 is contained in
    // another.
    const std::vector<std::string> marks = {"VARIABLE-MARK", "VALUE-MARK", "LOWER-MARK", "UPPER-MARK",
                                            "CHARACTER-MARK", "987", "ENTRY-MARK", "CONDITION-MARK",
                                            "CONDITION-VALUE-MARK", "PLACE-MARK", "UNLOCK-MARK", "654",
                                            "321", "77", "ANSWER-MARK"};
    // Returns the marks in the order of the list above, not in that of the sentence, and each one
    // once. A language may therefore arrange or repeat its parts freely and still compare equal to
    // English.
    const auto partsOf = [&](const std::string& text) {
        std::vector<std::string> parts;
        for (const auto& mark : marks) {
            if (text.find(mark) != std::string::npos) parts.push_back(mark);
        }
        return parts;
    };
    // Counts through the kinds by number, which needs them to run from 0 without gaps and
    // DeviceRefused to be the last. A kind added behind it would not be checked until this bound
    // is moved.
    for (int kind = 0; kind <= static_cast<int>(RefusalKind::DeviceRefused); ++kind) {
        refusal.kind = static_cast<RefusalKind>(kind);
        const std::string english = RefusalMessage(refusal, "en");
        // No mark contains a brace, so one left in the sentence is a placeholder that was not
        // filled in.
        EXPECT_EQ(english.find('{'), std::string::npos) << "kind " << kind << ": " << english;
        for (const char* language : {"de", "fr", "it", "es", "nl"}) {
            const std::string said = RefusalMessage(refusal, language);
            // A language without words of its own gets the English sentence, as "sv" does above,
            // so equal texts reveal a missing translation.
            EXPECT_NE(said, english) << "kind " << kind << " has no " << language << " text";
            EXPECT_EQ(said.find('{'), std::string::npos) << "kind " << kind << " in " << language << ": " << said;
            // Compared as whole lists, so a part too many is found as well as one too few. If a
            // German text dropped the upper limit, UPPER-MARK would be in the English list alone.
            EXPECT_EQ(partsOf(said), partsOf(english)) << "kind " << kind << " in " << language << ": " << said
                                                       << "\n  en: " << english;
        }
    }
}

}  // namespace
}  // namespace dd::host
