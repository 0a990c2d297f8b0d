/*
 * Turns a sentence's token list into word records with text, byte positions and flags, and
 * proposes compounds and phrase lookups over them. Classify runs a fixed chain of passes over one
 * record vector: the first builds it from the tokens, the next ones join, rename, split or drop
 * records, and the last ones flag records and collect candidates by record index. Passes that join
 * records rely on positions: two records touch when one's end equals the next one's start and no
 * space is noted between them. Token texts come from the services object, and word lists from an
 * optional dictionary.
 */
#include "ej-engine/lexical/lexical_classifier.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "ej-engine/base/currency_signs.h"
#include "ej-engine/base/sjis_text.h"
#include "ej-engine/dictionary/ud_entry.h"
#include "ej-engine/lexical/english_token_text.h"

namespace ej {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool StartsUpper(const std::string& text) {
    return !text.empty() && IsAsciiUpper(static_cast<unsigned char>(text[0]));
}
bool StartsLower(const std::string& text) {
    return !text.empty() && IsAsciiLower(static_cast<unsigned char>(text[0]));
}

bool IsWhiteKind(unsigned kind) {
    return kind == kNewlineKind || kind == kSpaceKind || kind == kTabKind;
}

// Kinds that later passes know by a class name instead of their own text. DropTrailingTabs
// compares with zxjCR and zxjTAB literally, so those spellings must stay in step with BuildRecords
// and AddFinalLineBreak. Null means the record keeps its text.
const char* ClassNameOf(unsigned kind) {
    switch (kind) {
        case kNewlineKind:
            return "zxjCR";
        case kDashKind:
            return "zxjDASH";
        case kNonClosingHyphenKind:
            return "zxqHYPHEN";
        case kOpenQuoteKind:
            return "zxjOPENQ";
        case kCloseQuoteKind:
            return "zxjCLOSEQ";
        case kBulletKind:
            return "zxjBULLET";
        case kTabKind:
            return "zxjTAB";
        case kMinusKind:
            return "zxjMINUS";
        case kPlusKind:
            return "zxjPLUS";
        default:
            return nullptr;
    }
}

// The ASCII form of punctuation written with a two-byte character.
const char* AsciiPunctuationOf(unsigned kind) {
    switch (kind) {
        case kSemicolonKind:
            return ";";
        case kQuestionMarkKind:
            return "?";
        case kExclamationMarkKind:
            return "!";
        case kOpenParenKind:
            return "(";
        case kCloseParenKind:
            return ")";
        case kOpenBracketKind:
            return "[";
        case kCloseBracketKind:
            return "]";
        case kOpenBraceKind:
            return "{";
        case kCloseBraceKind:
            return "}";
        case kPeriodKind:
            return ".";
        case kColonKind:
            return ":";
        default:
            return nullptr;
    }
}

struct TimeSuffix {
    std::string_view suffix;
    const char* replacement;
};
constexpr std::array<TimeSuffix, 8> kTimeSuffixes = {{{"am", "a.m"},
                                                      {"AM", "a.m"},
                                                      {"a.m", "a.m"},
                                                      {"A.M", "a.m"},
                                                      {"pm", "p.m"},
                                                      {"PM", "p.m"},
                                                      {"p.m", "p.m"},
                                                      {"P.M", "p.m"}}};

// The next record after b that is not white space.
// Characters a path or a command option is written with.
bool IsPathText(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') ||
               c == '/' || c == '\\' || c == '.' || c == '-' || c == '_' || c == '~' || c == ':';
    });
}

bool IsOpeningMark(unsigned kind) {
    return kind == kOpenParenKind || kind == kOpenBracketKind || kind == kOpenQuoteKind;
}

bool StartsLetterOrDigit(const std::string& text) {
    return !text.empty() && std::isalnum(static_cast<unsigned char>(text[0])) != 0;
}

bool StartsLetter(const std::string& text) {
    return !text.empty() && std::isalpha(static_cast<unsigned char>(text[0])) != 0;
}

std::size_t NextSignificantRecord(const WordLookupResults& records, std::size_t b) {
    for (std::size_t i = b + 1; i < records.size(); ++i) {
        if (!IsWhiteKind(records[i].Kind())) return i;
    }
    return kNone;
}

}  // namespace

// The old handle and both word lists are dropped first, so a null dictionary leaves the lists null
// and the passes that use them do without. The lists are taken from the member copy, not the
// argument, so they go with the handle held here.
void LexicalClassifier::SetDictionary(const Dictionary_EX& dictionary) {
    dictionary_ = Dictionary_EX();
    grammaticalFormWords_ = lowerCaseWords_ = nullptr;
    dictionary_ = dictionary;
    if (dictionary_.IsNull()) return;
    grammaticalFormWords_ = dictionary_.GetGrammaticalFormWordsInterface();
    lowerCaseWords_ = dictionary_.GetLowerCaseWordsInterface();
}

std::string LexicalClassifier::SjisText(std::uint32_t token) const {
    std::u16string_view text;
    if (!services_->FindText(token, &text)) return {};
    return EnglishTokenText(text);
}

// Positions count bytes of the converted Shift-JIS text, not UTF-16 units, so a two-byte character
// advances them by two. A token the store does not know counts as zero.
std::size_t LexicalClassifier::SjisLength(std::uint32_t token) const {
    return SjisText(token).size();
}

// Compares the text in the store, not the record's text, which earlier passes may have rewritten;
// a token without text matches nothing.
bool LexicalClassifier::StoreTextIs(std::uint32_t token, std::u16string_view wanted) const {
    std::u16string_view text;
    return services_->FindText(token, &text) && text == wanted;
}

// Judges a word token by its text as well as its kind, and takes a word with no text for white
// space.
bool LexicalClassifier::IsWhiteSpaceToken(std::size_t p) const {
    const unsigned kind = TokenKindOf(tokens_[p]);
    if (IsWhiteKind(kind)) return true;
    if (kind != kWordKind) return false;
    std::u16string_view text;
    return !services_->FindText(tokens_[p], &text) || services_->IsWhiteSpaceText(text);
}

bool LexicalClassifier::FollowedBySpace(std::size_t p) const {
    return p + 1 < tokens_.size() && IsWhiteSpaceToken(p + 1);
}

std::size_t LexicalClassifier::NextSignificantToken(std::size_t p) const {
    for (std::size_t i = p + 1; i < tokens_.size(); ++i) {
        const unsigned kind = TokenKindOf(tokens_[i]);
        if (services_->IsTextTokenKind(kind) && !IsWhiteKind(kind)) return i;
    }
    return kNone;
}

// Small words that may stand inside a capitalized name without ending it. The comparison is exact,
// so "Of" with a capital is not a connector but counts as a capitalized word.
bool LexicalClassifier::IsConnector(std::uint32_t token) const {
    const unsigned kind = TokenKindOf(token);
    if (kind == kNonClosingHyphenKind) return true;
    if (kind != kWordKind) return false;
    for (std::u16string_view word : {u"for", u"of", u"on", u"the", u"to", u"-"}) {
        if (StoreTextIs(token, word)) return true;
    }
    return false;
}

bool LexicalClassifier::IsHyphenRecord(const WordLookupResult& record) const {
    return record.Kind() == kNonClosingHyphenKind ||
           (record.Kind() == kWordKind && StoreTextIs(record.token, u"-"));
}

// Keyed by the token's serial, not the whole token value, since passes such as JoinRecords change
// the kind of the tokens in the records. A serial outside the sentence yields kNone.
std::size_t LexicalClassifier::TokenPosition(std::uint32_t token) const {
    auto it = positionBySerial_.find(TokenSerialOf(token));
    return it == positionBySerial_.end() ? kNone : it->second;
}

void LexicalClassifier::Classify(WordLookupResults& records, CompoundCandidates& compoundCandidates,
                                 PhraseLookups& phraseLookups,
                                 const std::vector<std::uint32_t>& tokens) {
    if (&tokens != &tokens_) tokens_ = tokens;
    positionBySerial_.clear();
    for (std::size_t i = 0; i < tokens_.size(); ++i)
        positionBySerial_.emplace(TokenSerialOf(tokens_[i]), i);

    // The order matters. Paths and numbers are joined while marks such as "*" still have their own
    // text, before NameClasses renames them. Time suffixes are split off before a period is glued
    // on, as "5pm" must still end in its suffix. Inner capitals are marked before the capital
    // sequences that read them. From CollectCapitalSequences on, candidates and lookups hold
    // record indexes, so no later pass may add, remove or move records.
    WordLookupResults built;
    BuildRecords(built);
    AddFinalLineBreak(built);
    JoinPathsAndOptions(built);
    JoinNumbersAndUnits(built);
    NameClasses(built);
    DropTrailingTabs(built);
    SplitTimeSuffixes(built);
    JoinAbbreviationPeriods(built);
    JoinTypographicContractions(built);
    MoveFinalPunctuation(built);
    MarkInnerCapitals(built);
    MarkAllCapitals(built);
    CollectCapitalSequences(built, compoundCandidates);
    MarkHyphenatedCompounds(built);
    CollectColonLookups(built, phraseLookups);
    CollectContractionLookups(built, phraseLookups);
    MarkPluralPossessives(built);
    // The collected indexes count from the start of built, so they fit records directly when it
    // comes in empty.
    records.insert(records.end(), std::make_move_iterator(built.begin()),
                   std::make_move_iterator(built.end()));
}

// pos runs over the texts of the whole token list, white space included, though plain spaces get
// no record. A gap between two records' positions therefore means that something stood between
// them.
void LexicalClassifier::BuildRecords(WordLookupResults& records) {
    std::uint32_t pos = 0;
    auto advance = [&pos](std::size_t length) { pos += static_cast<std::uint32_t>(length); };
    for (std::size_t p = 0; p < tokens_.size(); ++p) {
        const std::uint32_t token = tokens_[p];
        const unsigned kind = TokenKindOf(token);
        if (kind == kPeriodKind) {
            std::size_t q = NextSignificantToken(p);
            if (q != kNone && TokenKindOf(tokens_[q]) == kPeriodKind) {
                WordLookupResult dots;
                dots.token = WithTokenKind(token, kDotDotKind);
                dots.text = "zxjDOTDOT";
                dots.start = pos;
                advance(SjisLength(token));
                // The last period of the chain stays a period of its own.
                std::size_t secondLast = p;
                // secondLast trails q by one period. For four adjacent periods at 0 to 3 it ends
                // at 2 and q at 3, so the dots record covers the first three and the loop resumes
                // at the last one. For two adjacent periods it stays at p and the dots cover one.
                for (std::size_t next = NextSignificantToken(q);
                     next != kNone && TokenKindOf(tokens_[next]) == kPeriodKind;
                     next = NextSignificantToken(q)) {
                    secondLast = q;
                    q = next;
                }
                for (std::size_t i = p + 1; i <= secondLast; ++i) advance(SjisLength(tokens_[i]));
                dots.end = pos;
                records.push_back(std::move(dots));
                p = secondLast;
                continue;
            }
        }
        if (services_->IsTextTokenKind(kind) && !IsWhiteKind(kind)) {
            std::u16string_view text;
            if (!services_->FindText(token, &text)) continue;
            WordLookupResult record;
            record.token = token;
            record.text = EnglishTokenText(text);
            record.start = pos;
            advance(record.text.size());
            record.end = pos;
            record.spaceAfter = FollowedBySpace(p);
            records.push_back(std::move(record));
            continue;
        }
        const std::size_t length = SjisLength(token);
        if (kind == kTabKind && !records.empty() && p > 0 && p + 1 < tokens_.size() &&
            TokenKindOf(tokens_[p + 1]) != kNewlineKind) {
            // By now the tab is neither first nor followed by a newline. After a newline, period,
            // colon or comma it gets no record either, but its length still advances pos below.
            const std::uint32_t before = tokens_[p - 1];
            const unsigned beforeKind = TokenKindOf(before);
            if (beforeKind != kNewlineKind && beforeKind != kPeriodKind &&
                beforeKind != kColonKind &&
                !(beforeKind == kWordKind && StoreTextIs(before, u","))) {
                WordLookupResult tab;
                tab.token = token;
                tab.text = "zxjTAB";
                tab.start = pos;
                tab.end = pos + static_cast<std::uint32_t>(length);
                records.push_back(std::move(tab));
            }
        } else if (kind == kNewlineKind && !records.empty() && p + 2 == tokens_.size()) {
            // Looks at a newline that is the next-to-last token. If a closing quote after a
            // period, exclamation or question mark comes right before it, the sentence has already
            // ended and no line break record is made.
            const bool quoteAfterEnd = p >= 2 && TokenKindOf(tokens_[p - 1]) == kCloseQuoteKind &&
                                       (TokenKindOf(tokens_[p - 2]) == kPeriodKind ||
                                        TokenKindOf(tokens_[p - 2]) == kExclamationMarkKind ||
                                        TokenKindOf(tokens_[p - 2]) == kQuestionMarkKind);
            if (!quoteAfterEnd) {
                WordLookupResult lineBreak;
                lineBreak.token = token;
                lineBreak.text = "zxjCR";
                lineBreak.start = lineBreak.end = pos;
                records.push_back(std::move(lineBreak));
            }
        }
        advance(length);
    }
}

// A sentence without closing punctuation gets a zero-width line break as its end. The token for it
// is newly made, not one of the sentence's. An empty record list stays empty, which also keeps
// back() valid.
void LexicalClassifier::AddFinalLineBreak(WordLookupResults& records) {
    if (records.empty() || services_->EndsWithSentencePunctuation(tokens_)) return;
    WordLookupResult lineBreak;
    lineBreak.token = services_->NewNewlineToken();
    lineBreak.text = "zxjCR";
    lineBreak.start = lineBreak.end = records.back().end;
    records.push_back(std::move(lineBreak));
}

void LexicalClassifier::NameClasses(WordLookupResults& records) {
    for (WordLookupResult& record : records) {
        if (const char* name = ClassNameOf(record.Kind())) {
            record.text = name;
            // Renaming leaves start and end alone, so from here on text.size() need not equal end
            // minus start; a newline is narrowed to zero width.
            if (record.Kind() == kNewlineKind) record.end = record.start;
        }
        if (record.text.size() > 1) {
            if (const char* ascii = AsciiPunctuationOf(record.Kind())) record.text = ascii;
        }
    }
}

void LexicalClassifier::DropTrailingTabs(WordLookupResults& records) {
    if (records.empty()) return;
    std::size_t at = records.size() - 1;
    if (records[at].text == "zxjCR") {
        if (at == 0) return;
        --at;
    }
    while (records[at].text == "zxjTAB") {
        records.erase(records.begin() + static_cast<std::ptrdiff_t>(at));
        // at is unsigned, so the loop must stop here before it would wrap below zero.
        if (at == 0) return;
        --at;
    }
}

namespace {

// strtol reads the leading digits, so "10:30" counts as 10 and is marked as an hour, while "45" is
// just a time number.
void MarkTimeNumber(WordLookupResult& record) {
    record.lexFlags |= kTimeNumber;
    if (std::strtol(record.text.c_str(), nullptr, 10) <= 24) record.lexFlags |= kHourNumber;
}

// The unit splitter hands over "5pm" as a number and a word (pm is also a
// unit): a suffix written right after the figures is the time suffix all the same.
bool MarkSplitTimeSuffix(WordLookupResult& number, WordLookupResult& next) {
    // Figures alone qualify, with no space after them: "5pm" handed over as "5" and "pm" gives "5"
    // marked as an hour and "p.m", while "5 pm" is left as it is. "pm." with its period is
    // accepted too and becomes "p.m".
    if (number.Kind() != kNumberKind || number.spaceAfter || next.Kind() != kWordKind ||
        number.text.empty() || number.text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    for (const TimeSuffix& row : kTimeSuffixes) {
        if (next.text != row.suffix && next.text != std::string(row.suffix) + ".") continue;
        MarkTimeNumber(number);
        next.text = row.replacement;
        return true;
    }
    return false;
}

}  // namespace

void LexicalClassifier::SplitTimeSuffixes(WordLookupResults& records) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        WordLookupResult& record = records[i];
        if (i + 1 < records.size() && MarkSplitTimeSuffix(record, records[i + 1])) {
            ++i;
            continue;
        }
        for (const TimeSuffix& row : kTimeSuffixes) {
            // The text must be longer than the suffix, so a bare "pm" stays whole.
            if (record.text.size() <= row.suffix.size()) continue;
            const auto at = FindSJISSuffix(record.text, row.suffix);
            // An ASCII digit, whatever the process locale says.
            if (!at || *at == 0 || record.text[*at - 1] < '0' || record.text[*at - 1] > '9')
                continue;
            record.text.resize(*at);
            MarkTimeNumber(record);
            // The number record keeps the full range and the suffix gets zero width at its end,
            // where a following period still touches it for JoinAbbreviationPeriods. Both share
            // one token, so the store text of either is the whole "5pm".
            WordLookupResult suffix;
            suffix.token = record.token;
            suffix.text = row.replacement;
            suffix.start = suffix.end = record.end;
            // The insertion may move the vector's storage and leave record dangling, so nothing
            // uses it afterwards; i steps past the new suffix.
            records.insert(records.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(suffix));
            ++i;
            break;
        }
    }
}

// A path ("~/.config/app", "/usr/bin", "C:\\Temp"), a command option ("--verbose") or a file
// name pattern ("*.csv") is one word as written, in brackets too: the scanner cuts it at every
// mark, and its pieces, glued without a space, would be read (and written) as words of their own.
void LexicalClassifier::JoinPathsAndOptions(WordLookupResults& records) {
    for (std::size_t b = 0; b < records.size(); ++b) {
        // A join may begin at the start of a word or right after an opening mark. In "and/or" the
        // slash touches "and", so it is not taken for the root of a path.
        if (b > 0 && !records[b - 1].spaceAfter && records[b - 1].end == records[b].start &&
            !IsOpeningMark(records[b - 1].Kind()))
            continue;  // not the start of a word
        // e runs to the last record that touches its neighbour and is written in path characters.
        // Class names are made of letters and could pass IsPathText, so they are shut out
        // separately.
        std::size_t e = b;
        while (e + 1 < records.size() && !records[e].spaceAfter &&
               records[e].end == records[e + 1].start && IsPathText(records[e + 1].text) &&
               !IsClassText(records[e + 1].text))
            ++e;
        // A final period or colon ends the sentence or the clause, not the path.
        while (e > b && (records[e].text == "." || records[e].text == ":")) --e;
        const std::string& first = records[b].text;
        if (e == b || (!IsPathText(first) && first != "*")) continue;
        // A leading slash or tilde needs a letter somewhere after it, so "/2" is not joined.
        const bool path =
            (first == "~" || first == "/" || first == "\\") &&
            std::any_of(records.begin() + static_cast<std::ptrdiff_t>(b) + 1,
                        records.begin() + static_cast<std::ptrdiff_t>(e) + 1,
                        [](const WordLookupResult& r) { return StartsLetter(r.text); });
        // For "C:\Temp" the records are "C", ":", "\" and "Temp": one letter, a colon, then a
        // slash of either sort.
        const bool drive = e >= b + 2 && first.size() == 1 && StartsLetter(first) &&
                           records[b + 1].text == ":" &&
                           (records[b + 2].text == "\\" || records[b + 2].text == "/");
        // Options are written in lower case: "-Click" and "-Asian" are words after a dash.
        const bool option = (first == "-" || first == "--") && StartsLower(records[b + 1].text);
        // The star of a pattern reads as a bullet, its extension as a word of its own.
        const std::string& second = records[b + 1].text;
        const bool pattern = first == "*" && second.size() > 1 && second[0] == '.' &&
                             StartsLetterOrDigit(second.substr(1));
        if (!path && !drive && !option && !pattern) continue;
        JoinRecords(records, b, e);
        // Joined records stay in the vector, marked, until erase_if below, so the indexes hold
        // during the loop.
        b = e;
    }
    std::erase_if(records, [](const WordLookupResult& r) { return r.Kind() == kNoTokenKind; });
}

// An amount ($19.99, €20), a temperature (25°C), a clock time (7:30) and a unit with a per-letter
// (Mbit/s, km/h) are one word as written: cut at their marks they were read, and written, as
// words of their own ("$ 19.99", "25° C", "7 ... :30"). A percent sign stays a word: the
// grammar reads it (10 % 超).
void LexicalClassifier::JoinNumbersAndUnits(WordLookupResults& records) {
    const auto joined = [&](std::size_t i) {  // record i runs on into record i + 1
        return i + 1 < records.size() && !records[i].spaceAfter &&
               records[i].end == records[i + 1].start;
    };
    const auto number = [&](std::size_t i) {
        return i < records.size() && records[i].Kind() == kNumberKind;
    };
    // The caller makes sure that record i exists, by the loop bound or through joined; the text is
    // taken before anything here checks the range.
    const auto digits = [&](std::size_t i, std::size_t least, std::size_t most) {
        const std::string& t = records[i].text;
        return number(i) && t.size() >= least && t.size() <= most &&
               std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const auto letters = [&](std::size_t i) {
        const std::string& t = records[i].text;
        return records[i].Kind() == kWordKind && !t.empty() &&
               std::all_of(t.begin(), t.end(),
                           [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; });
    };
    constexpr std::string_view kDegree = "\x81\x8b";  // °
    for (std::size_t b = 0; b < records.size(); ++b) {
        // Not the start of a word; an opening mark may stand against one: (cm/s).
        if (b > 0 && joined(b - 1) && StartsLetterOrDigit(records[b - 1].text)) continue;
        std::size_t e = b;
        if (IsCurrencySignText(records[b].text) && joined(b) && number(b + 1)) {
            // The sign must touch a number record: "$" and "19.99" become "$19.99", but a sign
            // before a space stays alone.
            e = b + 1;
        } else if (number(b) && joined(b) && records[b + 1].text == kDegree) {
            e = b + 1;
            if (joined(e) && (records[e + 1].text == "C" || records[e + 1].text == "F")) ++e;
        } else if (digits(b, 1, 2) && joined(b) && records[b + 1].text == ":" && joined(b + 1) &&
                   digits(b + 2, 2, 2)) {
            // The minutes must have two digits, so "7:30" joins and "7:5" does not; seconds are
            // taken in as well when they touch, as in "7:30:15".
            e = b + 2;
            if (joined(e) && records[e + 1].text == ":" && joined(e + 1) && digits(e + 2, 2, 2))
                e += 2;
        } else if (letters(b) && joined(b) && records[b + 1].text == "/" && joined(b + 1) &&
                   letters(b + 2) && records[b + 2].text.size() == 1) {
            // The unit after the slash is a single letter, which takes in "km/h" but leaves
            // "and/or" as three records.
            e = b + 2;
        }
        // A run that goes on with a letter or digit is some other word (75%off, 7:30am).
        if (e == b || (joined(e) && StartsLetterOrDigit(records[e + 1].text) &&
                       !IsClassText(records[e + 1].text)))
            continue;
        JoinRecords(records, b, e);
        b = e;
    }
    std::erase_if(records, [](const WordLookupResult& r) { return r.Kind() == kNoTokenKind; });
}

// Records b to e become one word of their texts; the others are marked for removal.
void LexicalClassifier::JoinRecords(WordLookupResults& records, std::size_t b, std::size_t e) {
    // The emptied records are marked with kNoTokenKind, and the caller must erase them once its
    // loop is over.
    for (std::size_t i = b + 1; i <= e; ++i) {
        records[b].text += records[i].text;
        records[i].token = WithTokenKind(records[i].token, kNoTokenKind);
    }
    // NameClasses goes by kind, so as a word the joined text is kept even if it began with a mark.
    records[b].token = WithTokenKind(records[b].token, kWordKind);
    records[b].end = records[e].end;
    records[b].spaceAfter = records[e].spaceAfter;
}

void LexicalClassifier::JoinAbbreviationPeriods(WordLookupResults& records) const {
    for (std::size_t b = 1; b < records.size(); ++b) {
        WordLookupResult& period = records[b];
        WordLookupResult& before = records[b - 1];
        if (period.Kind() != kPeriodKind || before.spaceAfter) continue;
        // With nothing but line breaks and tabs after it, the period ends the sentence and stays a
        // record: "Mr. Smith" gives "Mr.", while the period of "He ran." is kept apart.
        const std::size_t next = NextSignificantRecord(records, b);
        if (next == kNone) continue;
        const unsigned nextKind = records[next].Kind();
        // The range test relies on the order in which the token kinds are numbered, from the open
        // quote to the closing bracket; a period before one of these stays apart.
        if (services_->IsCompoundToken(records[next].token) ||
            (nextKind >= kOpenQuoteKind && nextKind <= kCloseBracketKind))
            continue;
        // Spaced dots (". . .") leave a gap between the dots record and the last period, so for
        // them touching is not required; the result is "zxjDOTDOT.".
        const bool isDots = before.Kind() == kDotDotKind;
        if (before.end != period.start && !isDots) continue;
        if (IsClassText(before.text) && before.text != "zxjDOTDOT") continue;
        before.text += '.';
        before.end = period.end;
        before.spaceAfter = period.spaceAfter;
        period.token = WithTokenKind(period.token, kNoTokenKind);
    }
    std::erase_if(records, [](const WordLookupResult& r) { return r.Kind() == kNoTokenKind; });
}

// The straight and the typographic apostrophe, in Shift-JIS.
constexpr std::string_view kApostrophes[] = {"'", "\x81\x66"};

// The scanner joins a straight apostrophe to the clitic after it ("it 's",
// "don 't") but leaves a typographic one a word of its own ("it ’ s"): join
// it here, so that both spellings read alike.
void LexicalClassifier::JoinTypographicContractions(WordLookupResults& records) {
    static constexpr std::string_view kClitics[] = {"s", "t", "re", "ll", "ve", "d", "m"};
    // Works on three touching records: word, apostrophe, clitic. "it’s" comes as "it", "’", "s"
    // and leaves as "it" and "'s", with a straight apostrophe for CollectContractionLookups to
    // match. The clitic is compared in lower case but keeps its spelling.
    for (std::size_t b = 1; b + 1 < records.size(); ++b) {
        const WordLookupResult& host = records[b - 1];
        WordLookupResult& apostrophe = records[b];
        const WordLookupResult& clitic = records[b + 1];
        if (host.Kind() != kWordKind || host.spaceAfter || host.end != apostrophe.start ||
            apostrophe.Kind() != kWordKind || apostrophe.spaceAfter ||
            std::find(std::begin(kApostrophes), std::end(kApostrophes), apostrophe.text) ==
                std::end(kApostrophes) ||
            clitic.Kind() != kWordKind || apostrophe.end != clitic.start ||
            std::find(std::begin(kClitics), std::end(kClitics), LowerNarrowText(clitic.text)) ==
                std::end(kClitics))
            continue;
        apostrophe.text = "'" + clitic.text;
        apostrophe.end = clitic.end;
        apostrophe.spaceAfter = clitic.spaceAfter;
        // Erasing comes last, since clitic refers to the erased slot. The loop bound reads the new
        // size.
        records.erase(records.begin() + static_cast<std::ptrdiff_t>(b) + 1);
    }
}

// An apostrophe that the scanner left a word (no quote it pairs with) right
// after a word in -s and before the next word is that plural's possessive
// ("objects' bounding boxes", "the encodings’ preferences").
void LexicalClassifier::MarkPluralPossessives(WordLookupResults& records) {
    // Clitics have been joined by now, so the apostrophe of "user’s" is no longer alone. The space
    // after it is required, and the flag goes on the apostrophe's record, not on the plural.
    for (std::size_t b = 1; b + 1 < records.size(); ++b) {
        const WordLookupResult& owner = records[b - 1];
        WordLookupResult& apostrophe = records[b];
        const WordLookupResult& owned = records[b + 1];
        if (owner.Kind() != kWordKind || owner.spaceAfter || IsClassText(owner.text) ||
            !LowerNarrowText(owner.text).ends_with('s') || apostrophe.Kind() != kWordKind ||
            !apostrophe.spaceAfter ||
            std::find(std::begin(kApostrophes), std::end(kApostrophes), apostrophe.text) ==
                std::end(kApostrophes) ||
            owned.Kind() != kWordKind || IsClassText(owned.text))
            continue;
        apostrophe.lexFlags |= kPossessive;
    }
}

void LexicalClassifier::MoveFinalPunctuation(WordLookupResults& records) const {
    const std::size_t n = records.size();
    if (n >= 2 && records[n - 1].Kind() == kCloseQuoteKind) {
        WordLookupResult& mark = records[n - 2];
        const char* markText = nullptr;
        const char* afterText = nullptr;
        switch (mark.Kind()) {
            case kQuestionMarkKind:
                markText = "zxjQMARKor0";
                afterText = "zxjQMARKorPRD";
                break;
            case kExclamationMarkKind:
                markText = "zxjEXMRKor0";
                afterText = "zxjEXMRKorPRD";
                break;
            case kPeriodKind:
                markText = "zxjPRDor0";
                afterText = ".";
                break;
        }
        if (markText) {
            // When a closing quote is the last record, the mark inside it gets a name of its own
            // and a zero-width twin is added after the quote. Both carry kFinalPunctuationPair,
            // which replaces the flags the mark had.
            mark.text = markText;
            mark.lexFlags = kFinalPunctuationPair;
            mark.spaceAfter = false;
            WordLookupResult after;
            after.text = afterText;
            after.start = after.end = records[n - 1].end;
            after.lexFlags = kFinalPunctuationPair;
            records.push_back(std::move(after));
        }
    }
    // A comma before a closing quote trades places with it. As the walk goes on with the comma in
    // the next slot, a comma before two closing quotes moves past both.
    for (std::size_t r = 0; r + 1 < records.size(); ++r) {
        if (records[r].Kind() != kWordKind || !StoreTextIs(records[r].token, u",") ||
            records[r + 1].Kind() != kCloseQuoteKind)
            continue;
        // The contents change places; the positions stay where they are.
        WordLookupResult& a = records[r];
        WordLookupResult& b = records[r + 1];
        std::swap(a.caseFlags, b.caseFlags);
        std::swap(a.token, b.token);
        std::swap(a.text, b.text);
        std::swap(a.entries, b.entries);
        std::swap(a.hyphenStarts, b.hyphenStarts);
        std::swap(a.hyphenEnds, b.hyphenEnds);
        std::swap(a.lexFlags, b.lexFlags);
    }
}

void LexicalClassifier::MarkInnerCapitals(WordLookupResults& records) const {
    constexpr int kLevels = 20;
    auto isOpener = [](unsigned kind) { return kind == kOpenParenKind || kind == kOpenQuoteKind; };
    auto isCloser = [](unsigned kind) {
        return kind == kCloseParenKind || kind == kCloseQuoteKind;
    };
    // Depth starts in the middle so that closing marks without an opening one can lower it; it is
    // held within 0 to 19. Brackets of the same depth share one entry in marked.
    std::array<bool, kLevels> marked{};
    int level = 10;
    // First pass: a depth is marked if it holds a word in small letters that is not on the
    // grammatical list, so a title whose small words are on that list stays unmarked. Without a
    // dictionary, a small word of either sort marks it.
    for (const WordLookupResult& record : records) {
        if (isOpener(record.Kind())) level = std::min(level + 1, kLevels - 1);
        if (StartsLower(record.text) && !IsClassText(record.text) &&
            !(grammaticalFormWords_ && grammaticalFormWords_->Contains(record.text.c_str())))
            marked[level] = true;
        if (isCloser(record.Kind())) level = std::max(level - 1, 0);
    }
    level = 10;
    bool atStart = true;
    // Second pass: in "Click the Save button", if "button" has marked the depth, "Click" is at the
    // start and "Save" is flagged. A capital right after an opening mark or a colon also counts as
    // a start and is not flagged.
    for (WordLookupResult& record : records) {
        if (isOpener(record.Kind())) {
            level = std::min(level + 1, kLevels - 1);
            atStart = true;
            continue;
        }
        if (StartsUpper(record.text) && marked[level] && !atStart)
            record.caseFlags |= kInnerCapital;
        atStart = record.Kind() == kColonKind;
        if (isCloser(record.Kind())) level = std::max(level - 1, 0);
    }
}

void LexicalClassifier::MarkAllCapitals(WordLookupResults& records) {
    for (WordLookupResult& record : records) {
        // Two capitals at least and nothing else: "USB" is marked, while "A", "USB2" and "U.S."
        // are not.
        if (record.text.size() >= 2 &&
            std::all_of(record.text.begin(), record.text.end(),
                        [](char c) { return IsAsciiUpper(static_cast<unsigned char>(c)); }))
            record.caseFlags |= kAllCapitals;
    }
}

void LexicalClassifier::CollectCapitalSequences(const WordLookupResults& records,
                                                CompoundCandidates& candidates) const {
    // run counts the records of the current sequence, which ends at the record before the one
    // looked at. For "Gulf of Mexico lies" it is 3 when "lies" calls close(2), giving first 0 and
    // last 2.
    std::size_t run = 0;
    auto close = [&](std::size_t r) {
        // Connectors at the end are given back, so "Gulf of" shrinks to one record and is not
        // proposed. The test for zero keeps r from wrapping.
        while (run > 0 && IsConnector(records[r].token)) {
            if (r == 0) {
                run = 0;
                break;
            }
            --r;
            --run;
        }
        if (run >= 2) {
            CompoundCandidate candidate;
            candidate.kind = kCapitalSequence;
            candidate.first = static_cast<std::uint32_t>(r + 1 - run);
            candidate.last = static_cast<std::uint32_t>(r);
            candidates.push_back(std::move(candidate));
        }
        run = 0;
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        const WordLookupResult& record = records[i];
        if (StartsUpper(record.text)) {
            // The order of the tests counts. A day or month name ends the sequence and stays out
            // of it. An inner capital continues it even when the word is on the lower-case list;
            // that list stops just words whose capital was not flagged as inner.
            if (services_->IsDayOrMonthName(record.text)) {
                if (i > 0) close(i - 1);
                run = 0;
            } else if (record.Has(kInnerCapital)) {
                ++run;
            } else if (lowerCaseWords_ && lowerCaseWords_->Contains(record.text.c_str())) {
                if (i > 0) close(i - 1);
                run = 0;
            } else {
                ++run;
            }
        } else if (run > 0) {
            if (IsConnector(record.token)) {
                // Two connectors in a row end the sequence; i - 1 is valid since run is above
                // zero.
                if (IsConnector(records[i - 1].token))
                    close(i - 1);
                else
                    ++run;
            } else if (record.text == "&") {
                ++run;
            } else if (record.Kind() == kPeriodKind && i > 0 && records[i - 1].text.size() == 1 &&
                       IsAsciiUpper(static_cast<unsigned char>(records[i - 1].text[0]))) {
                ++run;
            } else {
                close(i - 1);
            }
        }
    }
    // Closes a sequence that reaches the last record.
    if (!records.empty()) close(records.size() - 1);
}

void LexicalClassifier::MarkHyphenatedCompounds(WordLookupResults& records) const {
    auto isWordOrNumber = [](const WordLookupResult& r) {
        return r.Kind() == kWordKind || r.Kind() == kNumberKind;
    };
    // inside is true between the first and last part of a compound. In "state-of-the-art tools" a
    // start is counted on "state" and an end on "art", and the parts between get neither.
    bool inside = false;
    for (std::size_t d = 0; d < records.size(); ++d) {
        if (!inside) {
            if (d + 2 >= records.size() || !isWordOrNumber(records[d]) ||
                !isWordOrNumber(records[d + 2]))
                continue;
            const WordLookupResult& hyphen = records[d + 1];
            if (hyphen.Kind() != kWordKind || !StoreTextIs(hyphen.token, u"-") ||
                services_->IsCompoundToken(hyphen.token))
                continue;
            // Records do not hold spaces, so the tokens around the hyphen are checked: a space on
            // either side rules a compound out, but a newline after the hyphen is allowed, as in a
            // word broken at a line's end.
            const std::size_t at = TokenPosition(hyphen.token);
            if (at == kNone || at == 0 || at + 1 >= tokens_.size()) continue;
            if (IsWhiteSpaceToken(at - 1)) continue;
            if (TokenKindOf(tokens_[at + 1]) != kNewlineKind && IsWhiteSpaceToken(at + 1)) continue;
            ++records[d].hyphenStarts;
            inside = true;
        } else {
            if (IsHyphenRecord(records[d]) || records[d].Kind() == kNewlineKind) continue;
            // The index test comes first, as records up to d + 3 are read.
            const bool goesOn =
                d + 3 < records.size() && IsHyphenRecord(records[d + 1]) &&
                (records[d + 2].Kind() == kWordKind || records[d + 3].Kind() == kWordKind);
            if (!goesOn) {
                ++records[d].hyphenEnds;
                inside = false;
            }
        }
    }
}

void LexicalClassifier::CollectColonLookups(const WordLookupResults& records,
                                            PhraseLookups& lookups) {
    for (std::size_t i = 1; i < records.size(); ++i) {
        // The colon of a clock time or a drive path was joined earlier and is no longer a record
        // of its own, so this finds colons such as the one in "key:value". The first record is
        // passed over, since nothing stands before it.
        if (records[i].text == ":" && !records[i - 1].spaceAfter && !records[i].spaceAfter) {
            PhraseLookup lookup;
            lookup.text = "zxjCOLON_NOSPACE";
            lookup.first = lookup.last = static_cast<std::uint32_t>(i);
            lookups.push_back(std::move(lookup));
        }
    }
}

// Verbs the scanner leaves as words of their own after their subject ("it 's",
// "you 're") are looked up as the verbs they stand for. "'s" after a noun is
// the possessive, marked so when a word follows for it to own (a line's last
// "'s", as in "With LPE's", is a plural's), and a verb only after the words
// that never own anything ("it's", "there's", "what's"); after "let" it is
// "us" ("let's go"). "'s" and "'d" are "has" and "had" only before "been" or
// "got" ("it's been saved"), after any word ("the file's been saved"), else
// "is" and "would". "n't" written onto "be" or "have" is "not" after that
// verb ("isn't saved" is "is not saved": 保存されません), which one reading of
// the contracted word could not say of the verb it helps.
void LexicalClassifier::CollectContractionLookups(WordLookupResults& records,
                                                  PhraseLookups& lookups) {
    struct Contraction {
        std::string_view clitic;
        std::string_view verb;
        std::string_view perfect;  // the verb before a past participle, or empty
        bool afterNonOwnerOnly;
    };
    static constexpr Contraction kContractions[] = {
        {"'s", "is", "has", true},  {"'m", "am", "", false},    {"'re", "are", "", false},
        {"'ll", "will", "", false}, {"'ve", "have", "", false}, {"'d", "would", "had", false},
    };
    static constexpr std::string_view kNonOwners[] = {"it",   "he",   "she",   "that", "there",
                                                      "what", "here", "where", "who",  "how"};
    static constexpr std::string_view kNegatedVerbs[] = {"is",  "are",  "was", "were",
                                                         "has", "have", "had"};
    for (std::size_t i = 1; i < records.size(); ++i) {
        const WordLookupResult& host = records[i - 1];
        if (host.spaceAfter || host.Kind() != kWordKind) continue;
        const std::string clitic = LowerNarrowText(records[i].text);
        // The scanner cuts "isn't" into "isn" and "'t". Without its n the host is "is", which is
        // listed, so record i - 1 is looked up as "is" and record i as "not". "don't" gives "do",
        // which is not listed, and passes on without a lookup.
        if (const std::string hostText = LowerNarrowText(host.text);
            clitic == "'t" && hostText.ends_with('n') &&
            std::find(std::begin(kNegatedVerbs), std::end(kNegatedVerbs),
                      std::string_view(hostText).substr(0, hostText.size() - 1)) !=
                std::end(kNegatedVerbs)) {
            const auto at = static_cast<std::uint32_t>(i);
            lookups.push_back(
                {hostText.substr(0, hostText.size() - 1), at - 1, at - 1, true, true});
            lookups.push_back({"not", at, at, false, true});
            continue;
        }
        const auto contraction =
            std::find_if(std::begin(kContractions), std::end(kContractions),
                         [&](const Contraction& c) { return clitic == c.clitic; });
        if (contraction == std::end(kContractions)) continue;
        const std::string hostText = LowerNarrowText(host.text);
        const std::string next = i + 1 < records.size() ? LowerNarrowText(records[i + 1].text) : "";
        const bool perfect = !contraction->perfect.empty() && (next == "been" || next == "got");
        const bool us = contraction->afterNonOwnerOnly && hostText == "let";
        // The perfect is let through before ownership is considered, so "the file's been saved"
        // becomes "has" though "file" is not in the list.
        if (contraction->afterNonOwnerOnly && !perfect && !us &&
            std::find(std::begin(kNonOwners), std::end(kNonOwners), hostText) ==
                std::end(kNonOwners)) {
            // Reached with "'s" after a word that may own something. In "the user's name" the flag
            // goes on "'s"; with no word after it neither flag nor lookup is made.
            const bool wordAfter = i + 1 < records.size() && records[i + 1].Kind() == kWordKind &&
                                   !IsClassText(records[i + 1].text);
            if (wordAfter) records[i].lexFlags |= kPossessive;
            continue;
        }
        PhraseLookup lookup;
        // "us" wins over the perfect, which wins over the plain verb: "let's" gives "us", "it's
        // got" gives "has", "it's late" gives "is".
        lookup.text = us ? "us" : perfect ? contraction->perfect : contraction->verb;
        lookup.first = lookup.last = static_cast<std::uint32_t>(i);
        lookup.functionWord = true;
        lookups.push_back(std::move(lookup));
    }
}

}  // namespace ej
