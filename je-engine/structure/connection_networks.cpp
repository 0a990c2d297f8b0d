#include "je-engine/structure/connection_networks.h"

#include <cstring>

#include "je-engine/base/data_files.h"

namespace je {
namespace {

struct Reader {
    const std::vector<std::uint8_t>& bytes;

    std::uint32_t U32(std::size_t at) const {
        return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
               std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
    }
    std::int32_t I32(std::size_t at) const { return std::int32_t(U32(at)); }
    std::int16_t I16(std::size_t at) const {
        return std::int16_t(std::uint16_t(bytes[at] | bytes[at + 1] << 8));
    }
};

[[noreturn]] void Fail(const std::string& what) { throw CnetFormatError(what); }

// A section [offset, offset + count * size) inside the image.
std::size_t Section(const std::vector<std::uint8_t>& image, std::uint32_t offset,
                    std::uint64_t count, std::uint64_t size, const char* what) {
    if (offset > image.size() || count * size > image.size() - offset)
        Fail(std::string(what) + " lies outside the file");
    return offset;
}

// A NUL-terminated text at [begin + at, end).
std::string_view TextAt(const std::vector<std::uint8_t>& image, std::size_t begin, std::size_t end,
                        std::int64_t at, const char* what) {
    if (at < 0 || std::size_t(at) >= end - begin) Fail(std::string(what) + " offset out of range");
    const char* start = reinterpret_cast<const char*>(image.data()) + begin + at;
    const void* nul = std::memchr(start, 0, end - begin - std::size_t(at));
    if (!nul) Fail(std::string(what) + " is not terminated");
    return std::string_view(start, static_cast<const char*>(nul) - start);
}

void CheckHeader(const std::vector<std::uint8_t>& image, std::size_t header, std::uint32_t sections,
                 const char* file) {
    if (image.size() < header) Fail(std::string(file) + ": header truncated");
    Reader r{image};
    if (r.U32(16) != 1) Fail(std::string(file) + ": wrong endian mark");
    if (std::memcmp(image.data(), kCnetVersion, sizeof kCnetVersion) != 0)
        Fail(std::string(file) + ": wrong version");
    if (r.U32(20) != sections) Fail(std::string(file) + ": wrong section count");
}

}  // namespace

int CategoryBucket(std::string_view key) {
    if (key.empty()) return 0;
    std::int32_t h = static_cast<signed char>(key[0]);
    for (std::size_t i = 1; i < key.size(); ++i)
        h = std::int32_t(std::uint32_t(h) * 31u +
                         std::uint32_t(std::int32_t(static_cast<signed char>(key[i]))));
    return int(std::uint32_t(h) % 1008u) + 1;
}

ConnectionNetwork ConnectionNetwork::Parse(std::vector<std::uint8_t> image) {
    ConnectionNetwork net;
    CheckHeader(image, kCnetHeaderSize, 8, "jcnet.dic");
    Reader r{image};
    const std::uint32_t state_count = r.U32(28);
    if (state_count == 0 || state_count > 0xFFFF) Fail("jcnet.dic: bad state count");
    const std::size_t states_at =
        Section(image, r.U32(24), state_count, kNetStateSize, "state table");
    const std::size_t pool = Section(image, r.U32(32), 0, 1, "text pool");
    const std::size_t texts = Section(image, r.U32(40), 0, 1, "category text area");
    const std::size_t buckets = Section(image, r.U32(48), kCategoryBuckets, 4, "category buckets");
    const std::uint32_t category_count = r.U32(60);
    const std::size_t entries =
        Section(image, r.U32(56), category_count, kCategoryEntrySize, "category entries");
    const std::uint32_t net_count = r.U32(68);
    const std::size_t nets = Section(image, r.U32(64), net_count, kNetEntrySize, "network entries");
    Section(image, r.U32(72), 0, 1, "condition pool");
    Section(image, r.U32(80), 0, 1, "register action area");
    // Texts run to the next section that follows them, else to the file end.
    auto end_of = [&](std::size_t begin) {
        std::size_t end = image.size();
        for (std::size_t at : {states_at, pool, texts, buckets, entries, nets,
                               std::size_t(r.U32(72)), std::size_t(r.U32(80))})
            if (at > begin && at < end) end = at;
        return end;
    };
    const std::size_t pool_end = end_of(pool);
    const std::size_t actions = r.U32(80);
    const std::size_t actions_end = end_of(actions);
    const std::size_t texts_end = end_of(texts);

    const std::uint32_t usable = state_count - 1;
    for (std::uint32_t i = 0; i < state_count; ++i) {
        const std::size_t at = states_at + i * kNetStateSize;
        NetState s;
        s.name_offset = r.I32(at);
        s.target = r.I16(at + 4);
        s.condition = r.I16(at + 6);
        s.actions1 = r.I16(at + 8);
        s.actions2 = r.I16(at + 10);
        s.registers = r.I16(at + 12);
        s.successor = r.I16(at + 14);
        s.cut = image[at + 16];
        s.alternative = image[at + 17];
        s.type = image[at + 18];
        s.consume = image[at + 19];
        if ((s.alternative == kEndStateMark) != (i == usable))
            Fail("jcnet.dic: end-marker record misplaced");
        if (i == usable) break;
        TextAt(image, pool, pool_end, s.name_offset, "state name");
        auto relative = [&](std::int16_t off, const char* what) {
            if (off == -1) return;
            const std::int64_t abs = std::int64_t(s.name_offset) + std::uint16_t(off);
            if (abs >= std::int64_t(pool_end - pool))
                Fail(std::string(what) + " outside the text pool");
        };
        relative(s.condition, "condition");
        relative(s.actions1, "action list");
        relative(s.actions2, "action list");
        relative(s.registers, "register list");
        NetBuilderTexts texts;
        auto condition_text = [&](std::int16_t off) {
            if (off == -1) return std::string_view();
            return TextAt(image, pool, pool_end, std::int64_t(s.name_offset) + std::uint16_t(off),
                          "builder condition");
        };
        texts.condition1 = condition_text(s.actions1);
        texts.condition2 = condition_text(s.actions2);
        if (s.registers != -1) {
            std::size_t p = pool + std::size_t(s.name_offset) + std::uint16_t(s.registers);
            for (bool last = false; !last; p += kRegisterEntrySize) {
                if (pool_end - p < kRegisterEntrySize)
                    Fail("register list runs past the text pool");
                const std::int64_t text = image[p] << 16 | image[p + 1] << 8 | image[p + 2];
                last = image[p + 3] == 1;
                texts.actions.push_back(TextAt(image, actions, actions_end, text, "action text"));
            }
        }
        if (s.successor != -1 && std::uint16_t(s.successor) >= usable)
            Fail("state successor out of range");
        std::vector<NetArcItem> arcs;
        if (s.type == kNetSurfaceTest || s.type == kNetPosTest) {
            if (s.target == -1) Fail("word test without arcs");
            std::size_t p = pool + std::size_t(s.name_offset) + std::uint16_t(s.target);
            for (bool last = false; !last;) {
                if (p >= pool_end) Fail("arc list runs past the text pool");
                const std::uint8_t flags = image[p];
                last = flags & 2;
                NetArcItem item;
                if (flags & 1) {
                    item.is_text = true;
                    item.pattern = TextAt(image, p + 2, pool_end, 0, "arc pattern");
                    p += 2 + item.pattern.size() + 1;
                } else {
                    if (pool_end - p < 3) Fail("arc list runs past the text pool");
                    item.code = std::int16_t(image[p + 1] << 8 | image[p + 2]);
                    p += 3;
                }
                arcs.push_back(item);
            }
        } else if (s.type == kNetPush) {
            if (s.target != -1 && std::uint16_t(s.target) >= usable)
                Fail("push target out of range");
        }
        net.states_.push_back(s);
        net.arcs_.push_back(std::move(arcs));
        net.builder_.push_back(std::move(texts));
    }

    for (int b = 0; b < kCategoryBuckets; ++b) {
        const std::int32_t head = r.I32(buckets + 4 * b);
        if (head >= 0 && std::uint32_t(head) >= category_count)
            Fail("category bucket out of range");
        net.buckets_.push_back(head);
    }
    for (std::uint32_t i = 0; i < category_count; ++i) {
        const std::size_t at = entries + i * kCategoryEntrySize;
        const std::int32_t next = r.I32(at);
        if (next >= 0 && std::uint32_t(next) >= category_count) Fail("category chain out of range");
        const std::int16_t length = r.I16(at + 6);
        const std::int32_t key_at = r.I32(at + 12);
        if (length < 0 || key_at < 0 ||
            std::size_t(key_at) + std::uint16_t(length) > texts_end - texts)
            Fail("category key outside the text area");
        CategoryEntry e;
        e.code = r.I16(at + 8);
        e.key =
            std::string_view(reinterpret_cast<const char*>(image.data()) + texts + key_at, length);
        e.name = TextAt(image, texts, texts_end, r.I32(at + 16), "category name");
        net.next_.push_back(next);
        net.categories_.push_back(e);
    }
    for (std::uint32_t i = 0; i < net_count; ++i) {
        const std::size_t at = nets + i * kNetEntrySize;
        const char* name = reinterpret_cast<const char*>(image.data()) + at;
        NetEntry e;
        e.name.assign(name, strnlen(name, kNetNameSize));
        if (e.name.size() == kNetNameSize) Fail("network name not terminated");
        e.first_state = std::uint16_t(image[at + 24] | image[at + 25] << 8);
        if (e.first_state >= usable) Fail("network entry out of range");
        net.networks_.push_back(std::move(e));
    }
    net.pool_ = pool;
    net.pool_end_ = pool_end;
    const std::size_t conditions = r.U32(72);
    net.conditions_ = std::string_view(reinterpret_cast<const char*>(image.data()) + conditions,
                                       end_of(conditions) - conditions);
    net.image_ = std::move(image);  // vector move keeps the views valid
    return net;
}

std::string_view ConnectionNetwork::StateName(std::uint16_t state) const {
    const char* text =
        reinterpret_cast<const char*>(image_.data()) + pool_ + states_[state].name_offset;
    return text;
}

std::string_view ConnectionNetwork::StateTexts(std::uint16_t state) const {
    const std::size_t at = pool_ + std::size_t(states_[state].name_offset);
    return std::string_view(reinterpret_cast<const char*>(image_.data()) + at, pool_end_ - at);
}

std::int16_t ConnectionNetwork::CategoryLookup(std::string_view text) const {
    // The walk is bounded so that a cyclic chain cannot hang it.
    std::int32_t e = buckets_[CategoryBucket(text)];
    for (std::size_t steps = 0; e >= 0 && steps < categories_.size(); ++steps, e = next_[e])
        if (categories_[e].key == text) return categories_[e].code;
    return -1;
}

std::string_view ConnectionNetwork::CategoryName(std::int16_t code) const {
    for (const CategoryEntry& e : categories_)
        if (e.code == code) return e.name;
    return {};
}

std::optional<std::uint16_t> ConnectionNetwork::StartState(std::string_view name) const {
    if (name.empty()) return states_.empty() ? std::nullopt : std::optional<std::uint16_t>(0);
    for (const NetEntry& e : networks_)
        if (e.name == name) return e.first_state;
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].alternative <= 1 && StateName(std::uint16_t(i)) == name)
            return std::uint16_t(i);
    return std::nullopt;
}

DependencyPrograms DependencyPrograms::Parse(std::vector<std::uint8_t> image) {
    DependencyPrograms programs;
    CheckHeader(image, kKkrHeaderSize, 2, "jkkr.dic");
    Reader r{image};
    const std::uint32_t count = image[28];  // only the first byte counts
    const std::size_t names = Section(image, r.U32(24), count, kKkrNameSize, "program names");
    const std::size_t area = Section(image, r.U32(32), 0, 1, "program area");
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = names + i * kKkrNameSize;
        const char* name = reinterpret_cast<const char*>(image.data()) + at;
        const std::size_t length = strnlen(name, 12);
        if (length == 12) Fail("program name not terminated");
        const std::uint32_t off = r.U32(at + 12);
        if (off > image.size() - area || image.size() - area - off < 2)
            Fail("program outside the file");
        const std::size_t p = area + off;
        const std::size_t total = std::size_t(image[p] << 8 | image[p + 1]);
        if (total < 2 || total > image.size() - p) Fail("program length out of range");
        programs.names_.emplace_back(
            std::string(name, length),
            std::string_view(reinterpret_cast<const char*>(image.data()) + p + 2, total - 2));
    }
    programs.image_ = std::move(image);
    return programs;
}

std::optional<std::string_view> DependencyPrograms::Find(std::string_view name) const {
    for (const auto& [n, code] : names_)
        if (n == name) return code;
    return std::nullopt;
}

namespace {
std::optional<std::vector<std::uint8_t>> ReadDataFile(const char* name) {
    std::string path;
    if (!engine_file_exists(name, path)) return std::nullopt;
    std::string bytes;
    if (!read_engine_path(path, bytes)) return std::nullopt;
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}
}  // namespace

int ConnectionNetworkFiles::load_cnet_dic() {
    try {
        auto cnet = ReadDataFile("jcnet.dic");
        if (!cnet) return -1;
        network_ = ConnectionNetwork::Parse(std::move(*cnet));
        auto kkr = ReadDataFile("jkkr.dic");
        if (!kkr) return -1;
        programs_ = DependencyPrograms::Parse(std::move(*kkr));
        return 0;
    } catch (const std::exception&) {
        return -1;
    }
}

void ConnectionNetworkFiles::unload_cnet_dic() {
    network_.reset();
    programs_.reset();
}

}  // namespace je
