/*
 * Takes an inflected Japanese word apart into a conjugation form and its dictionary form, and
 * builds a translation in a given form. Analysis compares the code after the stem with the endings
 * of one table row and keeps the best-ranked entry; synthesis swaps the stem end and adds the
 * ending of one entry. InflectAlternative looks up the form recorded for the current word and
 * gives the alternative that form. Column 0 of a row is the base form on both paths. The
 * CopulaMemory filled by analysis has to reach synthesis for the copula to regain its spelling.
 */
#include "ej-engine/japanese-forms/japanese_inflection.h"

#include <algorithm>

#include "ej-engine/base/sjis_text.h"
#include "ej-engine/japanese-forms/internal_code.h"
#include "ej-engine/japanese-forms/japanese_code.h"

namespace ej {

namespace {

constexpr std::size_t kLongestDiagnosticValue = 200;

// Classes of the w row whose "w" the kana drop before a vowel (かう is "kau").
bool IsWRowClass(int classCode) {
    switch (classCode) {
        case 40:
        case 41:
        case 115:
        case 122:
        case 130:
        case 139:
        case 155:
            return true;
        default:
            return false;
    }
}

bool IsVowel(char c) { return std::string_view("aeiou").find(c) != std::string_view::npos; }

// The Shift-JIS offset of the character that holds code position `at`.
std::size_t SjisOffsetAt(const std::vector<std::size_t>& offsets, std::size_t at) {
    if (offsets.empty()) return 0;
    // Zeros fill the later code bytes of a character, so the search walks back to the nearest
    // non-zero value or the front. For "書kyou" the offsets are 0 0 2 0 0 6: position 4 gives 2,
    // position 1 gives 0.
    at = std::min(at, offsets.size() - 1);
    while (at > 0 && offsets[at] == 0) --at;
    return offsets[at];
}

std::string Shorten(std::string_view text) {
    return std::string(text.substr(0, kLongestDiagnosticValue));
}

}  // namespace

bool EndsWithCharacters(std::string_view text, std::string_view tail) {
    return FindSJISSuffix(text, tail).has_value();
}

// False means either no fit or a fit that ranks no higher than `best`, so a caller can run through
// many entries with one `best`.
bool MatchConjugationEntry(const ConjugationEntry& entry, std::uint16_t posWord,
                           std::string_view stemCode, std::string_view endingText,
                           ConjugationMatch& best) {
    if (!entry.ending || (entry.Features() & ~posWord) != 0) return false;
    const std::string& ending = *entry.ending;
    const bool fits =
        (entry.flags & kMoreTextMayFollow) ? endingText.starts_with(ending) : endingText == ending;
    if (!fits) return false;

    const int endingLength = static_cast<int>(ending.size());
    const int stemEndLength =
        EndsWithCharacters(stemCode, entry.stemEnd) ? static_cast<int>(entry.stemEnd.size()) : 0;
    const bool hasFeatures = entry.Features() != 0;
    // Preferred: an entry so marked whose stem end the word really has.
    const bool preferred = (entry.flags & kPreferredEntry) && stemEndLength > 0;

    // The first criterion that differs decides: a preferred entry beats a longer ending, a longer
    // ending beats features, features beat a longer stem end. A complete tie keeps the earlier
    // entry, which makes the order of the caller's loop matter.
    bool wins = false;
    if (preferred != best.preferred) {
        wins = preferred;
    } else if (endingLength != best.endingLength) {
        wins = endingLength > best.endingLength;
    } else if (hasFeatures != best.hasFeatures) {
        wins = hasFeatures;
    } else {
        wins = stemEndLength > best.stemEndLength;
    }
    if (wins) best = {endingLength, stemEndLength, hasFeatures, preferred};
    return wins;
}

int AnalyzeInflectedWord(std::string& base, std::string& trailing, std::string_view word,
                         const TargetWordRecord& record, int tableKind, CopulaMemory& copula) {
    // Both results are set before the first return, so -1 leaves the word itself in `base` and
    // nothing in `trailing`.
    trailing.clear();
    base.assign(word);
    const ConjugationTable* table = tableKind == kVerbKind || tableKind == kAdjectivalKind
                                        ? ConjugationTableOfKind(tableKind)
                                        : nullptr;
    const int classCode = record.targetPOS & kClassCodeBits;
    const std::optional<int> row = table ? table->RowOfClass(classCode) : std::nullopt;
    if (!row || record.dictionaryWordLength == kUnknownStemLength) return -1;

    // The copula's surface spellings are read in their table spelling.
    std::string sjis(word);
    std::vector<std::size_t> offsets;
    std::string code = SjisToCode(sjis, true, &offsets);
    if (RestoreClass37Ending(code, classCode, copula)) {
        // The restored code no longer matches the offsets, so text and offsets are made anew from
        // it: "dear-anai" becomes であらない and then "dearanai", the hyphen gone. SjisToCode appends,
        // hence the clear.
        sjis = CodeToSjis(code, false);
        offsets.clear();
        code = SjisToCode(sjis, true, &offsets);
    }

    // Counted in code bytes, so a stem may end inside a kana: for "書ku" and a stem length of 3,
    // the offsets 0 0 2 0 put the Shift-JIS end at 2, before く.
    const std::size_t stemLength = record.dictionaryWordLength;
    if (code.size() < stemLength) return -1;
    std::size_t sjisStemEnd =
        stemLength < code.size() ? SjisOffsetAt(offsets, stemLength) : sjis.size();
    // The stem length counts the "w" that the kana hide. For かう, "kau" with a stem length of 3
    // becomes "kawu" with offsets 0 0 2 0, and the Shift-JIS end steps back one kana from 4 to 2,
    // so that only か belongs to the stem.
    if (stemLength > 0 && IsVowel(code[stemLength - 1]) && IsWRowClass(classCode)) {
        code.insert(stemLength - 1, "w");
        offsets.insert(offsets.begin() + static_cast<std::ptrdiff_t>(stemLength - 1),
                       offsets[stemLength - 1]);
        offsets[stemLength] = 0;
        sjisStemEnd = sjisStemEnd >= 2 ? sjisStemEnd - 2 : 0;
    }

    const std::string_view stemCode = std::string_view(code).substr(0, stemLength);
    const std::string_view endingText = std::string_view(code).substr(stemLength);
    ConjugationMatch best;
    int bestForm = -1;
    const ConjugationEntry* bestEntry = nullptr;
    for (int form = 0; form < table->FormCount(); ++form) {
        for (const ConjugationEntry* entry :
             {&table->Entry(*row, form), &table->AlternateEntry(*row, form)}) {
            // `best` carries over all forms, so the last accepted entry is the winner; on a tie
            // the lower form stays, and within a form the main entry before the alternate one.
            if (MatchConjugationEntry(*entry, record.targetPOS, stemCode, endingText, best)) {
                bestForm = form;
                bestEntry = entry;
            }
        }
    }
    if (bestForm < 0) return -1;

    const std::size_t endingLength = bestEntry->ending->size();
    // Non-empty only for an entry that allows more text; the rest stays in code, the form in which
    // SynthesizeInflectedWord appends it.
    if (endingText.size() > endingLength) trailing = endingText.substr(endingLength);

    // The dictionary form: the stem with the base stem end and the base ending.
    const ConjugationEntry& baseEntry = table->Entry(*row, 0);
    std::string baseCode(stemCode);
    if (!bestEntry->stemEnd.empty()) {
        if (EndsWithCharacters(baseCode, bestEntry->stemEnd))
            baseCode.replace(baseCode.size() - bestEntry->stemEnd.size(), bestEntry->stemEnd.size(),
                             baseEntry.stemEnd);
        // The replaced letters must not be copied back from the word, so the part to restore
        // shrinks to the text before the stem end.
        sjisStemEnd = std::min(
            sjisStemEnd,
            SjisOffsetAt(offsets, stemLength - std::min(stemLength, bestEntry->stemEnd.size())));
    }
    baseCode += "-" + baseEntry.ending.value_or("");
    // CodeToSjis turns kana code into hiragana, so サボ in the stem would come out as さぼ. The
    // original bytes are put back only when the cut falls between characters in both texts.
    base = CodeToSjis(baseCode, false);
    // Kanji and katakana of the stem come back as the word wrote them.
    if (base.size() >= sjisStemEnd && sjis.size() >= sjisStemEnd &&
        SjisCharCount(base, sjisStemEnd) && SjisCharCount(sjis, sjisStemEnd))
        base.replace(0, sjisStemEnd, sjis.substr(0, sjisStemEnd));
    return bestForm;
}

// Finds where to cut the word and how many leading characters of the new stem end to leave out. A
// word with fewer characters than the base stem end is kept whole and reports no mismatch.
StemEndPlacement SynthesisStemEndPosition(std::string_view word, std::string_view baseStemEnd) {
    std::vector<std::size_t> starts;  // byte offset of each character of the word
    std::ptrdiff_t lastDoubleByte = -1;
    for (std::size_t at = 0; at < word.size(); at += SjisCharLength(word, at)) {
        if (static_cast<unsigned char>(word[at]) >= 0x80)
            lastDoubleByte = static_cast<std::ptrdiff_t>(starts.size());
        starts.push_back(at);
    }
    const std::size_t n = starts.size();
    const std::size_t c = SjisCharCount(baseStemEnd, baseStemEnd.size()).value_or(0);
    if (c > n) return {word.size(), c, {}, {}};
    // The stem's last double-byte character stands for the first letters of
    // the base stem end: the new stem end goes after it, without as many
    // letters as it covers.
    if (c == baseStemEnd.size() && lastDoubleByte >= 0 &&
        n - static_cast<std::size_t>(lastDoubleByte) < c) {
        // With the word "来r" and a base stem end "kur", n is 2 and c is 3: the cut falls at byte
        // 2, after 来, and the skip is 3 - 1 - 1 = 1, so 来 covers one letter.
        const std::size_t after = static_cast<std::size_t>(lastDoubleByte) + 1;
        const std::size_t position = after < n ? starts[after] : word.size();
        return {position, c - (n - after) - 1, {}, {}};
    }
    const std::size_t candidate = c == 0 ? word.size() : starts[n - c];
    if (word.substr(candidate) == baseStemEnd) return {candidate, 0, {}, {}};
    const std::string tail(word.substr(candidate));
    StemEndPlacement placement{word.size(), c, {}, {}};
    placement.mismatch = "In synthesis, word " + Shorten(word) + " should end with " +
                         Shorten(baseStemEnd) + " but ends with " + Shorten(tail);
    placement.briefMismatch = Shorten(word) + ", " + Shorten(baseStemEnd) + ", " + Shorten(tail);
    return placement;
}

SynthesizedWord SynthesizeInflectedWord(std::string_view translation, const ConjugationTable& table,
                                        int row, int form, std::string_view trailing, int classCode,
                                        const CopulaMemory& copula) {
    const ConjugationEntry& entry = table.Entry(row, form);
    SynthesizedWord result;
    std::string code(translation);
    if (!entry.stemEnd.empty()) {
        // Hyphens among the letters that close the stem go.
        std::size_t start = code.size();
        while (start > 0) {
            const char c = code[start - 1];
            if (c != '-' && c != ' ' && !ej::IsAsciiLower(c) && !ej::IsAsciiUpper(c)) break;
            --start;
        }
        code.erase(std::remove(code.begin() + static_cast<std::ptrdiff_t>(start), code.end(), '-'),
                   code.end());
        const StemEndPlacement placement =
            SynthesisStemEndPosition(code, table.Entry(row, 0).stemEnd);
        code.resize(placement.position);
        // The skip counts characters while substr wants bytes; SjisByteLength stops at the end of
        // the text, so a large skip adds nothing.
        code += entry.stemEnd.substr(
            SjisByteLength(entry.stemEnd, std::min(placement.skip, entry.stemEnd.size())));
        result.mismatch = placement.mismatch;
        result.briefMismatch = placement.briefMismatch;
    }
    // The hyphen is not written, but KanaWriter needs it after a "w" stem: "kaw" with "ou" gives
    // かおう, and without it かをう.
    code += "-" + entry.ending.value_or("");
    code += trailing;
    // Must see the code before the conversion, which drops the hyphen that the table spelling
    // "dear-anai" has.
    RewriteClass37Ending(code, classCode, copula);
    result.text = CodeToSjis(code, false);
    return result;
}

namespace {

// Full-width ０ Ａ ａ begin runs parallel to ASCII 0 A a.
struct LatinRun {
    char ascii;
    unsigned char trail;
    int length;
};
// All three runs lie under lead byte 0x82 and end before its hiragana: the last trail byte is 0x81
// + 25 = 0x9A.
constexpr LatinRun kLatinRuns[] = {{'0', 0x4F, 10}, {'A', 0x60, 26}, {'a', 0x81, 26}};

}  // namespace

std::optional<char> HalfWidthLatin(std::string_view character) {
    if (character.size() != 2 || character[0] != '\x82') return std::nullopt;
    const auto trail = static_cast<unsigned char>(character[1]);
    for (const LatinRun& run : kLatinRuns) {
        if (trail >= run.trail && trail < run.trail + run.length) {
            return static_cast<char>(run.ascii + (trail - run.trail));
        }
    }
    return std::nullopt;
}

std::string ApplyAlphanumericWidth(std::string_view text, int mode) {
    if (mode != kHalfWidth && mode != kFullWidth) return std::string(text);
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SjisCharLength(text, at);
        const std::string_view character = text.substr(at, length);
        at += length;
        if (mode == kHalfWidth) {
            const std::optional<char> half = HalfWidthLatin(character);
            out += half ? std::string(1, *half) : std::string(character);
            continue;
        }
        const auto run =
            std::find_if(std::begin(kLatinRuns), std::end(kLatinRuns), [&](const LatinRun& r) {
                return length == 1 && character[0] >= r.ascii && character[0] < r.ascii + r.length;
            });
        if (run == std::end(kLatinRuns)) {
            out += character;
            continue;
        }
        out += '\x82';
        // For 'C', two past 'A', the trail byte is 0x60 + 2 = 0x62.
        out += static_cast<char>(run->trail + (character[0] - run->ascii));
    }
    return out;
}

// Class and feature bits, stem length and text must all agree. The pointer leads into `forms`, so
// it lasts no longer than that.
const CurrentWordForm* FindCurrentWordForm(const AlternativeWordForms& forms,
                                           std::string_view currentWordText,
                                           const TargetWordRecord& current) {
    for (const CurrentWordForm& form : forms.currentWordForms) {
        if (form.posWord == current.targetPOS && form.stemLength == current.dictionaryWordLength &&
            form.text == currentWordText)
            return &form;
    }
    return nullptr;
}

InflectedAlternative InflectAlternative(std::string_view currentWordText,
                                        const TargetWordRecord& current,
                                        const AlternativeWordForms& forms,
                                        const AlternativeTranslation* alternative,
                                        const CopulaMemory& copula) {
    InflectedAlternative result{std::nullopt, current, {}, {}};
    TargetWordRecord& record = result.record;
    if (!alternative) {
        record.targetPOS &= kClassCodeBits;
        record.dictionaryWordLength = kUnknownStemLength;
        record.dictionaryId = kNoDictionaryEntry;
        return result;
    }
    const int mode = forms.alphanumericWidthMode;
    // The width rules read Shift-JIS, hence the trip there and back. Keeping the remainder saves
    // the final consonant of a stem: "書k" would otherwise lose its "k".
    const std::string translation =
        SjisToCode(ApplyAlphanumericWidth(CodeToSjis(alternative->code, true), mode), true);
    // The cap keeps a very long stem from equalling the marker for an unknown length.
    record.dictionaryWordLength = static_cast<std::uint16_t>(
        std::min<std::size_t>(translation.size(), kUnknownStemLength - 1));
    // A value above the class bits means no class: the code becomes 0, no form is looked up, and
    // targetPOS stays the current word's.
    const bool hasClass = alternative->conjugationClass <= kClassCodeBits;
    const int classCode = hasClass ? static_cast<int>(alternative->conjugationClass) : 0;
    if (hasClass) record.targetPOS = static_cast<std::uint16_t>(classCode);
    record.sourcePOS = alternative->sourcePOS;
    // The session's temporary dictionaries: the one that shadows keeps the
    // word's number, the other stands for no dictionary entry.
    switch (alternative->dictionaryNumber) {
        case 30002:
            break;
        case 30003:
            record.dictionaryId = kNoDictionaryEntry;
            break;
        default:
            record.dictionaryId = alternative->dictionaryNumber;
    }

    const ClassKind kind = ClassKindOfCode(classCode);
    const ConjugationTable* table = ConjugationTableOfKind(kind);
    const CurrentWordForm* currentForm =
        table && classCode != 0 ? FindCurrentWordForm(forms, currentWordText, current) : nullptr;
    const std::optional<int> row = table ? table->RowOfClass(classCode) : std::nullopt;
    // The form index was recorded for the current word but is used in the table of the
    // alternative, so its range and ending are checked there.
    if (currentForm && currentForm->formIndex >= 0 && currentForm->formIndex < table->FormCount() &&
        row && table->Entry(*row, currentForm->formIndex).ending) {
        const int form = currentForm->formIndex;
        record.targetPOS |= table->Entry(*row, form).Features();
        SynthesizedWord word = SynthesizeInflectedWord(translation, *table, *row, form,
                                                       currentForm->trailing, classCode, copula);
        result.text = std::move(word.text);
        result.mismatch = std::move(word.mismatch);
        result.briefMismatch = std::move(word.briefMismatch);
    } else {
        result.text = CodeToSjis(alternative->code, true);
    }
    // Both branches have set the text. The width is applied here as well because the endings, the
    // trailing text and the plain code of the second branch have not been through it.
    result.text = ApplyAlphanumericWidth(*result.text, mode);
    return result;
}

}  // namespace ej
