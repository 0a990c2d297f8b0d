// The sentences the structure and dependency benchmarks analyse: from the
// file ZT_JE_SENTENCES (UTF-8, one a line; the development set's Japanese
// side) or a few built-in ones, in the best segmentation of the morphology,
// as the word items of the structure passes.
#pragma once

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/je_analysis_data.h"
#include "je-engine/morphology/morph_analyzer.h"
#include "je-engine/structure/structure_pass.h"
#include "platform/win32/codepage.h"

namespace je_bench {

inline const char* const kBuiltInSentences[] = {
    "ファイルを開くことができません。",
    "設定を保存しました。",
    "パッケージのインストールに失敗しました。",
    "新しいフォルダを作成します。",
    "ファイルが見つからない場合は、もう一度試してください。",
};

struct StructureWord {
    std::string text, category;
};

inline std::vector<std::string> BenchSentences() {
    std::vector<std::string> out;
    if (const char* path = std::getenv("ZT_JE_SENTENCES")) {
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(line);
    } else {
        out.assign(std::begin(kBuiltInSentences), std::end(kBuiltInSentences));
    }
    return out;
}

// Punctuation takes the categories the segment passes test; other words
// keep the part of speech the networks test.
inline std::string ItemCategory(const std::string& text, const std::string& pos) {
    static const std::string kStops[] = {"\xA1\xA3", "\xA1\xA5", "\xA1\xA9", "\xA1\xAA"};
    static const std::string kCommas[] = {"\xA1\xA2", "\xA1\xA4"};
    for (const std::string& s : kStops)
        if (text == s) return "pnc";
    for (const std::string& c : kCommas)
        if (text == c) return "cmm";
    return pos;
}

// The best segmentation of each sentence the morphology analyses, as words.
inline std::vector<std::vector<StructureWord>> SegmentedSentences(BuiltAnalysisData& data) {
    je::MorphAnalyzer analyzer(data.tables, data.dictionaries);
    std::vector<std::vector<StructureWord>> out;
    for (const std::string& line : BenchSentences()) {
        if (!analyzer.SetSentence(WideToMultiByte(20932, Utf8ToUtf16(line)))) continue;
        if (analyzer.morph_analyze(0, 0x1F7F) != 0) continue;
        std::vector<StructureWord> words;
        for (int w : analyzer.BestSegmentation()) {
            const je::SourceWord& sw = analyzer.Lattice()[w];
            if (sw.surface[0] == 0) continue;
            words.push_back({sw.surface, ItemCategory(sw.surface, sw.pos)});
        }
        if (!words.empty() && words.size() <= je::kSequenceWords) out.push_back(std::move(words));
    }
    return out;
}

inline void LoadStructureWords(je::StructurePass& pass, const std::vector<StructureWord>& words) {
    pass.Begin();
    for (std::size_t i = 0; i < words.size(); ++i) {
        je::WordItem& item = pass.Words()[i];
        item = je::FreshWordItem();
        item.node.sw = words[i].text;
        item.node.pos = words[i].category;
        item.node.position = std::uint8_t(i);
        item.node.span = 1;
    }
    pass.Words()[words.size()].node.sw.clear();
}

}  // namespace je_bench
