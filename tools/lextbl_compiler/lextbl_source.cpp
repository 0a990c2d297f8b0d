/*
 * Turns the readable table files into one LextblSource and lays that out as the bytes of the
 * compiled file. ParseFile picks the table by the file's stem and checks the form, range and
 * repeated numbers of its lines; rules that need the whole table, such as arcs without gaps or a
 * technical field given twice, wait for WriteLextbl. The writer reserves a zeroed header, appends
 * the sections one after another and stores each section's offset in the header as it starts. Name
 * tables hold 16-bit offsets into a shared NamePool, so the pool can only be written after them.
 */
#include "tools/lextbl_compiler/lextbl_source.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <numeric>
#include <set>
#include <sstream>

#include "je-engine/rules/lextbl_format.h"
#include "platform/win32/byte_order.h"

namespace lextbl_compiler {
namespace {

using Bytes = std::vector<unsigned char>;

[[noreturn]] void Fail(const std::filesystem::path& file, int line, const std::string& why) {
    throw LextblSourceError(file.filename().string() + ":" + std::to_string(line) + ": " + why);
}

// Accepts text only if stoi consumes all of it: "12x" gives 12 but uses 2 of 3 characters and is
// refused. Text that is no number or overflows int leaves value at -1, which the range check
// refuses. The limit itself is already out of range.
int Number(const std::string& text, const std::filesystem::path& file, int line, int limit) {
    std::size_t used = 0;
    int value = -1;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || value < 0 || value >= limit)
        Fail(file, line, "'" + text + "' is not a number below " + std::to_string(limit));
    return value;
}

void Put(std::map<int, std::string>& table, int key, const std::string& name,
         const std::filesystem::path& file, int line) {
    // emplace leaves the first name in place and returns false when the key is taken.
    if (!table.emplace(key, name).second)
        Fail(file, line, "number " + std::to_string(key) + " given twice");
}

void ParseFile(const std::filesystem::path& file, LextblSource& source) {
    // Binary mode keeps line ends as they are, so the '\r' of a CRLF file is removed by hand
    // below. Entries are added to what source already holds, so two files with the same stem fill
    // one table.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LextblSourceError("cannot read " + file.string());
    const std::string kind = file.stem().string();
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (!text.empty() && text.back() == '\r') text.pop_back();
        // Without a '#', find returns npos and substr keeps the whole line. The cut comes before
        // any splitting, so no name can contain a '#'.
        text = text.substr(0, text.find('#'));
        if (kind == "technical-fields") {
            if (text.find_first_not_of(" \t") == std::string::npos) continue;
            std::vector<std::string> parts;
            std::stringstream fields(text);
            for (std::string part; std::getline(fields, part, ';');) {
                // Trims both ends but keeps inner blanks, so a display name may be "Area A". A
                // part of blanks only becomes empty: npos erases everything here, and npos + 1
                // wraps to 0 in the next line.
                part.erase(0, part.find_first_not_of(" \t"));
                part.erase(part.find_last_not_of(" \t") + 1);
                parts.push_back(part);
            }
            if (parts.size() != 3 || parts[0].empty() || parts[1].empty() || parts[2].empty() ||
                parts[2].find_first_of("+/") != std::string::npos)
                Fail(file, line, "expected KEY;DISPLAY;CODE with a code free of '+' and '/'");
            source.fields.push_back({parts[0], parts[1], parts[2]});
            continue;
        }
        std::stringstream words(text);
        std::vector<std::string> parts;
        for (std::string word; words >> word;) parts.push_back(word);
        if (parts.empty()) continue;
        if (kind == "registered-properties") {
            if (parts.size() != 1) Fail(file, line, "expected one name");
            source.registered.push_back(parts[0]);
        } else if (kind == "condition-properties") {
            // The name must be shorter than its slot so that at least one zero byte follows it in
            // the file.
            if (parts.size() != 2 || parts[1].size() >= lextbl::kConditionSlot)
                Fail(file, line, "expected KIND NAME with a name of at most 7 bytes");
            Put(source.conditionProperties, Number(parts[0], file, line, lextbl::kConditionKinds),
                parts[1], file, line);
        } else if (kind == "arcs" || kind == "properties" || kind == "functions") {
            if (parts.size() != 2) Fail(file, line, "expected NUMBER NAME");
            const int limit = kind == "arcs" ? lextbl::kMaxArcs : lextbl::kNameCodes;
            auto& table = kind == "arcs"         ? source.arcs
                          : kind == "properties" ? source.properties
                                                 : source.functions;
            Put(table, Number(parts[0], file, line, limit), parts[1], file, line);
        } else if (kind == "actions") {
            if (parts.size() != 3) Fail(file, line, "expected KIND NUMBER NAME");
            const int actionKind = Number(parts[0], file, line, lextbl::kActionKinds);
            const int number = Number(parts[1], file, line, lextbl::kActionsPerKind);
            // Both kinds share one map: kind 1 with number 0 gets key 16, which is also its
            // position in the table that CodeTable writes.
            Put(source.actions, actionKind * static_cast<int>(lextbl::kActionsPerKind) + number,
                parts[2], file, line);
        } else {
            throw LextblSourceError("unknown table file " + file.string());
        }
    }
}

// Names of the four name tables, each once, behind the empty name at 0.
class NamePool {
  public:
    // The first byte makes offset 0 an empty string, which the tables use for a code without a
    // name.
    NamePool() { bytes_.push_back(0); }
    std::uint16_t Add(const std::string& name) {
        if (name.empty()) return 0;
        if (auto found = offsets_.find(name); found != offsets_.end()) return found->second;
        // Counts the name and its end byte, so each offset handed out fits 16 bits. A repeated
        // name has already returned above and takes no space.
        if (bytes_.size() + name.size() + 1 > 0xFFFF)
            throw LextblSourceError("name pool over 64 KiB");
        const auto offset = static_cast<std::uint16_t>(bytes_.size());
        bytes_.insert(bytes_.end(), name.begin(), name.end());
        bytes_.push_back(0);
        offsets_.emplace(name, offset);
        return offset;
    }
    const Bytes& Image() const { return bytes_; }

  private:
    Bytes bytes_;
    std::map<std::string, std::uint16_t> offsets_;
};

void Append16(Bytes& out, std::uint16_t value) {
    const std::size_t at = out.size();
    // resize may move the buffer, so the address is taken from data() afterwards.
    out.resize(at + 2);
    byte_order::StoreLittle16(out.data() + at, value);
}
void Append32(Bytes& out, std::uint32_t value) {
    const std::size_t at = out.size();
    out.resize(at + 4);
    byte_order::StoreLittle32(out.data() + at, value);
}

// Starts a section: its offset goes into the header field.
void Begin(Bytes& out, std::size_t headerField) {
    // The offset counts from the start of the file, header included, so this must run just before
    // the section's first byte is appended.
    byte_order::StoreLittle32(out.data() + headerField, static_cast<std::uint32_t>(out.size()));
}

void CodeTable(Bytes& out, const std::map<int, std::string>& names, std::size_t count,
               NamePool& pool) {
    // Every code below count gets an entry, named or not, so an entry's position is its code.
    // ParseFile keeps the keys below the same limits.
    for (std::size_t code = 0; code < count; ++code) {
        auto found = names.find(static_cast<int>(code));
        Append16(out, pool.Add(found == names.end() ? std::string() : found->second));
    }
}

template <typename Key>
std::vector<std::uint32_t> OrderBy(const std::vector<TechnicalField>& rows, Key key) {
    std::vector<std::uint32_t> order(rows.size());
    // Sorts row numbers and leaves the rows in place; the result lists the rows in the order of
    // the chosen text.
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](std::uint32_t a, std::uint32_t b) { return key(rows[a]) < key(rows[b]); });
    // Equal texts are neighbours after the sort, so comparing each with the one before finds every
    // repeat. With repeats refused, the order is also unique, though std::sort is not stable.
    for (std::size_t i = 1; i < order.size(); ++i)
        if (key(rows[order[i]]) == key(rows[order[i - 1]]))
            throw LextblSourceError("technical field '" + key(rows[order[i]]) + "' given twice");
    return order;
}

}  // namespace

LextblSource ParseLextblSources(const std::vector<std::filesystem::path>& files) {
    LextblSource source;
    for (const auto& file : files) ParseFile(file, source);
    return source;
}

std::vector<unsigned char> WriteLextbl(const LextblSource& source) {
    // Keys are distinct and the parser admits none below 0, so finding 0 to size - 1 proves there
    // is no gap. Arcs 0 and 2 have size 2, and the lookup of 1 fails.
    for (std::size_t arc = 0; arc < source.arcs.size(); ++arc)
        if (!source.arcs.contains(static_cast<int>(arc)))
            throw LextblSourceError("arc " + std::to_string(arc) +
                                    " missing: arcs are numbered without gaps");
    // The header must exist before the first Begin, which stores into it; the sections grow behind
    // it.
    Bytes out(lextbl::kHeaderSize, 0);
    std::copy(std::begin(lextbl::kVersionText), std::end(lextbl::kVersionText), out.begin());
    byte_order::StoreLittle32(out.data() + lextbl::kByteOrderAt, lextbl::kByteOrder);
    byte_order::StoreLittle32(out.data() + lextbl::kLayoutAt, lextbl::kLayout);
    // The cast to 16 bits stops sign extension: -1 is stored as 0x0000FFFF, not 0xFFFFFFFF.
    // ParseFile never sets ruleVersion, so it stays 1 unless the caller changes it.
    byte_order::StoreLittle32(out.data() + lextbl::kRuleVersionAt,
                              static_cast<std::uint16_t>(source.ruleVersion));
    byte_order::StoreLittle32(out.data() + lextbl::kExtensionVersionAt, lextbl::kExtensionVersion);

    Begin(out, lextbl::kConditionTableAt);
    for (std::size_t kind = 0; kind < lextbl::kConditionKinds; ++kind) {
        // As many bytes are replaced as the name has, which keeps the slot's width and its zero
        // padding. This relies on the length check in ParseFile.
        std::string slot(lextbl::kConditionSlot, '\0');
        if (auto found = source.conditionProperties.find(static_cast<int>(kind));
            found != source.conditionProperties.end())
            slot.replace(0, found->second.size(), found->second);
        out.insert(out.end(), slot.begin(), slot.end());
    }
    NamePool pool;
    Begin(out, lextbl::kArcTableAt);
    // The map iterates in key order and has no gaps, so each entry lands at its arc number.
    for (const auto& [arc, name] : source.arcs) Append16(out, pool.Add(name));
    // A zero entry ends a table with room to spare; a full one has no end mark.
    if (source.arcs.size() < lextbl::kMaxArcs) Append16(out, 0);
    Begin(out, lextbl::kPropertyTableAt);
    CodeTable(out, source.properties, lextbl::kNameCodes, pool);
    Begin(out, lextbl::kActionTableAt);
    CodeTable(out, source.actions, lextbl::kActionKinds * lextbl::kActionsPerKind, pool);
    Begin(out, lextbl::kFunctionTableAt);
    CodeTable(out, source.functions, lextbl::kNameCodes, pool);
    Begin(out, lextbl::kNamePoolAt);
    out.insert(out.end(), pool.Image().begin(), pool.Image().end());

    std::vector<std::string> registered = source.registered;
    std::sort(registered.begin(), registered.end());
    registered.erase(std::unique(registered.begin(), registered.end()), registered.end());
    if (registered.size() > 0x7FFF) throw LextblSourceError("too many registered names");
    Bytes registeredPool;
    Begin(out, lextbl::kRegisteredIndexAt);
    for (const auto& name : registered) {
        // The offset is narrowed before the pool's size is known. The check after the loop throws
        // if the pool grew past 0x7FFF, so a truncated offset never leaves this function.
        Append16(out, static_cast<std::uint16_t>(registeredPool.size()));
        registeredPool.insert(registeredPool.end(), name.begin(), name.end());
        registeredPool.push_back(0);
    }
    if (registeredPool.size() > 0x7FFF) throw LextblSourceError("registered names over 32 KiB");
    byte_order::StoreLittle32(out.data() + lextbl::kRegisteredCountAt,
                              static_cast<std::uint32_t>(registered.size()));
    byte_order::StoreLittle32(out.data() + lextbl::kRegisteredPoolMarkAt,
                              static_cast<std::uint32_t>(registeredPool.size()));
    Begin(out, lextbl::kRegisteredPoolAt);
    out.insert(out.end(), registeredPool.begin(), registeredPool.end());

    std::vector<TechnicalField> rows = source.fields;
    // Row numbers in the file mean positions in this key order, so the sort must come before the
    // two index orders below are built.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    OrderBy(rows, [](const TechnicalField& f) { return f.key; });  // refuses a key given twice
    const auto byDisplay = OrderBy(rows, [](const TechnicalField& f) { return f.display; });
    const auto byCode = OrderBy(rows, [](const TechnicalField& f) { return f.code; });
    Begin(out, lextbl::kFieldPoolAt);
    const std::size_t fieldPool = out.size();
    std::vector<std::array<std::uint32_t, 3>> offsets;
    for (const auto& row : rows) {
        std::array<std::uint32_t, 3> names{};
        const std::string* texts[] = {&row.key, &row.display, &row.code};
        for (int i = 0; i < 3; ++i) {
            // Offsets count from the start of the field pool. A first row of Both, Bee, B gets 0,
            // 5 and 9, each text being followed by a zero byte, and the next row starts at 11.
            names[i] = static_cast<std::uint32_t>(out.size() - fieldPool);
            out.insert(out.end(), texts[i]->begin(), texts[i]->end());
            out.push_back(0);
        }
        offsets.push_back(names);
    }
    Begin(out, lextbl::kFieldRowsAt);
    for (const auto& names : offsets)
        for (const std::uint32_t offset : names) Append32(out, offset);
    byte_order::StoreLittle32(out.data() + lextbl::kFieldRowCountAt,
                              static_cast<std::uint32_t>(rows.size()));
    Begin(out, lextbl::kFieldByDisplayAt);
    for (const std::uint32_t row : byDisplay) Append32(out, row);
    Begin(out, lextbl::kFieldByCodeAt);
    for (const std::uint32_t row : byCode) Append32(out, row);
    return out;
}

}  // namespace lextbl_compiler
