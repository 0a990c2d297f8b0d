/*
 * Turns user dictionary entries into the bytes stored in the file and back, and writes and checks
 * the text that heads the file. A record is a fixed block of little-endian numbers followed by
 * zero-terminated UTF-8 strings, so the writing and the reading method must keep the same order
 * and offsets. Reading takes the rest of a stream into memory first and then checks it. Data of
 * the wrong shape and values out of range raise different exceptions.
 */
#include "ej-engine/dictionary/ud_entry.h"

#include <map>

#include "ej-engine/dictionary/dictionary_exceptions.h"
#include "ej-engine/dictionary/dictionary_text_helpers.h"
#include "ej-engine/dictionary/multi_stream_file.h"
#include "platform/win32/byte_order.h"

namespace ej {

namespace {

using byte_order::LoadLittle32;

// A read that returns less than a full chunk marks the end. When the length is an exact multiple
// of 4096, one more read returning 0 bytes ends the loop.
std::vector<std::uint8_t> ReadRestOfStream(MultiStreamFile& file) {
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[4096];
    for (;;) {
        std::size_t got = 0;
        file.Read(chunk, sizeof chunk, &got);
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < sizeof chunk) return bytes;
    }
}

// Reads one zero-terminated string at the offset and moves past it.
std::u16string ReadUTF8String(const std::vector<std::uint8_t>& record, std::size_t& offset) {
    std::size_t end = offset;
    while (end < record.size() && record[end] != 0) ++end;
    // No zero was found before the end of the record. This also catches a record with too few
    // strings, where the offset already stands at the end.
    if (end == record.size()) throw UDEntryBadFormatException();
    std::u16string text = UTF8ToUTF16(
        std::string_view(reinterpret_cast<const char*>(record.data()) + offset, end - offset));
    offset = end + 1;
    return text;
}

void WriteUTF8String(std::vector<std::uint8_t>& out, const std::u16string& text) {
    const std::string bytes = UTF16ToUTF8(text);
    out.insert(out.end(), bytes.begin(), bytes.end());
    out.push_back(0);
}

// Writing and checking the header both use this table, so a changed value takes effect in both,
// and files with the old value are then refused.
const std::map<std::string, std::string>& HeaderKeys() {
    static const std::map<std::string, std::string> keys = {
        {"FileType", "Zentrovia User Dictionary"},
        {"FileVersion", "5.2"},
        {"LanguagePair", "English to Japanese"},
    };
    return keys;
}

}  // namespace

std::string UTF16ToUTF8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A character outside the basic plane (or a stray surrogate) is not kept.
        char16_t c = text[i];
        // A high surrogate followed by a low one is consumed as a pair and gives one U+FFFD; a
        // lone surrogate gives one as well.
        if (c >= 0xD800 && c <= 0xDFFF) {
            if (c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                text[i + 1] <= 0xDFFF) {
                ++i;
            }
            c = u'\uFFFD';
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | c >> 6));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            // Three bytes carry 4, 6 and 6 bits: U+8A33 becomes E8 A8 B3.
            out.push_back(static_cast<char>(0xE0 | c >> 12));
            out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::u16string UTF8ToUTF16(std::string_view bytes) {
    // The loop below adds up whole bytes, marker bits included, and these constants take the
    // markers out again by length. For E8 A8 B3 the sum is 0xEAAB3, and less 0xE2080 that is
    // 0x8A33.
    static constexpr std::uint32_t kOffsets[6] = {0,         0x3080,     0xE2080,
                                                  0x3C82080, 0xFA082080, 0x82082080};
    std::u16string out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<std::uint8_t>(bytes[i]);
        const std::size_t extra = lead < 0xC0   ? 0
                                  : lead < 0xE0 ? 1
                                  : lead < 0xF0 ? 2
                                  : lead < 0xF8 ? 3
                                  : lead < 0xFC ? 4
                                                : 5;
        // A sequence cut off by the end of the input is dropped, which also keeps the reads below
        // within bounds.
        if (i + extra >= bytes.size()) break;
        std::uint32_t value = 0;
        for (std::size_t k = 0; k <= extra; ++k) {
            value = (value << 6) + static_cast<std::uint8_t>(bytes[i + k]);
        }
        value -= kOffsets[extra];
        // Surrogate pairs are not produced: a character beyond 16 bits becomes a single U+FFFD.
        out.push_back(value > 0xFFFF ? u'\uFFFD' : static_cast<char16_t>(value));
        i += extra + 1;
    }
    return out;
}

// The numbers take 20 + 20 + 4 + 1 + 1 = 46 bytes, and the strings follow. ReadRecord relies on
// these positions and on the order of the strings.
std::vector<std::uint8_t> UDEntryInOSS_EX::RecordBytes() const {
    std::vector<std::uint8_t> out;
    out.reserve(kFixedRecordSize + 64);
    for (const std::int32_t count : LearningCount)
        byte_order::AppendLittle(out, static_cast<std::uint32_t>(count));
    for (const std::uint32_t flags : LearningFlags) byte_order::AppendLittle(out, flags);
    byte_order::AppendLittle(out, static_cast<std::uint32_t>(PreferredPOS));
    out.push_back(static_cast<std::uint8_t>(SourcePOS));
    // One byte serves three fields, and the part of speech tells which one it holds. For the other
    // parts of speech it is 0.
    const std::int32_t subtype = SourcePOS == Adjective     ? AdjSubtype
                                 : SourcePOS == Verb        ? VerbSubType
                                 : SourcePOS == Preposition ? PrepositionType
                                                            : 0;
    out.push_back(static_cast<std::uint8_t>(subtype));
    for (const auto& form : SourceInflection) WriteUTF8String(out, form);
    for (const auto& slot : SemanticSlot) WriteUTF8String(out, slot);
    WriteUTF8String(out, TranslationBaseForm);
    WriteUTF8String(out, TranslationInflectionPattern);
    for (const auto& postposition : Postposition) WriteUTF8String(out, postposition);
    return out;
}

// Throws UDEntryBadFormatException when the record is too short or a string has no end, and
// CorruptUDFile when a number is out of range. Bytes after the last string are not looked at.
UDEntryInOSS_EX UDEntryInOSS_EX::ReadRecord(const std::vector<std::uint8_t>& record) {
    if (record.size() < kFixedRecordSize) throw UDEntryBadFormatException();
    UDEntryInOSS_EX entry;
    // Five counts and five flags take bytes 0 to 39 and the preferred part of speech 40 to 43,
    // which puts this byte at 44 and the subtype at 45.
    entry.SourcePOS = record[44];
    if (entry.SourcePOS < 1 || entry.SourcePOS > 7) throw CorruptUDFile();
    const int subtype = record[45];
    if (entry.SourcePOS == Verb) {
        if (subtype > 9) throw CorruptUDFile();
        entry.VerbSubType = subtype;
    } else if (entry.SourcePOS == Preposition) {
        if (subtype > 2) throw CorruptUDFile();
        entry.PrepositionType = subtype;
    } else if (entry.SourcePOS == Adjective) {
        if (subtype > 2) throw CorruptUDFile();
        entry.AdjSubtype = subtype;
    }
    // Compared while still unsigned, so a stored negative number is a huge value here and is
    // refused too.
    const std::uint32_t preferred = LoadLittle32(record.data() + 40);
    if (preferred > 2) throw CorruptUDFile();
    entry.PreferredPOS = static_cast<std::int32_t>(preferred);
    for (int i = 0; i < 5; ++i) {
        entry.LearningCount[i] = static_cast<std::int32_t>(LoadLittle32(record.data() + 4 * i));
        entry.LearningFlags[i] = LoadLittle32(record.data() + 20 + 4 * i);
    }
    std::size_t offset = kFixedRecordSize;
    for (auto& form : entry.SourceInflection) form = ReadUTF8String(record, offset);
    for (auto& slot : entry.SemanticSlot) slot = ReadUTF8String(record, offset);
    entry.TranslationBaseForm = ReadUTF8String(record, offset);
    entry.TranslationInflectionPattern = ReadUTF8String(record, offset);
    for (auto& postposition : entry.Postposition) postposition = ReadUTF8String(record, offset);
    return entry;
}

// Reads from the current position to the end of the stream, so the record has to be the last thing
// in it.
UDEntryInOSS_EX UDEntryInOSS_EX::ReadFrom(MultiStreamFile& file) {
    return ReadRecord(ReadRestOfStream(file));
}

void UDEntryInOSS_EX::WriteTo(MultiStreamFile& file) const {
    const std::vector<std::uint8_t> record = RecordBytes();
    file.Write(record.data(), record.size());
}

std::string UDFileHeader::Text() { return FormatPropertyList(HeaderKeys(), '\n'); }

void UDFileHeader::Write(MultiStreamFile& file) {
    const std::string text = Text();
    // The extra byte is the terminating zero that Check looks for.
    file.Write(text.c_str(), text.size() + 1);
}

// The type is compared first, so a file of another kind is reported as corrupt and not as having a
// wrong version or language pair.
void UDFileHeader::Check(MultiStreamFile& file) {
    const std::vector<std::uint8_t> bytes = ReadRestOfStream(file);
    std::size_t end = 0;
    while (end < bytes.size() && bytes[end] != 0) ++end;
    if (end == bytes.size()) throw UDEntryBadFormatException();
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), end);
    const auto pairs = ParsePropertyList(text, '\n');
    // A missing key reads as an empty string and is then refused like any other wrong value.
    const auto value = [&](const char* key) {
        const auto found = pairs.find(key);
        return found == pairs.end() ? std::string() : found->second;
    };
    const auto& expected = HeaderKeys();
    if (value("FileType") != expected.at("FileType")) throw CorruptUDFile();
    if (value("FileVersion") != expected.at("FileVersion")) throw WrongFileVersion();
    if (value("LanguagePair") != expected.at("LanguagePair")) throw WrongLanguagePair();
}

}  // namespace ej
