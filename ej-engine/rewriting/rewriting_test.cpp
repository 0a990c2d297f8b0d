// The rewriting chain over a small dictionary: words and the readings they
// find, and the pieces the rule sets are made of.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/dictionary/category_table.h"
#include "ej-engine/dictionary/dictionary_test_support.h"
#include "ej-engine/dictionary/ud_dictionary.h"
#include "ej-engine/rewriting/affix_rules.h"
#include "ej-engine/rewriting/case_hyphen_zxj.h"
#include "ej-engine/rewriting/derivation_template.h"
#include "ej-engine/rewriting/derived_entries.h"
#include "ej-engine/rewriting/rewriting_chain.h"
#include "ej-engine/rewriting/source_morphology.h"
#include "platform/win32/codepage.h"
#include "platform/win32/temp_dir_for_tests.h"

// Heap allocations made by the calling thread so far (allocation_count_test.cpp).
std::size_t AllocationsOfThisThread();

namespace ej {

namespace {

std::string Sjis(const std::string& utf8) { return WideToMultiByte(932, Utf8ToUtf16(utf8)); }
std::string Utf8(const std::string& sjis) { return Utf16ToUtf8(MultiByteToWide(932, sjis)); }

std::uint16_t Category(std::string_view name) {
    for (int code = 0; code < GrammarSymbolCount(); ++code) {
        if (GrammarSymbolName(code) == name) return static_cast<std::uint16_t>(code);
    }
    throw std::invalid_argument("no category " + std::string(name));
}

void AddReading(const Dictionary_EX& dictionary, const std::string& headword, const char* category,
                const std::string& translation, std::int16_t score = 0) {
    Entry_EX entry = GetOrAddEntry(dictionary, headword);
    FinePOS_EX finePOS = entry.AddFinePOS();
    finePOS.rep().SetPOSCode(finePOS.key(), Category(category));
    finePOS.rep().SetFinePOSPValue(finePOS.key(), score);
    Paraphrase_EX paraphrase = finePOS.AddParaphrase();
    paraphrase.rep().SetParaphraseText(paraphrase.key(), Sjis(translation));
}

// A system dictionary (number 1) of a few words.
// A user-dictionary noun translated 訳.
void AddNoun(UDFileObject& file, const std::u16string& word) {
    UDEntryInOSS_EX noun;
    noun.SourcePOS = UDEntryInOSS_EX::Noun;
    noun.TranslationBaseForm = u"\u8A33";
    noun.SourceInflection[0] = word;
    file.AddEntry(noun);
}

Dictionary_EX SmallDictionary(std::uint16_t number = 1) {
    Dictionary_EX words;
    words.CreateTemporary();
    words.rep()->SetNumber(number);
    AddReading(words, "boy", "N", "少年");
    AddReading(words, "church", "N", "教会");
    AddReading(words, "study", "N", "研究");
    AddReading(words, "study", "VT01", "勉強する");
    AddReading(words, "went", "VI01", "行った");
    AddReading(words, "open", "VT01", "開ける");
    AddReading(words, "open", "ADJ", "開いた");
    AddReading(words, "war", "N", "戦争");
    AddReading(words, "king", "N", "王", -1000);
    AddReading(words, "color", "N", "色", -30000);
    AddReading(words, "cool", "ADJ", "涼しい");
    AddReading(words, "why", "ADV", "なぜ");
    AddReading(words, "email", "N", "電子メール");
    AddReading(words, "state of the art", "N", "最新技術");
    AddReading(words, "USA", "N", "米国");
    AddReading(words, "redo", "VT01", "やり直す");
    AddReading(words, "do", "VT01", "する");
    AddReading(words, "box", "N", "箱");
    AddReading(words, "ox", "N", "雄牛");
    return words;
}

// headword/category/translation/score of every reading found.
std::vector<std::string> Readings(const Dictionary_EX& dictionary, const std::string& word) {
    std::vector<std::string> readings;
    for (auto it = dictionary.LookupString(word); !it.AtEnd(); it.Next()) {
        const Entry_EX entry = it.Current();
        for (auto f = entry.GetFinePOSes(); !f.AtEnd(); f.Next()) {
            const FinePOS_EX finePOS = f.Current();
            std::string reading =
                entry.GetText() + "/" +
                std::string(GrammarSymbolName(finePOS.rep().GetPOSCode(finePOS.key())));
            auto p = finePOS.GetParaphrases();
            if (!p.AtEnd())
                reading += "/" + Utf8(p.Current().rep().GetParaphraseText(p.Current().key()));
            reading += "/" + std::to_string(finePOS.rep().GetFinePOSPValue(finePOS.key()));
            readings.push_back(reading);
        }
    }
    return readings;
}

using Strings = std::vector<std::string>;

// The words a rule set makes of a word, through the generic interface.
Strings Results(RuleSet<Entry_EX> ruleSet, const char* word,
                MaybeAnyLongerCallback* callback = nullptr) {
    Strings words;
    for (auto it = ruleSet.Apply({word, TrivialEntryAcceptor<Entry_EX>()}, callback); !it.AtEnd();
         it.Next()) {
        words.push_back(it.Current().word);
    }
    return words;
}

// The chain as an engine installs it.
class RewritingChain : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { InstallEngineRewriting(); }
};

TEST_F(RewritingChain, WordsFindTheReadingsOfTheirForms) {
    Dictionary_EX rewriting;
    rewriting.InitRewriting(SmallDictionary());
    const struct {
        const char* word;
        Strings readings;
    } kCases[] = {
        // Inflections: plural nouns through the plural group, forms as written.
        {"boys", {"boys/N/少年/0"}},
        {"churches", {"churches/N/教会/0"}},
        {"studies", {"studies/N/研究/0"}},
        {"boxes", {"boxes/N/箱/0"}},
        {"oxes", {}},  // no derivation from a stem of one or two letters
        {"went", {"went/VI01/行った/0"}},
        // Prefixes: a verb, adjective or noun reading of the stem, scored lower.
        {"reopen", {"reopen/VT01/再び開ける/-6144"}},
        {"antiwar", {"antiwar/N/反戦争/-6144"}},
        {"kingdom", {"kingdom/N/王王国/-7144"}},
        // Hyphenated words, joined and spaced.
        {"re-open", {"reopen/VT01/再び開ける/-6144"}},
        {"e-mail", {"email/N/電子メール/0"}},
        {"state-of-the-art", {"state of the art/N/最新技術/0"}},
        // Spelling variants, scored 4096 lower (held at the bottom of the range).
        {"colour", {"color/N/色/-32768"}},
        {"cooool", {"cool/ADJ/涼しい/-4096"}},
        {"whyyyy", {"why/ADV/なぜ/-4096"}},
        // Case: a capital stands for a small letter, not the other way.
        {"COOL", {"cool/ADJ/涼しい/0"}},
        {"BOYS", {}},  // a capital initial derives only from a capitalised stem
        {"Reopen", {}},
        {"AntiUSA", {"AntiUSA/N/反米国/-6144"}},
        {"Cool", {"cool/ADJ/涼しい/0"}},
        {"USA", {"USA/N/米国/0"}},
        {"usa", {}},
        // A word found as written tries no affix rule.
        {"redo", {"redo/VT01/やり直す/0"}},
        {"xylophone", {}},
    };
    for (const auto& c : kCases) EXPECT_EQ(Readings(rewriting, c.word), c.readings) << c.word;
}

TEST_F(RewritingChain, AWordAgainFindsTheEntryMadeTheFirstTime) {
    Dictionary_EX rewriting;
    rewriting.InitRewriting(SmallDictionary());
    const Entry_EX first = rewriting.LookupString("boys").Current();
    const Entry_EX again = rewriting.LookupString("boys").Current();
    EXPECT_TRUE(IsSameEntryOf(first, again));
    EXPECT_EQ(Readings(rewriting, "boys").size(), 1u);
}

// Enough keys to grow the table several times, many alike but for their
// last bytes, their length, their numbers or where their parts meet; a key
// that derives nothing is kept as such.
TEST(DerivedEntriesTable, EachKeyDerivesOnceAndFindsItsOwnEntry) {
    Dictionary_EX scratch;
    scratch.CreateTemporary();
    DerivedEntries derived;
    std::vector<std::string> stems;
    for (int i = 0; i < 1000; ++i)
        stems.push_back("stem" + std::to_string(i) + std::string(i % 3, 'x'));
    std::vector<DerivedKey> keys;
    for (const std::string& stem : stems) {
        keys.push_back({"word", "kind", stem, 1, 0});
        keys.push_back({"word", "kind", stem, 2, 0});
        keys.push_back({"word", "kind", stem, 1, 1});
    }
    // The same bytes split otherwise between word, kind and headword.
    for (const auto& [word, kind, headword] : {std::array<std::string_view, 3>{"ab", "c", "d"},
                                               {"a", "bc", "d"},
                                               {"a", "b", "cd"},
                                               {"abcd", "", ""},
                                               {"", "", "abcd"},
                                               {"", "", ""}})
        keys.push_back({word, kind, headword, 1, 0});
    auto text = [](const DerivedKey& key) {
        return std::string(key.word) + "|" + std::string(key.kind) + "|" +
               std::string(key.headword) + "|" + std::to_string(key.number) + "|" +
               std::to_string(key.index);
    };
    int derivations = 0;
    std::vector<Entry_EX> made;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        made.push_back(derived.FindOrDerive(keys[i], [&] {
            ++derivations;
            return i % 5 == 0 ? Entry_EX() : scratch.rep()->AddEntry(text(keys[i]));
        }));
    }
    ASSERT_EQ(derivations, static_cast<int>(keys.size()));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // A key whose text lies elsewhere finds the entry all the same.
        const std::string word(keys[i].word), kind(keys[i].kind), headword(keys[i].headword);
        const Entry_EX again =
            derived.FindOrDerive({word, kind, headword, keys[i].number, keys[i].index}, [&] {
                ++derivations;
                return Entry_EX();
            });
        EXPECT_EQ(again.rep(), made[i].rep()) << text(keys[i]);
    }
    EXPECT_EQ(derivations, static_cast<int>(keys.size()));
}

TEST_F(RewritingChain, RuleSetsByDictionaryNumber) {
    auto length = [](std::uint16_t number) { return EngineRuleSetsFor(number).size(); };
    for (std::uint16_t number : {10000, 30000, 100, 997}) EXPECT_EQ(length(number), 6u) << number;
    for (std::uint16_t number : {1, 998, 9999, 30001}) EXPECT_EQ(length(number), 5u) << number;
    EXPECT_NE(dynamic_cast<const ZXJRewriter_EX_RewriterRuleSetRep*>(
                  &EngineRuleSetsFor(20000).front().rep()),
              nullptr);
    EXPECT_NE(dynamic_cast<const FirstWordAffix_EX_RewriterRuleSetRep*>(
                  &EngineRuleSetsFor(500).front().rep()),
              nullptr);
}

TEST_F(RewritingChain, ZxjPlaceholdersAndFirstWordPlurals) {
    Dictionary_EX punctuation;
    punctuation.CreateTemporary();
    punctuation.rep()->SetNumber(20000);
    AddReading(punctuation, "\"", "N", "引用符");
    Dictionary_EX rewriting;
    rewriting.InitRewriting(punctuation);
    EXPECT_EQ(Readings(rewriting, "zxjOPENQ"), (Strings{"\"/N/引用符/0"}));
    EXPECT_EQ(Readings(rewriting, "\""), (Strings{"\"/N/引用符/0"}));

    Dictionary_EX user;
    user.CreateTemporary();
    user.rep()->SetNumber(100);
    AddReading(user, "passer by", "N", "通行人");
    rewriting.InitRewriting(user);
    EXPECT_EQ(Readings(rewriting, "passers by"), (Strings{"passers by/N/通行人/0"}));
    EXPECT_EQ(Readings(rewriting, "passers"), (Strings{}));
}

// Each entry a composite finds: its readings, its dictionary and its source entry.
Strings EntriesWithSources(const Dictionary_EX& composite, const std::string& word) {
    Strings found;
    for (auto it = composite.LookupString(word); !it.AtEnd(); it.Next()) {
        const Entry_EX entry = it.Current();
        const Entry_EX source = composite.GetSourceEntry(entry);
        std::string text =
            entry.GetText() + "@" + std::to_string(entry.GetDictionary().GetNumber());
        for (auto f = entry.GetFinePOSes(); !f.AtEnd(); f.Next()) {
            const FinePOS_EX finePOS = f.Current();
            text += " " + std::string(GrammarSymbolName(finePOS.rep().GetPOSCode(finePOS.key()))) +
                    "/" + std::to_string(finePOS.rep().GetFinePOSPValue(finePOS.key()));
        }
        text +=
            " from " + source.GetText() + "@" + std::to_string(source.GetDictionary().GetNumber());
        found.push_back(text);
    }
    return found;
}

Dictionary_EX RememberingComposite(const std::vector<Dictionary_EX>& members) {
    Dictionary_EX composite;
    composite.InitRewritingComposite(members);
    composite.SetRememberSourceEntries(true);
    return composite;
}

// One walk for all members of a composite finds what each member's own
// lookup finds, member by member: a member that finds the word as written
// tries no rule, while the others still do.
TEST_F(RewritingChain, ACompositeFindsWhatItsMembersFindOneByOne) {
    Dictionary_EX system = SmallDictionary(1);
    AddReading(system, "news", "N", "ニュース");
    Dictionary_EX user;  // its chain begins with the first-word rules
    user.CreateTemporary();
    user.rep()->SetNumber(100);
    AddReading(user, "passer by", "N", "通行人");
    AddReading(user, "new", "N", "新品");
    AddReading(user, "box", "N", "ボックス");
    AddReading(user, "gizmo", "N", "小物");
    AddReading(user, "happy", "ADJ", "幸せな");
    AddReading(user, "Smith", "N", "スミス");
    AddReading(user, "boys", "N", "少年たち");
    Dictionary_EX punctuation;  // its chain begins with the zxj rules
    punctuation.CreateTemporary();
    punctuation.rep()->SetNumber(20000);
    AddReading(punctuation, "\"", "N", "引用符");
    AddReading(punctuation, "zxjOPENQ", "N", "そのまま");
    const std::vector<Dictionary_EX> members{system, user, punctuation, system};
    ASSERT_NE(ShareRewritingLookup(MakeRewritingDictionaries(members)), nullptr);

    const Dictionary_EX shared = RememberingComposite(members);
    std::vector<Dictionary_EX> alone;
    for (const auto& member : members) alone.push_back(RememberingComposite({member}));
    const char* const kWords[] = {
        "boys",       "churches",  "studies",  "boxes",   "box",     "news",   "new",
        "gizmos",     "went",      "reopen",   "re-open", "unhappy", "e-mail", "state-of-the-art",
        "colour",     "cooool",    "COOL",     "BOYS",    "Smiths",  "USA",    "xylophones",
        "passers by", "passer by", "zxjOPENQ", "\"",
    };
    for (const char* word : kWords) {
        Strings oneByOne;
        for (const auto& member : alone) {
            const Strings found = EntriesWithSources(member, word);
            oneByOne.insert(oneByOne.end(), found.begin(), found.end());
        }
        EXPECT_EQ(EntriesWithSources(shared, word), oneByOne) << word;
    }
}

// A member leaves the walk below a form only where no key of it begins as
// every word looked up from there does. A user dictionary (which screens its
// keys) finds through rules deep in the chain what the generic walk, which
// looks every form up, finds; and its share of a composite lookup is what it
// finds alone.
TEST_F(RewritingChain, AMemberLeavesTheWalkOnlyWhereItCanFindNothing) {
    win32::testing::TempDir dir;
    const auto file = UDFileObject::Open((dir / "user.ZPUEJ").string(), true);
    for (const char16_t* word : {u"tower", u"color", u"esthetic", u"gizmo", u"cool", u"box",
                                 u"state of the art", u"sis", u"ax"})
        AddNoun(*file, word);
    const Dictionary_EX user = CreateUserDictionary(file, false);
    user.rep()->SetNumber(500);  // not one of the zxj numbers, whose entries take no rule
    EXPECT_FALSE(user.LookupString("tower").AtEnd());  // makes the key screen
    const Dictionary_EX chained =
        MakeRewritingDictionary(user, EngineRuleSetsFor(user.GetNumber()));
    const Dictionary_EX walked(Dictionary_EX::FromRep(
        new RewritingDictionary_EX_Rep(user, EngineRuleSetsFor(user.GetNumber()))));
    const char* const kWords[] = {
        "towers",     "antitowers", "antitower", "colours",    "colour",   "aesthetics",
        "aesthetic",  "gizmos",     "cooools",   "boxes",      "towerses", "state-of-the-art",
        "Antitowers", "ses",        "axes",      "xylophones",
    };
    for (const char* word : kWords)
        EXPECT_EQ(Readings(chained, word), Readings(walked, word)) << word;
    for (const char* word :
         {"antitowers", "colours", "aesthetics", "cooools", "boxes", "state-of-the-art"})
        EXPECT_FALSE(Readings(chained, word).empty()) << word;

    const std::vector<Dictionary_EX> members{SmallDictionary(1), user};
    const Dictionary_EX shared = RememberingComposite(members);
    const Dictionary_EX system = RememberingComposite({members[0]});
    const Dictionary_EX alone = RememberingComposite({user});
    for (const char* word : kWords) {
        Strings oneByOne = EntriesWithSources(system, word);
        const Strings found = EntriesWithSources(alone, word);
        oneByOne.insert(oneByOne.end(), found.begin(), found.end());
        EXPECT_EQ(EntriesWithSources(shared, word), oneByOne) << word;
    }

    // Asking the key screens allocates nothing either.
    Dictionary_EX composite;
    composite.InitComposite(MakeRewritingDictionaries(members));
    EXPECT_TRUE(composite.LookupString("xylophones").AtEnd());  // warms the tables
    for (const std::string word : {"xylophones", "antixylophones", "towerings", "coloursome"}) {
        const std::size_t before = AllocationsOfThisThread();
        EXPECT_TRUE(composite.Lookup(word.c_str(), nullptr).AtEnd()) << word;
        EXPECT_EQ(AllocationsOfThisThread(), before) << word;
    }
}

TEST_F(RewritingChain, MembersWhoseChainsEndAlikeShareALookup) {
    const Dictionary_EX system = SmallDictionary(1);
    const Dictionary_EX firstWords = SmallDictionary(100);
    const Dictionary_EX zxj = SmallDictionary(20000);
    EXPECT_NE(ShareRewritingLookup(MakeRewritingDictionaries({system, system})), nullptr);
    EXPECT_NE(ShareRewritingLookup(MakeRewritingDictionaries({system, firstWords, zxj})), nullptr);
    EXPECT_EQ(ShareRewritingLookup(MakeRewritingDictionaries({system})), nullptr);
    EXPECT_EQ(ShareRewritingLookup({system, system}), nullptr);  // not rewriting dictionaries
    std::vector<RuleSet<Entry_EX>> suffixOnly;
    suffixOnly.push_back(MakeSuffixRuleSet());
    const Dictionary_EX shortChain = MakeRewritingChainDictionary(system, std::move(suffixOnly));
    EXPECT_EQ(ShareRewritingLookup(
                  {MakeRewritingChainDictionary(system, EngineRuleSetsFor(1)), shortChain}),
              nullptr);
}

TEST_F(RewritingChain, ALookupThatFindsNothingAllocatesNothing) {
    Dictionary_EX rewriting, user;  // the user dictionary's chain has the first-word rules
    rewriting.InitRewriting(SmallDictionary());
    user.InitRewriting(SmallDictionary(100));
    Dictionary_EX composite;
    composite.InitComposite({rewriting, user});
    EXPECT_TRUE(composite.LookupString("xylophones").AtEnd());  // warms the tables
    const std::string words[] = {"xylophones", "re-examinations", "cooooolest", "colourful",
                                 "oboes players"};
    for (const std::string& word : words) {
        const std::size_t before = AllocationsOfThisThread();
        EXPECT_TRUE(composite.Lookup(word.c_str(), nullptr).AtEnd());
        EXPECT_EQ(AllocationsOfThisThread(), before) << word;
    }
}

// A user dictionary edited since its key screen was made sends every beginning
// of a key to its index until enough lookups have gone there to make the screen
// again: such a word, longer than strings keep in place, is still answered
// without a copy.
TEST_F(RewritingChain, AUserDictionaryLookupThatFindsNothingAllocatesNothing) {
    win32::testing::TempDir dir;
    const auto file = UDFileObject::Open((dir / "user.ZPUEJ").string(), true);
    for (char16_t a = u'a'; a <= u'z'; ++a) {
        for (char16_t b = u'a'; b <= u'z'; ++b) AddNoun(*file, {u'q', a, b});
    }
    AddNoun(*file, u"zebrafishes");
    const Dictionary_EX user = CreateUserDictionary(file, false);
    EXPECT_FALSE(user.LookupString("zebrafishes").AtEnd());  // makes the screen
    AddNoun(*file, u"quagga");
    CountingCallback longer;
    EXPECT_TRUE(user.LookupString("zebrafish").AtEnd());  // warms the word's room
    for (const std::string word : {"zebrafish", "zebrafi"}) {
        const std::size_t before = AllocationsOfThisThread();
        EXPECT_TRUE(user.Lookup(word.c_str(), &longer).AtEnd());
        EXPECT_EQ(AllocationsOfThisThread(), before) << word;
    }
    EXPECT_EQ(longer.calls, 2);

    // Near misses: a prefix, an ending or a spelling variant leads to a key
    // of the user dictionary (numbered 10000), whose entries the acceptors of
    // those rules turn down.
    Dictionary_EX composite;
    composite.InitComposite(MakeRewritingDictionaries({SmallDictionary(), user}));
    const Dictionary_EX walked(Dictionary_EX::FromRep(
        new RewritingDictionary_EX_Rep(user, EngineRuleSetsFor(user.GetNumber()))));
    const Dictionary_EX chained = MakeRewritingChainDictionary(user, EngineRuleSetsFor(10000));
    for (const char* word : {"qab", "Qab", "qabs", "outqab", "zebrafishes", "zebrafish"})
        EXPECT_EQ(Readings(chained, word), Readings(walked, word)) << word;
    EXPECT_FALSE(Readings(chained, "qab").empty());
    const std::string nearMisses[] = {"outqzx", "reqab", "qzxs", "qzxes", "colourqzx"};
    for (const std::string& word : nearMisses) composite.LookupString(word);  // warms the tables
    for (const std::string& word : nearMisses) {
        const std::size_t before = AllocationsOfThisThread();
        EXPECT_TRUE(composite.Lookup(word.c_str(), nullptr).AtEnd()) << word;
        EXPECT_EQ(AllocationsOfThisThread(), before) << word;
    }
}

TEST_F(RewritingChain, TheGenericRuleSetInterfaceGivesTheSameResults) {
    EXPECT_EQ(Results(MakeHyphenRuleSet(), "e-mail"), (Strings{"e-mail", "email", "e mail"}));

    // The generic walk of the dictionary model over the same rule sets.
    Dictionary_EX generic = MakeRewritingDictionary(SmallDictionary(), EngineRuleSetsFor(1));
    Dictionary_EX walked(Dictionary_EX::FromRep(
        new RewritingDictionary_EX_Rep(SmallDictionary(), EngineRuleSetsFor(1))));
    for (const char* word : {"boys", "colour", "redo", "e-mail", "xylophone"})
        EXPECT_EQ(Readings(walked, word), Readings(generic, word)) << word;
}

TEST_F(RewritingChain, UnknownNamesAreGuessedFromTheGeneratingRules) {
    Dictionary_EX scratch;
    scratch.CreateTemporary();
    auto guesses = [&](const std::string& word) {
        GuessResult result;
        Strings readings;
        if (!GuessByAffixRules(result, word, scratch)) return readings;
        for (const FinePOS_EX& finePOS : result) {
            EntryRep_EX& rep = finePOS.rep();
            const Paraphrase_EX paraphrase = finePOS.GetParaphrases().Current();
            readings.push_back(std::string(GrammarSymbolName(rep.GetPOSCode(finePOS.key()))) + "/" +
                               rep.GetParaphraseText(paraphrase.key()) + "/" +
                               std::to_string(rep.GetFinePOSPValue(finePOS.key())));
        }
        return readings;
    };
    EXPECT_EQ(guesses("MacDonald"), (Strings{"N/{MacDonald}/10856"}));
    EXPECT_EQ(guesses("McCoy"), (Strings{"N/{McCoy}/10856"}));
    EXPECT_EQ(guesses("Kowalski"), (Strings{"N/{Kowalski}/-94"}));
    EXPECT_EQ(guesses("rewrite"), (Strings{}));
}

// ---------------------------------------------------------------------------
// The pieces

TEST(AffixPatterns, Rewrite) {
    const struct {
        const char *word, *pattern, *replacement, *result;
    } kCases[] = {
        {"boys", "Vys", "Vy", "boy"},
        {"BOYS", "Vys", "Vy", "BOy"},
        {"churches", "hes", "h", "church"},
        {"travelling", "Vlling", "Vling", "traveling"},
        {"hippopotami", "Ci", "Cuses", "hippopotamuses"},
        {"boys", "ies", "y", nullptr},
        {"sitting", "CCing", "C", "sit"},
        {"sitting", "CCing", "D", "sit"},
        {"s", "s", "", ""},
    };
    for (const auto& c : kCases) {
        RewrittenWord out;
        const bool applied = AffixPatternRewrite(out, 160, c.word, c.replacement, c.pattern, 0);
        EXPECT_EQ(applied, c.result != nullptr) << c.word << " " << c.pattern;
        if (applied && c.result) {
            EXPECT_EQ(out.View(), c.result) << c.word;
        }
    }
    RewrittenWord out;
    EXPECT_FALSE(AffixPatternRewrite(out, 160, "foci", "Cuses", "Ci", 6));
}

TEST(AffixRules, GroupsAndPrefixes) {
    const auto& tables = BuiltInAffixRules();
    EXPECT_EQ(tables.firstWord.size(), 10u);
    EXPECT_EQ(tables.prefix.size(), 212u);
    EXPECT_EQ(tables.suffix.size(), 58u);

    // One candidate per group that has an applying rule; "Rewrite" keeps its capital.
    EXPECT_THAT(Results(MakePrefixRuleSet(), "Rewrite"), testing::Contains("Write"));
    EXPECT_EQ(Results(MakePrefixRuleSet(), "re"), (Strings{"re"}));
    // "non" before an adjective or a noun, whose hyphen the hyphen rules took.
    EXPECT_THAT(Results(MakePrefixRuleSet(), "nonnumeric"), testing::Contains("numeric"));
    EXPECT_EQ(Results(MakeFirstWordRuleSet(), "passers by"), (Strings{"passers by", "passer by"}));
    EXPECT_EQ(Results(MakeFirstWordRuleSet(), "passers"), (Strings{"passers"}));
    // Entry-generating rules (mac, -ski) give no candidate.
    EXPECT_EQ(Results(MakeSuffixRuleSet(), "kowalski"), (Strings{"kowalski"}));
    Strings boys = Results(MakeSuffixRuleSet(), "boys");
    EXPECT_EQ(boys.front(), "boys");
    EXPECT_EQ(std::count(boys.begin(), boys.end(), "boy"), 6);  // five noun classes and plurals
}

// The index may leave out only rules that do not apply: every rule that
// rewrites a word is the index's next candidate from its own place.
TEST(AffixRules, TheIndexOffersEveryRuleThatApplies) {
    const auto& tables = BuiltInAffixRules();
    // Letter classes at the end of a pattern, which the built-in tables lack.
    const AffixRuleTables classes = ParseAffixRules(
        "template\tt\nsuffix\tstart\tending\tiC\tx\tt\nsuffix\talt\tending\tyV\t-\tt\n"
        "suffix\tstart\tending\tW\tz\tt\nprefix\tstart\tprefix\tUn\t-\tt\n");
    const std::vector<const std::vector<AffixRule>*> all = {
        &tables.firstWord, &tables.prefix, &tables.suffix, &classes.suffix, &classes.prefix};
    std::vector<std::string> words = {"",     "x",       "Rewrite", "UNHAPPINESS",
                                      "boys", "studies", "fizzes"};
    for (const auto* table : all) {
        for (const AffixRule& rule : *table) {
            // Words the rule's own texts make, with letters for the classes.
            std::string shaped = rule.pattern;
            std::replace(shaped.begin(), shaped.end(), 'C', 'b');
            std::replace(shaped.begin(), shaped.end(), 'D', 'd');
            std::replace(shaped.begin(), shaped.end(), 'V', 'a');
            std::replace(shaped.begin(), shaped.end(), 'W', 'e');
            words.push_back(rule.prefixMode ? shaped + "stem" : "stemm" + shaped);
            words.push_back(rule.prefixMode ? "X" + shaped : "Stem" + rule.replacement);
        }
    }
    int applied = 0;
    for (const auto* table : all) {
        const AffixRuleIndex index(*table);
        for (const std::string& word : words) {
            for (std::size_t i = 0; i < table->size(); ++i) {
                RewrittenWord out;
                if (!(*table)[i].Apply(word, out)) continue;
                ++applied;
                EXPECT_EQ(index.NextCandidate(word, i), i) << word << " rule " << i;
            }
            EXPECT_EQ(index.NextCandidate(word, table->size()), table->size());
            // The bit set made once per word offers the same rules.
            if (!index.FitsRuleBits()) continue;
            AffixRuleIndex::RuleBits bits;
            index.BitsFor(word, bits);
            for (std::size_t i = 0; i <= table->size(); ++i)
                EXPECT_EQ(index.NextIn(bits, i), index.NextCandidate(word, i)) << word << " " << i;
        }
    }
    EXPECT_GT(applied, 300);
}

TEST(AffixRules, MalformedTablesNameTheirLine) {
    const char* const kBad[] = {
        "prefix\tstart\tprefix\tre\t-\tnowhere\n",
        "template\tt\tscore=add:40000\nprefix\tstart\tprefix\tre\t-\tt\n",
        "template\tt\tcolour=red\n",
        "template\tt\nprefix\talt\tprefix\tre\t-\tt\n",
        "template\tt\nsuffix\tstart\tending\t-\t-\tt\n",
        "template\tt\ttranslation=\xff\nprefix\tstart\tprefix\tre\t-\tt\n",
        "template\tt\nprefix\tstart\tsideways\tre\t-\tt\n",
    };
    for (const char* text : kBad) EXPECT_THROW(ParseAffixRules(text), MalformedAffixRules) << text;
    try {
        ParseAffixRules("# comment\n\nbogus\tstart\tprefix\tre\t-\tt\n");
        FAIL();
    } catch (const MalformedAffixRules& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("line 3"));
    }
}

TEST(DerivationTemplates, ScoresAttributesAndTranslations) {
    DerivationTemplate t;
    t.scoreMode = DerivationTemplate::ScoreMode::Add;
    t.scoreValue = -6144;
    EXPECT_EQ(t.AdjustScore(-30000), -32768);  // held, not wrapped to 29392
    EXPECT_EQ(t.AdjustScore(1000), -5144);
    t.scoreValue = 6144;
    EXPECT_EQ(t.AdjustScore(30000), 32767);
    t.scoreMode = DerivationTemplate::ScoreMode::Set;
    EXPECT_EQ(t.AdjustScore(5), 6144);
    EXPECT_EQ(SaturatingScore(-30000, -4096), -32768);

    // Patterns as written, and once their asked bytes are noted.
    struct PatternCase {
        const char* pattern;
        const char* text;
        bool matches;
    };
    const PatternCase patternCases[] = {
        {"S**_", "SXY", true},   {"S**_", "S", true},     {"S**_", "", false},
        {"S**_", "PXY", false},  {"S**_", "SXY_", true},  {"S**_", "SXYZ", false},
        {"S**1", "SXY", false},  {"S**1", "SAB1", true},  {"S**1", "SAB2", false},
        {"S**1", "PAB1", false}, {"", "anything", true},  {"***", "", true},
        {"**_*_", "ab", true},   {"**_*_", "ab_c", true}, {"**_*_", "abc", false},
        {"**2", "xx2yyy", true},
    };
    for (const bool resolved : {false, true}) {
        for (const PatternCase& c : patternCases) {
            DerivationTemplate p;
            p.patterns = {"", c.pattern, ""};
            if (resolved) p.ResolveCategories();
            EXPECT_EQ(p.MatchesAttributePattern(c.text, 1), c.matches)
                << c.pattern << " " << c.text << (resolved ? " noted" : "");
            EXPECT_TRUE(p.MatchesAttributePattern(c.text, 0));
        }
    }
    {
        // A pattern too long to note is read byte by byte; the others are still noted.
        DerivationTemplate p;
        p.patterns = {"S**1", std::string("S") + std::string(kFeatureStringLength, '*'), ""};
        p.ResolveCategories();
        EXPECT_TRUE(p.MatchesAttributePattern("SAB1", 0));
        EXPECT_FALSE(p.MatchesAttributePattern("SAB2", 0));
        EXPECT_TRUE(p.MatchesAttributePattern("SX", 1));
        EXPECT_FALSE(p.MatchesAttributePattern("PX", 1));
    }
    t.overlays = {"CC$$1", "NO", ""};
    EXPECT_EQ(t.OverlayAttribute("SSSSSSS", 0), "CCSS1SS");
    EXPECT_EQ(t.OverlayAttribute("S", 0), "CC??1");
    EXPECT_EQ(t.OverlayAttribute("SSS", 1), "");

    t.translation = "+again ";
    EXPECT_EQ(t.BuildTranslation("open", "reopen", "open"), "again open");
    // A stem kept in English is kept inside the affixed word, not marked over.
    EXPECT_EQ(t.BuildTranslation("zxqUSE_SURFACE_FORM", "reSVG", "SVG"), "again {SVG}");
    t.translation = "-dom";
    EXPECT_EQ(t.BuildTranslation("king", "kingdom", "king"), "kingdom");
    t.translation = "@<{WORD}>";
    EXPECT_EQ(t.BuildTranslation("x", "MacDonald", "Donald"), "x{MacDonald}");
    t.translation = "<{STEM}>";
    EXPECT_EQ(t.BuildTranslation("x", "MacDonald", "Donald"), "{Donald}");
}

// The affix acceptors of one search read a stem once for every template tried
// on it, and read again when another entry comes.
TEST(DerivationTemplates, AStemReadOnceServesEachTemplateTriedOnIt) {
    auto make = [](const char* category, const char* translation) {
        DerivationTemplate t;
        t.name = category;
        t.baseCategory = t.derivedCategory = category;
        t.translation = translation;
        return t;
    };
    const DerivationTemplate noun = make("N", "@"), verb = make("VT01", "+re");
    const Dictionary_EX words = SmallDictionary();
    Dictionary_EX scratch;
    scratch.CreateTemporary();
    StemReadings stem;
    AcceptContext context{scratch, nullptr, 0, &stem};
    const struct {
        const DerivationTemplate* derivation;
        const char* stem;
        const char* word;
        std::vector<std::string> categories;  // none: rejected
    } kCases[] = {
        {&noun, "study", "studies", {"N"}}, {&verb, "study", "restudy", {"VT01"}},
        {&noun, "boy", "boys", {"N"}},      {&verb, "boy", "reboy", {}},
        {&noun, "ox", "oxes", {}},          {&noun, "study", "Studies", {}},
        {&noun, "study", "studies", {"N"}},
    };
    for (const auto& c : kCases) {
        Entry_EX entry = words.LookupString(c.stem).Current();
        std::vector<std::string> categories;
        if (AcceptAffixedEntry(*c.derivation, c.word, entry, context)) {
            EXPECT_EQ(entry.GetText(), c.word);
            for (auto f = entry.GetFinePOSes(); !f.AtEnd(); f.Next()) {
                const FinePOS_EX finePOS = f.Current();
                categories.emplace_back(GrammarSymbolName(finePOS.rep().GetPOSCode(finePOS.key())));
            }
        }
        EXPECT_EQ(categories, c.categories) << c.stem << " " << c.word;
    }
}

TEST(CaseHyphenZxj, CaseMatching) {
    const struct {
        const char *word, *headword;
        bool accepted;
    } kCases[] = {
        {"The", "the", true}, {"The", "The", true},           {"the", "The", false},
        {"USA", "usa", true}, {"USA", "Usa", true},           {"USA", "USAs", false},
        {"USA", "US", false}, {"\x83\x41", "\x83\x41", true}, {"\x83\x41", "\x83\x61", false},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(HeadwordMatchesCase(c.word, c.headword), c.accepted) << c.word << c.headword;
}

TEST(CaseHyphenZxj, HyphensAndPlaceholders) {
    auto results = [](const char* word, MaybeAnyLongerCallback* callback = nullptr) {
        return Results(MakeHyphenRuleSet(), word, callback);
    };
    EXPECT_EQ(results("self-contained-unit"),
              (Strings{"self-contained-unit", "selfcontainedunit", "self contained unit"}));
    EXPECT_EQ(results("3-D"), (Strings{"3-D"}));
    EXPECT_EQ(results("a-b-3"), (Strings{"a-b-3"}));
    EXPECT_EQ(results("azxqHYPHENb"), (Strings{"a-b"}));
    EXPECT_EQ(results("x-azxqHYPHENb"), (Strings{"x-a-b", "xa-b", "x a-b"}));
    CountingCallback callback;
    EXPECT_EQ(results("well-", &callback), (Strings{"well-"}));
    EXPECT_EQ(callback.calls, 1);
    EXPECT_EQ(MapZxjPlaceholders("zxjDASHxzxjDASH"), "--x--");
    EXPECT_EQ(MapZxjPlaceholders("zxjBULLET zxjMINUS zxjPLUS zxjCLOSEQ"), "* - + \"");
}

TEST(SourceMorphology, SpellingVariants) {
    auto variants = [](const char* word) {
        Strings out;
        VariantReceiver receiver([&](std::string_view v) { out.emplace_back(v); });
        SpellingVariants(word, receiver);
        return out;
    };
    const struct {
        const char* word;
        Strings variants;
    } kCases[] = {
        {"colour", {"color"}},
        {"fourth", {}},
        {"travelling", {"traveling"}},
        {"traveled", {"travelled"}},
        {"catalogue", {"catalog"}},
        {"plateaux", {"plateaus"}},
        {"theatre", {"theater"}},
        {"realise", {"realize"}},
        {"aesthetic", {"esthetic"}},
        {"formulae", {"formule", "formulas"}},
        {"hippopotami", {"hippopotamuses"}},
        {"foci", {}},
        {"cooool", {"col", "cool"}},
        {"whyyyy", {"why", "whyy"}},
        {"book", {}},
        {"hiiii", {}},
        // Words of eight bytes or more, an infix's first two letters across
        // the eighth and ninth bytes and at the end.
        {"watercolour", {"watercolor"}},
        {"lightcolourwork", {"lightcolorwork"}},
        {"HARBOURMASTERS", {"HARBorMASTERS"}},
        {"encyclopaedia", {"encyclopedia"}},
        {"metalworking", {}},
    };
    for (const auto& c : kCases) EXPECT_EQ(variants(c.word), c.variants) << c.word;
}

}  // namespace

}  // namespace ej
