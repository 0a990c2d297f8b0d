#include "platform/com/compound_file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <deque>

namespace compound_file {

namespace {

constexpr std::uint32_t kMaxRegularSector = 0xFFFFFFFA;
constexpr std::uint32_t kDifatSector = 0xFFFFFFFC;
constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

constexpr std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kSectorSize = 512;  // what we write
constexpr std::size_t kEntrySize = 128;
constexpr std::size_t kMiniSectorSize = 64;
constexpr std::size_t kHeaderDifatEntries = 109;

constexpr std::uint8_t kTypeStorage = 1;
constexpr std::uint8_t kTypeStream = 2;
constexpr std::uint8_t kTypeRoot = 5;

std::uint16_t get16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint64_t get64(const std::uint8_t* p) {
    return get32(p) | (static_cast<std::uint64_t>(get32(p + 4)) << 32);
}
void put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void put64(std::uint8_t* p, std::uint64_t v) {
    put32(p, static_cast<std::uint32_t>(v));
    put32(p + 4, static_cast<std::uint32_t>(v >> 32));
}

GUID get_guid(const std::uint8_t* p) {
    GUID g;
    g.Data1 = get32(p);
    g.Data2 = get16(p + 4);
    g.Data3 = get16(p + 6);
    std::memcpy(g.Data4, p + 8, 8);
    return g;
}
void put_guid(std::uint8_t* p, const GUID& g) {
    put32(p, g.Data1);
    put16(p + 4, g.Data2);
    put16(p + 6, g.Data3);
    std::memcpy(p + 8, g.Data4, 8);
}

[[noreturn]] void corrupt(const std::string& what) {
    throw StorageError(STG_E_DOCFILECORRUPT, "corrupt compound file: " + what);
}
[[noreturn]] void bad_header(const std::string& what) {
    throw StorageError(STG_E_INVALIDHEADER, "invalid compound file header: " + what);
}

// Simple uppercase mapping for the scripts names are written in; other
// units compare as they are.
char16_t to_upper(char16_t c) {
    if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 0x20) : c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        if (c == 0x131) return u'I';
        if (c == 0x17F) return u'S';
        if (c == 0x138 || c == 0x149 || c == 0x178) return c;
        bool odd_is_upper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        bool lower = odd_is_upper ? (c % 2 == 0) : (c % 2 == 1);
        return lower ? static_cast<char16_t>(c - 1) : c;
    }
    if (c >= 0x3B1 && c <= 0x3CB) return c == 0x3C2 ? 0x3A3 : static_cast<char16_t>(c - 0x20);
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return static_cast<char16_t>(c - 0x25);
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return static_cast<char16_t>(c - 0x3F);
    if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 0x20);
    if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 0x50);
    if (c >= 0xFF41 && c <= 0xFF5A) return static_cast<char16_t>(c - 0x20);
    return c;
}

std::size_t ceil_div(std::uint64_t a, std::uint64_t b) {
    return static_cast<std::size_t>((a + b - 1) / b);
}

// Parses a file's bytes. Every sector is claimed at most once (by a chain or
// as a FAT or DIFAT sector), which catches loops and cross-linked chains and
// bounds what the tree can allocate by the size of the file.
class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    ElementPtr read() {
        read_header();
        read_fat();
        read_directory();
        read_mini_fat();
        return read_tree();
    }

  private:
    void read_header() {
        if (!has_signature(bytes_)) {
            throw StorageError(STG_E_FILEALREADYEXISTS, "not a compound file");
        }
        if (bytes_.size() < kHeaderSize) bad_header("truncated");
        const std::uint8_t* h = bytes_.data();
        if (get16(h + 28) != 0xFFFE) bad_header("byte order");
        std::uint16_t major = get16(h + 26);
        std::uint16_t shift = get16(h + 30);
        if (!((major == 3 && shift == 9) || (major == 4 && shift == 12))) {
            bad_header("version or sector size");
        }
        version_ = major;
        sector_size_ = std::size_t{1} << shift;
        if (get16(h + 32) != 6) bad_header("mini sector size");
        if (get32(h + 56) != kMiniStreamCutoff) bad_header("mini stream cutoff");
        if (bytes_.size() < sector_size_) bad_header("truncated");
        std::uint64_t sectors = ceil_div(bytes_.size() - sector_size_, sector_size_);
        sector_count_ =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(sectors, kMaxRegularSector + 1ull));
        used_.assign(sector_count_, false);
    }

    // The bytes of a sector; the file's last sector may be cut short, its
    // missing tail reads as zeros.
    std::vector<std::uint8_t> sector(std::uint32_t index) const {
        std::vector<std::uint8_t> out(sector_size_, 0);
        std::uint64_t offset = (static_cast<std::uint64_t>(index) + 1) * sector_size_;
        std::size_t n =
            static_cast<std::size_t>(std::min<std::uint64_t>(sector_size_, bytes_.size() - offset));
        std::memcpy(out.data(), bytes_.data() + offset, n);
        return out;
    }
    void append_sector(std::uint32_t index, std::vector<std::uint8_t>& out, std::size_t n) const {
        std::uint64_t offset = (static_cast<std::uint64_t>(index) + 1) * sector_size_;
        std::size_t present =
            static_cast<std::size_t>(std::min<std::uint64_t>(n, bytes_.size() - offset));
        out.insert(out.end(), bytes_.data() + offset, bytes_.data() + offset + present);
        out.resize(out.size() + (n - present), 0);
    }

    void claim(std::uint32_t index, const char* what) {
        if (index >= sector_count_) corrupt(std::string(what) + ": sector out of range");
        if (used_[index]) corrupt(std::string(what) + ": sector used twice");
        used_[index] = true;
    }

    // Follows a chain through `table`. With `needed`, stops after that many
    // entries and insists on having them.
    static std::vector<std::uint32_t> follow(std::uint32_t start,
                                             const std::vector<std::uint32_t>& table,
                                             std::uint32_t bound, std::vector<bool>& used,
                                             std::size_t needed, const char* what) {
        std::vector<std::uint32_t> chain;
        std::uint32_t s = start;
        while (chain.size() < needed && s != kEndOfChain) {
            if (s >= bound || s >= table.size()) corrupt(std::string(what) + ": bad chain");
            if (used[s]) corrupt(std::string(what) + ": chain loops or crosses another");
            used[s] = true;
            chain.push_back(s);
            s = table[s];
        }
        if (needed != SIZE_MAX && chain.size() < needed) {
            corrupt(std::string(what) + ": chain too short");
        }
        return chain;
    }

    void read_fat() {
        const std::uint8_t* h = bytes_.data();
        std::uint32_t fat_count = get32(h + 44);
        if (fat_count > sector_count_) corrupt("FAT sector count");
        std::vector<std::uint32_t> fat_sectors;
        fat_sectors.reserve(fat_count);
        for (std::size_t i = 0; i < kHeaderDifatEntries && fat_sectors.size() < fat_count; ++i) {
            fat_sectors.push_back(get32(h + 76 + 4 * i));
        }
        std::uint32_t next = get32(h + 68);
        std::size_t per_sector = sector_size_ / 4 - 1;
        while (fat_sectors.size() < fat_count) {
            claim(next, "DIFAT");
            std::vector<std::uint8_t> s = sector(next);
            for (std::size_t i = 0; i < per_sector && fat_sectors.size() < fat_count; ++i) {
                fat_sectors.push_back(get32(s.data() + 4 * i));
            }
            next = get32(s.data() + 4 * per_sector);
        }
        fat_.reserve(fat_sectors.size() * (sector_size_ / 4));
        for (std::uint32_t fs : fat_sectors) {
            claim(fs, "FAT");
            std::vector<std::uint8_t> s = sector(fs);
            for (std::size_t i = 0; i < sector_size_ / 4; ++i)
                fat_.push_back(get32(s.data() + 4 * i));
        }
    }

    std::vector<std::uint8_t> read_chain_bytes(const std::vector<std::uint32_t>& chain,
                                               std::uint64_t size) const {
        std::vector<std::uint8_t> out;
        out.reserve(static_cast<std::size_t>(size));
        std::uint64_t left = size;
        for (std::uint32_t s : chain) {
            std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, sector_size_));
            append_sector(s, out, n);
            left -= n;
        }
        return out;
    }

    void read_directory() {
        std::vector<std::uint32_t> chain =
            follow(get32(bytes_.data() + 48), fat_, sector_count_, used_, SIZE_MAX, "directory");
        if (chain.empty()) corrupt("no directory");
        directory_ = read_chain_bytes(chain, chain.size() * sector_size_);
        entry_count_ = directory_.size() / kEntrySize;
        if (directory_[66] != kTypeRoot) corrupt("no root entry");
    }

    void read_mini_fat() {
        std::uint32_t first = get32(bytes_.data() + 60);
        if (first <= kMaxRegularSector) {
            std::vector<std::uint32_t> chain =
                follow(first, fat_, sector_count_, used_, SIZE_MAX, "mini FAT");
            std::vector<std::uint8_t> raw = read_chain_bytes(chain, chain.size() * sector_size_);
            mini_fat_.reserve(raw.size() / 4);
            for (std::size_t i = 0; i + 4 <= raw.size(); i += 4)
                mini_fat_.push_back(get32(&raw[i]));
        }
        const std::uint8_t* root = directory_.data();
        std::uint64_t size = stream_size(root);
        if (size > bytes_.size()) corrupt("mini stream size");
        std::vector<std::uint32_t> chain = follow(get32(root + 116), fat_, sector_count_, used_,
                                                  ceil_div(size, sector_size_), "mini stream");
        mini_stream_ = read_chain_bytes(chain, size);
        mini_used_.assign(ceil_div(mini_stream_.size(), kMiniSectorSize), false);
    }

    std::uint64_t stream_size(const std::uint8_t* entry) const {
        // Version 3 writers may leave garbage in the high half.
        return version_ == 3 ? get32(entry + 120) : get64(entry + 120);
    }

    std::vector<std::uint8_t> read_stream(const std::uint8_t* entry) {
        std::uint64_t size = stream_size(entry);
        std::uint32_t start = get32(entry + 116);
        if (size > bytes_.size()) corrupt("stream size");
        if (size < kMiniStreamCutoff) {
            std::vector<std::uint32_t> chain =
                follow(start, mini_fat_, static_cast<std::uint32_t>(mini_used_.size()), mini_used_,
                       ceil_div(size, kMiniSectorSize), "mini stream chain");
            std::vector<std::uint8_t> out;
            out.reserve(static_cast<std::size_t>(size));
            std::uint64_t left = size;
            for (std::uint32_t s : chain) {
                std::size_t offset = s * kMiniSectorSize;
                std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(
                    left, std::min(kMiniSectorSize, mini_stream_.size() - offset)));
                out.insert(out.end(), mini_stream_.begin() + offset,
                           mini_stream_.begin() + offset + n);
                left -= n;
            }
            if (left != 0) corrupt("mini stream too short");
            return out;
        }
        std::vector<std::uint32_t> chain =
            follow(start, fat_, sector_count_, used_, ceil_div(size, sector_size_), "stream chain");
        return read_chain_bytes(chain, size);
    }

    std::u16string entry_name(const std::uint8_t* entry) const {
        std::uint16_t length = get16(entry + 64);
        if (length < 2 || length > 64 || length % 2 != 0) corrupt("name length");
        std::u16string name;
        for (std::size_t i = 0; i + 1 < length / 2u; ++i) {
            char16_t c = get16(entry + 2 * i);
            if (c == 0) break;
            name.push_back(c);
        }
        if (name.empty()) corrupt("empty name");
        return name;
    }

    static void read_common(const std::uint8_t* entry, Element& element) {
        element.clsid = get_guid(entry + 80);
        element.state_bits = get32(entry + 96);
        element.created = get64(entry + 100);
        element.modified = get64(entry + 108);
    }

    ElementPtr read_tree() {
        ElementPtr root = make_storage(u"Root Entry");
        read_common(directory_.data(), *root);

        struct Pending {
            std::uint32_t id;
            Element* parent;
            int depth;
        };
        std::vector<bool> seen(entry_count_, false);
        seen[0] = true;
        std::vector<Pending> pending{{get32(directory_.data() + 76), root.get(), 1}};
        while (!pending.empty()) {
            Pending p = pending.back();
            pending.pop_back();
            if (p.id == kNoStream) continue;
            if (p.id >= entry_count_) corrupt("directory index out of range");
            if (seen[p.id]) corrupt("directory tree loops");
            seen[p.id] = true;
            const std::uint8_t* entry = directory_.data() + p.id * kEntrySize;
            std::uint8_t type = entry[66];
            if (type != kTypeStorage && type != kTypeStream) corrupt("bad entry type");

            ElementPtr element = type == kTypeStorage ? make_storage(entry_name(entry))
                                                      : make_stream(entry_name(entry));
            read_common(entry, *element);
            if (type == kTypeStream) element->data = read_stream(entry);
            if (!p.parent->children.emplace(element->name, element).second) {
                corrupt("duplicate name");
            }
            pending.push_back({get32(entry + 68), p.parent, p.depth});
            pending.push_back({get32(entry + 72), p.parent, p.depth});
            if (type == kTypeStorage) {
                if (p.depth >= kMaxNesting) corrupt("storages nested too deeply");
                pending.push_back({get32(entry + 76), element.get(), p.depth + 1});
            }
        }
        return root;
    }

    std::span<const std::uint8_t> bytes_;
    int version_ = 3;
    std::size_t sector_size_ = kSectorSize;
    std::uint32_t sector_count_ = 0;
    std::vector<bool> used_;
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint8_t> directory_;
    std::size_t entry_count_ = 0;
    std::vector<std::uint32_t> mini_fat_;
    std::vector<std::uint8_t> mini_stream_;
    std::vector<bool> mini_used_;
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
std::uint32_t build_tree(std::vector<Slot>& slots, std::uint32_t first, std::uint32_t count,
                         int depth, int black_levels) {
    if (count == 0) return kNoStream;
    std::uint32_t middle = first + count / 2;
    Slot& s = slots[middle];
    s.black = depth < black_levels;
    s.left = build_tree(slots, first, count / 2, depth + 1, black_levels);
    slots[middle].right =
        build_tree(slots, middle + 1, count - count / 2 - 1, depth + 1, black_levels);
    return middle;
}

}  // namespace

int compare_names(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char16_t x = to_upper(a[i]);
        char16_t y = to_upper(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

bool is_valid_name(std::u16string_view name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    return name.find_first_of(u"/\\:!") == std::u16string_view::npos &&
           name.find(u'\0') == std::u16string_view::npos;
}

ElementPtr make_storage(std::u16string name) {
    auto e = std::make_shared<Element>();
    e->kind = Element::Kind::Storage;
    e->name = std::move(name);
    return e;
}

ElementPtr make_stream(std::u16string name) {
    auto e = std::make_shared<Element>();
    e->kind = Element::Kind::Stream;
    e->name = std::move(name);
    return e;
}

ElementPtr clone_tree(const Element& element) {
    auto copy = std::make_shared<Element>();
    copy->kind = element.kind;
    copy->name = element.name;
    copy->clsid = element.clsid;
    copy->state_bits = element.state_bits;
    copy->created = element.created;
    copy->modified = element.modified;
    copy->data = element.data;
    for (const auto& [name, child] : element.children) {
        copy->children.emplace(name, clone_tree(*child));
    }
    return copy;
}

void detach_tree(Element& element) {
    element.detached = true;
    for (auto& [name, child] : element.children) detach_tree(*child);
}

bool has_signature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= sizeof kSignature &&
           std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

ElementPtr read_compound_file(std::span<const std::uint8_t> bytes) { return Reader(bytes).read(); }

std::vector<std::uint8_t> write_compound_file(const Element& root) {
    // Directory: the root, then each storage's children together, in name
    // order, so that each storage's sibling tree covers a contiguous range.
    std::vector<Slot> slots{{&root, kTypeRoot}};
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const Element& e = *slots[i].element;
        if (!e.is_storage() || e.children.empty()) continue;
        auto first = static_cast<std::uint32_t>(slots.size());
        for (const auto& [name, child] : e.children) {
            slots.push_back({child.get(), child->is_storage() ? kTypeStorage : kTypeStream});
        }
        auto count = static_cast<std::uint32_t>(e.children.size());
        int black_levels = std::bit_width(count + 1u) - 1;
        slots[i].child = build_tree(slots, first, count, 0, black_levels);
    }

    // Sizes of each region, in sectors.
    std::size_t mini_sectors = 0;
    std::size_t big_sectors = 0;
    for (Slot& s : slots) {
        if (s.type != kTypeStream) continue;
        s.size = s.element->data.size();
        if (s.size < kMiniStreamCutoff) {
            mini_sectors += ceil_div(s.size, kMiniSectorSize);
        } else {
            big_sectors += ceil_div(s.size, kSectorSize);
        }
    }
    const std::size_t entries_per_sector = kSectorSize / kEntrySize;
    const std::size_t ids_per_sector = kSectorSize / 4;
    std::size_t dir_sectors = ceil_div(slots.size(), entries_per_sector);
    std::size_t mini_fat_sectors = ceil_div(mini_sectors, ids_per_sector);
    std::size_t mini_stream_sectors = ceil_div(mini_sectors * kMiniSectorSize, kSectorSize);
    std::size_t data_sectors = dir_sectors + mini_fat_sectors + mini_stream_sectors + big_sectors;
    std::size_t fat_sectors = 0;
    std::size_t difat_sectors = 0;
    for (;;) {
        std::size_t total = data_sectors + fat_sectors + difat_sectors;
        std::size_t need_fat = ceil_div(total, ids_per_sector);
        std::size_t need_difat = need_fat > kHeaderDifatEntries
                                     ? ceil_div(need_fat - kHeaderDifatEntries, ids_per_sector - 1)
                                     : 0;
        if (need_fat == fat_sectors && need_difat == difat_sectors) break;
        fat_sectors = need_fat;
        difat_sectors = need_difat;
    }
    std::size_t total = data_sectors + fat_sectors + difat_sectors;
    if (total > kMaxRegularSector) throw StorageError(STG_E_MEDIUMFULL, "compound file too large");

    std::vector<std::uint32_t> fat(fat_sectors * ids_per_sector, kFreeSector);
    std::size_t next_sector = 0;
    auto allocate = [&](std::size_t count) -> std::uint32_t {
        if (count == 0) return kEndOfChain;
        auto first = static_cast<std::uint32_t>(next_sector);
        for (std::size_t i = 0; i < count; ++i) {
            fat[next_sector + i] =
                i + 1 < count ? static_cast<std::uint32_t>(next_sector + i + 1) : kEndOfChain;
        }
        next_sector += count;
        return first;
    };
    for (std::size_t i = 0; i < fat_sectors; ++i) fat[next_sector++] = kFatSector;
    const std::size_t first_difat = next_sector;
    for (std::size_t i = 0; i < difat_sectors; ++i) fat[next_sector++] = kDifatSector;
    const std::uint32_t dir_start = allocate(dir_sectors);
    const std::uint32_t mini_fat_start = allocate(mini_fat_sectors);
    const std::uint32_t mini_stream_start = allocate(mini_stream_sectors);

    std::vector<std::uint8_t> out((1 + total) * kSectorSize, 0);
    auto sector_at = [&](std::size_t index) { return out.data() + (index + 1) * kSectorSize; };

    // Stream contents and the mini FAT.
    std::vector<std::uint32_t> mini_fat(mini_fat_sectors * ids_per_sector, kFreeSector);
    std::size_t next_mini = 0;
    std::uint8_t* mini_stream =
        mini_stream_sectors ? sector_at(mini_stream_start) : nullptr;  // contiguous sectors
    for (Slot& s : slots) {
        if (s.type != kTypeStream || s.size == 0) continue;
        const std::vector<std::uint8_t>& data = s.element->data;
        if (s.size < kMiniStreamCutoff) {
            std::size_t count = ceil_div(s.size, kMiniSectorSize);
            s.start = static_cast<std::uint32_t>(next_mini);
            for (std::size_t i = 0; i < count; ++i) {
                mini_fat[next_mini + i] =
                    i + 1 < count ? static_cast<std::uint32_t>(next_mini + i + 1) : kEndOfChain;
            }
            std::memcpy(mini_stream + next_mini * kMiniSectorSize, data.data(), data.size());
            next_mini += count;
        } else {
            s.start = allocate(ceil_div(s.size, kSectorSize));
            std::memcpy(sector_at(s.start), data.data(), data.size());
        }
    }
    slots[0].start = mini_stream_start;
    slots[0].size = mini_sectors * kMiniSectorSize;

    // Directory entries; unused ones have no name and no links.
    std::uint8_t* dir = sector_at(dir_start);
    for (std::size_t i = slots.size(); i < dir_sectors * entries_per_sector; ++i) {
        std::uint8_t* p = dir + i * kEntrySize;
        put32(p + 68, kNoStream);
        put32(p + 72, kNoStream);
        put32(p + 76, kNoStream);
    }
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const Slot& s = slots[i];
        const Element& e = *s.element;
        std::uint8_t* p = dir + i * kEntrySize;
        std::u16string_view name =
            s.type == kTypeRoot ? std::u16string_view(u"Root Entry") : std::u16string_view(e.name);
        for (std::size_t c = 0; c < name.size(); ++c) put16(p + 2 * c, name[c]);
        put16(p + 64, static_cast<std::uint16_t>((name.size() + 1) * 2));
        p[66] = s.type;
        p[67] = s.black ? 1 : 0;
        put32(p + 68, s.left);
        put32(p + 72, s.right);
        put32(p + 76, s.child);
        if (s.type != kTypeStream) {
            put_guid(p + 80, e.clsid);
            if (s.type == kTypeStorage) put64(p + 100, e.created);
            put64(p + 108, e.modified);
        }
        put32(p + 96, e.state_bits);
        put32(p + 116, s.start);
        put64(p + 120, s.size);
    }

    for (std::size_t i = 0; i < mini_fat.size(); ++i) {
        put32(sector_at(mini_fat_start) + 4 * i, mini_fat[i]);
    }
    for (std::size_t i = 0; i < fat.size(); ++i) put32(sector_at(0) + 4 * i, fat[i]);

    // Header and the DIFAT: the first 109 FAT sectors in the header, the rest
    // in DIFAT sectors of 127 entries and a link each.
    std::uint8_t* h = out.data();
    std::memcpy(h, kSignature, sizeof kSignature);
    put16(h + 24, 0x003E);
    put16(h + 26, 3);
    put16(h + 28, 0xFFFE);
    put16(h + 30, 9);
    put16(h + 32, 6);
    put32(h + 44, static_cast<std::uint32_t>(fat_sectors));
    put32(h + 48, dir_start);
    put32(h + 56, kMiniStreamCutoff);
    put32(h + 60, mini_fat_start);
    put32(h + 64, static_cast<std::uint32_t>(mini_fat_sectors));
    put32(h + 68, difat_sectors ? static_cast<std::uint32_t>(first_difat) : kEndOfChain);
    put32(h + 72, static_cast<std::uint32_t>(difat_sectors));
    for (std::size_t i = 0; i < kHeaderDifatEntries; ++i) {
        put32(h + 76 + 4 * i, i < fat_sectors ? static_cast<std::uint32_t>(i) : kFreeSector);
    }
    std::size_t fat_index = kHeaderDifatEntries;
    for (std::size_t d = 0; d < difat_sectors; ++d) {
        std::uint8_t* p = sector_at(first_difat + d);
        for (std::size_t i = 0; i < ids_per_sector - 1; ++i, ++fat_index) {
            put32(p + 4 * i,
                  fat_index < fat_sectors ? static_cast<std::uint32_t>(fat_index) : kFreeSector);
        }
        put32(p + 4 * (ids_per_sector - 1), d + 1 < difat_sectors
                                                ? static_cast<std::uint32_t>(first_difat + d + 1)
                                                : kEndOfChain);
    }
    return out;
}

}  // namespace compound_file
