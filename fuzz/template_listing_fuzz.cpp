// The template and priority dictionary listing on any bytes: records are
// listed, refused or end the listing, never read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "je-engine/auxdic/template_listing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const je::TemplateRecords file =
        je::ParseTemplateRecords(std::string(reinterpret_cast<const char*>(data), size));
    for (const je::TemplateRecord& record : file.records) {
        if (je::tem_record_ends_listing(record)) break;
        for (int direction : {0, 1})
            for (int kind : {1, 2}) je::tem_entry_format(direction, kind, record);
    }
    return 0;
}
