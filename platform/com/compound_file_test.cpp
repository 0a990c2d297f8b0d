#include "platform/com/compound_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace compound_file {
namespace {

std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
void set32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::vector<std::uint8_t> pattern(std::size_t size, int seed) {
    std::vector<std::uint8_t> data(size);
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>(i * 13 + seed);
    return data;
}

ElementPtr add(Element& parent, ElementPtr child) {
    parent.children.emplace(child->name, child);
    return child;
}

ElementPtr stream(std::u16string name, std::size_t size, int seed) {
    ElementPtr s = make_stream(std::move(name));
    s->data = pattern(size, seed);
    return s;
}

// A tree with what the format treats differently: nesting, empty streams,
// streams either side of the mini stream cutoff, classes, state bits, times.
ElementPtr sample_tree() {
    ElementPtr root = make_storage(u"Root Entry");
    root->clsid = GUID{0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
    root->modified = 0x01D0000012345678;
    add(*root, stream(u"empty", 0, 0));
    add(*root, stream(u"small", 100, 1));
    add(*root, stream(u"below", kMiniStreamCutoff - 1, 2));
    add(*root, stream(u"at", kMiniStreamCutoff, 3));
    add(*root, stream(u"above", 10000, 4));
    ElementPtr sub = add(*root, make_storage(u"Sub"));
    sub->clsid = GUID{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    sub->state_bits = 0x55;
    sub->created = 0x01D0000000000001;
    sub->modified = 0x01D0000000000002;
    add(*sub, stream(u"\x05SummaryInformation", 300, 5));
    ElementPtr deeper = add(*sub, make_storage(u"deeper"));
    add(*deeper, stream(u"leaf", 5000, 6));
    add(*deeper, make_storage(u"empty storage"));
    return root;
}

void expect_same(const Element& a, const Element& b, const std::string& where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.clsid, b.clsid);
    EXPECT_EQ(a.state_bits, b.state_bits);
    if (a.is_storage()) {
        EXPECT_EQ(a.created, b.created);
        EXPECT_EQ(a.modified, b.modified);
    }
    EXPECT_EQ(a.data, b.data);
    ASSERT_EQ(a.children.size(), b.children.size());
    for (auto i = a.children.begin(), j = b.children.begin(); i != a.children.end(); ++i, ++j) {
        EXPECT_EQ(i->first, j->first);
        expect_same(*i->second, *j->second,
                    where + "/" + std::string(i->first.begin(), i->first.end()));
    }
}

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
        EXPECT_EQ(compare_names(c.a, c.b), c.expected) << std::string(c.a.begin(), c.a.end());
        EXPECT_EQ(compare_names(c.b, c.a), -c.expected);
    }
    EXPECT_TRUE(is_valid_name(u"\x05SummaryInformation"));
    EXPECT_TRUE(is_valid_name(std::u16string(31, u'x')));
    for (std::u16string bad :
         {std::u16string(), std::u16string(32, u'x'), std::u16string(u"a/b"),
          std::u16string(u"a\\b"), std::u16string(u"a:b"), std::u16string(u"a!")}) {
        EXPECT_FALSE(is_valid_name(bad));
    }
}

TEST(CompoundFile, RoundTripKeepsEverything) {
    ElementPtr tree = sample_tree();
    std::vector<std::uint8_t> bytes = write_compound_file(*tree);
    EXPECT_EQ(bytes.size() % 512, 0u);
    ElementPtr back = read_compound_file(bytes);
    expect_same(*tree, *back, "");
    // Writing what was read gives the same bytes.
    EXPECT_EQ(write_compound_file(*back), bytes);
}

TEST(CompoundFile, LargeFileUsesDifatSectors) {
    // More than 109 FAT sectors (7 MB of sectors) needs DIFAT sectors.
    ElementPtr root = make_storage(u"Root Entry");
    add(*root, stream(u"big", 8 << 20, 7));
    add(*root, stream(u"small", 10, 8));
    std::vector<std::uint8_t> bytes = write_compound_file(*root);
    EXPECT_GT(u32(bytes, 44), 109u);  // FAT sectors
    EXPECT_GE(u32(bytes, 72), 1u);    // DIFAT sectors
    expect_same(*root, *read_compound_file(bytes), "");
}

// Walks each storage's sibling tree in the written directory and checks the
// red-black tree: search order by the format's name order, no red node with
// a red child, the same number of black nodes on every path.
TEST(CompoundFile, SiblingTreesAreRedBlackSearchTrees) {
    for (int count : {1, 2, 3, 4, 7, 8, 100, 2000}) {
        SCOPED_TRACE(count);
        ElementPtr root = make_storage(u"Root Entry");
        for (int i = 0; i < count; ++i) {
            std::string name = "n" + std::to_string(i * 7919 % 10007);
            add(*root, make_stream(std::u16string(name.begin(), name.end())));
        }
        std::vector<std::uint8_t> bytes = write_compound_file(*root);
        std::size_t dir = (u32(bytes, 48) + 1) * 512;  // the writer keeps it contiguous
        auto entry = [&](std::uint32_t id) { return dir + id * 128; };
        auto name_of = [&](std::uint32_t id) {
            std::u16string name;
            for (std::size_t i = 0; bytes[entry(id) + 2 * i] || bytes[entry(id) + 2 * i + 1]; ++i) {
                name.push_back(static_cast<char16_t>(bytes[entry(id) + 2 * i] |
                                                     (bytes[entry(id) + 2 * i + 1] << 8)));
            }
            return name;
        };
        int visited = 0;
        // Returns the black height; checks order against the bounds.
        std::function<int(std::uint32_t, const std::u16string*, const std::u16string*, bool)>
            check = [&](std::uint32_t id, const std::u16string* low, const std::u16string* high,
                        bool parent_red) -> int {
            if (id == 0xFFFFFFFF) return 1;
            ++visited;
            std::u16string name = name_of(id);
            if (low) {
                EXPECT_LT(compare_names(*low, name), 0);
            }
            if (high) {
                EXPECT_LT(compare_names(name, *high), 0);
            }
            bool red = bytes[entry(id) + 67] == 0;
            EXPECT_FALSE(red && parent_red);
            int left = check(u32(bytes, entry(id) + 68), low, &name, red);
            int right = check(u32(bytes, entry(id) + 72), &name, high, red);
            EXPECT_EQ(left, right);
            return left + (red ? 0 : 1);
        };
        std::uint32_t top = u32(bytes, entry(0) + 76);
        EXPECT_EQ(bytes[entry(top) + 67], 1) << "the root of a tree is black";
        check(top, nullptr, nullptr, false);
        EXPECT_EQ(visited, count);
    }
}

HRESULT read_error(const std::vector<std::uint8_t>& bytes) {
    try {
        read_compound_file(bytes);
        return S_OK;
    } catch (const StorageError& e) {
        return e.code();
    }
}

bool is_format_error(HRESULT hr) {
    return hr == STG_E_DOCFILECORRUPT || hr == STG_E_INVALIDHEADER || hr == STG_E_FILEALREADYEXISTS;
}

TEST(CompoundFileCorruption, CutAndFlippedFilesGiveErrorsNotCrashes) {
    const std::vector<std::uint8_t> good = write_compound_file(*sample_tree());
    for (std::size_t length = 0; length < good.size(); length += 37) {
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + length);
        HRESULT hr = read_error(cut);
        EXPECT_TRUE(hr == S_OK || is_format_error(hr)) << length;
        if (length < 512) {
            EXPECT_NE(hr, S_OK) << length;
        }
    }
    // Every byte of the header, the FAT, the directory and the mini FAT,
    // flipped a few ways: either still readable or an error.
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (std::uint8_t mask : {0x01, 0x80, 0xFF}) {
            std::vector<std::uint8_t> bad = good;
            bad[at] ^= mask;
            HRESULT hr = read_error(bad);
            ASSERT_TRUE(hr == S_OK || is_format_error(hr)) << at << " " << int(mask);
        }
    }
}

TEST(CompoundFileCorruption, HostileStructuresAreRefused) {
    const std::vector<std::uint8_t> good = write_compound_file(*sample_tree());
    const std::size_t fat = 512;  // the writer puts the FAT in sector 0
    const std::size_t dir = (u32(good, 48) + 1) * 512;
    // The first stream in the directory stored in regular sectors.
    std::uint32_t big_entry = 0;
    for (std::uint32_t id = 1; id < 16; ++id) {
        if (good[dir + id * 128 + 66] == 2 && u32(good, dir + id * 128 + 120) >= 4096) {
            big_entry = id;
            break;
        }
    }
    ASSERT_NE(big_entry, 0u);
    const std::uint32_t big_start = u32(good, dir + big_entry * 128 + 116);

    struct Case {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        HRESULT expected;
    } cases[] = {
        {"not a compound file", [](auto& b) { b[0] = 'P'; }, STG_E_FILEALREADYEXISTS},
        {"byte order", [](auto& b) { b[28] = 0; }, STG_E_INVALIDHEADER},
        {"sector size", [](auto& b) { b[30] = 10; }, STG_E_INVALIDHEADER},
        {"mini cutoff", [](auto& b) { set32(b, 56, 8192); }, STG_E_INVALIDHEADER},
        {"FAT count beyond file", [](auto& b) { set32(b, 44, 0x7FFFFFFF); }, STG_E_DOCFILECORRUPT},
        {"FAT sector out of range", [](auto& b) { set32(b, 76, 0x00100000); },
         STG_E_DOCFILECORRUPT},
        {"directory chain loops", [&](auto& b) { set32(b, fat + 4 * u32(b, 48), u32(b, 48)); },
         STG_E_DOCFILECORRUPT},
        {"stream chain loops", [&](auto& b) { set32(b, fat + 4 * big_start, big_start); },
         STG_E_DOCFILECORRUPT},
        {"stream chain ends early", [&](auto& b) { set32(b, fat + 4 * big_start, 0xFFFFFFFE); },
         STG_E_DOCFILECORRUPT},
        {"stream claims more than the file",
         [&](auto& b) { set32(b, dir + big_entry * 128 + 120, 0x7FFFFFFF); }, STG_E_DOCFILECORRUPT},
        {"two streams share sectors",
         [&](auto& b) {
             for (std::uint32_t id = 1; id < 16; ++id) {
                 if (id != big_entry && b[dir + id * 128 + 66] == 2 &&
                     u32(b, dir + id * 128 + 120) >= 4096) {
                     set32(b, dir + id * 128 + 116, big_start);
                 }
             }
         },
         STG_E_DOCFILECORRUPT},
        {"directory tree loops to the root", [&](auto& b) { set32(b, dir + 1 * 128 + 68, 0); },
         STG_E_DOCFILECORRUPT},
        {"sibling index out of range", [&](auto& b) { set32(b, dir + 1 * 128 + 72, 100000); },
         STG_E_DOCFILECORRUPT},
        {"name length zero", [&](auto& b) { b[dir + 1 * 128 + 64] = 0; }, STG_E_DOCFILECORRUPT},
        {"name length too long", [&](auto& b) { b[dir + 1 * 128 + 64] = 66; },
         STG_E_DOCFILECORRUPT},
        {"root entry missing", [&](auto& b) { b[dir + 66] = 1; }, STG_E_DOCFILECORRUPT},
        {"entry of unknown type", [&](auto& b) { b[dir + 1 * 128 + 66] = 7; },
         STG_E_DOCFILECORRUPT},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bad = good;
        c.damage(bad);
        EXPECT_EQ(read_error(bad), c.expected) << c.what;
    }
}

TEST(CompoundFileCorruption, DeepNestingIsRefused) {
    ElementPtr root = make_storage(u"Root Entry");
    Element* at = root.get();
    for (int i = 0; i < 300; ++i) at = add(*at, make_storage(u"d")).get();
    EXPECT_EQ(read_error(write_compound_file(*root)), STG_E_DOCFILECORRUPT);
}

}  // namespace
}  // namespace compound_file
