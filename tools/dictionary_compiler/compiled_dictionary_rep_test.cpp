// The compiled dictionaries through the dictionary model: the small fixture in
// both versions, and the default dictionary of the build.
#include "ej-engine/dictionary/compiled_dictionary_rep.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <thread>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/dictionary/compiled_learning_interface.h"
#include "ej-engine/dictionary/dictionary_exceptions.h"
#include "engine-server/frame/engine_file_helpers.h"
#include "platform/win32/codepage.h"
#include "platform/win32/temp_dir_for_tests.h"
#include "tools/dictionary_compiler/compiled_dictionary_writer.h"
#include "tools/dictionary_compiler/default_dictionary_path.h"
#include "tools/dictionary_compiler/dictionary_source_parser.h"
#include "tools/dictionary_compiler/japanese_code.h"

namespace {

using win32::testing::TempDir;

// Checks compiled dictionaries through the handles of the dictionary model. The parameterised
// tests compile the small source in either version, write it to a temporary directory and open it
// again, so they cover parser, writer and reader in one pass, and their expected numbers follow
// the fixture source. The plain tests open the build's default dictionary or a file that is no
// dictionary, or check a conversion by itself. Small helpers drain the model's iterators into
// vectors, which makes results comparable as a whole, order included.
const std::filesystem::path kDefaultDictionary = DefaultDictionaryPathInBuild();
const std::string kFixture =
    std::string(ZT_SOURCE_DIR) + "/tools/dictionary_compiler/testdata/small_dictionary.txt";

// The version picks the reader, and the descriptor is handed over by move. A file that cannot be
// opened throws runtime_error, not CorruptDictionary, so a missing file cannot pass for a refused
// one in the tests below.
ej::Dictionary_EX Open(const std::filesystem::path& path, ej::CompiledDictVersion version) {
    win32::UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) throw std::runtime_error("cannot open " + path.string());
    return version == ej::CompiledDictVersion::V50
               ? ej::CreateCompiled50(std::move(fd), path.string())
               : ej::CreateCompiled40(std::move(fd), path.string());
}

// Takes the iterator by value and walks it to its end. An iterator already at the end gives an
// empty vector.
template <class T>
std::vector<T> All(ej::ForwardIterator<T> it) {
    std::vector<T> out;
    for (; !it.AtEnd(); it.Next()) out.push_back(it.Current());
    return out;
}

// Keeps the order of the walk, so a comparison with a list of texts also checks the collation.
std::vector<std::string> Texts(ej::ForwardIterator<ej::Entry_EX> it) {
    std::vector<std::string> out;
    for (const ej::Entry_EX& entry : All(std::move(it))) out.push_back(entry.GetText());
    return out;
}

// A key means something only to the rep it came with, so both are taken from the same handle.
std::string Category(const ej::FinePOS_EX& finePOS) {
    return std::string(ej::GrammarSymbolName(finePOS.rep().GetPOSCode(finePOS.key())));
}

std::string Text(const ej::Paraphrase_EX& paraphrase) {
    return paraphrase.rep().GetParaphraseText(paraphrase.key());
}

struct CountingCallback : ej::MaybeAnyLongerCallback {
    void MaybeAnyLonger() override { ++calls; }
    int calls = 0;
};

// Each test gets a directory and a compiled file of its own, so one that learns weights or drops
// the dictionary does not disturb the next.
class CompiledFixture : public ::testing::TestWithParam<ej::CompiledDictVersion> {
  protected:
    void SetUp() override {
        std::ifstream in(kFixture);
        SourceNames names;
        // Supplies the Japanese class numbers from a small table instead of the default names. The
        // tests rely on these values: 33 for VCik is read back from the translation of "go". An
        // unknown name gives nullopt.
        names.japaneseClass = [](std::string_view name) -> std::optional<std::uint16_t> {
            static const std::map<std::string_view, std::uint16_t> classes = {
                {"VCik", 33}, {"VCm", 35}, {"VV", 42}, {"VCw", 40}, {"ADJ", 101}, {"NAna", 146}};
            auto found = classes.find(name);
            return found == classes.end() ? std::nullopt : std::optional(found->second);
        };
        const std::vector<std::uint8_t> bytes =
            WriteCompiledDictionary(ParseDictionarySource(in, "small", names), GetParam());
        path_ = dir_ / "Small.sdej";
        // The stream is a temporary that ends with this statement, which closes the file before
        // Open reads it.
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        dictionary_ = Open(path_, GetParam());
    }

    // The entry spelt exactly so.
    ej::Entry_EX Only(const char* word) {
        // Lookup ignores case, so "go" also brings "Go"; the exact comparison picks one. A missing
        // word throws and fails the test with its name.
        for (const ej::Entry_EX& entry : All(dictionary_.Lookup(word, nullptr))) {
            if (entry.GetText() == word) return entry;
        }
        throw std::runtime_error(std::string("no entry ") + word);
    }
    // The word must have at least one part of speech, since Current is called without a check for
    // the end. The fixture's entry "empty" has none.
    ej::FinePOS_EX FirstFinePOS(const char* word) { return Only(word).GetFinePOSes().Current(); }

    bool Is50() const { return GetParam() == ej::CompiledDictVersion::V50; }

    // Members are destroyed in reverse order, so the dictionary handle goes before the directory
    // that holds its file.
    TempDir dir_;
    std::filesystem::path path_;
    ej::Dictionary_EX dictionary_;
};

TEST_P(CompiledFixture, LookupsFollowTheCollationAndCallBack) {
    EXPECT_EQ(dictionary_.GetNumber(), 7);
    // A capitalised query finds both spellings, the lower-case one first.
    EXPECT_EQ(Texts(dictionary_.Lookup("GO", nullptr)), (std::vector<std::string>{"go", "Go"}));

    struct Case {
        const char* word;
        std::size_t entries;
        int callbacks;
    } cases[] = {
        {"go", 2, 1},                     // matches, and longer headwords follow
        {"school", 1, 1},                 // matches with no longer headword: still called
        {"go o", 0, 1},                   // only the beginning of "go on"
        {"gp", 0, 0},     {"zzz", 0, 0},  // after every headword
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        CountingCallback callback;
        // The iterator is drained before the calls are counted, so a callback made during the walk
        // would count as well. "go" gives two entries but one call.
        EXPECT_EQ(All(dictionary_.Lookup(c.word, &callback)).size(), c.entries);
        EXPECT_EQ(callback.calls, c.callbacks);
    }
    // Words that extend the last one continue from the cached position.
    const std::pair<const char*, std::size_t> sequence[] = {
        {"good", 1}, {"good", 1}, {"goo", 0}, {"go on", 1}, {"go", 2}};
    // The lookups run in order on one dictionary: "goo" finds nothing right after the longer
    // "good", and "go on" and "go" must still be found after that miss.
    for (const auto& [word, count] : sequence)
        EXPECT_EQ(All(dictionary_.Lookup(word, nullptr)).size(), count) << word;

    // The prefix itself counts as a match, in both spellings, and longer headwords follow in
    // collation order.
    EXPECT_EQ(Texts(dictionary_.rep()->LookupPrefix("go")),
              (std::vector<std::string>{"go", "Go", "go on", "good"}));
    EXPECT_TRUE(dictionary_.rep()->LookupPrefix("gp").AtEnd());
    EXPECT_TRUE(dictionary_.rep()->LookupPrefix("zzz").AtEnd());
    // An overlong prefix has to give an empty walk, not an error.
    const std::string tooLong(2000, 'a');
    EXPECT_TRUE(dictionary_.rep()->LookupPrefix(tooLong).AtEnd());
}

TEST_P(CompiledFixture, PrefixFilterKnowsEveryBeginningAndIsMadeOnce) {
    const ej::HeadwordPrefixFilter* filter = ej::HeadwordPrefixFilter::For(dictionary_);
    ASSERT_NE(filter, nullptr);
    // Every composite over the dictionary gets the one filter it made.
    EXPECT_EQ(ej::HeadwordPrefixFilter::For(dictionary_), filter);
    // Only true beginnings are tried, among them a different case, a part ending inside a second
    // word and the empty string. The test demands nothing for other words.
    for (const char* word : {"go", "GO", "go o", "go on", "goo", "good", "school", "s", ""})
        EXPECT_TRUE(filter->MayBeginHeadword(word)) << word;
    // Dictionaries whose headwords can change get none.
    ej::Dictionary_EX scratch;
    scratch.CreateTemporary();
    EXPECT_EQ(ej::HeadwordPrefixFilter::For(scratch), nullptr);
}

// Compares the fields of "go" one by one with what the fixture source gives, using one rep and the
// keys of its records. "Go" is added for its long attribute strings.
TEST_P(CompiledFixture, EntriesReadTheirRecords) {
    const ej::FinePOS_EX go = FirstFinePOS("go");
    ej::EntryRep_EX& rep = go.rep();
    EXPECT_EQ(rep.GetPOSCode(go.key()), 31);
    EXPECT_EQ(rep.GetFinePOSSmallCode(go.key()), 3);
    EXPECT_EQ(rep.GetFinePOSPValue(go.key()), 120);
    EXPECT_TRUE(rep.GetFinePOSFlagA(go.key()));     // 14
    EXPECT_FALSE(rep.GetFinePOSFlagB(go.key()));    // 16
    EXPECT_TRUE(rep.GetFinePOSAttrBit0(go.key()));  // 21
    EXPECT_TRUE(rep.GetFinePOSAttrBit2(go.key()));  // 26
    EXPECT_EQ(rep.GetPairs(go.key()), (std::vector<ej::FinePOSPair>{{20, 5}, {32, 7}}));

    const std::vector<ej::Paraphrase_EX> translations = All(go.GetParaphrases());
    ASSERT_EQ(translations.size(), 2u);
    const ej::EntryKey first = translations[0].key();
    // The expected text goes through the same conversion to internal code, so the test does not
    // spell out the coded bytes.
    EXPECT_EQ(Text(translations[0]), DictionaryFormToCode("行く", "VCik"));
    // 33 is the number the table in SetUp gives for VCik.
    EXPECT_EQ(rep.GetJapaneseConjugationClass(first), 33);
    EXPECT_EQ(rep.GetParaphraseValue(first), 1001u);
    EXPECT_EQ(rep.GetParaphraseCode(first), 7);
    EXPECT_EQ(rep.GetParaphraseSmallCode(first), 1);
    EXPECT_TRUE(rep.GetParaphraseFlag(first));
    EXPECT_FALSE(rep.GetParaphraseNote(first).empty());
    // A phrase pattern beside all three optional fields, its Japanese in internal code; none
    // where the source gives none.
    EXPECT_EQ(rep.GetParaphrasePhrasePattern(translations[1].key()),
              "(??on:#<" + JapaneseToCode("続けて") + ">) (NP:=NP-wo)");
    EXPECT_EQ(rep.GetParaphraseNote(translations[1].key()), ShiftJisText("前進"));
    EXPECT_EQ(rep.GetParaphrasePhrasePattern(first), "");
    // A translation leads back to the part of speech it was reached from.
    EXPECT_TRUE(SameFinePOS(translations[0].GetFinePOS(), go));

    // Semantic slots and domains of the second translation.
    const ej::EntryKey second = translations[1].key();
    ej::CaseSlots slots;
    // The reader replaces the kind in the low bits and leaves the rest: 0xF8 with kind 1 becomes
    // 0xF9.
    slots[0].flags = 0xF8;  // bits above the kind stay the caller's
    rep.GetCaseSlots(slots, second);
    EXPECT_EQ(slots[0].flags, 0xF9);
    EXPECT_EQ(slots[0].CodeCount(), 2);
    EXPECT_EQ(slots[0].codes[1], 30);
    EXPECT_EQ(slots[0].Text(0), "ga");
    EXPECT_EQ(slots[0].Text(1), "wo");
    EXPECT_EQ(slots[1].flags & ej::CaseSlot::kFlagMask, 2);
    EXPECT_EQ(slots[1].codes[0], 7);
    // A new set is needed here because slots still carries the caller's high bits and would not
    // equal the stored one.
    ej::CaseSlots fresh;
    rep.GetCaseSlots(fresh, second);
    EXPECT_EQ(*rep.GetCaseSlotsPointer(second), fresh);
    ej::CategorySet computers;
    // Domains count from 1 and bits from 0, so domain 20 is bit 19 of the first word.
    computers.words[0] = 1u << 19;  // domain 20
    EXPECT_EQ(rep.GetParaphraseCategorySet(second), computers);
    // Category sets are given by value only, so the pointer form answers null, unlike those for
    // case slots and attribute strings.
    EXPECT_EQ(rep.GetParaphraseCategorySetPointer(second), nullptr);
    ej::CaseSlots none;
    // A translation without slots clears the caller's set completely, high bits included, so 0xFF
    // must not survive.
    none[0].flags = 0xFF;
    rep.GetCaseSlots(none, first);
    EXPECT_EQ(none, ej::CaseSlots{});

    // The case-frame chain, each frame of the entry that owns it.
    std::vector<std::string> frames;
    for (const ej::FinePOS_EX& frame : All(go.GetCFs())) {
        frames.push_back(std::to_string(frame.rep().GetPOSCode(frame.key())));
        EXPECT_EQ(frame.GetEntry().GetText(), "go");
    }
    // The walk begins with code 31, the same as that of "go" itself.
    EXPECT_EQ(frames, (std::vector<std::string>{"31", "32", "33"}));

    // Copying reader of attribute strings, also over wide 4.0 fields.
    ej::FeatureStrings attributes;
    const ej::FinePOS_EX capital = FirstFinePOS("Go");
    capital.rep().GetFeatureStrings(attributes, capital.key());
    EXPECT_EQ(attributes, (ej::FeatureStrings{"long attribute string number one", "two", "three"}));
    // attributes still holds the longer strings of "Go", so this also shows that the reader
    // replaces old contents.
    rep.GetFeatureStrings(attributes, go.key());
    EXPECT_EQ(attributes, (ej::FeatureStrings{"S_1", "X", "____"}));
    EXPECT_EQ(*rep.GetFeatureStringsPointer(go.key()), attributes);
    // The same strings as views of the file, the wide fields too.
    for (const ej::FinePOS_EX& finePOS : {capital, go}) {
        // The cast to a reference throws if the rep is of another type. The views are copied into
        // strings for the comparison while the dictionary is open.
        ej::AttributeViews views;
        dynamic_cast<const ej::CompiledEntryRep&>(finePOS.rep())
            .GetFeatureStringViews(views, finePOS.key());
        finePOS.rep().GetFeatureStrings(attributes, finePOS.key());
        EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()),
                  std::vector<std::string>(attributes.begin(), attributes.end()));
    }

    // An entry without any part of speech is valid and gives an empty walk.
    EXPECT_TRUE(Only("empty").GetFinePOSes().AtEnd());
}

// "went" is stored as a reference to "go". Its code and score are its own, while translations,
// pairs and case frames come from "go", which GetPrincipalFinePOS names.
TEST_P(CompiledFixture, ReferenceGivesTheReferencedTranslationsButItsOwnCode) {
    const ej::FinePOS_EX went = FirstFinePOS("went");
    ej::EntryRep_EX& rep = went.rep();
    EXPECT_EQ(rep.GetPOSCode(went.key()), 31);
    EXPECT_EQ(rep.GetFinePOSPValue(went.key()), -1);  // 65535 as a signed score
    const std::vector<ej::Paraphrase_EX> translations = All(went.GetParaphrases());
    ASSERT_EQ(translations.size(), 2u);
    EXPECT_EQ(Text(translations[0]), DictionaryFormToCode("行く", "VCik"));
    EXPECT_EQ(rep.GetPairs(went.key()), (std::vector<ej::FinePOSPair>{{20, 5}, {32, 7}}));
    EXPECT_EQ(All(went.GetCFs()).size(), 3u);

    const ej::FinePOS_EX principal = rep.GetPrincipalFinePOS(went.key());
    EXPECT_EQ(principal.GetEntry().GetText(), "go");
    EXPECT_TRUE(SameFinePOS(principal, FirstFinePOS("go")));
}

// Setters on the dictionary rep and the entry rep, and adding through a handle, all refuse with
// the same exception type.
TEST_P(CompiledFixture, EditsAreRefused) {
    using ReadOnly = ej::NotSupportedOnReadOnlyDictionary<ej::Dictionary_EX>;
    EXPECT_THROW(dictionary_.rep()->SetNumber(3), ReadOnly);
    EXPECT_THROW(dictionary_.rep()->AddEntry("new"), ReadOnly);
    const ej::FinePOS_EX go = FirstFinePOS("go");
    EXPECT_THROW(go.rep().SetPOSCode(go.key(), 1), ReadOnly);
    EXPECT_THROW(go.AddParaphrase(), ReadOnly);
    try {
        dictionary_.rep()->SetCategorySet({});
    } catch (const ReadOnly& refused) {
        // The exception carries the dictionary that refused.
        EXPECT_EQ(refused.GetDictionary(), dictionary_);
    }
    EXPECT_FALSE(dictionary_.rep()->IsModifiable());
}

// Walks the entries forwards to the end and takes one step back, then finds single entries by
// identity.
TEST_P(CompiledFixture, EntryWalksAndPositions) {
    ej::DictionaryRep_EX* rep = dictionary_.rep();
    std::vector<std::string> walked;
    auto it = rep->BeginEntries();
    EXPECT_TRUE(it.AtBegin());
    for (; !it.AtEnd(); it.Next()) walked.push_back(it.Current().GetText());
    // GetInterface finds an interface by name, and the cast gives its real type. The assertion
    // after it keeps a null result from being dereferenced.
    auto* info = dynamic_cast<ej::MiscelaneousDictionaryInfoInterface_*>(
        rep->GetInterface("MiscelaneousDictionaryInfoInterface"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(long(walked.size()), info->GetNumberOfEntries());
    EXPECT_EQ(info->GetFileSize(), long(std::filesystem::file_size(path_)));
    // The walk must stop at the same position EndEntries gives, and Prev from there must reach the
    // last entry.
    EXPECT_TRUE(it.SameAs(rep->EndEntries()));
    it.Prev();
    EXPECT_EQ(it.Current().GetText(), walked.back());

    const ej::Entry_EX school = Only("school");
    auto found = rep->FindEntry(school);
    ASSERT_FALSE(found.AtEnd());
    // Identity is compared, not the text: the position found must be that of the entry asked for.
    EXPECT_TRUE(IsSameEntryOf(found.Current(), school));
    EXPECT_FALSE(IsSameEntryOf(found.Current(), Only("good")));
}

TEST_P(CompiledFixture, NamedInterfaces) {
    ej::DictionaryRep_EX* rep = dictionary_.rep();
    // The combined interface exists in version 5.0 alone; the two after it exist in both.
    EXPECT_EQ(dictionary_.GetCannotBeginAndEndSentInterface() != nullptr, Is50());
    EXPECT_NE(dictionary_.GetCannotBeginSentInterface(), nullptr);
    EXPECT_NE(dictionary_.GetLowerCaseWordsInterface(), nullptr);
    // Asking twice must give the same object, since callers keep the pointer and its state.
    EXPECT_EQ(rep->GetInterface("DictionaryLearningInterface"),
              rep->GetInterface("DictionaryLearningInterface"));
    // Names must match exactly: a trailing blank, a different first letter with an added
    // underscore and an empty name all give null.
    for (const char* unknown : {"DictionaryLearningInterface ", "almightyIdiomInterface_", ""})
        EXPECT_EQ(rep->GetInterface(unknown), nullptr) << unknown;

    ej::GrammaticalFormWordsInterface_* forms = dictionary_.GetGrammaticalFormWordsInterface();
    ASSERT_NE(forms, nullptr);
    // The inflected forms are matched without regard to case, and the base form "go" is not among
    // them.
    EXPECT_TRUE(forms->Contains("WENT"));
    EXPECT_TRUE(forms->Contains("children"));
    EXPECT_FALSE(forms->Contains("go"));

    ej::AlmightyIdiomInterface_* idioms = dictionary_.GetAlmightyIdiomInterface();
    ASSERT_NE(idioms, nullptr);
    const ej::IdiomRecords* list = idioms->GetIdioms(0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[1].text, "by the way");
    EXPECT_EQ((*list)[1].punctuationPosition, 13u);
    EXPECT_EQ(idioms->GetIdioms(3)->size(), 1u);
    // An index outside the lists gives null, so a caller has to check before using the result.
    EXPECT_EQ(idioms->GetIdioms(8), nullptr);
    // A second request returns the same list object, not a new one.
    EXPECT_EQ(idioms->GetIdioms(0), list);
}

// Drops the fixture's own handle while an entry and a prefix iterator are still held. Both must go
// on reading, so each keeps the dictionary alive by itself.
TEST_P(CompiledFixture, EntriesKeepTheirDictionaryAlive) {
    ej::Entry_EX school = Only("school");
    auto prefix = dictionary_.rep()->LookupPrefix("go");
    dictionary_ = ej::Dictionary_EX();
    EXPECT_EQ(school.GetText(), "school");
    EXPECT_EQ(school.GetDictionary().GetNumber(), 7);
    EXPECT_EQ(prefix.Current().GetText(), "go");
}

// Learns weights, opens the dictionary anew and reads them back from the file, then resets one
// weight, then all of them, and finally detaches.
TEST_P(CompiledFixture, LearnedWeightsAreSavedAndReadBack) {
    const std::filesystem::path weights = dir_ / "Small - Weights.xml";
    auto learning = [](const ej::Dictionary_EX& dictionary) {
        auto* helper = dynamic_cast<ej::Dictionary_EX_70Compiled_LearningInterface_Helper*>(
            dictionary.GetLearningInterface(false));
        EXPECT_NE(helper, nullptr);
        return helper;
    };
    // With true the interface is handed out only once it is attached to a weights file; with false
    // it is given regardless, which is how Attach can be reached.
    EXPECT_EQ(dictionary_.GetLearningInterface(true), nullptr);  // not attached yet

    auto* interface = learning(dictionary_);
    interface->Attach(weights, dictionary_);
    ASSERT_EQ(dictionary_.GetLearningInterface(true), interface);
    const ej::FinePOS_EX go = FirstFinePOS("go");
    const std::vector<ej::Paraphrase_EX> goTranslations = All(go.GetParaphrases());
    const ej::FinePOS_EX good = FirstFinePOS("good");
    const ej::Paraphrase_EX disabled = good.GetParaphrases().Current();
    float weight = 0;
    EXPECT_FALSE(interface->GetWeight(go, goTranslations[0], weight));
    interface->Learn(go, goTranslations[0], 0.5f);
    // A small value checks that the text form in the file keeps enough decimals to read back as
    // the same float.
    interface->Learn(go, goTranslations[1], 0.0025f);
    interface->Learn(good, disabled, 0.75f);
    // Learning the same translation again replaces the value: -1 is expected below, not 0.75 or a
    // sum.
    interface->Learn(good, disabled, -1.0f);
    dictionary_ = ej::Dictionary_EX();  // the last share writes the file

    dictionary_ = Open(path_, GetParam());
    // The interface belongs to the opened dictionary, so it is fetched and attached again after
    // reopening.
    interface = learning(dictionary_);
    interface->Attach(weights, dictionary_);
    const std::vector<ej::Paraphrase_EX> reopened = All(FirstFinePOS("go").GetParaphrases());
    ASSERT_TRUE(interface->GetWeight(FirstFinePOS("go"), reopened[0], weight));
    EXPECT_EQ(weight, 0.5f);
    ASSERT_TRUE(interface->GetWeight(FirstFinePOS("go"), reopened[1], weight));
    EXPECT_EQ(weight, 0.0025f);
    ASSERT_TRUE(interface->GetWeight(FirstFinePOS("good"),
                                     FirstFinePOS("good").GetParaphrases().Current(), weight));
    EXPECT_EQ(weight, -1.0f);

    // Resetting one weight makes GetWeight answer false for it, as if it had never been learned;
    // ResetAll then does the same for the remaining one.
    interface->ResetWeight(FirstFinePOS("go"), reopened[0]);
    EXPECT_FALSE(interface->GetWeight(FirstFinePOS("go"), reopened[0], weight));
    interface->ResetAll();
    EXPECT_FALSE(interface->GetWeight(FirstFinePOS("go"), reopened[1], weight));
    // An empty path detaches the interface, which is inactive from then on.
    interface->Attach({});
    EXPECT_FALSE(interface->IsActive());
}

// Checks the three parts of the key that learned weights are stored under: the source text, the
// raised features and the translation's number as text.
TEST_P(CompiledFixture, KeysAreBuiltFromTheEntry) {
    const ej::FinePOS_EX go = FirstFinePOS("go");
    const ej::LearningKey key = MakeLearningKey(go, go.GetParaphrases().Current());
    // No attribute of "go" begins with a lower-case letter.
    EXPECT_EQ(key.SourceText, u"go");
    // The features are the name of symbol 31 and the first of the three attribute strings, "S_1",
    // joined by a slash and then raised.
    EXPECT_EQ(
        key.SourceFeatures,
        ej::RaiseSourceFeatures(Utf8ToUtf16(std::string(ej::GrammarSymbolName(31)) + "/S_1")));
    // The same 1001 that GetParaphraseValue returns for this translation, written in decimal.
    EXPECT_EQ(key.TranslationKey, u"1001");

    // A negative key number is written signed.
    const ej::FinePOS_EX frame = All(go.GetCFs()).at(1);
    const ej::LearningKey negative = MakeLearningKey(frame, frame.GetParaphrases().Current());
    EXPECT_EQ(negative.TranslationKey, u"-5");
}

// Reads a version 2.0 file whose features match nothing in the dictionary. The weight must still
// be found through source text "go" and translation key 1001, with the features of that
// translation in place of the stale ones.
TEST_P(CompiledFixture, OlderLearningFilesTakeTheFeaturesOfTheirTranslation) {
    const std::filesystem::path weights = dir_ / "Old - Weights.xml";
    const std::u16string text =
        u"<?xml version=\"1.0\"?>\r\n<DictionaryUserWeightsData version=\"2.0\">\r\n"
        u"<Entry><SourceText>go</SourceText><SourceFeatures>stale</SourceFeatures>"
        u"<TranslationKey>1001</TranslationKey><LearningWeight>0.250000</LearningWeight>"
        u"</Entry>\r\n</DictionaryUserWeightsData>\r\n";
    // FF FE is the byte order mark of little-endian UTF-16, so the loop writes the low byte of
    // each unit first: "g" becomes 67 00.
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    // The temporary stream closes the file at the end of the statement, before Attach reads it.
    std::ofstream(weights, std::ios::binary) << bytes;

    auto* interface = dynamic_cast<ej::Dictionary_EX_70Compiled_LearningInterface_Helper*>(
        dictionary_.GetLearningInterface(false));
    interface->Attach(weights, dictionary_);
    const ej::FinePOS_EX go = FirstFinePOS("go");
    float weight = 0;
    ASSERT_TRUE(interface->GetWeight(go, go.GetParaphrases().Current(), weight));
    // 0.25 has an exact binary form, so comparing for equality is sound.
    EXPECT_EQ(weight, 0.25f);
}

// Runs each CompiledFixture test once per version, those defined further down included, and names
// the runs V40 and V50.
INSTANTIATE_TEST_SUITE_P(Versions, CompiledFixture,
                         ::testing::Values(ej::CompiledDictVersion::V40,
                                           ej::CompiledDictVersion::V50),
                         [](const auto& info) {
                             return info.param == ej::CompiledDictVersion::V40 ? "V40" : "V50";
                         });

TEST(CompiledDictionaryModel, DamagedOrForeignFilesAreRefused) {
    TempDir dir;
    std::ofstream(dir / "foreign.sdej") << "not a dictionary";
    EXPECT_THROW(Open(dir / "foreign.sdej", ej::CompiledDictVersion::V50), ej::CorruptDictionary);
    // A sound 5.0 file must be refused as well when the 4.0 reader is asked to open it.
    EXPECT_THROW(Open(kDefaultDictionary, ej::CompiledDictVersion::V40), ej::CorruptDictionary);
}

// Looks up known words in the dictionary of the build, then checks that a walk over its entries
// and lookups by headword agree.
TEST(CompiledDictionaryModel, DefaultDictionaryThroughTheModel) {
    const ej::Dictionary_EX dictionary = Open(kDefaultDictionary, ej::CompiledDictVersion::V50);
    struct Word {
        const char* word;
        const char* category;
        const char* japaneseClass;
        const char* firstTranslation;
    } words[] = {
        {"school", "N", "N", "学校"},          {"Dog", "N", "N", "犬"},
        {"went", "VI01", "VCik", "行く"},      {"bought", "VT01", "VCw", "買う"},
        {"beautiful", "ADJ", "ADJ", "美しい"}, {"look for", "VT01", "VCs", "捜す"},
    };
    std::vector<ej::Dictionary_EX> members{dictionary};
    ej::Dictionary_EX composite;
    // The lookups go through a composite with a single member, but the entries must still name the
    // member as their dictionary.
    composite.InitComposite(members);
    for (const Word& w : words) {
        SCOPED_TRACE(w.word);
        const std::vector<ej::Entry_EX> entries = All(composite.Lookup(w.word, nullptr));
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].GetDictionary(), dictionary);
        bool found = false;
        for (const ej::FinePOS_EX& finePOS : All(entries[0].GetFinePOSes())) {
            // A word may have other parts of speech, so only those of the expected category are
            // compared; found fails the test when none is.
            if (Category(finePOS) != w.category) continue;
            found = true;
            const ej::Paraphrase_EX first = finePOS.GetParaphrases().Current();
            EXPECT_EQ(Text(first), DictionaryFormToCode(w.firstTranslation, w.japaneseClass));
        }
        EXPECT_TRUE(found);
    }

    // Every entry of the walk is found again by its headword.
    long count = 0;
    for (auto it = dictionary.rep()->BeginEntries(); !it.AtEnd(); it.Next(), ++count) {
        // Looks up one entry in 997 to keep the run short. count still goes up for every entry and
        // is compared with the reported total below.
        if (count % 997 != 0) continue;
        const ej::Entry_EX entry = it.Current();
        bool again = false;
        // The lookup may also give headwords that differ in case, so the loop searches for the
        // very entry the walk stood on.
        for (const ej::Entry_EX& same : All(dictionary.LookupString(entry.GetText()))) {
            if (!IsSameEntryOf(same, entry)) continue;
            again = true;
            // The text the lookup hands on (kept in the entry when short).
            EXPECT_STREQ(same.rep()->GetTextPointer(), entry.GetText().c_str());
        }
        EXPECT_TRUE(again) << entry.GetText();
    }
    auto* info = dynamic_cast<ej::MiscelaneousDictionaryInfoInterface_*>(
        dictionary.rep()->GetInterface("MiscelaneousDictionaryInfoInterface"));
    EXPECT_EQ(count, info->GetNumberOfEntries());

    // The prefix ends in a blank, so "look" itself and words such as "looking" must not appear.
    for (const std::string& text : Texts(dictionary.rep()->LookupPrefix("look ")))
        EXPECT_EQ(text.substr(0, 5), "look ");
    EXPECT_TRUE(dictionary.GetGrammaticalFormWordsInterface()->Contains("Went"));
}

// Four threads make 200 rounds over eight words each, 6400 lookups in all on one shared handle,
// and compare the results with counts taken beforehand on a single thread.
TEST(CompiledDictionaryModel, ThreadsLookUpInOneDictionaryAtOnce) {
    const ej::Dictionary_EX dictionary = Open(kDefaultDictionary, ej::CompiledDictVersion::V50);
    // Words that extend each other use the shared last-word cache.
    const std::vector<std::string> words = {"look",      "look for", "look after", "school",
                                            "schoolboy", "water",    "waterfall",  "go"};
    std::vector<std::size_t> expected;
    for (const std::string& word : words)
        expected.push_back(All(dictionary.LookupString(word)).size());
    std::vector<int> mismatches(4);
    std::vector<std::thread> threads;
    // Each thread writes its own element of mismatches, and the vector is read after the joins, so
    // the counters need no lock.
    for (std::size_t t = 0; t < mismatches.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round) {
                for (std::size_t i = 0; i < words.size(); ++i) {
                    // The start is shifted by the thread's number, so the threads tend to ask for
                    // different words at the same time and compete for the cache.
                    const std::size_t w = (i + t) % words.size();
                    const std::vector<ej::Entry_EX> found = All(dictionary.LookupString(words[w]));
                    bool right = found.size() == expected[w];
                    // Headwords are compared by length, which allows for a different case but
                    // catches an entry that belongs to another thread's longer or shorter word.
                    for (const ej::Entry_EX& entry : found)
                        right = right && entry.GetText().size() == words[w].size();
                    mismatches[t] += !right;
                }
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
    // Keeps the test from passing on counts that are all zero.
    EXPECT_GT(expected[0], 0u);
}

}  // namespace

namespace {

// Leaves the choice of version to the library, unlike Open, where the caller names it.
ej::Dictionary_EX OpenEitherVersion(const std::filesystem::path& path) {
    win32::UniqueFd fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) throw std::runtime_error("cannot open " + path.string());
    return OpenCompiledDictionary(std::move(fd), path.string());
}

}  // namespace

// Runs for both versions, so either kind of file must be recognised from its contents.
TEST_P(CompiledFixture, EitherVersionOpensWithoutBeingNamed) {
    const ej::Dictionary_EX opened = OpenEitherVersion(path_);
    EXPECT_EQ(Texts(opened.Lookup("GO", nullptr)), (std::vector<std::string>{"go", "Go"}));
}

// When neither reader accepts the file, the caller still gets CorruptDictionary, the same type as
// from a reader chosen by name.
TEST(CompiledDictionaryModel, AFileOfNeitherVersionEndsWithTheOlderReadersError) {
    TempDir dir;
    std::ofstream(dir / "foreign.sdej") << "not a dictionary";
    EXPECT_THROW(OpenEitherVersion(dir / "foreign.sdej"), ej::CorruptDictionary);
}

// Domain d - 1 is bit (d - 1) mod 32 of word (d - 1) div 32, at the ends of every word.
TEST(CompiledDictionaryModel, DomainSetsBecomeCategorySetsBitForBit) {
    // Bits here count from 0. Bit 40 lands in word 40 div 32 = 1 as bit 40 mod 32 = 8, and bit 70
    // in word 2 as bit 6. Bit 79 becomes bit 15 of the last word, which together with bit 64 gives
    // 0x00008001.
    const struct {
        std::vector<std::size_t> bits;
        std::array<std::uint32_t, 3> words;
    } cases[] = {
        {{}, {0, 0, 0}},
        {{0, 31}, {0x80000001u, 0, 0}},
        {{32, 63}, {0, 0x80000001u, 0}},
        {{64, 79}, {0, 0, 0x00008001u}},
        {{5, 40, 70}, {1u << 5, 1u << 8, 1u << 6}},
    };
    for (const auto& c : cases) {
        ej::DomainSet domains;
        for (std::size_t bit : c.bits) domains.set(bit);
        EXPECT_EQ(ej::ToCategorySet(domains).words, c.words) << domains.to_string();
    }
}
