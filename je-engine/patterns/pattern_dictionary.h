// The pattern dictionary's directories and its operations: the searches that
// the engine and the maintenance library read with, and the additions and
// deletions of an editable copy. Pages come from a PatternPageSource: the
// open file for the engine (only the directories stay in memory), the whole
// image for an edit.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "je-engine/patterns/pattern_dictionary_format.h"

namespace je {

using pattern_format::DirRecord;
using pattern_format::PatternEntry;

// The part of the file kept in memory: header, counts and both directories.
struct PatternDicDirectory {
    bool hasHeader = false;
    std::array<std::uint8_t, pattern_format::kHeaderSize> header{};
    std::int16_t patternPages = 0;
    std::int16_t wordPages = 0;
    std::vector<DirRecord> headwords;  // 1000
    std::vector<DirRecord> words;      // 200

    // An empty dictionary: no pages, the preset word buckets.
    static PatternDicDirectory Empty();
    // Reads the directories of a file of fileSize bytes whose first bytes are
    // given (at least the directories' size). Throws PatternDicCorrupt when a
    // count, a key or a page number does not fit the file.
    static PatternDicDirectory Parse(std::span<const std::uint8_t> start, std::uint64_t fileSize);

    std::size_t HeaderSize() const { return hasHeader ? pattern_format::kHeaderSize : 0; }
    pattern_format::ScrambleKey Key() const;
    // Used records come first; the first free one ends them.
    static std::size_t UsedCount(const std::vector<DirRecord>& records);
    std::string Encode() const;  // header, counts and directories
};

class PatternPageSource {
  public:
    virtual ~PatternPageSource() = default;
    // Throws PatternDicCorrupt when the page is not in the file.
    virtual void ReadPage(int page, std::array<std::uint8_t, pattern_format::kPageSize>& out) = 0;
};

// The pages of a file already read, while the file is known unchanged.
using PatternPageCache =
    std::unordered_map<int, std::array<std::uint8_t, pattern_format::kPageSize>>;

// Pages read from an open file at need, each once when a cache is given.
class PatternFilePages : public PatternPageSource {
  public:
    PatternFilePages(std::FILE* file, std::size_t headerSize, PatternPageCache* cache = nullptr)
        : file_(file), headerSize_(headerSize), cache_(cache) {}
    void ReadPage(int page, std::array<std::uint8_t, pattern_format::kPageSize>& out) override;

  private:
    std::FILE* file_;
    std::size_t headerSize_;
    PatternPageCache* cache_;
};

// A short search record: what the matching needs of a pattern.
struct PatternBrief {
    std::int32_t id = 0;
    std::string cat, mp, tp, mpcnst, tpcnst;
};

// An index word found in a text.
struct PatternIndexWord {
    std::string word;
    std::string tag;
    std::uint8_t flag = 0;
};

// The records that may hold a headword's entries: the first index and how
// many follow in the run. None when the directory names no page yet.
struct HeadwordRun {
    std::size_t first = 0;
    std::size_t count = 0;
};
HeadwordRun ptn_dir_search(const PatternDicDirectory& dir, PatternPageSource& pages,
                           std::string_view key);

// All entries of a headword in file order: at most maxCount records whose
// texts together stay below textBudget bytes (each with its NUL).
std::vector<PatternBrief> ptn_search_brief(const PatternDicDirectory& dir, PatternPageSource& pages,
                                           std::string_view headword, std::size_t maxCount,
                                           std::size_t textBudget);
// All entries of a headword with every field, at most maxCount.
std::vector<PatternEntry> ptn_search_full(const PatternDicDirectory& dir, PatternPageSource& pages,
                                          std::string_view headword, std::size_t maxCount);
// The index words that are prefixes of text, at most maxCount.
std::vector<PatternIndexWord> ptn_word_lookup(const PatternDicDirectory& dir,
                                              PatternPageSource& pages, std::string_view text,
                                              std::size_t maxCount);
// Every entry of every pattern page, in directory order; pages that are not
// pattern pages are counted in notPatternPages.
std::vector<PatternEntry> ptn_all_entries(const PatternDicDirectory& dir, PatternPageSource& pages,
                                          int* notPatternPages);

// Why an addition is refused (result 5): the file stays as it was.
class PatternRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A whole dictionary in memory, changed by additions and deletions and saved
// by its owner as a whole.
class PatternDicImage : public PatternPageSource {
  public:
    // A new empty user dictionary.
    PatternDicImage();
    // Throws PatternDicCorrupt.
    explicit PatternDicImage(std::string bytes);
    // A new empty system dictionary: the header with its scramble key.
    static PatternDicImage SystemDictionary(
        const std::array<std::uint8_t, pattern_format::kScrambleKeySize>& key);

    const PatternDicDirectory& Directory() const { return dir_; }
    std::string Bytes() const;
    void ReadPage(int page, std::array<std::uint8_t, pattern_format::kPageSize>& out) override;

    // Adds a pattern and returns its ID. Throws PatternRefused (nothing
    // changed) for a variable below 2, a text over its limit, a text holding
    // a NUL or a full directory.
    std::int32_t Add(const PatternEntry& entry);
    // false when no entry has that headword and ID.
    bool Delete(std::string_view headword, std::int32_t id);

  private:
    std::int32_t Insert(const PatternEntry& entry, const std::vector<std::string>& words);
    std::uint8_t* Page(int page);
    // A page about to change, saved first for the undo of a refused addition.
    std::uint8_t* Writable(int page);
    int NewPage();
    void InsertRecord(std::vector<DirRecord>& records, std::size_t after, DirRecord record);
    void IndexWord(const std::string& word, std::uint8_t flag);

    PatternDicDirectory dir_;
    std::vector<std::uint8_t> pages_;
    std::vector<std::pair<int, std::vector<std::uint8_t>>> undo_;
    int undoLimit_ = 0;  // pages below it existed before the addition
};

// Whether a match pattern may be registered: no variable number 0 or 1.
bool ptn_variables_valid(std::string_view mp);
// The Japanese words of a match pattern that the word index lists.
std::vector<std::string> ptn_index_words(std::string_view mp);

}  // namespace je
