/*
 * Decides which line ends and blanks of a text are dropped, looking at a window of three lines.
 * Decide is the entry: it measures the next line, classifies the current one, then marks bytes of
 * the current line as dropped or kept; the texts themselves are not changed. Only the next line is
 * measured in a call, so the records of the other two must come along from earlier calls. Two
 * results outlive a step: keepHeadBlank_, set at one line's end and read at the next line's head,
 * and the join answer stored in a line's record. Doubtful joins are put to check_ through
 * LinesJoin.
 */
#include "je-engine/layout/line_rules.h"

#include <cstring>

#include "je-engine/layout/char_classes.h"
#include "je-engine/layout/layout_text.h"
#include "je-engine/translation/surface_changes.h"

namespace je {

using namespace layout;

namespace {

constexpr int kIdeographicComma = 0x2122;
constexpr int kIdeographicStop = 0x2123;
constexpr int kFullwidthComma = 0x2124;
constexpr int kFullwidthColon = 0x2127;
constexpr int kFullwidthSpace = 0x2121;

// A two-byte opening bracket has its partner in IsClosing at its own code plus one, so the two
// lists must be changed together.
bool IsOpening(int code) {
    switch (code) {
        case 0x214A:
        case 0x2150:
        case 0x2156:
        case 0x214C:
        case 0x215A:
        case 0x2158:
        case 0x214E:
        case '(':
        case '[':
        case '{':
            return true;
        default:
            return false;
    }
}

bool IsClosing(int code) {
    switch (code) {
        case 0x214B:
        case 0x2151:
        case 0x2157:
        case 0x214D:
        case 0x215B:
        case 0x2159:
        case 0x214F:
        case ')':
        case ']':
        case '}':
            return true;
        default:
            return false;
    }
}

// Periods are not listed: a line that ends in one can still be joined to the next.
bool IsSentenceEnd(int code) {
    return code == '!' || code == '?' || code == kIdeographicStop || code == 0x2129 ||
           code == 0x212A;
}

// A blank that is not the line end.
bool IsInnerBlank(int code) { return IsBlank(code) && code != '\n'; }

struct Indent {
    std::size_t bytes = 0;
    int width = 0;
};

// Counts bytes and display width apart, since marks need the one and layout comparisons the other:
// a full-width space and a TAB make 3 bytes and a width of 6. It stops at the line end, so a line
// of blanks has them all as indent.
Indent IndentOf(std::string_view text) {
    Indent indent;
    for (Char c = CharAt(text, 0); c.bytes != 0 && IsInnerBlank(c.code);
         c = CharAt(text, indent.bytes)) {
        indent.width += Width(c);
        indent.bytes += static_cast<std::size_t>(c.bytes);
    }
    return indent;
}

// The character before the line end (or the last one); bytes 0 when none.
Char LastChar(const DisplayLine& line) {
    const std::size_t end = line.LineEndAt();
    if (end == 0) return {};
    return CharAt(line.text, PreviousCharStart(line.text, end));
}

// Finds the column where text resumes after the first gap outside brackets, counted from the
// line's start with the indent included, or -1 when there is none. In 品名 followed by one space and
// 100円, the name takes 4 columns and the space 1, so the result is 5.
int FixPosition(std::string_view text, Indent indent) {
    std::size_t at = indent.bytes;
    int width = indent.width;
    int depth = 0;
    bool inGap = false;
    bool sawGap = false;
    int before = 0;
    for (Char c = CharAt(text, at); c.bytes != 0; c = CharAt(text, at)) {
        if (IsLineEnd(c.code)) return -1;
        // A comma or full stop before the first gap marks running text, which has no column to
        // align.
        if (!sawGap && (c.code == kIdeographicComma || c.code == kIdeographicStop ||
                        c.code == kFullwidthComma))
            return -1;
        const std::size_t nextAt = at + static_cast<std::size_t>(c.bytes);
        if (depth == 0 && IsInnerBlank(c.code)) {
            // One space between ASCII letters or digits is ordinary word spacing: "ab cd" has no
            // gap and gives -1.
            const bool between =
                IsSpace(c.code) && IsAsciiAlnum(before) && IsAsciiAlnum(CharAt(text, nextAt).code);
            if (!between) inGap = sawGap = true;
        } else if (depth == 0 && inGap) {
            const Char after = CharAt(text, nextAt);
            // A separator with a blank on its far side belongs to the gap, so the search goes on
            // to the text after it.
            if (!(colon_dash_ellipsis_char(static_cast<unsigned>(c.code)) &&
                  IsInnerBlank(after.code)))
                return width;
            inGap = false;
        }
        if (IsOpening(c.code)) ++depth;
        // An unmatched closing bracket leaves the depth at 0; below 0 no later blank would count
        // as a gap.
        if (IsClosing(c.code) && depth > 0) --depth;
        if (!IsInnerBlank(c.code)) before = c.code;
        width += Width(c);
        at = nextAt;
    }
    return -1;
}

}  // namespace

void LayoutLineRules::ComputeRecord(DisplayLine& line) {
    LineRecord& r = line.record;
    // This also forgets the stored join answer, so a record must not be computed again once
    // LinesJoin has used it.
    r = {};
    const std::string_view text = line.present ? std::string_view(line.text) : std::string_view();
    const Indent indent = IndentOf(text);
    r.indent = indent.width;
    r.fixPosition = FixPosition(text, indent);
    int width = 0;
    for (std::size_t at = 0; at < text.size();) {
        const Char c = CharAt(text, at);
        width += Width(c);
        at += static_cast<std::size_t>(c.bytes);
    }
    // The loop runs over the line end too, so ten kanji and a newline have a width of 21, not 20.
    r.width = width;
    r.textWidth = width - r.indent;

    const Char first = CharAt(text, indent.bytes);
    const bool blank = first.bytes == 0 || IsLineEnd(first.code);
    // An absent line was replaced by an empty text above and so counts as blank.
    r.Set(NULLLINE, blank);
    r.Set(STATABLELIN, blank || !line_head_forbidden_char(static_cast<unsigned>(first.code)));
    r.Set(FIXLINE, !blank && line_item_mark_test(text) == 1);

    // Islands of blanks after the first text.
    int run = 0;
    int doubles = 0;
    bool dbl = false;
    bool big = false;
    bool bigRun = false;
    for (std::size_t at = indent.bytes; at < text.size();) {
        const Char c = CharAt(text, at);
        if (IsLineEnd(c.code)) break;
        if (IsInnerBlank(c.code)) {
            ++run;
        } else {
            // Runs are counted in characters and judged when text follows, so blanks before the
            // line end do not count. DBLDLLIN needs two runs of at least 2, BIGDLLIN a single run
            // of at least 3; "a  b   c" sets both.
            if (run >= 2 && ++doubles >= 2) dbl = true;
            if (run >= 3) bigRun = true;
            if (bigRun) big = true;
            run = 0;
        }
        at += static_cast<std::size_t>(c.bytes);
    }
    r.Set(DBLDLLIN, dbl);
    r.Set(BIGDLLIN, big);

    bool phrase = false;
    if (!blank && IsOpening(first.code)) {
        int depth = 0;
        for (std::size_t at = indent.bytes; at < text.size();) {
            const Char c = CharAt(text, at);
            at += static_cast<std::size_t>(c.bytes);
            if (IsOpening(c.code)) ++depth;
            if (IsClosing(c.code) && --depth == 0) {
                // The bracket opened at the line's start has to close directly before the line
                // end: （注意） qualifies, but （注）参照 does not, because its bracket closes earlier.
                phrase = line.EndsLine() && at == line.LineEndAt();
                break;
            }
        }
    }
    r.Set(ONPHRLINE, phrase);
}

// The answer is stored in the record of `head`, so repeated questions cost one check. The key does
// not include `end`, which must therefore be the line directly before `head`. With an incomplete
// window or ended input the answer is false and is not stored.
bool LayoutLineRules::LinesJoin(const DisplayLine& end, DisplayLine& head, WindowStand stand) {
    if (!stand.complete || stand.inputEnded || !end.present || !head.present ||
        end.record.Is(NULLLINE))
        return false;
    if (head.record.Computed(DICCNTLIN)) return head.record.Is(DICCNTLIN);
    const bool joins = check_.Joins(layout_line_tail(end.text),
                                    layout_line_head(head.text, IndentOf(head.text).bytes));
    head.record.Set(DICCNTLIN, joins);
    return joins;
}

void LayoutLineRules::Decide(DisplayLine& previous, DisplayLine& current, DisplayLine& next,
                             WindowStand stand) {
    // First of all, because the steps below compare the current line with this record.
    ComputeRecord(next);
    if (!current.present) return;
    CurrentProperties(previous, current, next, stand);
    HeadBlanks(previous, current, next, stand);
    LineEnd(previous, current, next, stand);
    // Follows HeadBlanks, since it takes back marks which that step may just have set.
    Recover(previous, current, next);
    InnerBlanks(current);
}

void LayoutLineRules::CurrentProperties(const DisplayLine& previous, DisplayLine& current,
                                        DisplayLine& next, WindowStand stand) {
    LineRecord& cur = current.record;
    const LineRecord& prev = previous.record;
    const LineRecord& nxt = next.record;
    const Char prevLast = LastChar(previous);
    const bool prevMayEnd =
        prevLast.bytes == 0 || !open_bracket_small_kana_char(static_cast<unsigned>(prevLast.code));
    // The size limit is in whole tenths of the line length: with a length of 40, 35 bytes give 8
    // and pass, 36 give 9 and fail. lineLength_ is a divisor here and must not be 0.
    cur.Set(KAJOLIN, (cur.Is(FIXLINE) || cur.Is(ONPHRLINE)) &&
                         static_cast<long>(current.text.size()) * 10 / lineLength_ <= 8 &&
                         cur.Is(STATABLELIN) && nxt.Is(STATABLELIN) && prevMayEnd);
    bool head = false;
    // A previous line without a column has fixPosition -1, which lies left of even an indent of 0
    // and passes. The line then heads a list when, for example, the next line has the same indent
    // and the same column.
    if (!cur.Is(DBLDLLIN) && cur.fixPosition > 0 && prev.fixPosition < cur.indent) {
        head = (cur.fixPosition == nxt.fixPosition && cur.indent == nxt.indent) ||
               (cur.fixPosition == prev.fixPosition && cur.indent == prev.indent) ||
               (cur.indent != prev.indent && cur.indent != nxt.indent && !nxt.Is(DBLDLLIN) &&
                !nxt.Is(BIGDLLIN) && LinesJoin(previous, current, stand));
    }
    cur.Set(LISTHEADLINE, head);
}

void LayoutLineRules::HeadBlanks(DisplayLine& previous, DisplayLine& current,
                                 const DisplayLine& next, WindowStand stand) {
    // Read and cleared before the first return, so the flag holds for one line only, even if that
    // line has no blank at its head.
    const bool keepFlag = keepHeadBlank_;
    keepHeadBlank_ = false;
    const Char first = CharAt(current.text, 0);
    if (first.bytes == 0 || !IsInnerBlank(first.code)) return;
    const LineRecord& cur = current.record;
    const LineRecord& prev = previous.record;
    const LineRecord& nxt = next.record;
    const Char prevLast = LastChar(previous);
    bool keep;
    // After a finished sentence, or with no text before it, the blank can be a paragraph's indent
    // and stays.
    if (prevLast.bytes == 0 || IsSentenceEnd(prevLast.code)) {
        keep = true;
    } else if (cur.Is(NULLLINE) || cur.Is(LISTHEADLINE) || prev.Is(NULLLINE) ||
               (cur.indent == nxt.indent && cur.Is(FIXLINE) && nxt.Is(FIXLINE)) ||
               (cur.indent == prev.indent && cur.Is(FIXLINE) && prev.Is(FIXLINE)) ||
               (prev.Is(ONPHRLINE) && cur.Is(FIXLINE))) {
        // Blank neighbours, list heads and runs of item lines use the indent as layout, so it
        // stays.
        keep = true;
    } else if (cur.Computed(STATABLELIN) && !cur.Is(STATABLELIN)) {
        // A line opening with a character that may not begin a line continues the one before, so
        // its indent goes. The layout cases above take precedence.
        keep = false;
    } else if (((prev.Is(DBLDLLIN) || prev.Is(BIGDLLIN)) && !LinesJoin(previous, current, stand)) ||
               cur.Is(KAJOLIN) || keepFlag) {
        keep = true;
    } else {
        keep = false;
    }
    if (keep) return;
    for (std::size_t at = 0; at < current.text.size();) {
        const Char c = CharAt(current.text, at);
        // Only spaces and TABs are dropped; another control character counted as a blank ends the
        // loop and stays.
        if (!IsSpace(c.code) && c.code != '\t') break;
        for (int b = 0; b < c.bytes; ++b) current.Mark(at + static_cast<std::size_t>(b), true);
        at += static_cast<std::size_t>(c.bytes);
    }
}

// Recognises an entry such as 日時：, by a fixed lead word or by a label of 1 to 4 characters before
// a colon. The label needs something other than a digit, so a time like 10:30 is not an entry.
bool LayoutLineRules::LooksFixedEntry(const DisplayLine& line) {
    if (!line.present) return false;
    const std::string_view text = std::string_view(line.text).substr(IndentOf(line.text).bytes);
    for (const char* lead : {"TEL", "FAX", "URL", "E-mail", "E-MAIL", "EMAIL"})
        if (text.substr(0, std::strlen(lead)) == lead) return true;
    // Tested before the label loop, where "http:" would pass as a label of four letters.
    if (text.substr(0, 4) == "http" || text.substr(0, 3) == "ftp") return false;
    int label = 0;
    bool notDigit = false;
    std::size_t at = 0;
    // Five rounds, because after a label of four characters the colon is the fifth.
    for (int n = 0; n < 5; ++n) {
        const Char c = CharAt(text, at);
        if (c.bytes == 0) return false;
        if (c.code == ':' || c.code == kFullwidthColon) return label >= 1 && label <= 4 && notDigit;
        const bool asciiDigit = c.code >= '0' && c.code <= '9';
        const bool wideDigit = c.code >= 0x2330 && c.code <= 0x2339;
        const bool wideLetter = fullwidth_letter_code(c.euc) != 0;
        const bool labelChar = (c.bytes == 1 && IsAsciiAlnum(c.code)) || wideDigit || wideLetter ||
                               IsHiragana(c.code) || IsKatakana(c.code) || IsKanji(c);
        if (!labelChar) return false;
        ++label;
        notDigit = notDigit || !(asciiDigit || wideDigit);
        at += static_cast<std::size_t>(c.bytes);
    }
    return false;
}

bool LayoutLineRules::IndentStartsParagraph(const DisplayLine& previous, const DisplayLine& current,
                                            const DisplayLine& next) const {
    const LineRecord& cur = current.record;
    const LineRecord& nxt = next.record;
    // A display fills a wrapped line to within one character of its length;
    // in a text whose lines seldom reach it, a long line was not wrapped.
    if (linesFill_ && cur.width + 4 >= lineLength_) return false;
    // Only a full-width space in the first column counts as a paragraph indent, and the next line
    // must be indented at least as far as this one; an ASCII space or a TAB gives false.
    if (CharAt(next.text, 0).code != kFullwidthSpace || nxt.indent < cur.indent) return false;
    // Continuation lines indented like the current one: a padded block whose
    // indent says nothing about paragraphs.
    const bool continued = previous.present && previous.EndsLine() &&
                           previous.Dropped(previous.LineEndAt()) &&
                           previous.record.indent == cur.indent;
    return !continued;
}

void LayoutLineRules::LineEnd(const DisplayLine& previous, DisplayLine& current, DisplayLine& next,
                              WindowStand stand) {
    const LineRecord& cur = current.record;
    const LineRecord& nxt = next.record;
    if (current.text.empty()) return;
    // A piece without a line end has no break to drop. Only its trailing spaces can go, and only
    // if the dictionary sees a word running on into the next piece.
    if (!current.EndsLine()) {
        const Char last =
            CharAt(current.text, PreviousCharStart(current.text, current.text.size()));
        if (!IsSpace(last.code) || !LinesJoin(current, next, stand)) return;
        std::size_t end = current.text.size();
        while (end > 0) {
            // Going backwards needs PreviousCharStart, because a full-width space is two bytes and
            // both must be marked.
            const std::size_t start = PreviousCharStart(current.text, end);
            if (!IsSpace(CharAt(current.text, start).code)) break;
            for (std::size_t b = start; b < end; ++b) current.Mark(b, true);
            end = start;
        }
        return;
    }
    const std::size_t lineEnd = current.LineEndAt();
    const Char f = LastChar(current);
    if (nxt.Is(NULLLINE) || cur.Is(NULLLINE)) return;
    if ((cur.Is(DBLDLLIN) || cur.Is(BIGDLLIN)) && !LinesJoin(current, next, stand)) return;
    // A finished sentence keeps its line end. This return and those around it leave keepHeadBlank_
    // unset, so the next line's head is judged on its own.
    if (IsSentenceEnd(f.code) || f.code == kParagraphMark) return;
    if (nxt.indent < cur.indent && nxt.indent != 0 && cur.Is(FIXLINE) &&
        !LinesJoin(current, next, stand))
        return;
    if (cur.indent == nxt.indent && cur.Is(FIXLINE) && nxt.Is(FIXLINE)) return;
    if (cur.Is(ONPHRLINE) && nxt.Is(FIXLINE)) return;
    if (cur.Is(FIXLINE) && nxt.indent < cur.indent && cur.width < nxt.width &&
        !LinesJoin(current, next, stand))
        return;
    // The tail of a source line longer than the line length was cut by the
    // reading, not by the writer: the source line was not short.
    const bool tail = previous.present && previous.cutAtLength;
    // The filled part of the line in whole tenths. With a length of 40, a width below 8 gives at
    // most 1 and always keeps the break, a width below 28 gives less than 7 and needs the
    // dictionary's consent, and from 28 on the line counts as full.
    const int r = tail ? 10 : cur.width * 10 / lineLength_;
    if (r <= 1 || (r < 7 && cur.Is(FIXLINE)) || (r < 7 && !LinesJoin(current, next, stand)) ||
        nxt.Is(FIXLINE) ||
        ((nxt.Is(DBLDLLIN) || cur.Is(BIGDLLIN)) && !LinesJoin(current, next, stand)) ||
        LooksFixedEntry(next) || IndentStartsParagraph(previous, current, next)) {
        // The break stays, so the next line starts anew and the next call's HeadBlanks must leave
        // its indent.
        keepHeadBlank_ = true;
        return;
    }
    // A line much shorter than the next was probably ended on purpose: a text width of 12 before
    // one of 25 keeps its break, as 24 is less than 25, while 13 would drop it.
    if (tail || cur.textWidth >= 30 || cur.textWidth * 2 >= nxt.textWidth) {
        // With the input ended there is nothing to join to, and the break stays.
        if (stand.inputEnded) return;
        std::size_t end = lineEnd;
        for (std::size_t b = lineEnd; b < current.text.size(); ++b) current.Mark(b, true);
        // Blanks before a dropped break would end up inside the joined sentence, so they go with
        // it.
        while (end > 0) {
            const std::size_t start = PreviousCharStart(current.text, end);
            const int code = CharAt(current.text, start).code;
            if (!IsSpace(code) && code != '\t') break;
            for (std::size_t b = start; b < end; ++b) current.Mark(b, true);
            end = start;
        }
        return;
    }
    keepHeadBlank_ = true;
}

// Takes back a join made one call earlier, when the line after the current one was not yet known.
// If that line now shows the current one to be an indented part of an item, or the current one
// heads a list, the previous line gets its break back and the current line its indent.
void LayoutLineRules::Recover(DisplayLine& previous, DisplayLine& current,
                              const DisplayLine& next) {
    if (!previous.present || !previous.EndsLine() || !previous.Dropped(previous.LineEndAt()))
        return;
    const LineRecord& prev = previous.record;
    const LineRecord& cur = current.record;
    const LineRecord& nxt = next.record;
    const bool recover = (prev.Is(FIXLINE) && nxt.indent == 0 && !nxt.Is(FIXLINE) &&
                          !nxt.Is(NULLLINE) && nxt.width > 0 && cur.indent > 0) ||
                         cur.Is(LISTHEADLINE);
    if (!recover) return;
    for (std::size_t b = previous.LineEndAt(); b < previous.text.size(); ++b)
        previous.Mark(b, false);
    const Indent indent = IndentOf(current.text);
    for (std::size_t b = 0; b < indent.bytes; ++b) current.Mark(b, false);
}

// Judges each run of spaces after the indent as a whole, by its width and by the characters on
// both sides. The text stays unchanged while bytes are marked, so positions hold and a later run
// is still judged with the earlier spaces in place. A TAB is not part of a run.
void LayoutLineRules::InnerBlanks(DisplayLine& current) {
    const std::string& text = current.text;
    const LineRecord& cur = current.record;
    const Indent indent = IndentOf(text);
    std::size_t at = indent.bytes;
    int width = indent.width;
    Char before{};
    bool firstRun = true;
    while (at < text.size()) {
        const Char c = CharAt(text, at);
        if (!IsSpace(c.code)) {
            before = c;
            width += Width(c);
            at += static_cast<std::size_t>(c.bytes);
            continue;
        }
        const std::size_t runStart = at;
        const int runWidthStart = width;
        int count = 0;
        bool halfWidthOnly = true;
        Char after = c;
        while (after.bytes != 0 && IsSpace(after.code)) {
            ++count;
            halfWidthOnly = halfWidthOnly && after.code == ' ';
            width += Width(after);
            at += static_cast<std::size_t>(after.bytes);
            after = CharAt(text, at);
        }
        const int runWidth = width - runWidthStart;
        const bool wasFirst = firstRun;
        firstRun = false;
        // Spaces before the line end are left to LineEnd.
        if (after.bytes == 0 || IsLineEnd(after.code) || before.bytes == 0) continue;
        const int a = before.code;
        const int n = after.code;
        bool drop = false;
        // Wide gaps are layout: four full-width spaces (8) stay, three (6) go on to the tests
        // below.
        if (runWidth >= 7) {
            // The first gap of an item line, ending within 8 columns of the indent, sets off the
            // item's mark and stays.
            drop = false;
        } else if (cur.Is(FIXLINE) && wasFirst && width <= indent.width + 8) {
            drop = false;
        } else if (a == '\t' || n == '\t') {
            drop = false;
        } else if (count == 1 && (a == kIdeographicComma || a == kIdeographicStop)) {
            // A single space after an ideographic comma or full stop adds nothing and goes.
            drop = true;
        } else if (count == 1 && CharClass(a) == 4 && CharClass(n) == 4) {
            // Between two katakana a single space is taken to split one word, as in データ ベース.
            drop = true;
        } else if (before.bytes == 2 || after.bytes == 2) {
            const int ca = CharClass(a);
            const int cn = CharClass(n);
            if (ca == 1 && cn == 1) {
                drop = false;
            } else if (count == 1 && halfWidthOnly &&
                       ((IsAsciiLetter(a) && (cn == 2 || cn == 4 || cn == 8)) ||
                        (IsAsciiLetter(n) && (ca == 2 || ca == 4 || ca == 8)))) {
                drop = true;
            } else {
                // What remains, such as a space between two kanji, goes only if the dictionary
                // joins the text on both sides.
                drop = check_.Joins(layout_line_tail(std::string_view(text).substr(0, runStart)),
                                    layout_line_head(text, at));
            }
        }
        if (drop)
            for (std::size_t b = runStart; b < at; ++b) current.Mark(b, true);
    }
}

}  // namespace je
