// Pattern matching of one sentence against a system pattern dictionary of
// 10,000 patterns read from its file: the index-word lookups at every word
// start, the pattern-element words added to the lattice, the candidates'
// patterns fetched and matched, the matches ranked. Each iteration builds the
// sentence's lattice anew (a few microseconds of the figure).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/je_numbered_words.h"
#include "je-engine/base/engine_state.h"
#include "je-engine/lookup/dictionary_test_support.h"
#include "je-engine/patterns/pattern_dic_access.h"
#include "je-engine/patterns/pattern_matching.h"

namespace {

using je::testing::Euc;

// The benchmark writes a pattern dictionary to a temporary folder, makes the engine's global state
// name it, opens it, and then times matching one sentence against it. Entries made here differ
// only in headword and matching side. BuildChain turns the word list into a fresh lattice for each
// iteration, and the matcher fills tables that outlive the loop. The file, the folder variable and
// the custom table row must all be in place before the dictionary is opened.
je::PatternEntry Pattern(const std::string& head, const std::string& mp) {
    je::PatternEntry entry;
    entry.midashi = head;
    entry.cat = "pp";
    entry.mp = mp;
    entry.tp =
        "c3:about\x01"
        "2";
    entry.mpcnst = "2.pos=n";
    return entry;
}

// Links the words into a single path with no alternatives. Starts count characters from 1 and
// lengths are bytes halved, so every word must be pure two-byte EUC-JP: 新しい starts at 1 with
// length 3, 会議 at 4, に at 6. Starts are stored in one byte, which limits the sentence to fewer
// than 255 characters.
void BuildChain(je::SourceWordLattice& lattice, je::SentenceBuffer& sentence,
                const std::vector<std::string>& words) {
    lattice.Reset();
    sentence.sentence_chars.clear();
    for (const std::string& w : words) sentence.sentence_chars += w;
    sentence.sentence_char_flags.assign(sentence.sentence_chars.size() / 2, 0);
    int previous = 0, start = 1;
    for (const std::string& text : words) {
        const int w = lattice.Append();
        std::strcpy(lattice[w].surface, text.c_str());
        std::strcpy(lattice[w].category, "n");
        lattice[w].start = static_cast<std::uint8_t>(start);
        lattice[w].length = static_cast<std::uint8_t>(text.size() / 2);
        lattice[w].entry_ref = 1;
        start += lattice[w].length;
        lattice.swlist_link(previous, w);
        previous = w;
    }
    // The end record sits one past the last character: the benchmark's 21 characters put it at 22.
    const int end = lattice.Append();
    lattice[end].start = static_cast<std::uint8_t>(start);
    lattice[end].length = 1;
    lattice.SetEnd(end);
    lattice.swlist_link(previous, end);
}

void BM_PatternMatchSentence(benchmark::State& state) {
    je::testing::TemporaryFolder folder;
    const std::string about = Euc("について"), by = Euc("により");
    std::array<std::uint8_t, je::pattern_format::kScrambleKeySize> key{};
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(i * 29 + 3);
    je::PatternDicImage image = je::PatternDicImage::SystemDictionary(key);
    const int patterns = static_cast<int>(state.range(0));
    // Four places are kept for the patterns added below, so an argument of 10,000 gives 9,996
    // numbered headwords. Number 7 is among them and also stands in the sentence.
    for (int i = 0; i < patterns - 4; ++i)
        image.Add(Pattern(je_bench::NumberedHeadword(i), "2\x01" + je_bench::NumberedHeadword(i) +
                                                             "\x01"
                                                             "3"));
    // Each headword is added twice, so one index word leads to more than one candidate. In the
    // sentence both are split over several words, について over three.
    for (int i = 0; i < 2; ++i) {
        image.Add(Pattern(about, "2\x01" + about +
                                     "\x01"
                                     "3"));
        image.Add(Pattern(by, "2\x01" + by));
    }
    je::replace_engine_file(folder / "bench.jpd", image.Bytes());
    setenv("JEPATH", folder.Path().c_str(), 1);
    je::CustomRow row;
    // The row's value is the file name without its extension, bench for bench.jpd. The loaded flag
    // is set by hand because the table is filled here.
    row.name = "DICT_PTN";
    row.value = "bench";
    je::engine_state().customTable = {row};
    je::engine_state().customTableLoaded = true;
    if (je::ptn_dic_open() != 0) {
        state.SkipWithError("the dictionary did not open");
        return;
    }
    // 「新しい会議について学生により説明を行う」 in words.
    const std::vector<std::string> words = {
        Euc("新しい"), Euc("会議"), Euc("に"),
        Euc("つい"),   Euc("て"),   je_bench::NumberedHeadword(7),
        Euc("に"),     Euc("より"), Euc("説明"),
        Euc("を"),     Euc("行う")};
    je::SourceWordLattice lattice;
    je::SentenceBuffer sentence;
    je::PatternMatchTables tables;
    for (auto _ : state) {
        BuildChain(lattice, sentence, words);
        je::ptn_match_sentence(lattice, sentence, tables, false);
        benchmark::DoNotOptimize(tables.items.data());
    }
    // The tables still hold the last iteration's result, so this is the matches of one sentence,
    // not a sum over the run.
    state.counters["matches"] = static_cast<double>(tables.items.size());
    je::ptn_dic_close();
    je::engine_state().customTable.clear();
}
BENCHMARK(BM_PatternMatchSentence)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
