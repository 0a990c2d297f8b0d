#include "engine-server/browsing/entry_helpers.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/base/sjis_text.h"
#include "ej-engine/dictionary/category_table.h"
#include "ej-engine/dictionary/compiled_dictionary_rep.h"
#include "ej-engine/dictionary/inflected_forms.h"
#include "ej-engine/dictionary/ud_categories.h"
#include "ej-engine/dictionary/ud_entry.h"
#include "ej-engine/japanese-forms/conjugation_guess.h"
#include "engine-server/browsing/ud_entry_conversion.h"
#include "engine-server/frame/dictionary_kinds.h"
#include "engine-server/frame/dictionary_set.h"
#include "engine-server/frame/engine_data_folders.h"
#include "engine-server/frame/engine_file_helpers.h"
#include "platform/com/hresult_error.h"

// The word lists the default dictionary is made of (the build embeds them).
extern const unsigned char kWordNet_noun_exceptions[];
extern const std::size_t kWordNet_noun_exceptions_size;
extern const unsigned char kWordNet_verb_exceptions[];
extern const std::size_t kWordNet_verb_exceptions_size;
extern const unsigned char kWordNet_adj_exceptions[];
extern const std::size_t kWordNet_adj_exceptions_size;
extern const unsigned char kWordNet_adv_exceptions[];
extern const std::size_t kWordNet_adv_exceptions_size;
extern const unsigned char kUnchangedPlurals[];
extern const std::size_t kUnchangedPlurals_size;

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

enum class WordClass { None, Noun, Verb, Adjective, Adverb };

WordClass ClassOf(const ej::FinePOS_EX& finePOS) {
    const int code = finePOS.rep().GetPOSCode(finePOS.key());
    if (code < 0 || code >= ej::kMaxSymbolIndex) return WordClass::None;
    const std::string_view name = ej::GrammarSymbolName(code);
    if (name.starts_with("ADJ")) return WordClass::Adjective;
    if (name.starts_with("ADV")) return WordClass::Adverb;
    if (name.starts_with("N")) return WordClass::Noun;
    if (name.starts_with("V")) return WordClass::Verb;
    return WordClass::None;
}

// A reading of a word that is a form of another word: the dictionary keeps
// the irregular forms of WordNet's exception lists (went, children, happier)
// as readings that refer to their base word's reading.
struct BaseReading {
    std::string baseForm;
    WordClass wordClass = WordClass::None;
};

std::vector<BaseReading> BaseReadingsOf(const ej::Dictionary_EX& dictionary,
                                        const std::string& word) {
    std::vector<BaseReading> readings;
    for (auto entries = dictionary.LookupString(word); !entries.AtEnd(); entries.Next()) {
        const ej::Entry_EX entry = entries.Current();
        if (entry.GetText() != word) continue;
        for (auto it = entry.GetFinePOSes(); !it.AtEnd(); it.Next()) {
            const ej::FinePOS_EX form = it.Current();
            const ej::FinePOS_EX base = form.rep().GetPrincipalFinePOS(form.key());
            if (ej::SameFinePOS(base, form)) continue;
            std::string baseForm = base.GetEntry().GetText();
            if (baseForm == word) continue;
            readings.push_back({std::move(baseForm), ClassOf(base)});
        }
    }
    return readings;
}

// The classes of the word's own readings in the dictionary, as POSClassBits.
int OwnClassesOf(const ej::Dictionary_EX& dictionary, const std::string& word) {
    int classes = 0;
    for (auto entries = dictionary.LookupString(word); !entries.AtEnd(); entries.Next()) {
        const ej::Entry_EX entry = entries.Current();
        if (ej::LowerAscii(entry.GetText()) != word) continue;
        for (auto it = entry.GetFinePOSes(); !it.AtEnd(); it.Next()) {
            const ej::FinePOS_EX reading = it.Current();
            if (!ej::SameFinePOS(reading.rep().GetPrincipalFinePOS(reading.key()), reading))
                continue;
            switch (ClassOf(reading)) {
                case WordClass::Adjective:
                    classes |= ej::kAdjectiveBit;
                    break;
                case WordClass::Adverb:
                    classes |= ej::kAdverbBit;
                    break;
                case WordClass::Noun:
                    classes |= ej::kNounBit;
                    break;
                case WordClass::Verb:
                    classes |= ej::kVerbBit;
                    break;
                case WordClass::None:
                    break;
            }
        }
    }
    return classes;
}

// What a form's reading says it is: the first letter of its first feature
// string names a verb's form (P present, S third person, C past and past
// participle, a G third for the -ing form) and a noun's number (P plural).
enum class FormKind { Other, Present, ThirdPerson, Past, Gerund, Plural, Comparative, Superlative };

FormKind KindOf(const ej::FinePOS_EX& form, WordClass wordClass, const std::string& text) {
    // The superlatives end in st (best, worst, biggest), the comparatives not
    // (better, worse, bigger).
    if (wordClass == WordClass::Adjective || wordClass == WordClass::Adverb)
        return text.ends_with("st") ? FormKind::Superlative : FormKind::Comparative;
    ej::FeatureStrings features;
    form.rep().GetFeatureStrings(features, form.key());
    const std::string& first = features[0];
    if (first.empty()) return FormKind::Other;
    if (wordClass == WordClass::Noun) return first[0] == 'P' ? FormKind::Plural : FormKind::Other;
    if (wordClass != WordClass::Verb) return FormKind::Other;
    if (first.size() > 2 && first[2] == 'G') return FormKind::Gerund;
    switch (first[0]) {
        case 'P':
            return FormKind::Present;
        case 'S':
            return FormKind::ThirdPerson;
        case 'C':
            return FormKind::Past;
        default:
            return FormKind::Other;
    }
}

// A spelling with an apostrophe (ski'd) is a variant; the plain one comes first.
int RankOfSpelling(const std::string& form, int rank) {
    return form.find('\'') != std::string::npos ? 3 : rank;
}

// The lines of an embedded word list, each cut at white space; underscores
// stand for spaces. Lines of other letters than ASCII ones are left out.
std::vector<std::vector<std::string>> WordListLines(const unsigned char* bytes, std::size_t size) {
    std::vector<std::vector<std::string>> lines;
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (std::any_of(line.begin(), line.end(),
                        [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            continue;
        std::vector<std::string> fields;
        for (std::size_t i = 0; i < line.size();) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
            std::size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
            if (j > i) {
                std::string field(line.substr(i, j - i));
                std::replace(field.begin(), field.end(), '_', ' ');
                fields.push_back(std::move(field));
            }
            i = j;
        }
        if (!fields.empty()) lines.push_back(std::move(fields));
    }
    return lines;
}

// Those forms the other way round, for every reading of the dictionary that
// refers to its base word's (WordNet's irregular forms among them: women,
// worse, went), with what each reading says it is: read once, on the first
// inflection asked for. The dictionary also reads the forms the rules would
// make of an irregular word (goed, taked, badest); the irregular one comes
// first: a word of its list of grammatical-form words, else one that is not
// the base word with an ending.
class ListedForms {
  public:
    explicit ListedForms(const ej::Dictionary_EX& dictionary) {
        if (dictionary.IsNull()) return;
        auto* compiled = dynamic_cast<ej::CompiledDictionaryRep*>(dictionary.rep());
        for (auto entries = dictionary.rep()->BeginEntries(); !entries.AtEnd(); entries.Next()) {
            const ej::Entry_EX entry = entries.Current();
            const std::string form = entry.GetText();
            for (auto it = entry.GetFinePOSes(); !it.AtEnd(); it.Next()) {
                const ej::FinePOS_EX reading = it.Current();
                const ej::FinePOS_EX base = reading.rep().GetPrincipalFinePOS(reading.key());
                // A past spelled as its base (set, cut) is a reading of its own.
                if (ej::SameFinePOS(base, reading)) continue;
                const WordClass wordClass = ClassOf(base);
                if (wordClass == WordClass::None) continue;
                const std::string baseForm = base.GetEntry().GetText();
                const FormKind kind = KindOf(reading, wordClass, form);
                const bool ending = form.starts_with(baseForm);
                // A plural that only spells the s ending otherwise (busses) is
                // no irregular one.
                const bool irregular = compiled && compiled->File().IsGrammaticalFormWord(form) &&
                                       !(kind == FormKind::Plural && ending && form.ends_with('s'));
                const Listed listed{form, kind,
                                    RankOfSpelling(form, irregular ? 0
                                                         : ending  ? 2
                                                                   : 1)};
                std::vector<Listed>& forms = forms_[{baseForm, wordClass}];
                if (std::find(forms.begin(), forms.end(), listed) == forms.end())
                    forms.push_back(listed);
            }
        }
        FillFromWordLists();
        for (auto& [base, forms] : forms_)
            std::stable_sort(forms.begin(), forms.end(),
                             [](const Listed& a, const Listed& b) { return a.rank < b.rank; });
    }

    // The listed form of a base word for an inflection code, or none.
    std::optional<std::string> FormOf(const std::string& base, int code) const {
        const auto ending = [](const std::string& text, std::string_view end) {
            return text.size() > end.size() && text.ends_with(end);
        };
        const auto first = [&](WordClass wordClass, auto take) -> std::optional<std::string> {
            auto found = forms_.find({base, wordClass});
            if (found == forms_.end()) return std::nullopt;
            for (const Listed& form : found->second)
                if (take(form)) return form.text;
            return std::nullopt;
        };
        const auto of = [](FormKind kind) {
            return [kind](const Listed& form) { return form.kind == kind; };
        };
        switch (code) {
            case ej::kPlural:
                return first(WordClass::Noun, of(FormKind::Plural));
            case ej::kThirdPerson:
                return first(WordClass::Verb, of(FormKind::ThirdPerson));
            case ej::kPresentParticiple:
                return first(WordClass::Verb, of(FormKind::Gerund));
            case ej::kPast:
            case ej::kPastParticiple: {
                // A reading serves as past and participle both; of two the
                // participle ends in n but not in an (gone, taken, been, begun;
                // began is a past), or has u where the past has a (swum, sung).
                // Only the most irregular forms count (won, not winned).
                int best = 3;
                std::vector<std::string> pasts;
                if (auto found = forms_.find({base, WordClass::Verb}); found != forms_.end())
                    for (const Listed& form : found->second)
                        if (form.kind == FormKind::Past && form.rank <= best) {
                            if (form.rank < best) pasts.clear();
                            best = form.rank;
                            pasts.push_back(form.text);
                        }
                const auto ablaut = [&](const std::string& text) {
                    return std::any_of(pasts.begin(), pasts.end(), [&](const std::string& other) {
                        if (other.size() != text.size() || other == text) return false;
                        for (std::size_t i = 0; i < text.size(); ++i)
                            if (text[i] != other[i])
                                return text[i] == 'u' && other[i] == 'a' &&
                                       text.compare(i + 1, std::string::npos, other, i + 1) == 0;
                        return false;
                    });
                };
                const auto participle = [&](const Listed& form) {
                    return form.kind == FormKind::Past && form.rank == best &&
                           ((ending(form.text, "n") && !ending(form.text, "an")) ||
                            ending(form.text, "ne") || ablaut(form.text));
                };
                const auto plain = [&](const Listed& form) {
                    return form.kind == FormKind::Past && form.rank == best && !participle(form);
                };
                if (code == ej::kPast)
                    if (auto form = first(WordClass::Verb, plain)) return form;
                if (code == ej::kPastParticiple)
                    if (auto form = first(WordClass::Verb, participle)) return form;
                return first(WordClass::Verb, of(FormKind::Past));
            }
            // An adjective's, else an adverb's (far: farther); a superlative
            // no list gives is made of its comparative (farthest).
            case kComparative:
            case kSuperlative: {
                // Of the two the better ranked, the adjective's first.
                const auto compared = [&](FormKind kind) -> const Listed* {
                    const Listed* best = nullptr;
                    for (WordClass wordClass : {WordClass::Adjective, WordClass::Adverb}) {
                        auto found = forms_.find({base, wordClass});
                        if (found == forms_.end()) continue;
                        for (const Listed& form : found->second)
                            if (form.kind == kind) {
                                if (!best || form.rank < best->rank) best = &form;
                                break;
                            }
                    }
                    return best;
                };
                const Listed* comparative = compared(FormKind::Comparative);
                if (code == kComparative)
                    return comparative ? std::optional(comparative->text) : std::nullopt;
                // An irregular comparative in er outranks a superlative by the
                // rules (farther: farthest, not farest).
                const Listed* superlative = compared(FormKind::Superlative);
                if (comparative && comparative->rank < 2 && ending(comparative->text, "er") &&
                    (!superlative || superlative->rank > comparative->rank))
                    return comparative->text.substr(0, comparative->text.size() - 2) + "est";
                return superlative ? std::optional(superlative->text) : std::nullopt;
            }
            default:
                return std::nullopt;
        }
    }

    // Whether a noun is its own plural (sheep, data).
    bool IsOwnPlural(const std::string& noun) const { return ownPlurals_.contains(noun); }
    // The base words the lists name for a form (picnicked: picnic).
    std::vector<BaseReading> ListedBasesOf(const std::string& form) const {
        auto found = listedBases_.find(form);
        return found == listedBases_.end() ? std::vector<BaseReading>() : found->second;
    }

    static constexpr int kComparative = 23;
    static constexpr int kSuperlative = 24;

  private:
    struct Listed {
        std::string text;
        FormKind kind;
        int rank;  // the order of preference
        bool operator==(const Listed&) const = default;
    };
    // The forms of WordNet's exception lists for the words the dictionary
    // links none of that kind to (picnic: picnicked; far: farther); they
    // come after the dictionary's irregular forms and before its regular ones.
    void FillFromWordLists() {
        struct ExceptionList {
            const unsigned char* bytes;
            const std::size_t& size;
            WordClass wordClass;
        };
        const ExceptionList lists[] = {
            {kWordNet_noun_exceptions, kWordNet_noun_exceptions_size, WordClass::Noun},
            {kWordNet_verb_exceptions, kWordNet_verb_exceptions_size, WordClass::Verb},
            {kWordNet_adj_exceptions, kWordNet_adj_exceptions_size, WordClass::Adjective},
            {kWordNet_adv_exceptions, kWordNet_adv_exceptions_size, WordClass::Adverb}};
        std::map<std::pair<std::string, WordClass>, std::vector<Listed>> listed;
        for (const ExceptionList& list : lists)
            for (const std::vector<std::string>& fields : WordListLines(list.bytes, list.size))
                for (std::size_t i = 1; i < fields.size(); ++i) {
                    const std::string& form = fields[0];
                    const std::string& base = fields[i];
                    if (form == base) continue;
                    listedBases_[form].push_back({base, list.wordClass});
                    listed[{base, list.wordClass}].push_back(
                        {form, ListedKind(form, base, list.wordClass), RankOfSpelling(form, 1)});
                }
        for (auto& [key, candidates] : listed) {
            std::vector<Listed>& forms = forms_[key];
            const std::vector<Listed> linked = forms;
            // The dictionary links an adjective's comparison by the rules too
            // (farer, weller): the lists' forms go before those.
            const bool compared =
                key.second == WordClass::Adjective || key.second == WordClass::Adverb;
            for (const Listed& candidate : candidates)
                if (std::none_of(linked.begin(), linked.end(),
                                 [&](const Listed& form) {
                                     return form.kind == candidate.kind &&
                                            (!compared || form.rank < 2);
                                 }) &&
                    std::none_of(forms.begin(), forms.end(), [&](const Listed& form) {
                        return form.text == candidate.text && form.kind == candidate.kind;
                    }))
                    forms.push_back(candidate);
        }
        for (const std::vector<std::string>& fields :
             WordListLines(kUnchangedPlurals, kUnchangedPlurals_size))
            if (fields.size() == 1) ownPlurals_.insert(fields[0]);
    }

    // What a listed form is, by its spelling.
    static FormKind ListedKind(const std::string& form, const std::string& base,
                               WordClass wordClass) {
        switch (wordClass) {
            case WordClass::Noun:
                return FormKind::Plural;
            case WordClass::Verb:
                if (form.ends_with("ing") && !base.ends_with("ing")) return FormKind::Gerund;
                return form == ej::RuleInflect(base, ej::kThirdPerson) ? FormKind::ThirdPerson
                                                                       : FormKind::Past;
            default:
                return form.ends_with("st") ? FormKind::Superlative : FormKind::Comparative;
        }
    }

    std::map<std::pair<std::string, WordClass>, std::vector<Listed>> forms_;
    std::set<std::string> ownPlurals_;
    std::map<std::string, std::vector<BaseReading>> listedBases_;
};

// The built-in system dictionary beside the program with the forms it lists,
// opened once for each folder it is found in; without one, an empty
// dictionary and no forms (the rules alone still inflect).
struct Morphology {
    explicit Morphology(ej::Dictionary_EX opened)
        : dictionary(std::move(opened)), forms(dictionary) {}
    ej::Dictionary_EX dictionary;
    ListedForms forms;
};

std::shared_ptr<const Morphology> MorphologyOfTheProgram() {
    static std::mutex lock;
    static std::map<std::filesystem::path, std::shared_ptr<const Morphology>> opened;
    try {
        const EngineDataFolders folders;
        const std::filesystem::path path = SystemPathOf(folders.EngineProgramFolder()) /
                                           SystemPathOf(BuiltinSystemDictionaryFileName);
        std::lock_guard guard(lock);
        if (auto found = opened.find(path); found != opened.end()) return found->second;
        // The engine's own open of its system dictionary; the helpers learn nothing.
        auto morphology =
            std::make_shared<const Morphology>(OpenSystemDictionaryWithLearning(folders, u""));
        opened.emplace(path, morphology);
        return morphology;
    } catch (...) {
        // the rules alone still inflect
    }
    ej::Dictionary_EX temporary;
    temporary.CreateTemporary();
    return std::make_shared<const Morphology>(std::move(temporary));
}

bool IsVowel(char c) { return std::string_view("aeiou").find(c) != std::string_view::npos; }

// The comparison of an adjective by ending: words of one syllable (big,
// bigger; nice, nicer) and of two ending in y (happy, happier); longer
// words take "more" and "most".
std::optional<std::string> ComparedByEnding(const std::string& word, int code) {
    if (word.empty() || word.find(' ') != std::string::npos) return std::nullopt;
    for (char c : word)
        if (!ej::IsAsciiLower(static_cast<unsigned char>(c))) return std::nullopt;
    int syllables = 0;
    for (std::size_t i = 0; i < word.size(); ++i)
        if ((IsVowel(word[i]) || (word[i] == 'y' && i > 0)) &&
            (i == 0 || !(IsVowel(word[i - 1]) || word[i - 1] == 'y')))
            ++syllables;
    if (word.size() > 1 && word.back() == 'e' && syllables > 1 && !IsVowel(word[word.size() - 2]))
        --syllables;  // the silent e of "nice"
    const bool endsInY = word.size() > 1 && word.back() == 'y' && !IsVowel(word[word.size() - 2]);
    if (syllables > 2 || (syllables == 2 && !endsInY)) return std::nullopt;
    const std::string ending = code == ListedForms::kComparative ? "er" : "est";
    if (endsInY) return word.substr(0, word.size() - 1) + "i" + ending;
    if (word.back() == 'e') return word + ending.substr(1);
    // One vowel before one final consonant doubles it (big, bigger; hot, hottest).
    const std::size_t n = word.size();
    if (n >= 3 && !IsVowel(word[n - 1]) && IsVowel(word[n - 2]) && !IsVowel(word[n - 3]) &&
        std::string_view("wxy").find(word[n - 1]) == std::string_view::npos)
        return word + word.back() + ending;
    return word + ending;
}

// The listed form of the first word (look up: looked up), in the case of the
// word's first letter.
std::optional<std::string> ListedFormOfText(const ListedForms& forms, const std::string& text,
                                            int code) {
    const bool firstWordOnly = code >= 4 && code <= 18;
    const std::size_t space = firstWordOnly ? text.find(' ') : std::string::npos;
    const std::string head = text.substr(0, space);
    if (head.empty()) return std::nullopt;
    std::string lowered = ej::LowerAscii(head);
    const bool capital = ej::IsAsciiUpper(static_cast<unsigned char>(head[0]));
    std::optional<std::string> form = forms.FormOf(lowered, code);
    if (!form && (code == ListedForms::kComparative || code == ListedForms::kSuperlative) &&
        lowered == head)
        form = ComparedByEnding(lowered, code);
    if (!form) return std::nullopt;
    if (capital) (*form)[0] = static_cast<char>((*form)[0] - ('a' - 'A'));
    return *form + (space == std::string::npos ? std::string() : text.substr(space));
}

}  // namespace

std::u16string InflectEnglishWord(std::u16string_view word, std::u16string_view inflection) {
    if (word.empty()) return {};
    if (!EngineCanReadText(word)) throw HResultError(E_INVALIDARG);
    const std::string narrow = ej::ToShiftJISOrAnsi(word);
    const int code = InflectionCodeOf(inflection);
    const std::shared_ptr<const Morphology> morphology = MorphologyOfTheProgram();
    const ej::Dictionary_EX& dictionary = morphology->dictionary;
    // A noun that is its own plural keeps its spelling (sheep, black sheep).
    if (code == ej::kPlural) {
        const std::string lowered = ej::LowerAscii(narrow);
        const std::size_t space = lowered.rfind(' ');
        if (morphology->forms.IsOwnPlural(lowered) ||
            (space != std::string::npos &&
             morphology->forms.IsOwnPlural(lowered.substr(space + 1))))
            return std::u16string(word);
    }
    // The dictionary's own forms first, then the irregular ones it lists, then
    // the rules; a spelling with an apostrophe (ski'd) is the lists' last.
    const std::string proposal = ej::ProposeInflectedForm(narrow, code, dictionary);
    if (proposal.empty() || proposal.find('\'') != std::string::npos) {
        if (std::optional<std::string> listed = ListedFormOfText(morphology->forms, narrow, code))
            return ej::FromShiftJISOrAnsi(*listed);
        // A verb's phrase whose first word has a form of the dictionary's own
        // (set up: set up, not setted up).
        const std::size_t space = narrow.find(' ');
        const bool firstWordOnly = code >= 4 && code <= 18;
        if (firstWordOnly && space != std::string::npos && space > 0) {
            const std::string head = narrow.substr(0, space);
            if (!ej::ProposeInflectedForm(head, code, dictionary).empty())
                return ej::FromShiftJISOrAnsi(ej::CreateInflectedForm(head, code, dictionary) +
                                              narrow.substr(space));
        }
    }
    return ej::FromShiftJISOrAnsi(ej::CreateInflectedForm(narrow, code, dictionary));
}

PartOfSpeechGuess GuessPartOfSpeech(std::u16string_view word) {
    if (!EngineCanReadText(word)) throw HResultError(E_INVALIDARG);
    const std::string narrow = ej::ToShiftJISOrAnsi(word);
    const std::shared_ptr<const Morphology> morphology = MorphologyOfTheProgram();
    const ej::Dictionary_EX& dictionary = morphology->dictionary;
    PartOfSpeechGuess guess;
    // A form the dictionary lists names its base word itself (went: go), else
    // one of the lists it is made of (picnicked: picnic).
    const std::string lowered = ej::LowerAscii(narrow);
    std::vector<BaseReading> readings = BaseReadingsOf(dictionary, lowered);
    if (readings.empty()) readings = morphology->forms.ListedBasesOf(lowered);
    for (const BaseReading& reading : readings) {
        static const std::pair<WordClass, std::u16string_view> kNames[] = {
            {WordClass::Adjective, u"Adjective"},
            {WordClass::Adverb, u"Adverb"},
            {WordClass::Noun, u"Noun"},
            {WordClass::Verb, u"Verb"}};
        for (const auto& [wordClass, name] : kNames)
            if (reading.wordClass == wordClass && guess.partOfSpeech.empty()) {
                guess.partOfSpeech = name;
                guess.baseForm = ej::FromShiftJISOrAnsi(reading.baseForm);
            }
    }
    if (!guess.partOfSpeech.empty()) return guess;
    std::optional<std::string> baseForm;
    int classes = ej::GuessPOSClasses(narrow, &baseForm);
    // The ending says -ic is an adjective; the dictionary knows picnic as a noun only.
    if (const int own = baseForm ? 0 : OwnClassesOf(dictionary, lowered))
        classes = (classes & own) ? classes & own : own;
    // The rules cut an ending and leave a doubled consonant (running: runn);
    // the word the dictionary knows has one.
    if (baseForm && baseForm->size() > 2 && baseForm->back() == (*baseForm)[baseForm->size() - 2] &&
        !IsVowel(baseForm->back()) && dictionary.LookupString(*baseForm).AtEnd()) {
        const std::string single = baseForm->substr(0, baseForm->size() - 1);
        if (!dictionary.LookupString(single).AtEnd()) baseForm = single;
    }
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
