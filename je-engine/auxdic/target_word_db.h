// The target-word database "twdbm.dic": English target words and the lines
// of information about each, in 2048-byte pages in key order behind a
// directory of the first 10 bytes of each page's first key. Directory and
// pages are stored scrambled with the engine's fixed 16-byte key, which the
// dictionary code owns; the database is given the function that adds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace je {

constexpr std::size_t kTwdbPageSize = 2048;
constexpr std::size_t kTwdbKeySize = 10;
constexpr std::string_view kTwdbVersion = "v2.0(2002-)";

// Adds the engine's fixed key to a block: byte i receives key byte i mod 16.
using ScrambleKeyAdd = void (*)(unsigned char* block, std::size_t length);

class CorruptTwdb : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class TargetWordDatabase {
  public:
    // Throws CorruptTwdb with the engine's message for a wrong byte order,
    // version or layout, or a directory or page beyond the file.
    TargetWordDatabase(std::string bytes, ScrambleKeyAdd unscramble);
    // The information text of a target word, cut at a line boundary to stay
    // below size bytes with its NUL; empty when the word is absent.
    std::string Lookup(std::string_view word, std::size_t size) const;

  private:
    std::string Page(std::size_t index) const;
    bool find_in_page(const std::string& page, std::string_view word, std::string& info) const;
    int compare_key(std::string_view word, std::size_t entry) const;

    std::string bytes_;
    ScrambleKeyAdd unscramble_;
    std::string directory_;  // unscrambled, 10 bytes per page
    std::size_t pages_ = 0;
    std::size_t firstPage_ = 0;
};

// The engine's database: the key function is set by the dictionary code
// before start-up opens it.
void twdbm_set_unscramble(ScrambleKeyAdd unscramble);
int twdbm_open();
void twdbm_close();
// The length of the information written to out (at most size - 1 bytes), 0
// when absent or closed.
std::size_t twdbm_lookup(const char* word, std::string& out, std::size_t size);
// No operation of this engine maps the morphology files; nothing to release.
void morph_files_release();

}  // namespace je
