// The keyword side of a second-format memory: the keyword file (hash table
// and keyword records, kept whole in memory) and the postings file (one
// block of entry ids per keyword, in the order the entries were added).
// Keywords are stored scrambled; a keyword is named by its record's offset in
// the keyword area. Writes go to the files' pending pages and are committed
// with the rest of the memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "je-engine/tm/tm2_format.h"
#include "je-engine/tm/tm_file.h"

namespace je {

// Keyword texts as stored (two-value additive key) and back.
std::string tm2_scramble_keyword(const std::string& keyword, int direction);

class Tm2Keywords {
  public:
    // Opens (or creates, empty) the postings and keyword files of a memory.
    void Open(const std::string& memoryPath, TmFile::Mode mode);
    // Writes the headers and empty hash table of a new memory; both headers
    // start with the memory's common bytes.
    void Initialise(const unsigned char* common);
    // Reads and checks both headers against the common bytes, the hash table
    // and the keyword area; the tables change only when all of it is sound.
    void Load(const unsigned char* common);
    void Close();
    TmPendingFile& PostingsFile() { return postings_; }
    TmPendingFile& KeywordFile() { return keywords_; }
    std::int32_t count() const { return count_; }

    // The record of a scrambled keyword, or -1.
    std::int32_t find(const std::string& scrambled) const;
    std::int32_t Add(const std::string& scrambled);
    // Throws 13 unless `keyword` is a record inside the area.
    void Check(std::int32_t keyword) const;
    // The entry ids of a keyword's block.
    std::vector<std::int32_t> Entries(std::int32_t keyword) const;
    void AddPosting(std::int32_t keyword, std::int32_t entry);
    void RemovePosting(std::int32_t keyword, std::int32_t entry);
    // Debug listing of `count` ids of the block at `position`; 1 on a short read.
    int ListPostings(std::FILE* output, std::int32_t position, std::int32_t count) const;

  private:
    std::int32_t Word(std::int32_t keyword, int offset) const;
    void SetWord(std::int32_t keyword, int offset, std::int32_t value);
    void WriteHead(std::int32_t keyword);
    void WritePostingsHeader();
    void WriteKeywordHeader();

    TmPendingFile postings_, keywords_;
    tm2::Header postingsHeader_{};
    tm2::Header keywordHeader_{};
    std::int32_t postingsEnd_ = tm2::kHeaderSize;
    std::int32_t count_ = 0;
    std::vector<std::int32_t> hash_;
    std::vector<unsigned char> area_;
};

}  // namespace je
