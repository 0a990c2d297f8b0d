/*
 * Turns the dictionary's records, pattern bodies and index entries into bytes and back, and walks
 * the entries of a page. Encoders and decoders come in pairs that must name the same fields in the
 * same order, since nothing in the bytes tells one field from another. PageItems finds the bodies
 * of a page, and the body decoders then take them apart with BodyReader or TextLength. Bytes that
 * do not fit the layout raise PatternDicCorrupt. No state is kept between calls.
 */
#include "je-engine/patterns/pattern_dictionary_format.h"

#include <cstring>

#include "platform/win32/byte_order.h"

namespace je::pattern_format {

namespace {

// A NUL-terminated text inside bytes[at, limit): its length, or corrupt.
std::size_t TextLength(std::span<const std::uint8_t> bytes, std::size_t at, const char* what) {
    // A body whose last text is gone leaves at equal to the size; that counts as unterminated, and
    // memchr is not called.
    const void* nul =
        at < bytes.size() ? std::memchr(bytes.data() + at, 0, bytes.size() - at) : nullptr;
    if (nul == nullptr) throw PatternDicCorrupt(std::string("unterminated ") + what);
    return static_cast<const std::uint8_t*>(nul) - (bytes.data() + at);
}

// A cursor over one body: each call takes the next field, so the calls must follow the stored
// order. It keeps a reference to the key and a view of the bytes, and both must outlive it.
class BodyReader {
  public:
    BodyReader(std::span<const std::uint8_t> body, const ScrambleKey& key)
        : body_(body), key_(key) {}

    std::string Text(const char* what) {
        const std::size_t length = TextLength(body_, at_, what);
        std::string text(reinterpret_cast<const char*>(body_.data() + at_), length);
        at_ += length + 1;
        return text;
    }
    // Stored with the key added byte by byte, the NUL included.
    std::string Scrambled(const char* what) {
        if (!key_) return Text(what);
        std::string text;
        for (std::size_t i = 0;; ++i) {
            if (at_ >= body_.size()) throw PatternDicCorrupt(std::string("unterminated ") + what);
            // The subtraction wraps modulo 256 and the key starts again at its first byte for each
            // field. The end shows only after decoding: with key byte 0x9D, 'c' (0x63) is stored
            // as 0, so a stored zero may be an ordinary character.
            const auto plain =
                static_cast<std::uint8_t>(body_[at_++] - (*key_)[i % kScrambleKeySize]);
            if (plain == 0) return text;
            text.push_back(static_cast<char>(plain));
        }
    }
    std::int32_t Number() {
        // The first test keeps the unsigned subtraction from wrapping.
        if (at_ > body_.size() || body_.size() - at_ < 4)
            throw PatternDicCorrupt("entry ends inside a number");
        const auto value = static_cast<std::int32_t>(byte_order::LoadLittle32(body_.data() + at_));
        at_ += 4;
        return value;
    }
    bool AtEnd() const { return at_ == body_.size(); }

  private:
    std::span<const std::uint8_t> body_;
    const ScrambleKey& key_;
    std::size_t at_ = 0;
};

void AppendText(std::string& out, const std::string& text) {
    out += text;
    out.push_back('\0');
}

void AppendScrambled(std::string& out, const std::string& text, const ScrambleKey& key) {
    if (!key) return AppendText(out, text);
    // One step past the text, so that the NUL is scrambled too. The stored length equals that of
    // the plain form, and a body's size does not depend on the key.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const auto plain = i < text.size() ? static_cast<std::uint8_t>(text[i]) : std::uint8_t{0};
        out.push_back(static_cast<char>(plain + (*key)[i % kScrambleKeySize]));
    }
}

void AppendNumber(std::string& out, std::int32_t value) {
    char bytes[4];
    byte_order::StoreLittle32(bytes, static_cast<std::uint32_t>(value));
    out.append(bytes, 4);
}

}  // namespace

DirRecord DecodeDirRecord(std::span<const std::uint8_t, kRecordSize> bytes) {
    DirRecord record;
    // The search stays within the 100-byte key field, so a key without a NUL cannot run on into
    // the page number.
    const void* nul = std::memchr(bytes.data(), 0, kKeyFieldSize);
    if (nul == nullptr) throw PatternDicCorrupt("directory key without its end");
    record.key.assign(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<const std::uint8_t*>(nul) - bytes.data());
    record.page = static_cast<std::int16_t>(byte_order::LoadLittle16(bytes.data() + kKeyFieldSize));
    record.used =
        static_cast<std::int16_t>(byte_order::LoadLittle16(bytes.data() + kKeyFieldSize + 2));
    return record;
}

void EncodeDirRecord(const DirRecord& record, std::span<std::uint8_t, kRecordSize> bytes) {
    // 99 bytes and a NUL fill the key field; the memset below supplies that NUL and zeroes the
    // rest.
    if (record.key.size() > kMaxKey) throw std::length_error("directory key over 99 bytes");
    std::memset(bytes.data(), 0, kRecordSize);
    std::memcpy(bytes.data(), record.key.data(), record.key.size());
    byte_order::StoreLittle16(bytes.data() + kKeyFieldSize,
                              static_cast<std::uint16_t>(record.page));
    byte_order::StoreLittle16(bytes.data() + kKeyFieldSize + 2,
                              static_cast<std::uint16_t>(record.used));
}

std::string EncodeEntryBody(const PatternEntry& entry, const ScrambleKey& key) {
    std::string body;
    // The headword goes first and unscrambled, which lets BodyHeadword read it without the key.
    AppendText(body, entry.midashi);
    AppendNumber(body, entry.id);
    AppendNumber(body, entry.level);
    AppendText(body, entry.cat);
    AppendScrambled(body, entry.mp, key);
    AppendScrambled(body, entry.tp, key);
    AppendText(body, entry.mpcnst);
    AppendText(body, entry.tpcnst);
    AppendScrambled(body, entry.src, key);
    AppendScrambled(body, entry.tar, key);
    AppendText(body, entry.vrange);
    return body;
}

PatternEntry DecodeEntryBody(std::span<const std::uint8_t> body, const ScrambleKey& key) {
    BodyReader reader(body, key);
    PatternEntry entry;
    entry.midashi = reader.Text("headword");
    entry.id = reader.Number();
    entry.level = reader.Number();
    entry.cat = reader.Text("cat");
    entry.mp = reader.Scrambled("mp");
    entry.tp = reader.Scrambled("tp");
    entry.mpcnst = reader.Text("mpcnst");
    entry.tpcnst = reader.Text("tpcnst");
    entry.src = reader.Scrambled("src");
    entry.tar = reader.Scrambled("tar");
    entry.vrange = reader.Text("vrange");
    // Bytes left over mean that the entry's length and its fields disagree.
    if (!reader.AtEnd()) throw PatternDicCorrupt("entry longer than its fields");
    return entry;
}

std::string_view BodyHeadword(std::span<const std::uint8_t> body) {
    const std::size_t length = TextLength(body, 0, "headword");
    // The view points into the caller's page and is valid only while that buffer is unchanged.
    return {reinterpret_cast<const char*>(body.data()), length};
}

std::string EncodeIndexEntry(const IndexEntry& entry) {
    std::string bytes = entry.word;
    bytes.push_back('\0');
    bytes += kElementTag;
    bytes.push_back('\0');
    bytes.push_back(static_cast<char>(entry.flag));
    return bytes;
}

IndexEntry DecodeIndexEntry(std::span<const std::uint8_t> bytes) {
    IndexEntry entry;
    const std::size_t length = TextLength(bytes, 0, "index word");
    // The tag, two NULs and the flag take 7 bytes, so a 4-byte word makes 11. The exact match
    // keeps the fixed offsets below inside the entry.
    if (bytes.size() != length + 7) throw PatternDicCorrupt("index entry of a wrong length");
    entry.word.assign(reinterpret_cast<const char*>(bytes.data()), length);
    std::string_view tag(reinterpret_cast<const char*>(bytes.data() + length + 1), 4);
    entry.tag = tag == kElementTagShiftJis ? std::string(kElementTag) : std::string(tag);
    entry.flag = bytes[length + 6];
    return entry;
}

std::vector<PageItem> PageItems(std::span<const std::uint8_t> page, int lengthBytes) {
    std::vector<PageItem> items;
    std::size_t at = 1;
    // Entries start after the page's first byte. A full page may have no room for an end marker;
    // this condition ends the walk there.
    while (at + lengthBytes <= page.size()) {
        const std::size_t length =
            lengthBytes == 2 ? byte_order::LoadLittle16(page.data() + at) : page[at];
        if (length == 0) break;
        // The loop condition keeps this from wrapping. At offset 1 with a 2-byte length, a body
        // may take 2048 - 1 - 2 = 2045 bytes, which is kMaxBody.
        if (length > page.size() - at - lengthBytes)
            throw PatternDicCorrupt("page entry runs past its page");
        items.push_back({at, page.subspan(at + lengthBytes, length)});
        at += lengthBytes + length;
    }
    return items;
}

std::size_t PageEnd(std::span<const std::uint8_t> page, int lengthBytes) {
    const auto items = PageItems(page, lengthBytes);
    // An empty page ends at 1, just past its first byte. One 50-byte body on a pattern page gives
    // 1 + 2 + 50 = 53.
    if (items.empty()) return 1;
    return items.back().offset + lengthBytes + items.back().body.size();
}

}  // namespace je::pattern_format
