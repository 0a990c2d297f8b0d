// Damages a small translation dictionary (function-word or common, plain or
// scrambled, detail mode or not), or the merged headword index saved over the
// pair, at the offsets the input names, opens it through the engine's checks
// and looks words up and reads their entries, transfer-rule programs and
// packed target words included: a damaged file must give an error code or
// fewer hits, never a crash, a hang or a read outside it.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "je-engine/dictionary/translation_dictionary_writer.h"
#include "je-engine/lookup/dictionary_entry_reader.h"
#include "je-engine/lookup/dictionary_lookup.h"
#include "je-engine/transfer-rules/rule_program.h"

namespace {

je::TranslationDictionaryWord Word(std::string key, std::string translation) {
    je::TranslationDictionaryWord word;
    word.key = std::move(key);
    word.sourcePos = "\xCC\xBE";
    word.label = "n";
    word.targetWords = std::move(translation) + "\tn\n";
    return word;
}

// A transfer program of one statement setting the target words `items`.
std::string Program(std::vector<std::string> words, std::string items) {
    je::RuleProgram program;
    program.words = std::move(words);
    je::RuleProgramItem statement;
    statement.statement.source = std::string(1, '\0');
    statement.statement.target = std::string(1, '\0');
    statement.statement.action = je::TargetWordsAction(1, items);
    program.body = {statement,
                    {je::RuleProgramItem::Kind::BlockOpen, {}},
                    statement,
                    {je::RuleProgramItem::Kind::BlockClose, {}}};
    return je::WriteRuleProgram(program);
}

std::vector<std::uint8_t> Image(bool functionWords, bool scrambled, bool detail) {
    je::TranslationDictionaryLayout layout;
    layout.functionWordDictionary = functionWords;
    layout.scrambled = scrambled;
    layout.detailMode = detail;
    je::TranslationDictionaryWriter writer(layout);
    writer.Add(Word("\xA4\xCB", "in"));                             // に
    writer.Add(Word("\xA4\xCB\xA4\xC4\xA4\xA4\xA4\xC6", "about"));  // について
    auto school = Word("\xB3\xD8\xB9\xBB", "school");               // 学校
    school.targetWords += "academy\tn\x01[*.sem>\"plc]\n";
    school.ruleFields = {{3, Program({"campus"}, std::string("\x81\x01\x00", 3))},
                         {5, Program({"school", "college"}, "\x01\x81\x01")}};
    writer.Add(school);
    writer.Add(Word("\xB3\xD8", "learning"));  // 学
    for (int i = 0; i < 60; ++i) {
        std::string key = "\xB3\xD8";
        key += static_cast<char>(0xA4);
        key += static_cast<char>(0xA1 + i);
        writer.Add(Word(key, "filler"));
    }
    return writer.Build();
}

void Save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool damageFunctionWords = data[0] & 1;
    const int variant = data[0] >> 1 & 3;  // bit 0 scrambled, bit 1 detail mode
    const bool damageIndex = data[0] & 8;
    static const std::string folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "jedict-fuzz-XXXXXX").string();
        return std::string(::mkdtemp(pattern.data()));
    }();
    static const std::string indexPath =
        je::TranslationDictionaries::HeadwordsPath(folder + "/jecom.dic");
    static const auto kImages = [] {
        std::array<std::vector<std::uint8_t>, 12> images;
        for (int v = 0; v < 4; ++v) {
            images[v] = Image(false, v & 1, v & 2);
            images[4 + v] = Image(true, v & 1, v & 2);
            // The merged index as the builder saves it over the pair.
            Save(folder + "/jefzk.dic", images[4 + v]);
            Save(folder + "/jecom.dic", images[v]);
            std::remove(indexPath.c_str());
            je::TranslationDictionaries dictionaries;
            if (dictionaries.open_translation_dics(folder + "/jefzk.dic", folder + "/jecom.dic",
                                                   std::nullopt, std::nullopt, nullptr) == 0)
                images[8 + v] = dictionaries.SaveHeadwords();
        }
        return images;
    }();
    std::vector<std::uint8_t> common = kImages[variant];
    std::vector<std::uint8_t> functionWords = kImages[4 + variant];
    std::vector<std::uint8_t> index = kImages[8 + variant];
    std::vector<std::uint8_t>& damaged = damageIndex           ? index
                                         : damageFunctionWords ? functionWords
                                                               : common;
    if (damaged.empty()) return 0;
    // Four bytes a change: a 24-bit offset and the new byte; a cut when the
    // offset's top bit says so.
    for (std::size_t i = 1; i + 4 <= size; i += 4) {
        const std::size_t offset =
            (data[i] | data[i + 1] << 8 | (data[i + 2] & 0x7F) << 16) % damaged.size();
        if (data[i + 2] & 0x80) {
            damaged.resize(offset);
            break;
        }
        damaged[offset] = data[i + 3];
    }
    Save(folder + "/jefzk.dic", functionWords);
    Save(folder + "/jecom.dic", common);
    Save(indexPath, index);

    je::TranslationDictionaries dictionaries;
    if (dictionaries.open_translation_dics(folder + "/jefzk.dic", folder + "/jecom.dic",
                                           std::nullopt, std::nullopt, nullptr) != 0) {
        return 0;
    }
    je::DictionaryLookup lookup(dictionaries);
    std::array<je::LookupResult, je::kMaxLookupResults> results;
    static constexpr const char* kKeys[] = {"\xA4\xCB\xA4\xC4\xA4\xA4\xA4\xC6",
                                            "\xB3\xD8\xB9\xBB\xA4\xCB", "\xB3\xD8\xA4\xA2",
                                            "\xA3\xB1\xA3\xB2"};
    // Without the mask switch the searches are decided by walks of the
    // merged index (its key tree when it was read) and kept.
    for (const bool mask : {false, true}) {
        lookup.SetMaskSwitch(mask);
        for (const char* key : kKeys) lookup.multidic_search(0xC0, key, results.data(), 1);
    }
    for (int mode = 0; mode <= 3; mode += 3) {
        lookup.SetSokuonMode(mode);
        for (const char* key : kKeys) {
            const int count = lookup.multidic_search(0xC0, key, results.data(), 1);
            for (int r = 0; r < count && r < je::kMaxLookupResults; ++r) {
                std::string buffer;
                je::TranslationRecord record;
                je::trbuf_merge_entries(dictionaries, results[r].address, results[r].merged, 0x3FFF,
                                        record, buffer, false, key);
            }
        }
    }
    return 0;
}
