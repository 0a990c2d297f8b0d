#include "engine-server/browsing/entry_helpers.h"

#include <fcntl.h>

#include <array>
#include <filesystem>
#include <optional>
#include <utility>

#include "ej-engine/dictionary/category_table.h"
#include "ej-engine/dictionary/inflected_forms.h"
#include "ej-engine/dictionary/ud_categories.h"
#include "ej-engine/dictionary/ud_entry.h"
#include "ej-engine/japanese-forms/conjugation_guess.h"
#include "engine-server/frame/dictionary_kinds.h"
#include "engine-server/frame/engine_data_folders.h"
#include "engine-server/frame/engine_file_helpers.h"
#include "platform/com/hresult_error.h"
#include "platform/win32/unique_fd.h"

namespace {

template <std::size_t N>
int Decode(const std::array<std::u16string_view, N>& names, std::u16string_view value, int first) {
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == value) return first + static_cast<int>(i);
    throw HResultError(E_INVALIDARG);
}

constexpr std::array<std::u16string_view, 7> kPartsOfSpeech{
    u"Adjective",           u"Adverb", u"Noun", u"Verb", u"Conjunction", u"Preposition",
    u"Prepositional Phrase"};
constexpr std::array<std::u16string_view, 10> kVerbSubTypes{u"AdvancedVerbSubtype_NotApplicable",
                                                            u"VT",
                                                            u"VT_prep",
                                                            u"VT_part",
                                                            u"VT_part_prep",
                                                            u"VI",
                                                            u"VI_prep",
                                                            u"VI_part",
                                                            u"VI_part_prep",
                                                            u"VReporting"};
constexpr std::array<std::u16string_view, 3> kPrepositionTypes{u"PrepositionType_NotApplicable",
                                                               u"Adjectivish", u"Adverbish"};
constexpr std::array<std::u16string_view, 3> kAdjectiveSubTypes{u"Adj_NotApplicable", u"Adj_plain",
                                                                u"Adj_prep"};

constexpr int kAdjective = 1;
constexpr int kVerb = 4;
constexpr int kPreposition = 6;

}  // namespace

EditorMenuKey DecodeEditorMenuKey(std::u16string_view pos, std::u16string_view verbSubType,
                                  std::u16string_view prepositionType,
                                  std::u16string_view adjSubtype, bool readAll) {
    EditorMenuKey key;
    key.partOfSpeech = Decode(kPartsOfSpeech, pos, 1);
    if (readAll || key.partOfSpeech == kVerb)
        key.verbSubType = Decode(kVerbSubTypes, verbSubType, 0);
    if (readAll || key.partOfSpeech == kPreposition)
        key.prepositionType = Decode(kPrepositionTypes, prepositionType, 0);
    if (readAll || key.partOfSpeech == kAdjective)
        key.adjectiveSubType = Decode(kAdjectiveSubTypes, adjSubtype, 0);
    return key;
}

NameList KanaPostpositionMenu(const EditorMenuKey& key) {
    static const NameList kListA{u"ga", u"no",   u"yori", u"made", u"he", u"de",
                                 u"to", u"kara", u"ni",   u"wo",   u""};
    static const NameList kListB{u"koto-nituite", u"koto-wo", u"to", u""};
    if (key.partOfSpeech == kVerb) {
        if (key.verbSubType == 9) return kListB;
        if (key.verbSubType == 5 || key.verbSubType == 7) return {};
        return kListA;
    }
    if (key.partOfSpeech == kAdjective && key.adjectiveSubType == 2) return kListA;
    return {};
}

int ExpectedPostpositionCount(const EditorMenuKey& key) {
    if (key.partOfSpeech == kVerb) {
        const int type = key.verbSubType;
        if (type == 2 || type == 4) return 2;
        if (type == 5 || type == 7 || type < 1 || type > 9) return 0;
        return 1;
    }
    if (key.partOfSpeech == kAdjective) return key.adjectiveSubType == 2 ? 1 : 0;
    return 0;
}

int InflectionCodeOf(std::u16string_view inflection) {
    static constexpr std::array<std::pair<std::u16string_view, int>, 14> kCodes{{
        {u"Adjective Base Form", 0},
        {u"Adverb Base Form", 1},
        {u"Singular", 2},
        {u"Plural", 3},
        {u"Infinitive", 4},
        {u"Past", 5},
        {u"3rd Person", 6},
        {u"Present Participle", 7},
        {u"Past Participle", 8},
        {u"Conjunction Base Form", 19},
        {u"Preposition Base Form", 21},
        {u"Prepositional Phrase Base Form", 22},
        {u"Adjective Comparitive", 23},
        {u"Adjective Superlative", 24},
    }};
    for (const auto& [name, code] : kCodes)
        if (name == inflection) return code;
    return 2;
}

namespace {

// The built-in system dictionary beside the program, else an empty one.
ej::Dictionary_EX MorphologyDictionary() {
    try {
        const std::filesystem::path path = SystemPathOf(EngineDataFolders().EngineProgramFolder()) /
                                           SystemPathOf(BuiltinSystemDictionaryFileName);
        win32::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        if (fd) return OpenCompiledDictionary(std::move(fd), path.string());
    } catch (...) {
        // the rules alone still inflect
    }
    ej::Dictionary_EX temporary;
    temporary.CreateTemporary();
    return temporary;
}

}  // namespace

std::u16string InflectEnglishWord(std::u16string_view word, std::u16string_view inflection) {
    if (word.empty()) return {};
    return ej::FromShiftJISOrAnsi(ej::CreateInflectedForm(
        ej::ToShiftJISOrAnsi(word), InflectionCodeOf(inflection), MorphologyDictionary()));
}

PartOfSpeechGuess GuessPartOfSpeech(std::u16string_view word) {
    std::optional<std::string> baseForm;
    const int classes = ej::GuessPOSClasses(ej::ToShiftJISOrAnsi(word), &baseForm);
    PartOfSpeechGuess guess;
    guess.baseForm = baseForm ? ej::FromShiftJISOrAnsi(*baseForm) : std::u16string();
    if (classes & ej::kAdjectiveBit)
        guess.partOfSpeech = u"Adjective";
    else if (classes & ej::kAdverbBit)
        guess.partOfSpeech = u"Adverb";
    else if ((classes & ej::kNounBit) || !(classes & ej::kVerbBit))
        guess.partOfSpeech = u"Noun";
    else
        guess.partOfSpeech = u"Verb";
    return guess;
}

JapanesePOSChoices JapanesePOSChoicesFor(const EditorMenuKey& key, std::u16string_view japanese) {
    const int wordClass = ej::FindUDCategoryWordClass(key.partOfSpeech, key.verbSubType,
                                                      key.prepositionType, key.adjectiveSubType);
    const ej::ConjugationGuess guess =
        ej::GuessConjugation(wordClass, ej::ToShiftJISOrAnsi(japanese));
    JapanesePOSChoices choices;
    if (guess.result == ej::kNoConjugationGuess) {
        choices.choice = eJPOSChoices_BADENDING;
    } else if (guess.result != 0) {
        choices.choice = eJPOSChoices_Other;
    } else if (guess.reportedValue == 0) {
        choices.choice = eJPOSChoices_NoQuery;
    } else {
        choices.choice = eJPOSChoices_OK;
        for (const std::string& text : guess.candidateTexts) {
            if (text.empty() || choices.texts.size() == ej::kMostGuessCandidates) break;
            choices.texts.push_back(ej::FromShiftJISOrAnsi(text));
        }
    }
    return choices;
}
