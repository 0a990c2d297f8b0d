/*
 * Manages a translation memory of source and target pairs spread over four files: records, index,
 * postings and keywords. A pair is found through the hash of its plain source text, the chain of
 * rows behind that slot and the record each row points to. Changes go to the tables in memory and
 * to pending pages, and Commit passes those pages through the index journal as one set. BeginLock
 * reloads the tables when they are stale, when a journal is left or when another process has
 * raised the version. The public operations run their work through UnderLock, and the tm2_
 * functions at the end turn them into status codes.
 */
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
constexpr int kInnerFailure = 1;
constexpr char kTaggedKeywordsMessage[] =
    "形態素解析でKW付けされた辞書が指定されましたが、このプログラムでは処理できません。\n";

bool locking() { return engine_state().lockMode != 0; }

std::int32_t word_at(const unsigned char* bytes, int offset) { return get_be32(bytes + offset); }

// The length is stored in 16 bits, high byte first, and the record limit keeps it far below what
// they can hold. Behind the 8-byte head a first field may have 4988 data bytes: 8 + 3 + 4988 is
// 4999, and the end tag makes it 5000, the longest slot ReadRecord accepts.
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

// The stored length counts the closing NUL, so an empty text is a field of one byte.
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

// Passes the observer to the files open now and keeps a copy, because Open replaces the file
// objects and has to pass it on again.
void Tm2Memory::SetWriteObserver(std::function<void()> observer) {
    observer_ = std::move(observer);
    for (TmPendingFile* file : PendingFiles()) file->File().SetWriteObserver(observer_);
}

// The order is part of the journal's data: Commit numbers the patches by position in this list,
// and Files must give the same order for commit and recovery.
std::vector<TmPendingFile*> Tm2Memory::PendingFiles() {
    return {&records_, &index_, &keywords_.PostingsFile(), &keywords_.KeywordFile()};
}

std::vector<TmFile*> Tm2Memory::Files() {
    std::vector<TmFile*> all;
    for (TmPendingFile* file : PendingFiles()) all.push_back(&file->File());
    return all;
}

// Closes what was open, then takes the lock before it touches a file. A read-only open takes no
// cross-process lock. If a step fails, the lock is released, the object goes back to its closed
// state and the first error is thrown on.
void Tm2Memory::Open(const std::string& path, bool create, bool readOnly) {
    Close();
    if (create && readOnly) throw TmFailure(kTmCannotOpenWrite);
    path_ = path;
    indexPath_ = file_name(path, 2);
    readOnly_ = readOnly;
    indexHeader_.fill(0);
    std::memcpy(indexHeader_.data(), kSignature, sizeof kSignature);
    std::memcpy(&indexHeader_[16], kByteOrderMark, 4);
    std::memcpy(&indexHeader_[20], kVersionMark, 4);
    std::memcpy(&indexHeader_[kMakerArea], kMakerLine, kMakerLineLength);
    // The byte behind the maker line stays 0 and the rest is filled with random values.
    // ScrambleText takes this area as its key, so it must not change once texts have been stored
    // with it.
    for (int i = kMakerArea + kMakerLineLength + 1; i < kHeaderSize; ++i)
        indexHeader_[i] = static_cast<unsigned char>(std::rand());
    entryHash_.assign(kHashSlots, -1);
    try {
        if (!readOnly) BeginLock(create);
        const auto mode = create     ? TmFile::Mode::Create
                          : readOnly ? TmFile::Mode::Read
                                     : TmFile::Mode::ReadWrite;
        const int status = create ? kTmCannotOpenWrite : kTmCannotOpenRead;
        if (create) IndexJournal(indexPath_).Discard();  // one left by an earlier memory
        records_ = TmPendingFile(TmFile(path, mode, status));
        index_ = TmPendingFile(TmFile(indexPath_, mode, status));
        keywords_.Open(path, mode);
        // The files were just made anew and do not know the observer yet.
        SetWriteObserver(observer_);
        if (create) {
            records_.WriteAt(0, indexHeader_.data(), kCommonSize);
            WriteIndexHeader();
            const std::vector<unsigned char> empty(4 * kHashSlots, 0xFF);
            index_.WriteAt(kTableStart, empty.data(), empty.size());
            keywords_.Initialise(indexHeader_.data());
            Commit();
            EndLock(true);
        } else {
            // Load replaces the header and hash table prepared above with those of the files.
            Load();
            if (!readOnly) EndLock(false);
        }
    } catch (...) {
        if (lockHeld_) {
            try {
                // A failure to unlock is dropped here, so that the caller gets the error that
                // stopped the open.
                EndLock(create);
            } catch (const TmFailure&) {
            }
        }
        Close();
        throw;
    }
}

void Tm2Memory::Close() {
    // Must run before indexPath_ is cleared, as the path names the lock record.
    if (!indexPath_.empty() && !readOnly_ && locking())
        xproc_lock_record_remove(kLockTranslationMemory, indexPath_);
    records_ = TmPendingFile();
    index_ = TmPendingFile();
    keywords_.Close();
    entryHash_.clear();
    rows_.clear();
    path_.clear();
    indexPath_.clear();
    systemFlag_ = 0;
    flags_ = kNewFlags;
    // An empty memory's records begin right behind the 24 common bytes, and -1 means that no slot
    // is free.
    recordsEnd_ = kCommonSize;
    entryCount_ = 0;
    freeHead_ = -1;
    stamp_ = 0;
    lockHeld_ = false;
    stale_ = false;
}

// Reads and checks the files into local tables and takes them over at the end, so a failure on the
// way leaves the members as they were.
void Tm2Memory::Load() {
    // Recovery has to come before the first read, since it may change the files. A read-only
    // memory passes no files to it.
    IndexJournal(indexPath_).Recover(readOnly_ ? std::vector<TmFile*>{} : Files());
    // Pages still pending belong to the old state and would hide what is in the files now.
    for (TmPendingFile* file : PendingFiles()) file->Discard();
    unsigned char common[kCommonSize];
    records_.ReadAt(0, common, kCommonSize);
    if (std::strcmp(reinterpret_cast<const char*>(common), kSignature) != 0)
        throw TmFailure(kTmNotMemoryFile);
    if (std::memcmp(common + 16, kByteOrderMark, 4) != 0) throw TmFailure(kTmOtherPlatform);
    if (std::memcmp(common + 20, kVersionMark, 4) != 0) throw TmFailure(kTmWrongVersion);

    Header indexHeader;
    index_.ReadAt(0, indexHeader.data(), kHeaderSize);
    if (std::memcmp(indexHeader.data(), common, kCommonSize) != 0) throw TmFailure(kTmCorrupt);

    const std::int32_t entries = word_at(indexHeader.data(), kEntryCount);
    const std::int32_t recordsEnd = word_at(indexHeader.data(), kRecordsEnd);
    const std::int32_t freeHead = word_at(indexHeader.data(), kFreeHead);
    if (entries < 0 || recordsEnd < kCommonSize ||
        static_cast<std::uint64_t>(recordsEnd) > records_.size() || freeHead < -1 ||
        freeHead >= entries)
        throw TmFailure(kTmCorrupt);
    // The rows' size is checked against the file before they are allocated.
    if (kAreaStart + static_cast<std::uint64_t>(kRowSize) * entries > index_.size())
        throw TmFailure(kTmReadFailed);

    // In a memory without entries the upper bound is -1, so every slot must be empty.
    std::vector<std::int32_t> entryHash =
        read_words(index_, kTableStart, kHashSlots, -1, entries - 1);
    const std::vector<std::int32_t> rawRows =
        read_words(index_, kAreaStart, 3 * static_cast<std::size_t>(entries), -1, INT32_MAX);
    std::vector<Row> rows(entries);
    for (std::int32_t i = 0; i < entries; ++i) {
        rows[i] = {rawRows[3 * i], rawRows[3 * i + 1], rawRows[3 * i + 2]};
        // A record starts with an 8-byte head, so its offset must lie at least 8 before the end.
        // The next link may be -1 or an entry below the count, which lets later code use it as an
        // index.
        if (rows[i].length < 0 || rows[i].offset < kCommonSize || rows[i].offset > recordsEnd - 8 ||
            rows[i].next >= entries)
            throw TmFailure(kTmCorrupt);
    }
    // Comes last of the steps that can fail, because it changes the keyword tables; the rest of
    // the tables follow below and the two sides stay matched.
    keywords_.Load(common);

    indexHeader_ = indexHeader;
    systemFlag_ = word_at(indexHeader.data(), kSystemFlag);
    language_ = word_at(indexHeader.data(), kLanguage);
    flags_ = word_at(indexHeader.data(), kFlags);
    recordsEnd_ = recordsEnd;
    entryCount_ = entries;
    freeHead_ = freeHead;
    entryHash_ = std::move(entryHash);
    rows_ = std::move(rows);
    stale_ = false;
}

// Takes the lock and makes sure that the tables match the files. A lock already held by this
// object is refused, so operations cannot be nested.
void Tm2Memory::BeginLock(bool write) {
    if (lockHeld_) throw TmFailure(kTmLockFailed);
    if (write && readOnly_) throw TmFailure(kTmSystemMemory);
    const bool locked = !readOnly_ && locking();
    long version = 0;
    if (locked &&
        xproc_lock_versioned(kLockTranslationMemory, indexPath_, write ? 1 : 0, &version) != 0)
        throw TmFailure(kTmLockFailed);
    lockHeld_ = true;
    if (!records_.IsOpen()) return;  // opening: the tables are read next
    try {
        // A journal means a writer died inside its commit: finish it first.
        if (stale_ || (!readOnly_ && IndexJournal(indexPath_).Exists()) ||
            (locked && stamp_ != 0 && version > stamp_))
            Load();
    } catch (const TmFailure&) {
        // Keeps the memory marked, so the next lock tries to load again instead of using old
        // tables.
        stale_ = true;
        EndLock(write);
        throw TmFailure(kInnerFailure);
    }
    if (locked) stamp_ = version;
}

// Does nothing without a lock. The flag is cleared before the unlock call, so a failing unlock is
// not tried again by the error path in Open.
void Tm2Memory::EndLock(bool write) {
    if (!lockHeld_) return;
    lockHeld_ = false;
    long version = 0;
    if (!readOnly_ && locking()) {
        if (xproc_unlock_versioned(kLockTranslationMemory, indexPath_, write ? 1 : 0, &version) !=
            0)
            throw TmFailure(kTmLockFailed);
        // After a write the stamp takes the version returned here, so that the next BeginLock does
        // not take this object's own change for another's. A read does so just when there is no
        // stamp yet.
        if (write || stamp_ == 0) stamp_ = version;
    }
}

// Collects the pending changes of the four files and hands them to the journal together. Without
// patches no journal is made. The pages are settled after the journal's commit has returned, so a
// failure leaves them pending.
void Tm2Memory::Commit() {
    std::vector<IndexPatch> patches;
    const std::vector<TmPendingFile*> all = PendingFiles();
    for (int i = 0; i < 4; ++i) all[i]->AppendPatches(i, patches);
    if (patches.empty()) return;
    IndexJournal(indexPath_).Commit(Files(), patches, observer_);
    for (TmPendingFile* file : all) file->Settle();
}

// Dropping the pages does not undo the tables, which were changed along with them; the mark makes
// the next BeginLock read them again.
void Tm2Memory::AbandonChange() {
    for (TmPendingFile* file : PendingFiles()) file->Discard();
    stale_ = true;
}

// Checked access for numbers that come from links, postings or callers. An entry outside the table
// counts as a corrupt memory.
const Tm2Memory::Row& Tm2Memory::row(std::int32_t entry) const {
    if (entry < 0 || entry >= entryCount_) throw TmFailure(kTmCorrupt);
    return rows_[entry];
}

// The six words lie side by side from offset 24 to 47, so their order here must follow the header
// offsets.
void Tm2Memory::WriteIndexHeader() {
    const std::vector<unsigned char> words =
        be_words({systemFlag_, language_, flags_, recordsEnd_, entryCount_, freeHead_});
    std::copy(words.begin(), words.end(), indexHeader_.begin() + kSystemFlag);
    index_.WriteAt(0, indexHeader_.data(), kHeaderSize);
}

void Tm2Memory::WriteHashSlot(std::uint32_t slot) {
    const std::vector<unsigned char> word = be_words({entryHash_[slot]});
    index_.WriteAt(kTableStart + 4ull * slot, word.data(), word.size());
}

// Entry 2 goes to 32292 + 2 * 12 = 32316. For a pair in use the length is that of its source text,
// for a free row it is the size of the slot.
void Tm2Memory::WriteRow(std::int32_t entry) {
    const Row& r = rows_[entry];
    const std::vector<unsigned char> words = be_words({r.length, r.offset, r.next});
    index_.WriteAt(kAreaStart + static_cast<std::uint64_t>(kRowSize) * entry, words.data(),
                   words.size());
}

// A system memory's texts are keyed by the maker area of its index header.
void Tm2Memory::ScrambleText(std::string& text, int direction) const {
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>(static_cast<unsigned char>(text[i]) +
                                    direction * indexHeader_[kMakerArea + i % kMakerAreaSize]);
}

// Reads the head for the slot's length, then the whole slot, and walks the tagged fields up to the
// end tag. Source, target and keywords must be there; fields with other tags are stepped over by
// their length. A removed record can still be read, with -1 as its entry.
Tm2Record Tm2Memory::ReadRecord(std::int32_t entry) const {
    const std::int32_t offset = row(entry).offset;
    unsigned char head[8];
    records_.ReadAt(static_cast<std::uint64_t>(offset), head, sizeof head);
    Tm2Record record;
    record.slotLength = get_be32(head);
    record.entry = get_be32(head + 4);
    // The shortest slot is the 8-byte head with an end tag.
    if (record.slotLength < 9 || record.slotLength > kRecordLimit ||
        record.slotLength > recordsEnd_ - offset)
        throw TmFailure(kTmCorrupt);
    std::vector<unsigned char> slot(static_cast<std::size_t>(record.slotLength));
    records_.ReadAt(static_cast<std::uint64_t>(offset), slot.data(), slot.size());
    bool seen[3] = {false, false, false};
    for (std::size_t pos = 8;;) {
        if (pos >= slot.size()) throw TmFailure(kTmCorrupt);
        const unsigned char tag = slot[pos];
        // A reused slot may be longer than its record, so bytes can follow the end tag; they are
        // not looked at.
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
                ScrambleText(text, -1);
            }
            (tag == kTagSource ? record.pair.source : record.pair.target) = std::move(text);
        } else if (tag == kTagKeywords) {
            if (length < 4) throw TmFailure(kTmCorrupt);
            const std::int32_t count = get_be32(data);
            // Dividing the room by 4 avoids a product that could overflow. A field of 16 bytes
            // holds the count and up to three keywords; a count of zero or less gives none.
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

// Follows the chain of the source's hash slot and compares the stored texts, because different
// sources can share a slot. Without a target the first equal source wins, which is the pair added
// last. The entry before it is returned too, for UnlinkPair to mend the chain; -1 means the slot
// itself points to the hit.
std::optional<Tm2Found> Tm2Memory::FindPair(const std::string& source, const std::string* target) {
    if (entryCount_ == 0) return std::nullopt;
    std::int32_t previous = -1;
    std::int32_t steps = 0;
    for (std::int32_t entry = entryHash_[tm1_hash(source)]; entry != -1;
         previous = entry, entry = row(entry).next) {
        if (++steps > entryCount_) throw TmFailure(kTmCorrupt);  // a looping chain
        Tm2Record record = ReadRecord(entry);
        if (record.pair.source == source && (!target || record.pair.target == *target))
            return Tm2Found{entry, previous, std::move(record.pair)};
    }
    return std::nullopt;
}

// Keywords.

void Tm2Memory::RequireOwnKeywords() const {
    // The lowest flag bit marks keywords made by other means than tm2_extract_keywords, which this
    // code cannot extend or search.
    if (flags_ & 1) {
        std::fputs(kTaggedKeywordsMessage, stdout);
        throw TmFailure(kInnerFailure);
    }
}

// Gives the keyword offsets in the order of extraction and adds those not yet stored, so it
// changes the keyword file and belongs under a write lock.
std::vector<std::int32_t> Tm2Memory::SourceKeywords(const std::string& source) {
    RequireOwnKeywords();
    std::vector<std::int32_t> found;
    for (const std::string& keyword : tm2_extract_keywords(source, KeywordMode())) {
        const std::string scrambled = tm2_scramble_keyword(keyword, 1);
        const std::int32_t offset = keywords_.find(scrambled);
        found.push_back(offset >= 0 ? offset : keywords_.Add(scrambled));
    }
    return found;
}

// An unknown keyword returns false and leaves the list as it was; a known one without entries
// returns true and an empty list.
bool Tm2Memory::Postings(const std::string& keyword, std::vector<std::int32_t>& entries) const {
    const std::int32_t found = keywords_.find(tm2_scramble_keyword(keyword, 1));
    if (found < 0) return false;
    entries = keywords_.Entries(found);
    return true;
}

// Pairs.

std::int32_t Tm2Memory::TakeFreeSlot(std::int32_t length) {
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
        // Changes the head in memory alone; AddPair writes it with the index header.
        freeHead_ = rows_[best].next;
    } else {
        rows_[bestPrevious].next = rows_[best].next;
        WriteRow(bestPrevious);
    }
    return best;
}

// Builds the complete record, finds a place for it, then links the row and adds the postings.
// Equal pairs are not looked for, so a pair added twice is stored twice.
void Tm2Memory::AddPair(const TmPair& pair) {
    const std::vector<std::int32_t> keywords = SourceKeywords(pair.source);
    // Leaves room for the slot length and the entry number, which are known once a slot has been
    // chosen.
    std::vector<unsigned char> record(8, 0);
    std::string source = pair.source, target = pair.target;
    if (systemFlag_) {
        ScrambleText(source, 1);
        ScrambleText(target, 1);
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

    std::int32_t entry = TakeFreeSlot(length);
    if (entry >= 0) {
        // Must be read before the row's length is replaced by the source length below.
        put_be32(record.data(), rows_[entry].length);  // the slot keeps its size
    } else {
        entry = entryCount_;
        // A new record goes to the end of the records, and the end moves on by its length.
        rows_.push_back({0, recordsEnd_, -1});
        ++entryCount_;
        recordsEnd_ += length;
        put_be32(record.data(), length);
    }
    put_be32(record.data() + 4, entry);
    Row& r = rows_[entry];
    records_.WriteAt(static_cast<std::uint64_t>(r.offset), record.data(), record.size());
    // The hash and the row's length use the plain source, as FindPair does, not the scrambled
    // copy.
    const std::uint32_t slot = tm1_hash(pair.source);
    r.length = static_cast<std::int32_t>(pair.source.size());
    // The new row goes to the front of its chain, so the old first entry has to be saved here
    // before the slot is changed.
    r.next = entryHash_[slot];
    entryHash_[slot] = entry;
    WriteHashSlot(slot);
    WriteRow(entry);
    WriteIndexHeader();
    for (std::int32_t keyword : keywords) keywords_.AddPosting(keyword, entry);
}

// Takes a pair out of the postings and its hash chain and puts its row on the free chain. Returns
// false if the pair is not found. Of several equal pairs one is removed, the last added.
bool Tm2Memory::UnlinkPair(const TmPair& pair) {
    const std::optional<Tm2Found> found = FindPair(pair.source, &pair.target);
    if (!found) return false;
    const std::int32_t entry = found->entry;
    // Read again because the search returns the texts, while the keywords and the slot length are
    // needed here.
    const Tm2Record record = ReadRecord(entry);
    if (record.entry != entry) return false;
    const std::vector<unsigned char> gone = be_words({-1});
    records_.WriteAt(static_cast<std::uint64_t>(rows_[entry].offset) + 4, gone.data(), 4);
    // The ids are removed from the record's own list, without extracting keywords from the source
    // again.
    for (std::int32_t keyword : record.keywords) {
        keywords_.Check(keyword);
        keywords_.RemovePosting(keyword, entry);
    }
    const std::uint32_t slot = tm1_hash(pair.source);
    // The chain must be mended first, as the row's next link is turned into a free link below.
    if (found->previous == -1) {
        entryHash_[slot] = rows_[entry].next;
        WriteHashSlot(slot);
    } else {
        rows_[found->previous].next = rows_[entry].next;
        WriteRow(found->previous);
    }
    // The row's length changes its meaning from source length to slot size, which TakeFreeSlot
    // compares.
    rows_[entry].length = record.slotLength;
    rows_[entry].next = freeHead_;
    freeHead_ = entry;
    WriteRow(entry);
    WriteIndexHeader();
    return true;
}

// Stops after as many steps as there are entries, so a looping chain ends the listing without an
// error.
void Tm2Memory::ListFreeChain(std::FILE* output) const {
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

void Tm2Memory::Add(const TmPair& pair) {
    UnderLock(true, [&] { AddPair(pair); });
}

bool Tm2Memory::Remove(const TmPair& pair) {
    return UnderLock(true, [&] { return UnlinkPair(pair); });
}

bool Tm2Memory::Replace(const std::string& source, const std::string& oldTarget,
                        const std::string& newTarget) {
    // Both steps share one lock. When the old pair is missing nothing is added. The freed slot is
    // then first on the free chain, so AddPair may take it again.
    return UnderLock(true, [&] {
        if (!UnlinkPair({source, oldTarget})) return false;
        AddPair({source, newTarget});
        return true;
    });
}

std::optional<TmPair> Tm2Memory::Lookup(const std::string& source, const std::string* target) {
    return UnderLock(false, [&]() -> std::optional<TmPair> {
        if (std::optional<Tm2Found> found = FindPair(source, target)) return found->stored;
        return std::nullopt;
    });
}

// Searches by entry number from the cursor, with a negative one taken as 0. On a hit the cursor
// stays on that entry, so the caller must add one to go on; without a hit it ends at the entry
// count or where it already stood beyond it.
std::optional<TmPair> Tm2Memory::find(bool inTarget, const std::string& text,
                                      std::int32_t& cursor) {
    return UnderLock(false, [&]() -> std::optional<TmPair> {
        for (cursor = std::max<std::int32_t>(cursor, 0); cursor < entryCount_; ++cursor) {
            Tm2Record record = ReadRecord(cursor);
            if (!tm_contains(inTarget ? record.pair.target : record.pair.source, text)) continue;
            // A removed record keeps its texts, so the pair must also be reachable through its
            // hash chain.
            if (FindPair(record.pair.source, &record.pair.target)) return std::move(record.pair);
        }
        return std::nullopt;
    });
}

// Writes the pairs in entry order. The count is added to and not reset, so after a failure it
// tells how many pairs were written.
void Tm2Memory::Dump(std::FILE* output, bool csv, bool shiftJis, int& count) {
    UnderLock(false, [&] {
        for (std::int32_t entry = 0; entry < entryCount_; ++entry) {
            const Tm2Record record = ReadRecord(entry);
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
    bool Postings(const std::string& keyword, std::vector<std::int32_t>& entries) override {
        return memory_.Postings(keyword, entries);
    }
    std::size_t sourceLength(std::int32_t entry) override {
        return static_cast<std::size_t>(memory_.sourceLength(entry));
    }
    TmPair Record(std::int32_t entry) override { return memory_.ReadRecord(entry).pair; }
    // Asks the hash chain, because reading an entry's record also gives the texts of a removed
    // pair.
    bool Holds(const TmPair& pair) override {
        return memory_.FindPair(pair.source, &pair.target).has_value();
    }

  private:
    Tm2Memory& memory_;
};

}  // namespace

std::vector<TmSimilarResult> Tm2Memory::Similar(const std::string& query,
                                                TmSimilarOptions options) {
    return UnderLock(false, [&] {
        RequireOwnKeywords();
        // The caller's mode is replaced, since the query must be cut into keywords in the same way
        // as the stored sources.
        options.keywordMode = KeywordMode();
        Tm2SimilarSource source(*this);
        return tm_similar_search(source, query, options);
    });
}

TmScanResult Tm2Memory::Scan(const std::string& query, int threshold, std::int32_t position) {
    return UnderLock(false, [&] {
        Tm2SimilarSource source(*this);
        return tm_incremental_scan(source, query, threshold, position);
    });
}

// Status-code boundary.

int tm2_create_file(const std::string& path) {
    // The memory lives for this call alone; the files are left on disk for a later open.
    Tm2Memory memory;
    return tm2_open(memory, path, 1, 0);
}

int tm2_open(Tm2Memory& memory, const std::string& path, int create, int readOnly) {
    return tm_guarded([&] { memory.Open(path, create != 0, readOnly != 0); });
}

int tm2_add(Tm2Memory& memory, const TmPair& pair) {
    return tm_guarded([&] { memory.Add(pair); });
}

// The result is set to 0 first, so it has a value when the removal fails.
int tm2_delete(Tm2Memory& memory, const TmPair& pair, int& deleted) {
    deleted = 0;
    return tm_guarded([&] { deleted = memory.Remove(pair) ? 1 : 0; });
}

int tm2_replace(Tm2Memory& memory, const std::string& source, const std::string& oldTarget,
                const std::string& newTarget, int& replaced) {
    replaced = 0;
    return tm_guarded([&] { replaced = memory.Replace(source, oldTarget, newTarget) ? 1 : 0; });
}

int tm2_lookup(Tm2Memory& memory, const std::string& source, const std::string* target, int& found,
               std::string& sourceOut, std::size_t sourceSize, std::string& targetOut,
               std::size_t targetSize) {
    found = 0;
    return tm_guarded([&] {
        const std::optional<TmPair> hit = memory.Lookup(source, target);
        if (!hit) return;
        // The sizes include a closing NUL: a text of 10 bytes needs a size of at least 11. Both
        // are checked before either output is set, so a failure leaves the outputs alone and found
        // at 0.
        if (hit->source.size() >= sourceSize || hit->target.size() >= targetSize)
            throw TmFailure(kTmBufferTooSmall);
        sourceOut = hit->source;
        targetOut = hit->target;
        found = 1;
    });
}

// The position serves as the cursor of find and is updated even when nothing is found.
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
    // Opens for reading and writing, so the lock is used and a journal left behind can be
    // completed first. A failed open is reported as the one general status, not with its own code.
    if (tm2_open(memory, path, 0, 0) != 0) return tm_status_set(kInnerFailure);
    return tm_guarded([&] { memory.Dump(output, csv != 0, shiftJis != 0, count); });
}

}  // namespace je
