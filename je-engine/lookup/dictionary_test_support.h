// Small translation dictionaries for the tests, written by the dictionary
// writer into a folder of their own, and EUC-JP text from UTF-8.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/dictionary/translation_dictionary_writer.h"
#include "platform/win32/codepage.h"

namespace je::testing {

// Code page 20932 is EUC-JP, reached by way of UTF-16: "に", three bytes in UTF-8, comes out as the
// two bytes A4 CB.
inline std::string Euc(std::string_view utf8) {
    return ::WideToMultiByte(20932, ::Utf8ToUtf16(utf8));
}
inline std::string Utf8(std::string_view euc) {
    return ::Utf16ToUtf8(::MultiByteToWide(20932, euc));
}

// key, source part of speech, label and translation lines, all UTF-8.
inline TranslationDictionaryWord Word(std::string_view key, std::string_view pos,
                                      std::string_view translations, std::uint8_t level = 0) {
    // Only the key and part of speech become EUC-JP; the translation lines keep the bytes they are
    // given, so tests can compare them with plain literals.
    TranslationDictionaryWord word;
    word.key = Euc(key);
    word.sourcePos = Euc(pos);
    word.label = "n";
    word.level = level;
    word.targetWords = std::string(translations);
    return word;
}

// The folder and all in it last as long as the object, so it must outlive any use of the paths it
// hands out.
class TemporaryFolder {
  public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "jedict-XXXXXX").string();
        // mkdtemp overwrites the six X's in the buffer, hence a mutable string rather than a
        // literal.
        path_ = ::mkdtemp(pattern.data());
    }
    ~TemporaryFolder() {
        // With an error code, a failed removal does not throw filesystem_error, which would end
        // the program when leaving a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string operator/(std::string_view name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

inline std::string WriteDictionary(const TemporaryFolder& folder, std::string_view name,
                                   const std::vector<TranslationDictionaryWord>& words,
                                   TranslationDictionaryLayout layout = {}) {
    TranslationDictionaryWriter writer(layout);
    for (const auto& word : words) writer.Add(word);
    const std::string path = folder / name;
    writer.Write(path);
    return path;
}

}  // namespace je::testing
