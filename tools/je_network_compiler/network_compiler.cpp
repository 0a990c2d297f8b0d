#include "tools/je_network_compiler/network_compiler.h"

#include <map>
#include <sstream>

#include "platform/win32/codepage.h"

namespace je_network_compiler {
namespace {

struct SourceState {
    std::string name;
    std::uint8_t type = 0;
    std::vector<std::string> arcs;  // bare names, or patterns in quotes
    std::string pushed;             // network of a push
    std::string successor;          // empty: the next choice
    std::uint8_t cut = 0;
    bool consume = false;
    bool alternative = false;  // continues the choice above
    std::string where;
};

struct SourceNetwork {
    std::string name;
    std::vector<SourceState> states;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw CompileError(where + ": " + what);
}

std::vector<std::string> Words(const std::string& line, const std::string& where) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
        } else if (line[i] == '#') {
            break;
        } else if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos) Fail(where, "unterminated pattern");
            if (close == i + 1) Fail(where, "empty pattern");
            words.push_back(line.substr(i, close - i + 1));
            i = close + 1;
        } else {
            std::size_t end = line.find_first_of(" \t#", i);
            if (end == std::string::npos) end = line.size();
            words.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return words;
}

void ParseOption(SourceState& s, std::vector<std::string>::const_iterator& it,
                 std::vector<std::string>::const_iterator end) {
    const std::string& w = *it;
    if (w == "t") {
        s.consume = true;
    } else if (w == "stop") {
        s.cut = 3;
    } else if (w == "cut=all") {
        s.cut = 1;
    } else if (w.rfind("cut=", 0) == 0) {
        const std::string n = w.substr(4);
        if (n.empty() || n.size() > 2 || n.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(n) < 1 || std::stoi(n) > 15)
            Fail(s.where, "a cut takes 1 to 15 choice points: " + w);
        s.cut = std::uint8_t(2 | std::stoi(n) << 4);
    } else if (w == "->") {
        if (++it == end) Fail(s.where, "'->' without a state");
        s.successor = *it;
    } else {
        Fail(s.where, "unknown word: " + w);
    }
}

std::vector<SourceNetwork> Parse(const std::string& file, const std::string& text) {
    std::vector<SourceNetwork> nets;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string where = file + ":" + std::to_string(number);
        std::vector<std::string> words = Words(line, where);
        if (words.empty()) continue;
        if (words[0] == "network") {
            if (words.size() != 2) Fail(where, "network takes one name");
            if (words[1].size() >= je::kNetNameSize) Fail(where, "network name too long");
            nets.push_back({words[1], {}});
            continue;
        }
        if (nets.empty()) Fail(where, "state outside a network");
        SourceState s;
        s.where = where;
        std::size_t at = 0;
        if (words[0] == "|") {
            if (nets.back().states.empty()) Fail(where, "alternative without a choice");
            s.alternative = true;
            at = 1;
        }
        if (words.size() < at + 2) Fail(where, "a state needs a name and a kind");
        s.name = words[at];
        const std::string& kind = words[at + 1];
        auto it = words.cbegin() + std::ptrdiff_t(at + 2);
        if (kind == "pos" || kind == "surf") {
            s.type = kind == "pos" ? je::kNetPosTest : je::kNetSurfaceTest;
            for (; it != words.cend() && *it != "t" && *it != "->" && *it != "stop" &&
                   it->rfind("cut=", 0) != 0;
                 ++it)
                s.arcs.push_back(*it);
            if (s.arcs.empty()) Fail(where, "a word test needs arcs");
        } else if (kind == "push") {
            s.type = je::kNetPush;
            if (it == words.cend()) Fail(where, "push needs a network");
            s.pushed = *it++;
        } else if (kind == "jump") {
            s.type = je::kNetJump;
        } else if (kind == "pop") {
            s.type = je::kNetPop;
        } else {
            Fail(where, "unknown state kind: " + kind);
        }
        for (; it != words.cend(); ++it) ParseOption(s, it, words.cend());
        if (s.consume && s.type != je::kNetPosTest && s.type != je::kNetSurfaceTest)
            Fail(where, "only a word test consumes");
        nets.back().states.push_back(std::move(s));
    }
    return nets;
}

class Bytes {
  public:
    std::vector<std::uint8_t> data;
    void U8(std::uint32_t v) { data.push_back(std::uint8_t(v)); }
    void U16(std::uint32_t v) { U8(v), U8(v >> 8); }
    void U32(std::uint32_t v) { U16(v), U16(v >> 16); }
    void Text(std::string_view t) {
        data.insert(data.end(), t.begin(), t.end());
        U8(0);
    }
    void Put32(std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) data[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    }
};

void Header(Bytes& out, std::uint32_t sections, std::size_t size) {
    out.data.assign(size, 0);
    std::copy(std::begin(je::kCnetVersion), std::end(je::kCnetVersion), out.data.begin());
    out.Put32(16, 1);
    out.Put32(20, sections);
}

// Sources are UTF-8; the engine compares EUC-JP texts.
std::string Euc(const std::string& utf8) {
    return WideToMultiByte(20932, Utf8ToUtf16(utf8, InvalidText::Strict));
}

}  // namespace

CompiledFiles Compile(const std::vector<std::pair<std::string, std::string>>& named_sources) {
    std::vector<SourceNetwork> nets;
    for (const auto& [name, text] : named_sources)
        for (SourceNetwork& n : Parse(name, Euc(text))) nets.push_back(std::move(n));

    // State numbers, network starts, categories.
    std::map<std::string, std::uint16_t> starts;
    std::vector<std::string> categories;
    std::map<std::string, std::int16_t> codes;
    std::size_t total = 0;
    for (const SourceNetwork& n : nets) {
        if (n.states.empty()) throw CompileError("network " + n.name + " has no states");
        if (!starts.emplace(n.name, std::uint16_t(total)).second)
            throw CompileError("network " + n.name + " defined twice");
        for (const SourceState& s : n.states)
            for (const std::string& a : s.arcs)
                if (a[0] != '"' && codes.emplace(a, std::int16_t(categories.size())).second)
                    categories.push_back(a);
        total += n.states.size();
    }
    if (total + 1 > 0x7FFF) throw CompileError("too many states");
    if (categories.size() > 0x7FFF) throw CompileError("too many categories");

    Bytes pool, states;
    pool.U8(0);  // offset 0 stays unused
    std::size_t base = 0;
    for (const SourceNetwork& n : nets) {
        std::map<std::string, std::uint16_t> local;
        for (std::size_t i = 0; i < n.states.size(); ++i)
            if (!local.emplace(n.states[i].name, std::uint16_t(base + i)).second)
                Fail(n.states[i].where, "state " + n.states[i].name + " defined twice");
        for (std::size_t i = 0; i < n.states.size(); ++i) {
            const SourceState& s = n.states[i];
            const bool next_alt = i + 1 < n.states.size() && n.states[i + 1].alternative;
            std::uint8_t mark = 0;
            if (s.alternative)
                mark = next_alt ? 2 : 3;
            else if (next_alt)
                mark = 1;
            std::int32_t successor = -1;
            if (!s.successor.empty()) {
                const auto found = local.find(s.successor);
                if (found == local.end())
                    Fail(s.where, "no state " + s.successor + " in network " + n.name);
                successor = found->second;
            } else if (s.type != je::kNetPop) {
                std::size_t after = i + 1;
                while (after < n.states.size() && n.states[after].alternative) ++after;
                if (after == n.states.size())
                    Fail(s.where, "state " + s.name + " has no successor");
                successor = std::int32_t(base + after);
            }
            const std::size_t name_at = pool.data.size();
            pool.Text(s.name);
            std::int32_t target = -1;
            if (s.type == je::kNetPush) {
                const auto found = starts.find(s.pushed);
                if (found == starts.end()) Fail(s.where, "no network " + s.pushed);
                target = found->second;
            } else if (!s.arcs.empty()) {
                target = std::int32_t(pool.data.size() - name_at);
                for (std::size_t a = 0; a < s.arcs.size(); ++a) {
                    const std::uint8_t last = a + 1 == s.arcs.size() ? 2 : 0;
                    const std::string& arc = s.arcs[a];
                    if (arc[0] == '"') {
                        const std::string pattern = arc.substr(1, arc.size() - 2);
                        pool.U8(1 | last);
                        pool.U8(std::uint8_t(std::min<std::size_t>(pattern.size(), 255)));
                        pool.Text(pattern);
                    } else {
                        const auto code = std::uint16_t(codes.at(arc));
                        pool.U8(last);
                        pool.U8(code >> 8);
                        pool.U8(code & 0xFF);
                    }
                }
                if (pool.data.size() - name_at > 0x7FFF) Fail(s.where, "arc list too long");
            }
            if (name_at > 0x7FFFFFFF) Fail(s.where, "text pool too large");
            states.U32(std::uint32_t(name_at));
            states.U16(std::uint32_t(target));
            states.U16(0xFFFF);  // condition
            states.U16(0xFFFF);
            states.U16(0xFFFF);
            states.U16(0xFFFF);
            states.U16(std::uint32_t(successor));
            states.U8(s.cut);
            states.U8(mark);
            states.U8(s.type);
            states.U8(s.consume ? 't' : 0);
        }
        base += n.states.size();
    }
    // End-marker record.
    states.U32(0);
    for (int i = 0; i < 6; ++i) states.U16(0xFFFF);
    states.U8(0), states.U8(je::kEndStateMark), states.U8(0), states.U8(0);

    // Category hash: keys and names are the same texts.
    Bytes texts, entries;
    std::vector<std::int32_t> heads(je::kCategoryBuckets, -1);
    std::vector<std::int32_t> next(categories.size(), -1);
    for (std::size_t i = categories.size(); i-- > 0;) {
        const int b = je::CategoryBucket(categories[i]);
        next[i] = heads[std::size_t(b)];
        heads[std::size_t(b)] = std::int32_t(i);
    }
    for (std::size_t i = 0; i < categories.size(); ++i) {
        const std::size_t at = texts.data.size();
        texts.Text(categories[i]);
        entries.U32(std::uint32_t(next[i]));
        entries.U16(0);
        entries.U16(std::uint32_t(categories[i].size()));
        entries.U16(std::uint32_t(i));
        entries.U16(0);
        entries.U32(std::uint32_t(at));
        entries.U32(std::uint32_t(at));
    }
    if (texts.data.empty()) texts.U8(0);
    Bytes buckets;
    for (std::int32_t h : heads) buckets.U32(std::uint32_t(h));
    Bytes networks;
    for (const SourceNetwork& n : nets) {
        const std::size_t at = networks.data.size();
        networks.data.resize(at + je::kNetEntrySize, 0);
        std::copy(n.name.begin(), n.name.end(), networks.data.begin() + std::ptrdiff_t(at));
        networks.data[at + 24] = std::uint8_t(starts[n.name]);
        networks.data[at + 25] = std::uint8_t(starts[n.name] >> 8);
    }

    Bytes out;
    Header(out, 8, je::kCnetHeaderSize);
    auto place = [&](const Bytes& section, std::size_t offset_field) {
        out.Put32(offset_field, std::uint32_t(out.data.size()));
        out.data.insert(out.data.end(), section.data.begin(), section.data.end());
    };
    place(states, 24);
    out.Put32(28, std::uint32_t(total + 1));
    place(pool, 32);
    place(texts, 40);
    place(buckets, 48);
    place(entries, 56);
    out.Put32(60, std::uint32_t(categories.size()));
    place(networks, 64);
    out.Put32(68, std::uint32_t(nets.size()));
    Bytes empty;
    empty.U8(0);
    place(empty, 72);  // condition pool
    place(empty, 80);  // register action texts

    Bytes kkr;
    Header(kkr, 2, je::kKkrHeaderSize);
    kkr.Put32(24, je::kKkrHeaderSize);
    kkr.Put32(28, 0);
    kkr.Put32(32, je::kKkrHeaderSize);
    return {std::move(out.data), std::move(kkr.data)};
}

std::string ListNetworks(const je::ConnectionNetwork& net) {
    std::ostringstream out;
    const auto& states = net.States();
    std::vector<const je::NetEntry*> by_start(states.size(), nullptr);
    for (const je::NetEntry& e : net.Networks()) by_start[e.first_state] = &e;
    auto name_of = [&](int state) { return std::string(net.StateName(std::uint16_t(state))); };
    for (std::size_t i = 0; i < states.size(); ++i) {
        const je::NetState& s = states[i];
        if (by_start[i]) out << "network " << by_start[i]->name << "\n";
        out << (s.alternative >= 2 ? "| " : "  ") << name_of(int(i));
        switch (s.type) {
            case je::kNetPosTest:
            case je::kNetSurfaceTest:
                out << (s.type == je::kNetPosTest ? " pos" : " surf");
                for (const je::NetArcItem& a : net.Arcs(std::uint16_t(i))) {
                    if (a.is_text)
                        out << " \"" << a.pattern << "\"";
                    else
                        out << " " << net.CategoryName(a.code);
                }
                break;
            case je::kNetJump:
                out << " jump";
                break;
            case je::kNetPush: {
                out << " push ";
                const je::NetEntry* e = s.target >= 0 ? by_start[std::size_t(s.target)] : nullptr;
                out << (e ? e->name : name_of(s.target));
                break;
            }
            case je::kNetPop:
                out << " pop";
                break;
            default:
                out << " kind" << int(s.type);
        }
        if (s.consume == 't') out << " t";
        if ((s.cut & 0x0F) == 1) out << " cut=all";
        if ((s.cut & 0x0F) == 2) out << " cut=" << (s.cut >> 4);
        if ((s.cut & 0x0F) == 3) out << " stop";
        if (s.successor >= 0) out << " -> " << name_of(s.successor);
        out << "\n";
    }
    return Utf16ToUtf8(MultiByteToWide(20932, out.str()));
}

}  // namespace je_network_compiler
