// The other translations the dictionaries offer for one word of a translated
// sentence: the list the engine server's alternative-words object keeps, built
// once for the word, reported through a callback in the order the user sees
// them, and the operations on it afterwards (does another occurrence belong
// to it, put a chosen one into the sentence's form, learn or switch off a
// choice).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ej-engine/dictionary/dictionary_model.h"
#include "ej-engine/japanese-forms/copula_spelling.h"
#include "ej-engine/japanese-forms/japanese_inflection.h"

namespace ej {

// The POS category (27 to 35) of a POS tag code; -1 for an unknown tag.
int POSCategoryOfTag(std::uint32_t tagCode);

// One translation: the paraphrase and its fine part of speech.
struct AlternativeHandlePair {
    Paraphrase_EX paraphrase;
    FinePOS_EX finePOS;
};
// Same paraphrase entry and key, same fine-part-of-speech entry and key.
bool SameTranslation(const AlternativeHandlePair& a, const AlternativeHandlePair& b);

// How the source word inflects, for the client's display; all zero unless set.
struct SourceFormDescriptor {
    std::uint32_t kind = 0;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    std::uint32_t third = 0;
    std::uint32_t fourth = 0;
    bool operator==(const SourceFormDescriptor&) const = default;
};
SourceFormDescriptor DescribeSourceForm(std::uint32_t posTag, const FeatureStrings& attached);

struct AlternativeRecord {
    std::uint32_t posTag = 0;        // grammar symbol index of the fine part of speech
    std::string text;                // Shift-JIS; emptied when dropped or merged
    std::string english;             // headword and attached words, or empty
    std::uint16_t headwordSpan = 0;  // headword length + 1 when english has attached words
    std::uint32_t targetPOSNumber = 0;
    SourceFormDescriptor sourceForm;
    AlternativeHandlePair handle;
    std::uint32_t usage = 0;
    std::uint16_t classKind = 0;
    std::uint32_t enabled = 1;
    std::vector<AlternativeHandlePair> merged;

    bool HasAttachedWords() const { return headwordSpan != 0; }
    std::string_view AttachedText() const;
    std::uint16_t DictionaryNumber() const;
};

// What the caller receives for each reported alternative.
struct ReportedAlternative {
    std::uint16_t dictionaryNumber = 0;
    bool userDictionary = false;
    std::string text;
    std::string english;
    std::uint32_t targetPOSNumber = 0;
    SourceFormDescriptor sourceForm;
    std::uint32_t usage = 0;
    std::uint32_t enabled = 1;
    AlternativeHandlePair pair;
};
using AlternativeReport = std::function<void(ReportedAlternative)>;

// The engine's dictionaries in search order and the style's width option.
struct DictionarySetup {
    std::vector<Dictionary_EX> dictionaries;
    int alphanumericWidthOption = 0;
};

// The same translation in the composite (an entry the rewriting made stands
// for its source entry); none when the source entry has no such translation.
std::optional<AlternativeHandlePair> FindLearningCounterpart(const Dictionary_EX& composite,
                                                             const AlternativeHandlePair& pair);
// The translation exists and its learning data mark it disabled.
bool IsTranslationDisabled(const Dictionary_EX& composite, const AlternativeHandlePair& pair);

class AlternativeWordList {
  public:
    // Looks the source text up, keeps the usable translations and reports
    // them, the current word's own first.
    AlternativeWordList(std::string_view sourceText, std::string_view currentWordText,
                        const TargetWordRecord& currentRecord, const DictionarySetup& setup,
                        const AlternativeReport& report);

    const std::vector<AlternativeRecord>& Alternatives() const { return alternatives_; }
    const std::vector<std::string>& SourceForms() const { return sourceForms_; }
    const std::string& CurrentBaseForm() const { return currentBaseForm_; }
    const AlternativeWordForms& WordForms() const { return forms_; }
    int CurrentTableKind() const { return currentTableKind_; }
    int CurrentClassKind() const { return currentClassKind_; }
    int SourceCategory() const { return sourceCategory_; }
    const Dictionary_EX& Dictionaries() const { return dictionaries_; }

    // Another occurrence of the word pair belongs to this list; a new form of
    // the target word is remembered for inflecting a choice there.
    bool WordPairMatches(std::string_view sourceWord, std::string_view targetWordText,
                         const TargetWordRecord& targetRecord, bool matchAnyTranslation,
                         bool matchCaseExactly);
    bool ClassKindAgrees(const TargetWordRecord& targetRecord, bool matchAnyTranslation) const;

    // The chosen translation (none: the word is cleared) in the form of the
    // current word.
    InflectedAlternative InflectChoice(std::string_view currentWordText,
                                       const TargetWordRecord& current,
                                       const AlternativeHandlePair* chosen) const;

    // Raises the learning weight of the chosen translation one step.
    void LearnChoice(const AlternativeHandlePair& pair) const;
    // Switches the translation and every one merged into its record.
    void Enable(const AlternativeHandlePair& pair, bool enabled) const;

  private:
    void CollectAlternatives(const FinePOS_EX& finePOS);
    void SetTranslationEnabled(const AlternativeHandlePair& pair, bool enabled) const;

    std::vector<std::string> sourceForms_;
    std::string currentBaseForm_;
    AlternativeWordForms forms_;
    std::vector<AlternativeRecord> alternatives_;
    Dictionary_EX dictionaries_;
    CopulaMemory copula_;
    int currentTableKind_ = 0;
    int currentClassKind_ = -1;
    int sourceCategory_ = -1;
};

// False when one byte is an ASCII capital and the other a small letter.
bool FirstLettersAgree(char a, char b);
// Runs of ASCII white space as one blank.
std::string NormalizeBlanks(std::string_view text);

}  // namespace ej
