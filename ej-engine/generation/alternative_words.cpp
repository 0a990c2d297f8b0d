/*
 * Collects the translations that may replace the current word of a translated text, reports them
 * in order, and later inflects, learns or disables a chosen one. The constructor does the
 * collecting: it analyses the current word into its base form, looks the source word up, makes a
 * record of each usable translation and runs the ordering steps before it reports. Records, source
 * forms and word forms stay in the object for the later calls, and WordPairMatches adds word forms
 * that InflectChoice passes on. Learning and disabling act on the entry that a rewritten copy came
 * from, not on the copy.
 */
#include "ej-engine/generation/alternative_words.h"

#include <algorithm>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/base/sjis_text.h"
#include "ej-engine/dictionary/ud_categories.h"
#include "ej-engine/generation/alternative_order.h"
#include "ej-engine/japanese-forms/inflect_by_class.h"
#include "ej-engine/japanese-forms/internal_code.h"
#include "ej-engine/japanese-forms/japanese_code.h"
#include "ej-engine/parse/category_classes.h"
#include "ej-engine/parse/parse_scorer.h"
#include "platform/win32/simple_file_lock.h"

namespace ej {
namespace {

// Stored as a learning weight to mark a disabled translation and compared for exact equality, so
// writer and reader must share this constant.
constexpr float kDisabledWeight = -1.0f;
// With this class code in the current word's POS word, no alternatives are collected.
constexpr int kSuppressClass = 2;

// The class kind of bits 0-7 of a POS word.
int ClassKindOfPOSWord(std::uint16_t posWord) { return ClassKindOfCode(posWord & kClassCodeBits); }

std::uint32_t UsageOf(const FinePOS_EX& finePOS) {
    // Only the low three bits count: a small code of 10 has 2 there and gives 1.
    switch (finePOS.rep().GetFinePOSSmallCode(finePOS.key()) & 7) {
        case 2:
            return 1;
        case 5:
            return 2;
        default:
            return 0;
    }
}

// Attached words go with the headword only when they begin with a small letter.
bool IsAttachedWord(const std::string& word) {
    return !word.empty() && IsAsciiLower(static_cast<unsigned char>(word[0]));
}

}  // namespace

int POSCategoryOfTag(std::uint32_t tagCode) {
    // The argument is a tag code, which LookupPOSTagIndex turns into the index that
    // BroadWordClassOf works on. A code without a name is answered with -1 before that lookup.
    if (POSTagName(static_cast<int>(tagCode))[0] == '\0') return -1;
    return BroadWordClassOf(
        static_cast<std::uint32_t>(LookupPOSTagIndex(static_cast<int>(tagCode))));
}

bool SameTranslation(const AlternativeHandlePair& a, const AlternativeHandlePair& b) {
    return IsSameEntryOf(a.paraphrase.GetEntry(), b.paraphrase.GetEntry()) &&
           a.paraphrase.key() == b.paraphrase.key() && SameFinePOS(a.finePOS, b.finePOS);
}

std::string_view AlternativeRecord::AttachedText() const {
    if (!HasAttachedWords()) return {};
    // headwordSpan counts the headword and the blank after it: for "look up" it is 5 and the
    // result is "up". The minimum keeps substr from throwing. The view points into english, so it
    // holds only while that string is unchanged and stays in place.
    return std::string_view(english).substr(std::min<std::size_t>(headwordSpan, english.size()));
}

std::uint16_t AlternativeRecord::DictionaryNumber() const {
    return handle.paraphrase.GetEntry().GetDictionary().GetNumber();
}

bool FirstLettersAgree(char a, char b) {
    const auto x = static_cast<unsigned char>(a), y = static_cast<unsigned char>(b);
    // To disagree takes a capital on one side and a small letter on the other. The letters
    // themselves do not matter: A agrees with B, and a digit agrees with either case.
    return !((IsAsciiUpper(x) && IsAsciiLower(y)) || (IsAsciiLower(x) && IsAsciiUpper(y)));
}

std::string NormalizeBlanks(std::string_view text) {
    std::string out;
    // A blank at either end is kept as one space: two blanks, "a", a tab and "b" become " a b".
    bool inBlank = false;
    for (const char c : text) {
        if (IsAsciiSpace(static_cast<unsigned char>(c))) {
            if (!inBlank) out += ' ';
            inBlank = true;
        } else {
            out += c;
            inBlank = false;
        }
    }
    return out;
}

SourceFormDescriptor DescribeSourceForm(std::uint32_t posTag, const FeatureStrings& attached) {
    SourceFormDescriptor d;
    const std::string& t = attached[0];
    switch (BroadWordClassOf(posTag)) {
        case 27:
            d.kind = 3;
            d.first = t.starts_with('P') ? 1 : 0;
            break;
        case 28: {
            d.kind = 4;
            if (t.size() < 3 || t[2] == 'I') {
                d.first = 0;
            } else if (t[2] == 'G') {
                d.first = 4;
            } else if (t[1] == '1') {
                d.first = 3;
            } else if (t.size() > 3 && t[3] == 'D' && t[1] != '2') {
                d.first = 2;
            } else {
                d.first = 1;
            }
            // Stays 5 unless a row of the table bears the category's name; rows without a name are
            // passed over.
            d.second = 5;
            const std::string_view name = CategoryName(posTag);
            for (const UDCategory& row : UDCategoryTable()) {
                if (row.name && name == row.name) {
                    d.second = static_cast<std::uint32_t>(row.spec.verbSubType);
                    break;
                }
            }
            break;
        }
        case 29:
            d.kind = 1;
            d.fourth = 1;
            break;
        case 31:
            d.kind = 7;
            break;
        case 32:
            d.kind = 2;
            break;
        case 33:
            if (attached[1].size() > 3 && attached[1][3] == '1') {
                d.kind = 6;
                d.third = 1;
            } else if (attached[1].size() > 4 && attached[1][4] == '1') {
                d.kind = 6;
                d.third = 2;
            }
            break;
        case 34:
            d.kind = 5;
            break;
        default:
            break;
    }
    return d;
}

std::optional<AlternativeHandlePair> FindLearningCounterpart(const Dictionary_EX& composite,
                                                             const AlternativeHandlePair& pair) {
    const Entry_EX own = pair.paraphrase.GetEntry();
    const Entry_EX source = composite.GetSourceEntry(own);
    // Without a source entry there is no learning data to reach; callers then take the translation
    // as enabled and leave it unlearnt.
    if (source.IsNull()) return std::nullopt;
    if (IsSameEntryOf(source, own)) return pair;
    // A rewritten entry is a copy: its translation is found by identifier.
    const std::uint32_t id = pair.paraphrase.rep().GetParaphraseValue(pair.paraphrase.key());
    for (auto f = source.GetFinePOSes(); !f.AtEnd(); f.Next()) {
        const FinePOS_EX finePOS = f.Current();
        for (auto p = finePOS.GetParaphrases(); !p.AtEnd(); p.Next()) {
            const Paraphrase_EX paraphrase = p.Current();
            if (paraphrase.rep().GetParaphraseValue(paraphrase.key()) == id)
                return AlternativeHandlePair{paraphrase, finePOS};
        }
    }
    return std::nullopt;
}

namespace {

DictionaryLearningInterface_* LearningOf(const AlternativeHandlePair& pair) {
    return pair.paraphrase.GetEntry().GetDictionary().GetLearningInterface(false);
}

}  // namespace

bool IsTranslationDisabled(const Dictionary_EX& composite, const AlternativeHandlePair& pair) {
    const auto counterpart = FindLearningCounterpart(composite, pair);
    if (!counterpart) return false;
    DictionaryLearningInterface_* learning = LearningOf(*counterpart);
    float weight = 0.0f;
    // A missing counterpart, learning interface or weight counts as enabled, and weight is
    // compared only after GetWeight has succeeded.
    return learning && learning->GetWeight(counterpart->finePOS, counterpart->paraphrase, weight) &&
           weight == kDisabledWeight;
}

AlternativeWordList::AlternativeWordList(std::string_view sourceText,
                                         std::string_view currentWordText,
                                         const TargetWordRecord& currentRecord,
                                         const DictionarySetup& setup,
                                         const AlternativeReport& report) {
    dictionaries_.InitRewritingComposite(setup.dictionaries);
    switch (setup.alphanumericWidthOption) {
        case 0:
            forms_.alphanumericWidthMode = kFullWidth;
            break;
        case 1:
            forms_.alphanumericWidthMode = kHalfWidth;
            break;
        default:
            forms_.alphanumericWidthMode = kWidthUnchanged;
    }
    const std::string source = NormalizeBlanks(sourceText);
    // The source word must be the first source form, because WordPairMatches takes its first
    // letter for the case test.
    sourceForms_.push_back(source);

    // For a POS word of 0 the two kinds can differ: the word's analysis gets -1, while
    // currentTableKind_ keeps the table's answer, which ClassKindAgrees compares with the same
    // function's result for other words.
    currentTableKind_ = ClassKindOfPOSWord(currentRecord.targetPOS);
    currentClassKind_ = currentRecord.targetPOS == 0 ? -1 : currentTableKind_;
    sourceCategory_ = POSCategoryOfTag(currentRecord.sourcePOS);

    CurrentWordForm current;
    current.text = std::string(currentWordText);
    // Fills currentBaseForm_ and the trailing text while finding the form index.
    // FindCurrentAlternative needs the base form, so this has to run before the ordering steps.
    current.formIndex = static_cast<std::int16_t>(
        AnalyzeInflectedWord(currentBaseForm_, current.trailing, currentWordText, currentRecord,
                             currentClassKind_, copula_));
    current.posWord = currentRecord.targetPOS;
    current.stemLength = currentRecord.dictionaryWordLength;
    forms_.currentWordForms.push_back(current);

    // For the suppressed class the list stays empty, and the steps below find no current record
    // and report nothing. The source form and the word form are already set, so WordPairMatches
    // still works.
    if ((currentRecord.targetPOS & kClassCodeBits) != kSuppressClass) {
        // Switched on before the lookup, because FindLearningCounterpart asks for the source
        // entries of what is looked up here.
        dictionaries_.SetRememberSourceEntries(true);
        for (auto e = dictionaries_.LookupString(source); !e.AtEnd(); e.Next()) {
            for (auto f = e.Current().GetFinePOSes(); !f.AtEnd(); f.Next())
                CollectAlternatives(f.Current());
        }
    }

    // Up to the sort no record changes its place, so currentIndex and the indexes in groups hold
    // through all these steps. Merging comes first so that the current record is chosen among the
    // survivors.
    MergeDuplicateAlternatives(alternatives_);
    const std::optional<std::size_t> currentIndex =
        FindCurrentAlternative(alternatives_, currentBaseForm_, currentRecord.sourcePOS);
    const AlternativeGroups groups = CollectAlternativeGroups(currentIndex, alternatives_);
    CollectSourceForms(sourceForms_, groups, alternatives_);
    DropUnfittingAlternatives(groups, alternatives_);
    ResolveSameTextAlternatives(groups, alternatives_, source);

    auto reportRecord = [&](const AlternativeRecord& record) {
        ReportedAlternative out;
        out.dictionaryNumber = record.DictionaryNumber();
        out.userDictionary = out.dictionaryNumber >= 10000 && out.dictionaryNumber <= 30000;
        out.text = record.text;
        out.english = record.english;
        out.targetPOSNumber = record.targetPOSNumber;
        out.sourceForm = record.sourceForm;
        out.usage = record.usage;
        out.enabled = record.enabled;
        out.pair = record.handle;
        report(std::move(out));
    };
    if (currentIndex) {
        // The current word's own translation stays first however it sorts;
        // emptying it keeps it from being reported twice.
        AlternativeRecord& own = alternatives_[*currentIndex];
        if (!own.text.empty()) reportRecord(own);
        own.text.clear();
    }
    // After this, currentIndex and the group indexes no longer point at their records.
    SortAlternatives(alternatives_, groups);
    // Emptied records are skipped but stay in alternatives_, where Enable can still find the
    // current word's record and its merged pairs.
    for (const AlternativeRecord& record : alternatives_) {
        if (!record.text.empty()) reportRecord(record);
    }
}

void AlternativeWordList::CollectAlternatives(const FinePOS_EX& finePOS) {
    EntryRep_EX& rep = finePOS.rep();
    const std::uint32_t posTag = rep.GetPOSCode(finePOS.key());
    // Compared by broad class, so the tags themselves may differ; translations of another broad
    // class never enter alternatives_.
    const bool matching = BroadWordClassOf(posTag) == sourceCategory_;
    if (rep.GetFinePOSFlagB(finePOS.key())) return;  // not offered

    FeatureStrings attached;
    rep.GetFeatureStrings(attached, finePOS.key());
    AlternativeRecord base;
    base.posTag = posTag;
    // For the headword "look" with "forward_to" attached, english becomes "look forward to" and
    // headwordSpan 5, where the attached text begins. Without attached words english stays empty.
    if (IsAttachedWord(attached[1]) || IsAttachedWord(attached[2])) {
        const std::string headword = finePOS.GetEntry().GetText();
        base.english = headword;
        for (int i = 1; i <= 2; ++i) {
            if (!IsAttachedWord(attached[i])) continue;
            std::string word = attached[i];
            std::replace(word.begin(), word.end(), '_', ' ');
            base.english += ' ' + word;
        }
        base.headwordSpan = static_cast<std::uint16_t>(headword.size() + 1);
    }
    base.sourceForm = DescribeSourceForm(posTag, attached);
    base.usage = UsageOf(finePOS);

    for (auto p = finePOS.GetParaphrases(); !p.AtEnd(); p.Next()) {
        const Paraphrase_EX paraphrase = p.Current();
        // Serves only to skip translations with nothing to show; the text offered is built below
        // from the paraphrase text.
        const std::string display = paraphrase.rep().GetInflectedParaphraseText(paraphrase.key());
        if (display.empty()) continue;
        // Translations carry their class as an index into the Japanese class names.
        const int classIndex = paraphrase.rep().GetJapaneseConjugationClass(paraphrase.key());
        const int classCode = JConjClassCode(classIndex);
        AlternativeRecord record = base;
        // Class index and class code are different numberings: the record and InflectByClass take
        // the index, while the class kind is derived from the code.
        record.targetPOSNumber = static_cast<std::uint32_t>(classIndex);
        record.classKind = static_cast<std::uint16_t>(ClassKindOfCode(classCode));
        // The dictionary form, as the user picks it and as the current
        // word's analysis gives its base.
        record.text = InflectByClass(paraphrase.rep().GetParaphraseText(paraphrase.key()),
                                     static_cast<int>(record.targetPOSNumber), 0);
        if (record.text.empty()) continue;
        record.handle = {paraphrase, finePOS};
        // A disabled translation is kept and reported as such, so that the user can enable it
        // again.
        record.enabled = IsTranslationDisabled(dictionaries_, record.handle) ? 0 : 1;
        if (!matching) continue;
        record.text = ApplyAlphanumericWidth(record.text, forms_.alphanumericWidthMode);
        alternatives_.push_back(std::move(record));
    }
}

bool AlternativeWordList::ClassKindAgrees(const TargetWordRecord& targetRecord,
                                          bool matchAnyTranslation) const {
    return matchAnyTranslation || ClassKindOfPOSWord(targetRecord.targetPOS) == currentTableKind_;
}

bool AlternativeWordList::WordPairMatches(std::string_view sourceWord,
                                          std::string_view targetWordText,
                                          const TargetWordRecord& targetRecord,
                                          bool matchAnyTranslation, bool matchCaseExactly) {
    const std::string source = NormalizeBlanks(sourceWord);
    // Only the first letters are tested, and only when both texts have one: "March" does not match
    // the source "march", though the comparison below would accept it.
    if (matchCaseExactly && !source.empty() && !sourceForms_.front().empty() &&
        !FirstLettersAgree(source.front(), sourceForms_.front().front()))
        return false;
    const bool known = std::any_of(
        sourceForms_.begin(), sourceForms_.end(),
        [&](const std::string& form) { return LowerAscii(form) == LowerAscii(source); });
    if (!known) return false;
    if (FindCurrentWordForm(forms_, targetWordText, targetRecord)) return true;

    CurrentWordForm form;
    form.text = std::string(targetWordText);
    std::string base;
    form.formIndex = static_cast<std::int16_t>(
        AnalyzeInflectedWord(base, form.trailing, targetWordText, targetRecord,
                             ClassKindOfPOSWord(targetRecord.targetPOS), copula_));
    // Another inflection of the same base form still matches; matchAnyTranslation accepts other
    // base forms too.
    if (!matchAnyTranslation && base != currentBaseForm_) return false;
    form.posWord = targetRecord.targetPOS;
    form.stemLength = targetRecord.dictionaryWordLength;
    // Kept so that the search above can find this form next time and InflectChoice can pass it on.
    forms_.currentWordForms.push_back(std::move(form));
    return true;
}

InflectedAlternative AlternativeWordList::InflectChoice(std::string_view currentWordText,
                                                        const TargetWordRecord& current,
                                                        const AlternativeHandlePair* chosen) const {
    if (!chosen) return InflectAlternative(currentWordText, current, forms_, nullptr, copula_);
    const Paraphrase_EX& p = chosen->paraphrase;
    AlternativeTranslation translation;
    translation.code = p.rep().GetParaphraseText(p.key());
    // The class goes out as a code, unlike the index kept in AlternativeRecord, and the part of
    // speech below as a tag code rather than an index.
    translation.conjugationClass =
        static_cast<std::uint32_t>(JConjClassCode(p.rep().GetJapaneseConjugationClass(p.key())));
    translation.sourcePOS = static_cast<std::uint32_t>(
        POSTagCode(chosen->finePOS.rep().GetPOSCode(chosen->finePOS.key())));
    translation.dictionaryNumber = p.GetEntry().GetDictionary().GetNumber();
    return InflectAlternative(currentWordText, current, forms_, &translation, copula_);
}

void AlternativeWordList::LearnChoice(const AlternativeHandlePair& pair) const {
    const auto counterpart = FindLearningCounterpart(dictionaries_, pair);
    if (!counterpart) return;
    DictionaryLearningInterface_* learning = LearningOf(*counterpart);
    if (!learning) return;
    try {
        float weight = 0.0f;
        // A translation without a weight starts from 0, whatever the failed call left in the
        // variable.
        if (!learning->GetWeight(counterpart->finePOS, counterpart->paraphrase, weight))
            weight = 0.0f;
        learning->Learn(counterpart->finePOS, counterpart->paraphrase,
                        IncreaseLearningWeight(weight));
    } catch (const LockAttemptFailed&) {
        // Another process holds the learning file: this choice goes unlearnt.
    }
}

void AlternativeWordList::SetTranslationEnabled(const AlternativeHandlePair& pair,
                                                bool enabled) const {
    const auto counterpart = FindLearningCounterpart(dictionaries_, pair);
    if (!counterpart) return;
    DictionaryLearningInterface_* learning = LearningOf(*counterpart);
    if (!learning) return;
    // Enabling resets the weight; one learnt before the translation was disabled is not brought
    // back.
    if (enabled) {
        learning->ResetWeight(counterpart->finePOS, counterpart->paraphrase);
    } else {
        learning->Learn(counterpart->finePOS, counterpart->paraphrase, kDisabledWeight);
    }
}

void AlternativeWordList::Enable(const AlternativeHandlePair& pair, bool enabled) const {
    SetTranslationEnabled(pair, enabled);
    // The record stands for the translations merged into it, so they have to change with it. The
    // first record with this handle ends the search; if none has it, only the pair itself is
    // changed.
    for (const AlternativeRecord& record : alternatives_) {
        if (!SameTranslation(record.handle, pair)) continue;
        for (const AlternativeHandlePair& merged : record.merged)
            SetTranslationEnabled(merged, enabled);
        break;
    }
}

}  // namespace ej
