/*
 * Checks the parsing of style preferences by building small preference maps, running them through
 * Parse and comparing single fields of the resulting record. Tables of cases cover keywords, flags
 * and auxiliary verbs, and a stub for the folders lets the sentence-end file be resolved without
 * depending on installed directories. Each Parse starts from a newly constructed record, so the
 * expected value for an unset or unknown keyword is the constructor's default.
 */
#include "engine-server/frame/translation_settings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Knows a single data folder and answers any other relative name with empty text. The expected
// "/data/SEF" path can therefore appear only if the parser asks for the folder that belongs to
// sentence-end files.
class SEFFolders : public DictionaryFolders {
  public:
    std::u16string EngineProgramFolder() const override { return u"/opt/zt"; }
    std::u16string TechnicalDictionaryFolder() const override { return u"/opt/zt/td"; }
    std::u16string DataFolder(std::u16string_view relative) const override {
        return relative == u"EJTranslation\\SEF" ? u"/data/SEF" : u"";
    }
};

TranslationSettings Parse(const PreferenceMap& preferences) {
    TranslationSettings settings;
    ParseTranslationOptions(preferences, SEFFolders(), settings);
    return settings;
}

// Converts unit by unit for the failure messages, so it suits the ASCII names and values used in
// these tables.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

struct KeywordCase {
    std::u16string name;
    std::u16string value;
    // A pointer to a member lets one loop check different fields. The fields addressed as members
    // of the settings record may be inherited, since a pointer to a base member converts to one of
    // the derived type.
    int TranslationSettings::*field;
    int expected;
};

TEST(TranslationSettings, KeywordsGiveTheirCodesIgnoringCaseAndUnknownWordsKeepTheDefault) {
    using S = TranslationSettings;
    // The unknown words are what test the defaults: "Slowest" has to leave 50 and "Gozaimasu" has
    // to leave 1. Mixed spellings such as "faster" and "BETTER" show that case does not matter.
    const KeywordCase cases[] = {
        {u"TranslationSpeed", u"Fastest", &S::speed, 100},
        {u"TranslationSpeed", u"faster", &S::speed, 75},
        {u"TranslationSpeed", u"BETTER", &S::speed, 25},
        {u"TranslationSpeed", u"best", &S::speed, 0},
        {u"TranslationSpeed", u"Slowest", &S::speed, 50},
        {u"TranslationSpeed", u"", &S::speed, 50},
        {u"Politeness", u"Da", &S::politeness, 0},
        {u"Politeness", u"dearu", &S::politeness, 2},
        {u"Politeness", u"Gozaimasu", &S::politeness, 1},
        {u"InputTextDomainType", u"General", &S::textDomain, 0},
        {u"InputTextDomainType", u"Poetry", &S::textDomain, 1},
        {u"TheyTransType", u"Combined", &S::theyTranslation, 3},
        {u"TheyTransType", u"nonhuman", &S::theyTranslation, 2},
        {u"DigitTranslation", u"DBCS", &S::digitTranslation, 0},
        {u"DigitTranslation", u"ascii", &S::digitTranslation, 1},
        {u"DigitTranslation", u"Roman", &S::digitTranslation, 2},
        {u"TranslationOfYou", u"Remove", &S::translationOfYou, 1},
        {u"ProperNouns", u"English", &S::properNouns, 0},
        {u"ProperNouns", u"japeng", &S::properNouns, 2},
        {u"ProperNouns", u"French", &S::properNouns, 1},
        {u"FuzzyStrength", u"Loose", &S::fuzzyStrength, 50},
        {u"FuzzyStrength", u"similar", &S::fuzzyStrength, 60},
        {u"FuzzyStrength", u"Close", &S::fuzzyStrength, 70},
        {u"FuzzyStrength", u"Exact", &S::fuzzyStrength, 85},
        // Always 1, whatever the style says.
        {u"Breadth", u"7", &S::breadth, 1},
    };
    for (const KeywordCase& c : cases)
        EXPECT_EQ(Parse({{c.name, c.value}}).*c.field, c.expected)
            << Narrow(c.name) << "=" << Narrow(c.value);
}

TEST(TranslationSettings, FlagsFollowTheLeadingNumberAndUnsetFlagsAreFalse) {
    // Covers each step of the scan: a leading blank, a sign, zeros before the end, and trailing
    // letters. "10" is true because its first digit is already nonzero, and "yes" is false because
    // no digit comes first.
    const std::pair<std::u16string_view, bool> texts[] = {
        {u"1", true},    {u"0", false},  {u"", false},   {u"-2", true}, {u" 3x", true},
        {u"yes", false}, {u"00", false}, {u"+0", false}, {u"10", true},
    };
    for (const auto& [text, expected] : texts)
        EXPECT_EQ(PreferenceFlag(text), expected) << Narrow(text);

    // Constructed as true, read as false when the style does not set it.
    EXPECT_TRUE(TranslationSettings().showGlosses);
    // Differs from the constructed record above although the map is empty: parsing writes every
    // flag it reads, and a missing one is written as false.
    EXPECT_FALSE(Parse({}).showGlosses);
    EXPECT_FALSE(Parse({}).useFuzzy);

    const TranslationSettings honoured = Parse({{u"HonorPriority", u"1"}});
    EXPECT_TRUE(honoured.honorPriority1);
    EXPECT_TRUE(honoured.honorPriority2);

    // Numbers with one and two digits are both tried. Field 1 has to stay false beside "tech19",
    // as the names are matched whole and not by their beginning.
    const TranslationSettings fields = Parse({{u"tech5", u"1"}, {u"tech19", u"1"}});
    for (std::size_t i = 0; i < fields.technicalFields.size(); ++i)
        EXPECT_EQ(fields.technicalFields[i], i == 5 || i == 19) << i;
}

TEST(TranslationSettings, AuxiliaryVerbsArePositionsInTheirRowUnlessTheEngineChooses) {
    struct Case {
        PreferenceMap preferences;
        std::size_t field;
        int expected;
    };
    // Positions count from 1, so "kotoaru", third in the first row, gives 3. "arienai" gives 3 in
    // row 3, but 0 once the switch for "Can" is on, because that switch covers rows 0 to 3.
    // "kotogaatta" is the seventh word of a full row and checks that the search reaches the last
    // entry.
    const Case cases[] = {
        {{{u"AuxVerbCan", u"kotoaru"}}, 0, 3},
        {{{u"AutoSelectAuxVerbCan", u"0"}, {u"AuxVerbCan", u"KAMO"}}, 0, 2},
        {{{u"AuxVerbCan", u"unknown"}}, 0, 0},
        {{{u"AutoSelectAuxVerbCan", u"1"}, {u"AuxVerbCan", u"kotoaru"}}, 0, 0},
        {{{u"AutoSelectAuxVerbCan", u"1"}, {u"AuxVerbCannotbe", u"arienai"}}, 3, 0},
        {{{u"AuxVerbCannotbe", u"arienai"}}, 3, 3},
        {{{u"AuxVerbCouldbe", u"kotogaatta"}}, 5, 7},
        {{{u"AuxVerbMightnot", u"kamosirenakaQta"}}, 14, 3},
        {{{u"AuxVerbWill", u"zero"}}, 20, 3},
        {{{u"AuxVerbWould", u"darou"}}, 21, 2},
        {{{u"AuxVerbShallnot", u"beki"}}, 23, 5},
        // The last two rows hold "nanarai", not "naranai".
        {{{u"AuxVerbShouldnot", u"nanarai"}}, 26, 1},
        {{{u"AuxVerbShouldnotbe", u"naranai"}}, 27, 0},
        {{{u"AuxVerbShouldnotbe", u"naidekudasai"}}, 27, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.preferences).auxVerbChoices[c.field], c.expected) << c.field;

    // "Should" is the last of the nine groups and so has index 8. Group 0, "Can", stays false,
    // which shows that one switch does not affect another group.
    const TranslationSettings automatic = Parse({{u"AutoSelectAuxVerbShould", u"1"}});
    EXPECT_TRUE(automatic.autoSelectAuxVerb[8]);
    EXPECT_FALSE(automatic.autoSelectAuxVerb[0]);
}

TEST(TranslationSettings, UserSentenceEndFileOnlyWhenSwitchedOnAndInsideItsFolder) {
    // With the switch on, the name from the file URL is joined to the stub's folder. The cases
    // after it each change one condition: the switch is absent, the name is stored under "_1"
    // where it is not read, or the name is ".." and would leave the folder. All three give an
    // empty path.
    EXPECT_EQ(Parse({{u"UseUserSEF", u"1"}, {u"UserSEFFile_0", u"file:///Mine.SEFEJ"}})
                  .userSentenceEndFile,
              "/data/SEF/Mine.SEFEJ");
    EXPECT_EQ(Parse({{u"UserSEFFile_0", u"file:///Mine.SEFEJ"}}).userSentenceEndFile, "");
    EXPECT_EQ(Parse({{u"UseUserSEF", u"1"}, {u"UserSEFFile_1", u"file:///Mine.SEFEJ"}})
                  .userSentenceEndFile,
              "");
    EXPECT_EQ(Parse({{u"UseUserSEF", u"1"}, {u"UserSEFFile_0", u"file:///.."}}).userSentenceEndFile,
              "");
}

}  // namespace
