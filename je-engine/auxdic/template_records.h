// The records of a template (".tem") or priority (".pri") dictionary file, as
// the dictionaries and their listing read them: each record is two flag
// bytes, its text's length (16 bits, big-endian), the ends of its first four
// fields and the text; the file ends with its record count.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace je {

constexpr std::size_t kTemplateRecordHeader = 8;
constexpr std::size_t kTemplateTextLimit = 500;

// Fields 1 to 5: source word, its part of speech, target word, its code and
// the template text.
struct TemplateRecord {
    std::uint16_t flags = 0;
    std::string text;           // fields 1 to 5, concatenated
    std::uint8_t ends[4] = {};  // ends of fields 1 to 4

    std::string_view Field(int n) const {
        const std::size_t start = n == 1 ? 0 : ends[n - 2];
        const std::size_t end = n == 5 ? text.size() : ends[n - 1];
        return std::string_view(text).substr(start, end - start);
    }
    // Field 5 as it is handed out: up to its first 0x02.
    std::string template_text() const {
        const std::string_view x = Field(5);
        return std::string(x.substr(0, x.find('\x02')));
    }
};

struct TemplateRecords {
    std::vector<TemplateRecord> records;
    unsigned count = 0;  // the trailer's count
    bool cut = false;    // reading stopped at a record that is cut or damaged
};

// The records of a file's bytes, up to the first one that does not fit.
TemplateRecords ParseTemplateRecords(std::string_view bytes);
// One record as the file holds it; the caller keeps the ends within the text.
void AppendTemplateRecord(std::string& bytes, const TemplateRecord& record);

}  // namespace je
