#include "je-engine/tm/tm2_memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "je-engine/base/engine_state.h"
#include "je-engine/base/xproc_lock.h"
#include "je-engine/tm/tm_status.h"

namespace je {

using namespace tm2;

namespace {

constexpr char kMakerLine[] = "ZTPro Japanese-English TM2 Ver.1.0";
static_assert(sizeof kMakerLine - 1 == kMakerLineLength);
constexpr unsigned char kKeywordKey[2] = {0x1D, 0x2B};
constexpr int kInnerFailure = 1;
constexpr char kTaggedKeywordsMessage[] =
    "形態素解析でKW付けされた辞書が指定されましたが、このプログラムでは処理できません。\n";

bool locking() { return engine_state().lockMode != 0; }

std::int32_t word_at(const unsigned char* bytes, int offset) { return get_be32(bytes + offset); }

std::vector<unsigned char> be_words(std::initializer_list<std::int32_t> words) {
    std::vector<unsigned char> bytes(4 * words.size());
    std::size_t at = 0;
    for (std::int32_t word : words) put_be32(&bytes[4 * at++], word);
    return bytes;
}

void append_field(std::vector<unsigned char>& record, Tag tag, const unsigned char* data,
                  std::size_t length) {
    // The field with its tag and length must leave room for the end tag.
    if (record.size() + 3 + length >= static_cast<std::size_t>(kRecordLimit))
        throw TmFailure(kTmRecordTooLong);
    record.push_back(tag);
    record.push_back(static_cast<unsigned char>(length >> 8));
    record.push_back(static_cast<unsigned char>(length));
    record.insert(record.end(), data, data + length);
}

void append_text(std::vector<unsigned char>& record, Tag tag, const std::string& text) {
    append_field(record, tag, reinterpret_cast<const unsigned char*>(text.c_str()),
                 text.size() + 1);
}

// The text of a NUL-ended field.
std::string field_text(const unsigned char* data, std::size_t length) {
    if (length == 0) throw TmFailure(kTmCorrupt);
    const auto* end = std::find(data, data + length, 0);
    return std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(end - data));
}

}  // namespace

std::string tm2_file_name(const std::string& path, int file) {
    return file == 1 ? path : path + std::to_string(file);
}

std::string tm2_scramble_keyword(const std::string& keyword, int direction) {
    std::string out = keyword;
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] =
            static_cast<char>(static_cast<unsigned char>(out[i]) + direction * kKeywordKey[i % 2]);
    return out;
}

void Tm2Memory::setWriteObserver(std::function<void()> observer) {
    observer_ = std::move(observer);
    for (TmPendingFile* file : pendingFiles()) file->file().setWriteObserver(observer_);
}

std::vector<TmPendingFile*> Tm2Memory::pendingFiles() {
    return {&records_, &index_, &postingsFile_, &keywordFile_};
}

std::vector<TmFile*> Tm2Memory::files() {
    std::vector<TmFile*> all;
    for (TmPendingFile* file : pendingFiles()) all.push_back(&file->file());
    return all;
}

void Tm2Memory::open(const std::string& path, bool create, bool readOnly) {
    close();
    if (create && readOnly) throw TmFailure(kTmCannotOpenWrite);
    path_ = path;
    indexPath_ = tm2_file_name(path, 2);
    readOnly_ = readOnly;
    indexHeader_.fill(0);
    std::memcpy(indexHeader_.data(), kSignature, sizeof kSignature);
    std::memcpy(&indexHeader_[16], kByteOrderMark, 4);
    std::memcpy(&indexHeader_[20], kVersionMark, 4);
    std::memcpy(&indexHeader_[kMakerArea], kMakerLine, kMakerLineLength);
    for (int i = kMakerArea + kMakerLineLength + 1; i < kHeaderSize; ++i)
        indexHeader_[i] = static_cast<unsigned char>(std::rand());
    postingsHeader_.fill(0);
    keywordHeader_.fill(0);
    std::memcpy(postingsHeader_.data(), indexHeader_.data(), kCommonSize);
    std::memcpy(keywordHeader_.data(), indexHeader_.data(), kCommonSize);
    entryHash_.assign(kHashSlots, -1);
    keywordHash_.assign(kHashSlots, -1);
    try {
        if (!readOnly) beginLock(create);
        const std::string paths[4] = {path, indexPath_, tm2_file_name(path, 3),
                                      tm2_file_name(path, 4)};
        const std::vector<TmPendingFile*> all = pendingFiles();
        if (create) {
            IndexJournal(indexPath_).discard();  // one left by an earlier memory of this name
            for (int i = 0; i < 4; ++i)
                *all[i] = TmPendingFile(TmFile(paths[i], TmFile::Mode::Create, kTmCannotOpenWrite));
            setWriteObserver(observer_);
            records_.writeAt(0, indexHeader_.data(), kCommonSize);
            writeIndexHeader();
            writePostingsHeader();
            writeKeywordHeader();
            const std::vector<unsigned char> empty(4 * kHashSlots, 0xFF);
            index_.writeAt(kTableStart, empty.data(), empty.size());
            keywordFile_.writeAt(kTableStart, empty.data(), empty.size());
            commit();
            endLock(true);
        } else {
            const auto mode = readOnly ? TmFile::Mode::Read : TmFile::Mode::ReadWrite;
            for (int i = 0; i < 4; ++i)
                *all[i] = TmPendingFile(TmFile(paths[i], mode, kTmCannotOpenRead));
            setWriteObserver(observer_);
            load();
            if (!readOnly) endLock(false);
        }
    } catch (...) {
        if (lockHeld_) {
            try {
                endLock(create);
            } catch (const TmFailure&) {
            }
        }
        close();
        throw;
    }
}

void Tm2Memory::close() {
    if (!indexPath_.empty() && !readOnly_ && locking())
        xproc_lock_record_remove(kLockTranslationMemory, indexPath_);
    for (TmPendingFile* file : pendingFiles()) *file = TmPendingFile();
    entryHash_.clear();
    rows_.clear();
    keywordHash_.clear();
    keywordArea_.clear();
    path_.clear();
    indexPath_.clear();
    systemFlag_ = 0;
    flags_ = kNewFlags;
    recordsEnd_ = kCommonSize;
    entryCount_ = 0;
    freeHead_ = -1;
    postingsEnd_ = kHeaderSize;
    keywordCount_ = 0;
    stamp_ = 0;
    lockHeld_ = false;
    stale_ = false;
}

void Tm2Memory::load() {
    IndexJournal(indexPath_).recover(readOnly_ ? std::vector<TmFile*>{} : files());
    for (TmPendingFile* file : pendingFiles()) file->discard();
    unsigned char common[kCommonSize];
    records_.readAt(0, common, kCommonSize);
    if (std::strcmp(reinterpret_cast<const char*>(common), kSignature) != 0)
        throw TmFailure(kTmNotMemoryFile);
    if (std::memcmp(common + 16, kByteOrderMark, 4) != 0) throw TmFailure(kTmOtherPlatform);
    if (std::memcmp(common + 20, kVersionMark, 4) != 0) throw TmFailure(kTmWrongVersion);

    Header indexHeader, postingsHeader, keywordHeader;
    index_.readAt(0, indexHeader.data(), kHeaderSize);
    postingsFile_.readAt(0, postingsHeader.data(), kHeaderSize);
    keywordFile_.readAt(0, keywordHeader.data(), kHeaderSize);
    for (const Header* header : {&indexHeader, &postingsHeader, &keywordHeader})
        if (std::memcmp(header->data(), common, kCommonSize) != 0) throw TmFailure(kTmCorrupt);

    const std::int32_t entries = word_at(indexHeader.data(), kEntryCount);
    const std::int32_t recordsEnd = word_at(indexHeader.data(), kRecordsEnd);
    const std::int32_t freeHead = word_at(indexHeader.data(), kFreeHead);
    const std::int32_t postingsEnd = word_at(postingsHeader.data(), kPostingsEnd);
    const std::int32_t keywords = word_at(keywordHeader.data(), kKeywordCount);
    const std::int32_t used = word_at(keywordHeader.data(), kKeywordUsed);
    if (entries < 0 || recordsEnd < kCommonSize ||
        static_cast<std::uint64_t>(recordsEnd) > records_.size() || freeHead < -1 ||
        freeHead >= entries || postingsEnd < kHeaderSize ||
        static_cast<std::uint64_t>(postingsEnd) > postingsFile_.size() || keywords < 0 || used < 0)
        throw TmFailure(kTmCorrupt);
    // Sizes are checked against the files before anything is allocated.
    if (kAreaStart + static_cast<std::uint64_t>(kRowSize) * entries > index_.size() ||
        kAreaStart + static_cast<std::uint64_t>(used) > keywordFile_.size())
        throw TmFailure(kTmReadFailed);

    const auto readWords = [](const TmPendingFile& file, std::uint64_t offset, std::size_t count,
                              std::int32_t low, std::int32_t high) {
        std::vector<unsigned char> raw(4 * count);
        file.readAt(offset, raw.data(), raw.size());
        std::vector<std::int32_t> words(count);
        for (std::size_t i = 0; i < count; ++i) {
            words[i] = get_be32(&raw[4 * i]);
            if (words[i] < low || words[i] > high) throw TmFailure(kTmCorrupt);
        }
        return words;
    };
    std::vector<std::int32_t> entryHash =
        readWords(index_, kTableStart, kHashSlots, -1, entries - 1);
    const std::vector<std::int32_t> rawRows =
        readWords(index_, kAreaStart, 3 * static_cast<std::size_t>(entries), -1, INT32_MAX);
    std::vector<Row> rows(entries);
    for (std::int32_t i = 0; i < entries; ++i) {
        rows[i] = {rawRows[3 * i], rawRows[3 * i + 1], rawRows[3 * i + 2]};
        if (rows[i].length < 0 || rows[i].offset < kCommonSize || rows[i].offset > recordsEnd - 8 ||
            rows[i].next >= entries)
            throw TmFailure(kTmCorrupt);
    }
    std::vector<std::int32_t> keywordHash =
        readWords(keywordFile_, kTableStart, kHashSlots, -1, used - 1);
    std::vector<unsigned char> area(static_cast<std::size_t>(used));
    keywordFile_.readAt(kAreaStart, area.data(), area.size());

    indexHeader_ = indexHeader;
    postingsHeader_ = postingsHeader;
    keywordHeader_ = keywordHeader;
    systemFlag_ = word_at(indexHeader.data(), kSystemFlag);
    language_ = word_at(indexHeader.data(), kLanguage);
    flags_ = word_at(indexHeader.data(), kFlags);
    recordsEnd_ = recordsEnd;
    entryCount_ = entries;
    freeHead_ = freeHead;
    entryHash_ = std::move(entryHash);
    rows_ = std::move(rows);
    postingsEnd_ = postingsEnd;
    keywordCount_ = keywords;
    keywordHash_ = std::move(keywordHash);
    keywordArea_ = std::move(area);
    stale_ = false;
}

void Tm2Memory::beginLock(bool write) {
    if (lockHeld_) throw TmFailure(kTmLockFailed);
    if (write && readOnly_) throw TmFailure(kTmSystemMemory);
    const bool locked = !readOnly_ && locking();
    long version = 0;
    if (locked &&
        xproc_lock_versioned(kLockTranslationMemory, indexPath_, write ? 1 : 0, &version) != 0)
        throw TmFailure(kTmLockFailed);
    lockHeld_ = true;
    if (!records_.isOpen()) return;  // opening: the tables are read next
    try {
        // A journal means a writer died inside its commit: finish it first.
        if (stale_ || (!readOnly_ && IndexJournal(indexPath_).exists()) ||
            (locked && stamp_ != 0 && version > stamp_))
            load();
    } catch (const TmFailure&) {
        stale_ = true;
        endLock(write);
        throw TmFailure(kInnerFailure);
    }
    if (locked) stamp_ = version;
}

void Tm2Memory::endLock(bool write) {
    if (!lockHeld_) return;
    lockHeld_ = false;
    long version = 0;
    if (!readOnly_ && locking()) {
        if (xproc_unlock_versioned(kLockTranslationMemory, indexPath_, write ? 1 : 0, &version) !=
            0)
            throw TmFailure(kTmLockFailed);
        if (write || stamp_ == 0) stamp_ = version;
    }
}

void Tm2Memory::commit() {
    std::vector<IndexPatch> patches;
    const std::vector<TmPendingFile*> all = pendingFiles();
    for (int i = 0; i < 4; ++i) all[i]->appendPatches(i, patches);
    if (patches.empty()) return;
    IndexJournal(indexPath_).commit(files(), patches, observer_);
    for (TmPendingFile* file : all) file->settle();
}

void Tm2Memory::abandonChange() {
    for (TmPendingFile* file : pendingFiles()) file->discard();
    stale_ = true;
}

const Tm2Memory::Row& Tm2Memory::row(std::int32_t entry) const {
    if (entry < 0 || entry >= entryCount_) throw TmFailure(kTmCorrupt);
    return rows_[entry];
}

void Tm2Memory::writeIndexHeader() {
    const std::vector<unsigned char> words =
        be_words({systemFlag_, language_, flags_, recordsEnd_, entryCount_, freeHead_});
    std::copy(words.begin(), words.end(), indexHeader_.begin() + kSystemFlag);
    index_.writeAt(0, indexHeader_.data(), kHeaderSize);
}

void Tm2Memory::writePostingsHeader() {
    put_be32(&postingsHeader_[kPostingsEnd], postingsEnd_);
    postingsFile_.writeAt(0, postingsHeader_.data(), kHeaderSize);
}

void Tm2Memory::writeKeywordHeader() {
    put_be32(&keywordHeader_[kKeywordCount], keywordCount_);
    put_be32(&keywordHeader_[kKeywordUsed], static_cast<std::int32_t>(keywordArea_.size()));
    keywordFile_.writeAt(0, keywordHeader_.data(), kHeaderSize);
}

void Tm2Memory::writeHashSlot(std::uint32_t slot) {
    const std::vector<unsigned char> word = be_words({entryHash_[slot]});
    index_.writeAt(kTableStart + 4ull * slot, word.data(), word.size());
}

void Tm2Memory::writeRow(std::int32_t entry) {
    const Row& r = rows_[entry];
    const std::vector<unsigned char> words = be_words({r.length, r.offset, r.next});
    index_.writeAt(kAreaStart + static_cast<std::uint64_t>(kRowSize) * entry, words.data(),
                   words.size());
}

// A system memory's texts are keyed by the maker area of its index header.
void Tm2Memory::scrambleText(std::string& text, int direction) const {
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>(static_cast<unsigned char>(text[i]) +
                                    direction * indexHeader_[kMakerArea + i % kMakerAreaSize]);
}

Tm2Record Tm2Memory::readRecord(std::int32_t entry) const {
    const std::int32_t offset = row(entry).offset;
    unsigned char head[8];
    records_.readAt(static_cast<std::uint64_t>(offset), head, sizeof head);
    Tm2Record record;
    record.slotLength = get_be32(head);
    record.entry = get_be32(head + 4);
    if (record.slotLength < 9 || record.slotLength > kRecordLimit ||
        record.slotLength > recordsEnd_ - offset)
        throw TmFailure(kTmCorrupt);
    std::vector<unsigned char> slot(static_cast<std::size_t>(record.slotLength));
    records_.readAt(static_cast<std::uint64_t>(offset), slot.data(), slot.size());
    bool seen[3] = {false, false, false};
    for (std::size_t pos = 8;;) {
        if (pos >= slot.size()) throw TmFailure(kTmCorrupt);
        const unsigned char tag = slot[pos];
        if (tag == kTagEnd) break;
        if (slot.size() - pos < 3) throw TmFailure(kTmCorrupt);
        const std::size_t length = (slot[pos + 1] << 8) | slot[pos + 2];
        const unsigned char* data = &slot[pos + 3];
        pos += 3;
        if (slot.size() - pos < length) throw TmFailure(kTmCorrupt);
        pos += length;
        if (tag == kTagSource || tag == kTagTarget) {
            std::string text = field_text(data, length);
            if (systemFlag_) {
                // Scrambled bytes may be NUL: the field's length counts.
                text.assign(reinterpret_cast<const char*>(data), length - 1);
                scrambleText(text, -1);
            }
            (tag == kTagSource ? record.pair.source : record.pair.target) = std::move(text);
        } else if (tag == kTagKeywords) {
            if (length < 4) throw TmFailure(kTmCorrupt);
            const std::int32_t count = get_be32(data);
            if (count > 0 && static_cast<std::size_t>(count) > (length - 4) / 4)
                throw TmFailure(kTmCorrupt);
            for (std::int32_t i = 0; i < count; ++i)
                record.keywords.push_back(get_be32(data + 4 + 4 * i));
        }
        if (tag <= kTagKeywords) seen[tag] = true;
    }
    if (!seen[kTagSource] || !seen[kTagTarget] || !seen[kTagKeywords]) throw TmFailure(kTmCorrupt);
    return record;
}

std::optional<Tm2Found> Tm2Memory::findPair(const std::string& source, const std::string* target) {
    if (entryCount_ == 0) return std::nullopt;
    std::int32_t previous = -1;
    std::int32_t steps = 0;
    for (std::int32_t entry = entryHash_[tm1_hash(source)]; entry != -1;
         previous = entry, entry = row(entry).next) {
        if (++steps > entryCount_) throw TmFailure(kTmCorrupt);  // a looping chain
        Tm2Record record = readRecord(entry);
        if (record.pair.source == source && (!target || record.pair.target == *target))
            return Tm2Found{entry, previous, std::move(record.pair)};
    }
    return std::nullopt;
}

// Keywords.

void Tm2Memory::checkKeyword(std::int32_t keyword) const {
    if (keyword < 0 ||
        static_cast<std::size_t>(keyword) + kKeywordHeadSize >= keywordArea_.size() ||
        std::find(keywordArea_.begin() + keyword + kKeywordHeadSize, keywordArea_.end(), 0) ==
            keywordArea_.end())
        throw TmFailure(kTmCorrupt);
}

std::int32_t Tm2Memory::keywordWord(std::int32_t keyword, int word) const {
    return get_be32(&keywordArea_[static_cast<std::size_t>(keyword) + word]);
}

void Tm2Memory::setKeywordWord(std::int32_t keyword, int word, std::int32_t value) {
    put_be32(&keywordArea_[static_cast<std::size_t>(keyword) + word], value);
}

void Tm2Memory::writeKeywordHead(std::int32_t keyword) {
    keywordFile_.writeAt(kAreaStart + static_cast<std::uint64_t>(keyword),
                         &keywordArea_[static_cast<std::size_t>(keyword)], kKeywordHeadSize);
}

std::int32_t Tm2Memory::findKeyword(const std::string& scrambled) const {
    const std::size_t limit = keywordArea_.size() / (kKeywordHeadSize + 1) + 1;
    std::size_t steps = 0;
    for (std::int32_t keyword = keywordHash_[tm1_hash(scrambled)]; keyword != -1;
         keyword = keywordWord(keyword, kKeywordNext)) {
        if (++steps > limit) throw TmFailure(kTmCorrupt);
        checkKeyword(keyword);
        const char* text = reinterpret_cast<const char*>(&keywordArea_[keyword + kKeywordHeadSize]);
        if (scrambled == text) return keyword;
    }
    return -1;
}

std::int32_t Tm2Memory::addKeyword(const std::string& scrambled) {
    const std::uint32_t slot = tm1_hash(scrambled);
    const auto keyword = static_cast<std::int32_t>(keywordArea_.size());
    const std::vector<unsigned char> head = be_words({keywordCount_, keywordHash_[slot], 0, 0, 0});
    keywordArea_.insert(keywordArea_.end(), head.begin(), head.end());
    keywordArea_.insert(keywordArea_.end(), scrambled.begin(), scrambled.end());
    keywordArea_.push_back(0);
    keywordFile_.writeAt(kAreaStart + static_cast<std::uint64_t>(keyword), &keywordArea_[keyword],
                         keywordArea_.size() - keyword);
    keywordHash_[slot] = keyword;
    const std::vector<unsigned char> word = be_words({keyword});
    keywordFile_.writeAt(kTableStart + 4ull * slot, word.data(), word.size());
    ++keywordCount_;
    writeKeywordHeader();
    return keyword;
}

void Tm2Memory::requireOwnKeywords() const {
    if (flags_ & 1) {
        std::fputs(kTaggedKeywordsMessage, stdout);
        throw TmFailure(kInnerFailure);
    }
}

std::vector<std::int32_t> Tm2Memory::sourceKeywords(const std::string& source) {
    requireOwnKeywords();
    std::vector<std::int32_t> found;
    for (const std::string& keyword : tm2_extract_keywords(source, keywordMode())) {
        const std::string scrambled = tm2_scramble_keyword(keyword, 1);
        const std::int32_t offset = findKeyword(scrambled);
        found.push_back(offset >= 0 ? offset : addKeyword(scrambled));
    }
    return found;
}

// Postings.

std::vector<std::int32_t> Tm2Memory::readPostings(std::int32_t keyword) const {
    const std::int32_t block = keywordWord(keyword, kKeywordBlock);
    const std::int32_t size = keywordWord(keyword, kKeywordBlockSize);
    const std::int32_t count = keywordWord(keyword, kKeywordPostings);
    if (block == 0) {
        if (count != 0) throw TmFailure(kTmCorrupt);
        return {};
    }
    if (block < kHeaderSize || size < 8 || count < 0 || size > postingsEnd_ - block ||
        count > (size - 4) / 4)
        throw TmFailure(kTmCorrupt);
    std::vector<unsigned char> raw(4 * static_cast<std::size_t>(count));
    postingsFile_.readAt(static_cast<std::uint64_t>(block) + 4, raw.data(), raw.size());
    std::vector<std::int32_t> entries(count);
    for (std::int32_t i = 0; i < count; ++i) entries[i] = get_be32(&raw[4 * i]);
    return entries;
}

bool Tm2Memory::postings(const std::string& keyword, std::vector<std::int32_t>& entries) const {
    const std::int32_t found = findKeyword(tm2_scramble_keyword(keyword, 1));
    if (found < 0) return false;
    entries = readPostings(found);
    return true;
}

void Tm2Memory::addPosting(std::int32_t keyword, std::int32_t entry) {
    std::int32_t block = keywordWord(keyword, kKeywordBlock);
    std::int32_t size = keywordWord(keyword, kKeywordBlockSize);
    const std::int32_t count = static_cast<std::int32_t>(readPostings(keyword).size());
    if (block == 0) {
        const std::vector<unsigned char> words = be_words({keyword, entry});
        postingsFile_.writeAt(static_cast<std::uint64_t>(postingsEnd_), words.data(), words.size());
        setKeywordWord(keyword, kKeywordBlock, postingsEnd_);
        setKeywordWord(keyword, kKeywordBlockSize, 8);
        setKeywordWord(keyword, kKeywordPostings, 1);
        postingsEnd_ += 8;
        writePostingsHeader();
        writeKeywordHead(keyword);
        writeKeywordHeader();
        return;
    }
    if (size < 4 * count + 8) {
        const std::int32_t following = block + size;
        if (following >= postingsEnd_) {
            postingsEnd_ += 4;
            size += 4;
        } else {
            // The block behind is carried to the end, and its room joins this one.
            unsigned char owner[4];
            postingsFile_.readAt(static_cast<std::uint64_t>(following), owner, 4);
            const std::int32_t moved = get_be32(owner);
            checkKeyword(moved);
            const std::int32_t movedSize = keywordWord(moved, kKeywordBlockSize);
            if (keywordWord(moved, kKeywordBlock) != following || movedSize < 8 ||
                movedSize > postingsEnd_ - following)
                throw TmFailure(kTmCorrupt);
            std::vector<unsigned char> bytes(static_cast<std::size_t>(movedSize));
            postingsFile_.readAt(static_cast<std::uint64_t>(following), bytes.data(), bytes.size());
            postingsFile_.writeAt(static_cast<std::uint64_t>(postingsEnd_), bytes.data(),
                                  bytes.size());
            setKeywordWord(moved, kKeywordBlock, postingsEnd_);
            writeKeywordHead(moved);
            postingsEnd_ += movedSize;
            size += movedSize;
        }
        setKeywordWord(keyword, kKeywordBlockSize, size);
        writePostingsHeader();
    }
    const std::vector<unsigned char> word = be_words({entry});
    postingsFile_.writeAt(static_cast<std::uint64_t>(block) + 4 + 4ull * count, word.data(), 4);
    setKeywordWord(keyword, kKeywordPostings, count + 1);
    writeKeywordHead(keyword);
}

void Tm2Memory::removePosting(std::int32_t keyword, std::int32_t entry) {
    std::vector<std::int32_t> entries = readPostings(keyword);
    const auto found = std::find(entries.begin(), entries.end(), entry);
    // An id that is not there leaves the block alone (the others stay listed).
    if (found == entries.end()) return;
    entries.erase(found);
    const std::int32_t block = keywordWord(keyword, kKeywordBlock);
    std::vector<unsigned char> raw(4 * entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) put_be32(&raw[4 * i], entries[i]);
    postingsFile_.writeAt(static_cast<std::uint64_t>(block) + 4, raw.data(), raw.size());
    setKeywordWord(keyword, kKeywordPostings, static_cast<std::int32_t>(entries.size()));
    writeKeywordHead(keyword);
}

// Pairs.

std::int32_t Tm2Memory::takeFreeSlot(std::int32_t length) {
    std::int32_t best = -1, bestPrevious = -1;
    std::int32_t steps = 0;
    for (std::int32_t entry = freeHead_, previous = -1; entry != -1;
         previous = entry, entry = row(entry).next) {
        if (++steps > entryCount_ || row(entry).next == entry) throw TmFailure(kInnerFailure);
        const std::int32_t slot = row(entry).length;
        if (slot < length) continue;
        const bool fits = slot - length < kReuseSlack;
        if (fits || best == -1 || slot < rows_[best].length) {
            best = entry;
            bestPrevious = previous;
        }
        if (fits) break;
    }
    if (best == -1) return -1;
    if (bestPrevious == -1) {
        freeHead_ = rows_[best].next;
    } else {
        rows_[bestPrevious].next = rows_[best].next;
        writeRow(bestPrevious);
    }
    return best;
}

void Tm2Memory::addPair(const TmPair& pair) {
    const std::vector<std::int32_t> keywords = sourceKeywords(pair.source);
    std::vector<unsigned char> record(8, 0);
    std::string source = pair.source, target = pair.target;
    if (systemFlag_) {
        scrambleText(source, 1);
        scrambleText(target, 1);
    }
    append_text(record, kTagSource, source);
    append_text(record, kTagTarget, target);
    std::vector<unsigned char> list = be_words({static_cast<std::int32_t>(keywords.size())});
    for (std::int32_t keyword : keywords) {
        const std::vector<unsigned char> word = be_words({keyword});
        list.insert(list.end(), word.begin(), word.end());
    }
    append_field(record, kTagKeywords, list.data(), list.size());
    record.push_back(kTagEnd);
    const auto length = static_cast<std::int32_t>(record.size());

    std::int32_t entry = takeFreeSlot(length);
    if (entry >= 0) {
        put_be32(record.data(), rows_[entry].length);  // the slot keeps its size
    } else {
        entry = entryCount_;
        rows_.push_back({0, recordsEnd_, -1});
        ++entryCount_;
        recordsEnd_ += length;
        put_be32(record.data(), length);
    }
    put_be32(record.data() + 4, entry);
    Row& r = rows_[entry];
    records_.writeAt(static_cast<std::uint64_t>(r.offset), record.data(), record.size());
    const std::uint32_t slot = tm1_hash(pair.source);
    r.length = static_cast<std::int32_t>(pair.source.size());
    r.next = entryHash_[slot];
    entryHash_[slot] = entry;
    writeHashSlot(slot);
    writeRow(entry);
    writeIndexHeader();
    for (std::int32_t keyword : keywords) addPosting(keyword, entry);
}

bool Tm2Memory::unlinkPair(const TmPair& pair) {
    const std::optional<Tm2Found> found = findPair(pair.source, &pair.target);
    if (!found) return false;
    const std::int32_t entry = found->entry;
    const Tm2Record record = readRecord(entry);
    if (record.entry != entry) return false;
    const std::vector<unsigned char> gone = be_words({-1});
    records_.writeAt(static_cast<std::uint64_t>(rows_[entry].offset) + 4, gone.data(), 4);
    for (std::int32_t keyword : record.keywords) {
        checkKeyword(keyword);
        removePosting(keyword, entry);
    }
    const std::uint32_t slot = tm1_hash(pair.source);
    if (found->previous == -1) {
        entryHash_[slot] = rows_[entry].next;
        writeHashSlot(slot);
    } else {
        rows_[found->previous].next = rows_[entry].next;
        writeRow(found->previous);
    }
    rows_[entry].length = record.slotLength;
    rows_[entry].next = freeHead_;
    freeHead_ = entry;
    writeRow(entry);
    writeIndexHeader();
    return true;
}

int Tm2Memory::listPostings(std::FILE* output, std::int32_t position, std::int32_t count) const {
    std::fputc('\t', output);
    for (std::int32_t i = 0; i < count; ++i) {
        unsigned char word[4];
        try {
            postingsFile_.readAt(static_cast<std::uint64_t>(position) + 4 + 4ull * i, word, 4);
        } catch (const TmFailure&) {
            std::fputs(" Read error\n", output);
            return 1;
        }
        std::fprintf(output, "%d ", get_be32(word));
    }
    std::fputc('\n', output);
    return 0;
}

void Tm2Memory::listFreeChain(std::FILE* output) const {
    std::fputs("=== del chain ===\n", output);
    std::int32_t steps = 0;
    for (std::int32_t entry = freeHead_; entry != -1 && steps++ < entryCount_;
         entry = rows_[entry].next) {
        std::fprintf(output, "[%d] size=0x%x, position=0x%x\n", entry,
                     static_cast<unsigned>(rows_[entry].length),
                     static_cast<unsigned>(rows_[entry].offset));
    }
}

// Locked operations.

void Tm2Memory::add(const TmPair& pair) {
    underLock(true, [&] { addPair(pair); });
}

bool Tm2Memory::remove(const TmPair& pair) {
    return underLock(true, [&] { return unlinkPair(pair); });
}

bool Tm2Memory::replace(const std::string& source, const std::string& oldTarget,
                        const std::string& newTarget) {
    return underLock(true, [&] {
        if (!unlinkPair({source, oldTarget})) return false;
        addPair({source, newTarget});
        return true;
    });
}

std::optional<TmPair> Tm2Memory::lookup(const std::string& source, const std::string* target) {
    return underLock(false, [&]() -> std::optional<TmPair> {
        if (std::optional<Tm2Found> found = findPair(source, target)) return found->stored;
        return std::nullopt;
    });
}

std::optional<TmPair> Tm2Memory::find(bool inTarget, const std::string& text,
                                      std::int32_t& cursor) {
    return underLock(false, [&]() -> std::optional<TmPair> {
        for (cursor = std::max<std::int32_t>(cursor, 0); cursor < entryCount_; ++cursor) {
            Tm2Record record = readRecord(cursor);
            if (!tm_contains(inTarget ? record.pair.target : record.pair.source, text)) continue;
            if (findPair(record.pair.source, &record.pair.target)) return std::move(record.pair);
        }
        return std::nullopt;
    });
}

void Tm2Memory::dump(std::FILE* output, bool csv, bool shiftJis, int& count) {
    underLock(false, [&] {
        for (std::int32_t entry = 0; entry < entryCount_; ++entry) {
            const Tm2Record record = readRecord(entry);
            if (record.entry == -1) continue;
            tm_write_dump_pair(output, record.pair, csv, shiftJis);
            ++count;
        }
    });
}

namespace {

// The similar search and the incremental scan over an open memory.
class Tm2SimilarSource : public TmSimilarSource {
  public:
    explicit Tm2SimilarSource(Tm2Memory& memory) : memory_(memory) {}
    std::int32_t entryCount() override { return memory_.entryCount(); }
    bool postings(const std::string& keyword, std::vector<std::int32_t>& entries) override {
        return memory_.postings(keyword, entries);
    }
    std::size_t sourceLength(std::int32_t entry) override {
        return static_cast<std::size_t>(memory_.sourceLength(entry));
    }
    TmPair record(std::int32_t entry) override { return memory_.readRecord(entry).pair; }
    bool holds(const TmPair& pair) override {
        return memory_.findPair(pair.source, &pair.target).has_value();
    }

  private:
    Tm2Memory& memory_;
};

}  // namespace

std::vector<TmSimilarResult> Tm2Memory::similar(const std::string& query,
                                                TmSimilarOptions options) {
    return underLock(false, [&] {
        requireOwnKeywords();
        options.keywordMode = keywordMode();
        Tm2SimilarSource source(*this);
        return tm_similar_search(source, query, options);
    });
}

TmScanResult Tm2Memory::scan(const std::string& query, int threshold, std::int32_t position) {
    return underLock(false, [&] {
        Tm2SimilarSource source(*this);
        return tm_incremental_scan(source, query, threshold, position);
    });
}

// Status-code boundary.

int tm2_create_file(const std::string& path) {
    Tm2Memory memory;
    return tm2_open(memory, path, 1, 0);
}

int tm2_open(Tm2Memory& memory, const std::string& path, int create, int readOnly) {
    return tm_guarded([&] { memory.open(path, create != 0, readOnly != 0); });
}

int tm2_add(Tm2Memory& memory, const TmPair& pair) {
    return tm_guarded([&] { memory.add(pair); });
}

int tm2_delete(Tm2Memory& memory, const TmPair& pair, int& deleted) {
    deleted = 0;
    return tm_guarded([&] { deleted = memory.remove(pair) ? 1 : 0; });
}

int tm2_replace(Tm2Memory& memory, const std::string& source, const std::string& oldTarget,
                const std::string& newTarget, int& replaced) {
    replaced = 0;
    return tm_guarded([&] { replaced = memory.replace(source, oldTarget, newTarget) ? 1 : 0; });
}

int tm2_lookup(Tm2Memory& memory, const std::string& source, const std::string* target, int& found,
               std::string& sourceOut, std::size_t sourceSize, std::string& targetOut,
               std::size_t targetSize) {
    found = 0;
    return tm_guarded([&] {
        const std::optional<TmPair> hit = memory.lookup(source, target);
        if (!hit) return;
        if (hit->source.size() >= sourceSize || hit->target.size() >= targetSize)
            throw TmFailure(kTmBufferTooSmall);
        sourceOut = hit->source;
        targetOut = hit->target;
        found = 1;
    });
}

int tm2_find_text(Tm2Memory& memory, int inTarget, const std::string& text, std::int32_t& position,
                  int& found, std::string& sourceOut, std::string& targetOut) {
    found = 0;
    return tm_guarded([&] {
        if (const std::optional<TmPair> hit = memory.find(inTarget != 0, text, position)) {
            sourceOut = hit->source;
            targetOut = hit->target;
            found = 1;
        }
    });
}

int tm2_dump(const std::string& path, std::FILE* output, int csv, int shiftJis, int& count) {
    count = 0;
    Tm2Memory memory;
    if (tm2_open(memory, path, 0, 0) != 0) return tm_status_set(kInnerFailure);
    return tm_guarded([&] { memory.dump(output, csv != 0, shiftJis != 0, count); });
}

}  // namespace je
