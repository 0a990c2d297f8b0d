// Bilingual text files for the translation-memory import: a J:/E: line list
// ("txt"), a two-column CSV file ("csv") or an AFW list file ("afw"), all
// Shift-JIS. A reader gives the next raw pair; BilingualPairs converts,
// trims, normalises and checks it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace je {

constexpr std::size_t kTmTextSize = 2000;  // texts stay below this, with their NUL
constexpr std::size_t kTmSourceLimit = 500;

// 0 "txt", 1 "csv", 2 "afw", -1 otherwise (case-insensitive, at most three
// characters behind the last '.').
int tm_import_kind(const std::string& path);
// Removes trailing ASCII spaces and full-width spaces.
std::string tm_trim_right(const std::string& text);
// Every single-byte character becomes its full-width form; throws 25 when the
// result reaches 2000 bytes.
std::string tm_normalize_source(const std::string& text);

// One CSV field from `pos`: 0, 1 when longer than `size`, 2 on a lead byte at
// the end of the line. `next` is the position behind the field's comma (or the
// line's end); `twoByte` counts the bytes of two-byte characters.
int tm_csv_field(const std::string& line, std::size_t pos, std::size_t& next, int& singles,
                 int& twoByte, std::string* out, std::size_t size);

class BilingualReader {
  public:
    static constexpr int kPair = 0;
    static constexpr int kEnd = -1;

    // Throws TmFailure: 20 unreadable file, 26 unknown kind, 21/27/28/29 a
    // CSV or AFW file whose preparation fails.
    explicit BilingualReader(const std::string& path);

    // kPair, kEnd, or a status for a faulty pair (the reader has moved past it).
    int Next(std::string& source, std::string& target);
    // Back to the first pair, line counter 1.
    void Rewind();
    int Line() const { return pairLine_; }

  private:
    bool NextLine(std::string& line, bool& tooLong);
    int NextJeLine(std::string& source, std::string& target);
    int NextCsv(std::string& source, std::string& target);
    int NextAfw(std::string& source, std::string& target);
    void DetectColumns();
    void IndexAfw();

    int kind_;
    std::string content_;
    std::size_t position_ = 0;
    int lineCounter_ = 1;
    int pairLine_ = 1;
    bool secondIsSource_ = true;
    std::vector<std::size_t> afwLines_;  // start of each line, then the end
    std::uint32_t afwPairs_ = 0;
    std::uint32_t afwNext_ = 0;
};

// Reads, converts and checks pairs: the source normalised to full width, or,
// with tags, both texts freed of their alignment tags, whose keys must match.
class BilingualPairs {
  public:
    explicit BilingualPairs(const std::string& path) : reader_(path) {}

    // kPair with EUC-JP texts, kEnd, or a status for a faulty pair.
    int Next(std::string& source, std::string& target, bool withTags = false);
    void Rewind() { reader_.Rewind(); }
    int Line() const { return reader_.Line(); }

    // The keys of the last pair read with tags, and the raw pair ("source LF
    // target") when its keys did not match; the caller clears it once logged.
    std::string sourceKeys;
    std::string targetKeys;
    std::string offending;

  private:
    BilingualReader reader_;
};

}  // namespace je
