// Small services on EUC-JP texts: the n-th character with its status, the
// blank test, the two optional rewritings of a Japanese sentence before its
// analysis (a dash after katakana becomes the long-vowel mark; a line of
// single Japanese letters spread out with blanks is closed up), and the
// item-mark test of a line.
#pragma once

#include <cstdint>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>

namespace je {

// A one-byte character is its byte; a two-byte character its two bytes with
// both top bits cleared.
struct EucCharStatus {
    std::uint16_t code = 0;
    // 0 none (the text ended first, count 0 or less, or a broken two-byte
    // character), 1 one byte, 2 two bytes.
    int status = 0;
};

// Character number `count` (from 1) of a text that ends at its first NUL or
// at the end of the view.
EucCharStatus euc_text_status(int count, std::string_view text);

// 1 for the one-byte codes 0 to 32 and the two-byte codes 0x2121 (the
// ideographic space) and 0x266C (top bits set or cleared); else 0.
int is_blank_code(std::uint16_t code);

// In place, "−" or "―" after a katakana becomes "ー"; 1 when any changed.
int chouon_change(std::string& text);

// The most blank gaps a separated line may have closed up.
constexpr int kMaxBlankGaps = 30;

// In place, a line of single Japanese letters separated by blanks is closed
// up; 1 when it changed. A gap beyond the thirtieth is reported on `out` and
// left as it is.
int bunritango_join(std::string& text, std::ostream& out = std::cout);

// The ASCII form of a full-width symbol of row 0xA1, digit or letter of row
// 0xA3 (code with its top bits set or cleared); -1 when there is none.
int fullwidth_ascii_of(std::uint16_t code);

// 1 when the line starts, after blanks, with an item mark or numbering
// ("1.", "(a)", "●" …) followed by a blank or another character that ends it.
int line_item_mark_test(std::string_view text);

// The two rewritings as the settings BCON_CHOUON_CHANGE and
// BCON_BUNRITANGO_CHANGE ask: each "on"/"ON" or "off"/"OFF", absent meaning
// off. The settings are read once, when this is made; another value is
// reported on `out` and leaves its change off.
class JapaneseSurfaceChanges {
  public:
    using SettingReader = std::function<const char*(const char*)>;
    explicit JapaneseSurfaceChanges(const SettingReader& setting, std::ostream& out = std::cout);

    // The enabled changes in order; 1 when either changed the text.
    int jp_surface_change(std::string& sentence) const;

    bool ChouonEnabled() const { return chouon_; }
    bool BunritangoEnabled() const { return bunritango_; }

  private:
    bool chouon_ = false;
    bool bunritango_ = false;
    std::ostream& out_;
};

}  // namespace je
