/*
 * Turns bytes in several encodings into UTF-16 lines, or pieces of lines. The constructor calls
 * Start, which settles the encoding and points in_ at a source of either UTF-8 or UTF-16 bytes;
 * legacy encodings are first decoded whole and stored again as UTF-8. Next then calls ReadSome
 * until pending_ holds a full line or more than one piece, and cuts the front off. The line flags
 * and before_ carry the state of the current line from one call to the next and are reset when it
 * is finished.
 */
#include "tools/translate_file/text_lines.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <iterator>
#include <utility>

#include "Tarnic/Utils/code_pages.h"
#include "engine-server/pipeline/text_pieces.h"
#include "platform/win32/codepage.h"

namespace {

// One read takes at most this many bytes of a line.
constexpr std::size_t kReadBytes = 1 << 16;

// The length of the longest start of the bytes that does not end inside a UTF-8 character.
std::size_t WholeCharacters(const std::string& bytes) {
    const std::size_t size = bytes.size();
    // Looks back three bytes at most, since a cut character lacks at least one of its four. For
    // "ab" followed by E3 82, the lead E3 is found at back 2 and needs 3 bytes, so the result is 4
    // - 2 = 2.
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto b = static_cast<unsigned char>(bytes[size - back]);
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return length > back ? size - back : size;
    }
    // Three continuation bytes in a row either finish a four-byte character or are invalid; in
    // both cases there is nothing to hold back, and the decoder judges them.
    return size;
}

bool HasPrefix(const std::string& bytes, std::string_view prefix) {
    return bytes.compare(0, prefix.size(), prefix) == 0;
}

bool IsUtf8(std::string_view bytes) {
    try {
        // The result is thrown away: only whether strict decoding throws matters.
        Utf8ToUtf16(bytes, InvalidText::Strict);
        return true;
    } catch (...) {
        return false;
    }
}

// Whether every byte above 0x7F is in a two-byte EUC-JP character (or a three-byte one of JIS X
// 0212, or a half-width katakana after 0x8E): Latin-1 letters seldom come in such pairs.
bool IsEucJp(std::string_view bytes, bool cut) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) continue;
        const std::size_t length = b == 0x8F ? 3 : 2;
        if (b != 0x8E && b != 0x8F && (b < 0xA1 || b > 0xFE)) return false;
        // A character that runs past the end is acceptable only when the sample was cut there; at
        // the real end of the input it is an error.
        if (i + length > bytes.size()) return cut;
        for (std::size_t k = 1; k < length; ++k) {
            const auto t = static_cast<unsigned char>(bytes[i + k]);
            // In Latin-1 "café au", E9 is followed by a space (0x20), which is below 0xA1, so the
            // text is refused as EUC-JP.
            if (t < 0xA1 || t > 0xFE) return false;
        }
        i += length - 1;
    }
    return true;
}

// Hands out the bytes read to detect the encoding, then reads on from the stream they came from,
// one byte at a time so that a line typed at a terminal is read as soon as it ends.
class ReplayBuffer final : public std::streambuf {
  public:
    ReplayBuffer(std::string sample, std::streambuf* rest)
        : sample_(std::move(sample)), rest_(rest) {
        // The get area must point into the member, not the moved-from parameter. An empty sample
        // makes the first read go straight to underflow.
        setg(sample_.data(), sample_.data(), sample_.data() + sample_.size());
    }

  protected:
    // Called once the sample, or the last single byte, is used up. It takes one byte from rest_,
    // which is not owned and must outlive this buffer, and offers it as a get area of length one;
    // the caller's read then consumes it.
    int_type underflow() override {
        const int_type c = rest_->sbumpc();
        if (traits_type::eq_int_type(c, traits_type::eof())) return c;
        one_ = traits_type::to_char_type(c);
        setg(&one_, &one_, &one_ + 1);
        return c;
    }

  private:
    std::string sample_;
    std::streambuf* rest_;
    char one_ = 0;
};

}  // namespace

std::optional<TextEncoding> TextEncodingFromName(std::string_view name) {
    // Dashes and underscores are dropped and letters lowered, so "Shift_JIS" and "shift-jis" both
    // become "shiftjis". The names in the table must be written in that reduced form to match.
    std::string key;
    for (char c : name)
        if (c != '-' && c != '_') key += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    static constexpr std::pair<std::string_view, TextEncoding> kNames[] = {
        {"utf8", TextEncoding::Utf8},       {"utf16", TextEncoding::Utf16},
        {"utf16le", TextEncoding::Utf16},   {"shiftjis", TextEncoding::ShiftJis},
        {"sjis", TextEncoding::ShiftJis},   {"cp932", TextEncoding::ShiftJis},
        {"eucjp", TextEncoding::EucJp},     {"iso2022jp", TextEncoding::Iso2022Jp},
        {"jis", TextEncoding::Iso2022Jp},   {"latin1", TextEncoding::Latin1},
        {"iso88591", TextEncoding::Latin1},
    };
    for (const auto& [known, encoding] : kNames)
        if (key == known) return encoding;
    return std::nullopt;
}

TextLineReader::TextLineReader(const std::string& name, std::size_t pieceLimit,
                               TextEncoding encoding)
    : displayName_(name == "-" ? "standard input" : name),
      in_(&std::cin),
      pieceLimit_(pieceLimit),
      encoding_(encoding) {
    bool regularFile = false;
    if (name != "-") {
        struct stat status {};
        // Asking for the status first lets a folder be reported as such, before any attempt to
        // open it.
        if (::stat(name.c_str(), &status) != 0)
            throw InputError(name + ": cannot open: " + std::strerror(errno));
        if (S_ISDIR(status.st_mode)) throw InputError(name + ": is a folder, not a file");
        regularFile = S_ISREG(status.st_mode);
        // Cleared so that a failed open which sets no errno does not report the reason of some
        // earlier call.
        errno = 0;
        file_.open(name, std::ios::binary);
        if (!file_)
            throw InputError(name +
                             ": cannot open: " + (errno ? std::strerror(errno) : "cannot be read"));
        in_ = &file_;
    }
    Start(regularFile);
}

TextLineReader::TextLineReader(std::istream& in, std::string displayName, std::size_t pieceLimit,
                               TextEncoding encoding)
    : displayName_(std::move(displayName)), in_(&in), pieceLimit_(pieceLimit), encoding_(encoding) {
    Start(false);
}

void TextLineReader::Start(bool wholeFileSample) {
    // Two UTF-16 units are the least that can hold a surrogate pair.
    if (pieceLimit_ < 2) pieceLimit_ = 2;
    switch (encoding_) {
        case TextEncoding::Utf8:
            ReadByteOrderMark();
            return;
        case TextEncoding::Utf16:
            utf16_ = true;
            if (in_->peek() == 0xFF) {
                in_->get();
                if (in_->get() != 0xFE) ThrowUnknownEncoding();
            }
            // Looking for the mark in a very short input can set failbit; only that bit is
            // cleared. The line reads later go through the stream buffer itself.
            in_->clear(in_->rdstate() & ~std::ios::failbit);
            return;
        case TextEncoding::Detect:
            break;
        default:
            // A named legacy encoding needs no sample, so the decoding starts with an empty one.
            DecodeWhole({});
            return;
    }
    // A file's first bytes, or standard input's first line, which may be all there is for now.
    std::string sample;
    std::streambuf* buffer = in_->rdbuf();
    for (int c;
         sample.size() < kReadBytes && !std::char_traits<char>::eq_int_type(c = buffer->sbumpc(),
                                       std::char_traits<char>::eof());) {
        sample += static_cast<char>(c);
        // A pipe or terminal may have no more to give yet, so sampling stops after one line. The
        // line feed is already in the sample and will be replayed with it.
        if (c == '\n' && !wholeFileSample) break;
    }
    // A full sample may end in the middle of a character, which must not count against an
    // encoding.
    const bool cut = sample.size() == kReadBytes;
    if (HasPrefix(sample, "\xFF\xFE")) {
        encoding_ = TextEncoding::Utf16;
        utf16_ = true;
        sample.erase(0, 2);
    } else if (HasPrefix(sample, "\xEF\xBB\xBF")) {
        encoding_ = TextEncoding::Utf8;
        sample.erase(0, 3);
    } else if (sample.find('\x1B') == std::string::npos &&
               IsUtf8(std::string_view(sample).substr(
                   0, cut ? WholeCharacters(sample) : sample.size()))) {
        // Plain ASCII and empty input end up here too. Text with an escape byte does not:
        // ISO-2022-JP uses only 7-bit bytes and would otherwise pass as valid UTF-8.
        encoding_ = TextEncoding::Utf8;
    } else {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(sample.data());
        switch (SniffJapaneseEncoding(bytes, sample.size())) {
            case JapaneseEncodingVerdict::ShiftJis:
                encoding_ = TextEncoding::ShiftJis;
                break;
            case JapaneseEncodingVerdict::EucJp:
                // The verdict for EUC-JP is checked byte by byte, and Latin-1 is taken when a pair
                // does not fit.
                encoding_ = IsEucJp(sample, cut) ? TextEncoding::EucJp : TextEncoding::Latin1;
                break;
            case JapaneseEncodingVerdict::Iso2022Jp:
            case JapaneseEncodingVerdict::JisEscK:
                encoding_ = TextEncoding::Iso2022Jp;
                break;
            default:
                encoding_ = TextEncoding::Latin1;
                break;
        }
        DecodeWhole(std::move(sample));
        return;
    }
    // The sampled bytes are gone from the original stream, so they are put in front of it again.
    // `buffer` still belongs to that stream, which must therefore live as long as the reader.
    replay_ = std::make_unique<ReplayBuffer>(std::move(sample), buffer);
    replayed_ = std::make_unique<std::istream>(replay_.get());
    in_ = replayed_.get();
}

void TextLineReader::DecodeWhole(std::string sample) {
    std::string& bytes = sample;
    // Reads to the end of the input, so here, unlike for UTF-8 and UTF-16, memory grows with the
    // text and a terminal's lines wait for its end.
    bytes.append(std::istreambuf_iterator<char>(*in_), std::istreambuf_iterator<char>());
    std::u16string text;
    if (encoding_ == TextEncoding::Latin1) {
        text.reserve(bytes.size());
        // Latin-1 bytes equal their code points. Where char is signed, E9 would become U+FFE9
        // without the cast to unsigned char.
        for (char c : bytes) text += static_cast<char16_t>(static_cast<unsigned char>(c));
    } else {
        const UINT codePage = encoding_ == TextEncoding::EucJp       ? kCodePageEucJp
                              : encoding_ == TextEncoding::Iso2022Jp ? kCodePageIso2022Jp
                                                                     : kShiftJISCodePage;
        text = DecodeJapaneseBytesToWide(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                         bytes.size(), codePage);
    }
    // Stored as UTF-8 so that ReadSomeUtf8 serves these inputs as well; encoding_ keeps the legacy
    // encoding for Encoding().
    decoded_.str(Utf16ToUtf8(text));
    in_ = &decoded_;
}

void TextLineReader::ReadByteOrderMark() {
    const int first = in_->peek();
    if (first == 0xFF || first == 0xEF) {
        char mark[2] = {};
        // The bytes taken here are not put back into the stream; if they are no mark, they wait in
        // bytes_. A text starting with U+FF01 (EF BC 81) leaves EF BC there, and the next read
        // adds 81.
        in_->read(mark, 2);
        const auto got = static_cast<std::size_t>(in_->gcount());
        utf16_ = got == 2 && mark[0] == '\xFF' && mark[1] == '\xFE';
        if (!utf16_ && got == 2 && mark[0] == '\xEF' && mark[1] == '\xBB' && in_->peek() == 0xBF)
            in_->get();
        else if (!utf16_)
            bytes_.assign(mark, got);  // not a byte-order mark: the start of the first line
        lineStarted_ = !bytes_.empty();
    }
    in_->clear(in_->rdstate() & ~std::ios::failbit);
}

bool TextLineReader::Next(std::u16string& line) {
    line.clear();
    // One character past the limit tells whether the piece must be cut.
    while (!lineRead_ && pending_.size() <= pieceLimit_) ReadSome();
    // Leaves before lineEnded_ is touched, so LineEnded() still tells of the last line after Next
    // has returned false.
    if (!lineGoesOn_ && !lineStarted_) return false;  // the input ended before another line
    // before_ gives TextPieceEnd the character ahead of pending_, which an earlier piece has
    // already taken away.
    const std::size_t end = TextPieceEnd(pending_, pieceLimit_, before_);
    line.assign(pending_, 0, end);
    pending_.erase(0, end);
    lineGoesOn_ = !pending_.empty() || !lineRead_;
    // Must be worked out before lineFeed_ is reset below. An unfinished piece never counts as
    // ended.
    lineEnded_ = !lineGoesOn_ && lineFeed_;
    if (lineGoesOn_) {
        if (!line.empty()) before_ = line.back();
    } else {
        before_ = u' ';
        lineRead_ = lineFeed_ = lineStarted_ = false;
    }
    return true;
}

void TextLineReader::ReadSome() {
    // After the input's end each further line is at once "read" with nothing in it, which lets the
    // loop in Next stop.
    if (inputEnded_) {
        lineRead_ = true;
        return;
    }
    if (utf16_)
        ReadSomeUtf16();
    else
        ReadSomeUtf8();
}

void TextLineReader::ReadSomeUtf8() {
    std::streambuf* buffer = in_->rdbuf();
    for (std::size_t n = 0; n < kReadBytes; ++n) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            inputEnded_ = lineRead_ = true;
            break;
        }
        // Set for the line feed as well, so an empty line counts as a line, while the end of the
        // input alone does not.
        lineStarted_ = true;
        if (c == '\n') {
            lineRead_ = lineFeed_ = true;
            break;
        }
        bytes_ += static_cast<char>(c);
    }
    // A character cut by the read waits for the rest of its bytes.
    const std::size_t whole = lineRead_ ? bytes_.size() : WholeCharacters(bytes_);
    try {
        pending_ += Utf8ToUtf16(std::string_view(bytes_).substr(0, whole), InvalidText::Strict);
    } catch (...) {
        ThrowUnknownEncoding();
    }
    // What stays is the start of a cut character, to which the next read appends.
    bytes_.erase(0, whole);
}

void TextLineReader::ReadSomeUtf16() {
    std::streambuf* buffer = in_->rdbuf();
    // Counts bytes, two per unit, so one call adds at most 32768 units to pending_.
    for (std::size_t n = 0; n < kReadBytes; n += 2) {
        const int low = buffer->sbumpc();
        if (low == std::char_traits<char>::eof()) {
            inputEnded_ = lineRead_ = true;
            return;
        }
        const int high = buffer->sbumpc();
        if (high == std::char_traits<char>::eof())
            ThrowUnknownEncoding();  // an odd byte at the end
        // Little-endian: A2 then 30 gives 0x30A2. The line feed is looked for in the whole unit
        // because a byte 0A also occurs in others, such as U+300A.
        const auto c = static_cast<char16_t>(low | high << 8);
        lineStarted_ = true;
        if (c == u'\n') {
            lineRead_ = lineFeed_ = true;
            return;
        }
        pending_ += c;
    }
}

void TextLineReader::ThrowUnknownEncoding() const {
    throw InputError(displayName_ + ": not valid " + (utf16_ ? "UTF-16" : "UTF-8") +
                     " text (name its encoding with --encoding: " + kTextEncodingNames + ")");
}
