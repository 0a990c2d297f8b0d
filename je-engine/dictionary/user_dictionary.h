// A user dictionary held as its words: read whole from its file, changed in
// memory, and saved by building the file anew and renaming it over the old
// one, so that a save stopped at any write leaves the old or the new
// dictionary and never a mix. The code table of the file is kept as it is.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/dictionary/code_table.h"
#include "je-engine/dictionary/translation_dictionary_writer.h"

namespace je {

// A file that is no user dictionary or breaks its format.
class UserDictionaryFormatError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A save that did not reach the disk; the file is as it was.
class UserDictionarySaveError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Decodes a whole translation dictionary file of the ordinary form (not the
// function-word form): every index record with its entry, bounds-checked.
// Throws UserDictionaryFormatError.
struct DecodedDictionary {
    TranslationDictionaryLayout layout;  // codeTable set
    std::vector<TranslationDictionaryWord> words;
};
DecodedDictionary DecodeTranslationDictionary(std::span<const std::uint8_t> file,
                                              const ScrambleKey& scramble);

class UserDictionary {
  public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // Throws UserDictionaryFormatError, or win32 file errors when unreadable.
    static UserDictionary Open(const std::filesystem::path& path,
                               const ScrambleKey& scramble = ScrambleKey::Default());

    const std::filesystem::path& Path() const { return path_; }
    const CodeTableContents& Codes() const { return *layout_.codeTable; }
    const std::vector<TranslationDictionaryWord>& Words() const { return words_; }

    // The word with this key and source part of speech, or npos.
    std::size_t Find(std::string_view key, std::string_view sourcePos) const;
    // Every word with this key, in file order.
    std::vector<std::size_t> FindAll(std::string_view key) const;

    // A change: the words as they will be saved. Commit() saves them (or, in
    // batch mode, marks them pending); a failed save reads the words of the
    // file back, so memory never holds what the disk refused.
    std::vector<TranslationDictionaryWord>& Change();
    // Throws UserDictionarySaveError (words put back) or
    // DictionaryBuildError (the words cannot be stored; words put back).
    void Commit();

    // While on, Commit() only marks the words pending; FlushPending() saves
    // them once. Switching clears the pending mark.
    void SetBatchMode(bool on);
    bool BatchMode() const { return batch_; }
    bool Pending() const { return pending_; }
    // Throws as Commit(); a failure puts back the words of the last save.
    void FlushPending();

  private:
    UserDictionary() = default;
    void Save();
    void Reload();

    std::filesystem::path path_;
    TranslationDictionaryLayout layout_;
    std::vector<TranslationDictionaryWord> words_;
    std::vector<TranslationDictionaryWord> saved_;  // what the file holds
    bool batch_ = false;
    bool pending_ = false;
};

}  // namespace je
