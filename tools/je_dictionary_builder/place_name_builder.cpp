/*
 * Turns lists of Japanese places into the binary image of a place name dictionary.
 * ReadPlaceEntries collects entries from three source tables and then from ENAMDICT, giving each a
 * code whose bits hold prefecture, municipality and district. BuildPlaceNameImage merges the
 * entries of one key, packs them in key order into blocks of fixed size, and appends a directory
 * of the blocks' first keys and a bitmap of first characters. Prefectures have to be read before
 * municipalities, and a city before its wards, because codes are built on those already given out.
 * The image is returned in memory; writing it is left to the caller.
 */
#include "tools/je_dictionary_builder/place_name_builder.h"

#include <algorithm>
#include <fstream>
#include <map>

#include "je-engine/dictionary/translation_dictionary_format.h"
#include "je-engine/dictionary/translation_dictionary_writer.h"
#include "platform/win32/byte_order.h"
#include "tools/je_dictionary_builder/source_lines.h"

namespace je {
namespace {

using namespace place_name_format;
using byte_order::StoreLittle32;

// Twenty two-byte characters. This limit and the next are applied to ENAMDICT names, not to
// entries of the source tables.
constexpr std::size_t kMaxKeyBytes = 40;
constexpr std::size_t kMaxReadingBytes = 119;
constexpr std::uint32_t kMaxMunicipality = 127;  // bits 6-12 of a place code
constexpr std::uint32_t kMaxDistrict = 31;       // bits 1-5

// The mark and the placeholder are both two bytes long, so the text is overwritten in place and
// the search goes on behind it.
std::string Placeholders(std::string text) {
    const std::string mark = ToEuc("＃");
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 2)) {
        text[at] = static_cast<char>(kDigitPlaceholder >> 8);
        text[at + 1] = static_cast<char>(kDigitPlaceholder & 0xFF);
    }
    return text;
}

// Rows from 0xB0 on are kanji and 0xA4 is hiragana, so a name with katakana (0xA5), such as 霞ヶ関,
// is refused. An accepted key also has the two bytes that CodeOf cuts from its end.
bool PlaceKey(const std::string& key) {
    if (key.empty() || key.size() % 2 != 0 || key.size() > kMaxKeyBytes) return false;
    for (std::size_t i = 0; i < key.size(); i += 2) {
        const auto first = static_cast<std::uint8_t>(key[i]);
        if (first != 0xA4 && first < 0xB0) return false;  // kanji and hiragana only
        if (static_cast<std::uint8_t>(key[i + 1]) < 0xA1) return false;
    }
    return true;
}

// The key must hold at least one character. 川崎市 ends in 市 and becomes PlaceCode(0, 1, 0); 横浜 has
// no such ending and becomes PlaceCode(0, 1, 1).
std::uint32_t CodeOf(const std::string& key) {
    static const std::vector<std::string> kMunicipal = {ToEuc("市"), ToEuc("町"), ToEuc("村"),
                                                        ToEuc("区"), ToEuc("郡")};
    const std::string last = key.substr(key.size() - 2);
    const bool municipal =
        std::find(kMunicipal.begin(), kMunicipal.end(), last) != kMunicipal.end();
    return municipal ? PlaceCode(0, 1, 0) : PlaceCode(0, 1, 1);
}

}  // namespace

std::vector<PlaceEntry> ReadPlaceEntries(const std::filesystem::path& enamdict,
                                         const std::filesystem::path& sources) {
    std::vector<PlaceEntry> entries;
    std::map<std::string, std::uint32_t> prefectures;
    std::uint32_t number = 0;  // the position numbers a prefecture
    for (const auto& line : ReadSourceLines(sources / "prefectures.txt")) {
        if (line.fields.size() != 2) line.Fail("expected \"NAME READING\"");
        // The order of the lines is the numbering: moving a prefecture in the table changes its
        // code and the codes built on it.
        prefectures.emplace(line.fields[0], ++number);
        entries.push_back({line.fields[0], {{line.fields[1], {PlaceCode(number, 0, 0)}}}});
    }
    // Municipalities numbered within their prefecture, so that the prefecture
    // chains to them, and the wards of a city within the city, so that the
    // city chains to them; ENAMDICT's entry of the same name keeps its own code.
    std::map<std::uint32_t, std::uint32_t> municipalities;
    std::map<std::string, std::uint32_t> cities;  // name: its code
    std::map<std::uint32_t, std::uint32_t> wards;
    for (const auto& line : ReadSourceLines(sources / "municipalities.txt")) {
        if (line.fields.size() != 3) line.Fail("expected \"PREFECTURE NAME READING\"");
        // A city becomes known when its own line has been read, so its wards have to stand further
        // down the table.
        if (const auto city = cities.find(line.fields[0]); city != cities.end()) {
            const std::uint32_t ward = ++wards[city->second];
            if (ward > kMaxDistrict) line.Fail("too many wards in one city");
            // The shift puts the ward into the district bits: a city with code 114752 (prefecture
            // 14, municipality 1) gives its first ward 114754.
            entries.push_back({line.fields[1], {{line.fields[2], {city->second | ward << 1}}}});
            continue;
        }
        const auto prefecture = prefectures.find(line.fields[0]);
        // Fail has to throw, since the iterator is dereferenced right after.
        if (prefecture == prefectures.end()) line.Fail("unknown prefecture or city");
        const std::uint32_t municipality = ++municipalities[prefecture->second];
        if (municipality > kMaxMunicipality) line.Fail("too many municipalities in one prefecture");
        const std::uint32_t code = PlaceCode(prefecture->second, municipality, 0);
        cities.emplace(line.fields[1], code);
        entries.push_back({line.fields[1], {{line.fields[2], {code}}}});
    }
    for (const auto& line : ReadSourceLines(sources / "address-words.txt")) {
        if (line.fields.size() != 2) line.Fail("expected \"KEY READING\"");
        entries.push_back(
            {Placeholders(line.fields[0]), {{Placeholders(line.fields[1]), {PlaceCode(0, 0, 1)}}}});
    }
    if (enamdict.empty()) return entries;
    std::ifstream in(enamdict, std::ios::binary);
    if (!in) throw DictionaryBuildError("cannot read " + enamdict.string());
    std::string line;
    while (std::getline(in, line)) {
        // A usable line looks like KEY [READING] /(p,s) Name/. One without a reading, or whose
        // bracket stands in the gloss, is passed over.
        const auto slash = line.find(" /");
        const auto open = line.find(" [");
        if (slash == std::string::npos || open == std::string::npos || open > slash) continue;
        const auto tags = line.find('(', slash);
        const auto close = line.find(')', slash);
        if (tags != slash + 2 || close == std::string::npos) continue;
        // Commas at both ends make the search match a whole tag: (s,p) becomes ,s,p, and is found,
        // while a longer tag that merely contains a p is not.
        const std::string kinds = "," + line.substr(tags + 1, close - tags - 1) + ",";
        if (kinds.find(",p,") == std::string::npos) continue;
        std::string key = line.substr(0, open);
        std::string reading = line.substr(open + 2, line.find(']', open) - open - 2);
        if (!PlaceKey(key) || reading.size() > kMaxReadingBytes) continue;
        entries.push_back({key, {{reading, {CodeOf(key)}}}});
    }
    return entries;
}

std::vector<std::uint8_t> BuildPlaceNameImage(std::vector<PlaceEntry> entries,
                                              std::uint8_t byteOffset) {
    // One entry a key, its readings merged, in key order.
    std::map<std::string, PlaceEntry> merged;
    for (auto& entry : entries) {
        // try_emplace leaves an existing entry alone, so readings keep the order of the input.
        auto [it, fresh] = merged.try_emplace(entry.key, entry);
        if (fresh) continue;
        for (auto& reading : entry.readings) {
            auto same = std::find_if(it->second.readings.begin(), it->second.readings.end(),
                                     [&](const auto& r) { return r.text == reading.text; });
            if (same == it->second.readings.end()) {
                // The number of readings is written as one byte, so those past 255 are dropped;
                // the codes of one reading have the same limit.
                if (it->second.readings.size() < 255) it->second.readings.push_back(reading);
            } else {
                for (auto code : reading.codes) {
                    if (same->codes.size() < 255 &&
                        std::find(same->codes.begin(), same->codes.end(), code) ==
                            same->codes.end()) {
                        same->codes.push_back(code);
                    }
                }
            }
        }
    }
    std::vector<std::vector<std::uint8_t>> blocks;
    std::string keyData;
    std::vector<std::uint32_t> offsets;
    std::vector<std::uint8_t> bitmap(kBitmapSize, 0);
    std::vector<std::string> records;
    // Records fill the block from its front, while a table of two-byte offsets, high byte first,
    // ends right before the count at kCountAt. With three records the table starts at kCountAt -
    // 6. Nothing is done when no record waits, so empty input gives no blocks.
    auto flush = [&] {
        if (records.empty()) return;
        std::vector<std::uint8_t> block(kUnit, 0);
        std::size_t at = 0;
        const std::size_t table = kCountAt - 2 * records.size();
        for (std::size_t i = 0; i < records.size(); ++i) {
            block[table + 2 * i] = static_cast<std::uint8_t>(at >> 8);
            block[table + 2 * i + 1] = static_cast<std::uint8_t>(at);
            std::copy(records[i].begin(), records[i].end(), block.begin() + at);
            at += records[i].size();
        }
        block[kCountAt] = static_cast<std::uint8_t>(records.size());
        blocks.push_back(std::move(block));
        records.clear();
    };
    std::size_t used = 0;
    for (const auto& [key, entry] : merged) {
        // The record is the key, NUL and the number of readings, then for each reading its text,
        // NUL, the number of codes and three bytes a code, high byte first. Code 114752 is written
        // 01 C0 40.
        std::string record = key;
        record += '\0';
        record += static_cast<char>(entry.readings.size());
        for (const auto& reading : entry.readings) {
            record += reading.text;
            record += '\0';
            record += static_cast<char>(reading.codes.size());
            for (auto code : reading.codes) {
                record += static_cast<char>(code >> 16);
                record += static_cast<char>(code >> 8);
                record += static_cast<char>(code);
            }
        }
        // Tested before the fill check, because a block just begun would take the record whatever
        // its size. Skipping it here also keeps its key out of the directory and the bitmap.
        if (record.size() + 3 > kCountAt) continue;  // no block could hold it
        // Records and offset table grow towards each other; the + 1 counts the table entry of the
        // new record. The one-byte count allows at most 255 records.
        if (used + record.size() + 2 * (records.size() + 1) > kCountAt || records.size() == 255) {
            flush();
            used = 0;
        }
        // A new block begins, so its first key joins the directory, which thus has one offset a
        // block, in ascending key order.
        if (records.empty()) {
            offsets.push_back(static_cast<std::uint32_t>(keyData.size()));
            keyData += key;
            keyData += '\0';
        }
        records.push_back(record);
        used += record.size();
        const auto b1 = static_cast<std::uint8_t>(key[0]);
        const auto b2 = static_cast<std::uint8_t>(key[1]);
        bitmap[BitmapByte(b1, b2)] |= BitmapBit(b2);
    }
    flush();

    std::vector<std::uint8_t> file(kUnit, 0);
    std::copy(kMagic.begin(), kMagic.end(), file.begin());
    std::copy(kVersion.begin(), kVersion.end(), file.begin() + kVersionAt);
    for (auto& block : blocks) {
        // A reader has to subtract the offset at the same positions, counted from the start of
        // each block. The sum wraps within a byte.
        for (std::size_t i = 0; i < kUnit - 1; i += 4)
            block[i] = static_cast<std::uint8_t>(block[i] + byteOffset);
        file.insert(file.end(), block.begin(), block.end());
    }
    // The size of the file at this point is where the directory begins, so this has to run after
    // the last block is appended and before the offsets are.
    StoreLittle32(file, kDirectoryAt, static_cast<std::uint32_t>(file.size()));
    StoreLittle32(file, kBlockCountAt, static_cast<std::uint32_t>(blocks.size()));
    StoreLittle32(file, kKeyDataSizeAt, static_cast<std::uint32_t>(keyData.size()));
    for (auto offset : offsets) {
        const std::size_t at = file.size();
        file.resize(at + 4);
        StoreLittle32(file, at, offset);
    }
    // Positions count from the start of the key data, not of the file; the offsets before it and
    // the bitmap after it are stored unshifted.
    for (std::size_t i = 0; i < keyData.size(); i += 4)
        keyData[i] = static_cast<char>(keyData[i] + byteOffset);
    file.insert(file.end(), keyData.begin(), keyData.end());
    file.insert(file.end(), bitmap.begin(), bitmap.end());
    return file;
}

}  // namespace je
