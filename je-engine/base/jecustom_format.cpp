/*
 * Turns custom settings into the bytes of the setting dictionary and back. The writer sorts the
 * settings, fills tables at computed offsets and collects the texts in a pool, which it appends
 * last because its place depends on the number of choices. The reader takes the table offsets from
 * the header and fetches values through Reader, whose bounds check throws before bytes outside the
 * file are touched. Both directions hold to 99 settings and to names that strictly ascend.
 */
#include "je-engine/base/jecustom_format.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/win32/byte_order.h"

namespace je {
namespace {

constexpr std::size_t kVersionField = 16;
constexpr std::size_t kNameMapEntrySize = 4;

// Stores little-endian values into bytes that are already there. Neither method grows the string,
// so it must be sized before the first store.
struct Writer {
    std::string bytes;
    void U16(std::size_t at, std::size_t value) {
        // Checked before the narrowing: an offset of 65536 would otherwise be stored as 0. A
        // negative display kind or class arrives here as a huge unsigned value and is refused too.
        if (value > 0xFFFF) throw CorruptJecustom("jecustom.dic: a value beyond 16 bits");
        byte_order::StoreLittle16(bytes.data() + at, static_cast<std::uint16_t>(value));
    }
    void U32(std::size_t at, std::size_t value) {
        byte_order::StoreLittle32(bytes.data() + at, static_cast<std::uint32_t>(value));
    }
};

class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    std::uint32_t u32(std::size_t at) const {
        Need(at, 4);
        return byte_order::LoadLittle32(bytes_.data() + at);
    }
    std::uint16_t U16(std::size_t at) const {
        Need(at, 2);
        return byte_order::LoadLittle16(bytes_.data() + at);
    }
    std::string text(std::size_t pool, std::size_t offset) const {
        const std::size_t at = pool + offset;
        Need(at, 1);
        // The search runs to the end of the file, so a last text without its NUL is refused rather
        // than read past the end.
        const std::size_t end = bytes_.find('\0', at);
        if (end == std::string_view::npos)
            throw CorruptJecustom("jecustom.dic: a text without end");
        return std::string(bytes_.substr(at, end - at));
    }
    void Need(std::size_t at, std::size_t length) const {
        // Compares by subtraction because at + length could wrap around. With 100 bytes, Need(97,
        // 4) throws, while Need(100, 0) passes: an empty range may start right at the end.
        if (at > bytes_.size() || length > bytes_.size() - at)
            throw CorruptJecustom("jecustom.dic: an offset beyond the file");
    }

  private:
    std::string_view bytes_;
};

}  // namespace

std::string write_jecustom(JecustomContent content) {
    auto& settings = content.settings;
    std::sort(settings.begin(), settings.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    if (settings.size() > kMaxCustomSettings)
        throw CorruptJecustom("jecustom.dic: more than 99 settings");
    // Relies on the sort above, which makes equal names neighbours.
    for (std::size_t i = 1; i < settings.size(); ++i)
        if (settings[i].name == settings[i - 1].name)
            throw CorruptJecustom("jecustom.dic: a setting named twice");

    std::string pool;
    std::map<std::string, std::size_t> pooled;
    // Gives the pool offset of a text and appends the text only on first use. In an empty pool
    // "user" gets 0 and the next new text 5, after the NUL. A NUL inside a text is refused, as the
    // reader would stop there.
    auto intern = [&](const std::string& text) {
        if (text.find('\0') != std::string::npos)
            throw CorruptJecustom("jecustom.dic: a text with a NUL");
        auto [it, added] = pooled.emplace(text, pool.size());
        if (added) pool.append(text).push_back('\0');
        return it->second;
    };
    std::vector<std::size_t> choices;
    const std::size_t n = settings.size();
    const std::size_t mapAt = kJecustomHeaderSize;
    const std::size_t entriesAt = mapAt + n * kNameMapEntrySize;
    const std::size_t loadedAt = entriesAt + n * kJecustomEntrySize;
    // Two settings put the map at 60, the entries at 68, the loaded mark at 100 and the choices at
    // 104. The mark's four bytes stay zero.
    const std::size_t choicesAt = loadedAt + 4;
    Writer out;
    out.bytes.assign(choicesAt, '\0');
    for (std::size_t i = 0; i < n; ++i) {
        const CustomSettingSpec& s = settings[i];
        const std::size_t entry = entriesAt + i * kJecustomEntrySize;
        out.U16(entry + 0, intern(s.name));
        out.U16(entry + 2, intern(s.defaultValue));
        out.U16(entry + 6, s.displayKind);
        out.U16(entry + 8, s.settingClass);
        out.U16(entry + 10, s.hidden ? 1 : 0);
        // Must come before this setting's choices are added: the size so far is the index of its
        // first one.
        out.U16(entry + 12, choices.size());
        out.U16(entry + 14, s.choices.size());
        for (const std::string& choice : s.choices) choices.push_back(intern(choice));
        out.U16(mapAt + i * kNameMapEntrySize, intern(s.name));
        out.U16(mapAt + i * kNameMapEntrySize + 2, i);
    }
    const std::size_t poolAt = choicesAt + choices.size() * 2;
    out.bytes.resize(poolAt, '\0');
    for (std::size_t i = 0; i < choices.size(); ++i) out.U16(choicesAt + 2 * i, choices[i]);
    out.bytes.append(pool);
    // Copies the 10 characters of the version without a NUL; the zero fill from above ends the
    // text.
    std::memcpy(out.bytes.data(), kJecustomVersion.data(), kJecustomVersion.size());
    out.U32(16, kJecustomByteOrder);
    out.U32(20, kJecustomFormat);
    out.U32(24, loadedAt);
    out.U32(32, mapAt);
    out.U16(36, n);
    out.U32(40, entriesAt);
    out.U32(48, poolAt);
    out.U32(56, choicesAt);
    return out.bytes;
}

JecustomContent read_jecustom(std::string_view bytes) {
    const Reader in(bytes);
    // Covers the reads at fixed header positions below, including the 16-byte view of the version.
    in.Need(0, kJecustomHeaderSize);
    if (in.u32(16) != kJecustomByteOrder) throw JecustomVersionError("jecustom.dic: byte order");
    const std::string_view version(bytes.data(), kVersionField);
    if (version.substr(0, version.find('\0')) != kJecustomVersion || in.u32(20) != kJecustomFormat)
        throw JecustomVersionError("jecustom.dic: version");
    in.Need(in.u32(24), 0);
    const std::size_t n = in.U16(36);
    if (n > kMaxCustomSettings) throw CorruptJecustom("jecustom.dic: more than 99 settings");
    const std::size_t entries = in.u32(40);
    const std::size_t pool = in.u32(48);
    const std::size_t choiceIndex = in.u32(56);
    in.Need(entries, n * kJecustomEntrySize);
    in.Need(in.u32(32), n * kNameMapEntrySize);
    in.Need(pool, 0);

    JecustomContent content;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t entry = entries + i * kJecustomEntrySize;
        CustomSettingSpec s;
        s.name = in.text(pool, in.U16(entry));
        s.defaultValue = in.text(pool, in.U16(entry + 2));
        s.displayKind = in.U16(entry + 6);
        s.settingClass = in.U16(entry + 8);
        s.hidden = in.U16(entry + 10) != 0;
        const std::size_t first = in.U16(entry + 12);
        const std::size_t count = in.U16(entry + 14);
        // The index range is not checked beforehand; each read checks its own place and throws at
        // the first one outside.
        for (std::size_t c = 0; c < count; ++c)
            s.choices.push_back(in.text(pool, in.U16(choiceIndex + 2 * (first + c))));
        // Refuses an equal name as well as a smaller one, so duplicates fail here too.
        if (!content.settings.empty() && !(content.settings.back().name < s.name))
            throw CorruptJecustom("jecustom.dic: settings out of name order");
        content.settings.push_back(std::move(s));
    }
    return content;
}

}  // namespace je
