/*
 * Reads the records of a dictionary file into TemplateRecords and writes single records back in
 * the same byte layout. Parsing walks from the front and stops at the trailing count, which it
 * stores without comparing it with the records found.
 */
#include "je-engine/auxdic/template_records.h"

#include "je-engine/auxdic/record_count.h"

namespace je {

TemplateRecords ParseTemplateRecords(std::string_view bytes) {
    TemplateRecords out;
    if (bytes.size() <= kRecordCountSize) return out;
    const std::size_t end = bytes.size() - kRecordCountSize;
    out.count = ReadRecordCount(bytes);
    auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    std::size_t at = 0;
    while (at + kTemplateRecordHeader <= end) {
        const std::size_t length = byte(at + 2) << 8 | byte(at + 3);
        if (length == 0 || length >= kTemplateTextLimit ||
            at + kTemplateRecordHeader + length > end)
            break;
        TemplateRecord r;
        r.flags = static_cast<std::uint16_t>(byte(at) << 8 | byte(at + 1));
        for (int i = 0; i < 4; ++i) r.ends[i] = byte(at + 4 + i);
        // Field() subtracts neighbouring ends, so they must not fall and must stay within the
        // text.
        if (r.ends[0] > r.ends[1] || r.ends[1] > r.ends[2] || r.ends[2] > r.ends[3] ||
            r.ends[3] > length)
            break;
        r.text = std::string(bytes.substr(at + kTemplateRecordHeader, length));
        out.records.push_back(std::move(r));
        at += kTemplateRecordHeader + length;
    }
    // A tail too short for a header also counts as cut.
    out.cut = at != end;
    return out;
}

// The parser takes texts of 1 to 499 bytes back.
void AppendTemplateRecord(std::string& bytes, const TemplateRecord& record) {
    bytes.push_back(static_cast<char>(record.flags >> 8));
    bytes.push_back(static_cast<char>(record.flags & 0xFF));
    bytes.push_back(static_cast<char>(record.text.size() >> 8));
    bytes.push_back(static_cast<char>(record.text.size() & 0xFF));
    for (std::uint8_t end : record.ends) bytes.push_back(static_cast<char>(end));
    bytes += record.text;
}

}  // namespace je
