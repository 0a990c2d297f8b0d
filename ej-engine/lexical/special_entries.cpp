// Readings of their own for tokens no dictionary holds: numbers, years,
// ordinals, clock times, identifiers, internet addresses, phone numbers,
// initial sequences, capital words, hyphen and capital sequences.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/base/sjis_text.h"
#include "ej-engine/dictionary/category_table.h"
#include "ej-engine/dictionary/dictionary_text_helpers.h"
#include "ej-engine/lexical/lexical_chart_builder.h"
#include "ej-engine/lexical/reading_properties.h"

namespace ej {

namespace {

// Works on plain char, which may be negative for Shift-JIS bytes; std::isdigit is undefined for
// such values.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Shift-JIS characters of a text: two bytes after a lead byte that is not last.
template <class Visit>
bool AllCharacters(const std::string& text, Visit visit) {
    // The visitor gets the one or two bytes of a character, its byte offset and whether it ends
    // the text; the first refusal stops the walk. An empty text visits nothing and passes, so a
    // caller that must refuse it has to check that itself.
    for (std::size_t i = 0; i < text.size();) {
        // A lead byte at the very end has no partner and goes to the visitor as a single byte, so
        // the step never runs past the text.
        const bool wide =
            IsSJISLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size();
        const std::size_t length = wide ? 2 : 1;
        if (!visit(std::string_view(text).substr(i, length), i, i + length == text.size()))
            return false;
        i += length;
    }
    return true;
}

constexpr std::string_view kFullWidthSpace = "\x81\x40";

// Digits and ASCII spaces may stand anywhere, a full-width space only at the end, a hyphen or
// slash neither first nor last. Comma and period pass anywhere, but only with allowPoint. So
// "10-20" passes while "-20" and "10-" do not.
bool IsNumberCharacter(std::string_view c, std::size_t at, bool isLast, bool allowPoint) {
    if (c.size() == 2) return c == kFullWidthSpace && isLast;
    const char b = c[0];
    if (IsDigit(b) || IsAsciiSpace(static_cast<unsigned char>(b))) return true;
    if (b == '-' || b == '/') return at != 0 && !isLast;
    return allowPoint && (b == ',' || b == '.');
}

// Built once on first use and then shared by the initial sequences. The slots are copied one by
// one because only the first three of the four parsed can be taken, and the second and third only
// when flag 0x01 is clear in the first.
const CaseSlots& InitialSequenceSlots() {
    static const CaseSlots slots = [] {
        std::array<CaseSlot, 4> parsed{};
        ParseCaseSlots(parsed, "N human product organization all");
        CaseSlots taken{};
        taken[0] = parsed[0];
        if (!(parsed[0].flags & 0x01)) {
            taken[1] = parsed[1];
            taken[2] = parsed[2];
        }
        return taken;
    }();
    return slots;
}

}  // namespace

// The entry is shared by headword, but each call adds a new part of speech with one paraphrase to
// it. Two calls for "1999" therefore give one entry with two readings. The paraphrase is returned
// so that a caller can still set its properties; GetFinePOS on it leads to the reading that goes
// into the chart.
Paraphrase_EX MakeSyntheticReading(const Dictionary_EX& tempDict, const std::string& headword,
                                   const std::string& translation, const char* partOfSpeech) {
    Entry_EX entry = GetOrAddEntry(tempDict, headword);
    FinePOS_EX finePOS = entry.AddFinePOS();
    Paraphrase_EX paraphrase = finePOS.AddParaphrase();
    ApplyCategoryByName(finePOS, paraphrase, headword, translation, partOfSpeech);
    return paraphrase;
}

// Multiplies in 64 bits and clamps to the 16-bit score range, as a plain cast would wrap: 20000 x
// 3 gives 32767, not a negative score.
void ScaleScore(const FinePOS_EX& reading, int factor) {
    const std::int64_t scaled = static_cast<std::int64_t>(GetScore(reading)) * factor;
    SetScore(reading, static_cast<std::int16_t>(
                          std::clamp<std::int64_t>(scaled, std::numeric_limits<std::int16_t>::min(),
                                                   std::numeric_limits<std::int16_t>::max())));
}

// Stops at 0xFFFF instead of wrapping.
std::uint16_t CountDigits(const std::string& text) {
    return static_cast<std::uint16_t>(
        std::min<std::size_t>(std::count_if(text.begin(), text.end(), IsDigit), 0xFFFF));
}

bool IsDeciHyphenDeci(const std::string& text) {
    // The length check comes first because front() and back() need a text that is not empty.
    if (text.size() < 3 || text.front() == '-' || text.back() == '-') return false;
    std::size_t hyphens = 0;
    for (char c : text) {
        if (c == '-')
            ++hyphens;
        else if (!IsDigit(c))
            return false;
    }
    // With the ends already known to be no hyphens, exactly one hyphen means digits on both sides:
    // "10-20" fits, "10-20-30" does not.
    return hyphens == 1;
}

// Writes *digits only on success, and keeps commas: "1,000th" gives "1,000". The suffix may be in
// capitals, as in "4TH".
bool OrdinalDigits(const std::string& text, std::string* digits) {
    if (text.size() <= 2) return false;
    const std::string end = LowerAscii(text.substr(text.size() - 2));
    // The second byte of a Shift-JIS character can have the value of an ASCII letter, so matching
    // bytes alone do not prove a suffix of two letters.
    if (!SJISSuffixStart(text, 2)) return false;
    const char before = text[text.size() - 3];
    // "th" fits after any digit, the others only after their own: "22nd" passes, "22st" does not.
    const bool fits = end == "th" || (end == "rd" && before == '3') ||
                      (end == "nd" && before == '2') || (end == "st" && before == '1');
    if (!fits) return false;
    const std::string number = text.substr(0, text.size() - 2);
    if (!std::all_of(number.begin(), number.end(), [](char c) { return IsDigit(c) || c == ','; }))
        return false;
    *digits = number;
    return true;
}

bool IsYearNumber(const std::string& text) {
    if (text.empty() || !AllCharacters(text, [](std::string_view c, std::size_t at, bool isLast) {
            return IsNumberCharacter(c, at, isLast, false);
        }))
        return false;
    // strtol reads up to the first character that is no digit, so "1999/05" is judged by 1999. A
    // text of spaces gives 0 and a number too long for a long gives its limit; both fall outside
    // the range.
    const long year = std::strtol(text.c_str(), nullptr, 10);
    return year >= 1001 && year <= 2200;
}

// Wider than its name: hyphens and slashes inside pass too, so "10-20" counts as well as "3.14"
// and "1,000". The digit test also refuses an empty text, which AllCharacters would accept.
bool IsDecimalNumber(const std::string& text) {
    // A lone comma or period is punctuation, not a number.
    return std::any_of(text.begin(), text.end(), IsDigit) &&
           AllCharacters(text, [](std::string_view c, std::size_t at, bool isLast) {
               return IsNumberCharacter(c, at, isLast, true);
           });
}

// Accepts capitals that are each followed by a period. The last period may be missing from the
// text if it is the next token: "U.S." passes alone, "U.S" only with nextIsPeriod. A single "A."
// is too short.
bool IsInitialSequence(const std::string& text, bool nextIsPeriod) {
    const std::size_t length = text.size();
    if (length < 3) return false;
    std::size_t i = 0;
    // Reads letter and period in pairs. An even length ends with i == length; an odd one leaves i
    // on the last letter, which is checked below.
    for (; i + 1 < length; i += 2) {
        if (!IsAsciiUpper(static_cast<unsigned char>(text[i])) || text[i + 1] != '.') return false;
    }
    if (i == length) return true;
    return IsAsciiUpper(static_cast<unsigned char>(text[i])) && nextIsPeriod;
}

std::vector<bool> LexicalChartBuilder::TokensCoveredByItems() const {
    // A token is covered when a filled span ends at or after it and starts at
    // or before it: sweep from the last token with the earliest such start.
    // One sweep of the chart, where asking token by token cost a sweep each.
    const std::size_t n = TokenCount();
    std::vector<bool> covered(n);
    // The value n means that no filled span has been met yet, as no start can be that large.
    std::size_t earliestStart = n;
    for (std::size_t last = n; last-- > 0;) {
        // Goes from the longest span down, so the first filled cell has the earliest start for
        // this end and the rest can be skipped.
        for (std::size_t extra = last + 1; extra-- > 0;) {
            if (session_.chart.Cell(extra, last).HasItems()) {
                earliestStart = std::min(earliestStart, last - extra);
                break;
            }
        }
        // With five tokens and one filled span 1 to 3, the start is 5 at token 4, then 1 at tokens
        // 3, 2 and 1, which are covered; at token 0 it is still 1, so that token is not.
        covered[last] = earliestStart <= last;
    }
    return covered;
}

// The shapes are tried from the most specific on, and the first three end the search. Year and
// decimal do not exclude each other: "1999" gets both readings, "2201" only N_DECINUM. The result
// tells whether any reading was added.
bool LexicalChartBuilder::AddNumberItems(const WordLookupResult& record, std::size_t index,
                                         const Dictionary_EX& tempDict) {
    auto add = [&](const std::string& translation, const char* partOfSpeech) {
        AddLexicalItem(
            MakeSyntheticReading(tempDict, record.text, translation, partOfSpeech).GetFinePOS(),
            index, 0, false);
    };
    if (record.Kind() == kNumberSequenceKind && IsDeciHyphenDeci(record.text)) {
        add(record.text, "DECIHYPHENDECI");
        return true;
    }
    // A token with both flags gets both readings. Returning here keeps a part of a clock time from
    // also being read as a year or a plain number.
    if (record.lexFlags & (kTimeNumber | kHourNumber)) {
        if (record.lexFlags & kHourNumber) add(record.text, "N_HOURNUM");
        if (record.lexFlags & kTimeNumber) add(record.text, "N_MINNUM");
        return true;
    }
    std::string digits;
    if (OrdinalDigits(record.text, &digits)) {
        // The translation is the number without its suffix: "21st" is passed on as "21".
        add(digits, "N_ORDNUM");
        return true;
    }
    bool added = false;
    if (IsYearNumber(record.text)) {
        add(record.text, "N_YEAR");
        added = true;
    }
    if (IsDecimalNumber(record.text)) {
        add(record.text, "N_DECINUM");
        added = true;
    }
    return added;
}

bool LexicalChartBuilder::AddIdentifierItem(const WordLookupResult& record, std::size_t index,
                                            const Dictionary_EX& tempDict) {
    // One digit anywhere is enough, so a plain number would match too.
    if (record.text.find_first_of("0123456789") == std::string::npos) return false;
    AddLexicalItem(
        MakeSyntheticReading(tempDict, record.text, kUseSurfaceForm, "N_IDENTIFIER").GetFinePOS(),
        index, 0, false);
    return true;
}

void LexicalChartBuilder::AddGuessedItems(const WordLookupResult& record, std::size_t index,
                                          const Dictionary_EX& tempDict) {
    // A word with a digit, such as "R2D2", gets the identifier reading alone and is not guessed
    // at.
    if (AddIdentifierItem(record, index, tempDict)) return;
    GuessResult guesses;
    GuessUnknownWordEntries(guesses, record.text, true, tempDict);
    for (const FinePOS_EX& reading : guesses) AddLexicalItem(reading, index, 0, false);
}

bool LexicalChartBuilder::AddInternetAddress(const WordLookupResult& word, std::size_t index,
                                             const Dictionary_EX& tempDictA) {
    if (word.Kind() != kInternetNameKind) return false;
    AddLexicalItem(MakeSyntheticReading(tempDictA, word.text, kUseSurfaceForm, "N_INTERNET_ADDRESS")
                       .GetFinePOS(),
                   index, 0, false);
    return true;
}

bool LexicalChartBuilder::AddPhoneNumber(const WordLookupResult& word, std::size_t index,
                                         const Dictionary_EX& tempDictA) {
    if (word.Kind() != kPhoneNumberKind) return false;
    AddLexicalItem(MakeSyntheticReading(tempDictA, word.text, word.text, "N_PHONENUM").GetFinePOS(),
                   index, 0, false);
    return true;
}

bool LexicalChartBuilder::AddInitialSequence(const WordLookupResult& word, std::size_t index,
                                             const Dictionary_EX& tempDictB) {
    // The period must touch the word: after a space it is not part of the sequence. The index test
    // comes first because the word may be the last token.
    const bool nextIsPeriod = index + 1 < TokenCount() && !word.spaceAfter &&
                              session_.tokenRecords[index + 1].text == ".";
    if (!IsInitialSequence(word.text, nextIsPeriod)) return false;
    const Paraphrase_EX translation =
        MakeSyntheticReading(tempDictB, word.text, kUseSurfaceForm, "INITIALSEQUENCE");
    // Done on the returned paraphrase, before its reading is entered in the chart.
    translation.rep().SetCaseSlots(translation.key(), InitialSequenceSlots());
    AddLexicalItem(translation.GetFinePOS(), index, 0, false);
    return true;
}

// The possessive "'s" of a noun reads as a possessive determiner that the
// transfer keeps (画像の値), as "his" does, rather than as a guessed noun.
bool LexicalChartBuilder::AddPossessive(const WordLookupResult& word, std::size_t index,
                                        const Dictionary_EX& tempDictB) {
    if (!(word.lexFlags & kPossessive)) return false;
    const int category = FindGrammarSymbol("POS2");
    // Checked before an entry is made, so that nothing is left in the dictionary when the grammar
    // lacks the symbol.
    if (category < 0) return false;
    const FinePOS_EX reading = GetOrAddEntry(tempDictB, word.text).AddFinePOS();
    reading.rep().SetPOSCode(reading.key(), static_cast<std::uint16_t>(category));
    const Paraphrase_EX translation = reading.AddParaphrase();
    translation.rep().SetParaphraseText(translation.key(), "\x82\xcc");  // の
    translation.rep().SetJapaneseConjugationClass(translation.key(), FindJapaneseSymbol("PRN"));
    AddLexicalItem(reading, index, 0, false);
    return true;
}

// Gives each word in capitals an N_ALLCAPWORD reading, except in runs of three or more such words,
// which are left as they are. In a sentence of mixed case it also removes competing readings from
// the word's own cell; longer spans over the word keep theirs.
void LexicalChartBuilder::MarkAllCapitalWords(const Dictionary_EX& tempDictA) {
    WordLookupResults& words = session_.tokenRecords;
    const std::size_t n = TokenCount();
    // Stays set until a word without capitals. In a run of four, the last two no longer have two
    // capital words after them and would otherwise be handled as single words.
    bool inRun = false;
    // The readings added here cover only their own word, after it was asked about.
    const std::vector<bool> covered = TokensCoveredByItems();
    // Among words in small letters a word in capitals is an acronym or a name
    // (MET, FITS, Corel DRAW), not the verb form its letters spell, unless it
    // follows a form of be, maybe with an adverb between (will be REMOVED),
    // nor ever the pronoun (US, IT).
    const bool mixedCase = std::any_of(words.begin(), words.begin() + n, [](const auto& w) {
        return !IsClassText(w.text) && std::any_of(w.text.begin(), w.text.end(), [](char c) {
            return IsAsciiLower(static_cast<unsigned char>(c));
        });
    });
    // Looks one word back, or two when the word between ends in "ly": REMOVED follows be in "was
    // REMOVED" and in "was fully REMOVED". The index checks keep i - 1 and i - 2 from wrapping at
    // the start of the sentence.
    auto followsBe = [&words](std::size_t i) {
        static constexpr std::array<std::string_view, 6> kBe{"be",  "been", "is",
                                                             "are", "was",  "were"};
        auto isBe = [&words](std::size_t w) {
            return std::any_of(kBe.begin(), kBe.end(), [&](std::string_view be) {
                return EqualAsciiNoCase(words[w].text, be);
            });
        };
        return (i > 0 && isBe(i - 1)) ||
               (i > 1 && words[i - 1].text.ends_with("ly") && isBe(i - 2));
    };
    const int pronoun = FindGrammarSymbol("PRN");
    for (std::size_t i = 0; i < n; ++i) {
        WordLookupResult& word = words[i];
        if (!word.Has(kAllCapitals)) {
            inRun = false;
            continue;
        }
        if (inRun) continue;
        if (i + 2 < n && words[i + 1].Has(kAllCapitals) && words[i + 2].Has(kAllCapitals)) {
            inRun = true;
            continue;
        }
        const Paraphrase_EX translation = MakeSyntheticReading(
            tempDictA, word.text, session_.SpanSourceText(i, i), "N_ALLCAPWORD");
        if (!covered[i]) session_.NoteUnknownWord(word.text, word.start);
        // A word of one letter keeps its readings, or a capital "I" would lose its pronoun.
        if (mixedCase && word.text.size() > 1) {
            const bool verbs = !followsBe(i);
            LexicalChartCell& cell = Cell(0, i);
            // Pronoun readings go in either case, verb readings only when no form of be comes
            // before.
            std::erase_if(cell.items, [this, verbs, pronoun](const ChartItem& item) {
                const int category = CategoryCode(ItemReading(item));
                return category == pronoun || (verbs && SymbolWordClass(category) == kVerbClass);
            });
        }
        // Added after the removal, so that the removal sees only the readings from before.
        AddLexicalItem(translation.GetFinePOS(), i, 0, false);
        word.caseFlags |= kAllCapsItem;
    }
}

// Pairs the start and end marks of the tokens into candidates, which ProcessCompoundCandidates
// turns into readings.
void LexicalChartBuilder::CollectHyphenSequences() {
    const WordLookupResults& words = session_.tokenRecords;
    auto isLetterOrDigit = [](const std::string& text) {
        if (text.empty()) return false;
        const unsigned char c = static_cast<unsigned char>(text[0]);
        return IsAsciiUpper(c) || IsAsciiLower(c) || IsDigit(static_cast<char>(c));
    };
    // The size of the array stands for "no sequence open". A start mark met while one is open
    // replaces it and restarts the digit count.
    std::size_t start = words.size();
    std::uint32_t digits = 0;
    for (std::size_t p = 0; p < TokenCount(); ++p) {
        if (words[p].hyphenStarts > 0) {
            start = p;
            digits = 0;
        }
        if (start == words.size()) continue;
        digits += CountDigits(words[p].text);
        if (words[p].hyphenEnds > 0) {
            // Both ends must begin with an ASCII letter or digit. This also ensures that text[0]
            // below exists.
            if (isLetterOrDigit(words[start].text) && isLetterOrDigit(words[p].text)) {
                CompoundCandidate candidate;
                // Two digits in all make a digit sequence, as in F-16. With a single digit it must
                // begin the sequence, and the last token must be under three bytes: 3-D is a digit
                // sequence, 3-year a word sequence.
                const bool digitKind =
                    digits > 1 || (IsDigit(words[start].text[0]) && words[p].text.size() < 3);
                candidate.kind = digitKind ? kHyphenDigitSequence : kHyphenWordSequence;
                candidate.text = session_.SpanSourceText(start, p);
                candidate.first = static_cast<std::uint32_t>(start);
                candidate.last = static_cast<std::uint32_t>(p);
                session_.compoundCandidates.push_back(std::move(candidate));
            }
            // Closed even when the candidate was refused, so that later tokens are not drawn into
            // it.
            start = words.size();
        }
    }
}

void LexicalChartBuilder::ProcessCompoundCandidates(const Dictionary_EX& tempDictA) {
    const std::size_t n = TokenCount();
    std::vector<std::uint16_t> starts(n), ends(n);
    // Saturates because a counter wrapped to 0 would look to MarkSequenceEdges like no edge at
    // all.
    auto bump = [](std::uint16_t& counter) {
        if (counter < 0xFFFF) ++counter;
    };
    auto addSequence = [&](const CompoundCandidate& candidate, const char* partOfSpeech) {
        const FinePOS_EX reading =
            MakeSyntheticReading(tempDictA, "(hyphenseq)", candidate.text, partOfSpeech)
                .GetFinePOS();
        // Scales by the number of tokens, so a longer sequence weighs more: tokens 2 to 4 multiply
        // the score by 3.
        ScaleScore(reading, static_cast<int>(candidate.last - candidate.first + 1));
        AddLexicalItem(reading, candidate.first, candidate.last - candidate.first, false);
    };
    // The list may grow while it is walked; indexes stay valid, references would not.
    for (std::size_t c = 0; c < session_.compoundCandidates.size(); ++c) {
        const CompoundCandidate candidate = session_.compoundCandidates[c];
        if (candidate.first > candidate.last || candidate.last >= n) continue;
        const std::size_t extra = candidate.last - candidate.first;
        if (candidate.kind == kHyphenWordSequence || candidate.kind == kHyphenDigitSequence) {
            // Counted before the cell is looked at: a sequence that already has readings gets no
            // new ones, but its edges still matter to MarkSequenceEdges.
            bump(starts[candidate.first]);
            bump(ends[candidate.last]);
            if (Cell(extra, candidate.last).HasItems()) continue;
            if (candidate.kind == kHyphenWordSequence) {
                for (const char* pos :
                     {"N_HYPHEN", "VI01_HYPHEN", "VT01_HYPHEN", "ADJ_HYPHEN", "ADV_HYPHEN"})
                    addSequence(candidate, pos);
            } else {
                addSequence(candidate, "N_HYPHEN");
            }
        } else if (candidate.kind == kCapitalSequence) {
            const FinePOS_EX reading =
                MakeSyntheticReading(tempDictA, "(capseq)", "", "N_CAPSEQ").GetFinePOS();
            // Here the factor is one less than the number of tokens: 2 for tokens 2 to 4, and a
            // score of 0 for a single token.
            ScaleScore(reading, static_cast<int>(extra));
            AddLexicalItem(reading, candidate.first, extra, true);
        }
    }
    MarkSequenceEdges(starts, ends);
}

// Flags spans that join only one end of a hyphen sequence to words outside it. For "the well -
// known man", with starts at 1, ends at 3 and readings on single words only, it flags tokens 0 to
// 1 and 3 to 4. A longer reading that touches an end moves the limit outwards and is not flagged
// itself.
void LexicalChartBuilder::MarkSequenceEdges(const std::vector<std::uint16_t>& starts,
                                            const std::vector<std::uint16_t>& ends) {
    const std::int64_t n = static_cast<std::int64_t>(TokenCount());
    std::int64_t lastEnd = -1;
    for (std::int64_t p = 0; p < n; ++p) {
        if (starts[p] == 0) continue;
        // The end is sought after p, so a sequence of one token is not matched with itself. If no
        // end follows, no later start can have one either, and the marking is over.
        std::int64_t q = p + 1;
        while (q < n && ends[q] == 0) ++q;
        if (q >= n) return;
        // Tries the longest span first: s1 becomes the earliest start of a reading that ends at p.
        // Without one there is no limit to mark from, and the sweep goes on after q.
        std::int64_t k1 = p;
        while (k1 >= 0 && !Cell(k1, p).HasItems()) --k1;
        if (k1 < 0) {
            p = q;
            continue;
        }
        const std::int64_t s1 = p - k1;
        // The reading before this sequence overlaps the one that follows the previous sequence, so
        // the limits contradict each other and marking is given up altogether.
        if (s1 <= lastEnd) {
            ClearBuiltMarks();
            return;
        }
        // The same search on the other side: e2 becomes the furthest end of a reading that starts
        // at q.
        std::int64_t k2 = n - 1 - q;
        while (k2 >= 0 && !Cell(k2, q + k2).HasItems()) --k2;
        if (k2 < 0) {
            p = q;
            continue;
        }
        const std::int64_t e2 = q + k2;
        lastEnd = e2;
        for (std::int64_t t = q + 1; t <= e2; ++t) {
            // Another sequence starts inside the reading after this one. Marking ends here,
            // without flags for this sequence, while those of earlier ones stay.
            if (starts[t] > 0) return;
        }
        // First the spans that end at p and start before s1, then those that start at q and end
        // after e2.
        for (std::int64_t extra = k1 + 1; extra <= p; ++extra)
            Cell(extra, p).flags |= kCellAcrossHyphenEdge;
        for (std::int64_t last = e2 + 1; last < n; ++last)
            Cell(last - q, last).flags |= kCellAcrossHyphenEdge;
    }
}

}  // namespace ej
