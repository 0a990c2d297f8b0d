// The categories of a dictionary entry as the entry reader serves them:
// transfer-rule programs with their source-word items resolved, and the
// packed target-word text of a detail-mode dictionary in its plain form.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace je {

// A category that breaks its stored form.
class EntryCategoryError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Width of the translation record's category 6 text, its NUL included.
inline constexpr std::size_t kCategory6Limit = 600;

// A detail-mode target-word text (a packed text behind its length) as plain
// lines, each line without a record body given 0x02 and the dictionary label.
// Throws EntryCategoryError when it is malformed or does not fit `limit`
// bytes with a NUL.
std::string tw_detail_convert(std::string_view packed, std::string_view label, std::size_t limit);

// Fields 0..7 of one entry, each with its length prefix, decoded in place:
// category 5 of the main entry, and categories 3 and 4 in detail mode, get
// their source-word items resolved to `sourceWordTarget`; category 6 in detail
// mode is unpacked and labelled. Throws EntryCategoryError for a malformed field.
void DecodeEntryCategories(std::array<std::optional<std::string>, 8>& fields, bool detailMode,
                           bool mainEntry, std::string_view sourceWordTarget,
                           std::string_view label);

}  // namespace je
