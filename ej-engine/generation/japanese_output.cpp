#include "ej-engine/generation/japanese_output.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <unordered_map>

#include "ej-engine/base/sjis_text.h"
#include "ej-engine/japanese-forms/internal_code.h"
#include "ej-engine/japanese-forms/japanese_code.h"
#include "ej-engine/japanese-forms/japanese_inflection.h"
#include "ej-engine/lexical/reading_properties.h"
#include "ej-engine/parse/category_classes.h"
#include "ej-engine/rewriting/case_hyphen_zxj.h"
#include "ej-engine/transfer/title_case.h"
#include "ej-engine/transfer/tree_builder.h"

namespace ej {

namespace {

constexpr std::string_view kFullWidthSpace = "\x81\x40";
constexpr std::string_view kFullWidthSolidus = "\x81\x5e";
constexpr std::string_view kCapseqHeadword = "(capseq)";
constexpr std::string_view kFullWidthHyphen = "\x81\x5d";  // U+2010
constexpr std::string_view kFullWidthMinus = "\x81\x7c";   // U+FF0D
// 、。，．
constexpr std::string_view kCommasAndPeriods[] = {"\x81\x41", "\x81\x42", "\x81\x43", "\x81\x44"};
// The category of a node made to carry a word's English words; the symbol
// lists hold its index free.
constexpr std::uint32_t kSourceWordsCategory = 37;
// Dictionary numbers from here on are the session's, or stand for no dictionary.
constexpr std::uint16_t kFirstTemporaryNumber = 30001;
constexpr std::uint16_t kLastTemporaryNumber = 32767;

std::uint16_t ToOffset(std::size_t offset) {
    return offset < kNoOffset ? static_cast<std::uint16_t>(offset) : kNoOffset;
}

bool SameSpan(const JapaneseTreeNode& a, const JapaneseTreeNode& b) {
    return a.spanLength == b.spanLength && a.spanEnd == b.spanEnd;
}

bool IsFullWidthHyphen(std::string_view pair) {
    return pair == kFullWidthHyphen || pair == kFullWidthMinus;
}

bool IsAsciiBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsFigures(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Figures with a sign before them and hyphens, points or commas between
// them: "-1", "1-255", "+0.5".
bool IsNumber(std::string_view text) {
    if (text.starts_with('-') || text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || !IsFigures(text.substr(0, 1)) || !IsFigures(text.substr(text.size() - 1)))
        return false;
    for (std::size_t at = 1; at < text.size(); ++at) {
        const bool mark = text[at] == '-' || text[at] == '.' || text[at] == ',';
        if (!mark && !IsFigures(text.substr(at, 1))) return false;
        if (mark && !IsFigures(text.substr(at - 1, 1))) return false;
    }
    return true;
}

// A number with the marks of a measure or a clock time: 0°, 25°C, 7:30.
bool IsMeasure(std::string_view text) {
    for (std::string_view unit : {"\x81\x8b"
                                  "C",
                                  "\x81\x8b"
                                  "F",
                                  "\x81\x8b"}) {
        if (text.ends_with(unit)) {
            text.remove_suffix(unit.size());
            break;
        }
    }
    if (text.empty()) return false;
    for (std::size_t at = 0, colon = text.find(':'); colon != std::string_view::npos;
         at = colon + 1, colon = text.find(':', at)) {
        if (!IsFigures(text.substr(at, colon - at))) return false;
    }
    return IsNumber(
        text.substr(text.rfind(':') == std::string_view::npos ? 0 : text.rfind(':') + 1));
}

// A braced number sits against Japanese without a blank (5月, 2026年, -1に),
// as numbers written from the English do; other foreign words keep theirs.
bool StartsWithBracedFigures(std::string_view word) {
    const std::size_t close = word.find('}');
    return close != std::string_view::npos && IsMeasure(word.substr(1, close - 1));
}
bool EndsWithBracedFigures(std::string_view word) {
    const std::size_t open = word.rfind('{');
    return open != std::string_view::npos && word.ends_with('}') &&
           IsMeasure(word.substr(open + 1, word.size() - open - 2));
}

// A word written in Latin letters or digits: braced ASCII, or figures.
bool StartsWithLatin(std::string_view word) {
    if (word.starts_with('{')) word.remove_prefix(1);
    return !word.empty() && std::isalnum(static_cast<unsigned char>(word[0])) != 0;
}

// The text without ASCII blanks and full-width spaces.
std::string WithoutBlanks(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SjisCharLength(text, at);
        const std::string_view character = text.substr(at, length);
        if (character != kFullWidthSpace && !(length == 1 && IsAsciiBlank(character[0]))) {
            out += character;
        }
        at += length;
    }
    return out;
}

std::string SkipLeadingBlanks(std::string_view text) {
    for (;;) {
        if (!text.empty() && IsAsciiBlank(text.front())) {
            text.remove_prefix(1);
        } else if (text.starts_with(kFullWidthSpace)) {
            text.remove_prefix(kFullWidthSpace.size());
        } else {
            return std::string(text);
        }
    }
}

// Among the node, its later siblings and, below each of them with the node's
// span, their children in the same way: one the test holds for.
template <typename Test>
bool FindInSameSpan(const JapaneseTreeNode* first, const JapaneseTreeNode& span, Test test,
                    std::size_t depth = 0) {
    if (depth > JapaneseTreeBuilder::kMaxDepth) return false;
    for (const JapaneseTreeNode* node = first; node; node = node->next.get()) {
        if (!SameSpan(*node, span)) continue;
        if (test(*node) || FindInSameSpan(node->firstChild.get(), span, test, depth + 1)) {
            return true;
        }
    }
    return false;
}

bool IsNoun(const JapaneseTreeNode& node) {
    if (!node.finePOS || node.finePOS->GetEntry().IsNull()) return false;
    const std::uint16_t category = CategoryCode(*node.finePOS);
    return category < kFirstGroupingCategory && CategoryName(category).starts_with('N');
}

bool IsWordNotCapseq(const JapaneseTreeNode& node) {
    return node.HasFlag(node_flags::kWord) && node.finePOS && !IsCapseqEntry(node);
}

// The ASCII letter or digit a full-width one stands for, at `at` of a
// Shift-JIS text; none for any other character.
std::optional<char> HalfWidthOf(std::string_view text, std::size_t at) {
    return at + 1 < text.size() ? HalfWidthLatin(text.substr(at, 2)) : std::nullopt;
}

// Full-width Latin letters and digits as ASCII; none when the text holds
// anything else or nothing.
std::optional<std::string> FoldFullWidthLatin(std::string_view text) {
    std::string folded;
    for (std::size_t at = 0; at < text.size(); at += 2) {
        const std::optional<char> half = HalfWidthOf(text, at);
        if (!half) return std::nullopt;
        folded += *half;
    }
    if (folded.empty()) return std::nullopt;
    return folded;
}

// Two capital letters or more, digits perhaps, no small letter: an acronym
// or code name (ICC, PT154).
bool IsAcronym(std::string_view word) {
    std::size_t capitals = 0;
    for (char c : word) {
        if (IsAsciiUpper(static_cast<unsigned char>(c))) {
            ++capitals;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return capitals >= 2;
}

// Some word of the sentence has a small letter: its capitals are not the
// whole text's.
bool HasLowerCaseWord(const WordLookupResults& tokens) {
    return std::any_of(tokens.begin(), tokens.end(), [](const WordLookupResult& token) {
        return token.Kind() == kWordKind &&
               std::any_of(token.text.begin(), token.text.end(),
                           [](char c) { return IsAsciiLower(static_cast<unsigned char>(c)); });
    });
}

// A token as the source wrote it: the scanner stores a marked hyphen, a dash,
// a quote or a bullet under its class name ("Tools- Options", not
// "ToolszxqHYPHEN Options").
std::string SourceText(const WordLookupResult& token) {
    if (!token.text.starts_with("zx")) return token.text;
    return MapZxjPlaceholders(ReplaceHardHyphens(token.text));
}

// The English words of the node's span (within the tokens), run together.
std::string SpanEnglish(const JapaneseTreeNode& node, const WordLookupResults& tokens) {
    std::string english;
    for (std::size_t i = node.spanEnd - node.spanLength; i <= node.spanEnd; ++i) {
        english += SourceText(tokens[i]);
    }
    return english;
}

class JapaneseSentenceWriter {
  public:
    JapaneseSentenceWriter(const WordLookupResults& tokens, const JapaneseOutputSettings& settings)
        : tokens_(tokens),
          showArts_(settings.showArts),
          // Names in both languages repeat the English of a name; a text in
          // title case has none to tell from its other words.
          namesNotJapanese_(settings.properNouns != kProperNounsJapanese &&
                            !(settings.properNouns != kProperNounsEnglish && IsTitleCase(tokens))),
          namesNotEnglish_(settings.properNouns != kProperNounsEnglish),
          spellings_(tokens),
          digitTranslation_(settings.digitTranslation) {
        writer_.SetSkipLeadingBlanks(true);
    }

    std::string Write(JapaneseTreeNode& root) {
        const JapaneseTreeNode* last = nullptr;
        OrderWords(root, last, 0);
        WriteList(root, true, false, 0);
        root.targetEnd = ToOffset(length_);
        return writer_.Finish(false);
    }

  private:
    // Which word the output writes after which, in the order WriteList takes them, so that a
    // word knows whether its source neighbour follows it in the Japanese too.
    void OrderWords(const JapaneseTreeNode& first, const JapaneseTreeNode*& last,
                    std::size_t depth) {
        for (const JapaneseTreeNode* node = &first; node; node = node->next.get()) {
            if (node->jtext && !node->jtext->empty()) {
                if (last) {
                    nextWordFirstToken_[last] = std::size_t{node->spanEnd} - node->spanLength;
                    nextWord_[last] = node;
                }
                last = node;
            }
            if (node->firstChild && depth < JapaneseTreeBuilder::kMaxDepth)
                OrderWords(*node->firstChild, last, depth + 1);
        }
    }

    bool NextWordStartsAt(const JapaneseTreeNode& node, std::size_t token) const {
        const auto next = nextWordFirstToken_.find(&node);
        return next != nextWordFirstToken_.end() && next->second == token;
    }

    // The last word the node or its children write, in writing order; the node if none.
    static const JapaneseTreeNode& LastWordIn(const JapaneseTreeNode& node, std::size_t depth) {
        const JapaneseTreeNode* last = &node;
        if (depth >= JapaneseTreeBuilder::kMaxDepth) return *last;
        for (const JapaneseTreeNode* child = node.firstChild.get(); child;
             child = child->next.get()) {
            const JapaneseTreeNode& inner = LastWordIn(*child, depth + 1);
            if (inner.jtext && !inner.jtext->empty()) last = &inner;
        }
        return *last;
    }

    // The next word written is the Japanese comma or period, which stands against the
    // word before it, a Latin word too (true、false).
    bool BeforeCommaOrPeriod(const JapaneseTreeNode& node) const {
        const auto next = nextWord_.find(&node);
        if (next == nextWord_.end()) return false;
        const std::string word = SkipLeadingBlanks(WrittenWord(*next->second));
        return std::any_of(std::begin(kCommasAndPeriods), std::end(kCommasAndPeriods),
                           [&](std::string_view mark) { return word.starts_with(mark); });
    }

    void WriteList(JapaneseTreeNode& first, bool addSource, bool suppressed, std::size_t depth) {
        for (JapaneseTreeNode* node = &first; node; node = node->next.get()) {
            WriteNode(*node, addSource, suppressed, depth);
        }
    }

    void WriteNode(JapaneseTreeNode& node, bool addSource, bool suppressed, std::size_t depth) {
        node.targetStart = ToOffset(length_);
        bool write = true;
        const bool name = node.HasFlag(node_flags::kName);
        // The spelling the word is written in, before the writer's widths.
        const std::string written = suppressed ? std::string() : WrittenWord(node);
        const bool properNoun = !suppressed && IsProperNoun(node, written);
        if (!suppressed) {
            if (!namesNotEnglish_ && (name || properNoun)) write = false;
            if (name && IsUnwrittenName(node)) {
                write = false;
            } else if (write && node.jtext && !node.jtext->empty()) {
                WriteWord(node, written);
            }
        }
        if (node.firstChild && depth < JapaneseTreeBuilder::kMaxDepth) {
            node.firstChild->targetStart = node.targetStart;
            WriteList(*node.firstChild, name ? false : addSource, suppressed || !write, depth + 1);
        }
        if (!suppressed && addSource) {
            if (name ? (namesNotJapanese_ || !write) : properNoun) AppendSourceWords(node, write);
        }
        node.targetEnd = ToOffset(length_);
    }

    // A capitalised one-token noun from a real dictionary whose translation
    // holds a character that is no full-width letter or digit.
    bool IsProperNoun(const JapaneseTreeNode& node, std::string_view written) const {
        if (node.spanLength != 0 || !namesNotJapanese_ || !node.finePOS ||
            node.finePOS->GetEntry().IsNull()) {
            return false;
        }
        const std::string headword = Headword(node);
        return !headword.empty() && IsAsciiUpper(static_cast<unsigned char>(headword[0])) &&
               !IsTemporaryDictionary(node.finePOS->GetEntry().GetDictionary()) && IsNoun(node) &&
               !IsLatinOnlyText(written);
    }

    // A name made of "(capseq)" entries only is not written.
    static bool IsUnwrittenName(const JapaneseTreeNode& node) {
        if (FindInSameSpan(&node, node, IsWordNotCapseq)) return false;
        return IsCapseqEntry(node) || FindInSameSpan(node.firstChild.get(), node, IsCapseqEntry);
    }

    void WriteWord(JapaneseTreeNode& node, std::string_view written) {
        std::string word = WithWrittenLatinWidth(written, digitTranslation_);
        if (!showArts_ && word == "sono" && Headword(node) == "the") return;
        // The hyphen of a compound written without blanks joins its parts as the source
        // did: kept between Latin (UTF-8, Wi-Fi), dropped next to Japanese (右クリック). Whether
        // Latin follows is known at the next word.
        if (node.spanLength == 0 && IsJoiningHyphen(node.spanEnd)) {
            latinBeforeHyphen_ = EndsWithLatin();
            afterHyphen_ = true;
            return;
        }
        const bool afterHyphen = afterHyphen_;
        afterHyphen_ = false;
        if (afterHyphen && latinBeforeHyphen_ && StartsWithLatin(word)) {
            const bool atStart = length_ == node.targetStart;
            length_ = writer_.Append("{-}");
            if (atStart) node.targetStart = ToOffset(length_);  // the hyphen is no part of the word
        }
        // Straight quotes hug what they quote ('RIGHT' が), as other ASCII
        // words do not.
        const bool openQuote = IsStraightQuote(node, word, kOpenQuoteKind);
        const bool afterOpenQuote = afterOpenQuote_;
        afterOpenQuote_ = openQuote;
        const std::size_t first = std::size_t{node.spanEnd} - node.spanLength;
        const bool againstLast =
            first > 0 && lastWritten_ == first - 1 && IsTightMarkPair(first - 1);
        const bool againstNext = (IsTightMarkPair(node.spanEnd) &&
                                  NextWordStartsAt(node, std::size_t{node.spanEnd} + 1)) ||
                                 BeforeCommaOrPeriod(node);
        // A word left in English is braced with blanks ("{ HH }").
        if (againstLast && word.starts_with("{ ")) word.erase(1, 1);
        if (againstNext && word.size() > 2 && word.ends_with(" }")) word.erase(word.size() - 2, 1);
        if (NeedsSpaceBefore(word) && !StartsWithBracedFigures(word) && !EndsWithBlank() &&
            !afterOpenQuote && !afterHyphen && !IsStraightQuote(node, word, kCloseQuoteKind) &&
            !IsPercentOfNumber(node, word) && !againstLast) {
            AppendText(" ");
            if (length_ == static_cast<std::size_t>(node.targetStart) + 1) ++node.targetStart;
        }
        length_ = writer_.Append(length_ == 0 ? SkipLeadingBlanks(word) : word);
        lastWritten_ = node.spanEnd;
        if (NeedsSpaceAfter(word) && !EndsWithBracedFigures(word) && !openQuote &&
            !BeforeCloseQuote(node) && !IsJoiningHyphen(std::size_t{node.spanEnd} + 1) &&
            !againstNext) {
            AppendText(" ");
        }
    }

    // Tokens `at` and the next written against each other, one of them a slash or colon
    // or both signs (!=, <=): the output keeps them together as the source wrote them
    // (列/行, HH:MM, ex.:), not spaced as other ASCII words are.
    bool IsTightMarkPair(std::size_t at) const {
        if (at + 1 >= tokens_.size()) return false;
        const WordLookupResult& before = tokens_[at];
        const WordLookupResult& after = tokens_[at + 1];
        if (before.spaceAfter || before.end != after.start) return false;
        const auto isMark = [](const WordLookupResult& r) {
            return r.text == "/" || r.text == ":";
        };
        const auto isSign = [](const WordLookupResult& r) {
            return r.text.size() == 1 &&
                   std::string_view("!=<>").find(r.text[0]) != std::string_view::npos;
        };
        return isMark(before) || isMark(after) || (isSign(before) && isSign(after));
    }

    // A percent sign the source writes against the number before it (75%).
    bool IsPercentOfNumber(const JapaneseTreeNode& node, std::string_view word) const {
        const std::size_t at = node.spanEnd;
        return word == "{%}" && node.spanLength == 0 && at > 0 && at < tokens_.size() &&
               tokens_[at - 1].Kind() == kNumberKind && !tokens_[at - 1].spaceAfter &&
               tokens_[at - 1].end == tokens_[at].start && EndsWithLatin();
    }

    // A hyphen token with words right before and after it, no blank on either side.
    bool IsJoiningHyphen(std::size_t at) const {
        if (at == 0 || at + 1 >= tokens_.size()) return false;
        const WordLookupResult& hyphen = tokens_[at];
        const WordLookupResult& before = tokens_[at - 1];
        const WordLookupResult& after = tokens_[at + 1];
        const bool isHyphen = hyphen.Kind() == kNonClosingHyphenKind ||
                              (hyphen.Kind() == kWordKind && hyphen.text == "-");
        const auto isPart = [](const WordLookupResult& r) {
            return (r.Kind() == kWordKind || r.Kind() == kNumberKind ||
                    r.Kind() == kNumberSequenceKind) &&
                   !r.text.empty() && std::isalnum(static_cast<unsigned char>(r.text[0])) != 0;
        };
        return isHyphen && isPart(before) && isPart(after) && !before.spaceAfter &&
               !hyphen.spaceAfter && before.end == hyphen.start && hyphen.end == after.start;
    }

    bool EndsWithLatin() const {
        const std::string& text = writer_.Text();
        if (text.empty()) return false;
        const char last = text.back();
        const bool ascii = (last >= '0' && last <= '9') ||
                           IsAsciiUpper(static_cast<unsigned char>(last)) ||
                           IsAsciiLower(static_cast<unsigned char>(last));
        // The last byte of a two-byte character is no letter of its own.
        return ascii && SjisLastChar(text, text.size()) == text.size() - 1;
    }

    // The word is a straight quote the source wrote for a token of that kind.
    bool IsStraightQuote(const JapaneseTreeNode& node, std::string_view word, unsigned kind) const {
        return (word == "{'}" || word == "{\"}") && node.spanLength == 0 &&
               node.spanEnd < tokens_.size() && tokens_[node.spanEnd].Kind() == kind;
    }

    // A one-token word whose next token closes a quotation.
    bool BeforeCloseQuote(const JapaneseTreeNode& node) const {
        const std::size_t next = std::size_t{node.spanEnd} + 1;
        return node.spanLength == 0 && next < tokens_.size() &&
               tokens_[next].Kind() == kCloseQuoteKind;
    }

    std::string WrittenWord(const JapaneseTreeNode& node) const {
        return spellings_.Of(node).value_or(node.jtext.value_or(std::string()));
    }

    bool EndsWithBlank() const {
        const std::string& text = writer_.Text();
        return text.ends_with(' ') || text.ends_with(kFullWidthSpace);
    }

    // Shift-JIS or ASCII text as it stands: braced for the writer, a closing
    // brace on its own.
    void AppendText(std::string_view text) {
        while (!text.empty()) {
            const std::size_t brace = text.find('}');
            const std::string_view piece = text.substr(0, brace);
            if (!piece.empty()) length_ = writer_.Append("{" + std::string(piece) + "}");
            if (brace == std::string_view::npos) break;
            length_ = writer_.Append("}");
            text.remove_prefix(brace + 1);
        }
    }

    // What the node's words wrote is its English words, white space aside.
    bool WrittenAsSource(const JapaneseTreeNode& node) const {
        const std::string& text = writer_.Text();
        if (node.targetStart == kNoOffset || node.targetStart > text.size()) return false;
        return WithoutBlanks(std::string_view(text).substr(node.targetStart)) ==
               WithoutBlanks(SpanEnglish(node, tokens_));
    }

    // The English words of the node's span as its new last child.
    void AppendSourceWords(JapaneseTreeNode& node, bool parenthesised) {
        if (node.spanEnd >= tokens_.size() || node.spanLength > node.spanEnd) return;
        if (parenthesised && (SourceEqualsTranslation(node, tokens_) || WrittenAsSource(node))) {
            return;
        }
        auto words = std::make_unique<JapaneseTreeNode>();
        words->targetStart = ToOffset(length_);
        words->spanLength = node.spanLength;
        words->spanEnd = node.spanEnd;
        words->category = kSourceWordsCategory;
        JapaneseTreeNode& added = AppendChild(node, std::move(words));
        const std::size_t first = node.spanEnd - node.spanLength;
        bool spaced = true;
        for (std::size_t i = first; i <= node.spanEnd; ++i) {
            if (HasHighByte(tokens_[i].text)) spaced = false;
        }
        if (spaced) AppendText(" ");
        if (parenthesised) AppendText("(");
        for (std::size_t i = first; i <= node.spanEnd; ++i) {
            // Blanks where the source has them: "(Wi-Fi)", not "(Wi - Fi)".
            if (i > first && (tokens_[i - 1].spaceAfter || tokens_[i - 1].end != tokens_[i].start))
                AppendText(" ");
            AppendText(SourceText(tokens_[i]));
        }
        if (parenthesised) AppendText(")");
        if (spaced && !BeforeCommaOrPeriod(LastWordIn(node, 0))) AppendText(" ");
        added.targetEnd = ToOffset(length_);
    }

    const WordLookupResults& tokens_;
    const bool showArts_;
    const bool namesNotJapanese_;
    const bool namesNotEnglish_;
    const SourceSpellings spellings_;
    const int digitTranslation_;
    KanaWriter writer_;
    std::size_t length_ = 0;
    bool afterOpenQuote_ = false;
    bool afterHyphen_ = false;
    bool latinBeforeHyphen_ = false;
    std::size_t lastWritten_ =
        std::numeric_limits<std::size_t>::max();  // the last word's end token
    std::unordered_map<const JapaneseTreeNode*, std::size_t> nextWordFirstToken_;
    std::unordered_map<const JapaneseTreeNode*, const JapaneseTreeNode*> nextWord_;
};

void CollectJapaneseWords(const JapaneseTreeNode& node, std::string& out, std::size_t depth) {
    if (node.jtext) out += CodeToSjis(*node.jtext, false);
    if (depth > JapaneseTreeBuilder::kMaxDepth) return;
    for (const JapaneseTreeNode* child = node.firstChild.get(); child; child = child->next.get()) {
        CollectJapaneseWords(*child, out, depth + 1);
    }
}

}  // namespace

// Runs of full-width Latin outside braces become braced ASCII, the internal
// code's own ASCII being kana. A full-width slash goes with them (オン/オフ,
// および/または), as program texts write it.
std::string WithWrittenLatinWidth(std::string_view word, int digitTranslation) {
    if (digitTranslation == 2) return std::string(word);
    std::string out;
    bool braced = false;
    bool run = false;
    for (std::size_t at = 0; at < word.size();) {
        const std::string_view pair = word.substr(at, 2);
        // A hyphen between Latin letters is the ASCII one (Ｗｉ‐Ｆｉ is Wi-Fi).
        const bool hyphen = run && IsFullWidthHyphen(pair) && HalfWidthOf(word, at + 2);
        const std::optional<char> half = pair == kFullWidthSolidus ? '/'
                                         : hyphen                  ? '-'
                                                                   : HalfWidthOf(word, at);
        if (half) {
            if (!braced && !run) out += '{';
            run = !braced;
            out += *half;
            at += 2;
            continue;
        }
        if (run) out += '}';
        run = false;
        const char c = word[at];
        if (c == '{') braced = true;
        if (c == '}') braced = false;
        const std::size_t length = IsSJISLeadByte(static_cast<unsigned char>(c)) ? 2 : 1;
        out += word.substr(at, length);
        at += length;
    }
    if (run) out += '}';
    return out;
}

SourceSpellings::SourceSpellings(const WordLookupResults& tokens)
    : tokens_(tokens), hasLowerCase_(HasLowerCaseWord(tokens)) {}

std::optional<std::string> SourceSpellings::Of(const JapaneseTreeNode& node) const {
    if (node.spanLength != 0 || node.spanEnd >= tokens_.size() || !node.jtext) {
        return std::nullopt;
    }
    const std::string& english = tokens_[node.spanEnd].text;
    const auto spelled = [&] {
        const std::optional<std::string> folded = FoldFullWidthLatin(*node.jtext);
        return folded && CompareSJISNoCase(english.data(), english.data() + english.size(),
                                           folded->data(), folded->data() + folded->size()) == 0;
    };
    if ((hasLowerCase_ && IsAcronym(english) && IsNoun(node)) || spelled()) {
        return "{" + english + "}";
    }
    return std::nullopt;
}

std::string WriteJapaneseSentence(JapaneseTreeNode& root, const WordLookupResults& tokens,
                                  const JapaneseOutputSettings& settings) {
    return JapaneseSentenceWriter(tokens, settings).Write(root);
}

bool SourceEqualsTranslation(const JapaneseTreeNode& node, const WordLookupResults& tokens) {
    if (node.spanEnd >= tokens.size() || node.spanLength > node.spanEnd) return false;
    std::string japanese;
    CollectJapaneseWords(node, japanese, 0);
    return WithoutBlanks(japanese) == WithoutBlanks(SpanEnglish(node, tokens));
}

bool IsCapseqEntry(const JapaneseTreeNode& node) {
    return node.HasFlag(node_flags::kWord) && Headword(node) == kCapseqHeadword;
}

bool IsTemporaryDictionary(const Dictionary_EX& dictionary) {
    if (dictionary.IsNull()) return false;
    const std::uint16_t number = dictionary.GetNumber();
    return number >= kFirstTemporaryNumber && number <= kLastTemporaryNumber;
}

bool IsLatinOnlyText(std::string_view text) {
    if (text.empty()) return false;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        if (at + 1 < text.size() && IsFullWidthHyphen(text.substr(at, 2))) {
            at += 2;
            continue;
        }
        if (at + 1 >= text.size() || lead != 0x82) return false;
        const auto trail = static_cast<unsigned char>(text[at + 1]);
        if (!((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0x9E))) return false;
        at += 2;
    }
    return true;
}

}  // namespace ej
