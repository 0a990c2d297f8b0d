// The engine's morphological analysis against mecab with mecab-ipadic on the
// same Japanese lines, in one process: both segment every line once per
// iteration, taking turns by blocks of lines, each block timed apart.
// Reports `ratio`, mecab's time over ours (goal: at least 1.0, the analysis
// no slower than mecab), and `boundary_f1`, the F1 of our best
// segmentation's morpheme boundaries (a word's conjugation ending apart, as
// zt_je_lattice --segment shows it) against mecab's (a change for speed must
// leave it as it is). The lines are those of the file ZT_JE_BENCH_LINES
// names (UTF-8, one a line; the development set's Japanese side), else a
// few everyday sentences:
//   ZT_JE_BENCH_LINES=devset.ja build/bench/zt_bench --benchmark_filter=JeMecab
#include <benchmark/benchmark.h>
#include <mecab.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/je_analysis_data.h"
#include "je-engine/morphology/morph_analyzer.h"
#include "platform/win32/codepage.h"

namespace {

constexpr unsigned kEucJp = 20932;
// Pieces the analysis takes at once, below its sentence limit.
constexpr std::size_t kPieceCharacters = 200;

constexpr const char* kEverydayLines[] = {
    "私は毎日学校へ行きます。",
    "東京の天気について話しましょう。",
    "このコンピュータはファイルを自動的に保存します。",
    "設定を変更するには管理者の権限が必要です。",
    "ファイルが見つかりません。",
    "本を読みました。手紙を書きません。",
};

struct Line {
    std::string utf8;                 // for mecab
    std::vector<std::string> pieces;  // EUC-JP, two bytes a character, for the analysis
    std::size_t characters = 0;
};

// The line as the analysis reads it: ASCII as its full-width form, cut after
// "。", "！" and "？" and at the piece limit. None when a character has no
// two-byte EUC-JP form (the boundaries would no longer line up).
std::optional<Line> ReadLine(const std::string& utf8) {
    std::u16string text = Utf8ToUtf16(utf8);
    for (char16_t& ch : text) {
        if (ch == u' ')
            ch = u'\u3000';
        else if (ch > 0x20 && ch < 0x7F)
            ch = static_cast<char16_t>(ch - 0x21 + 0xFF01);
    }
    Line line{utf8, {}, text.size()};
    std::u16string piece;
    const auto flush = [&] {
        if (piece.empty()) return true;
        std::string euc = WideToMultiByte(kEucJp, piece);
        if (euc.size() != 2 * piece.size()) return false;
        line.pieces.push_back(std::move(euc));
        piece.clear();
        return true;
    };
    for (const char16_t ch : text) {
        piece += ch;
        if ((ch == u'。' || ch == u'！' || ch == u'？' || piece.size() == kPieceCharacters) &&
            !flush())
            return std::nullopt;
    }
    if (!flush() || line.characters == 0) return std::nullopt;
    return line;
}

std::vector<Line> BenchLines() {
    std::vector<std::string> texts;
    if (const char* file = std::getenv("ZT_JE_BENCH_LINES")) {
        std::ifstream in(file);
        for (std::string text; std::getline(in, text);)
            if (!text.empty()) texts.push_back(text);
    } else {
        texts.assign(std::begin(kEverydayLines), std::end(kEverydayLines));
    }
    std::vector<Line> lines;
    for (const std::string& text : texts)
        if (auto line = ReadLine(text)) lines.push_back(std::move(*line));
    return lines;
}

// The character offsets inside a line where a word ends, in order, the
// line's end left out.
using Boundaries = std::vector<std::size_t>;

std::size_t Utf8Characters(const char* bytes, std::size_t size) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < size; ++i)
        if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) ++count;
    return count;
}

struct MecabDeleter {
    void operator()(mecab_t* mecab) const { mecab_destroy(mecab); }
};

void BM_JeMecabRatio(benchmark::State& state) {
    const std::vector<Line> lines = BenchLines();
    je_bench::BuiltAnalysisData data;
    if (!data.Open()) {
        state.SkipWithError("the built dictionaries do not open");
        return;
    }
    const std::unique_ptr<mecab_t, MecabDeleter> mecab(mecab_new2("-d " ZT_MECAB_IPADIC));
    if (!mecab) {
        state.SkipWithError("mecab does not start (mecab-ipadic-utf8 installed?)");
        return;
    }
    const auto analyzer = std::make_unique<je::MorphAnalyzer>(data.tables, data.dictionaries);
    std::vector<Boundaries> ours(lines.size());
    std::vector<Boundaries> theirs(lines.size());
    std::vector<int> path;
    double ourSeconds = 0;
    double mecabSeconds = 0;
    const auto segmentOurs = [&](std::size_t i) {
        ours[i].clear();
        std::size_t offset = 0;
        for (const std::string& piece : lines[i].pieces) {
            if (analyzer->SetSentence(piece) && analyzer->morph_analyze(0, 0x1F7F) == 0) {
                analyzer->BestSegmentation(path);
                for (const int w : path) {
                    // A word's ending is a morpheme of its own, as mecab
                    // has it, except the ending of the dictionary form.
                    const je::SourceWord& word = analyzer->Lattice()[w];
                    const int ending = je::FieldIs(word.conj, "base") ? 0 : word.ending_length;
                    const std::size_t end = offset + word.start - 1 + word.length;
                    if (ending > 0 && ending < word.length) ours[i].push_back(end - ending);
                    ours[i].push_back(end);
                }
            }
            offset += piece.size() / 2;
            if (ours[i].empty() || ours[i].back() != offset) ours[i].push_back(offset);
        }
        if (!ours[i].empty() && ours[i].back() == lines[i].characters) ours[i].pop_back();
    };
    const auto segmentTheirs = [&](std::size_t i) {
        theirs[i].clear();
        const std::string& text = lines[i].utf8;
        std::size_t at = 0;
        for (const mecab_node_t* node = mecab_sparse_tonode2(mecab.get(), text.data(), text.size());
             node != nullptr; node = node->next) {
            if (node->stat == MECAB_BOS_NODE || node->stat == MECAB_EOS_NODE) continue;
            // Blanks before a word are a character each, as the analysis reads them.
            at += Utf8Characters(node->surface - (node->rlength - node->length), node->rlength);
            if (theirs[i].empty() || theirs[i].back() != at) theirs[i].push_back(at);
        }
        if (!theirs[i].empty() && theirs[i].back() == lines[i].characters) theirs[i].pop_back();
    };
    // The two take turns block by block: on a shared machine the load
    // changes within a run, and two halves timed apart would each meet a
    // different one. A block is long enough that each runs warm.
    constexpr std::size_t kBlockLines = 256;
    for (auto _ : state) {
        for (std::size_t first = 0; first < lines.size(); first += kBlockLines) {
            const std::size_t last = std::min(lines.size(), first + kBlockLines);
            const auto start = std::chrono::steady_clock::now();
            for (std::size_t i = first; i < last; ++i) segmentOurs(i);
            const auto middle = std::chrono::steady_clock::now();
            for (std::size_t i = first; i < last; ++i) segmentTheirs(i);
            const auto end = std::chrono::steady_clock::now();
            ourSeconds += std::chrono::duration<double>(middle - start).count();
            mecabSeconds += std::chrono::duration<double>(end - middle).count();
        }
    }
    std::size_t both = 0;
    std::size_t ourCount = 0;
    std::size_t theirCount = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ourCount += ours[i].size();
        theirCount += theirs[i].size();
        std::vector<std::size_t> common;
        std::set_intersection(ours[i].begin(), ours[i].end(), theirs[i].begin(), theirs[i].end(),
                              std::back_inserter(common));
        both += common.size();
    }
    const double precision = ourCount ? static_cast<double>(both) / ourCount : 0;
    const double recall = theirCount ? static_cast<double>(both) / theirCount : 0;
    state.counters["lines"] = static_cast<double>(lines.size());
    state.counters["ratio"] = ourSeconds > 0 ? mecabSeconds / ourSeconds : 0;
    state.counters["boundary_f1"] =
        precision + recall > 0 ? 2 * precision * recall / (precision + recall) : 0;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(BM_JeMecabRatio)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
