/*
 * Keeps translation pairs in a data file of length-prefixed texts and an index file with hash
 * chain heads, blocks of 8-byte record slots and a list of freed records. A lookup hashes the
 * source, follows the chain through the slots and compares the texts it reads. Changes alter the
 * tables in memory and gather slots and appended texts in pendingSlots_ and pendingData_, until
 * EndLock() has WriteIndex() write the data and then the index through a journal. BeginLock()
 * reloads tables that are out of date, so changes belong between these two calls.
 */
#include "je-engine/tm/tm1_memory.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "je-engine/base/char_codes.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/base/xproc_lock.h"
#include "je-engine/tm/tm_status.h"
#include "platform/win32/byte_order.h"

namespace je {

using namespace tm1;

namespace {

constexpr char kMakerLine[] = "ZTPro Japanese-English TM Ver.1.00";
static_assert(sizeof kMakerLine - 1 == kMakerLineLength);

bool ends_with(const std::string& text, const char* end) {
    const std::size_t n = std::strlen(end);
    return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

std::string cut_at_tab(const std::string& text) { return text.substr(0, text.find('\t')); }

bool locking() { return engine_state().lockMode != 0; }

}  // namespace

// The ending test is case-sensitive and needs at least one character before the ending: "a.jtm"
// gives "a.jtmx", ".jtm" alone throws.
std::string tm1_index_name(const std::string& path) {
    if (path.size() < 5 || !(ends_with(path, ".jtm") || ends_with(path, ".jts") ||
                             ends_with(path, ".etm") || ends_with(path, ".ets")))
        throw TmFailure(kTmBadName);
    return path + "x";
}

// The result is part of the file format: with another hash, the chains of existing files would no
// longer be found. Bytes are sign-extended whatever the platform's char is, and the sum wraps at
// 32 bits. "abc" gives (97 * 31 + 98) * 31 + 99 = 96354, which is slot 246 of 8009.
std::uint32_t tm1_hash(const std::string& key) {
    if (key.empty()) return 0;
    std::uint32_t h =
        static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(key[0])));
    for (std::size_t i = 1; i < key.size(); ++i)
        h = h * 31u +
            static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(key[i])));
    return h % kHashSlots;
}

// Advances two bytes over a two-byte character, so a match cannot begin in its middle: in A4 A2 A4
// A4 the bytes A2 A4 are not found. An empty part is found in any text.
bool tm_contains(const std::string& text, const std::string& part) {
    for (std::size_t pos = 0; pos + part.size() <= text.size();
         pos += static_cast<unsigned char>(text[pos]) >= 0x80 ? 2 : 1) {
        if (text.compare(pos, part.size(), part) == 0) return true;
    }
    return false;
}

// A field without comma or quote goes out unchanged; otherwise it is wrapped and its quotes are
// doubled, so a"b becomes "a""b".
std::string tm_csv_quote(const std::string& field) {
    if (field.find_first_of(",\"") == std::string::npos) return field;
    std::string out = "\"";
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// The observer is kept because Open() replaces both file objects and has to attach it again.
// Taking it by value lets Open() pass observer_ itself.
void Tm1Memory::SetWriteObserver(std::function<void()> observer) {
    observer_ = std::move(observer);
    dataFile_.SetWriteObserver(observer_);
    indexFile_.SetWriteObserver(observer_);
}

// Sets up the tables of an empty memory without touching a file. Open() then writes them out when
// creating, or lets Load() replace them.
void Tm1Memory::Prepare(const std::string& dataPath, const std::string& indexPath) {
    header_ = Tm1Header{};
    std::memcpy(header_.bytes.data(), kSignature, kSignatureLength);
    header_.SetU16(kByteOrder, kByteOrderWord);
    header_.SetU16(kVersionWord, kVersion);
    header_.SetI32(kSlotAreaEnd, kFirstBlock);
    header_.SetI32(kDataEnd, kDataHeaderSize);
    header_.SetI32(kHashForm, 1);
    std::memcpy(&header_.bytes[kMakerArea], kMakerLine, kMakerLineLength);
    // Leaves one zero byte behind the maker line and fills the rest at random, from offset 95.
    // That is where Scramble() takes its first key byte (60 + 35), so these bytes must stay
    // unchanged for as long as the file exists.
    for (int i = kMakerArea + kMakerLineLength + 1; i < kHeaderSize; ++i)
        header_.bytes[i] = static_cast<unsigned char>(std::rand());
    dataPath_ = dataPath;
    indexPath_ = indexPath;
    heads_.assign(kHashSlots, -1);
    blocks_.clear();
    free_.clear();
    pendingSlots_.clear();
}

// A system memory is opened without a lock, and for reading unless it is being created. On failure
// the lock is released without a commit and the object ends up closed.
void Tm1Memory::Open(const std::string& path, bool create, bool system) {
    Close();
    const std::string indexPath = tm1_index_name(path);
    Prepare(path, indexPath);
    openedAsSystem_ = system;
    try {
        // The files are not open yet, so this call takes the lock and the version stamp but loads
        // nothing.
        if (!system) BeginLock(create);
        if (create) {
            header_.SetU16(kSystemFlag, system ? 1 : 0);
            IndexJournal(indexPath).Discard();  // one left by an earlier memory of this name
            dataFile_ = TmFile(path, TmFile::Mode::Create, kTmCannotOpenWrite);
            indexFile_ = TmFile(indexPath, TmFile::Mode::Create, kTmCannotOpenWrite);
            SetWriteObserver(observer_);
            // The data file gets just the first 20 header bytes. Load() later compares them with
            // the start of the index to see that the two files belong together.
            dataFile_.WriteAt(0, header_.bytes.data(), kDataHeaderSize);
            dataFile_.Sync();
            const std::vector<unsigned char> front = FrontImage();
            indexFile_.WriteAt(0, front.data(), front.size());
            indexFile_.Sync();
        } else {
            const auto mode = system ? TmFile::Mode::Read : TmFile::Mode::ReadWrite;
            dataFile_ = TmFile(path, mode, kTmCannotOpenRead);
            indexFile_ = TmFile(indexPath, mode, kTmCannotOpenRead);
            SetWriteObserver(observer_);
            Load();
        }
        if (!system) EndLock(create, true);
    } catch (...) {
        // WriteIndex() can throw while the lock is still held; passing false here releases it
        // without a second attempt to write.
        if (lockHeld_) EndLock(create, false);
        Close();
        throw;
    }
}

// Drops uncommitted changes instead of writing them. It may be called repeatedly: indexPath_ is
// cleared, so the lock record is removed once.
void Tm1Memory::Close() {
    if (!indexPath_.empty() && !openedAsSystem_ && locking())
        xproc_lock_record_remove(kLockTranslationMemory, indexPath_);
    dataFile_ = TmFile();
    indexFile_ = TmFile();
    heads_.clear();
    blocks_.clear();
    free_.clear();
    pendingSlots_.clear();
    pendingData_.clear();
    dataPath_.clear();
    indexPath_.clear();
    stamp_ = 0;
    lockHeld_ = false;
    stale_ = false;
}

// Reads and checks the index into local tables and moves them into the members at the end, so a
// damaged file does not leave half-loaded tables. The index holds the header, the hash table, the
// block offsets and the free list in that order, with the slot blocks behind them.
void Tm1Memory::Load() {
    // A system memory is open for reading only, so no index file is passed for repair.
    IndexJournal(indexPath_).Recover(openedAsSystem_ ? nullptr : &indexFile_);
    Tm1Header dataHeader;
    dataFile_.ReadAt(0, dataHeader.bytes.data(), kDataHeaderSize);
    if (std::memcmp(dataHeader.bytes.data(), kSignature, kSignatureLength) != 0)
        throw TmFailure(kTmNotMemoryFile);
    if (dataHeader.U16(kByteOrder) != kByteOrderWord) throw TmFailure(kTmOtherPlatform);
    if (dataHeader.U16(kVersionWord) != kVersion) throw TmFailure(kTmWrongVersion);
    Tm1Header header;
    indexFile_.ReadAt(0, header.bytes.data(), kHeaderSize);
    if (std::memcmp(header.bytes.data(), dataHeader.bytes.data(), kDataHeaderSize) != 0)
        throw TmFailure(kTmCorrupt);

    const std::int32_t records = header.I32(kRecordCount);
    const std::int32_t blockCount = header.I32(kBlockCount);
    const std::int32_t freeCount = header.I32(kFreeCount);
    const std::int32_t slotAreaEnd = header.I32(kSlotAreaEnd);
    const std::uint64_t indexSize = indexFile_.size();
    // These tests come before the tables are allocated, so a damaged count cannot ask for more
    // blocks than the file could hold. The products are taken in 64 bits to avoid overflow. 257
    // records, for example, need at least 2 blocks of 256 slots.
    if (records < 0 || blockCount < 0 || freeCount < 0 || freeCount > records ||
        header.I32(kDataEnd) < kDataHeaderSize || slotAreaEnd < kFirstBlock ||
        static_cast<std::int64_t>(blockCount) * kSlotsPerBlock < records ||
        static_cast<std::uint64_t>(blockCount) * kBlockSize > indexSize)
        throw TmFailure(kTmCorrupt);

    std::vector<std::int32_t> heads(kHashSlots, -1);
    std::uint64_t position = kHeaderSize;
    // The end mark 0xFFFFFFFF passes and becomes -1, the value that heads_ uses for an empty
    // chain.
    const auto checkRecord = [records](std::uint32_t record) {
        if (record != kEndOfChain && record >= static_cast<std::uint32_t>(records))
            throw TmFailure(kTmCorrupt);
        return static_cast<std::int32_t>(record);
    };
    // The sparse form lists slot and record for used slots alone; slots it does not name keep the
    // -1 set above.
    if (header.I32(kHashForm) == 1) {
        const std::int32_t pairs = header.I32(kSparsePairs);
        if (pairs < 0 || pairs > kHashSlots) throw TmFailure(kTmCorrupt);
        std::vector<unsigned char> table(8 * static_cast<std::size_t>(pairs));
        indexFile_.ReadAt(position, table.data(), table.size());
        for (std::int32_t i = 0; i < pairs; ++i) {
            const std::uint32_t slot = byte_order::LoadLittle32(table, 8 * i);
            if (slot >= static_cast<std::uint32_t>(kHashSlots)) throw TmFailure(kTmCorrupt);
            heads[slot] = checkRecord(byte_order::LoadLittle32(table, 8 * i + 4));
        }
        position += table.size();
    } else if (header.I32(kHashForm) == 0) {
        std::vector<unsigned char> table(4 * kHashSlots);
        indexFile_.ReadAt(position, table.data(), table.size());
        for (int i = 0; i < kHashSlots; ++i)
            heads[i] = checkRecord(byte_order::LoadLittle32(table, 4 * i));
        position += table.size();
    } else {
        throw TmFailure(kTmCorrupt);
    }

    std::vector<unsigned char> raw(4 * static_cast<std::size_t>(blockCount));
    indexFile_.ReadAt(position, raw.data(), raw.size());
    // Steps over the free list before it is read, so that the loop below can test each block
    // against the end of all tables. The list itself is then read from position minus its size.
    position += raw.size() + 8 * static_cast<std::uint64_t>(freeCount);
    std::vector<std::uint32_t> blocks(blockCount);
    for (std::int32_t i = 0; i < blockCount; ++i) {
        blocks[i] = byte_order::LoadLittle32(raw, 4 * i);
        if (blocks[i] < position || static_cast<std::uint64_t>(blocks[i]) + kBlockSize >
                                        static_cast<std::uint32_t>(slotAreaEnd))
            throw TmFailure(kTmCorrupt);
    }
    raw.resize(8 * static_cast<std::size_t>(freeCount));
    indexFile_.ReadAt(position - raw.size(), raw.data(), raw.size());
    std::vector<FreeEntry> freeTable(freeCount);
    for (std::int32_t i = 0; i < freeCount; ++i)
        freeTable[i] = {
            static_cast<std::uint32_t>(checkRecord(byte_order::LoadLittle32(raw, 8 * i))),
            byte_order::LoadLittle16(raw, 8 * i + 4), false};

    // In memory the heads are kept in full, whichever form the file had; FrontImage() chooses the
    // form anew at each write.
    header.SetI32(kHashForm, 0);
    header.SetI32(kFreeCapacity, freeCount);
    header_ = header;
    heads_ = std::move(heads);
    blocks_ = std::move(blocks);
    free_ = std::move(freeTable);
    pendingSlots_.clear();
    pendingData_.clear();
    stale_ = false;
}

// Not re-entrant: a second call while the lock is held throws. With locking switched off,
// lockHeld_ is still kept and stale tables are still reloaded.
void Tm1Memory::BeginLock(bool write) {
    if (lockHeld_) throw TmFailure(kTmLockFailed);
    if (write) RequireWritable();
    long version = 0;
    if (locking() &&
        xproc_lock_versioned(kLockTranslationMemory, indexPath_, write ? 1 : 0, &version) != 0)
        throw TmFailure(kTmLockFailed);
    lockHeld_ = true;
    try {
        // A journal means a writer died inside its commit: finish it first.
        if (stale_ || (dataFile_.IsOpen() && IndexJournal(indexPath_).Exists())) {
            Load();
        } else if (locking() && dataFile_.IsOpen()) {
            // A version above the stamp means that another process has committed since this object
            // last held the lock.
            if (stamp_ != 0 && version > stamp_) Load();
        }
        if (locking()) stamp_ = version;
    } catch (...) {
        // Gives the lock back when the reload fails, so that other processes are not kept waiting.
        EndLock(write, false);
        throw;
    }
}

// The index is written before the lock is released, so the next holder meets a finished commit.
// Without a held lock the call does nothing.
void Tm1Memory::EndLock(bool write, bool committed) {
    if (!lockHeld_) return;
    if (committed && write && dataFile_.IsOpen()) WriteIndex();
    lockHeld_ = false;
    long version = 0;
    if (locking() &&
        xproc_unlock_versioned(kLockTranslationMemory, indexPath_, write ? 1 : 0, &version) != 0)
        throw TmFailure(kTmLockFailed);
    // Takes over the version from the unlock, so that the next BeginLock() does not mistake this
    // object's own commit for another's.
    if (locking() && write) stamp_ = version;
}

// heads_, free_ and header_ have been changed in place and cannot be rolled back here, so the
// stale mark makes the next BeginLock() load them from the file.
void Tm1Memory::AbandonChange() {
    pendingSlots_.clear();
    pendingData_.clear();
    stale_ = true;
}

// Covers both a memory opened as system and one whose header carries the flag although it was
// opened normally.
void Tm1Memory::RequireWritable() const {
    if (openedAsSystem_ || SystemFlag()) throw TmFailure(kTmSystemMemory);
}

// Blocks can lie anywhere in the slot area, hence the lookup through blocks_: record 300 is slot
// 44 of block 1, at blocks_[1] + 352.
std::uint64_t Tm1Memory::SlotOffset(std::uint32_t record) const {
    if (record >= static_cast<std::uint32_t>(header_.I32(kRecordCount)) ||
        record / kSlotsPerBlock >= blocks_.size())
        throw TmFailure(kTmCorrupt);
    return blocks_[record / kSlotsPerBlock] + 8ull * (record % kSlotsPerBlock);
}

// Pending slots come first, so a change sees its own edits and can read new records whose slots
// are not in the file yet.
Tm1Memory::Slot Tm1Memory::ReadSlot(std::uint32_t record) const {
    const std::uint64_t offset = SlotOffset(record);
    if (auto pending = pendingSlots_.find(offset); pending != pendingSlots_.end())
        return pending->second;
    unsigned char raw[8];
    indexFile_.ReadAt(offset, raw, sizeof raw);
    return {byte_order::LoadLittle32(raw), byte_order::LoadLittle32(raw + 4)};
}

// Pending slots are keyed by file offset, not by record number, so MoveBlocks() has to rekey them
// when it moves a block.
void Tm1Memory::WriteSlot(std::uint32_t record, Slot slot) {
    pendingSlots_[SlotOffset(record)] = slot;
}

// Adds the key bytes when writing (direction 1) and subtracts them when reading (-1), modulo 256:
// F0 plus 20 is stored as 10 and read back as F0. The first 196 bytes of the text are changed; the
// length word in front of it is not.
void Tm1Memory::Scramble(std::vector<unsigned char>& text, int direction) const {
    if (!SystemFlag()) return;
    const std::size_t n = std::min<std::size_t>(text.size(), kScrambledBytes);
    for (std::size_t i = 0; i < n; ++i)
        text[i] = static_cast<unsigned char>(
            text[i] +
            direction * header_.bytes[kMakerArea + (kScrambleStart + i) % kMakerAreaSize]);
}

// A record is a 16-bit area length, then source, NUL, target, NUL. The length is that of the area,
// which can exceed the text after reuse; bytes behind the second NUL are leftovers and ignored.
TmPair Tm1Memory::ReadRecord(std::uint32_t dataOffset, std::uint16_t* areaLength) const {
    if (dataOffset < kDataHeaderSize ||
        dataOffset >= static_cast<std::uint32_t>(header_.I32(kDataEnd)))
        throw TmFailure(kTmCorrupt);
    unsigned char word[2];
    ReadData(dataOffset, word, 2);
    const std::uint16_t length = byte_order::LoadLittle16(word);
    std::vector<unsigned char> text(length);
    ReadData(dataOffset + 2, text.data(), length);
    Scramble(text, -1);
    const auto firstNul = std::find(text.begin(), text.end(), 0);
    const auto secondNul =
        firstNul == text.end() ? text.end() : std::find(firstNul + 1, text.end(), 0);
    if (secondNul == text.end()) throw TmFailure(kTmCorrupt);
    if (areaLength) *areaLength = length;
    return {std::string(text.begin(), firstNul), std::string(firstNul + 1, secondNul)};
}

// Records appended by the current change are still in memory, so offsets from committedDataEnd_ on
// are answered from pendingData_.
void Tm1Memory::ReadData(std::uint32_t offset, unsigned char* data, std::size_t size) const {
    if (offset >= committedDataEnd_ && !pendingData_.empty()) {
        if (offset - committedDataEnd_ + size > pendingData_.size()) throw TmFailure(kTmReadFailed);
        std::memcpy(data, &pendingData_[offset - committedDataEnd_], size);
        return;
    }
    dataFile_.ReadAt(offset, data, size);
}

std::vector<unsigned char> Tm1Memory::RecordText(const TmPair& pair) const {
    std::vector<unsigned char> text(pair.source.begin(), pair.source.end());
    text.push_back(0);
    text.insert(text.end(), pair.target.begin(), pair.target.end());
    text.push_back(0);
    Scramble(text, 1);
    return text;
}

// In a system memory the text is followed by a tab and further data that must not take part in
// hashing or comparison. Elsewhere a tab is ordinary text.
std::string Tm1Memory::KeyOf(const std::string& stored) const {
    return SystemFlag() ? cut_at_tab(stored) : stored;
}

// With a null target the first record of that source wins, which is the one linked last, since
// AddPair() links at the head. The previous record is returned as well because UnlinkPair() needs
// it to close the gap.
std::optional<Tm1Found> Tm1Memory::FindPair(const std::string& source, const std::string* target) {
    const std::int32_t records = header_.I32(kRecordCount);
    std::int32_t record = heads_[tm1_hash(source)];
    std::int32_t previous = -1;
    for (std::int32_t steps = 0; record != -1; ++steps) {
        if (steps > records) throw TmFailure(kTmCorrupt);  // a chain that loops
        const Slot slot = ReadSlot(static_cast<std::uint32_t>(record));
        Tm1Found found;
        found.stored = ReadRecord(slot.dataOffset, &found.areaLength);
        if (KeyOf(found.stored.source) == source &&
            (!target || KeyOf(found.stored.target) == *target)) {
            found.record = record;
            found.previous = previous;
            found.next = slot.next == kEndOfChain ? -1 : static_cast<std::int32_t>(slot.next);
            // Skips the length word, the source and its NUL: with the record at 20 and a source of
            // 4 bytes, the target starts at 27.
            found.targetOffset =
                slot.dataOffset + 2 + static_cast<std::uint32_t>(found.stored.source.size()) + 1;
            return found;
        }
        previous = record;
        record = slot.next == kEndOfChain ? -1 : static_cast<std::int32_t>(slot.next);
    }
    return std::nullopt;
}

// Links a new record at the head of its chain. An empty chain's -1 turns into 0xFFFFFFFF, the end
// mark, by the cast.
void Tm1Memory::NewRecord(std::uint32_t slot) {
    const std::int32_t record = header_.I32(kRecordCount);
    if (record == INT32_MAX) throw TmFailure(kTmWriteFailed);
    // Record 256 is the first to need a second block. The block is merely reserved at the end of
    // the slot area; its bytes reach the file with the slots.
    if (static_cast<std::size_t>(record / kSlotsPerBlock) >= blocks_.size()) {
        blocks_.push_back(static_cast<std::uint32_t>(header_.I32(kSlotAreaEnd)));
        header_.SetI32(kSlotAreaEnd, header_.I32(kSlotAreaEnd) + kBlockSize);
        header_.SetI32(kBlockCount, static_cast<std::int32_t>(blocks_.size()));
    }
    // The count goes up before WriteSlot(), because SlotOffset() refuses record numbers at or
    // above it.
    header_.SetI32(kRecordCount, record + 1);
    WriteSlot(static_cast<std::uint32_t>(record),
              {static_cast<std::uint32_t>(header_.I32(kDataEnd)),
               static_cast<std::uint32_t>(heads_[slot])});
    heads_[slot] = record;
}

// Does not look for an equal pair, so adding one twice stores it twice. The text with both NULs
// must fit the 16-bit length word.
void Tm1Memory::AddPair(const TmPair& pair) {
    const std::vector<unsigned char> text = RecordText(pair);
    if (text.size() > 0xFFFF) throw TmFailure(kTmWriteFailed);
    const std::uint32_t slot = tm1_hash(KeyOf(pair.source));
    const auto need = static_cast<std::uint16_t>(text.size());

    auto best = free_.end();
    for (auto entry = free_.begin(); entry != free_.end(); ++entry) {
        // An area freed by the current change is still in use by the index on disk. Since reused
        // areas are overwritten at once, taking it would spoil the old record if the change never
        // commits.
        if (entry->fresh || entry->areaLength < need) continue;
        if (entry->areaLength == need) {
            best = entry;
            break;
        }
        // Keeps the smallest area that is large enough, so bigger ones remain for longer texts.
        if (best == free_.end() || entry->areaLength < best->areaLength) best = entry;
    }
    if (best != free_.end()) {
        const std::uint32_t record = best->record;
        free_.erase(best);
        Slot recordSlot = ReadSlot(record);
        recordSlot.next = static_cast<std::uint32_t>(heads_[slot]);
        WriteSlot(record, recordSlot);
        heads_[slot] = static_cast<std::int32_t>(record);
        // Written behind the length word, which keeps the area's full size: a text of 15 bytes in
        // an area of 20 leaves the length at 20.
        dataFile_.WriteAt(recordSlot.dataOffset + 2ull, text.data(), text.size());
        return;
    }
    const std::uint32_t dataEnd = static_cast<std::uint32_t>(header_.I32(kDataEnd));
    // The data end is stored as a signed 32-bit number and must not pass INT32_MAX.
    if (dataEnd > static_cast<std::uint32_t>(INT32_MAX) - text.size() - 2)
        throw TmFailure(kTmWriteFailed);
    // NewRecord() takes the current data end as the record's offset, so the header field is raised
    // after it, at the end.
    NewRecord(slot);
    // Appended records reach the file in one write when the change commits.
    if (pendingData_.empty()) committedDataEnd_ = dataEnd;
    unsigned char word[2];
    byte_order::StoreLittle16(word, need);
    pendingData_.insert(pendingData_.end(), word, word + 2);
    pendingData_.insert(pendingData_.end(), text.begin(), text.end());
    header_.SetI32(kDataEnd, static_cast<std::int32_t>(dataEnd + 2 + text.size()));
}

// Takes the record out of its chain but leaves its number, slot and text in place; the free list
// remembers them for reuse. Returns false, with nothing changed, when the pair is not found.
bool Tm1Memory::UnlinkPair(const TmPair& pair) {
    const std::optional<Tm1Found> found = FindPair(KeyOf(pair.source), &pair.target);
    if (!found) return false;
    if (found->previous == -1) {
        heads_[tm1_hash(KeyOf(pair.source))] = found->next;
    } else {
        Slot previous = ReadSlot(static_cast<std::uint32_t>(found->previous));
        previous.next = found->next == -1 ? kEndOfChain : static_cast<std::uint32_t>(found->next);
        WriteSlot(static_cast<std::uint32_t>(found->previous), previous);
    }
    free_.push_back({static_cast<std::uint32_t>(found->record), found->areaLength, true});
    return true;
}

// Copies blocks to the end of the slot area to make room for grown tables. The index on disk still
// points to the old place, which is left as it is until the commit.
void Tm1Memory::MoveBlocks(std::uint32_t count, std::uint32_t from) {
    const std::uint32_t to = static_cast<std::uint32_t>(header_.I32(kSlotAreaEnd));
    const std::uint32_t size = count * kBlockSize;
    std::vector<unsigned char> image(size);
    // Reserved blocks may not be in the file yet, so a short read is accepted and the rest of the
    // image stays zero.
    indexFile_.ReadSomeAt(from, image.data(), std::min<std::uint64_t>(size, to - from));
    indexFile_.WriteAt(to, image.data(), image.size());
    std::map<std::uint64_t, Slot> moved;
    // Pending slots and block offsets must move by the same distance, or later reads and the
    // commit would use the old place.
    for (auto& [offset, slot] : pendingSlots_)
        moved[offset >= from && offset < from + size ? offset + (to - from) : offset] = slot;
    pendingSlots_ = std::move(moved);
    for (std::uint32_t& block : blocks_)
        if (block >= from && block < from + size) block += to - from;
    header_.SetI32(kSlotAreaEnd, static_cast<std::int32_t>(to + size));
}

// Builds the index up to the first slot block, in the order in which Load() reads it. Its length
// must equal the tablesEnd that WriteIndex() computes, or it would run into the slots.
std::vector<unsigned char> Tm1Memory::FrontImage() const {
    const auto used = static_cast<std::int32_t>(
        std::count_if(heads_.begin(), heads_.end(), [](std::int32_t h) { return h != -1; }));
    // Up to 4003 used slots are written as pairs, at most 32024 bytes, against 32036 for the full
    // table.
    const bool sparse = used < kSparseLimit;
    Tm1Header header = header_;
    header.SetI32(kHashForm, sparse ? 1 : 0);
    header.SetI32(kSparsePairs, sparse ? used : 0);
    header.SetI32(kBlockCount, static_cast<std::int32_t>(blocks_.size()));
    header.SetI32(kFreeCount, static_cast<std::int32_t>(free_.size()));
    header.SetI32(kFreeCapacity, static_cast<std::int32_t>(free_.size()));
    std::vector<unsigned char> image(header.bytes.begin(), header.bytes.end());
    unsigned char word[4];
    const auto put = [&](std::uint32_t value) {
        byte_order::StoreLittle32(word, value);
        image.insert(image.end(), word, word + 4);
    };
    for (int slot = 0; slot < kHashSlots; ++slot) {
        if (sparse && heads_[slot] == -1) continue;
        if (sparse) put(static_cast<std::uint32_t>(slot));
        put(static_cast<std::uint32_t>(heads_[slot]));
    }
    for (std::uint32_t block : blocks_) put(block);
    for (const FreeEntry& entry : free_) {
        put(entry.record);
        put(entry.areaLength);
    }
    return image;
}

// Data goes to disk before the index. If the process stops in between, the old index still
// describes the old records and does not know the appended ones.
void Tm1Memory::WriteIndex() {
    const auto used =
        std::count_if(heads_.begin(), heads_.end(), [](std::int32_t h) { return h != -1; });
    const std::uint64_t tableSize =
        kHeaderSize + (used < kSparseLimit ? 8ull * used : 4ull * kHashSlots);
    const std::uint64_t tablesEnd = tableSize + 4 * blocks_.size() + 8 * free_.size();
    // Repeats until the lowest block lies behind the tables. With tables ending at 2100 and the
    // lowest block at 2048, the 52 bytes of overlap round up to one block. Moving changes neither
    // the number of blocks nor tablesEnd.
    while (!blocks_.empty()) {
        const std::uint32_t lowest = *std::min_element(blocks_.begin(), blocks_.end());
        if (lowest >= tablesEnd) break;
        MoveBlocks(static_cast<std::uint32_t>((tablesEnd - lowest + kBlockSize - 1) / kBlockSize),
                   lowest);
    }
    if (!pendingData_.empty())
        dataFile_.WriteAt(committedDataEnd_, pendingData_.data(), pendingData_.size());
    dataFile_.Sync();
    std::vector<IndexPatch> patches;
    patches.push_back({0, FrontImage()});
    // Neighbouring slots go as one patch.
    for (const auto& [offset, slot] : pendingSlots_) {
        // Slots at 2048 and 2056 become one patch of 16 bytes. The size test keeps a slot that
        // directly follows the tables out of the front patch.
        if (patches.size() == 1 || patches.back().offset + patches.back().bytes.size() != offset)
            patches.push_back({offset, {}});
        std::vector<unsigned char>& bytes = patches.back().bytes;
        bytes.resize(bytes.size() + 8);
        byte_order::StoreLittle32(bytes, bytes.size() - 8, slot.dataOffset);
        byte_order::StoreLittle32(bytes, bytes.size() - 4, slot.next);
    }
    IndexJournal(indexPath_).Commit(indexFile_, patches, observer_);
    pendingSlots_.clear();
    pendingData_.clear();
    // The committed index no longer uses these areas, so the next change may overwrite them.
    for (FreeEntry& entry : free_) entry.fresh = false;
}

void Tm1Memory::Add(const TmPair& pair) {
    UnderLock(true, [&] { AddPair(pair); });
}

bool Tm1Memory::Remove(const TmPair& pair) {
    return UnderLock(true, [&] { return UnlinkPair(pair); });
}

// Both halves run under one lock and so share a commit. The area just freed is not reused for the
// new target.
bool Tm1Memory::Replace(const std::string& source, const std::string& oldTarget,
                        const std::string& newTarget) {
    return UnderLock(true, [&] {
        if (!UnlinkPair({source, oldTarget})) return false;
        AddPair({source, newTarget});
        return true;
    });
}

// A system memory is searched without a lock. The stored texts are returned whole, including what
// follows a tab there.
std::optional<TmPair> Tm1Memory::Lookup(const std::string& source, const std::string* target) {
    const auto search = [&]() -> std::optional<TmPair> {
        std::optional<Tm1Found> found = FindPair(source, target);
        if (!found) return std::nullopt;
        return std::move(found->stored);
    };
    if (SystemFlag()) return search();
    return UnderLock(false, search);
}

// Scans by record number and leaves cursor on the hit, so the caller adds one to continue. At the
// end cursor equals the record count.
std::optional<TmPair> Tm1Memory::find(bool inTarget, const std::string& text,
                                      std::int32_t& cursor) {
    return UnderLock(false, [&]() -> std::optional<TmPair> {
        const std::int32_t records = header_.I32(kRecordCount);
        if (cursor < 0) cursor = 0;
        if (cursor >= records) return std::nullopt;
        for (; cursor < records; ++cursor) {
            TmPair stored =
                ReadRecord(ReadSlot(static_cast<std::uint32_t>(cursor)).dataOffset, nullptr);
            const std::string source = KeyOf(stored.source);
            const std::string target = KeyOf(stored.target);
            // A freed record still has its old text in the data file; the search through the
            // chains drops it if the pair is no longer stored.
            if (tm_contains(inTarget ? target : source, text) && FindPair(source, &target))
                return stored;
        }
        return std::nullopt;
    });
}

void tm_write_dump_pair(std::FILE* output, const TmPair& pair, bool csv, bool shiftJis) {
    // Converting before quoting works because the second byte of a Shift-JIS character cannot be a
    // comma or a quote.
    const std::string source = shiftJis ? euc_text_to_sjis(pair.source) : pair.source;
    const std::string target = shiftJis ? euc_text_to_sjis(pair.target) : pair.target;
    const int written =
        csv ? std::fprintf(output, "%s,%s\n", tm_csv_quote(source).c_str(),
                           tm_csv_quote(target).c_str())
            : std::fprintf(output, "J: %s\nE: %s\n-----\n", source.c_str(), target.c_str());
    if (written < 0) throw TmFailure(kTmWriteFailed);
}

// Follows the chains, so freed records are left out and the order is that of the hash slots, not
// of entry. count rises after each written pair and stays valid when a later one fails.
void Tm1Memory::Dump(std::FILE* output, bool csv, bool shiftJis, int& count) {
    UnderLock(false, [&] {
        for (int slot = 0; slot < kHashSlots; ++slot) {
            std::set<std::int32_t> seen;
            for (std::int32_t record = heads_[slot]; record != -1;) {
                // A record met twice in one chain marks a damaged memory.
                if (!seen.insert(record).second) throw TmFailure(kTmCorrupt);
                const Slot recordSlot = ReadSlot(static_cast<std::uint32_t>(record));
                tm_write_dump_pair(output, ReadRecord(recordSlot.dataOffset, nullptr), csv,
                                   shiftJis);
                ++count;
                record = recordSlot.next == kEndOfChain
                             ? -1
                             : static_cast<std::int32_t>(recordSlot.next);
            }
        }
    });
}

int tm1_create(const std::string& path) {
    Tm1Memory memory;
    return tm1_open(path, 1, 0, memory);
}

int tm1_open(const std::string& path, int create, int system, Tm1Memory& memory) {
    return tm_guarded([&] { memory.Open(path, create != 0, system != 0); });
}

int tm1_close(Tm1Memory& memory) {
    memory.Close();
    return 0;
}

int tm1_add(Tm1Memory& memory, const TmPair& pair) {
    return tm_guarded([&] { memory.Add(pair); });
}

int tm1_delete(Tm1Memory& memory, const TmPair& pair, int& found) {
    found = 0;
    return tm_guarded([&] { found = memory.Remove(pair) ? 1 : 0; });
}

int tm1_replace(Tm1Memory& memory, const std::string& source, const std::string& oldTarget,
                const std::string& newTarget, int& found) {
    found = 0;
    return tm_guarded([&] { found = memory.Replace(source, oldTarget, newTarget) ? 1 : 0; });
}

// Sizes include the NUL, so a text of exactly sourceSize bytes is refused. On a miss or a failure
// found is 0 and both outputs keep their former text.
int tm1_lookup(Tm1Memory& memory, const std::string& source, const std::string* target, int& found,
               std::string& sourceOut, std::string& targetOut, std::size_t sourceSize,
               std::size_t targetSize) {
    found = 0;
    return tm_guarded([&] {
        std::optional<TmPair> hit = memory.Lookup(source, target);
        if (!hit) return;
        if (hit->source.size() >= sourceSize || hit->target.size() >= targetSize)
            throw TmFailure(kTmBufferTooSmall);
        sourceOut = std::move(hit->source);
        targetOut = std::move(hit->target);
        found = 1;
    });
}

int tm1_find(Tm1Memory& memory, int inTarget, const std::string& text, std::int32_t& cursor,
             int& found, std::string& sourceOut, std::string& targetOut) {
    found = 0;
    return tm_guarded([&] {
        std::optional<TmPair> hit = memory.find(inTarget != 0, text, cursor);
        if (!hit) return;
        sourceOut = std::move(hit->source);
        targetOut = std::move(hit->target);
        found = 1;
    });
}

int tm1_dump_file(const std::string& path, std::FILE* output, int csv, int shiftJis, int& count) {
    count = 0;
    Tm1Memory memory;
    return tm_guarded([&] {
        memory.Open(path, false, false);
        memory.Dump(output, csv != 0, shiftJis != 0, count);
    });
}

}  // namespace je
