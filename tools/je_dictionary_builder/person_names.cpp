#include "tools/je_dictionary_builder/person_names.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string_view>
#include <vector>

#include "je-engine/dictionary/translation_dictionary_writer.h"

namespace je {
namespace {

// EUC-JP part-of-speech fields of mecab-ipadic.
constexpr std::string_view kPerson = "\xBF\xCD\xCC\xBE";  // 人名
constexpr std::string_view kSuffix = "\xC0\xDC\xC8\xF8";  // 接尾
constexpr std::string_view kSurname = "\xC0\xAB";         // 姓
constexpr std::string_view kGivenName = "\xCC\xBE";       // 名

// Katakana as hiragana; other characters as they are.
std::string Hiragana(std::string_view katakana) {
    std::string out(katakana);
    for (std::size_t i = 0; i + 1 < out.size(); i += 2) {
        if (static_cast<std::uint8_t>(out[i]) == 0xA5 &&
            static_cast<std::uint8_t>(out[i + 1]) <= 0xF3)
            out[i] = static_cast<char>(0xA4);
    }
    return out;
}

// Calls `take` with the comma-separated fields of every line of the file.
template <typename Take>
void ReadCsv(const std::filesystem::path& path, Take take) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DictionaryBuildError("cannot read " + path.string());
    std::string line;
    std::vector<std::string_view> fields;
    while (std::getline(in, line)) {
        fields.clear();
        std::string_view rest = line;
        for (std::size_t comma; (comma = rest.find(',')) != std::string_view::npos;) {
            fields.push_back(rest.substr(0, comma));
            rest.remove_prefix(comma + 1);
        }
        fields.push_back(rest);
        // surface, left id, right id, cost, then the part of speech in four fields
        if (fields.size() >= 8) take(fields);
    }
}

}  // namespace

PersonNameLists ReadIpadicPersonNames(const std::filesystem::path& ipadic) {
    PersonNameLists lists;
    std::map<std::string, int> costs;  // kind and name -> cost of the reading kept
    ReadCsv(ipadic / "Noun.name.csv", [&](const std::vector<std::string_view>& f) {
        if (f[6] != kPerson || (f[7] != kSurname && f[7] != kGivenName)) return;
        auto& names = f[7] == kSurname ? lists.surnames : lists.givenNames;
        const int cost = std::atoi(std::string(f[3]).c_str());
        const std::string name(f[0]);
        const auto [kept, first] = costs.emplace(std::string(f[7]) + "," + name, cost);
        if (!first && kept->second <= cost) return;
        kept->second = cost;
        names[name] = f.size() > 11 ? Hiragana(f[11]) : std::string();
    });
    ReadCsv(ipadic / "Suffix.csv", [&](const std::vector<std::string_view>& f) {
        if (f[5] == kSuffix && f[6] == kPerson) lists.suffixes.emplace(f[0]);
    });
    return lists;
}

}  // namespace je
