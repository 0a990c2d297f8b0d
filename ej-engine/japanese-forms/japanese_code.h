// The engine's internal Japanese word-form code and Shift-JIS. In the code,
// kana are romanised letters ("kyo", "N", "Q", the small ぁ as "A") and every
// other double-byte character stays in Shift-JIS. The dictionaries store
// translations in this code, so these tables are part of their formats: the
// dictionary compiler converts with them as well.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ej {

// Bytes of the Shift-JIS character at `at`: a lead byte and a non-zero byte
// make two.
std::size_t SjisCharLength(std::string_view text, std::size_t at);

// Shift-JIS to code: a hiragana character (lead byte 0x82) by the hiragana
// table, a katakana character or the long-vowel mark (lead 0x81 or 0x83) by
// the katakana table; any other character, and one the tables lack (ゐ, ヲ),
// is copied. With pairs, a kana and a small ゃ ゅ ょ that form one syllable
// become its code (きょ: "kyo"); without, a small ゃ ゅ ょ reads as a plain
// "a", "u", "o". With offsets, one value per code byte is appended: the
// Shift-JIS offset of its character at the first code byte of each converted
// character, zero elsewhere.
std::string SjisToCode(std::string_view sjis, bool withPairs,
                       std::vector<std::size_t>* offsets = nullptr);

// Code to Shift-JIS, one syllable at a time, tidying the blanks around
// brackets and braced foreign text as a sentence is written piece by piece.
// Consonant letters wait for the vowel, "N", "Q" or capital that completes
// their syllable; a syllable that is no kana is written as it is. A space and
// a hyphen are not written; text in braces is written as it stands, without
// the braces, except that placeholder names ("zxj...") write nothing.
class KanaWriter {
  public:
    // Drops the leading blanks of the first piece written.
    void SetSkipLeadingBlanks(bool skip) { skipLeadingBlanks_ = skip; }
    // Returns the length of the text written so far.
    std::size_t Append(std::string_view code);
    const std::string& Text() const { return text_; }
    // The text; letters still pending are dropped, except that with
    // keepRemainder a single one (a stem that ends in a consonant, 書k) is kept.
    std::string Finish(bool keepRemainder);

  private:
    static constexpr std::size_t kMaxPending = 3;

    void WriteBraced(std::string_view braced);
    void ConvertPending();
    void WritePiece(std::string_view piece);

    std::string text_;
    std::string pending_;
    bool hyphenSeen_ = false;
    bool skipLeadingBlanks_ = false;
    bool afterOpeningMark_ = false;
    bool afterDoubleBar_ = false;
};

// A whole code text through a fresh KanaWriter.
std::string CodeToSjis(std::string_view code, bool keepRemainder);

// Code (romaji) to hiragana as CodeToSjis keeping the remainder, after
// dropping the stem and boundary marks "}" and "-" of marked words. The flag
// is unused.
std::string RomajiToKana(std::string_view romaji, int flags = 0);
// Each kana as code: SjisToCode without pairs.
std::string KanaToRomaji(std::string_view kana);

}  // namespace ej
