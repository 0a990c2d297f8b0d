// Case patterns: the texts that tell case-frame analysis which dependents a
// predicate takes. Texts are EUC-JP and `/`-separated. The four-field form is
// [surface][arc cases][condition][deep]; the flat form is [markers] with an
// optional =label (the English case).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Replaces `buffer` with default case-pattern set 0..14. Sets 0 and 7 first
// read the buffer as the word's own pattern and leave out defaults whose
// marker it already has. A buffer of 1000 bytes or more is left as it is.
// Returns 0.
int PCSDFLT(std::string& buffer, int set);

// 0 when `marker` is a surface marker of some pattern of `text`; 1 when not
// or when the text is malformed.
int PGETCS(std::string_view text, std::string_view marker);

// 1 when `text` is one of the English case labels of the flat form.
int is_case_label(std::string_view text);

// The label of the first element of a comma-separated marker list that has
// one; 1 when that was the first element, else 0 (empty label when none).
int surface_case_label(std::string_view markers, std::string& label);
// As above with the English cases; elements without an entry give "in".
int surface_case_english(std::string_view markers, std::string& label);

// 1 when every element of the list is one of the flat-form markers.
int surface_markers_valid(std::string_view markers);
// 0 when every pattern of a flat-form text is well formed, -1 at the first
// bad one.
int flat_case_pattern_check(std::string_view text);
// 1 for the flat form, 0 for the four-field form: `][` before any `]=` means
// four fields.
int is_plain_bracket(std::string_view text);

// Copies `source` up to `c` or its end into `destination`; the index just
// after `c`, or -1 when the end came first.
int copy_until_char(std::string& destination, std::string_view source, char c);

// Over an expanded `cp` text: -1 when empty or malformed (or 1600 bytes or
// longer); a flat-form text gives flat_case_pattern_check; else 1 when `test`
// is 1 and some pattern's whole surface field is `marker`, otherwise 0.
int case_pattern_has_marker(std::string_view text, std::string_view marker, int test);

// The same for a packed `cp` text stored at `offset` of a rule text area of
// `areaSize` bytes: -1 also when the offset lies outside the area or the text
// does not expand into 2000 bytes.
int case_frame_has_marker(const unsigned char* area, std::size_t areaSize, std::size_t offset,
                          std::string_view marker, int test);
