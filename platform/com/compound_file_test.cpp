/*
 * Checks the name rules, the writer and the reader of compound files. Outside the name test, a
 * test builds an Element tree, turns it into bytes with WriteCompoundFile, and then reads it back,
 * inspects header and directory fields at their format offsets, or damages bytes and looks at the
 * error code. ReadError turns the reader's StorageError into an HRESULT that the damage tests can
 * compare. Several tests rely on where the writer puts things, such as the FAT in sector 0 and a
 * contiguous directory, so a change of layout there breaks them even if the files stay readable.
 */
#include "platform/com/compound_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/win32/byte_order.h"

namespace compound_file {
namespace {

using namespace format;

// No bounds check: the four bytes from `at` on must lie inside the vector. The same holds for
// Set32.
std::uint32_t U32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return byte_order::LoadLittle32(bytes.data() + at);
}
void Set32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    byte_order::StoreLittle32(bytes.data() + at, value);
}

// Byte i is i * 13 + seed modulo 256, so with seed 0 byte 20 is 260 - 256 = 4. Streams with seeds
// 0 to 8 differ at every index they share, which exposes data read back into the wrong stream.
std::vector<std::uint8_t> Pattern(std::size_t size, int seed) {
    std::vector<std::uint8_t> data(size);
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>(i * 13 + seed);
    return data;
}

// The map holds a reference too, so the child lives as long as its parent keeps it. emplace leaves
// the map alone when the name is already there by CompareNames, yet the child is still returned,
// so siblings need names that differ by more than case.
ElementPtr Add(Element& parent, ElementPtr child) {
    parent.children.emplace(child->name, child);
    return child;
}

ElementPtr Stream(std::u16string name, std::size_t size, int seed) {
    ElementPtr s = MakeStream(std::move(name));
    s->data = Pattern(size, seed);
    return s;
}

// A tree with what the format treats differently: nesting, empty streams,
// streams either side of the mini stream cutoff, classes, state bits, times.
ElementPtr SampleTree() {
    // Sizes 100, 4095 and 300 go to the mini stream, while 4096, 10000 and 5000 take regular
    // sectors. The damage tests need at least two streams of the second sort, so keep that when
    // changing this tree.
    ElementPtr root = MakeStorage(u"Root Entry");
    root->clsid = GUID{0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
    root->modified = 0x01D0000012345678;
    Add(*root, Stream(u"empty", 0, 0));
    Add(*root, Stream(u"small", 100, 1));
    Add(*root, Stream(u"below", kMiniStreamCutoff - 1, 2));
    Add(*root, Stream(u"at", kMiniStreamCutoff, 3));
    Add(*root, Stream(u"above", 10000, 4));
    ElementPtr sub = Add(*root, MakeStorage(u"Sub"));
    sub->clsid = GUID{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    sub->stateBits = 0x55;
    sub->created = 0x01D0000000000001;
    sub->modified = 0x01D0000000000002;
    Add(*sub, Stream(u"\x05SummaryInformation", 300, 5));
    ElementPtr deeper = Add(*sub, MakeStorage(u"deeper"));
    Add(*deeper, Stream(u"leaf", 5000, 6));
    Add(*deeper, MakeStorage(u"empty storage"));
    return root;
}

// Compares two trees node by node, recursing with a growing path that SCOPED_TRACE prints on
// failure. The name of the node itself is not compared, only the children's keys, because the
// root's own name is not stored in the file.
void ExpectSame(const Element& a, const Element& b, const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.clsid, b.clsid);
    EXPECT_EQ(a.stateBits, b.stateBits);
    // Only storages carry times, so a stream's fields are left out of the comparison.
    if (a.IsStorage()) {
        EXPECT_EQ(a.created, b.created);
        EXPECT_EQ(a.modified, b.modified);
    }
    EXPECT_EQ(a.data, b.data);
    // Has to be an ASSERT: the loop below advances both iterators but tests only the first for its
    // end, so a shorter second map would be walked past its end.
    ASSERT_EQ(a.children.size(), b.children.size());
    for (auto i = a.children.begin(), j = b.children.begin(); i != a.children.end(); ++i, ++j) {
        EXPECT_EQ(i->first, j->first);
        ExpectSame(*i->second, *j->second,
                   where + "/" + std::string(i->first.begin(), i->first.end()));
    }
}

// The table expects exactly -1, 0 or 1, not just a sign. "B" sorts before "AA" because length
// counts first. "_" is 0x5F and sorts after "a", since "a" is compared as "A", 0x41; lowercasing
// instead would give 0x61 and reverse the result.
TEST(CompoundFileNames, OrderIsLengthThenUppercase) {
    struct Case {
        std::u16string a, b;
        int expected;
    } cases[] = {
        {u"B", u"AA", -1},         {u"abc", u"ABC", 0},       {u"a", u"B", -1},
        {u"Z", u"a", 1},           {u"\u00e9", u"\u00c9", 0}, {u"\u0436", u"\u0416", 0},
        {u"\u03c3", u"\u03a3", 0}, {u"_", u"a", 1},           {u"x", u"x", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareNames(c.a, c.b), c.expected) << std::string(c.a.begin(), c.a.end());
        // Swapping the arguments must negate the result, otherwise the map of children ordered by
        // NameLess would have no consistent order.
        EXPECT_EQ(CompareNames(c.b, c.a), -c.expected);
    }
    EXPECT_TRUE(IsValidName(u"\x05SummaryInformation"));
    // 31 units is the limit: 64 bytes hold 32 UTF-16 units and one is the NUL. The list below
    // starts one past it, at 32.
    EXPECT_TRUE(IsValidName(std::u16string(31, u'x')));
    for (std::u16string bad :
         {std::u16string(), std::u16string(32, u'x'), std::u16string(u"a/b"),
          std::u16string(u"a\\b"), std::u16string(u"a:b"), std::u16string(u"a!")}) {
        EXPECT_FALSE(IsValidName(bad));
    }
}

TEST(CompoundFile, RoundTripKeepsEverything) {
    ElementPtr tree = SampleTree();
    std::vector<std::uint8_t> bytes = WriteCompoundFile(*tree);
    EXPECT_EQ(bytes.size() % kSectorSize, 0u);
    ElementPtr back = ReadCompoundFile(bytes);
    ExpectSame(*tree, *back, "");
    // Writing what was read gives the same bytes.
    EXPECT_EQ(WriteCompoundFile(*back), bytes);
}

TEST(CompoundFile, LargeFileUsesDifatSectors) {
    // More than 109 FAT sectors (7 MB of sectors) needs DIFAT sectors.
    ElementPtr root = MakeStorage(u"Root Entry");
    // 8 MiB fills 16384 sectors of 512 bytes. A FAT sector describes 128 sectors, so the stream
    // alone needs 128 FAT sectors; the header lists 109 and the others must be listed in a DIFAT
    // sector.
    Add(*root, Stream(u"big", 8 << 20, 7));
    Add(*root, Stream(u"small", 10, 8));
    std::vector<std::uint8_t> bytes = WriteCompoundFile(*root);
    EXPECT_GT(U32(bytes, kFatSectorCountAt), kHeaderDifatEntries);
    EXPECT_GE(U32(bytes, kDifatSectorCountAt), 1u);
    ExpectSame(*root, *ReadCompoundFile(bytes), "");
}

// A file padded with zeros far beyond its structures, as a source that
// counts the bytes the reader asks for.
class PaddedSource final : public ByteSource {
  public:
    PaddedSource(std::vector<std::uint8_t> bytes, std::uint64_t size)
        : bytes_(std::move(bytes)), size_(size) {}
    std::uint64_t Size() const override { return size_; }
    std::size_t ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const override {
        // `offset` must not exceed size_, or the unsigned subtraction wraps. n stops at the
        // claimed size, not at the end of the real bytes, so reads in the padding succeed and
        // return zeros.
        std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), size_ - offset));
        std::fill(out.begin(), out.end(), 0);
        if (offset < bytes_.size()) {
            std::size_t real = std::min<std::size_t>(n, bytes_.size() - offset);
            std::memcpy(out.data(), bytes_.data() + offset, real);
        }
        // Padding counts as well as real bytes. The counter is mutable because ReadAt is const in
        // the interface.
        asked_ += n;
        return n;
    }
    std::uint64_t Asked() const { return asked_; }

  private:
    std::vector<std::uint8_t> bytes_;
    std::uint64_t size_;
    mutable std::uint64_t asked_ = 0;
};

TEST(CompoundFile, PaddingIsNeverRead) {
    ElementPtr tree = SampleTree();
    // The longest size is the header's sector plus sectors 0 to 0xFFFFFFFA, which makes 0xFFFFFFFC
    // sectors. The 2ull widens the sum to 64 bits before the multiplication.
    const std::vector<std::uint8_t> bytes = WriteCompoundFile(*tree);
    // The last size is the longest file that sector numbers still address.
    const std::uint64_t longest = (kMaxRegularSector + 2ull) * kSectorSize;
    for (std::uint64_t size : {std::uint64_t{bytes.size()}, std::uint64_t{8} << 30, longest}) {
        SCOPED_TRACE(size);
        PaddedSource source(bytes, size);
        ExpectSame(*tree, *ReadCompoundFile(source), "");
        // The padding starts where the real bytes end, so a reader that scanned it, or sized its
        // work by the length of the file, would ask for more than this.
        EXPECT_LE(source.Asked(), bytes.size());
    }
    // One byte more than the longest size must be refused with its own code, not reported as
    // damage.
    try {
        ReadCompoundFile(PaddedSource(bytes, longest + 1));
        ADD_FAILURE() << "a file beyond the format's reach was read";
    } catch (const StorageError& e) {
        EXPECT_EQ(e.Code(), STG_E_DOCFILETOOLARGE);
    }
}

// Walks each storage's sibling tree in the written directory and checks the
// red-black tree: search order by the format's name order, no red node with
// a red child, the same number of black nodes on every path.
TEST(CompoundFile, SiblingTreesAreRedBlackSearchTrees) {
    // 1, 3 and 7 entries can fill a binary tree's levels completely, while 2, 4 and 8 leave one
    // entry over; that is where colouring goes wrong most easily. 2000 gives a deep tree.
    for (int count : {1, 2, 3, 4, 7, 8, 100, 2000}) {
        SCOPED_TRACE(count);
        ElementPtr root = MakeStorage(u"Root Entry");
        for (int i = 0; i < count; ++i) {
            // 10007 is prime, so the numbers stay distinct for i below it: 0, 7919, 5831 and so
            // on. They come out of order and with different digit counts, so both parts of the
            // name order are used.
            std::string name = "n" + std::to_string(i * 7919 % 10007);
            Add(*root, MakeStream(std::u16string(name.begin(), name.end())));
        }
        std::vector<std::uint8_t> bytes = WriteCompoundFile(*root);
        // The writer keeps the directory contiguous.
        std::size_t dir = (U32(bytes, kFirstDirectorySectorAt) + 1) * kSectorSize;
        // Plain arithmetic from the first directory sector, with no FAT lookup; it holds only
        // while the directory's sectors follow one another.
        auto entry = [&](std::uint32_t id) { return dir + id * kEntrySize; };
        auto nameOf = [&](std::uint32_t id) {
            std::u16string name;
            const std::uint8_t* at = bytes.data() + entry(id) + kEntryNameAt;
            for (; byte_order::LoadLittle16(at) != 0; at += 2) {
                name.push_back(byte_order::LoadLittle16(at));
            }
            return name;
        };
        int visited = 0;
        // Returns the black height; checks order against the bounds.
        std::function<int(std::uint32_t, const std::u16string*, const std::u16string*, bool)>
            check = [&](std::uint32_t id, const std::u16string* low, const std::u16string* high,
                        bool parentRed) -> int {
            // A missing child counts as one black node, so a black entry without children returns
            // 1 + 1 = 2 and a red one returns 1.
            if (id == kNoStream) return 1;
            ++visited;
            std::u16string name = nameOf(id);
            // The bounds come from all ancestors, not just the parent, so an entry deep in the
            // wrong subtree is caught too. A null bound means no limit on that side. The
            // comparison is strict, so equal names fail.
            if (low) {
                EXPECT_LT(CompareNames(*low, name), 0);
            }
            if (high) {
                EXPECT_LT(CompareNames(name, *high), 0);
            }
            bool red = bytes[entry(id) + kEntryColorAt] == kColorRed;
            EXPECT_FALSE(red && parentRed);
            int left = check(U32(bytes, entry(id) + kEntryLeftSiblingAt), low, &name, red);
            int right = check(U32(bytes, entry(id) + kEntryRightSiblingAt), &name, high, red);
            EXPECT_EQ(left, right);
            // Only black nodes add to the height, and both sides have just been checked for
            // equality, so the left one stands for both.
            return left + (red ? 0 : 1);
        };
        std::uint32_t top = U32(bytes, entry(0) + kEntryChildAt);
        EXPECT_EQ(bytes[entry(top) + kEntryColorAt], kColorBlack) << "the root of a tree is black";
        check(top, nullptr, nullptr, false);
        // The checks above see only entries that the links reach, so the total proves that none
        // was left out.
        EXPECT_EQ(visited, count);
    }
}

// Catches StorageError alone. Any other exception, such as a failed huge allocation, leaves the
// function and fails the test.
HRESULT ReadError(const std::vector<std::uint8_t>& bytes) {
    try {
        ReadCompoundFile(bytes);
        return S_OK;
    } catch (const StorageError& e) {
        return e.Code();
    }
}

// STG_E_DOCFILETOOLARGE is not in the list, so a damaged small file reported with that code fails
// the sweeps.
bool IsFormatError(HRESULT hr) {
    return hr == STG_E_DOCFILECORRUPT || hr == STG_E_INVALIDHEADER || hr == STG_E_FILEALREADYEXISTS;
}

TEST(CompoundFileCorruption, CutAndFlippedFilesGiveErrorsNotCrashes) {
    const std::vector<std::uint8_t> good = WriteCompoundFile(*SampleTree());
    // 37 shares no factor with the sector size, so the cuts fall at varying places inside sectors.
    // Length 0 covers the empty file.
    for (std::size_t length = 0; length < good.size(); length += 37) {
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + length);
        HRESULT hr = ReadError(cut);
        EXPECT_TRUE(hr == S_OK || IsFormatError(hr)) << length;
        if (length < kHeaderSize) {
            // Without a whole header no read may succeed; longer cuts may still give either
            // result.
            EXPECT_NE(hr, S_OK) << length;
        }
    }
    // Every byte of the header, the FAT, the directory and the mini FAT,
    // flipped a few ways: either still readable or an error.
    for (std::size_t at = 0; at < good.size(); ++at) {
        // The masks flip the lowest bit, the highest bit and all bits, which turns a number into a
        // near neighbour, a far one and its complement.
        for (std::uint8_t mask : {0x01, 0x80, 0xFF}) {
            std::vector<std::uint8_t> bad = good;
            bad[at] ^= mask;
            HRESULT hr = ReadError(bad);
            ASSERT_TRUE(hr == S_OK || IsFormatError(hr)) << at << " " << int(mask);
        }
    }
}

TEST(CompoundFileCorruption, HostileStructuresAreRefused) {
    const std::vector<std::uint8_t> good = WriteCompoundFile(*SampleTree());
    const std::size_t fat = kHeaderSize;  // the writer puts the FAT in sector 0
    const std::size_t dir = (U32(good, kFirstDirectorySectorAt) + 1) * kSectorSize;
    auto entry = [&](std::uint32_t id) { return dir + id * kEntrySize; };
    auto isBigStream = [&](const std::vector<std::uint8_t>& b, std::uint32_t id) {
        return b[entry(id) + kEntryTypeAt] == kTypeStream &&
               U32(b, entry(id) + kEntryStreamSizeAt) >= kMiniStreamCutoff;
    };
    // The first stream in the directory stored in regular sectors.
    std::uint32_t bigEntry = 0;
    // Entry 0 is the root, so the search starts at 1 and bigEntry left at 0 means that nothing was
    // found, which the ASSERT below rejects.
    for (std::uint32_t id = 1; id < 16; ++id) {
        if (isBigStream(good, id)) {
            bigEntry = id;
            break;
        }
    }
    ASSERT_NE(bigEntry, 0u);
    const std::uint32_t bigStart = U32(good, entry(bigEntry) + kEntryStartSectorAt);

    // A row damages one thing and names the exact code. A sector shift of 10 lies between the two
    // supported values, 9 and 12, and a name length of 66 is just over the 64 bytes an entry has.
    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        HRESULT expected;
    } cases[] = {
        {"not a compound file", [](auto& b) { b[0] = 'P'; }, STG_E_FILEALREADYEXISTS},
        {"byte order", [](auto& b) { b[kByteOrderAt] = 0; }, STG_E_INVALIDHEADER},
        {"sector size", [](auto& b) { b[kSectorShiftAt] = 10; }, STG_E_INVALIDHEADER},
        {"mini cutoff", [](auto& b) { Set32(b, kMiniStreamCutoffAt, 8192); }, STG_E_INVALIDHEADER},
        {"FAT count beyond file", [](auto& b) { Set32(b, kFatSectorCountAt, 0x7FFFFFFF); },
         STG_E_DOCFILECORRUPT},
        {"FAT sector out of range", [](auto& b) { Set32(b, kHeaderDifatAt, 0x00100000); },
         STG_E_DOCFILECORRUPT},
        {"directory chain loops",
         [&](auto& b) {
             std::uint32_t first = U32(b, kFirstDirectorySectorAt);
             // The FAT entry of sector n is at fat + 4 * n, so sector 3's is at 512 + 12 = 524.
             // Storing a sector's own number there makes it its own successor.
             Set32(b, fat + kSectorNumberSize * first, first);
         },
         STG_E_DOCFILECORRUPT},
        {"stream chain loops",
         [&](auto& b) { Set32(b, fat + kSectorNumberSize * bigStart, bigStart); },
         STG_E_DOCFILECORRUPT},
        {"stream chain ends early",
         [&](auto& b) { Set32(b, fat + kSectorNumberSize * bigStart, kEndOfChain); },
         STG_E_DOCFILECORRUPT},
        {"stream claims more than the file",
         [&](auto& b) { Set32(b, entry(bigEntry) + kEntryStreamSizeAt, 0x7FFFFFFF); },
         STG_E_DOCFILECORRUPT},
        {"two streams share sectors",
         [&](auto& b) {
             for (std::uint32_t id = 1; id < 16; ++id) {
                 if (id != bigEntry && isBigStream(b, id)) {
                     Set32(b, entry(id) + kEntryStartSectorAt, bigStart);
                 }
             }
         },
         STG_E_DOCFILECORRUPT},
        {"directory tree loops to the root",
         [&](auto& b) { Set32(b, entry(1) + kEntryLeftSiblingAt, 0); }, STG_E_DOCFILECORRUPT},
        {"sibling index out of range",
         [&](auto& b) { Set32(b, entry(1) + kEntryRightSiblingAt, 100000); }, STG_E_DOCFILECORRUPT},
        {"name length zero", [&](auto& b) { b[entry(1) + kEntryNameLengthAt] = 0; },
         STG_E_DOCFILECORRUPT},
        {"name length too long", [&](auto& b) { b[entry(1) + kEntryNameLengthAt] = 66; },
         STG_E_DOCFILECORRUPT},
        {"root entry missing", [&](auto& b) { b[entry(0) + kEntryTypeAt] = kTypeStorage; },
         STG_E_DOCFILECORRUPT},
        {"entry of unknown type", [&](auto& b) { b[entry(1) + kEntryTypeAt] = 7; },
         STG_E_DOCFILECORRUPT},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one damage from hiding behind another.
        std::vector<std::uint8_t> bad = good;
        c.damage(bad);
        EXPECT_EQ(ReadError(bad), c.expected) << c.what;
    }
}

TEST(CompoundFileCorruption, DeepNestingIsRefused) {
    ElementPtr root = MakeStorage(u"Root Entry");
    Element* at = root.get();
    // The raw pointer stays valid because the parent's map owns the new storage. One name serves
    // for all levels, as no two are siblings. 300 levels exceed kMaxNesting, and the writer does
    // not refuse them, so the error comes from the reader.
    for (int i = 0; i < 300; ++i) at = Add(*at, MakeStorage(u"d")).get();
    EXPECT_EQ(ReadError(WriteCompoundFile(*root)), STG_E_DOCFILECORRUPT);
}

}  // namespace
}  // namespace compound_file
