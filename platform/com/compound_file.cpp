/*
 * Converts between the compound file format and an in-memory tree of Element objects, in both
 * directions. Reader takes a ByteSource, loads the header, FAT, directory and mini FAT in that
 * order, then walks the directory entries and attaches a child to its parent together with its
 * data. Writer goes the other way: it flattens the tree into numbered slots, computes the size of
 * each region, hands out sectors, copies the stream data and finally writes the tables that
 * describe where it went. The remaining functions compare and check names, and make, copy and mark
 * elements. Malformed input ends in a StorageError rather than a partial tree.
 */
#include "platform/com/compound_file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "platform/win32/byte_order.h"

namespace compound_file {

namespace {

using namespace format;
using byte_order::LoadLittle16;
using byte_order::LoadLittle32;
using byte_order::LoadLittle64;
using byte_order::StoreLittle16;
using byte_order::StoreLittle32;
using byte_order::StoreLittle64;

// A GUID is stored as its fields, each little-endian.
GUID LoadGuid(const std::uint8_t* bytes) {
    GUID guid;
    guid.Data1 = LoadLittle32(bytes);
    guid.Data2 = LoadLittle16(bytes + 4);
    guid.Data3 = LoadLittle16(bytes + 6);
    std::memcpy(guid.Data4, bytes + 8, sizeof guid.Data4);
    return guid;
}
void StoreGuid(std::uint8_t* bytes, const GUID& guid) {
    StoreLittle32(bytes, guid.Data1);
    StoreLittle16(bytes + 4, guid.Data2);
    StoreLittle16(bytes + 6, guid.Data3);
    std::memcpy(bytes + 8, guid.Data4, sizeof guid.Data4);
}

[[noreturn]] void Corrupt(const std::string& what) {
    throw StorageError(STG_E_DOCFILECORRUPT, "corrupt compound file: " + what);
}
[[noreturn]] void BadHeader(const std::string& what) {
    throw StorageError(STG_E_INVALIDHEADER, "invalid compound file header: " + what);
}

// Simple uppercase mapping for the scripts names are written in; other
// units compare as they are.
char16_t ToUpper(char16_t c) {
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);
    if (c == 0xFF) return 0x178;
    // Upper and lower case alternate here, but which parity is upper changes inside the block.
    // 0x101 is odd and maps to 0x100, while 0x13A lies in an odd-is-upper run and maps to 0x139.
    // The units tested first have no neighbour that differs only in case, so the parity rule would
    // give them a wrong partner.
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x131) return u'I';
        if (c == 0x17F) return u'S';
        if (c == 0x138 || c == 0x149 || c == 0x178) return c;
        bool oddIsUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        bool lower = oddIsUpper ? (c % 2 == 0) : (c % 2 == 1);
        return lower ? static_cast<char16_t>(c - 1) : c;
    }
    // Final sigma 0x3C2 folds to the same capital as 0x3C3, which reaches 0x3A3 through the
    // subtraction. Without the exception it would become 0x3A2, which is no letter.
    if (c >= 0x3B1 && c <= 0x3CB) return c == 0x3C2 ? 0x3A3 : static_cast<char16_t>(c - 0x20);
    if (c == 0x3AC) return 0x386;
    // The accented Greek letters do not keep the 0x20 distance: 0x3AD becomes 0x388 here, and
    // 0x3CD becomes 0x38E two cases below.
    if (c >= 0x3AD && c <= 0x3AF) return static_cast<char16_t>(c - 0x25);
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return static_cast<char16_t>(c - 0x3F);
    if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 0x20);
    if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
    if (c >= 0xFF41 && c <= 0xFF5A) return static_cast<char16_t>(c - 0x20);
    return c;
}

// Gives 0 for a == 0, and 2 for 513 bytes in 512-byte units. The sum must not pass 64 bits, so
// sizes taken from a file are compared with the source's size before they get here.
std::size_t DivideRoundingUp(std::uint64_t a, std::uint64_t b) {
    return static_cast<std::size_t>((a + b - 1) / b);
}

// The bytes of a file held in memory.
class MemorySource final : public ByteSource {
  public:
    // Only the span is kept, so the bytes have to outlive this object.
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const override {
        // Returning early also keeps the subtraction on the next line from wrapping around when
        // the offset lies past the end.
        if (offset >= bytes_.size()) return 0;
        std::size_t n = std::min<std::size_t>(out.size(), bytes_.size() - offset);
        std::memcpy(out.data(), bytes_.data() + offset, n);
        return n;
    }

  private:
    std::span<const std::uint8_t> bytes_;
};

// Parses a compound file, reading only the header and the sectors its
// structures reach: a file padded far beyond them costs no more than the
// unpadded one. Every sector is claimed at most once (by a chain or as a FAT
// or DIFAT sector), which catches loops and cross-linked chains and bounds
// what the tree can allocate by what the file holds.
class Reader {
  public:
    // Holds a reference to the source, which has to live until Read returns. The size is taken
    // once and serves as the upper limit for the sizes the file claims.
    explicit Reader(const ByteSource& source) : source_(source), size_(source.Size()) {}

    // The order matters. The header gives the sector size, ReadFat sizes used_ so that chains can
    // be followed, the directory's first entry locates the mini stream, and ReadTree needs all of
    // these to load stream data. The source is read through state that each step leaves in the
    // members.
    ElementPtr Read() {
        ReadHeader();
        ReadFat();
        ReadDirectory();
        ReadMiniFat();
        return ReadTree();
    }

  private:
    std::uint16_t Header16(std::size_t at) const { return LoadLittle16(header_.data() + at); }
    std::uint32_t Header32(std::size_t at) const { return LoadLittle32(header_.data() + at); }

    void ReadHeader() {
        // The read may come back short. Too few bytes for a signature means the input is some
        // other kind of file, whereas a matching signature with an incomplete header is reported
        // as a damaged compound file.
        std::size_t got = source_.ReadAt(0, header_);
        if (!HasSignature(std::span(header_.data(), got))) {
            throw StorageError(STG_E_FILEALREADYEXISTS, "not a compound file");
        }
        if (got < kHeaderSize) BadHeader("truncated");
        if (Header16(kByteOrderAt) != kByteOrderMark) BadHeader("byte order");
        std::uint16_t major = Header16(kMajorVersionAt);
        std::uint16_t shift = Header16(kSectorShiftAt);
        if (!((major == kMajorVersion3 && shift == kSectorShift3) ||
              (major == kMajorVersion4 && shift == kSectorShift4))) {
            BadHeader("version or sector size");
        }
        version_ = major;
        sectorSize_ = std::size_t{1} << shift;
        if (Header16(kMiniSectorShiftAt) != kMiniSectorShift) BadHeader("mini sector size");
        if (Header32(kMiniStreamCutoffAt) != kMiniStreamCutoff) BadHeader("mini stream cutoff");
        if (size_ < sectorSize_) BadHeader("truncated");
        // The header takes up one whole sector's worth of space, so it is subtracted first. A
        // 1300-byte file with 512-byte sectors has 788 bytes left, which counts as 2 sectors, the
        // second one partial.
        std::uint64_t sectors = DivideRoundingUp(size_ - sectorSize_, sectorSize_);
        // Passing this check lets the sector count fit 32 bits and keeps marker values such as
        // kEndOfChain from being valid indexes.
        if (sectors > kMaxRegularSector + 1ull) {
            throw StorageError(STG_E_DOCFILETOOLARGE,
                               "compound file larger than its sector numbers can address");
        }
        fileSectors_ = static_cast<std::uint32_t>(sectors);
    }

    // Appends `n` bytes from the sectors first, first + 1, ...; the file's
    // last sector may be cut short, its missing tail reads as zeros.
    void AppendSectors(std::uint32_t first, std::size_t n, std::vector<std::uint8_t>& out) const {
        std::size_t at = out.size();
        out.resize(at + n, 0);
        // The number of bytes read is not needed, because whatever the source does not deliver is
        // already zero from the resize.
        source_.ReadAt(SectorOffset(first, sectorSize_), std::span(out).subspan(at));
    }
    std::vector<std::uint8_t> Sector(std::uint32_t index) const {
        std::vector<std::uint8_t> out;
        AppendSectors(index, sectorSize_, out);
        return out;
    }

    // Marks a FAT or DIFAT sector as taken. Chains go through Follow instead but set the same
    // flags, so a stream that runs into a FAT sector is rejected too.
    void Claim(std::uint32_t index, const char* what) {
        if (index >= used_.size()) Corrupt(std::string(what) + ": sector out of range");
        if (used_[index]) Corrupt(std::string(what) + ": sector used twice");
        used_[index] = true;
    }

    // Follows a chain whose links `next` gives for entries below `tableSize`.
    // With `needed`, stops after that many entries and insists on having them.
    template <class Next>
    static std::vector<std::uint32_t> Follow(std::uint32_t start, Next next,
                                             std::uint64_t tableSize, std::vector<bool>& used,
                                             std::size_t needed, const char* what) {
        // The flags in `used` belong to the caller and persist between calls, which is how two
        // chains that share an entry are noticed. Each round sets a flag that was clear, so the
        // loop runs at most used.size() times. With links 5 to 6 to the end marker, starting at 5
        // yields {5, 6}, and asking for 3 entries throws.
        std::vector<std::uint32_t> chain;
        std::uint32_t sector = start;
        while (chain.size() < needed && sector != kEndOfChain) {
            // Both bounds matter: `used` covers what really exists in the file, and `tableSize` is
            // what `next` may be asked for. Marker values other than kEndOfChain also end up here,
            // since they exceed either limit.
            if (sector >= used.size() || sector >= tableSize) {
                Corrupt(std::string(what) + ": bad chain");
            }
            if (used[sector]) Corrupt(std::string(what) + ": chain loops or crosses another");
            used[sector] = true;
            chain.push_back(sector);
            sector = next(sector);
        }
        // SIZE_MAX stands for "the whole chain", so reaching the end marker is then the normal way
        // out. With a real count, entries linked after the last needed one are ignored and stay
        // unclaimed.
        if (needed != SIZE_MAX && chain.size() < needed) {
            Corrupt(std::string(what) + ": chain too short");
        }
        return chain;
    }
    std::vector<std::uint32_t> FollowFat(std::uint32_t start, std::size_t needed,
                                         const char* what) {
        return Follow(
            start, [this](std::uint32_t sector) { return FatEntry(sector); },
            std::uint64_t{fatSectors_.size()} * SectorNumbersPerSector(sectorSize_), used_, needed,
            what);
    }

    // The FAT sectors' numbers come from the header and the DIFAT chain;
    // their contents are read when a chain first needs them.
    void ReadFat() {
        std::uint32_t fatCount = Header32(kFatSectorCountAt);
        // Limits the size of fatSectors_ by the file's own length before the list is filled.
        if (fatCount > fileSectors_) Corrupt("FAT sector count");
        for (std::size_t i = 0; i < kHeaderDifatEntries && fatSectors_.size() < fatCount; ++i) {
            fatSectors_.push_back(Header32(kHeaderDifatAt + kSectorNumberSize * i));
        }
        // The header lists the first FAT sectors and DIFAT sectors list the rest. With 512-byte
        // sectors and 200 FAT sectors, 109 come from the header and 91 from one DIFAT sector,
        // which has room for 127. The loop is driven by the FAT sector count; if the header's list
        // suffices, no DIFAT sector is read.
        std::vector<std::uint32_t> difatSectors;
        std::unordered_set<std::uint32_t> seen;
        std::uint32_t next = Header32(kFirstDifatSectorAt);
        // The last number in a DIFAT sector is the link to the next DIFAT sector, not a FAT
        // sector.
        const std::size_t numbersPerDifat = SectorNumbersPerSector(sectorSize_) - 1;
        while (fatSectors_.size() < fatCount) {
            if (next >= fileSectors_) Corrupt("DIFAT: sector out of range");
            // used_ has no size yet, so this local set catches loops until the sectors can be
            // claimed below.
            if (!seen.insert(next).second) Corrupt("DIFAT: sector used twice");
            difatSectors.push_back(next);
            std::vector<std::uint8_t> sector = Sector(next);
            for (std::size_t i = 0; i < numbersPerDifat && fatSectors_.size() < fatCount; ++i) {
                fatSectors_.push_back(LoadLittle32(sector.data() + kSectorNumberSize * i));
            }
            next = LoadLittle32(sector.data() + kSectorNumberSize * numbersPerDifat);
        }
        // Sectors past what the FAT describes cannot belong to anything.
        used_.assign(std::min<std::uint64_t>(fileSectors_, std::uint64_t{fatCount} *
                                                               SectorNumbersPerSector(sectorSize_)),
                     false);
        for (std::uint32_t sector : difatSectors) Claim(sector, "DIFAT");
        // The FAT sector numbers were copied unchecked; this is where their range and uniqueness
        // are established, before FatEntry reads through them.
        for (std::uint32_t sector : fatSectors_) Claim(sector, "FAT");
    }

    // Loads a FAT sector on first use and keeps it. With 128 numbers per sector, index 300 is
    // entry 44 of the FAT sector listed at position 2. An empty vector means "not loaded yet",
    // which works because a loaded sector always yields numbers. The index must lie within the
    // FAT, which Follow checks before calling.
    std::uint32_t FatEntry(std::uint32_t index) {
        const std::size_t perSector = SectorNumbersPerSector(sectorSize_);
        std::vector<std::uint32_t>& numbers = fat_[index / perSector];
        if (numbers.empty()) AppendSectorNumbers(Sector(fatSectors_[index / perSector]), numbers);
        return numbers[index % perSector];
    }

    static void AppendSectorNumbers(const std::vector<std::uint8_t>& bytes,
                                    std::vector<std::uint32_t>& table) {
        for (std::size_t at = 0; at + kSectorNumberSize <= bytes.size(); at += kSectorNumberSize)
            table.push_back(LoadLittle32(&bytes[at]));
    }

    // Reads runs of consecutive sectors at once.
    std::vector<std::uint8_t> ReadChainBytes(const std::vector<std::uint32_t>& chain,
                                             std::uint64_t size) const {
        // The result stops at `size` even inside a sector. For the chain 7, 8, 9, 20 with 512-byte
        // sectors and 1800 bytes, one read fetches 1536 bytes from sector 7 on and a second one
        // fetches the last 264 from sector 20.
        std::vector<std::uint8_t> out;
        out.reserve(static_cast<std::size_t>(size));
        std::uint64_t left = size;
        for (std::size_t i = 0; i < chain.size() && left > 0;) {
            std::size_t run = 1;
            while (i + run < chain.size() && chain[i + run] == chain[i] + run) ++run;
            std::size_t n =
                static_cast<std::size_t>(std::min<std::uint64_t>(left, run * sectorSize_));
            AppendSectors(chain[i], n, out);
            left -= n;
            i += run;
        }
        return out;
    }

    // The directory's length is not known up front, so its chain is followed to the end marker. A
    // non-empty chain gives at least one full sector, which makes the access to the first entry
    // below valid.
    void ReadDirectory() {
        std::vector<std::uint32_t> chain =
            FollowFat(Header32(kFirstDirectorySectorAt), SIZE_MAX, "directory");
        if (chain.empty()) Corrupt("no directory");
        directory_ = ReadChainBytes(chain, chain.size() * sectorSize_);
        entryCount_ = directory_.size() / kEntrySize;
        if (directory_[kEntryTypeAt] != kTypeRoot) Corrupt("no root entry");
    }

    void ReadMiniFat() {
        std::uint32_t first = Header32(kFirstMiniFatSectorAt);
        // Marker values here mean the file has no mini FAT. The table then stays empty, and a
        // non-empty stream below the cutoff is rejected as a bad chain.
        if (first <= kMaxRegularSector) {
            std::vector<std::uint32_t> chain = FollowFat(first, SIZE_MAX, "mini FAT");
            AppendSectorNumbers(ReadChainBytes(chain, chain.size() * sectorSize_), miniFat_);
        }
        // Entry 0, the root, uses its start sector and size fields for the mini stream, the
        // container that small streams are cut from. A size of zero asks for no sectors, so the
        // start field is then not looked at.
        const std::uint8_t* root = directory_.data();
        std::uint64_t size = StreamSize(root);
        // Has to come before the rounding and the reserve, which would otherwise work with a
        // number the file made up.
        if (size > size_) Corrupt("mini stream size");
        std::vector<std::uint32_t> chain =
            FollowFat(LoadLittle32(root + kEntryStartSectorAt), DivideRoundingUp(size, sectorSize_),
                      "mini stream");
        miniStream_ = ReadChainBytes(chain, size);
        // One flag per mini sector the container holds, rounded up because its last one may be
        // partial.
        miniUsed_.assign(DivideRoundingUp(miniStream_.size(), kMiniSectorSize), false);
    }

    std::uint64_t StreamSize(const std::uint8_t* entry) const {
        // Version 3 writers may leave garbage in the high half.
        return version_ == kMajorVersion3 ? LoadLittle32(entry + kEntryStreamSizeAt)
                                          : LoadLittle64(entry + kEntryStreamSizeAt);
    }

    // The size alone decides where the data is: 4095 bytes take 64 mini sectors of 64 bytes, while
    // 4096 bytes take 8 regular sectors of 512. An empty stream needs no entries, so its start
    // value is never followed. Chains are claimed in the flags shared by the whole file, so two
    // entries cannot name the same data.
    std::vector<std::uint8_t> ReadStream(const std::uint8_t* entry) {
        std::uint64_t size = StreamSize(entry);
        std::uint32_t start = LoadLittle32(entry + kEntryStartSectorAt);
        if (size > size_) Corrupt("stream size");
        if (size >= kMiniStreamCutoff) {
            return ReadChainBytes(
                FollowFat(start, DivideRoundingUp(size, sectorSize_), "stream chain"), size);
        }
        std::vector<std::uint32_t> chain = Follow(
            start, [this](std::uint32_t sector) { return miniFat_[sector]; }, miniFat_.size(),
            miniUsed_, DivideRoundingUp(size, kMiniSectorSize), "mini stream chain");
        std::vector<std::uint8_t> out;
        out.reserve(static_cast<std::size_t>(size));
        std::uint64_t left = size;
        for (std::uint32_t miniSector : chain) {
            // Follow only lets through numbers below miniUsed_.size(), so the offset is inside the
            // mini stream and the subtraction below cannot wrap.
            std::size_t offset = miniSector * kMiniSectorSize;
            std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(
                left, std::min(kMiniSectorSize, miniStream_.size() - offset)));
            out.insert(out.end(), miniStream_.begin() + offset, miniStream_.begin() + offset + n);
            left -= n;
        }
        // Enough chain entries do not guarantee enough bytes, since the mini stream's last mini
        // sector may be partial. In a 100-byte mini stream, mini sector 1 holds 36 bytes, so a
        // 64-byte stream there is 28 short.
        if (left != 0) Corrupt("mini stream too short");
        return out;
    }

    static std::u16string EntryName(const std::uint8_t* entry) {
        std::uint16_t length = LoadLittle16(entry + kEntryNameLengthAt);
        // The length is in bytes and includes the terminator, so 10 stands for up to four
        // characters. A length of 2 passes this test but leaves no characters and is refused as
        // empty further down.
        if (length < 2 || length > kEntryNameCapacity || length % 2 != 0) Corrupt("name length");
        std::u16string name;
        for (std::size_t i = 0; i + 1 < length / 2u; ++i) {
            char16_t c = LoadLittle16(entry + kEntryNameAt + 2 * i);
            if (c == 0) break;
            name.push_back(c);
        }
        if (name.empty()) Corrupt("empty name");
        return name;
    }

    static void ReadCommon(const std::uint8_t* entry, Element& element) {
        element.clsid = LoadGuid(entry + kEntryClsidAt);
        element.stateBits = LoadLittle32(entry + kEntryStateBitsAt);
        element.created = LoadLittle64(entry + kEntryCreatedAt);
        element.modified = LoadLittle64(entry + kEntryModifiedAt);
    }

    ElementPtr ReadTree() {
        // The root gets the fixed name; whatever name its entry carries is not read.
        ElementPtr root = MakeStorage(std::u16string(kRootEntryName));
        ReadCommon(directory_.data(), *root);

        struct Pending {
            std::uint32_t id;
            Element* parent;
            int depth;
        };
        // One flag per directory entry. Entry 0 is set in advance, so a link back to the root
        // counts as a loop, and the walk visits an entry at most once.
        std::vector<bool> seen(entryCount_, false);
        seen[0] = true;
        // An explicit stack replaces recursion because sibling links can form a list as long as
        // the directory. Siblings inherit the parent and depth of the entry that links them; only
        // a child link goes one level down. The sibling tree's order and colors are not examined,
        // since the children are inserted into the parent's own container.
        std::vector<Pending> pending{
            {LoadLittle32(directory_.data() + kEntryChildAt), root.get(), 1}};
        while (!pending.empty()) {
            Pending next = pending.back();
            pending.pop_back();
            if (next.id == kNoStream) continue;
            if (next.id >= entryCount_) Corrupt("directory index out of range");
            if (seen[next.id]) Corrupt("directory tree loops");
            seen[next.id] = true;
            const std::uint8_t* entry = directory_.data() + next.id * kEntrySize;
            std::uint8_t type = entry[kEntryTypeAt];
            if (type != kTypeStorage && type != kTypeStream) Corrupt("bad entry type");

            ElementPtr element =
                type == kTypeStorage ? MakeStorage(EntryName(entry)) : MakeStream(EntryName(entry));
            ReadCommon(entry, *element);
            if (type == kTypeStream) element->data = ReadStream(entry);
            // Inserting before the links are pushed also keeps the parent pointers valid: from
            // here on the tree owns the element that later Pending items point to.
            if (!next.parent->children.emplace(element->name, element).second) {
                Corrupt("duplicate name");
            }
            pending.push_back({LoadLittle32(entry + kEntryLeftSiblingAt), next.parent, next.depth});
            pending.push_back(
                {LoadLittle32(entry + kEntryRightSiblingAt), next.parent, next.depth});
            if (type == kTypeStorage) {
                // Entries directly under the root have depth 1. A storage at the limit is refused
                // even if it is empty. This also bounds the recursion of functions such as
                // CloneTree on a tree that was read.
                if (next.depth >= kMaxNesting) Corrupt("storages nested too deeply");
                pending.push_back(
                    {LoadLittle32(entry + kEntryChildAt), element.get(), next.depth + 1});
            }
        }
        return root;
    }

    const ByteSource& source_;
    const std::uint64_t size_;
    std::array<std::uint8_t, kHeaderSize> header_{};
    int version_ = kMajorVersion3;
    std::size_t sectorSize_ = kSectorSize;
    std::uint32_t fileSectors_ = 0;
    // Indexed by sector number and shared by the FAT, the DIFAT and all regular chains. It can be
    // shorter than the file when the FAT describes fewer sectors: one 512-byte FAT sector covers
    // 128.
    std::vector<bool> used_;
    std::vector<std::uint32_t> fatSectors_;
    std::unordered_map<std::size_t, std::vector<std::uint32_t>> fat_;  // by FAT sector
    std::vector<std::uint8_t> directory_;
    std::size_t entryCount_ = 0;
    std::vector<std::uint32_t> miniFat_;
    std::vector<std::uint8_t> miniStream_;
    // The counterpart of used_ for mini sectors, which are numbered separately.
    std::vector<bool> miniUsed_;
};

// One directory entry as the writer lays it out.
struct Slot {
    const Element* element;
    std::uint8_t type;
    std::uint32_t left = kNoStream;
    std::uint32_t right = kNoStream;
    std::uint32_t child = kNoStream;
    bool black = true;
    std::uint32_t start = kEndOfChain;
    std::uint64_t size = 0;
};

// Builds a balanced search tree over slots [first, first + count), which are
// in name order. Levels above the last full one are black and the rest red,
// so every path holds the same number of black nodes and no red node has a
// red child.
std::uint32_t BuildTree(std::vector<Slot>& slots, std::uint32_t first, std::uint32_t count,
                        int depth, int blackLevels) {
    if (count == 0) return kNoStream;
    // The middle slot becomes the subtree's root. For 5 slots from 1 on, slot 3 is the top, 2 and
    // 5 are its children, and 1 and 4 sit below them. With two black levels only 1 and 4 are red.
    std::uint32_t middle = first + count / 2;
    slots[middle].black = depth < blackLevels;
    slots[middle].left = BuildTree(slots, first, count / 2, depth + 1, blackLevels);
    slots[middle].right =
        BuildTree(slots, middle + 1, count - count / 2 - 1, depth + 1, blackLevels);
    return middle;
}

// Links the next `count` entries of `table`, from `next` on, into a chain.
// Returns its first entry, kEndOfChain for an empty chain.
std::uint32_t Chain(std::vector<std::uint32_t>& table, std::size_t& next, std::size_t count) {
    // Entries must already exist in the table, and `next` moves past them, so consecutive calls
    // give adjacent ranges. With next = 3 and count = 3, entries 3 and 4 point to 4 and 5, entry 5
    // ends the chain, the result is 3 and next becomes 6.
    if (count == 0) return kEndOfChain;
    auto first = static_cast<std::uint32_t>(next);
    for (std::size_t i = 0; i < count; ++i) {
        table[next + i] = i + 1 < count ? static_cast<std::uint32_t>(next + i + 1) : kEndOfChain;
    }
    next += count;
    return first;
}

// Sizes of the file's regions, in sectors.
struct Regions {
    std::size_t miniSectors = 0;    // the mini stream's content, in mini sectors
    std::size_t streamSectors = 0;  // streams in regular sectors
    std::size_t directorySectors = 0;
    std::size_t miniFatSectors = 0;
    std::size_t miniStreamSectors = 0;
    std::size_t fatSectors = 0;
    std::size_t difatSectors = 0;

    // Leaves out miniSectors, whose space is already counted in miniStreamSectors.
    std::size_t Total() const {
        return fatSectors + difatSectors + directorySectors + miniFatSectors + miniStreamSectors +
               streamSectors;
    }
};

// Lays out a tree as a version 3 file: the FAT sectors first, then the
// DIFAT sectors, the directory, the mini FAT, the mini stream and the other
// streams, each region contiguous.
class Writer {
  public:
    // Keeps pointers into the tree, so the tree must stay alive and unchanged until Write has
    // returned.
    explicit Writer(const Element& root) { LayOutDirectory(root); }

    // Meant to run once per object, because the region sizes and nextSector_ accumulate and the
    // buffer is moved out. PlaceStreams must precede the directory and FAT steps: it sets each
    // stream's start and still adds chains to both tables.
    std::vector<std::uint8_t> Write() {
        SizeRegions();
        AllocateSectors();
        PlaceStreams();
        WriteDirectory();
        WriteSectorNumbers(fat_, 0);  // the FAT sectors come first
        // Without a mini FAT its start is kEndOfChain, which is no position in the buffer.
        if (regions_.miniFatSectors) WriteSectorNumbers(miniFat_, miniFatStart_);
        WriteHeader();
        WriteDifatSectors();
        return std::move(out_);
    }

  private:
    static constexpr std::size_t kNumbersPerSector = SectorNumbersPerSector(kSectorSize);
    static constexpr std::size_t kEntriesPerSector = kSectorSize / kEntrySize;

    // The root, then each storage's children together, in name order, so
    // that each storage's sibling tree covers a contiguous range.
    void LayOutDirectory(const Element& root) {
        slots_.push_back({&root, kTypeRoot});
        // The list grows while it is being walked, giving a breadth-first order: a root holding
        // Docs and Notes, with one file in Docs, becomes slots 0, 1, 2 and 3. Indexes are used
        // because push_back may move the slots; `element` refers to the tree, not to a slot, and
        // stays valid.
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            const Element& element = *slots_[i].element;
            if (!element.IsStorage() || element.children.empty()) continue;
            auto first = static_cast<std::uint32_t>(slots_.size());
            for (const auto& [name, child] : element.children) {
                slots_.push_back({child.get(), child->IsStorage() ? kTypeStorage : kTypeStream});
            }
            auto count = static_cast<std::uint32_t>(element.children.size());
            // The number of completely filled levels. Five children give bit_width(6) - 1 = 2, so
            // a third, incomplete level is red; seven give 3, and all nodes are black.
            int blackLevels = std::bit_width(count + 1u) - 1;
            slots_[i].child = BuildTree(slots_, first, count, 0, blackLevels);
        }
    }

    void SizeRegions() {
        for (Slot& slot : slots_) {
            if (slot.type != kTypeStream) continue;
            // Rounding is done per stream, since streams do not share a sector or mini sector. The
            // same rounding and the same cutoff are used in PlaceStreams, and the two must agree
            // for the regions to fit.
            slot.size = slot.element->data.size();
            if (slot.size < kMiniStreamCutoff) {
                regions_.miniSectors += DivideRoundingUp(slot.size, kMiniSectorSize);
            } else {
                regions_.streamSectors += DivideRoundingUp(slot.size, kSectorSize);
            }
        }
        regions_.directorySectors = DivideRoundingUp(slots_.size(), kEntriesPerSector);
        regions_.miniFatSectors = DivideRoundingUp(regions_.miniSectors, kNumbersPerSector);
        regions_.miniStreamSectors =
            DivideRoundingUp(regions_.miniSectors * kMiniSectorSize, kSectorSize);
        // The FAT covers itself and the DIFAT sectors that list it.
        for (;;) {
            // Adding FAT sectors enlarges the total they must cover, so this repeats until nothing
            // changes. With 128 sectors of other content the first pass gives 1 FAT sector, the
            // second sees 129 and gives 2, and the third sees 130, still gets 2 and stops.
            std::size_t fat = DivideRoundingUp(regions_.Total(), kNumbersPerSector);
            std::size_t difat =
                fat > kHeaderDifatEntries
                    ? DivideRoundingUp(fat - kHeaderDifatEntries, kNumbersPerSector - 1)
                    : 0;
            if (fat == regions_.fatSectors && difat == regions_.difatSectors) break;
            regions_.fatSectors = fat;
            regions_.difatSectors = difat;
        }
        // Checked before sector numbers are narrowed to 32 bits and before the output buffer is
        // allocated.
        if (regions_.Total() > kMaxRegularSector) {
            throw StorageError(STG_E_MEDIUMFULL, "compound file too large");
        }
    }

    // Chains every region but the streams in regular sectors, which
    // PlaceStreams chains one by one after them.
    void AllocateSectors() {
        // Entries not assigned later remain marked free, which fills up the last FAT sector. The
        // calls below must keep the order of the regions, because nextSector_ alone determines
        // where each one begins.
        fat_.assign(regions_.fatSectors * kNumbersPerSector, kFreeSector);
        for (std::size_t i = 0; i < regions_.fatSectors; ++i) fat_[nextSector_++] = kFatSector;
        firstDifat_ = nextSector_;
        for (std::size_t i = 0; i < regions_.difatSectors; ++i) fat_[nextSector_++] = kDifatSector;
        directoryStart_ = Chain(fat_, nextSector_, regions_.directorySectors);
        miniFatStart_ = Chain(fat_, nextSector_, regions_.miniFatSectors);
        miniStreamStart_ = Chain(fat_, nextSector_, regions_.miniStreamSectors);
        miniFat_.assign(regions_.miniFatSectors * kNumbersPerSector, kFreeSector);
        // One allocation for the header and all sectors. The zero fill is relied on later for name
        // terminators, unused directory entries, header fields that are not stored, and the
        // padding after stream data.
        out_.assign(SectorOffset(regions_.Total(), kSectorSize), 0);
    }

    std::uint8_t* SectorAt(std::size_t index) {
        return out_.data() + SectorOffset(index, kSectorSize);
    }

    // Copies each stream into the mini stream (whose sectors are contiguous)
    // or into sectors of its own.
    void PlaceStreams() {
        // Counts mini sectors from the start of the mini stream, independently of nextSector_.
        std::size_t nextMini = 0;
        for (Slot& slot : slots_) {
            if (slot.type != kTypeStream || slot.size == 0) continue;
            const std::vector<std::uint8_t>& data = slot.element->data;
            std::uint8_t* at;
            if (slot.size < kMiniStreamCutoff) {
                slot.start =
                    Chain(miniFat_, nextMini, DivideRoundingUp(slot.size, kMiniSectorSize));
                // Plain arithmetic suffices because the container's sectors are adjacent: mini
                // sector 20 begins 1280 bytes into it, whatever sector that falls in.
                at = SectorAt(miniStreamStart_) + slot.start * kMiniSectorSize;
            } else {
                slot.start = Chain(fat_, nextSector_, DivideRoundingUp(slot.size, kSectorSize));
                at = SectorAt(slot.start);
            }
            std::memcpy(at, data.data(), data.size());
        }
        // The root entry describes the mini stream. Its size counts whole mini sectors, so streams
        // of 100 and 10 bytes make it 192. If there are no small streams, this leaves kEndOfChain
        // and zero.
        slots_[0].start = miniStreamStart_;
        slots_[0].size = regions_.miniSectors * kMiniSectorSize;
    }

    // Unused entries have no name and no links.
    void WriteDirectory() {
        std::uint8_t* directory = SectorAt(directoryStart_);
        // Runs to the end of the last directory sector. Five slots at four entries per sector mean
        // 8 entries, three of them unused. Their links need an explicit kNoStream, since the zeros
        // in the buffer would refer to entry 0, the root.
        for (std::size_t i = 0; i < regions_.directorySectors * kEntriesPerSector; ++i) {
            std::uint8_t* entry = directory + i * kEntrySize;
            if (i < slots_.size()) {
                WriteEntry(slots_[i], entry);
            } else {
                StoreLittle32(entry + kEntryLeftSiblingAt, kNoStream);
                StoreLittle32(entry + kEntryRightSiblingAt, kNoStream);
                StoreLittle32(entry + kEntryChildAt, kNoStream);
            }
        }
    }

    static void WriteEntry(const Slot& slot, std::uint8_t* entry) {
        const Element& element = *slot.element;
        std::u16string_view name =
            slot.type == kTypeRoot ? kRootEntryName : std::u16string_view(element.name);
        for (std::size_t c = 0; c < name.size(); ++c) {
            StoreLittle16(entry + kEntryNameAt + 2 * c, name[c]);
        }
        // In bytes and including the terminator, so "Data" gives 10, matching what EntryName
        // expects. The terminator itself comes from the zeroed buffer. Name and terminator have to
        // fit the entry's name field.
        StoreLittle16(entry + kEntryNameLengthAt,
                      static_cast<std::uint16_t>((name.size() + 1) * sizeof(char16_t)));
        entry[kEntryTypeAt] = slot.type;
        entry[kEntryColorAt] = slot.black ? kColorBlack : kColorRed;
        StoreLittle32(entry + kEntryLeftSiblingAt, slot.left);
        StoreLittle32(entry + kEntryRightSiblingAt, slot.right);
        StoreLittle32(entry + kEntryChildAt, slot.child);
        // Streams keep no class and no times.
        if (slot.type != kTypeStream) {
            StoreGuid(entry + kEntryClsidAt, element.clsid);
            // The root entry gets a modification time but no creation time, so a creation time set
            // on the root element is not carried into the file.
            if (slot.type == kTypeStorage) StoreLittle64(entry + kEntryCreatedAt, element.created);
            StoreLittle64(entry + kEntryModifiedAt, element.modified);
        }
        StoreLittle32(entry + kEntryStateBitsAt, element.stateBits);
        StoreLittle32(entry + kEntryStartSectorAt, slot.start);
        StoreLittle64(entry + kEntryStreamSizeAt, slot.size);
    }

    // A table of sector numbers into the contiguous sectors from `first` on.
    void WriteSectorNumbers(const std::vector<std::uint32_t>& table, std::size_t first) {
        // Both tables were sized in multiples of kNumbersPerSector, so this fills whole sectors
        // and leaves no stale part at the end.
        std::uint8_t* at = SectorAt(first);
        for (std::uint32_t number : table) {
            StoreLittle32(at, number);
            at += kSectorNumberSize;
        }
    }

    // The number of the index-th FAT sector, in the header's list or in a
    // DIFAT sector; FAT sectors are the file's first ones.
    std::uint32_t FatSectorNumber(std::size_t index) const {
        // Position and sector number coincide only because AllocateSectors places the FAT at
        // sector 0. Positions past the last FAT sector are padded with the free marker.
        return index < regions_.fatSectors ? static_cast<std::uint32_t>(index) : kFreeSector;
    }

    void WriteHeader() {
        std::uint8_t* header = out_.data();
        std::copy(kSignature.begin(), kSignature.end(), header + kSignatureAt);
        StoreLittle16(header + kMinorVersionAt, kMinorVersion);
        StoreLittle16(header + kMajorVersionAt, kMajorVersion3);
        StoreLittle16(header + kByteOrderAt, kByteOrderMark);
        StoreLittle16(header + kSectorShiftAt, kSectorShift3);
        StoreLittle16(header + kMiniSectorShiftAt, kMiniSectorShift);
        StoreLittle32(header + kFatSectorCountAt, static_cast<std::uint32_t>(regions_.fatSectors));
        StoreLittle32(header + kFirstDirectorySectorAt, directoryStart_);
        StoreLittle32(header + kMiniStreamCutoffAt, kMiniStreamCutoff);
        StoreLittle32(header + kFirstMiniFatSectorAt, miniFatStart_);
        StoreLittle32(header + kMiniFatSectorCountAt,
                      static_cast<std::uint32_t>(regions_.miniFatSectors));
        // As for the mini FAT, an absent region is announced by the end marker; firstDifat_ itself
        // would be the number of the directory's first sector in that case.
        StoreLittle32(header + kFirstDifatSectorAt, regions_.difatSectors
                                                        ? static_cast<std::uint32_t>(firstDifat_)
                                                        : kEndOfChain);
        StoreLittle32(header + kDifatSectorCountAt,
                      static_cast<std::uint32_t>(regions_.difatSectors));
        for (std::size_t i = 0; i < kHeaderDifatEntries; ++i) {
            StoreLittle32(header + kHeaderDifatAt + kSectorNumberSize * i, FatSectorNumber(i));
        }
    }

    // The FAT sectors the header has no room for, and a link each to the
    // next DIFAT sector.
    void WriteDifatSectors() {
        constexpr std::size_t kNumbersPerDifat = kNumbersPerSector - 1;
        // Continues where the header's list stops and runs on across the sectors. For 300 FAT
        // sectors the header holds 109, the first DIFAT sector 127 and the second 64, with its
        // other 63 places marked free.
        std::size_t fatIndex = kHeaderDifatEntries;
        for (std::size_t d = 0; d < regions_.difatSectors; ++d) {
            std::uint8_t* sector = SectorAt(firstDifat_ + d);
            for (std::size_t i = 0; i < kNumbersPerDifat; ++i, ++fatIndex) {
                StoreLittle32(sector + kSectorNumberSize * i, FatSectorNumber(fatIndex));
            }
            StoreLittle32(sector + kSectorNumberSize * kNumbersPerDifat,
                          d + 1 < regions_.difatSectors
                              ? static_cast<std::uint32_t>(firstDifat_ + d + 1)
                              : kEndOfChain);
        }
    }

    std::vector<Slot> slots_;
    Regions regions_;
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> miniFat_;
    // The next unassigned sector. It advances through AllocateSectors and then PlaceStreams, and
    // ends at regions_.Total().
    std::size_t nextSector_ = 0;
    std::size_t firstDifat_ = 0;
    std::uint32_t directoryStart_ = kEndOfChain;
    std::uint32_t miniFatStart_ = kEndOfChain;
    std::uint32_t miniStreamStart_ = kEndOfChain;
    std::vector<std::uint8_t> out_;
};

}  // namespace

// Length decides first, so "zz" sorts before "aaa"; only names of equal length are compared by
// their uppercase units. "Data" and "DATA" compare equal. This is the ordering compound file
// directories use for sibling trees, so it cannot be replaced by an alphabetical one.
int CompareNames(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char16_t x = ToUpper(a[i]);
        char16_t y = ToUpper(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

bool IsValidName(std::u16string_view name) {
    // The length is counted in UTF-16 units, not characters, so a surrogate pair takes two.
    if (name.empty() || name.size() > kMaxNameLength) return false;
    // The null character needs its own search, because the literal passed to find_first_of ends at
    // its terminator and does not include it. A null inside a name would cut it short when
    // EntryName reads it back.
    return name.find_first_of(u"/\\:!") == std::u16string_view::npos &&
           name.find(u'\0') == std::u16string_view::npos;
}

ElementPtr MakeStorage(std::u16string name) {
    auto element = std::make_shared<Element>();
    element->kind = Element::Kind::Storage;
    element->name = std::move(name);
    return element;
}

ElementPtr MakeStream(std::u16string name) {
    auto element = std::make_shared<Element>();
    element->kind = Element::Kind::Stream;
    element->name = std::move(name);
    return element;
}

// A deep copy: children are cloned recursively, so no element or data buffer is shared with the
// original. The detached mark is not carried over, so a copy of a detached tree starts with the
// default.
ElementPtr CloneTree(const Element& element) {
    auto copy = std::make_shared<Element>();
    copy->kind = element.kind;
    copy->name = element.name;
    copy->clsid = element.clsid;
    copy->stateBits = element.stateBits;
    copy->created = element.created;
    copy->modified = element.modified;
    copy->data = element.data;
    for (const auto& [name, child] : element.children) {
        copy->children.emplace(name, CloneTree(*child));
    }
    return copy;
}

// Only sets the mark, on the element and everything below it; the children stay linked and their
// data is kept. Code that still holds a pointer to a nested element can thus tell from that
// element alone.
void DetachTree(Element& element) {
    element.detached = true;
    for (auto& [name, child] : element.children) DetachTree(*child);
}

bool HasSignature(std::span<const std::uint8_t> bytes) {
    // The length test comes first so that the comparison does not read past a short input.
    return bytes.size() >= kSignatureAt + kSignature.size() &&
           std::equal(kSignature.begin(), kSignature.end(), bytes.begin() + kSignatureAt);
}

ElementPtr ReadCompoundFile(const ByteSource& source) { return Reader(source).Read(); }

ElementPtr ReadCompoundFile(std::span<const std::uint8_t> bytes) {
    // The temporary source lives until the call returns, which is as long as Reader needs it. The
    // resulting tree holds its own copies, so the caller may release the bytes afterwards.
    return ReadCompoundFile(MemorySource(bytes));
}

// Produces a version 3 file whatever version the tree was read from, and returns the complete
// image, header included.
std::vector<std::uint8_t> WriteCompoundFile(const Element& root) { return Writer(root).Write(); }

}  // namespace compound_file
