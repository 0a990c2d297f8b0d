/*
 * Undoes line breaks that only served a display width and writes the text as paragraphs. Start
 * samples the input to settle the line length and the period style, rewinding after each pass, so
 * the stream must be seekable. A Step then shifts a window of three display lines, lets the rules
 * decide about them and writes the oldest without its marked bytes. Written text gathers in
 * pending_ until a line feed or the size limit sends it through RemoveReadings and, for Shift-JIS,
 * back to that encoding. Finish comes last and writes what is still held.
 */
#include "je-engine/layout/layout_conversion.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <vector>

#include "je-engine/base/char_codes.h"
#include "je-engine/layout/char_classes.h"
#include "je-engine/layout/layout_text.h"
#include "je-engine/translation/surface_changes.h"

namespace je {

using namespace layout;

namespace {

constexpr int kSampleLines = 80;
constexpr int kLongestSample = 255;
constexpr int kIdeographicStop = 0x2123;
constexpr int kFullwidthPeriod = 0x2125;

bool IsControl(unsigned char b) { return b < 32 || b == 127; }

bool IsBlankLine(std::string_view line) {
    for (std::size_t at = 0; at < line.size();) {
        const Char c = CharAt(line, at);
        if (!IsBlank(c.code)) return false;
        at += static_cast<std::size_t>(c.bytes);
    }
    return true;
}

// The characters that may not begin a display line.
bool MayNotBeginDisplayLine(int code) {
    static const int kCodes[] = {0x2122, 0x2123, 0x2124, 0x2125, 0x2127, 0x2128, 0x2129, 0x212A,
                                 0x2133, 0x2134, 0x2135, 0x2136, 0x2137, 0x2147, 0x2149, 0x214B,
                                 0x214D, 0x214F, 0x2151, 0x2153, 0x2155, 0x2157, 0x2159, 0x215B};
    return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes);
}

bool IsLineEndRest(std::string_view rest) { return rest == "\n" || rest == "\xFF\xFF"; }

// A ruled line: one punctuation character repeated at least twice up to the line end, so "--"
// passes while "-" and "-=" do not.
bool IsRuleLine(const DisplayLine& line) {
    const std::size_t end = line.LineEndAt();
    const Char first = CharAt(line.text, 0);
    const bool punctuation = (first.bytes == 1 && std::ispunct(first.code)) ||
                             (first.bytes == 2 && fullwidth_symbol_code(first.euc));
    if (!punctuation || end < 2 * static_cast<std::size_t>(first.bytes)) return false;
    for (std::size_t at = 0; at < end; at += static_cast<std::size_t>(first.bytes))
        if (line.text.compare(at, static_cast<std::size_t>(first.bytes), line.text, 0,
                              static_cast<std::size_t>(first.bytes)) != 0)
            return false;
    return true;
}

}  // namespace

// A two-byte character is read as a pair, so the limit does not split it and the line may run one
// byte over. A lone control byte at the end of the input gives an empty line with a true result;
// only false means the end.
bool read_layout_raw_line(std::FILE* in, bool shiftJis, std::string& line) {
    line.clear();
    int ch;
    while (static_cast<int>(line.size()) < kRawLineBytes && (ch = std::getc(in)) != EOF) {
        line += static_cast<char>(ch);
        if (ch == '\n') break;
        // Half-width katakana (0xA1 to 0xDF) take one byte in Shift-JIS; in EUC any byte from 0x80
        // up opens a pair.
        const bool single = ch < 0x80 || (shiftJis && ch >= 0xA1 && ch <= 0xDF);
        if (!single) {
            const int trail = std::getc(in);
            if (trail == EOF) break;
            line += static_cast<char>(trail);
        }
    }
    if (line.empty()) return false;
    if (line.back() == '\n') {
        // Takes the CR out of CR LF: "ab\r\n" becomes "ab\n". One control byte is removed, not a
        // run of them.
        if (line.size() >= 2 && IsControl(static_cast<unsigned char>(line[line.size() - 2])))
            line.erase(line.size() - 2, 1);
    } else if (IsControl(static_cast<unsigned char>(line.back()))) {
        line.pop_back();
    }
    if (shiftJis) line = sjis_text_to_euc(line);
    return true;
}

int layout_line_length(std::FILE* in, bool shiftJis, const char* setting) {
    // A usable setting (11 to 99999) settles it without reading the input. Text that is no number
    // gives 0 and falls through to the sampling.
    if (setting) {
        const long value = std::strtol(setting, nullptr, 10);
        if (value > 10 && value < 100000) return static_cast<int>(value);
    }
    std::vector<int> sample;
    std::string line;
    int length = 0;
    while (static_cast<int>(sample.size()) < kSampleLines &&
           read_layout_raw_line(in, shiftJis, line)) {
        if (IsBlankLine(line)) continue;
        if (static_cast<int>(line.size()) > kLongestSample) {
            length = kDefaultLineLength;
            break;
        }
        sample.push_back(static_cast<int>(line.size()));
    }
    std::rewind(in);
    if (length != 0 || sample.size() < 3) return kDefaultLineLength;

    std::sort(sample.begin(), sample.end());
    std::vector<std::pair<int, int>> groups;  // value, size
    for (int v : sample) {
        // Sorted sizes fall into runs: 70, 78, 78, 79 give the groups (70,1), (78,2), (79,1).
        if (groups.empty() || groups.back().first != v) groups.push_back({v, 0});
        ++groups.back().second;
    }
    std::size_t mode = 0;
    for (std::size_t g = 1; g < groups.size(); ++g)
        if (groups[g].second > groups[mode].second) mode = g;
    const int n = static_cast<int>(sample.size());
    // Share of the commonest size with the groups next to it, in percent. In the example above 2 +
    // 1 + 1 of 4 lines make 100, so 78 becomes the candidate.
    int share = groups[mode].second;
    if (mode > 0) share += groups[mode - 1].second;
    if (mode + 1 < groups.size()) share += groups[mode + 1].second;
    share = share * 100 / n;
    int candidate;
    if (share > 50) {
        candidate = groups[mode].first;
    } else {
        // The sizes are scattered: start from the 90th percentile (index 72 of 80), then prefer
        // the first group, from the commonest on, by which more than 90 percent of the lines are
        // covered. The last group is left out of the scan, as its sum is always 100 percent.
        candidate = sample[static_cast<std::size_t>(n * 90 / 100)];
        int sum = 0;
        for (std::size_t g = 0; g + 1 < groups.size(); ++g) {
            sum += groups[g].second;
            if (g >= mode && sum * 100 / n > 90) {
                candidate = groups[g].first;
                break;
            }
        }
    }
    if (candidate >= 134) return kDefaultLineLength;
    if (candidate < 2) return 2;
    const int longest = sample.back();
    // A longest line less than 10 percent over the candidate is taken instead: 78 * 110 = 8580
    // exceeds 79 * 100 = 7900, so 79 wins.
    return candidate * 110 > longest * 100 ? longest : candidate;
}

bool layout_lines_fill(std::FILE* in, bool shiftJis, int lineLength) {
    int sampled = 0;
    int full = 0;
    std::string line;
    while (sampled < kSampleLines && read_layout_raw_line(in, shiftJis, line)) {
        if (IsBlankLine(line)) continue;
        if (static_cast<int>(line.size()) > kLongestSample) break;
        ++sampled;
        // A display's full line ends within a character of the length, or
        // one character beyond when that one may not begin a line.
        const int size = static_cast<int>(line.size());
        // For a length of 80 this accepts 77 to 82 bytes.
        if (size + 3 >= lineLength && size <= lineLength + 2) ++full;
    }
    std::rewind(in);
    // A quarter of full lines is enough (20 of 80); with fewer than three lines to judge by, the
    // answer is also yes.
    return sampled < 3 || full * 4 >= sampled;
}

bool layout_period_style(std::FILE* in, bool shiftJis) {
    int kanaMaru = 0;
    int kanaPeriod = 0;
    int anyKanaMaru = 0;
    bool lastEndsInPeriods = false;
    std::string line;
    while ((kanaMaru <= 9 && kanaPeriod <= 9) && read_layout_raw_line(in, shiftJis, line)) {
        if (IsBlankLine(line)) continue;
        int before = 0;
        int periodsAfterKana = 0;  // the run of "．" after kana at this point
        int last = 0;
        for (std::size_t at = 0; at < line.size();) {
            const Char c = CharAt(line, at);
            at += static_cast<std::size_t>(c.bytes);
            if (IsLineEnd(c.code)) break;
            // Four hiragana taken as sentence endings; only after these does a period count
            // against "。".
            const bool sentenceKana =
                before == 0x246B || before == 0x242F || before == 0x2439 || before == 0x2440;
            if (c.code == kIdeographicStop) {
                if (sentenceKana) ++kanaMaru;
                if (IsHiragana(before) || IsKatakana(before)) ++anyKanaMaru;
            } else if ((c.code == kFullwidthPeriod || c.code == '.') && sentenceKana) {
                ++kanaPeriod;
            }
            // The run has to start right after kana and then goes on through further "．"; another
            // character resets it.
            if (c.code == kFullwidthPeriod &&
                (periodsAfterKana > 0 || IsHiragana(before) || IsKatakana(before)))
                ++periodsAfterKana;
            else if (c.code != kFullwidthPeriod)
                periodsAfterKana = 0;
            last = c.code;
            before = c.code;
        }
        lastEndsInPeriods = last == kFullwidthPeriod && periodsAfterKana > 0;
    }
    std::rewind(in);
    // A tie goes to the period, but 0 to 0 decides nothing and leaves it to the tests below.
    if (kanaPeriod >= kanaMaru && kanaPeriod != 0) return true;
    if (anyKanaMaru > 0) return false;
    return lastEndsInPeriods;
}

// The order matters: the rules need the check and the line length, and the check needs the period
// style. The samplers read from the current position, so `in` is expected at its start.
void LayoutConversion::Start(std::FILE* in, std::FILE* out, bool shiftJis,
                             const char* lineLengthSetting) {
    in_ = in;
    out_ = out;
    shiftJis_ = shiftJis;
    lineLength_ = layout_line_length(in, shiftJis, lineLengthSetting);
    periodStyle_ = layout_period_style(in, shiftJis);
    check_ = std::make_unique<DictionaryJoinCheck>(analysis_, periodStyle_);
    rules_ = std::make_unique<LayoutLineRules>(*check_, lineLength_,
                                               layout_lines_fill(in, shiftJis, lineLength_));
    raw_.clear();
    rawPos_ = 0;
    inputEnded_ = finished_ = false;
    for (DisplayLine& line : lines_) line.Clear();
    first_ = 0;
    pending_.clear();
    std::lock_guard lock(positionLock_);
    // Where the size cannot be found it stays 0, for which Progress gives -1 until the work is
    // finished.
    long size = 0;
    if (std::fseek(in, 0, SEEK_END) == 0) size = std::ftell(in);
    std::rewind(in);
    inputSize_ = size < 0 ? 0 : size;
    position_ = 0;
}

int LayoutConversion::Progress() const {
    std::lock_guard lock(positionLock_);
    if (finished_) return 100;
    if (inputSize_ == 0) return -1;
    return static_cast<int>(std::min<long long>(100, position_ * 100LL / inputSize_));
}

bool LayoutConversion::ReadRawLine() {
    if (!read_layout_raw_line(in_, shiftJis_, raw_)) {
        raw_.clear();
        return false;
    }
    rawPos_ = 0;
    // Done on the whole raw line before it is cut, so the widths are those of the converted text.
    chouon_change(raw_);
    if (periodStyle_) check_->ConvertPeriods(raw_);
    return true;
}

// Cuts the raw line into pieces of about lineLength_ bytes and reads a new one when it is used up.
// rawPos_ marks where the next piece starts.
bool LayoutConversion::NextDisplayLine(std::string& line) {
    line.clear();
    cutAtLength_ = false;
    if (rawPos_ >= raw_.size() && !ReadRawLine()) return false;
    int width = 0;
    while (rawPos_ < raw_.size()) {
        const Char c = CharAt(raw_, rawPos_);
        const std::size_t bytes = static_cast<std::size_t>(c.bytes);
        if (IsLineEnd(c.code)) {
            line.append(raw_, rawPos_, bytes);
            rawPos_ += bytes;
            return true;
        }
        // A line end was handled above, so text that fills the width exactly keeps its line end.
        // With a length of 80, a two-byte character starting at width 79 still goes in and makes
        // 81.
        if (width >= lineLength_ && !IsLineEndRest(std::string_view(raw_).substr(rawPos_))) {
            cutAtLength_ = true;
            // One such character hangs over the edge instead of opening the next line; a second
            // one in a row is not taken along.
            if (MayNotBeginDisplayLine(c.code)) {
                line.append(raw_, rawPos_, bytes);
                rawPos_ += bytes;
                // A line end left alone would make an empty line of its own.
                if (IsLineEndRest(std::string_view(raw_).substr(rawPos_))) {
                    line.append(raw_, rawPos_, std::string::npos);
                    rawPos_ = raw_.size();
                }
            }
            return true;
        }
        if (c.code == '\t') {
            // A TAB that lines up a column near the line's end: the line
            // takes the text up to the column's last gap.
            int lookWidth = 1;
            std::size_t lastGap = std::string::npos;
            int lastWidth = 0;
            bool afterText = false;
            for (std::size_t at = rawPos_ + 1; at < raw_.size() && lookWidth < lineLength_;) {
                const Char d = CharAt(raw_, at);
                if (IsLineEnd(d.code)) break;
                const bool gap = IsBlank(d.code) && !IsSpace(d.code);
                // The gap that counts is a blank other than a space directly after text; of
                // several the last is kept.
                if (gap && afterText) {
                    lastGap = at;
                    lastWidth = lookWidth;
                }
                afterText = !IsBlank(d.code);
                lookWidth += d.bytes;
                at += static_cast<std::size_t>(d.bytes);
            }
            if (lastGap != std::string::npos && lastWidth >= lineLength_ - kTabWidth - 5) {
                line.append(raw_, rawPos_, lastGap - rawPos_);
                // The next line starts with the gap. It lies beyond the TAB, so rawPos_ moves on
                // even when the TAB opened the line.
                rawPos_ = lastGap;
                return true;
            }
        }
        line.append(raw_, rawPos_, bytes);
        rawPos_ += bytes;
        width += c.bytes;
    }
    return true;
}

// A line is read into the third place, becomes current and then previous, so the first line is
// written in the third call. Once finished, further calls just report it.
int LayoutConversion::Step(bool& finished) {
    finished = false;
    if (finished_) {
        finished = true;
        return kLayoutOk;
    }
    {
        std::lock_guard lock(positionLock_);
        const long at = std::ftell(in_);
        if (at >= 0) position_ = at;
    }
    // Turns the ring instead of moving the lines: next becomes current, current becomes previous,
    // and the slot of the old previous is free for reading.
    first_ = (first_ + 1) % 3;
    DisplayLine& previous = Line(0);
    DisplayLine& current = Line(1);
    DisplayLine& next = Line(2);
    next.Clear();
    if (!inputEnded_) {
        std::string text;
        if (NextDisplayLine(text)) {
            next.Assign(std::move(text));
            next.cutAtLength = cutAtLength_;
        } else {
            inputEnded_ = true;
            if (std::ferror(in_)) return kLayoutReadFailed;
        }
    }
    // The last line has no follower, so it goes out with the marks it already has. Clearing it
    // keeps it from being written again, and finished_ is set only when the write succeeded.
    if (!current.present && !next.present) {
        const int status = previous.present ? WriteLine(previous) : kLayoutOk;
        previous.Clear();
        std::lock_guard lock(positionLock_);
        finished_ = finished = status == kLayoutOk;
        return status;
    }
    const WindowStand stand{current.present && next.present, inputEnded_};
    rules_->Decide(previous, current, next, stand);
    if (!previous.present) return kLayoutOk;
    FinishPrevious();
    return WriteLine(previous);
}

void LayoutConversion::FinishPrevious() {
    DisplayLine& previous = Line(0);
    const DisplayLine& current = Line(1);
    // A piece cut inside a raw line has no line end, and its trailing blanks belong to the text.
    if (!previous.EndsLine()) return;
    const std::size_t lineEnd = previous.LineEndAt();
    std::size_t end = lineEnd;
    while (end > 0) {
        const std::size_t start = PreviousCharStart(previous.text, end);
        const int code = CharAt(previous.text, start).code;
        if (!IsSpace(code) && code != '\t') break;
        for (std::size_t b = start; b < end; ++b) previous.Mark(b, true);
        end = start;
    }
    // A ruled line keeps its line end even where that was marked for deletion.
    if (IsRuleLine(previous))
        for (std::size_t b = lineEnd; b < previous.text.size(); ++b) previous.Mark(b, false);

    // Latin words joined across a removed break stay apart.
    if (!previous.Dropped(lineEnd) || previous.text.size() <= 1 || end == 0) return;
    const Char last = CharAt(previous.text, PreviousCharStart(previous.text, end));
    std::size_t at = 0;
    Char head = CharAt(current.text, 0);
    while (head.bytes != 0 && IsSpace(head.code)) {
        at += static_cast<std::size_t>(head.bytes);
        head = CharAt(current.text, at);
    }
    const auto latin = [](const Char& c) {
        return (c.bytes == 1 && IsAsciiLetter(c.code)) ||
               (c.bytes == 2 && fullwidth_letter_code(c.euc));
    };
    // A line that fills the width exactly may have been broken inside a word, so no space goes in
    // unless the next line itself opens with one.
    const bool exactWidth = previous.record.width == lineLength_;
    if ((!exactWidth || IsSpace(CharAt(current.text, 0).code)) && latin(head) && latin(last)) {
        // "the" and "cat" become "the cat". The mark goes in at the same offset, since text and
        // drop must stay equally long.
        previous.text.insert(lineEnd, 1, ' ');
        previous.drop.insert(previous.drop.begin() + static_cast<long>(lineEnd), 0);
    }
}

int LayoutConversion::WriteLine(const DisplayLine& line) {
    std::string text;
    for (std::size_t b = 0; b < line.text.size(); ++b) {
        if (line.Dropped(b)) continue;
        text += line.text[b] == '\t' ? ' ' : line.text[b];
    }
    // A paragraph that would reach the limit goes out in parts.
    if (pending_.size() + text.size() >= kParagraphBytes) {
        if (const int status = WriteParagraph(std::move(pending_))) return status;
        pending_.clear();
    }
    pending_ += text;
    if (text.find('\n') != std::string::npos) {
        const int status = WriteParagraph(std::move(pending_));
        pending_.clear();
        return status;
    }
    return kLayoutOk;
}

int LayoutConversion::Finish() {
    const int status = pending_.empty() ? kLayoutOk : WriteParagraph(std::move(pending_));
    pending_.clear();
    // Flushing brings out write errors that buffering has hidden so far.
    if (status == kLayoutOk && std::fflush(out_) != 0) return kLayoutWriteFailed;
    return status;
}

int LayoutConversion::WriteParagraph(std::string paragraph) {
    RemoveReadings(paragraph);
    std::string text;
    text.reserve(paragraph.size() + 8);
    // A kept line feed is written as two line ends, which puts an empty line between paragraphs.
    const char* const pair = shiftJis_ ? "\r\n\r\n" : "\n\n";
    for (char b : shiftJis_ ? euc_text_to_sjis(paragraph) : paragraph) {
        if (b == '\n')
            text += pair;
        else
            text += b;
    }
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), out_) != text.size())
        return kLayoutWriteFailed;
    return kLayoutOk;
}

// Removes a hiragana reading in brackets after a kanji once the analysis confirms it: "漢字(かんじ)"
// becomes "漢字".
void LayoutConversion::RemoveReadings(std::string& paragraph) {
    std::vector<LatticeWord> words;
    // Whether the two kanji form a word whose reading ends (or begins) with
    // the hiragana.
    const auto confirmed = [&](const std::string& kanji, const std::string& kana, bool ends) {
        if (!analysis_.Analyze(kanji, words)) return false;
        for (const LatticeWord& w : words) {
            if (w.start != 1 || w.length != 2) continue;
            const std::string reading = analysis_.Reading(w);
            if (reading.size() < kana.size()) continue;
            // With two kanji before the bracket the kana must end the word's reading, so "漢字(じ)"
            // counts as well; with a kanji on each side they must begin it.
            const std::size_t at = ends ? reading.size() - kana.size() : 0;
            if (reading.compare(at, kana.size(), kana) == 0) return true;
        }
        return false;
    };
    std::size_t at = 0;
    std::size_t before = std::string::npos;   // the character before `at`
    std::size_t before2 = std::string::npos;  // and the one before that
    while (at < paragraph.size()) {
        const Char c = CharAt(paragraph, at);
        const bool open = c.code == '(' || c.code == 0x214A;
        if (open && before != std::string::npos && IsKanji(CharAt(paragraph, before))) {
            std::size_t p = at + static_cast<std::size_t>(c.bytes);
            int kana = 0;
            Char d = CharAt(paragraph, p);
            // Reads up to seven so that a reading over the limit of six is seen as too long.
            while (kana < 7 && IsHiragana(d.code) && d.bytes == 2) {
                ++kana;
                p += 2;
                d = CharAt(paragraph, p);
            }
            const bool close = d.code == ')' || d.code == 0x214B;
            if (kana >= 1 && kana <= 6 && close) {
                const std::size_t kanaStart = at + static_cast<std::size_t>(c.bytes);
                const std::string reading = paragraph.substr(kanaStart, p - kanaStart);
                const std::size_t closeEnd = p + static_cast<std::size_t>(d.bytes);
                bool remove = false;
                if (before2 != std::string::npos && IsKanji(CharAt(paragraph, before2)))
                    remove = confirmed(paragraph.substr(before2, at - before2), reading, true);
                const Char following = CharAt(paragraph, closeEnd);
                // The bracket may also split the word: for "漢(かん)字" the pair 漢字 is looked up and
                // its reading has to begin with かん.
                if (!remove && IsKanji(following))
                    remove = confirmed(paragraph.substr(before, 2) + paragraph.substr(closeEnd, 2),
                                       reading, false);
                if (remove) {
                    // The offsets `before` and `before2` stay valid, as the cut lies behind them;
                    // the character that moves up to `at` is examined next.
                    paragraph.erase(at, closeEnd - at);
                    continue;
                }
            }
        }
        before2 = before;
        before = at;
        at += static_cast<std::size_t>(c.bytes);
    }
}

}  // namespace je
