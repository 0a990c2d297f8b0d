// What each part of speech uses, tidying, validation and ordering of
// user-dictionary entries.
#include <algorithm>

#include "ej-engine/base/sjis_text.h"
#include "ej-engine/dictionary/semantic_categories.h"
#include "ej-engine/dictionary/ud_categories.h"
#include "ej-engine/dictionary/ud_entry.h"
#include "ej-engine/japanese-forms/conjugation_guess.h"
#include "platform/win32/codepage.h"

namespace ej {

namespace {

// How many of the fields an entry's category uses: the leading elements of SourceInflection,
// SemanticSlot and Postposition, and the particle words at the end of each form. Normalize clears
// what lies beyond these counts and Validate reports it, so a change here must be carried into
// both.
struct Usage {
    unsigned forms;
    unsigned slots;
    unsigned postpositions;
    unsigned particles;
};

// Derives the counts from SourcePOS and, for adjectives and verbs, the subtype. A verb of subtype
// 4 gets {5, 3, 2, 2}: five forms, three slots, two postpositions and two particle words.
Usage UsageOf(const UDEntryInOSS_EX& e) {
    switch (e.SourcePOS) {
        case UDEntryInOSS_EX::Adjective:
            if (e.AdjSubtype == 1) return {1, 1, 0, 0};
            if (e.AdjSubtype == 2) return {1, 2, 1, 1};
            return {1, 0, 0, 0};
        case UDEntryInOSS_EX::Adverb:
            return {1, 0, 0, 0};
        case UDEntryInOSS_EX::Noun:
            return {2, 1, 0, 0};
        case UDEntryInOSS_EX::Verb: {
            static constexpr Usage kVerbs[10] = {
                {5, 0, 0, 0}, {5, 2, 1, 0}, {5, 3, 2, 1}, {5, 3, 1, 1}, {5, 3, 2, 2},
                {5, 1, 0, 0}, {5, 2, 1, 1}, {5, 1, 0, 0}, {5, 2, 1, 2}, {5, 1, 1, 0}};
            // A subtype outside 1 to 9 falls back to row 0, which keeps the index inside the
            // table. Such a verb still has five forms, so Normalize does not wipe them before
            // Validate reports the subtype.
            return e.VerbSubType >= 1 && e.VerbSubType <= 9 ? kVerbs[e.VerbSubType] : kVerbs[0];
        }
        case UDEntryInOSS_EX::Conjunction:
            return {1, 0, 0, 0};
        case UDEntryInOSS_EX::Preposition:
            return {1, 1, 0, 0};
        case UDEntryInOSS_EX::PrepositionalPhrase:
            return {1, 0, 0, 0};
        // An unknown part of speech uses nothing: Normalize then clears all five forms, and
        // Validate finds no headword.
        default:
            return {0, 0, 0, 0};
    }
}

// Also true for 0xFD to 0xFF, which begin no character; IsWellFormedShiftJIS excludes them with
// its own upper bound.
bool IsLeadByte(std::uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || byte >= 0xE0; }

// Whether every byte begins or continues a well-formed code-page-932 character.
bool IsWellFormedShiftJIS(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<std::uint8_t>(text[i]);
        // ASCII and the half-width katakana stand alone as single bytes. 0x80 and 0xA0 are in
        // neither range nor lead bytes, so the next test refuses them.
        if (byte < 0x80 || (byte >= 0xA1 && byte <= 0xDF)) continue;
        // A lead byte at the very end has no trail byte. Testing this first also keeps the read of
        // text[++i] inside the text.
        if (!IsLeadByte(byte) || byte > 0xFC || i + 1 == text.size()) return false;
        const auto trail = static_cast<std::uint8_t>(text[++i]);
        if (trail < 0x40 || trail == 0x7F || trail > 0xFC) return false;
    }
    return true;
}

// Takes 32 bits so that bytes and UTF-16 units can both be passed without being cut. U+3000 does
// not count as a space here.
bool IsAsciiSpace(std::uint32_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The words of a text, as the dictionaries split them.
std::vector<std::string> WordsOf(const std::string& text) {
    std::vector<std::string> words;
    const char* cursor = text.c_str();
    // ReadNextToken moves the cursor past each word it returns, and an empty word marks the end of
    // the text.
    for (std::string word = ReadNextToken(cursor); !word.empty(); word = ReadNextToken(cursor)) {
        words.push_back(std::move(word));
    }
    return words;
}

// Turns each run of ASCII white space into one space and drops runs at either end: "  look \t  at
// " becomes "look at". CutParticleWords and GetFormKeyText depend on words being one space apart.
std::u16string CollapseSpaces(std::u16string_view text) {
    std::u16string out;
    bool pendingSpace = false;
    for (const char16_t c : text) {
        if (IsAsciiSpace(c)) {
            // A space is only noted here and written once another character follows, so trailing
            // spaces vanish. With nothing written yet it is not even noted, which drops leading
            // ones.
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace) out.push_back(u' ');
        pendingSpace = false;
        out.push_back(c);
    }
    return out;
}

// Trims ASCII white space and ideographic spaces through the code-page-932 form.
std::u16string TrimTranslation(const std::u16string& text) {
    const std::string narrow = ToShiftJISOrAnsi(text);
    std::size_t start = 0;
    std::size_t end = narrow.size();
    // start moves by whole characters, so a match of the two-byte space at this point cannot begin
    // in the middle of a character. Both kinds of space may alternate, hence the loop.
    for (;;) {
        if (start < end && IsAsciiSpace(static_cast<std::uint8_t>(narrow[start]))) {
            ++start;
        } else if (end - start >= 2 && narrow.compare(start, 2, "\x81\x40") == 0) {
            start += 2;
        } else {
            break;
        }
    }
    for (;;) {
        // No walk is needed for a single-byte space: trail bytes begin at 0x40, above all the
        // ASCII white space.
        if (end > start && IsAsciiSpace(static_cast<std::uint8_t>(narrow[end - 1]))) {
            --end;
            continue;
        }
        // The ideographic space is a whole character only when its first byte
        // starts one: walk the characters to tell.
        if (end - start >= 2 && narrow.compare(end - 2, 2, "\x81\x40") == 0) {
            // For the bytes 89 81 40 the last two match, but the walk steps from 0 to 2 and misses
            // end - 2, which is 1. The 40 is then an '@' after the character 89 81 and stays.
            std::size_t i = start;
            while (i < end - 2) i += IsLeadByte(static_cast<std::uint8_t>(narrow[i])) ? 2 : 1;
            if (i == end - 2) {
                end -= 2;
                continue;
            }
        }
        break;
    }
    return FromShiftJISOrAnsi(std::string_view(narrow).substr(start, end - start));
}

char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c + 32 : c; }

// Folds only A to Z, so the order does not depend on the locale. When one text is the beginning of
// the other, the shorter comes first.
int CompareWithoutCase(std::u16string_view a, std::u16string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t x = LowerAscii(a[i]);
        const char16_t y = LowerAscii(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

int CompareUnits(std::u16string_view a, std::u16string_view b) {
    const int result = a.compare(b);
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

// Case decides only between forms that are otherwise equal: "Apple" precedes "apple", and both
// precede "apples". The result is 0 for identical texts alone, which keeps the order consistent.
int CompareForms(std::u16string_view a, std::u16string_view b) {
    if (const int result = CompareWithoutCase(a, b); result != 0) return result;
    return CompareUnits(a, b);
}

int CompareNumbers(std::int32_t a, std::int32_t b) { return a < b ? -1 : a > b ? 1 : 0; }

// The form without its last one or two space-separated words.
std::u16string CutParticleWords(std::u16string text, unsigned count) {
    // Each round cuts at the last space, so "look at" with a count of 1 gives "look". A text that
    // runs out of spaces keeps its first word instead of becoming empty.
    for (unsigned i = 0; i < count; ++i) {
        const std::size_t space = text.rfind(u' ');
        if (space == std::u16string::npos) break;
        text.resize(space);
    }
    return text;
}

}  // namespace

unsigned UDEntryInOSS_EX::GetSourceFormCount() const { return UsageOf(*this).forms; }
unsigned UDEntryInOSS_EX::GetSemanticSlotCount() const { return UsageOf(*this).slots; }
unsigned UDEntryInOSS_EX::GetRequiredPostpositionCount() const {
    return UsageOf(*this).postpositions;
}
unsigned UDEntryInOSS_EX::GetParticleWordCount() const { return UsageOf(*this).particles; }

// Finds the first form that is not empty and remembers its index, even through a const entry.
// Normalize discards the index after changing the forms. With all forms empty the result is 0, so
// LeaderForm returns an empty string and stays inside the array.
std::size_t UDEntryInOSS_EX::LeaderIndex() const {
    if (!leaderKnown_) {
        leaderIndex_ = 0;
        for (std::uint32_t i = 0; i < 5; ++i) {
            if (!SourceInflection[i].empty()) {
                leaderIndex_ = i;
                break;
            }
        }
        leaderKnown_ = true;
    }
    return leaderIndex_;
}

// The form without its particle words: "look at" of a subtype 2 verb gives "look". The index is
// not checked and must be below 5.
std::u16string UDEntryInOSS_EX::GetFormKeyText(std::size_t form) const {
    return CutParticleWords(SourceInflection[form], GetParticleWordCount());
}

// Brings an entry into the shape Validate expects by clearing what its category does not use. It
// reports nothing and leaves missing or wrong values in place for Validate to find.
void UDEntryInOSS_EX::Normalize() {
    const unsigned forms = GetSourceFormCount();
    for (unsigned i = 0; i < 5; ++i) {
        if (i < forms) {
            SourceInflection[i] = CollapseSpaces(SourceInflection[i]);
        } else {
            // The learning data belongs to the form of the same index and goes with it.
            SourceInflection[i].clear();
            LearningCount[i] = 0;
            LearningFlags[i] = 0;
        }
    }
    // The forms may have changed, so the remembered leader index no longer holds.
    leaderKnown_ = false;
    TranslationBaseForm = TrimTranslation(TranslationBaseForm);
    TranslationInflectionPattern = TrimTranslation(TranslationInflectionPattern);
    if (SourcePOS == Verb) {
        PrepositionType = 0;
    } else {
        VerbSubType = 0;
    }
    for (unsigned i = GetSemanticSlotCount(); i < 3; ++i) SemanticSlot[i].clear();
    if (SourcePOS != Adjective && SourcePOS != Verb && SourcePOS != PrepositionalPhrase) {
        TranslationInflectionPattern.clear();
    }
    bool keepFirst = false;
    bool keepSecond = false;
    if (SourcePOS == Verb) {
        // These subtypes must match the postposition column of UsageOf: all but 5 and 7 need a
        // first one, and 2 and 4 a second. If the two drifted apart, Validate would report
        // normalized entries for a missing or surplus postposition.
        keepFirst = VerbSubType >= 1 && VerbSubType <= 9 && VerbSubType != 5 && VerbSubType != 7;
        keepSecond = VerbSubType == 2 || VerbSubType == 4;
    } else if (SourcePOS == Adjective) {
        keepFirst = AdjSubtype == 2;
    }
    if (!keepFirst) Postposition[0].clear();
    if (!keepSecond) Postposition[1].clear();
    ForgetValidation();
}

void UDEntryInOSS_EX::Report(ErrorCallback* callback, int field, int error, int which,
                             const std::string& misc) const {
    if (callback != nullptr) callback->ReportError(field, error, which, misc);
}

// Runs every check and reports each failure instead of stopping at the first; the callback may be
// null when only the result matters. The fields are public, so code that assigns one after a
// successful call must call ForgetValidation, or the stored result stands.
bool UDEntryInOSS_EX::Validate(ErrorCallback* callback) {
    // Only success is taken from the cache. An invalid entry is checked again so that each
    // caller's callback receives the reports.
    if (validated_ && valid_) return true;
    bool ok = true;
    const auto fail = [&](int field, int error, int which, const std::string& misc = {}) {
        Report(callback, field, error, which, misc);
        ok = false;
    };
    if (SourcePOS < 1 || SourcePOS > 7) fail(1, 11, 0);
    if (SourcePOS == Verb && (VerbSubType < 1 || VerbSubType > 9)) fail(2, 11, 0);
    if (SourcePOS != Verb && VerbSubType != 0) fail(2, 15, 0);

    const unsigned required = GetRequiredPostpositionCount();
    // Each postposition yields at most one report: 14 when filled but not used, 12 when used but
    // empty, 4 when its text is not well formed. A subtype 5 verb uses none, so a filled first one
    // gives field 12, error 14, index 0.
    for (unsigned i = 0; i < 2; ++i) {
        const bool empty = Postposition[i].empty();
        if (i >= required && !empty) fail(12, 14, static_cast<int>(i));
        if (i < required && empty) fail(12, 12, static_cast<int>(i));
        if (i < required && !empty && !IsWellFormedShiftJIS(ToShiftJISOrAnsi(Postposition[i]))) {
            fail(12, 4, static_cast<int>(i));
        }
    }
    if (SourcePOS == Preposition && (PrepositionType < 1 || PrepositionType > 2)) fail(3, 11, 0);
    if (SourcePOS != Preposition && PrepositionType != 0) fail(3, 16, 0);
    if (SourcePOS == Adjective && (AdjSubtype < 1 || AdjSubtype > 2)) fail(4, 11, 0);
    if (SourcePOS != Adjective && AdjSubtype != 0) fail(4, 17, 0);
    // The cast turns a negative value into a huge one, so a single comparison refuses both sides:
    // -1 becomes 4294967295.
    if (static_cast<std::uint32_t>(PreferredPOS) > 2) fail(5, 11, 0);

    const unsigned forms = GetSourceFormCount();
    int headword = -1;
    // Looks only at the forms the category uses, unlike LeaderIndex, which searches all five. A
    // text in an unused form therefore cannot serve as the headword.
    for (unsigned i = 0; i < forms; ++i) {
        if (!SourceInflection[i].empty()) {
            headword = static_cast<int>(i);
            break;
        }
    }
    if (headword < 0) {
        fail(8, 7, 0);
    } else {
        // The limits on the headword and its words count bytes of the narrow text, not UTF-16
        // units.
        const std::string narrow = ToShiftJISOrAnsi(SourceInflection[headword]);
        if (narrow.size() > 1023) fail(8, 9, 0);
        const bool doubleByte = std::any_of(narrow.begin(), narrow.end(), [](char c) {
            return IsLeadByte(static_cast<std::uint8_t>(c));
        });
        // A double-byte character is refused even when well formed, so full-width letters cannot
        // appear in a headword.
        if (doubleByte || !IsWellFormedShiftJIS(narrow)) fail(8, 4, headword);
        const auto words = WordsOf(narrow);
        if (std::any_of(words.begin(), words.end(),
                        [](const std::string& w) { return w.size() > 80; })) {
            fail(8, 5, headword);
        }
        if (words.size() > 255) fail(8, 6, headword);
    }
    if (TranslationBaseForm.empty()) fail(10, 8, 0);
    if (TranslationBaseForm.size() > 1023) fail(10, 9, 0);
    if (!IsWellFormedShiftJIS(ToShiftJISOrAnsi(TranslationBaseForm))) fail(10, 4, 0);
    for (unsigned i = forms; i < 5; ++i) {
        if (!SourceInflection[i].empty()) fail(8, 18, static_cast<int>(i));
    }
    for (unsigned i = GetSemanticSlotCount(); i < 3; ++i) {
        if (!SemanticSlot[i].empty()) fail(9, 19, static_cast<int>(i));
    }
    for (unsigned i = 0; i < GetSemanticSlotCount() && i < 3; ++i) {
        const std::string text = ToShiftJISOrAnsi(SemanticSlot[i]);
        CaseSlot parsed;
        bool truncated = false;
        // The exception is caught per slot, so one unknown label does not keep the remaining slots
        // and checks from running. The label itself goes into the report, such as "martian" for
        // "human martian".
        try {
            ParseSemanticSlotText(parsed, text.c_str(), false, &truncated);
            if (truncated) fail(9, 21, static_cast<int>(i), "8");
        } catch (const UserSemantics::InvalidSemanticLabel& bad) {
            fail(9, 20, static_cast<int>(i), bad.label());
        }
    }
    const bool patternAllowed =
        SourcePOS == Adjective || SourcePOS == Verb || SourcePOS == PrepositionalPhrase;
    if (!TranslationInflectionPattern.empty() && !patternAllowed) fail(11, 22, 0);
    if (!IsWellFormedShiftJIS(ToShiftJISOrAnsi(TranslationInflectionPattern))) fail(11, 4, 0);
    if (TranslationInflectionPattern.size() >= 1040) fail(11, 9, 0);
    // CheckParticleWords makes its own reports, so only the result is carried over.
    if (!CheckParticleWords(callback)) ok = false;

    // The translation must conjugate as the category's word class does, and a pattern must be one
    // that class offers for it.
    const int wordClass =
        FindUDCategoryWordClass(SourcePOS, VerbSubType, PrepositionType, AdjSubtype);
    const std::string translation = ToShiftJISOrAnsi(TranslationBaseForm);
    // The pattern is looked up only once the translation conjugates, so an entry gets at most one
    // of these two reports.
    if (GuessConjugation(wordClass, translation).result != 0) {
        fail(10, 10, 0);
    } else if (!GuessHasCandidate(wordClass, translation,
                                  ToShiftJISOrAnsi(TranslationInflectionPattern))) {
        fail(11, 23, 0);
    }

    validated_ = true;
    valid_ = ok;
    return ok;
}

// Checks that the forms end in the particle words their category calls for, and that all forms of
// a verb end in the same ones. Empty forms are skipped.
bool UDEntryInOSS_EX::CheckParticleWords(ErrorCallback* callback) const {
    if (SourcePOS == Adjective) {
        if (AdjSubtype != 2) return true;
        // An adjective has a single form, so there is nothing to compare; it only needs one word
        // besides the particle.
        if (WordsOf(ToShiftJISOrAnsi(SourceInflection[0])).size() < 2) {
            Report(callback, 8, 1, 0);
            return false;
        }
        return true;
    }
    std::size_t n = 0;
    if (SourcePOS == Verb) {
        // These subtypes repeat the particle column of UsageOf, and GetFormKeyText cuts by that
        // column, so both must change together.
        if (VerbSubType == 2 || VerbSubType == 3 || VerbSubType == 6) n = 1;
        if (VerbSubType == 4 || VerbSubType == 8) n = 2;
    }
    if (n == 0) return true;
    bool ok = true;
    bool first = true;
    std::vector<std::string> remembered;
    for (unsigned i = 0; i < GetSourceFormCount(); ++i) {
        if (SourceInflection[i].empty()) continue;
        const std::string narrow = ToShiftJISOrAnsi(SourceInflection[i]);
        const auto words = WordsOf(narrow);
        if (first) {
            // At least one word must remain in front of the particles. If the first form falls
            // short there is nothing to compare the others with, so the check ends here.
            if (words.size() < n + 1) {
                Report(callback, 8, 3, static_cast<int>(i));
                return false;
            }
            remembered.assign(words.end() - static_cast<std::ptrdiff_t>(n), words.end());
            first = false;
            continue;
        }
        if (words.size() < n + 1) {
            Report(callback, 8, 2, static_cast<int>(i));
            ok = false;
            continue;
        }
        for (std::size_t k = 0; k < n; ++k) {
            // Compares the last n words exactly, including case. In "gave out" with n = 1 the
            // index is 2 - 1 + 0 = 1, and "out" differs from the "up" of "give up". The size test
            // above keeps the subtraction from wrapping.
            if (words[words.size() - n + k] != remembered[k]) {
                Report(callback, 8, 2, static_cast<int>(i));
                ok = false;
            }
        }
    }
    return ok;
}

// Exact comparison, including case and unused fields. PreferredPOS and the learning data are left
// out, so entries differing only there count as the same.
bool UDEntryInOSS_EX::IsSameContent(const UDEntryInOSS_EX& other) const {
    if (SourcePOS != other.SourcePOS || VerbSubType != other.VerbSubType ||
        PrepositionType != other.PrepositionType || AdjSubtype != other.AdjSubtype) {
        return false;
    }
    for (int i = 0; i < 5; ++i) {
        if (SourceInflection[i] != other.SourceInflection[i]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (SemanticSlot[i] != other.SemanticSlot[i]) return false;
    }
    return TranslationBaseForm == other.TranslationBaseForm &&
           TranslationInflectionPattern == other.TranslationInflectionPattern &&
           Postposition[0] == other.Postposition[0] && Postposition[1] == other.Postposition[1];
}

// Returns -1, 0 or 1. PreferredPOS and the learning data take no part, so 0 does not mean that all
// fields are equal.
int CompareUDEntries(const UDEntryInOSS_EX& a, const UDEntryInOSS_EX& b) {
    if (const int r = CompareForms(a.LeaderForm(), b.LeaderForm()); r != 0) return r;
    if (const int r = CompareNumbers(a.SourcePOS, b.SourcePOS); r != 0) return r;
    for (int i = 0; i < 5; ++i) {
        if (const int r = CompareForms(a.SourceInflection[i], b.SourceInflection[i]); r != 0) {
            return r;
        }
    }
    if (const int r = CompareUnits(a.TranslationBaseForm, b.TranslationBaseForm); r != 0) return r;
    if (const int r = CompareNumbers(a.VerbSubType, b.VerbSubType); r != 0) return r;
    if (const int r = CompareNumbers(a.PrepositionType, b.PrepositionType); r != 0) return r;
    if (const int r = CompareNumbers(a.AdjSubtype, b.AdjSubtype); r != 0) return r;
    // The part of speech and subtypes are already equal here, so the slot count of a holds for b
    // too. Moving this loop above those comparisons would break that.
    for (unsigned i = 0; i < a.GetSemanticSlotCount(); ++i) {
        if (const int r = CompareUnits(a.SemanticSlot[i], b.SemanticSlot[i]); r != 0) return r;
    }
    if (const int r = CompareUnits(a.TranslationInflectionPattern, b.TranslationInflectionPattern);
        r != 0) {
        return r;
    }
    if (const int r = CompareUnits(a.Postposition[0], b.Postposition[0]); r != 0) return r;
    return CompareUnits(a.Postposition[1], b.Postposition[1]);
}

// The result does not tell which code page was used. Strict conversion throws instead of
// substituting characters, and that is what triggers the ANSI fallback. Empty text takes the ASCII
// path and stays empty.
std::string ToShiftJISOrAnsi(std::u16string_view text) {
    // ASCII reads the same in code page 932: most forms need no conversion.
    if (std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x80; })) {
        std::string narrow(text.size(), '\0');
        std::transform(text.begin(), text.end(), narrow.begin(),
                       [](char16_t unit) { return static_cast<char>(unit); });
        return narrow;
    }
    try {
        return WideToMultiByte(kShiftJISCodePage, text, InvalidText::Strict);
    } catch (const TextConversionError&) {
        return WideToAnsi(text);
    }
}

std::u16string FromShiftJISOrAnsi(std::string_view text) {
    // Testing the high bit works whether char is signed or not; a signed char would be below 0x80
    // for every byte.
    if (std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; })) {
        std::u16string wide(text.size(), u'\0');
        std::transform(text.begin(), text.end(), wide.begin(),
                       [](char c) { return static_cast<char16_t>(c); });
        return wide;
    }
    try {
        return MultiByteToWide(kShiftJISCodePage, text, InvalidText::Strict);
    } catch (const TextConversionError&) {
        return AnsiToWide(text);
    }
}

}  // namespace ej
