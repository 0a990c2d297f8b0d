// Every span of consecutive words looked up as one headword, the classifier's
// phrase proposals, then the words no reading covers.
#include <algorithm>
#include <string>
#include <string_view>

#include "ej-engine/base/sjis_text.h"
#include "ej-engine/dictionary/category_table.h"
#include "ej-engine/dictionary/dictionary_text_helpers.h"
#include "ej-engine/lexical/lexical_chart_builder.h"
#include "ej-engine/lexical/reading_properties.h"
#include "ej-engine/lexical/title_case_words.h"

namespace ej {

namespace {

// Set when some headword equals the looked-up text or begins with it.
class ReasonForFurtherLookupsHelper final : public MaybeAnyLongerCallback {
  public:
    void MaybeAnyLonger() override { flag_ = true; }
    bool IsSet() const { return flag_; }

  private:
    bool flag_ = false;
};

bool IsClassWord(const std::string& text) { return text.size() >= 3 && IsClassText(text); }

// A run of ASCII symbols ("*", "***", "=>") does not count toward the sentence's unknown words, or
// a line of known words between asterisks would go untranslated.
bool IsSymbolRun(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x80 && !IsAsciiUpper(byte) && !IsAsciiLower(byte) &&
               !(byte >= '0' && byte <= '9');
    });
}

// The joined text of words s..e. A text longer than the dictionaries can match
// makes the caller stop extending the span.
struct JoinedText {
    std::string text;
    bool commaSpaceInserted = false;
};

JoinedText JoinWords(const WordLookupResults& words, std::size_t s, std::size_t e,
                     bool commaSpacing) {
    JoinedText joined;
    std::string& out = joined.text;
    for (std::size_t w = s; w <= e; ++w) {
        const WordLookupResult& word = words[w];
        if (e > s && word.text == "zxjPRDor0") {
            out += '.';
        } else {
            if (IsClassWord(word.text) && !out.empty() && out.back() != ' ') out += ' ';
            out += word.text;
        }
        if ((word.spaceAfter || IsClassWord(word.text)) && w != e) out += ' ';
        if (commaSpacing && !out.empty() && out.back() == ',' && w != e && !word.spaceAfter) {
            out += ' ';
            joined.commaSpaceInserted = true;
        }
    }
    return joined;
}

// A lower-case word without a vowel is an abbreviation or a product's name
// (svg, bpp, gtk), never a verb or an adjective.
bool IsVowellessWord(const std::string& text) {
    return text.size() > 1 && std::all_of(text.begin(), text.end(), [](char c) {
               return c >= 'a' && c <= 'z' &&
                      std::string_view("aeiou").find(c) == std::string_view::npos;
           });
}

// A capitalised -ed or -ing form that the dictionary read in small letters is
// a title's participle or gerund (Date Modified, Error Creating Object), not a
// name: a name guess would outrank its verb readings in a compound.
bool IsTitleParticiple(const WordLookupResult& word) {
    return word.Has(kLowerCase) && (word.text.ends_with("ed") || word.text.ends_with("ing"));
}

// A capital after a word's first letter (AutoCAD, LaTeX) spells a name.
bool HasCapitalInside(std::string_view text) {
    return text.size() > 1 && std::any_of(text.begin() + 1, text.end(), [](char c) {
               return IsAsciiUpper(static_cast<unsigned char>(c));
           });
}

}  // namespace

std::uint32_t LexicalChartBuilder::LookupMultiwordTokens(const Dictionary_EX& mainDictionary,
                                                         const Dictionary_EX& tempDictA,
                                                         const Dictionary_EX& tempDictB) {
    const WordLookupResults& words = session_.tokenRecords;
    const std::size_t n = TokenCount();
    for (std::size_t s = 0; s < n; ++s) {
        // A capital only because the span opens the sentence says nothing: a
        // span found under neither spelling is tried once more in small letters,
        // since affixes derive a capitalised word from capitalised stems only.
        const bool lowerRetry = !words[s].Has(kInnerCapital) && !words[s].text.empty() &&
                                IsAsciiUpper(static_cast<unsigned char>(words[s].text[0]));
        for (std::size_t e = s; e < n; ++e) {
            const std::size_t extra = e - s;
            bool tooLong = false;
            bool found = false;
            // Whether some headword begins with a text looked up for this span.
            bool longerMayMatch = false;
            for (int attempt = 0; attempt < 3; ++attempt) {
                if (attempt == 2 && (found || !lowerRetry)) break;
                JoinedText joined = JoinWords(words, s, e, attempt != 1);
                if (attempt == 2)
                    joined.text[0] = static_cast<char>(FoldAsciiLower(joined.text[0]));
                // Longer texts find nothing, and neither do their extensions.
                if (joined.text.size() > Dictionary_EX::kMaxLookupLength) {
                    tooLong = true;
                    break;
                }
                ReasonForFurtherLookupsHelper helper;
                for (auto it = mainDictionary.Lookup(joined.text.c_str(), &helper); !it.AtEnd();
                     it.Next()) {
                    found = true;
                    const Entry_EX entry = it.Current();
                    MarkSpanCase(s, e + 1, entry.GetText(), joined.text);
                    std::size_t k = extra;
                    if (extra > 0 && (words[e].text == "." || words[e].text == "zxjPRDor0")) {
                        if (e + 1 != n) {
                            for (auto f = entry.GetFinePOSes(); !f.AtEnd(); f.Next()) {
                                const FinePOS_EX reading = f.Current();
                                if (ReadingIsUsable(reading))
                                    AddLexicalItem(reading, s, extra, false);
                            }
                        }
                        k = extra - 1;
                    }
                    for (auto f = entry.GetFinePOSes(); !f.AtEnd(); f.Next()) {
                        const FinePOS_EX reading = f.Current();
                        if (ReadingIsUsable(reading)) AddLexicalItem(reading, s, k, false);
                    }
                }
                // The hyphen rules join a text ending in "-" to the next word.
                longerMayMatch = longerMayMatch || helper.IsSet() || joined.text.ends_with('-');
                if (attempt == 0 && !(helper.IsSet() && joined.commaSpaceInserted)) ++attempt;
            }
            if (tooLong) break;
            // The texts of a longer span begin with this span's, so when no
            // headword begins with any of these, none matches a longer span. A
            // lone "zxjPRDor0" is the exception: joined to more words it
            // becomes ".". A span that found something did not try every
            // spelling.
            const bool lonePeriodWord = extra == 0 && words[s].text == "zxjPRDor0";
            if (!found && !longerMayMatch && !lonePeriodWord) break;
        }
    }
    LookupPhraseRecords(mainDictionary);
    RequireCompanionNames();
    DropRefusedReadings();
    PreferNamesInsideSentences();
    ChoosePreferredReadings();
    MarkAllCapitalWords(tempDictA);
    const std::uint32_t count = PerTokenLexicalPass(tempDictA, tempDictB);
    ReconcileUserReadings();
    return count;
}

void LexicalChartBuilder::LookupPhraseRecords(const Dictionary_EX& mainDictionary) {
    const std::size_t n = TokenCount();
    for (const PhraseLookup& phrase : session_.phraseLookups) {
        if (phrase.first > phrase.last || phrase.last >= n) continue;
        if (phrase.replaces) ClearCell(phrase.last - phrase.first, phrase.last);
        for (auto it = mainDictionary.LookupString(phrase.text); !it.AtEnd(); it.Next()) {
            for (auto f = it.Current().GetFinePOSes(); !f.AtEnd(); f.Next()) {
                const FinePOS_EX reading = f.Current();
                if (phrase.functionWord && CategoryCode(reading) == kNounCategory) continue;
                if (ReadingIsUsable(reading))
                    AddLexicalItem(reading, phrase.first, phrase.last - phrase.first, false);
            }
        }
    }
}

void LexicalChartBuilder::MarkSpanCase(std::size_t first, std::size_t pastLast,
                                       const std::string& headword, const std::string& joinedText) {
    WordLookupResults& words = session_.tokenRecords;
    auto mark = [&](std::size_t w, unsigned char c) {
        if (IsAsciiUpper(c))
            words[w].caseFlags |= kInitialCapital;
        else if (IsAsciiLower(c))
            words[w].caseFlags |= kLowerCase;
    };
    if (EqualAsciiNoCase(headword, joinedText)) {
        std::size_t c = 0;
        for (std::size_t w = first; w < pastLast && c < headword.size(); ++w) {
            mark(w, static_cast<unsigned char>(headword[c]));
            c += (w != first && words[w].text == "zxjPRDor0") ? 1 : words[w].text.size();
            while (c < headword.size() && headword[c] == ' ') ++c;
        }
        return;
    }
    std::size_t c = 0;
    std::size_t p = first;
    while (p < pastLast) {
        while (c < headword.size() && headword[c] == ' ') ++c;
        if (c >= headword.size()) break;
        mark(p, static_cast<unsigned char>(headword[c]));
        while (c < headword.size() && headword[c] != ' ') ++c;
        while (p < pastLast && !words[p].spaceAfter) {
            words[p].caseFlags |= kLowerCase;
            ++p;
        }
        ++p;
    }
}

std::uint32_t LexicalChartBuilder::PerTokenLexicalPass(const Dictionary_EX& tempDictA,
                                                       const Dictionary_EX& tempDictB) {
    std::uint32_t count = 0;
    const std::size_t n = TokenCount();
    // The readings added here cover only their own word, after it was asked about.
    const std::vector<bool> covered = TokensCoveredByItems();
    // A heading capitalises its every word, so a capital there marks no name;
    // one inside a word still does (AutoCAD), and so does a word after a name
    // the lexicon spells with a capital (Apple Macintosh).
    const bool titleCase = IsTitleCase(session_.tokenRecords);
    for (std::size_t i = 0; i < n; ++i) {
        const WordLookupResult& word = session_.tokenRecords[i];
        if (covered[i]) {
            const bool afterName = i > 0 && session_.tokenRecords[i - 1].Has(kInitialCapital);
            if (word.Has(kAllCapsItem) || (titleCase && !HasCapitalInside(word.text) && !afterName))
                continue;
            if (!word.text.empty() && IsAsciiUpper(static_cast<unsigned char>(word.text[0])) &&
                !word.Has(kInitialCapital) && !IsCommonWord(word.text) && !IsTitleParticiple(word))
                AddGuessedItems(word, i, tempDictB);
            continue;
        }
        if (AddPossessive(word, i, tempDictB) || AddInitialSequence(word, i, tempDictB) ||
            AddNumberItems(word, i, tempDictA) || AddInternetAddress(word, i, tempDictA) ||
            AddPhoneNumber(word, i, tempDictA))
            continue;
        session_.NoteUnknownWord(word.text, word.start);
        if (AddIdentifierItem(word, i, tempDictA)) continue;
        GuessResult guesses;
        GuessUnknownWordEntries(guesses, word.text, false, tempDictB);
        if (IsVowellessWord(word.text))
            std::erase_if(guesses,
                          [](const FinePOS_EX& r) { return CategoryCode(r) != kNounCategory; });
        if (!IsSymbolRun(word.text)) ++count;
        for (const FinePOS_EX& reading : guesses) AddLexicalItem(reading, i, 0, false);
    }
    return count;
}

}  // namespace ej
