/*
 * Reads sentence pairs from three kinds of text file, chosen by extension, and prepares them for
 * the translation memory. BilingualReader loads the whole file and hands out raw Shift-JIS pairs
 * through Next, after finding the column order or indexing the lines where the kind needs it.
 * BilingualPairs::Next takes such a pair, converts it to EUC, trims it, parses tags or widens the
 * source, and checks the sizes. Opening faults are thrown as TmFailure, while faults in a pair
 * come back as status codes.
 */
#include "je-engine/tm/bilingual_text.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "je-engine/base/char_codes.h"
#include "je-engine/tm/alignment_tags.h"
#include "je-engine/tm/tm1_format.h"
#include "je-engine/tm/tm_file.h"
#include "je-engine/tm/tm_match.h"
#include "je-engine/tm/tm_status.h"
#include "platform/win32/byte_order.h"

namespace je {

namespace {

constexpr std::size_t kLineLimit = 1999;
constexpr std::size_t kAfwLineLimit = 1997;
constexpr unsigned char kAfwSignature[8] = {0x41, 0x46, 0x57, 0x02, 0x2E, 0x30, 0x0D, 0x0A};

// Bytes 0xA1 to 0xDF are left out because they are single-byte characters in Shift-JIS.
bool is_sjis_lead(unsigned char c) { return (c >= 0x80 && c <= 0xA0) || c >= 0xE0; }

std::string strip_cr(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

int tm_import_kind(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    // Counts the characters after the last dot, so "pairs.CSV" is kind 1 and "pairs.text" is
    // refused for its length.
    if (dot == std::string::npos || path.size() - dot - 1 > 3) return -1;
    std::string extension = path.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == "txt") return 0;
    if (extension == "csv") return 1;
    if (extension == "afw") return 2;
    return -1;
}

// Works on EUC text, where the full-width space is 0xA1 0xA1. The loop lets single-byte and
// full-width spaces be mixed at the end; tabs stay.
std::string tm_trim_right(const std::string& text) {
    std::size_t end = text.size();
    for (;;) {
        if (end >= 1 && text[end - 1] == ' ') {
            --end;
        } else if (end >= 2 && static_cast<unsigned char>(text[end - 2]) == 0xA1 &&
                   static_cast<unsigned char>(text[end - 1]) == 0xA1) {
            end -= 2;
        } else {
            return text.substr(0, end);
        }
    }
}

std::string tm_normalize_source(const std::string& text) {
    std::string wide = ascii_text_to_fullwidth(text);
    // Measured after widening, since single-byte characters grow to two bytes there.
    if (wide.size() >= kTmTextSize) throw TmFailure(kTmJapaneseTooLong);
    return wide;
}

// Returns 0, 1 when the field reaches size, or 2 when a two-byte character is cut off by the line
// end; next is set only with 0. A null out just counts. For "a""b"x,c the field is a"b, the x is
// dropped and next is 8, the place of c.
int tm_csv_field(const std::string& line, std::size_t pos, std::size_t& next, int& singles,
                 int& twoByte, std::string* out, std::size_t size) {
    singles = twoByte = 0;
    if (out) out->clear();
    const bool quoted = pos < line.size() && line[pos] == '"';
    if (quoted) ++pos;
    while (pos < line.size()) {
        const unsigned char c = static_cast<unsigned char>(line[pos]);
        if (is_sjis_lead(c)) {
            if (pos + 1 >= line.size()) return 2;
            if (out) out->append(line, pos, 2);
            // Counts bytes, not characters: one two-byte character adds 2.
            twoByte += 2;
            pos += 2;
        } else if (quoted && c == '"') {
            if (pos + 1 < line.size() && line[pos + 1] == '"') {
                if (out) out->push_back('"');
                ++singles;
                pos += 2;
                continue;
            }
            ++pos;
            // Anything between the closing quote and the comma is dropped.
            while (pos < line.size() && line[pos] != ',') ++pos;
            break;
        } else if (!quoted && c == ',') {
            break;
        } else {
            if (out) out->push_back(static_cast<char>(c));
            ++singles;
            ++pos;
        }
        if (out && out->size() >= size) return 1;
    }
    // At the line end next stays there, so a further call yields an empty field and 0. A line with
    // one column thus has an empty second field.
    next = pos < line.size() ? pos + 1 : pos;
    return 0;
}

BilingualReader::BilingualReader(const std::string& path) : kind_(tm_import_kind(path)) {
    if (kind_ < 0) throw TmFailure(kTmUnknownKind);
    std::ifstream stream(tm_system_path(path), std::ios::binary);
    if (!stream) throw TmFailure(kTmCannotOpenText);
    // The content stays in memory, as later reads and Rewind work on positions in it.
    content_.assign(std::istreambuf_iterator<char>(stream), {});
    // Must come before the first pair is read: it consumes lines and then rewinds.
    if (kind_ == 1) DetectColumns();
    if (kind_ == 2) IndexAfw();
}

void BilingualReader::Rewind() {
    position_ = 0;
    // The counter holds the number of the line to be read next, so it starts at 1.
    lineCounter_ = pairLine_ = 1;
    afwNext_ = 0;
}

bool BilingualReader::NextLine(std::string& line, bool& tooLong) {
    if (position_ >= content_.size()) return false;
    std::size_t end = content_.find('\n', position_);
    if (end == std::string::npos) end = content_.size();
    line = strip_cr(content_.substr(position_, end - position_));
    // Measured without the line end, as strip_cr has already taken the carriage return.
    tooLong = line.size() > kLineLimit;
    if (tooLong) line.resize(kLineLimit);  // the rest of the physical line is skipped
    // Without a final '\n' this lands one past the content size: "abc" gives 4 against a size of
    // 3, "abc\n" gives 4 against 4. DetectColumns relies on that difference.
    position_ = end + 1;
    ++lineCounter_;
    return true;
}

int BilingualReader::Next(std::string& source, std::string& target) {
    source.clear();
    target.clear();
    // Taken before reading, so it names the first line looked at; the line readers move it on over
    // skipped lines.
    pairLine_ = lineCounter_;
    switch (kind_) {
        case 0:
            return NextJeLine(source, target);
        case 1:
            return NextCsv(source, target);
        default:
            return NextAfw(source, target);
    }
}

int BilingualReader::NextJeLine(std::string& source, std::string& target) {
    bool haveSource = false, haveTarget = false;
    // An overlong line is remembered, not returned at once, so the rest of its pair is read and
    // the next call starts at the following pair.
    int fault = 0;
    std::string line;
    bool tooLong = false;
    while (NextLine(line, tooLong)) {
        // A blank line or one starting with '-' closes a pair. Before a pair has begun, such lines
        // are just passed over.
        if (line.empty() || line[0] == '-') {
            if (!haveSource && !haveTarget) {
                pairLine_ = lineCounter_;
                continue;
            }
            if (fault) return fault;
            return haveSource && haveTarget ? kPair : kTmBadPairData;
        }
        // A comment line may stand inside a pair without closing it.
        if (line[0] == '#') continue;
        const bool japanese = line.compare(0, 2, "J:") == 0;
        // A line with neither prefix is returned as a fault at once, without reading on to the end
        // of the pair.
        if (!japanese && line.compare(0, 2, "E:") != 0) return kTmBadPairData;
        std::size_t start = 2;
        while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
        if (tooLong && !fault) fault = japanese ? kTmJapaneseTooLong : kTmEnglishTooLong;
        (japanese ? source : target) = line.substr(start);
        (japanese ? haveSource : haveTarget) = true;
    }
    if (fault) return fault;
    // The last pair needs no closing line; half a pair at the end of the file counts as the end.
    return haveSource && haveTarget ? kPair : kEnd;
}

// Judges the order of the columns from the first 100 lines that are not empty, by which column has
// more bytes in two-byte characters. A line among them that does not parse refuses the whole file.
void BilingualReader::DetectColumns() {
    long firstCount = 0, secondCount = 0;
    std::string line;
    bool tooLong = false;
    for (int lines = 0; lines < 100 && NextLine(line, tooLong);) {
        if (line.empty()) continue;
        ++lines;
        if (tooLong || position_ > content_.size()) throw TmFailure(kTmBadPairData);  // no line end
        std::size_t next = 0;
        int singles = 0, twoByte = 0;
        if (tm_csv_field(line, 0, next, singles, twoByte, nullptr, 0) != 0)
            throw TmFailure(kTmBadPairData);
        firstCount += twoByte;
        // The start position is passed by value, so using next as both start and result works.
        if (tm_csv_field(line, next, next, singles, twoByte, nullptr, 0) != 0)
            throw TmFailure(kTmBadPairData);
        secondCount += twoByte;
    }
    // A tie, such as 0 and 0, takes the second column as the source.
    secondIsSource_ = secondCount >= firstCount;
    Rewind();
}

int BilingualReader::NextCsv(std::string& source, std::string& target) {
    std::string line;
    bool tooLong = false;
    while (NextLine(line, tooLong)) {
        if (tooLong) return kTmBadPairData;
        if (line.empty()) {
            pairLine_ = lineCounter_;
            continue;
        }
        std::string first, second;
        std::size_t next = 0;
        int singles = 0, twoByte = 0;
        if (tm_csv_field(line, 0, next, singles, twoByte, &first, kTmTextSize) != 0 ||
            tm_csv_field(line, next, next, singles, twoByte, &second, kTmTextSize) != 0)
            return kTmBadPairData;
        // A line with an empty column is skipped without a fault, and the reported line moves on
        // with it.
        if (first.empty() || second.empty()) {
            pairLine_ = lineCounter_;
            continue;
        }
        source = secondIsSource_ ? second : first;
        target = secondIsSource_ ? first : second;
        return kPair;
    }
    return kEnd;
}

void BilingualReader::IndexAfw() {
    // The header takes 12 bytes: the 8 of the signature and a little-endian pair count.
    if (content_.size() < 12 ||
        !std::equal(kAfwSignature, kAfwSignature + 8, content_.begin(),
                    [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); }))
        throw TmFailure(content_.size() < 8 ? kTmAfwRead : kTmAfwFormat);
    afwPairs_ = byte_order::LoadLittle32(content_.data() + 8);
    if (afwPairs_ == 0) throw TmFailure(kTmAfwEmpty);
    std::size_t pos = 12;
    const std::uint64_t lines = 2ull * afwPairs_;
    // Checked before reserving, so a count larger than the file could hold does not ask for that
    // much memory.
    if (lines > content_.size()) throw TmFailure(kTmAfwRead);  // each line takes a byte at least
    afwLines_.reserve(lines + 1);
    for (std::uint64_t i = 0; i < lines; ++i) {
        // Only the last line may start right at the end of the content, where it is an empty line.
        if (pos >= content_.size() && !(i + 1 == lines && pos == content_.size()))
            throw TmFailure(kTmAfwRead);
        afwLines_.push_back(pos);
        const std::size_t end = content_.find('\n', pos);
        pos = end == std::string::npos ? content_.size() : end + 1;
    }
    // One more entry than there are lines, so the end of line i is entry i + 1, for the last line
    // too.
    afwLines_.push_back(pos);
}

int BilingualReader::NextAfw(std::string& source, std::string& target) {
    const auto lineAt = [this](std::uint64_t i, std::string& out) {
        out = content_.substr(afwLines_[i], afwLines_[i + 1] - afwLines_[i]);
        // The size still includes the '\n', hence the 1 added; a carriage return counts towards
        // the limit.
        if (out.size() > kAfwLineLimit + 1) return false;
        if (!out.empty() && out.back() == '\n') out.pop_back();
        out = strip_cr(out);
        return true;
    };
    while (afwNext_ < afwPairs_) {
        // Advanced before the pair is read, so after a fault the next call goes on with the
        // following pair.
        const std::uint32_t pair = afwNext_++;
        pairLine_ = static_cast<int>(afwNext_);
        if (!lineAt(pair, source) || !lineAt(afwPairs_ + static_cast<std::uint64_t>(pair), target))
            return kTmBadPairData;
        if (!source.empty() && !target.empty()) return kPair;
    }
    return kEnd;
}

// The outputs are fit for use only when kPair is returned; other results can leave them partly
// filled. The target is checked before the source, so when both have tag faults the status is that
// of the English side.
int BilingualPairs::Next(std::string& source, std::string& target, bool withTags) {
    sourceKeys.clear();
    targetKeys.clear();
    std::string rawSource, rawTarget;
    const int result = reader_.Next(rawSource, rawTarget);
    if (result != BilingualReader::kPair) return result;
    std::string eucSource, eucTarget;
    const int sourceCode = sjis_text_to_euc_bounded(rawSource, eucSource, kTmTextSize);
    if (sourceCode == -1) return kTmBadPairData;
    if (sourceCode == -2) return kTmSourceTooLong;
    const int targetCode = sjis_text_to_euc_bounded(rawTarget, eucTarget, kTmTextSize);
    if (targetCode == -1) return kTmBadPairData;
    if (targetCode == -2) return kTmTargetTooLong;
    target = tm_trim_right(eucTarget);
    if (withTags) {
        // The parser clears its output before reading, so the target is passed in as a copy.
        if (const int status = tm_parse_english_tags(std::string(target), target, targetKeys))
            return status;
    }
    // The 1 stands for the tab that joins text and keys.
    if (target.size() + targetKeys.size() + 1 >= kTmTextSize) return kTmEnglishTooLong;
    if (withTags) {
        if (const int status = tm_parse_japanese_tags(tm_trim_right(eucSource), source, sourceKeys))
            return status;
    } else {
        try {
            // The thrown code is turned into a returned status, so an overlong source is reported
            // like other pair faults.
            source = tm_normalize_source(tm_trim_right(eucSource));
        } catch (const TmFailure& failure) {
            return failure.Code();
        }
    }
    // The source has a second limit of its own, on the text without keys.
    if (source.size() + sourceKeys.size() + 1 >= kTmTextSize || source.size() >= kTmSourceLimit)
        return kTmJapaneseTooLong;
    if (withTags) {
        // tm_parse_keys cuts the keys off its arguments, so it gets joined copies, and source and
        // target stay as they are.
        std::string storedSource = source + "\t" + sourceKeys,
                    storedTarget = target + "\t" + targetKeys;
        std::vector<TmKeyItem> items;
        if (tm_parse_keys(storedSource, storedTarget, items, 250, true) < 0) {
            // Keeps the pair as read, before conversion and trimming. It is set only for this
            // status and not cleared by later calls.
            offending = rawSource + "\n" + rawTarget;
            return kTmTagsDiffer;
        }
    }
    return BilingualReader::kPair;
}

}  // namespace je
