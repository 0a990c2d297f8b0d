/*
 * Answers yes-or-no questions about words from a dictionary: a list name selects a lookup object,
 * whose Contains looks the word up and reports whether some entry found qualifies. Six of the
 * seven names share one template that differs by its entry test and case rule; the other
 * lower-cases the word first and tests only the headword's first letter. The objects keep a plain
 * pointer to the dictionary, which must stay valid while they are used.
 */
#include "ej-engine/dictionary/word_lists.h"

#include <cstring>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/base/sjis_text.h"

namespace ej {

namespace {

// The cast keeps bytes from 0x80 up from turning negative where char is signed. Empty text counts
// as not lower case.
bool StartsLowerAscii(const std::string& text) {
    return !text.empty() && ej::IsAsciiLower(static_cast<unsigned char>(text[0]));
}

// Looks the unchanged word up and applies the entry test; a word typed in lower
// case is matched only by lower-case headwords.
template <class Interface>
class EntryTestLookup final : public Interface {
  public:
    using Test = bool (*)(const Entry_EX&);
    EntryTestLookup(DictionaryRep_EX* dictionary, Test test, bool lowerCaseStartRule)
        : dictionary_(dictionary), test_(test), lowerCaseStartRule_(lowerCaseStartRule) {}

    bool Contains(const char* word) override {
        // An empty word is fine here, since its terminator is read, but the pointer must not be
        // null.
        const bool lowerStart =
            lowerCaseStartRule_ && ej::IsAsciiLower(static_cast<unsigned char>(word[0]));
        const Dictionary_EX dictionary = Dictionary_EX::FromRep(dictionary_);
        for (auto it = dictionary.Lookup(word, nullptr); !it.AtEnd(); it.Next()) {
            const Entry_EX entry = it.Current();
            if (!test_(entry)) continue;
            // With the rule on, "may" is not satisfied by a headword "May", while a typed "May"
            // accepts either. An entry that fails does not end the search, as a later one may
            // qualify.
            if (!lowerStart || StartsLowerAscii(entry.GetText())) return true;
        }
        return false;
    }

  private:
    DictionaryRep_EX* dictionary_;
    Test test_;
    bool lowerCaseStartRule_;
};

// The accessor is a template argument, so each instance is a plain function that fits the Test
// pointer. One fine part of speech with the bit is enough; an entry with none gives false.
template <bool (EntryRep_EX::*Bit)(EntryKey)>
bool AnyFinePOSHas(const Entry_EX& entry) {
    for (auto it = entry.GetFinePOSes(); !it.AtEnd(); it.Next()) {
        if ((entry.rep()->*Bit)(it.Current().key())) return true;
    }
    return false;
}

// "U.S. Army" passes, with its period at 1 and space at 4; "go to St. Louis" does not, as its
// first space comes at 2. A leading space also makes the answer false.
bool PeriodBeforeFirstSpace(const Entry_EX& entry) {
    const std::string headword = entry.GetText();
    const auto period = headword.find('.');
    if (period == std::string::npos) return false;
    const auto space = headword.find(' ');
    return space == std::string::npos || period < space;
}

// Spaces around the word are ignored: " etc. " passes, but "U.S. Army" fails because text follows
// the space.
bool SingleWordWithPeriod(const Entry_EX& entry) {
    const std::string headword = entry.GetText();
    if (headword.find('.') == std::string::npos) return false;
    const auto start = headword.find_first_not_of(' ');
    if (start == std::string::npos) return true;
    const auto space = headword.find(' ', start);
    return space == std::string::npos ||
           headword.find_first_not_of(' ', space) == std::string::npos;
}

bool IsGrammaticalFormSymbol(const Entry_EX& entry) {
    for (auto it = entry.GetFinePOSes(); !it.AtEnd(); it.Next()) {
        const std::uint16_t code = entry.rep()->GetPOSCode(it.Current().key());
        // The code indexes the symbol table, so both bounds are checked before the name is read; a
        // code out of range skips only this part of speech.
        if (code >= kMaxSymbolIndex || code >= GrammarSymbolCount()) continue;
        const std::string_view name = GrammarSymbolName(code);
        // Prefixes are compared, so longer symbol names that start this way count too.
        if (name.starts_with("PREP") || name.starts_with("ART") || name.starts_with("CONJ"))
            return true;
    }
    return false;
}

// Lower-cases the word through wide characters, looks it up, and answers
// whether a lower-case headword was found.
class LowerCaseWordsInterface_Lookup final : public LowerCaseWordsInterface_ {
  public:
    explicit LowerCaseWordsInterface_Lookup(DictionaryRep_EX* dictionary)
        : dictionary_(dictionary) {}
    bool Contains(const char* word) override {
        const Dictionary_EX dictionary = Dictionary_EX::FromRep(dictionary_);
        // The lowered word is what gets looked up: "Paris" is searched as "paris", and a headword
        // "Paris" that turns up still does not count.
        for (auto it = dictionary.LookupString(LowerNarrowText(word)); !it.AtEnd(); it.Next()) {
            if (StartsLowerAscii(it.Current().GetText())) return true;
        }
        return false;
    }

  private:
    DictionaryRep_EX* dictionary_;
};

}  // namespace

// These names must match those in MakeWordListLookup, or a name accepted here would get a null
// lookup there. The comparison is exact, including case.
bool IsWordListName(const std::string& name) {
    for (const char* known :
         {"CannotBeginSentInterface_", "CannotEndSentInterface_", "CannotBeginAndEndSentInterface_",
          "CanUseUpPeriodInterface_", "SingleWordsWithPeriodsInterface_",
          "LowerCaseWordsInterface_", "GrammaticalFormWordsInterface_"}) {
        if (name == known) return true;
    }
    return false;
}

std::unique_ptr<WordListInterface_> MakeWordListLookup(const std::string& name,
                                                       DictionaryRep_EX* dictionary) {
    if (name == "CannotBeginSentInterface_")
        return std::make_unique<EntryTestLookup<CannotBeginSentInterface_>>(
            dictionary, &AnyFinePOSHas<&EntryRep_EX::GetFinePOSAttrBit2>, true);
    if (name == "CannotEndSentInterface_")
        return std::make_unique<EntryTestLookup<CannotEndSentInterface_>>(
            dictionary, &AnyFinePOSHas<&EntryRep_EX::GetFinePOSAttrBit3>, true);
    if (name == "CannotBeginAndEndSentInterface_")
        return std::make_unique<EntryTestLookup<CannotBeginAndEndSentInterface_>>(
            dictionary, &AnyFinePOSHas<&EntryRep_EX::GetFinePOSAttrBit4>, true);
    if (name == "CanUseUpPeriodInterface_")
        return std::make_unique<EntryTestLookup<CanUseUpPeriodInterface_>>(
            dictionary, &PeriodBeforeFirstSpace, true);
    if (name == "SingleWordsWithPeriodsInterface_")
        return std::make_unique<EntryTestLookup<SingleWordsWithPeriodsInterface_>>(
            dictionary, &SingleWordWithPeriod, true);
    if (name == "LowerCaseWordsInterface_")
        return std::make_unique<LowerCaseWordsInterface_Lookup>(dictionary);
    // The case rule is off here, so a word typed in lower case may also match a capitalized
    // headword.
    if (name == "GrammaticalFormWordsInterface_")
        return std::make_unique<EntryTestLookup<GrammaticalFormWordsInterface_>>(
            dictionary, &IsGrammaticalFormSymbol, false);
    // An unknown name gives null, not an error, so callers must check the result or ask
    // IsWordListName first.
    return nullptr;
}

}  // namespace ej
