/*
 * Reads, searches and edits a pattern dictionary made of an optional header, two directories
 * sorted by key and a row of fixed-size pages. The headword directory leads to pages of entries,
 * the word directory to pages of index words, and both kinds share one page numbering. Searches
 * pick their pages through a directory and fetch them from a PatternPageSource, either an open
 * file or an image in memory. The image also adds and deletes entries in place, keeps pages and
 * directory keys in step, and gives back the file's bytes.
 */
#include "je-engine/patterns/pattern_dictionary.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/byte_order.h"

namespace je {

using namespace pattern_format;

namespace {

using Page = std::array<std::uint8_t, kPageSize>;

// Nothing is checked here: the caller must know that kRecordSize bytes follow at. Parse makes sure
// of the length of start before its first call.
std::span<const std::uint8_t, kRecordSize> RecordAt(std::span<const std::uint8_t> bytes,
                                                    std::size_t at) {
    return std::span<const std::uint8_t, kRecordSize>(bytes.data() + at, kRecordSize);
}

// Index of the last used record whose key is not greater than key, or -1.
long LastNotGreater(const std::vector<DirRecord>& records, std::size_t used, std::string_view key) {
    // The binary search needs the used records in ascending key order. With keys a, c, c, e, the
    // key d gives 2, the last c, and a key below a gives -1.
    const auto end = records.begin() + static_cast<long>(used);
    const auto it = std::partition_point(records.begin(), end,
                                         [&](const DirRecord& r) { return r.key <= key; });
    return static_cast<long>(it - records.begin()) - 1;
}

std::int32_t BodyId(std::span<const std::uint8_t> body) {
    // The ID follows the headword and the one byte that ends it: after a headword of 6 bytes it
    // takes bytes 7 to 10, so the body needs at least 11.
    const std::size_t at = BodyHeadword(body).size() + 1;
    if (body.size() < at + 4) throw PatternDicCorrupt("entry ends inside its ID");
    return static_cast<std::int32_t>(byte_order::LoadLittle32(body.data() + at));
}

std::string_view IndexWordOf(std::span<const std::uint8_t> entry) { return BodyHeadword(entry); }

bool IsPrefixOf(std::string_view word, std::string_view text) {
    // An empty word would be a prefix of every text, so it is refused. A word longer than text
    // compares unequal, because substr stops at the end of text.
    return !word.empty() && text.substr(0, word.size()) == word;
}

// The entries of headword on the pages of its run, in file order.
template <class Visit>
void ForEachEntryOf(const PatternDicDirectory& dir, PatternPageSource& pages,
                    std::string_view headword, Visit&& visit) {
    // The body handed to visit points into the local page buffer, so it must be decoded or copied
    // before visit returns. A larger headword ends only the current page, while false from visit
    // ends the whole walk.
    const HeadwordRun run = ptn_dir_search(dir, pages, headword);
    Page page;
    for (std::size_t r = run.first; r < run.first + run.count; ++r) {
        if (dir.headwords[r].page < 0 || dir.headwords[r].used == 0) continue;
        pages.ReadPage(dir.headwords[r].page, page);
        for (const PageItem& item : PageItems(page, 2)) {
            const std::string_view word = BodyHeadword(item.body);
            if (word > headword) break;
            if (word == headword && !visit(item.body)) return;
        }
    }
}

// A split point of an overfull page: the first entry at or after half the
// content, or the one before it, so that both halves fit a page.
std::size_t SplitPoint(std::span<const std::uint8_t> content, int lengthBytes) {
    const auto items = PageItems(content, lengthBytes);
    const std::size_t used = content.size();
    // The lower half keeps bytes 0 to b - 1; the upper one gets the rest plus a kind byte of its
    // own, hence the + 1. Demanding b > 1 leaves at least one entry below. If a page held 100
    // bytes, content of 110 with entries at 1, 41 and 81 would split at 81, into 81 and 30 bytes.
    auto fits = [&](std::size_t b) { return b > 1 && b <= kPageSize && used - b + 1 <= kPageSize; };
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].offset < used / 2) continue;
        if (fits(items[i].offset)) return items[i].offset;
        if (i > 0 && fits(items[i - 1].offset)) return items[i - 1].offset;
        break;
    }
    throw PatternRefused("the entry does not fit a page");
}

}  // namespace

// The word directory starts out with its bucket keys, so that IndexWord finds a record for a word
// before any page exists; pages are made when first needed. The headword directory gets its first
// key from the first entry added.
PatternDicDirectory PatternDicDirectory::Empty() {
    PatternDicDirectory dir;
    dir.headwords.assign(kHeadwordRecords, DirRecord{});
    dir.words.assign(kWordRecords, DirRecord{});
    for (std::size_t i = 0; i < kWordBuckets.size(); ++i) dir.words[i].key = kWordBuckets[i];
    return dir;
}

// start must hold the header, if there is one, and both directories; the pages themselves are only
// checked against fileSize. Searches rely on the ranges checked here when they index pages.
PatternDicDirectory PatternDicDirectory::Parse(std::span<const std::uint8_t> start,
                                               std::uint64_t fileSize) {
    PatternDicDirectory dir;
    // One byte past the magic's own length has to match as well. Without a match the file is taken
    // as one that has no header, and its directories are looked for at the very start.
    if (start.size() >= kMagic.size() + 1 &&
        std::memcmp(start.data(), kMagic.data(), kMagic.size() + 1) == 0) {
        if (start.size() < kHeaderSize) throw PatternDicCorrupt("file shorter than its header");
        dir.hasHeader = true;
        std::memcpy(dir.header.data(), start.data(), kHeaderSize);
    }
    const std::size_t h = dir.HeaderSize();
    if (start.size() < h + kPagesOffset || fileSize < h + kPagesOffset)
        throw PatternDicCorrupt("file shorter than its directories");
    // The counts are read as signed, so stored bytes FF FF become -1 and are refused by the range
    // check below.
    dir.patternPages = static_cast<std::int16_t>(byte_order::LoadLittle16(start.data() + h));
    dir.wordPages = static_cast<std::int16_t>(byte_order::LoadLittle16(start.data() + h + 2));
    if (dir.patternPages < 0 || dir.patternPages > static_cast<int>(kHeadwordRecords) ||
        dir.wordPages < 0 || dir.wordPages > static_cast<int>(kWordRecords))
        throw PatternDicCorrupt("page count out of range");
    const int total = dir.patternPages + dir.wordPages;
    // The offset of page number total is the end of the last page: with 3 pages, numbered 0 to 2,
    // the file must reach the place where page 3 would start.
    if (fileSize < PageOffset(h, static_cast<std::size_t>(total)))
        throw PatternDicCorrupt("file shorter than its pages");
    for (std::size_t i = 0; i < kHeadwordRecords; ++i)
        dir.headwords.push_back(
            DecodeDirRecord(RecordAt(start, h + kHeadwordDirOffset + i * kRecordSize)));
    for (std::size_t i = 0; i < kWordRecords; ++i)
        dir.words.push_back(DecodeDirRecord(RecordAt(start, h + kWordDirOffset + i * kRecordSize)));
    // Checks the records before the first empty key and returns their number. A word bucket may
    // still be without a page, shown by page -1 and used 0; a headword record may not.
    auto check = [&](const std::vector<DirRecord>& records, bool pageRequired) {
        const std::size_t used = UsedCount(records);
        for (std::size_t i = 0; i < used; ++i) {
            const DirRecord& r = records[i];
            if (r.used < 0 || static_cast<std::size_t>(r.used) > kPageSize)
                throw PatternDicCorrupt("used length out of range");
            if (r.page == -1 && !pageRequired && r.used == 0) continue;
            if (r.page < 0 || r.page >= total) throw PatternDicCorrupt("page number out of range");
        }
        return used;
    };
    // Each pattern page has exactly one headword record, so the two numbers must agree. Word
    // buckets without a page make the same test impossible for the word directory.
    if (check(dir.headwords, true) != static_cast<std::size_t>(dir.patternPages))
        throw PatternDicCorrupt("pattern page count differs from its directory");
    check(dir.words, false);
    return dir;
}

// Entry bodies are encoded and decoded with this value, so the same directory must supply it both
// ways; a dictionary without a header has no key.
ScrambleKey PatternDicDirectory::Key() const {
    if (!hasHeader) return std::nullopt;
    std::array<std::uint8_t, kScrambleKeySize> key;
    std::memcpy(key.data(), header.data() + kScrambleKeyOffset, kScrambleKeySize);
    return key;
}

// The first empty key ends the directory, whatever comes after it. A record in use must therefore
// never have its key cleared, or all the records behind it would be lost to the searches.
std::size_t PatternDicDirectory::UsedCount(const std::vector<DirRecord>& records) {
    return static_cast<std::size_t>(std::find_if(records.begin(), records.end(),
                                                 [](const DirRecord& r) { return r.key.empty(); }) -
                                    records.begin());
}

std::string PatternDicDirectory::Encode() const {
    std::string bytes;
    if (hasHeader) bytes.assign(reinterpret_cast<const char*>(header.data()), kHeaderSize);
    const std::size_t h = bytes.size();
    bytes.resize(h + kPagesOffset, '\0');
    // Taken only after the resize, which may move the string's memory. Everything not written
    // below stays zero up to kPagesOffset, where Bytes appends the pages.
    auto* out = reinterpret_cast<std::uint8_t*>(bytes.data());
    byte_order::StoreLittle16(out + h, static_cast<std::uint16_t>(patternPages));
    byte_order::StoreLittle16(out + h + 2, static_cast<std::uint16_t>(wordPages));
    for (std::size_t i = 0; i < kHeadwordRecords; ++i)
        EncodeDirRecord(headwords[i],
                        std::span<std::uint8_t, kRecordSize>(
                            out + h + kHeadwordDirOffset + i * kRecordSize, kRecordSize));
    for (std::size_t i = 0; i < kWordRecords; ++i)
        EncodeDirRecord(words[i], std::span<std::uint8_t, kRecordSize>(
                                      out + h + kWordDirOffset + i * kRecordSize, kRecordSize));
    return bytes;
}

// With a cache, a page already held is returned without touching the file, and a page enters the
// cache only after it was read in full. Otherwise the call moves the position of file_.
void PatternFilePages::ReadPage(int page, std::array<std::uint8_t, kPageSize>& out) {
    if (page < 0) throw PatternDicCorrupt("no such page");
    if (cache_) {
        if (const auto found = cache_->find(page); found != cache_->end()) {
            out = found->second;
            return;
        }
    }
    if (fseeko(file_, static_cast<off_t>(PageOffset(headerSize_, static_cast<std::size_t>(page))),
               SEEK_SET) != 0 ||
        std::fread(out.data(), 1, kPageSize, file_) != kPageSize)
        throw PatternDicCorrupt("page past the end of the file");
    if (cache_) cache_->emplace(page, out);
}

// Gives the directory records whose pages can hold key. With record keys b, d, d, f, the key e
// gives the second d alone, since only that page can hold it, and a key below b gives the first
// record. The key d gives both d records, plus the b record if that page ends with entries of d.
// No page further back can have any, as the one between starts with a smaller headword.
HeadwordRun ptn_dir_search(const PatternDicDirectory& dir, PatternPageSource& pages,
                           std::string_view key) {
    const auto& records = dir.headwords;
    const std::size_t n = PatternDicDirectory::UsedCount(records);
    if (n == 0) return {};
    const auto end = records.begin() + static_cast<long>(n);
    const auto lower = static_cast<std::size_t>(
        std::partition_point(records.begin(), end,
                             [&](const DirRecord& r) { return r.key < key; }) -
        records.begin());
    if (lower == n || records[lower].key != key) return {lower == 0 ? 0 : lower - 1, 1};
    std::size_t last = lower;
    while (last < n && records[last].key == key) ++last;
    std::size_t first = lower;
    // A run of one headword that began on the page before.
    if (first > 0 && records[first - 1].page >= 0 && records[first - 1].used > 0) {
        Page page;
        pages.ReadPage(records[first - 1].page, page);
        for (const PageItem& item : PageItems(page, 2))
            if (BodyHeadword(item.body) == key) {
                --first;
                break;
            }
    }
    return {first, last - first};
}

std::vector<PatternBrief> ptn_search_brief(const PatternDicDirectory& dir, PatternPageSource& pages,
                                           std::string_view headword, std::size_t maxCount,
                                           std::size_t textBudget) {
    std::vector<PatternBrief> found;
    std::size_t used = 0;
    const ScrambleKey key = dir.Key();
    ForEachEntryOf(dir, pages, headword, [&](std::span<const std::uint8_t> body) {
        // The budget is tested before decoding, with the size of the whole body standing in for
        // the texts to come. With a budget of 100 and 60 used, a body of 39 bytes is still taken
        // and one of 40 ends the search.
        if (found.size() >= maxCount || used + body.size() >= textBudget) return false;
        PatternEntry entry = DecodeEntryBody(body, key);
        // Each of the five texts counts one byte more than its length.
        used += entry.cat.size() + entry.mp.size() + entry.tp.size() + entry.mpcnst.size() +
                entry.tpcnst.size() + 5;
        found.push_back({entry.id, std::move(entry.cat), std::move(entry.mp), std::move(entry.tp),
                         std::move(entry.mpcnst), std::move(entry.tpcnst)});
        return true;
    });
    return found;
}

std::vector<PatternEntry> ptn_search_full(const PatternDicDirectory& dir, PatternPageSource& pages,
                                          std::string_view headword, std::size_t maxCount) {
    std::vector<PatternEntry> found;
    const ScrambleKey key = dir.Key();
    ForEachEntryOf(dir, pages, headword, [&](std::span<const std::uint8_t> body) {
        // Tested before decoding, so a maxCount of 0 gives an empty result and no entry beyond the
        // limit is decoded.
        if (found.size() >= maxCount) return false;
        found.push_back(DecodeEntryBody(body, key));
        return true;
    });
    return found;
}

// Finds the index words that text begins with. Those of two bytes or more sort between the first
// two bytes of text and text itself: for abcd, the words ab, abc and abcd. Only the pages from the
// record for ab to the record for abcd are read. Results come in ascending order, so shorter words
// precede longer ones and maxCount cuts off the longest.
std::vector<PatternIndexWord> ptn_word_lookup(const PatternDicDirectory& dir,
                                              PatternPageSource& pages, std::string_view text,
                                              std::size_t maxCount) {
    std::vector<PatternIndexWord> found;
    if (text.empty()) return found;
    const std::size_t n = PatternDicDirectory::UsedCount(dir.words);
    const std::string_view first = text.substr(0, 2);
    const long whole = LastNotGreater(dir.words, n, text);
    const long initial = LastNotGreater(dir.words, n, first);
    if (initial < 0 || whole < initial) return found;
    Page page;
    for (long r = initial; r <= whole; ++r) {
        if (dir.words[r].page < 0 || dir.words[r].used == 0) continue;
        pages.ReadPage(dir.words[r].page, page);
        const auto items = PageItems(page, 1);
        std::size_t i = 0;
        for (; i < items.size(); ++i) {
            const std::string_view word = IndexWordOf(items[i].body);
            if (IsPrefixOf(word, text)) break;
            // Both sides are cut to the shorter length. For the text abcd, the word abb is passed
            // over and abd ends the skipping, since no later word on the page can be a prefix.
            if (word.substr(0, std::min(word.size(), text.size())) > text.substr(0, word.size()))
                break;
        }
        for (; i < items.size(); ++i) {
            if (found.size() >= maxCount) return found;
            const IndexEntry entry = DecodeIndexEntry(items[i].body);
            // A word with another two-byte beginning ends the whole lookup, not just this page.
            // One that shares the beginning but is no prefix is only skipped, because a longer
            // match may follow it.
            if (entry.word.substr(0, 2) != first) return found;
            if (!IsPrefixOf(entry.word, text)) continue;
            found.push_back({entry.word, entry.tag, entry.flag});
        }
    }
    return found;
}

// Entries come in directory order, which is headword order. notPatternPages may be null; it is
// only counted up, so the caller sets its starting value.
std::vector<PatternEntry> ptn_all_entries(const PatternDicDirectory& dir, PatternPageSource& pages,
                                          int* notPatternPages) {
    std::vector<PatternEntry> entries;
    const ScrambleKey key = dir.Key();
    Page page;
    for (std::size_t r = 0; r < PatternDicDirectory::UsedCount(dir.headwords); ++r) {
        pages.ReadPage(dir.headwords[r].page, page);
        if (page[0] != kPatternPage) {
            if (notPatternPages) ++*notPatternPages;
            continue;
        }
        for (const PageItem& item : PageItems(page, 2))
            entries.push_back(DecodeEntryBody(item.body, key));
    }
    return entries;
}

bool ptn_variables_valid(std::string_view mp) {
    for (std::size_t i = 0; i < mp.size();) {
        if (mp[i] < '0' || mp[i] > '9') {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        // At most two digits are judged and the rest of the run is skipped with them. So 1 is
        // refused when no digit follows, 12 passes, and 123 is judged as 12 without its 3 being
        // taken for a new number.
        if (end < mp.size() && mp[end] >= '0' && mp[end] <= '9') ++end;
        const std::string_view digits = mp.substr(i, end - i);
        if (digits == "0" || digits == "1") return false;
        while (end < mp.size() && mp[end] >= '0' && mp[end] <= '9') ++end;
        i = end;
    }
    return true;
}

// Elements are separated by the byte 1. One whose last byte has its high bit set gives a word,
// from its first such byte to its end; an element ending in ASCII gives none. A leading ASCII part
// is dropped, so 2 followed by two high bytes yields just those two. Repeated words are kept, and
// IndexWord stores them once.
std::vector<std::string> ptn_index_words(std::string_view mp) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start <= mp.size()) {
        std::size_t end = mp.find('\x01', start);
        if (end == std::string_view::npos) end = mp.size();
        const std::string_view element = mp.substr(start, end - start);
        if (!element.empty() && (static_cast<std::uint8_t>(element.back()) & 0x80)) {
            const std::size_t high = static_cast<std::size_t>(
                std::find_if(element.begin(), element.end(),
                             [](char c) { return static_cast<std::uint8_t>(c) & 0x80; }) -
                element.begin());
            words.emplace_back(element.substr(high));
        }
        start = end + 1;
    }
    return words;
}

PatternDicImage::PatternDicImage() : dir_(PatternDicDirectory::Empty()) {}

// Only the pages the directories count are kept; bytes behind them are dropped and do not come
// back from Bytes. pages_ starts at page 0, without the header and directories.
PatternDicImage::PatternDicImage(std::string bytes) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    dir_ = PatternDicDirectory::Parse({data, bytes.size()}, bytes.size());
    const std::size_t from = PageOffset(dir_.HeaderSize(), 0);
    const std::size_t to =
        PageOffset(dir_.HeaderSize(), static_cast<std::size_t>(dir_.patternPages + dir_.wordPages));
    pages_.assign(data + from, data + to);
}

// The key has to be in the header before the first Add, because Insert encodes each body with it.
PatternDicImage PatternDicImage::SystemDictionary(
    const std::array<std::uint8_t, kScrambleKeySize>& key) {
    PatternDicImage image;
    image.dir_.hasHeader = true;
    std::memcpy(image.dir_.header.data(), kMagic.data(), kMagic.size());
    std::memcpy(image.dir_.header.data() + kScrambleKeyOffset, key.data(), key.size());
    return image;
}

std::string PatternDicImage::Bytes() const {
    std::string bytes = dir_.Encode();
    bytes.append(reinterpret_cast<const char*>(pages_.data()), pages_.size());
    return bytes;
}

void PatternDicImage::ReadPage(int page, std::array<std::uint8_t, kPageSize>& out) {
    if (page < 0 || static_cast<std::size_t>(page + 1) * kPageSize > pages_.size())
        throw PatternDicCorrupt("no such page");
    std::memcpy(out.data(), Page(page), kPageSize);
}

// The pointer is good only until the next NewPage, whose resize may move pages_. No range is
// checked here.
std::uint8_t* PatternDicImage::Page(int page) {
    return pages_.data() + static_cast<std::size_t>(page) * kPageSize;
}

// The number comes from the two page counts, not from pages_. The caller must therefore raise
// patternPages or wordPages before the next call, or the same number would be given out twice.
int PatternDicImage::NewPage() {
    const int page = dir_.patternPages + dir_.wordPages;
    pages_.resize(pages_.size() + kPageSize, 0);
    return page;
}

void PatternDicImage::InsertRecord(std::vector<DirRecord>& records, std::size_t after,
                                   DirRecord record) {
    if (PatternDicDirectory::UsedCount(records) >= records.size())
        throw PatternRefused("the directory is full");
    // The directory keeps its fixed length: the record pushed off the end is an unused one, as the
    // check above left room. References into records must not be used after this call.
    records.insert(records.begin() + static_cast<long>(after) + 1, std::move(record));
    records.pop_back();
}

bool ptn_text_fits(const std::string& text) { return text.find('\0') == std::string::npos; }

// The ID in input is ignored; the one given to the new entry is returned. All these checks come
// before the first change, so a refusal here has nothing to undo.
std::int32_t PatternDicImage::Add(const PatternEntry& input) {
    for (const std::string* text : {&input.midashi, &input.cat, &input.mp, &input.tp, &input.mpcnst,
                                    &input.tpcnst, &input.src, &input.tar, &input.vrange})
        if (!ptn_text_fits(*text)) throw PatternRefused("a text holds a NUL");
    if (input.midashi.empty() || input.midashi.size() > kMaxKey)
        throw PatternRefused("headword empty or over 99 bytes");
    if (!ptn_variables_valid(input.mp)) throw PatternRefused("variable number below 2");
    const auto words = ptn_index_words(input.mp);
    for (const std::string& word : words)
        if (word.size() > kMaxIndexWord) throw PatternRefused("index word over 39 bytes");

    // Changes are made in place; a refusal half way puts back the directory
    // and every page it had changed.
    const PatternDicDirectory savedDir = dir_;
    const std::size_t savedSize = pages_.size();
    undo_.clear();
    // Pages below this number existed before and are copied at their first change. With 5 pages,
    // numbers 0 to 4 are saved, while page 5 and later ones vanish when pages_ shrinks back.
    undoLimit_ = static_cast<int>(savedSize / kPageSize);
    try {
        const std::int32_t id = Insert(input, words);
        undo_.clear();
        undoLimit_ = 0;
        return id;
    } catch (...) {
        for (auto& [page, bytes] : undo_) std::copy(bytes.begin(), bytes.end(), Page(page));
        pages_.resize(savedSize);
        dir_ = savedDir;
        undo_.clear();
        undoLimit_ = 0;
        throw;
    }
}

// During an Add, every write to a page that existed before has to go through here, or a refusal
// could not restore it. Only the first call for a page saves it, so the copy holds the state
// before the Add and not a half-changed one.
std::uint8_t* PatternDicImage::Writable(int page) {
    if (page < undoLimit_ && std::none_of(undo_.begin(), undo_.end(),
                                          [&](const auto& saved) { return saved.first == page; }))
        undo_.emplace_back(page, std::vector<std::uint8_t>(Page(page), Page(page) + kPageSize));
    return Page(page);
}

std::int32_t PatternDicImage::Insert(const PatternEntry& input,
                                     const std::vector<std::string>& words) {
    PatternDicImage& work = *this;
    PatternEntry entry = input;
    entry.id = 1;
    // The new ID is one above the highest now in use for this headword: 1, 2 and 5 give 6, and
    // gaps are not filled. Without any entry it stays 1.
    ForEachEntryOf(work.dir_, work, entry.midashi, [&](std::span<const std::uint8_t> body) {
        entry.id = std::max(entry.id, BodyId(body) + 1);
        return true;
    });
    const std::string body = EncodeEntryBody(entry, dir_.Key());
    if (body.size() > kMaxBody) throw PatternRefused("entry over 2045 bytes");

    auto& records = work.dir_.headwords;
    std::size_t k = 0;
    if (work.dir_.patternPages == 0) {
        records[0] = {entry.midashi, static_cast<std::int16_t>(work.NewPage()), 0};
        work.dir_.patternPages = 1;
    } else {
        // The last record not above the headword is taken, so a new entry lands behind the older
        // ones of its headword. A headword below every key goes to the first page, hence the lower
        // limit of 0.
        k = static_cast<std::size_t>(std::max<long>(
            0, LastNotGreater(records, PatternDicDirectory::UsedCount(records), entry.midashi)));
    }
    DirRecord& record = records[k];
    std::vector<std::uint8_t> content(work.Page(record.page), work.Page(record.page) + kPageSize);
    std::size_t used = static_cast<std::size_t>(record.used);
    if (used == 0) {
        std::fill(content.begin(), content.end(), 0);
        content[0] = kPatternPage;
        used = 1;
    }
    // Cut to the used bytes, so that an insertion at the end lands right behind the last entry.
    // Byte 0 is the page's kind, and the first entry starts at offset 1.
    content.resize(used);
    std::size_t at = used;
    for (const PageItem& item : PageItems(content, 2))
        if (BodyHeadword(item.body) > entry.midashi) {
            at = item.offset;
            break;
        }
    std::uint8_t length[2];
    byte_order::StoreLittle16(length, static_cast<std::uint16_t>(body.size()));
    content.insert(content.begin() + static_cast<long>(at), body.begin(), body.end());
    // Inserted second at the same offset, the length ends up in front of the body.
    content.insert(content.begin() + static_cast<long>(at), length, length + 2);
    used = content.size();

    if (used <= kPageSize) {
        record.used = static_cast<std::int16_t>(used);
        // The entry is now the first on its page, and the record's key must be the first headword
        // there for the directory search to work.
        if (at == 1) record.key = entry.midashi;
        // Searches walk whole pages without looking at the used length, so the bytes behind the
        // last entry must be zero.
        content.resize(kPageSize, 0);
        std::copy(content.begin(), content.end(), work.Writable(record.page));
    } else {
        const std::size_t split = SplitPoint(content, 2);
        std::vector<std::uint8_t> upper(kPageSize, 0);
        upper[0] = kPatternPage;
        std::copy(content.begin() + static_cast<long>(split), content.end(), upper.begin() + 1);
        content.resize(split);
        // The first headword of the upper half starts at byte 3, after the kind byte and the two
        // length bytes. The used length counts the new kind byte: 110 bytes split at 81 give 30.
        DirRecord added{std::string(BodyHeadword(std::span<const std::uint8_t>(upper).subspan(3))),
                        0, static_cast<std::int16_t>(used - split + 1)};
        record.used = static_cast<std::int16_t>(split);
        // Read anew, since the added entry may now be the first of the lower half.
        record.key = std::string(BodyHeadword(std::span<const std::uint8_t>(content).subspan(3)));
        const int oldPage = record.page;
        if (PatternDicDirectory::UsedCount(records) >= records.size())
            throw PatternRefused("the headword directory is full");
        added.page = static_cast<std::int16_t>(work.NewPage());
        ++work.dir_.patternPages;
        content.resize(kPageSize, 0);
        std::copy(content.begin(), content.end(), work.Writable(oldPage));
        std::copy(upper.begin(), upper.end(), work.Page(added.page));
        // The new page is the last by number, but its record goes right behind the old one:
        // splitting page 0 of two gives the order 0, 2, 1. Key order lives in the directory alone.
        // The reference record is not used after this.
        work.InsertRecord(records, k, std::move(added));
    }
    // A refusal while indexing undoes the entry too, through the handler in Add.
    for (const std::string& word : words) work.IndexWord(word, word == entry.midashi ? 1 : 0);
    return entry.id;
}

void PatternDicImage::IndexWord(const std::string& word, std::uint8_t flag) {
    auto& records = dir_.words;
    const long r = LastNotGreater(records, PatternDicDirectory::UsedCount(records), word);
    if (r < 0) return;  // below every bucket: no lookup could reach it
    if (records[r].page < 0) {
        records[r].page = static_cast<std::int16_t>(NewPage());
        ++dir_.wordPages;
        // Written directly, without Writable: a page just made needs no saved copy, as a refusal
        // cuts it off.
        Page(records[r].page)[0] = kWordPage;
        records[r].used = 1;
    }
    const int pageNumber = records[r].page;
    std::vector<std::uint8_t> content(Page(pageNumber), Page(pageNumber) + kPageSize);
    if (records[r].used == 0) {
        std::fill(content.begin(), content.end(), 0);
        content[0] = kWordPage;
        records[r].used = 1;
    }
    content.resize(static_cast<std::size_t>(records[r].used));
    std::size_t at = content.size();
    for (const PageItem& item : PageItems(content, 1)) {
        const std::string_view existing = IndexWordOf(item.body);
        if (existing == word) {
            // item.offset is the place of the length byte, so this sum is the last byte of the
            // entry, its flag: at offset 1 with a body of 6 bytes, byte 7. The flag can rise to 1
            // but is never set back to 0.
            if (flag == 1) Writable(pageNumber)[item.offset + item.body.size()] = 1;
            return;
        }
        if (existing > word) {
            at = item.offset;
            break;
        }
    }
    const std::string entry = EncodeIndexEntry({word, std::string(kElementTag), flag});
    content.insert(content.begin() + static_cast<long>(at), entry.begin(), entry.end());
    content.insert(content.begin() + static_cast<long>(at),
                   static_cast<std::uint8_t>(entry.size()));
    const std::size_t used = content.size();
    if (used <= kPageSize) {
        // The record's key stays, unlike that of a headword page: no word below it gets here, so
        // it remains a lower bound for the page.
        records[r].used = static_cast<std::int16_t>(used);
        content.resize(kPageSize, 0);
        std::copy(content.begin(), content.end(), Writable(pageNumber));
        return;
    }
    const std::size_t split = SplitPoint(content, 1);
    std::vector<std::uint8_t> upper(kPageSize, 0);
    upper[0] = kWordPage;
    std::copy(content.begin() + static_cast<long>(split), content.end(), upper.begin() + 1);
    content.resize(split);
    if (PatternDicDirectory::UsedCount(records) >= records.size())
        throw PatternRefused("the word directory is full");
    // Only the upper half gets a new key. Its first word starts at byte 2, after the kind byte and
    // a single length byte.
    DirRecord added{std::string(IndexWordOf(std::span<const std::uint8_t>(upper).subspan(2))), 0,
                    static_cast<std::int16_t>(used - split + 1)};
    records[r].used = static_cast<std::int16_t>(split);
    added.page = static_cast<std::int16_t>(NewPage());
    ++dir_.wordPages;
    content.resize(kPageSize, 0);
    std::copy(content.begin(), content.end(), Writable(pageNumber));
    std::copy(upper.begin(), upper.end(), Page(added.page));
    InsertRecord(records, static_cast<std::size_t>(r), std::move(added));
}

// Removes one entry and returns false when the headword has none with this ID. The page stays in
// place even when emptied, so page numbers and counts do not change, and the word directory is not
// touched.
bool PatternDicImage::Delete(std::string_view headword, std::int32_t id) {
    const HeadwordRun run = ptn_dir_search(dir_, *this, headword);
    for (std::size_t r = run.first; r < run.first + run.count; ++r) {
        DirRecord& record = dir_.headwords[r];
        if (record.page < 0 || record.used == 0) continue;
        std::uint8_t* page = Page(record.page);
        for (const PageItem& item : PageItems({page, kPageSize}, 2)) {
            const std::string_view word = BodyHeadword(item.body);
            if (word > headword) break;
            if (word != headword || BodyId(item.body) != id) continue;
            const std::size_t size = item.body.size() + 2;
            // The entries behind move down and the freed end is zeroed. Removing a body of 8 bytes
            // at offset 21 moves byte 31 to 21 and takes 10 off the used length.
            std::memmove(page + item.offset, page + item.offset + size,
                         kPageSize - item.offset - size);
            std::memset(page + kPageSize - size, 0, size);
            record.used = static_cast<std::int16_t>(record.used - size);
            // When the first entry goes, the key follows the new first headword. An emptied page,
            // with only its kind byte left, keeps its old key, as an empty one would end the
            // directory there.
            if (item.offset == 1 && record.used > 1)
                record.key = std::string(BodyHeadword({page + 3, kPageSize - 3}));
            // The items still describe the page as it was before the move, so the loop must not go
            // on.
            return true;
        }
    }
    return false;
}

}  // namespace je
