// Alignment tags of a bilingual pair: "<12:" opens tag 12 and ">" closes it;
// a backslash makes '<', '>' or '\' plain. The tags leave the text and become
// keys "number;start;end" joined by ':', positions counting bytes of the
// tag-free text (of the widened text for Japanese).
#pragma once

#include <string>

namespace je {

// 0, or the status: 35 bad character, 36 tags not paired, 37 tag number of
// five digits, 38 tag format, 33 English span above 40 bytes, 24 keys too
// long.
int tm_parse_english_tags(const std::string& text, std::string& tagFree, std::string& keys);
// As the English one, single-byte characters widened to full width, no
// separators needed around tags; 34 span above 132 bytes, 25 keys too long.
int tm_parse_japanese_tags(const std::string& text, std::string& tagFree, std::string& keys);

}  // namespace je
