// A Japanese-to-English dictionary entry as the browsing objects see it, and
// the entry text form in which the engine hands entries out and takes them in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct EntryAttribute {
    std::u16string name;
    std::u16string value;

    // "(name value)"; nothing for an empty value.
    bool WriteText(std::u16string& out) const;
};

// A case-frame attribute of a verb: "name=value", unescaped, so neither may
// hold the characters that end it when read back.
struct KakuAttribute {
    std::u16string name;
    std::u16string value;

    bool WriteText(std::u16string& out) const;
};

struct TranslationInfo {
    std::u16string text;
    std::vector<EntryAttribute> attributes;

    bool WriteText(std::u16string& out) const;
};

struct DictionaryLookupResult {
    std::u16string dictionary;
    std::u16string headword;
    std::u16string partOfSpeech;
    std::vector<EntryAttribute> attributes;
    std::vector<KakuAttribute> kakuAttributes;
    std::vector<TranslationInfo> translations;

    // The one-line form mt_dic2_add and mt_dic2_del take. False, with out
    // unspecified, when a headword, part of speech or case attribute holds a
    // character the reader would split at (or a line break).
    bool WriteText(std::u16string& out) const;
};

// A backslash before each of ( ) { } \ ;
std::u16string EntryTextEscape(std::u16string_view text);

// Reads the entries of the engine's listing form, one after the other.
class EntryTextReader {
  public:
    EntryTextReader() = default;
    EntryTextReader(std::u16string text, std::u16string dictionary)
        : text_(std::move(text)), dictionary_(std::move(dictionary)) {}

    // False at the end or at an entry that cannot be read (reading stops there).
    bool ReadEntry(DictionaryLookupResult& entry);
    std::vector<DictionaryLookupResult> ReadAll();

  private:
    bool AtEnd() const { return position_ >= text_.size(); }
    // Up to `end` (consumed); escaped characters are kept with their backslash.
    bool ReadRawField(char16_t end, std::u16string& field, bool mayBeEmpty);
    void SkipLine();

    std::u16string text_;
    std::u16string dictionary_;
    std::size_t position_ = 0;
    bool failed_ = false;
};
