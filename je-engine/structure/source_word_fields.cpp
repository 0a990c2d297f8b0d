#include "je-engine/structure/source_word_fields.h"

#include <cstring>
#include <string_view>

namespace je {
namespace {

std::uint8_t* ByteField(OrderWord& word, std::string_view name) {
    if (name == "merge") return &word.merge;
    if (name == "swcnt") return &word.swcnt;
    if (name == "number") return &word.number;
    if (name == "gender") return &word.gender;
    return nullptr;
}

std::string* TextField(OrderWord& word, std::string_view name) {
    if (name == "sw") return &word.surface;
    if (name == "pos") return &word.pos;
    if (name == "katsuyo") return &word.katsuyo;
    if (name == "keitai") return &word.keitai;
    return nullptr;
}

// Texts a head search looks through: the opening brackets and the meta
// markers of the codes 3, 1 and 5.
bool Transparent(const OrderWord& word) {
    static const std::string_view kTexts[] = {"\xA1\xD6", "\xA1\xD8", "\xA1\xCA",
                                              "\x03",     "\x01",     "\x05"};
    for (const std::string_view text : kTexts)
        if (word.surface == text) return true;
    return word.pos == "MNT";
}

void MarkHeads(OrderLattice& lattice, int entry, int depth) {
    if (entry < 0 || entry >= lattice.count() || depth > kOrderMaxWords) return;
    const auto children = lattice.words[static_cast<std::size_t>(entry)].children;
    for (const std::uint8_t child : children) {
        if (child == 0xFF) break;
        if (child >= lattice.count()) continue;
        OrderWord& word = lattice.words[child];
        if (Transparent(word)) {
            MarkHeads(lattice, child, depth + 1);
        } else if (lattice.area != nullptr) {
            prop_update(*lattice.area, &word.props, "istpos", "head", kPropSetWhenAbsent);
        }
    }
}

}  // namespace

int sw_field_get(OrderLattice& lattice, int w, const char* name, std::string& out) {
    OrderWord& word = lattice.words[static_cast<std::size_t>(w)];
    const std::string_view field(name);
    if (const std::string* text = TextField(word, field)) {
        out = *text;
        return 0;
    }
    if (const std::uint8_t* byte = ByteField(word, field)) {
        out.assign(*byte == 0 ? 0 : 1, static_cast<char>(*byte));
        return 0;
    }
    if (field == "lev") {
        const auto key = out.empty() ? 0 : static_cast<std::uint8_t>(out[0]);
        const std::uint8_t value = word.lev[key];
        out.assign(value == 0 ? 0 : 1, static_cast<char>(value));
        return 0;
    }
    if (field == "xtw") {
        out = word.xtw ? "Y" : "N";
        return 0;
    }
    if (field == "fuzoku") return 1;
    if (lattice.area == nullptr) return -4;
    return prop_get(*lattice.area, word.props, name, out);
}

int sw_field_set(OrderLattice& lattice, int w, const char* name, const char* value) {
    OrderWord& word = lattice.words[static_cast<std::size_t>(w)];
    const std::string_view field(name);
    if (std::string* text = TextField(word, field)) {
        *text = value;
        return 0;
    }
    if (std::uint8_t* byte = ByteField(word, field)) {
        *byte = static_cast<std::uint8_t>(value[0]);
        return 0;
    }
    if (field == "lev") {
        if (value[0] != '\0')
            word.lev[static_cast<std::uint8_t>(value[0])] = static_cast<std::uint8_t>(value[1]);
        return 0;
    }
    if (field == "fuzoku" || field == "xtw") return 1;
    if (lattice.area == nullptr) return -4;
    return prop_update(*lattice.area, &word.props, name, value, kPropSetWhenAbsent);
}

void sw_mark_heads(OrderLattice& lattice) {
    if (lattice.count() > 0) MarkHeads(lattice, 0, 0);
}

}  // namespace je
