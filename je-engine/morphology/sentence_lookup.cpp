/*
 * Fills the lattice with source words by a forward walk that can step back. At a position,
 * sentence_lookup measures the run, collects dictionary and synthetic results in results_, and has
 * Register turn them into lattice words and mark their ends in posReached_, from which NextReached
 * picks the next position. posHits_ keeps how many results a position's search gave, and
 * posFreeLen_ the longest word with entry_ref 0 starting there; the two steer the choice between a
 * search, an unknown word and a step back. Positions here count from 0, those handed to the
 * registration from 1. single_word_lookup is a shorter walk over the same state that never backs
 * up.
 */
#include "je-engine/morphology/sentence_lookup.h"

#include <algorithm>
#include <cstring>

#include "je-engine/lookup/cooccurrence_rule_text.h"
#include "je-engine/lookup/cooccurrence_words.h"
#include "je-engine/morphology/synthetic_results.h"
#include "je-engine/morphology/unknown_categories.h"

namespace je {

namespace {

// Longest run, in characters, that letters, digits, excluded characters and the fallback's
// katakana are measured to: 25 letters in a row are measured as 19.
constexpr int kMaxRun = 19;
constexpr std::uint16_t kLongVowel = 0xA1BC;  // ー
constexpr std::uint16_t kIdeographicComma = 0xA1A2;
constexpr std::uint16_t kFullwidthComma = 0xA1A4;
constexpr std::uint16_t kFullwidthZero = 0xA3B0;
constexpr const char* kNumeral = "\xBF\xF4\xBB\xFA";       // 数字
constexpr const char* kUntranslated = "\xC9\xD4\xCC\xF5";  // 不訳
constexpr const char* kNoItem = "\xC9\xD4\xB9\xE0";        // 不項
constexpr const char* kAnyCase = "\xB3\xCA*";              // 格*
constexpr std::uint16_t kOpenBracket = 0xA1D6;             // 「
constexpr std::uint16_t kOpenDoubleBracket = 0xA1D8;       // 『
constexpr std::uint16_t kOpenLenticular = 0xA1DA;          // 【
// Backing up can bring the walk to a position it has already seen, so this bound is what
// guarantees that sentence_lookup ends.
constexpr int kMaxIterations = 40000;

// The sentence end's result.
const LookupResult kNoResult{};

// Keeps a synthetic numeral from doubling a numeral of the same length that is already among the
// results.
bool HasNumeralOfLength(const LookupResult* results, int count, int n) {
    for (int i = 0; i < count; ++i) {
        if (results[i].length == n && std::strcmp(results[i].attribute, kNumeral) == 0) return true;
    }
    return false;
}

// Compacts the results in place and keeps their order. Lengths 5, 3, 2 with a limit of 3 become 5,
// 3 and the return is 1; a return of 0 means no room was gained.
int RemoveShorter(LookupResult* results, int& count, int length) {
    int out = 0;
    for (int i = 0; i < count; ++i) {
        if (results[i].length >= length) results[out++] = results[i];
    }
    const int removed = count - out;
    count = out;
    return removed;
}

}  // namespace

// Function words and common words are open whatever the state is; a set state bit closes the
// technical or the user kind. Call this before a walk, since openKinds_ starts as 0.
void SentenceLookup::SetOpenKinds(std::uint8_t state) {
    openKinds_ = 0xFFFFFF00u | DictionaryLookup::kFunctionWords | DictionaryLookup::kCommon;
    if (!(state & TranslationDictionaries::kStateNoTechnical))
        openKinds_ |= DictionaryLookup::kTechnical;
    if (!(state & TranslationDictionaries::kStateNoUser)) openKinds_ |= DictionaryLookup::kUser;
}

int SentenceLookup::ClassOf(int p) const {
    const std::uint16_t ch = WorkChar(p);
    // -1 stands for a position outside the text and for an excluded character, whose first byte
    // sentence_lookup sets to zero. It differs from kClassUnread, so Class keeps it like a real
    // class and does not work it out again.
    if (ch == 0 || (ch >> 8) == 0) return -1;
    return CharClassOf(ch, [this](std::uint16_t c) { return tables_.IsKanjiNumeral(c); });
}

// n is read and written: it comes in as the measured run and leaves as the part whose numerals
// share the first one's group. sentence_lookup then uses it as the minimum length, so results
// shorter than the cut run are not registered.
int SentenceLookup::numeral_hit_add(LookupResult* results, int& count, int span, const char* text,
                                    int& n, const BunsetsuTables& tables) {
    if (n != 1) {
        // A single numeral has no groups to compare: the table is read for
        // longer runs only.
        const auto numerals = tables.KanjiNumerals();
        const auto groupsOf = [&](std::uint16_t ch) {
            std::vector<std::int32_t> groups;
            for (const auto& numeral : numerals) {
                if (numeral.numeral == ch) groups.push_back(numeral.group);
            }
            return groups;
        };
        const auto first = groupsOf(EucCode(text, 0));
        const std::int32_t group = first.empty() ? -1 : first.front();
        for (int i = 1; i < n; ++i) {
            const auto groups = groupsOf(EucCode(text, 2 * static_cast<std::size_t>(i)));
            // A numeral ends the run when one of its groups differs from the first numeral's
            // group: groups 1, 1, 2 cut n to 2. A character without a table entry, such as a
            // comma, has no group to differ and lets the run go on.
            if (std::any_of(groups.begin(), groups.end(),
                            [&](std::int32_t g) { return g != group; })) {
                n = i;
                break;
            }
        }
    }
    if (HasNumeralOfLength(results, count, n)) return 0;
    // With the results full, those shorter than the whole numeral span are given up to make room
    // for the numeral.
    if (count >= kMaxLookupResults) RemoveShorter(results, count, span);
    return InsertSynthetic(results, count, text, n, kNumeral);
}

// digits counts the leading digits, n the run with its separators. Either the whole run or just
// the leading digits become a numeral; sentence_lookup takes a return above 1 as the new run
// length.
int SentenceLookup::run_hit_add(LookupResult* results, int& count, int digits, const char* text,
                                int n, bool split) {
    if (HasNumeralOfLength(results, count, n)) return 0;
    // When the list is nearly full and holds nothing shorter than the leading digits, the numeral
    // is dropped and the results stay as they are.
    if (count > 17 && RemoveShorter(results, count, digits) == 0) return 0;
    const auto at = [&](int i) { return EucCode(text, 2 * static_cast<std::size_t>(i)); };
    // A run with separators stays whole if it does not begin with zero and has one to three digits
    // before the first separator. After three digits, an ideographic comma also needs two final
    // zeros: 123、400 is one numeral, while 123、456 gives just 123. 1234，567 has four leading
    // digits and gives 1234.
    const bool whole =
        !split &&
        (digits >= n ||
         (at(0) != kFullwidthZero &&
          (digits == 1 || digits == 2 ||
           (digits == 3 && (at(3) != kIdeographicComma ||
                            (at(n - 2) == kFullwidthZero && at(n - 1) == kFullwidthZero))))));
    if (whole) return InsertSynthetic(results, count, text, n, kNumeral);
    InsertSynthetic(results, count, text, digits, kNumeral);
    return digits;
}

// Measures a run of one class that may hold separators, all of the same character. A comma run
// needs three characters in each group after the first separator, so 1，234，567 measures 9. A run
// that breaks this sets separatorFlag_.
int SentenceLookup::DigitRunLength(int p, int cls) {
    const int length = sentence_.Length();
    int n = 1;
    int group = 1;  // characters of the class since the last separator
    std::uint16_t firstSeparator = 0;
    int firstSeparatorAt = 0;
    bool cut = false;
    while (p + n < length && n < kMaxRun) {
        const int c = Class(p + n);
        if (c == cls) {
            ++n;
            ++group;
            continue;
        }
        if (c != kClassComma && c != kClassStop) break;
        const std::uint16_t ch = WorkChar(p + n);
        const bool classFollows = Class(p + n + 1) == cls;
        if (firstSeparator == 0) {
            // Once separatorFlag_ is set, a run stops before its first separator. The flag is
            // cleared when RunLength meets a class other than digit or kanji numeral, or when the
            // walk meets an excluded character. A separator at the end of the digits is never
            // taken in.
            if (separatorFlag_ || !classFollows) break;
            firstSeparator = ch;
            firstSeparatorAt = n;
        } else {
            if (ch != firstSeparator) break;
            // The second and later commas check the group just closed. On a bad group a fullwidth
            // comma run shrinks to the part before its first separator, while an ideographic one
            // keeps what was measured so far: 1、2、3 gives 1、2.
            if (c == kClassComma && group != 3) {
                separatorFlag_ = true;
                if (ch == kFullwidthComma) n = firstSeparatorAt;
                cut = true;
                break;
            }
            if (!classFollows) break;
        }
        ++n;
        group = 0;
    }
    const bool commaRun = firstSeparator == kIdeographicComma || firstSeparator == kFullwidthComma;
    // The last group is checked here, as no separator follows it: 12，34 ends with a group of 2 and
    // shrinks to 12. A comma run stopped by kMaxRun with text left shrinks too, because its last
    // group may go on.
    if (!cut && commaRun && (group != 3 || (n == kMaxRun && p + n < length))) {
        n = firstSeparatorAt;
        separatorFlag_ = true;
    }
    return n;
}

int SentenceLookup::MeasureRun(int p, int cls, bool fallback) {
    const int length = sentence_.Length();
    int n = 1;
    switch (cls) {
        case kClassKatakana:
            // A first search takes the katakana run in full so that katakana_candidates sees all
            // of it; the cap applies to the fallback's unknown word.
            while (p + n < length && Class(p + n) == kClassKatakana && (!fallback || n < kMaxRun))
                ++n;
            return n;
        case kClassLetter:
            while (p + n < length && Class(p + n) == kClassLetter && n < kMaxRun) ++n;
            return n;
        case kClassDigit:
        case kClassKanjiNumeral:
            return DigitRunLength(p, cls);
        default:
            return 1;
    }
}

// Counts kanji numerals and commas without checking groups, so the span can be longer than the n
// that DigitRunLength gives for the same position.
int SentenceLookup::SpanOfNumerals(int p) const {
    int n = 0;
    while (p + n < sentence_.Length() && n < kMaxRun) {
        const int c = Class(p + n);
        if (c != kClassKanjiNumeral && c != kClassComma) break;
        ++n;
    }
    return n;
}

void SentenceLookup::UnknownResult(int p, int n, const char* category) {
    SetSynthetic(results_[0], working_.c_str() + 2 * p, n, category);
}

bool SentenceLookup::MayStartUnknown(int p) const {
    // A nonzero posFreeLen_ before p means that an unknown word starts or runs there, so a
    // character that cannot begin a word may still start a new one.
    if (p == 0 || posFreeLen_[p - 1] != 0 || !CannotBeginWord(WorkChar(p))) return true;
    // A change of flags, or an excluded character just before, is a break in the text, and the bar
    // on word beginnings is lifted after it.
    if (sentence_.Flags(p - 1) != sentence_.Flags(p) || (sentence_.Flags(p - 1) & kCharExcluded))
        return true;
    const std::uint16_t before = WorkChar(p - 1);
    const std::uint16_t after = WorkChar(p + 1);
    // A character alone between a matching pair of brackets has no neighbour to join, so it may be
    // an unknown word by itself.
    return (before == 0xA1D6 && after == 0xA1D7) ||  // 「」
           (before == 0xA1D8 && after == 0xA1D9) ||  // 『』
           (before == 0xA1DA && after == 0xA1DB);    // 【】
}

void SentenceLookup::CooccurrenceTarget(SourceWord& word) {
    const auto identity = static_cast<std::uint32_t>(word.entry_ref);
    // A word that already has target text is left alone, so registering again at the same position
    // does not repeat the rule lookup.
    if (!(identity & kCooccurrenceWord) || !word.tw_text.empty()) return;
    // The length is bounded by the field's size, so a surface that fills the field without a zero
    // byte is not read past its end.
    const std::string_view surface(word.surface, strnlen(word.surface, sizeof word.surface));
    const std::string line = kyoki_word_target_line(*cooccurrence_, surface, identity);
    if (!line.empty()) {
        word.tw_text = lattice_.KeepText(line);
        word.tw_count = 1;
    }
}

// Registers the results of at least minimumLength at p and returns how many were added, or -1.
// BeginSamePosition and EndSamePosition must stay paired, on the failing return as well.
int SentenceLookup::Register(int p, int minimumLength, int count) {
    int registered = 0;
    registration_.BeginSamePosition();
    for (int i = 0; i < count; ++i) {
        if (results_[i].length < minimumLength) continue;
        // Only the start of what follows is compared: no need to measure it.
        const std::string_view following = std::string_view(working_).substr(
            std::min(2 * static_cast<std::size_t>(p + results_[i].length), working_.size()));
        const int r = registration_.register_source_word(p + 1, results_[i], following, 1);
        if (r < 0) {
            registration_.EndSamePosition();
            return -1;
        }
        registered += r;
    }
    registration_.EndSamePosition();
    // Goes over the live words that start here, not just those added now. After a step back has
    // cleared the marks, words still in the lattice thus mark their ends again.
    registration_.ForEachLiveStartingAt(p + 1, [&](int w) {
        if (w == lattice_.end()) return true;
        if (cooccurrence_ != nullptr) CooccurrenceTarget(lattice_[w]);
        const SourceWord& word = lattice_[w];
        const int end = std::min(word.End() - 1, kLookupPositions - 1);
        posReached_[end] = 1;
        // 0xFF marks a position inside an unknown word and is larger than any real length, so it
        // is tested apart. A word from 4 to 7 sets posFreeLen_[4] to 3 and turns zeros at 5 and 6
        // into 0xFF.
        if (word.entry_ref == 0 && (posFreeLen_[p] == 0xFF || posFreeLen_[p] < word.length)) {
            posFreeLen_[p] = word.length;
            for (int q = p + 1; q < end; ++q) {
                if (posFreeLen_[q] == 0) posFreeLen_[q] = 0xFF;
            }
        }
        return true;
    });
    return registered;
}

// Results shorter than n are ignored; an n of 0 admits all lengths. At the sentence start the
// answer is false, as nothing lies before it to go back to.
bool SentenceLookup::CaseWordBacksUp(int p, int n, int count) const {
    if (p == 0) return false;
    for (int i = count; i-- > 0;) {
        const LookupResult& result = results_[i];
        if (result.length < n || !WildcardMatches(result.attribute, kAnyCase)) continue;
        const std::uint16_t after = WorkChar(p + result.length);
        // 0xA4 is the hiragana row of EUC-JP: such a character at p + length rules the result out,
        // and so does an opening bracket at p - length.
        if ((after >> 8) == 0xA4 || p - result.length < 0) continue;
        const std::uint16_t before = WorkChar(p - result.length);
        if (before != kOpenBracket && before != kOpenDoubleBracket && before != kOpenLenticular)
            return true;
    }
    return false;
}

int SentenceLookup::NextReached(int p) const {
    constexpr int kLast = kLookupPositions - 1;
    // Most words reach the next position: that is asked first.
    if (p + 1 >= kLast || posReached_[p + 1]) return p + 1;
    // Past it the rest of the sentence is mostly not reached yet: the flags
    // (0 or 1) searched in one call.
    const auto* found = static_cast<const std::uint8_t*>(
        std::memchr(posReached_.data() + p + 1, 1, static_cast<std::size_t>(kLast - (p + 1))));
    return found ? static_cast<int>(found - posReached_.data()) : kLast;
}

// Searches backward for the place to resume, reading posReached_ and posFreeLen_, so it must run
// before the caller clears them.
int SentenceLookup::BackUpTarget(int p) const {
    // The sentence start too: an unknown word there is passed, not redone.
    for (int q = p - 1; q >= 0; --q) {
        // An excluded character whose first byte has bit 0x40 or 0x20 is a barrier: the walk
        // resumes right after it. Others are stepped over.
        if (sentence_.Flags(q) & kCharExcluded) {
            const auto first = static_cast<std::uint8_t>(sentence_.sentence_chars[2 * q]);
            if (first & 0x60) return q + 1;
            continue;
        }
        // An unknown word is passed by resuming at its end. With one of 5 characters at 4, no word
        // ending inside it and the walk stuck at 9, the target is 9 again, this time with the
        // fallback if 9 was searched before.
        if (posFreeLen_[q] != 0 && posFreeLen_[q] != 0xFF) return q + posFreeLen_[q];
        if (posReached_[q] || q == 0) return q;
    }
    return 0;
}

int SentenceLookup::single_word_lookup(int mode) {
    constexpr int kMaxWordRun = 38;
    const CooccurrenceAccess::SentenceHold hold(cooccurrence_);
    working_ = sentence_.sentence_chars;
    ForgetClasses();
    lattice_.Reset();
    registration_.ResetSentence();
    posReached_.fill(0);
    posReached_[0] = 1;
    const int length = std::min(sentence_.Length(), kMaxSentenceChars);
    for (int p = 0;;) {
        if (p >= length) {
            if (registration_.swlist_add_hit(kNoResult, "", "", p + 1, 1) < 0) return -1;
            lattice_.SetEnd(lattice_.count() - 1);
            lattice_.Connection(lattice_.end()).left = mode == 1 ? 160 : 159;
            if (!registration_.swlist_link_new(lattice_.end())) lattice_.Reset();
            return 0;
        }
        const int cls = Class(p);
        int n = 1;
        if (cls == kClassKatakana || cls == kClassLetter) {
            while (p + n < length && n < kMaxWordRun && Class(p + n) == cls) ++n;
        } else if (cls == kClassDigit) {
            n = DigitRunLength(p, cls);
        }
        // Past the first position the low byte of the kinds is narrowed to function words; the
        // upper 24 bits that SetOpenKinds sets are carried along.
        const std::uint32_t kinds =
            p == 0 ? openKinds_ : (openKinds_ & 0xFFFFFF00u) | DictionaryLookup::kFunctionWords;
        int count = dictionaries_.multidic_search(kinds, working_.c_str() + 2 * p, results_.data(),
                                                  static_cast<std::uint8_t>(n));
        if (count < 0) return -1;
        AddCooccurrenceWords(p, count);
        if (Register(p, 0, count) < 0) return -1;
        int next = p + 1;
        while (next < kLookupPositions - 1 && next <= p + kMaxWordRun && !posReached_[next]) ++next;
        // No unknown word is proposed here, so if no word end lies within kMaxWordRun characters
        // the lattice is emptied and the return is still 0.
        if (next >= kLookupPositions - 1 || next > p + kMaxWordRun) {
            lattice_.Reset();
            return 0;
        }
        p = next;
    }
}

int SentenceLookup::sentence_lookup() {
    // The walk only adds words and deletes them: their facts stay as read.
    struct KeptFacts {
        SourceWordRegistration& registration;
        explicit KeptFacts(SourceWordRegistration& r) : registration(r) {
            registration.BeginKeptFacts();
        }
        // Runs on each return below, failures included, so the registration is not left with its
        // facts kept.
        ~KeptFacts() { registration.EndKeptFacts(); }
    } keptFacts(registration_);
    const CooccurrenceAccess::SentenceHold hold(cooccurrence_);
    working_ = sentence_.sentence_chars;
    for (int q = 0; q < sentence_.Length(); ++q) {
        // With a zero first byte, an excluded character has no class and ends the text that
        // TextFrom gives to a search. Its real bytes are still read from sentence_.
        if (sentence_.Flags(q) & kCharExcluded) working_[2 * q] = '\0';
    }
    // Both caches describe working_, so they are reset after the bytes above have been zeroed.
    ForgetClasses();
    ForgetText();
    lattice_.Reset();
    registration_.ResetSentence();
    // 0xFF means not searched yet, as opposed to 0, searched without a result; the fallback
    // depends on the difference.
    posHits_.fill(0xFF);
    posReached_.fill(0);
    posFreeLen_.fill(0);
    posReached_[0] = 1;
    separatorFlag_ = false;
    splitFlag_ = false;
    const int length = std::min(sentence_.Length(), kMaxSentenceChars);
    int p = 0;
    bool fallback = false;
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        bool backUp = false;
        if (p >= length) {
            const int before = lattice_.count();
            if (registration_.swlist_add_hit(kNoResult, "", "", p + 1, 1) < 0) return -1;
            lattice_.SetEnd(lattice_.count() - 1);
            lattice_.Connection(lattice_.end()).left = 159;
            if (registration_.swlist_link_new(lattice_.end())) return 0;
            // The end word found no link, so the lattice goes back to its size before the try and
            // the end is unset. The walk then steps back to look for another way through.
            lattice_.TruncateTo(before);
            lattice_.SetEnd(kNoEnd);
            backUp = true;
        } else {
            int n = 1;
            int count = 1;
            int minimumLength = 1;
            int candidates = 0;
            // Every way below either fills the results it counts or counts none.
            const char* text = working_.c_str() + 2 * p;
            if (sentence_.Flags(p) & kCharExcluded) {
                const auto first = static_cast<std::uint8_t>(sentence_.sentence_chars[2 * p]);
                if (first & 0x60) {
                    // Joins neighbours whose flags are equal apart from kCharLeadingAlnum into one
                    // word. A character with a first byte below 0x20, or from 0x80 to 0x9F, stands
                    // alone.
                    while (
                        p + n < length && n < kMaxRun &&
                        (static_cast<std::uint8_t>(sentence_.sentence_chars[2 * (p + n)]) & 0x60) &&
                        ((sentence_.Flags(p + n) ^ sentence_.Flags(p)) & ~kCharLeadingAlnum) == 0)
                        ++n;
                }
                SetSynthetic(results_[0], sentence_.sentence_chars.c_str() + 2 * p, n,
                             sentence_.Flags(p) & kCharNoItem ? kNoItem : kUntranslated);
                separatorFlag_ = false;
                minimumLength = n;
            } else {
                int cls = Class(p);
                // A run cannot begin with ー: treated as a separator dot it has length 1 and gets
                // no katakana candidates.
                if (WorkChar(p) == kLongVowel) cls = kClassSeparatorDot;
                n = RunLength(p, cls, fallback);
                if (!fallback && cls == kClassKatakana) {
                    candidates = katakana_candidates(p, n);
                    if (candidates < 0) return candidates == -1 ? -1 : -2;
                }
                if (candidates > 0) {
                    // The run's words are registered: the walk goes on at their ends.
                } else if (!fallback) {
                    const bool katakana = cls == kClassKatakana;
                    count = dictionaries_.multidic_search(
                        openKinds_, TextFrom(p), mayHoldRow13_, results_.data(),
                        static_cast<std::uint8_t>(cls == kClassKanjiNumeral ? 1 : n));
                    if (count < 0) return -1;
                    AddCooccurrenceWords(p, count);
                    if (cls == kClassKanjiNumeral) {
                        numeral_hit_add(results_.data(), count, SpanOfNumerals(p), text, n,
                                        tables_);
                    } else if ((cls == kClassDigit || (cls == kClassLetter && count == 0)) &&
                               !(p > 0 && Class(p - 1) == cls && posFreeLen_[p] == 0)) {
                        if (cls == kClassDigit) {
                            int digits = 1;
                            // Counts digits without separators: for 123，456 digits is 3 while n is
                            // 7, and run_hit_add chooses between them.
                            while (p + digits < length && digits < kMaxRun &&
                                   Class(p + digits) == kClassDigit)
                                ++digits;
                            const int r =
                                run_hit_add(results_.data(), count, digits, text, n, splitFlag_);
                            if (r > 1) {
                                n = r;
                                // Nothing clears this before the next sentence, so later digit
                                // runs also give just their leading digits.
                                splitFlag_ = true;
                            }
                        } else {
                            InsertSynthetic(results_.data(), count, text, n, kAlphaUnknown.data());
                        }
                    }
                    // A katakana run that no dictionary word spans is one unknown word.
                    if (katakana && (count == 0 || results_[0].length < n))
                        InsertSynthetic(results_.data(), count, text, n, kMixedUnknown.data());
                    posHits_[p] = static_cast<std::uint8_t>(count);
                    // Register drops results shorter than the run: a dictionary word for the first
                    // two of five letters is not added.
                    minimumLength = n;
                } else if (MayStartUnknown(p)) {
                    const char* category =
                        cls == kClassKanjiNumeral || cls == kClassDigit ? kNumeral
                        : cls == kClassLetter                           ? kAlphaUnknown.data()
                        : cls == kClassKanji || cls == kClassKatakana   ? kMixedUnknown.data()
                                                                        : kSymbolUnknown.data();
                    UnknownResult(p, n, category);
                    minimumLength = n;
                } else {
                    // Nothing is registered, which in the fallback leads to a step back below.
                    count = 0;
                }
            }
            int registered = candidates;
            if (candidates > 0) {
                count = 0;
            } else if (count > 0 && registration_.swlist_find_unknown(results_[0], p + 1) >= 0) {
                // Registered before, maybe by the katakana search: the walk goes on past it.
                registered = 1;
                posReached_[std::min(p + results_[0].length, kLookupPositions - 1)] = 1;
            } else if ((registered = Register(p, minimumLength, count)) < 0) {
                return -1;
            }
            const int next = NextReached(p);
            if (fallback && registered == 0) {
                backUp = true;
            } else if (next >= kLookupPositions - 1) {
                // At a dead end the same position is first tried again with the fallback, unless
                // that was this try or a case word speaks for going back.
                if (fallback || CaseWordBacksUp(p, 0, count)) {
                    backUp = true;
                } else {
                    fallback = true;
                }
            } else {
                const int advance = next - p;
                p = next;
                // A position already searched without a result goes straight to an unknown word;
                // one not searched yet gets its search first.
                fallback = posHits_[p] == 0;
                backUp = fallback && CaseWordBacksUp(p, advance, count);
            }
        }
        if (backUp) {
            if (p == 0) {
                if (verbose_) out_ << "***** word search cannot accept\n";
                return -1;
            }
            const int target = BackUpTarget(p);
            // Searching the target again would bring the walk to the same dead end, so a position
            // searched before gets an unknown word instead.
            fallback = posHits_[target] != 0xFF;
            if (lattice_.swlist_remove_dead_ends(target + 1, 251) < 0) return -2;
            // Marks after the target belong to the way given up. posHits_ is kept apart from the
            // katakana case, so positions known to have no result are not searched again.
            for (int q = std::min(p, kLookupPositions - 1); q > target; --q) {
                posFreeLen_[q] = 0;
                posReached_[q] = 0;
                // A katakana position is searched again: its candidates may differ.
                if (posHits_[q] == 0 && Class(q) == kClassKatakana && WorkChar(q) != kLongVowel)
                    posHits_[q] = 0xFF;
            }
            p = target;
        }
    }
    if (verbose_) out_ << "***** word search cannot accept\n";
    return -1;
}

}  // namespace je
