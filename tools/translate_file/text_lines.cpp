#include "tools/translate_file/text_lines.h"

#include <iostream>

#include "engine-server/pipeline/text_pieces.h"
#include "platform/win32/codepage.h"

TextLineReader::TextLineReader(const std::string& name)
    : displayName_(name == "-" ? "standard input" : name), in_(&std::cin) {
    if (name != "-") {
        file_.open(name, std::ios::binary);
        if (!file_) throw InputError(name + ": cannot open file");
        in_ = &file_;
    }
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
    }
    in_->clear(in_->rdstate() & ~std::ios::failbit);
}

bool TextLineReader::Next(std::u16string& line) {
    line.clear();
    return utf16_ ? NextUtf16(line) : NextUtf8(line);
}

bool TextLineReader::NextUtf8(std::u16string& line) {
    std::string rest;
    const bool read = static_cast<bool>(std::getline(*in_, rest));
    if (!read && bytes_.empty()) return false;
    lineEnded_ = read && !in_->eof();
    bytes_ += rest;
    try {
        line = Utf8ToUtf16(bytes_, InvalidText::Strict);
    } catch (...) {
        ThrowUnknownEncoding();
    }
    bytes_.clear();
    return true;
}

bool TextLineReader::NextUtf16(std::u16string& line) {
    char pair[2];
    bool any = false;
    lineEnded_ = false;
    while (in_->read(pair, 2)) {
        any = true;
        const auto c = static_cast<char16_t>(static_cast<unsigned char>(pair[0]) |
                                             static_cast<unsigned char>(pair[1]) << 8);
        if (c == u'\n') {
            lineEnded_ = true;
            return true;
        }
        line += c;
    }
    if (in_->gcount() != 0) ThrowUnknownEncoding();  // an odd byte at the end
    return any;
}

void TextLineReader::ThrowUnknownEncoding() const {
    throw InputError(displayName_ + ": unknown encoding (not UTF-8 or UTF-16)");
}

std::vector<std::u16string_view> SplitLongLine(std::u16string_view line, std::size_t limit) {
    std::vector<std::u16string_view> pieces;
    if (limit < 2) limit = 2;
    while (line.size() > limit) {
        const std::size_t end = TextPieceEnd(line, limit);
        pieces.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
    pieces.push_back(line);
    return pieces;
}
