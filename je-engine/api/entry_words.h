// Dictionary word arguments: each headword or translation word a dictionary
// or learning export takes is checked against its limit, brought into the
// engine's code, normalised and trimmed, with an error code that names what
// was wrong.
#pragma once

#include <cstddef>
#include <string>

namespace je {

enum WordSide { kHeadword = 0, kTranslationWord = 1 };

// Japanese: bytes + single-byte characters + 1 below min(size, 80), then the
// source-text normalisation, input_normalize and full-width forms. English:
// ASCII only, shorter than min(size, 132). Both trimmed, and must not end up
// empty. 0, or 1 with the error code recorded.
int normalize_entry_word(int side, bool japanese, const char* word, std::string& out,
                         std::size_t size);
// The same checks for a word already in full-width form: a Japanese word must
// hold no single-byte character and be shorter than size.
int check_entry_word(int side, bool japanese, const char* word, std::string& out, std::size_t size);
// Converts a text without trimming: 0, or the error code (403 too long, 402 a
// non-ASCII byte in English).
int convert_entry_text(bool japanese, const char* text, std::string& out, std::size_t size);
// Runs of spaces (ASCII or full-width, mixed) shrink to their first space;
// then one leading and one trailing space go.
void trim_spaces(std::string& text);

}  // namespace je
