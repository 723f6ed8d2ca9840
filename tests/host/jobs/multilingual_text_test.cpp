// Picking the text of one language from a multilingual text.

#include "host/jobs/multilingual_text.h"

#include <gtest/gtest.h>

namespace dd::host {
namespace {

// A text starts with an optional default part; after it, each segment is opened by a tag of two
// lower-case letters between bars, as in "Communication|de|Kommunikation".
struct Case {
    const char* text;
    const char* language;
    const char* shown;
};

// GoogleTest finds this function through the namespace of Case and uses it to name a failing
// parameter; without it the raw bytes of the struct would be printed.
void PrintTo(const Case& c, std::ostream* out) { *out << '"' << c.text << "\" in " << c.language; }

class TextInLanguageTest : public ::testing::TestWithParam<Case> {};

TEST_P(TextInLanguageTest, PicksTheSegmentThenTheDefaultThenEnglish) {
    const auto& c = GetParam();
    EXPECT_EQ(TextInLanguage(c.text, c.language), c.shown);
}

// "|en|output|de|" asked for "de" goes through all three steps: the German segment is empty, there
// is no default part, so English gives "output". "|de|Anzeige" asked for "fr" ends empty, as no
// other language steps in. In "a|b|c|de|x" the "|b|" has one letter and is no tag, so the default
// part runs up to "|de|".
INSTANTIATE_TEST_SUITE_P(Fallbacks, TextInLanguageTest,
                         ::testing::Values(
                             // The wanted segment, wherever it stands, blanks at its ends kept.
                             Case{"|en|tank shape|de|Tankgeometrie|fr|Forme réservoir", "de", "Tankgeometrie"},
                             Case{"|en|tank shape|de|Tankgeometrie|fr|Forme réservoir", "fr", "Forme réservoir"},
                             Case{"|en|Device data   |de|Gerätedaten         ", "en", "Device data   "},
                             Case{"|en|Device data   |de|Gerätedaten         ", "de", "Gerätedaten         "},
                             Case{"|ja|Dummy|zh|dummy", "zh", "dummy"},
                             // No such segment: the default text, then English.
                             Case{"Communication|de|Kommunikation", "de", "Kommunikation"},
                             Case{"Communication|de|Kommunikation", "fr", "Communication"},
                             Case{"Communication|de|Kommunikation", "en", "Communication"},
                             Case{"|en|info", "de", "info"}, Case{"Online", "it", "Online"},
                             Case{"Online", "en", "Online"},
                             // An empty segment counts as missing.
                             Case{"|en|output|de|", "de", "output"},
                             // Nothing to show.
                             Case{"|de|Anzeige", "fr", ""}, Case{"", "en", ""},
                             // Bars that do not form a tag are text.
                             Case{"a|b|c|de|x", "en", "a|b|c"}, Case{"|EN|upper|de|x", "en", "|EN|upper"},
                             Case{"|en|ends with a bar|", "en", "ends with a bar|"},
                             Case{"|en|short|d", "en", "short|d"}));

TEST(MultilingualText, DefaultTextAndSegments) {
    EXPECT_EQ(DefaultText("Communication|de|Kommunikation"), "Communication");
    EXPECT_EQ(DefaultText("|en|x"), "");
    // With a tag given twice the first segment counts. LanguageSegment does not fall back by
    // itself: an absent or empty language gives an empty text, and the order of fallbacks belongs
    // to TextInLanguage.
    EXPECT_EQ(LanguageSegment("|en|a|de|b|en|c", "en"), "a");
    EXPECT_EQ(LanguageSegment("|en|a|de|b", "it"), "");
    EXPECT_EQ(LanguageSegment("|en|a", ""), "");
    EXPECT_EQ(LanguageSegment("|kt|.b.PV.e.", "kt"), ".b.PV.e.");
}

}  // namespace
}  // namespace dd::host
