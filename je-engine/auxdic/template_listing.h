// The listing of a template (kind 1, ".tem") or priority (kind 2, ".pri")
// dictionary of either direction as text: one readable entry per record, in
// EUC-JP, or Shift-JIS with CR LF in that code mode.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "je-engine/auxdic/template_records.h"

namespace je {

constexpr std::int32_t kErrorListingPriorityJe = 100;
constexpr std::int32_t kErrorListingOutput = 800;
constexpr std::int32_t kErrorTemplateMissing = 230;
constexpr std::int32_t kErrorPriorityMissing = 231;
constexpr std::int32_t kErrorListingData = 400;

// Lists the dictionary at input. destination 0: to the output file, or to
// standard output for an empty path; otherwise into memory. 0 when every
// record was listed; otherwise the code recorded: 100 for a Japanese-to-English
// priority listing, 800 when the output cannot be written, 101 for memory,
// 230/231 when the dictionary cannot be read (an output file is still made,
// empty), 400 when a record was cut or damaged or a field was past its limit
// (what could be listed is).
std::int32_t tem_dic_listing(int direction, int kind, const std::string& input, int destination,
                             std::string* memory, const std::string& output);

// The entry text of one record (EUC-JP, LF); nullopt when the record is
// refused: a field past its limit (source word 143 bytes, code 15, target
// text 126, the entry 1000).
std::optional<std::string> tem_entry_format(int direction, int kind, const TemplateRecord& record);

// True when the record's part-of-speech code holds 0xFF, which ends a listing.
bool tem_record_ends_listing(const TemplateRecord& record);

}  // namespace je
