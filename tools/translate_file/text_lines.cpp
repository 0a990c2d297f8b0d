#include "tools/translate_file/text_lines.h"

#include <iostream>

#include "engine-server/pipeline/text_pieces.h"
#include "platform/win32/codepage.h"

namespace {

// One read takes at most this many bytes of a line.
constexpr std::size_t kReadBytes = 1 << 16;

// The length of the longest start of the bytes that does not end inside a UTF-8 character.
std::size_t WholeCharacters(const std::string& bytes) {
    const std::size_t size = bytes.size();
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto b = static_cast<unsigned char>(bytes[size - back]);
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return length > back ? size - back : size;
    }
    return size;
}

}  // namespace

TextLineReader::TextLineReader(const std::string& name, std::size_t pieceLimit)
    : displayName_(name == "-" ? "standard input" : name), in_(&std::cin), pieceLimit_(pieceLimit) {
    if (name != "-") {
        file_.open(name, std::ios::binary);
        if (!file_) throw InputError(name + ": cannot open file");
        in_ = &file_;
    }
    ReadByteOrderMark();
}

TextLineReader::TextLineReader(std::istream& in, std::string displayName, std::size_t pieceLimit)
    : displayName_(std::move(displayName)), in_(&in), pieceLimit_(pieceLimit) {
    ReadByteOrderMark();
}

void TextLineReader::ReadByteOrderMark() {
    if (pieceLimit_ < 2) pieceLimit_ = 2;
    const int first = in_->peek();
    if (first == 0xFF || first == 0xEF) {
        char mark[2] = {};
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
    if (!lineGoesOn_ && !lineStarted_) return false;  // the input ended before another line
    const std::size_t end = TextPieceEnd(pending_, pieceLimit_, before_);
    line.assign(pending_, 0, end);
    pending_.erase(0, end);
    lineGoesOn_ = !pending_.empty() || !lineRead_;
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
    bytes_.erase(0, whole);
}

void TextLineReader::ReadSomeUtf16() {
    std::streambuf* buffer = in_->rdbuf();
    for (std::size_t n = 0; n < kReadBytes; n += 2) {
        const int low = buffer->sbumpc();
        if (low == std::char_traits<char>::eof()) {
            inputEnded_ = lineRead_ = true;
            return;
        }
        const int high = buffer->sbumpc();
        if (high == std::char_traits<char>::eof())
            ThrowUnknownEncoding();  // an odd byte at the end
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
    throw InputError(displayName_ + ": unknown encoding (not UTF-8 or UTF-16)");
}
