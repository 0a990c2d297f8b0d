/*
 * Keeps keywords as chained hash records in an area held in memory, and the entry ids of a keyword
 * in a block of the postings file. A lookup runs from the hash slot along the next offsets to a
 * record, whose head words give the block's place, its size and its count of ids. Changes are made
 * in the tables and written to the pending pages in the same call, so the two must be kept in
 * step. Open comes first, then Initialise for a new memory or Load for an existing one, before
 * find, Add or the posting methods can work.
 */
#include "je-engine/tm/tm2_keywords.h"

#include <algorithm>
#include <cstring>

#include "je-engine/tm/tm1_memory.h"
#include "je-engine/tm/tm_status.h"

namespace je {

using namespace tm2;

namespace {

constexpr unsigned char kKeywordKey[2] = {0x1D, 0x2B};

std::int32_t header_word(const Header& header, int offset) { return get_be32(&header[offset]); }

}  // namespace

// Adds the two key bytes in turn for direction 1 and takes them off for -1, modulo 256, so the
// length stays the same. With direction 1 the text "ab" (0x61 0x62) becomes 0x7E 0x8D.
std::string tm2_scramble_keyword(const std::string& keyword, int direction) {
    std::string out = keyword;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] =
            static_cast<char>(static_cast<unsigned char>(out[i]) + direction * kKeywordKey[i % 2]);
    return out;
}

void Tm2Keywords::Open(const std::string& memoryPath, TmFile::Mode mode) {
    const int status = mode == TmFile::Mode::Create ? kTmCannotOpenWrite : kTmCannotOpenRead;
    postings_ = TmPendingFile(TmFile(file_name(memoryPath, 3), mode, status));
    keywords_ = TmPendingFile(TmFile(file_name(memoryPath, 4), mode, status));
}

void Tm2Keywords::Initialise(const unsigned char* common) {
    postingsHeader_.fill(0);
    keywordHeader_.fill(0);
    std::memcpy(postingsHeader_.data(), common, kCommonSize);
    std::memcpy(keywordHeader_.data(), common, kCommonSize);
    // Blocks start behind the 256-byte header, so a block offset of 0 in a keyword's head can
    // stand for "no block yet".
    postingsEnd_ = kHeaderSize;
    count_ = 0;
    hash_.assign(kHashSlots, -1);
    area_.clear();
    WritePostingsHeader();
    WriteKeywordHeader();
    // Four 0xFF bytes read back as -1, the mark of an empty slot.
    const std::vector<unsigned char> empty(4 * kHashSlots, 0xFF);
    keywords_.WriteAt(kTableStart, empty.data(), empty.size());
}

void Tm2Keywords::Load(const unsigned char* common) {
    Header postingsHeader, keywordHeader;
    postings_.ReadAt(0, postingsHeader.data(), kHeaderSize);
    keywords_.ReadAt(0, keywordHeader.data(), kHeaderSize);
    for (const Header* header : {&postingsHeader, &keywordHeader})
        if (std::memcmp(header->data(), common, kCommonSize) != 0) throw TmFailure(kTmCorrupt);
    const std::int32_t postingsEnd = header_word(postingsHeader, kPostingsEnd);
    const std::int32_t count = header_word(keywordHeader, kKeywordCount);
    const std::int32_t used = header_word(keywordHeader, kKeywordUsed);
    if (postingsEnd < kHeaderSize || static_cast<std::uint64_t>(postingsEnd) > postings_.size() ||
        count < 0 || used < 0)
        throw TmFailure(kTmCorrupt);
    // The area's size is checked against the file before it is allocated.
    if (kAreaStart + static_cast<std::uint64_t>(used) > keywords_.size())
        throw TmFailure(kTmReadFailed);
    // With an empty area the upper bound is -1, so a slot that points anywhere is refused.
    std::vector<std::int32_t> hash = read_words(keywords_, kTableStart, kHashSlots, -1, used - 1);
    std::vector<unsigned char> area(static_cast<std::size_t>(used));
    keywords_.ReadAt(kAreaStart, area.data(), area.size());

    postingsHeader_ = postingsHeader;
    keywordHeader_ = keywordHeader;
    postingsEnd_ = postingsEnd;
    count_ = count;
    hash_ = std::move(hash);
    area_ = std::move(area);
}

void Tm2Keywords::Close() {
    postings_ = TmPendingFile();
    keywords_ = TmPendingFile();
    postingsEnd_ = kHeaderSize;
    count_ = 0;
    hash_.clear();
    area_.clear();
}

// The bound is strict because at least the closing NUL must follow the 20-byte head: offset 0
// fails in an area of 20 bytes and can pass in one of 21. Looking for that NUL keeps find from
// reading a text past the end of the area.
void Tm2Keywords::Check(std::int32_t keyword) const {
    if (keyword < 0 || static_cast<std::size_t>(keyword) + kKeywordHeadSize >= area_.size() ||
        std::find(area_.begin() + keyword + kKeywordHeadSize, area_.end(), 0) == area_.end())
        throw TmFailure(kTmCorrupt);
}

// Does no range check of its own; an offset taken from a file must pass Check first.
std::int32_t Tm2Keywords::Word(std::int32_t keyword, int offset) const {
    return get_be32(&area_[static_cast<std::size_t>(keyword) + offset]);
}

// Changes the area in memory alone. The keyword file gets the new value with the next WriteHead of
// the same keyword.
void Tm2Keywords::SetWord(std::int32_t keyword, int offset, std::int32_t value) {
    put_be32(&area_[static_cast<std::size_t>(keyword) + offset], value);
}

// Writes the five head words and leaves out the text, which does not change after Add.
void Tm2Keywords::WriteHead(std::int32_t keyword) {
    keywords_.WriteAt(kAreaStart + static_cast<std::uint64_t>(keyword),
                      &area_[static_cast<std::size_t>(keyword)], kKeywordHeadSize);
}

void Tm2Keywords::WritePostingsHeader() {
    put_be32(&postingsHeader_[kPostingsEnd], postingsEnd_);
    postings_.WriteAt(0, postingsHeader_.data(), kHeaderSize);
}

void Tm2Keywords::WriteKeywordHeader() {
    put_be32(&keywordHeader_[kKeywordCount], count_);
    put_be32(&keywordHeader_[kKeywordUsed], static_cast<std::int32_t>(area_.size()));
    keywords_.WriteAt(0, keywordHeader_.data(), kHeaderSize);
}

std::int32_t Tm2Keywords::find(const std::string& scrambled) const {
    // The shortest record is 21 bytes, a head and a NUL, so this is one more than the records the
    // area can hold. An area of 63 bytes gives a limit of 4 steps.
    const std::size_t limit = area_.size() / (kKeywordHeadSize + 1) + 1;
    std::size_t steps = 0;
    for (std::int32_t keyword = hash_[tm1_hash(scrambled)]; keyword != -1;
         keyword = Word(keyword, kKeywordNext)) {
        if (++steps > limit) throw TmFailure(kTmCorrupt);  // a looping chain
        Check(keyword);
        const char* text = reinterpret_cast<const char*>(&area_[keyword + kKeywordHeadSize]);
        if (scrambled == text) return keyword;
    }
    return -1;
}

// Puts a new record at the end of the area and at the front of its hash chain. It does not look
// for an equal keyword, so callers try find first. In an empty area "ab" gets offset 0 and takes
// 23 bytes, which makes 23 the next keyword's offset.
std::int32_t Tm2Keywords::Add(const std::string& scrambled) {
    const std::uint32_t slot = tm1_hash(scrambled);
    const auto keyword = static_cast<std::int32_t>(area_.size());
    // The id is the count before this keyword, and the old slot value becomes the next link. The
    // three zeros mean no block, no size and no postings.
    const std::vector<unsigned char> head = be_words({count_, hash_[slot], 0, 0, 0});
    area_.insert(area_.end(), head.begin(), head.end());
    area_.insert(area_.end(), scrambled.begin(), scrambled.end());
    area_.push_back(0);
    keywords_.WriteAt(kAreaStart + static_cast<std::uint64_t>(keyword), &area_[keyword],
                      area_.size() - keyword);
    hash_[slot] = keyword;
    const std::vector<unsigned char> slotWord = be_words({keyword});
    keywords_.WriteAt(kTableStart + 4ull * slot, slotWord.data(), slotWord.size());
    ++count_;
    WriteKeywordHeader();
    return keyword;
}

std::vector<std::int32_t> Tm2Keywords::Entries(std::int32_t keyword) const {
    const std::int32_t block = Word(keyword, kKeywordBlock);
    const std::int32_t size = Word(keyword, kKeywordBlockSize);
    const std::int32_t count = Word(keyword, kKeywordPostings);
    if (block == 0) {
        if (count != 0) throw TmFailure(kTmCorrupt);
        return {};
    }
    // The size includes the owner word at the start of the block, so 8 bytes hold one id and 16
    // hold three. The size is compared with the room left behind the block, which avoids a sum
    // that could overflow.
    if (block < kHeaderSize || size < 8 || count < 0 || size > postingsEnd_ - block ||
        count > (size - 4) / 4)
        throw TmFailure(kTmCorrupt);
    return read_words(postings_, static_cast<std::uint64_t>(block) + 4,
                      static_cast<std::size_t>(count), INT32_MIN, INT32_MAX);
}

// Appends an id to the keyword's block, making or enlarging the block when needed. The same id is
// not looked for, so a second call lists it twice.
void Tm2Keywords::AddPosting(std::int32_t keyword, std::int32_t entry) {
    const std::int32_t block = Word(keyword, kKeywordBlock);
    std::int32_t size = Word(keyword, kKeywordBlockSize);
    // Entries also checks the block words here, before anything is written from them.
    const auto count = static_cast<std::int32_t>(Entries(keyword).size());
    if (block == 0) {
        const std::vector<unsigned char> words = be_words({keyword, entry});
        postings_.WriteAt(static_cast<std::uint64_t>(postingsEnd_), words.data(), words.size());
        SetWord(keyword, kKeywordBlock, postingsEnd_);
        SetWord(keyword, kKeywordBlockSize, 8);
        SetWord(keyword, kKeywordPostings, 1);
        postingsEnd_ += 8;
        WritePostingsHeader();
        WriteHead(keyword);
        WriteKeywordHeader();
        return;
    }
    // The owner word, the present ids and the new one need 4 * count + 8 bytes. Size 8 with one id
    // is too small for a second (12), but a block that lost an id still has room and skips this
    // step.
    if (size < 4 * count + 8) {
        const std::int32_t following = block + size;
        // The last block can grow in place by one word, since nothing lies behind it.
        if (following >= postingsEnd_) {
            postingsEnd_ += 4;
            size += 4;
        } else {
            // The block behind is carried to the end, and its room joins this one.
            unsigned char owner[4];
            postings_.ReadAt(static_cast<std::uint64_t>(following), owner, 4);
            // The first word of a block names its keyword, the one record whose block offset must
            // change with the move. With blocks of 8 bytes at 256 and 264 and the end at 272,
            // growing the first sends the second to 272, sets the end to 280 and leaves the first
            // with 16 bytes.
            const std::int32_t moved = get_be32(owner);
            Check(moved);
            const std::int32_t movedSize = Word(moved, kKeywordBlockSize);
            if (Word(moved, kKeywordBlock) != following || movedSize < 8 ||
                movedSize > postingsEnd_ - following)
                throw TmFailure(kTmCorrupt);
            std::vector<unsigned char> bytes(static_cast<std::size_t>(movedSize));
            postings_.ReadAt(static_cast<std::uint64_t>(following), bytes.data(), bytes.size());
            postings_.WriteAt(static_cast<std::uint64_t>(postingsEnd_), bytes.data(), bytes.size());
            SetWord(moved, kKeywordBlock, postingsEnd_);
            WriteHead(moved);
            postingsEnd_ += movedSize;
            size += movedSize;
        }
        SetWord(keyword, kKeywordBlockSize, size);
        WritePostingsHeader();
    }
    const std::vector<unsigned char> id = be_words({entry});
    postings_.WriteAt(static_cast<std::uint64_t>(block) + 4 + 4ull * count, id.data(), id.size());
    SetWord(keyword, kKeywordPostings, count + 1);
    WriteHead(keyword);
}

// Takes out the first match and closes the gap, so the order of the other ids holds. The block
// keeps its offset and size even when its last id goes, and AddPosting fills the room later.
void Tm2Keywords::RemovePosting(std::int32_t keyword, std::int32_t entry) {
    std::vector<std::int32_t> ids = Entries(keyword);
    const auto found = std::find(ids.begin(), ids.end(), entry);
    // An id that is not there leaves the block alone (the others stay listed).
    if (found == ids.end()) return;
    ids.erase(found);
    std::vector<unsigned char> raw(4 * ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) put_be32(&raw[4 * i], ids[i]);
    postings_.WriteAt(static_cast<std::uint64_t>(Word(keyword, kKeywordBlock)) + 4, raw.data(),
                      raw.size());
    SetWord(keyword, kKeywordPostings, static_cast<std::int32_t>(ids.size()));
    WriteHead(keyword);
}

// Takes the position and count as given and reads one id at a time behind the owner word. After a
// failed read the ids printed so far stay in the output.
int Tm2Keywords::ListPostings(std::FILE* output, std::int32_t position, std::int32_t count) const {
    std::fputc('\t', output);
    for (std::int32_t i = 0; i < count; ++i) {
        unsigned char id[4];
        try {
            postings_.ReadAt(static_cast<std::uint64_t>(position) + 4 + 4ull * i, id, 4);
        } catch (const TmFailure&) {
            std::fputs(" Read error\n", output);
            return 1;
        }
        std::fprintf(output, "%d ", get_be32(id));
    }
    std::fputc('\n', output);
    return 0;
}

}  // namespace je
