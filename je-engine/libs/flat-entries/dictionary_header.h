// The header of a user dictionary file, checked before the dictionary is
// read whole: a Japanese-to-English dictionary of words that may be
// written, ended as the format ends its header.
#pragma once

#include <cstdint>
#include <string>

namespace je::flat {

enum class HeaderCheck {
    kSound,
    kUnreadable,   // not opened
    kShort,        // fewer than 256 bytes
    kNotPurpose,   // class byte without the Japanese-to-English purpose
    kNotEnded,     // last header byte not 0xFF
    kNotWritable,  // a read-only image or a file of non-words
};

// `path` in the system's form; the lexicon version the header names goes to
// `lexiconVersion` once the header was read.
HeaderCheck user_dictionary_header_check(const std::string& path,
                                         std::int16_t* lexiconVersion = nullptr);

}  // namespace je::flat
