// Prints the parse of each sentence of an English text over a compiled
// grammar, for the grammar's authors: the lexical chart comes from the
// default dictionary (as zt_lexical_chart builds it), then the chart parser
// and the parse forest. By default the best tree of each head; with --all
// every tree of the forest (all-trees mode, up to --limit trees); with
// --kbest K the K best readings of the sentence with their scores. With
// --measure each line of the input is a text: prints the share of its
// sentences that get a full parse rather than the fragment fallback, and the
// sentences of up to 20 words parsed per second. With --count-rules WEIGHT
// each line is a text too: prints, as grammar source, how often each rule
// built the best trees of the fully parsed sentences, with the weight by
// which the grammar compiler turns those counts into the rules' scores.
// Usage: zt_parse [--grammar FILE] [--dictionary FILE] [--all] [--limit N] [--kbest K]
//                 [--measure] [--count-rules WEIGHT] [TEXT...]
//        (standard input without TEXT)

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "ej-engine/lexical/hit_limit_exception.h"
#include "ej-engine/parse/forest_builder.h"
#include "ej-engine/parse/forest_trees.h"
#include "ej-engine/parse/kbest_table.h"
#include "ej-engine/parse/rule_usage.h"
#include "ej-engine/parse/sentence_driver.h"
#include "platform/win32/codepage.h"
#include "tools/lexical_chart/lexical_chart_driver.h"

namespace {

// Beside bin/ (or tools/) in the install or build tree.
std::filesystem::path Beside(const char* relative) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / relative;
}

struct Options {
    std::filesystem::path grammar = Beside("share/ztpro/ej/english.zgr");
    std::filesystem::path dictionary = Beside("share/ztpro/ej/Zentrovia E to J Dictionary.sdej");
    bool all = false;
    bool measure = false;
    std::string countWeight;  // empty: no counting
    std::size_t limit = 20;
    std::uint16_t kbest = 0;
    std::string text;
};

void PrintSentence(ej::EJAnalysisSession& session, const ej::GrammarTables& grammar,
                   const Options& options) {
    if (options.all || options.kbest) {
        session.flags &= static_cast<std::uint8_t>(~ej::kSingleBestMode);
    }
    if (options.kbest) session.mode = options.kbest;
    ej::SessionParseState state;
    int result = 0;
    std::unique_ptr<ej::KBestTable> table;
    try {
        result = ej::SentenceDriver(session, grammar, state).AnalyzeEnglishSentence();
        if (options.kbest) table = ej::SetUpScoreTable(session, state.forest);
    } catch (const ej::HitLimitException& e) {
        std::cout << "  limit hit: " << e.what() << "\n";
        return;
    }
    const ej::ParseForest& forest = state.forest;
    std::cout << "  result " << result << ", " << forest.heads.size() << " heads, "
              << forest.headScoreSum << " trees" << (forest.fragmentResult ? ", fragments" : "")
              << "\n";
    const ej::ForestTrees trees(grammar, state.chart, true);
    if (table) {
        for (std::size_t j = 0; j < table->sentence.size(); ++j) {
            const auto [head, entry] = table->SentenceChoice(forest.heads, j);
            if (!head) continue;
            std::cout << "  " << j + 1 << ". " << table->sentence[j].score << " "
                      << AnsiToUtf8(trees.Ranked(*head, entry, *table)) << "\n";
        }
        return;
    }
    std::size_t printed = 0;
    for (const ej::ParseNode* head : forest.heads) {
        if (!options.all) {
            const float score = head->derivations ? head->derivations->score : 0.0f;
            std::cout << "  " << score << " " << AnsiToUtf8(trees.Best(*head)) << "\n";
            continue;
        }
        for (const std::string& tree : trees.All(*head)) {
            if (printed++ >= options.limit) return;
            std::cout << "  " << AnsiToUtf8(tree) << "\n";
        }
    }
}

// Parses every sentence of the lines of a text, one text a line, and hands
// each to `visit` with whether it got a full parse and the time it took.
template <typename Visit>
void ForEachSentence(LexicalChartDriver& driver, const ej::GrammarTables& grammar,
                     const std::string& text, Visit visit) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        for (LexicalChartResult& result : driver.BuildCharts(Utf8ToUtf16(line))) {
            ej::EJAnalysisSession& session = *result.session;
            if (session.chart.TokenCount() == 0) continue;
            ej::SessionParseState state;
            const auto start = std::chrono::steady_clock::now();
            bool parsed = false;
            try {
                parsed = ej::SentenceDriver(session, grammar, state).AnalyzeEnglishSentence() ==
                         ej::kAnalysisParsed;
            } catch (const ej::HitLimitException&) {
            }
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            visit(session, state, parsed, spent);
        }
    }
}

// Full parses and speed over the lines of a text.
void Measure(LexicalChartDriver& driver, const ej::GrammarTables& grammar,
             const std::string& text) {
    constexpr std::size_t kShortSentence = 20;
    std::size_t sentences = 0, full = 0, shortSentences = 0, shortFull = 0;
    std::chrono::duration<double> shortTime{0};
    ForEachSentence(driver, grammar, text,
                    [&](const ej::EJAnalysisSession& session, const ej::SessionParseState&,
                        bool parsed, std::chrono::duration<double> spent) {
                        ++sentences;
                        full += parsed;
                        // The sentence's own end token is no word.
                        if (session.chart.TokenCount() - 1 <= kShortSentence) {
                            ++shortSentences;
                            shortFull += parsed;
                            shortTime += spent;
                        }
                    });
    auto share = [](std::size_t part, std::size_t whole) {
        return whole ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
    };
    std::cout << "sentences " << sentences << ", full parses " << full << " ("
              << share(full, sentences) << "%)\n"
              << "up to " << kShortSentence << " words: " << shortSentences << ", full parses "
              << shortFull << " (" << share(shortFull, shortSentences) << "%), "
              << (shortTime.count() > 0 ? static_cast<double>(shortSentences) / shortTime.count()
                                        : 0.0)
              << " sentences/s\n";
}

// The rules of the best trees of the fully parsed sentences, as grammar source.
void CountRules(LexicalChartDriver& driver, const ej::GrammarTables& grammar,
                const std::string& text, const std::string& weight) {
    ej::RuleUsage usage;
    std::size_t sentences = 0, full = 0;
    ForEachSentence(driver, grammar, text,
                    [&](const ej::EJAnalysisSession&, const ej::SessionParseState& state,
                        bool parsed, std::chrono::duration<double>) {
                        ++sentences;
                        if (!parsed || state.forest.heads.empty()) return;
                        ++full;
                        ej::CountBestTreeRules(*state.forest.heads.front(), usage);
                    });
    std::cout << "# Rule counts: the rules of the best trees of " << full << " of " << sentences
              << " sentences, by rule number.\ncount-weight " << weight << "\n";
    for (const auto& [rule, count] : usage) std::cout << "count " << rule << " " << count << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--grammar") == 0 && hasValue) {
            options.grammar = argv[++i];
        } else if (std::strcmp(argv[i], "--dictionary") == 0 && hasValue) {
            options.dictionary = argv[++i];
        } else if (std::strcmp(argv[i], "--all") == 0) {
            options.all = true;
        } else if (std::strcmp(argv[i], "--measure") == 0) {
            options.measure = true;
        } else if (std::strcmp(argv[i], "--count-rules") == 0 && hasValue) {
            options.countWeight = argv[++i];
        } else if (std::strcmp(argv[i], "--limit") == 0 && hasValue) {
            options.limit = std::stoul(argv[++i]);
        } else if (std::strcmp(argv[i], "--kbest") == 0 && hasValue) {
            options.kbest =
                static_cast<std::uint16_t>(std::clamp(std::stoul(argv[++i]), 2ul, 31ul));
        } else if (argv[i][0] == '-' && argv[i][1] != 0) {
            std::cerr << "usage: zt_parse [--grammar FILE] [--dictionary FILE] [--all] "
                         "[--limit N] [--kbest K] [--measure] [--count-rules WEIGHT] "
                         "[TEXT...]\n";
            return 2;
        } else {
            options.text += (options.text.empty() ? "" : " ") + std::string(argv[i]);
        }
    }
    if (options.text.empty()) {
        options.text.assign(std::istreambuf_iterator<char>(std::cin),
                            std::istreambuf_iterator<char>());
    }
    try {
        const ej::GrammarTables grammar = ej::GrammarTables::Load(options.grammar);
        LexicalChartDriver driver(options.dictionary);
        if (options.measure) {
            Measure(driver, grammar, options.text);
            return 0;
        }
        if (!options.countWeight.empty()) {
            CountRules(driver, grammar, options.text, options.countWeight);
            return 0;
        }
        for (LexicalChartResult& result : driver.BuildCharts(Utf8ToUtf16(options.text))) {
            std::cout << "sentence (lexical step " << result.lexicalResult << ")\n";
            if (result.session->chart.TokenCount() > 0)
                PrintSentence(*result.session, grammar, options);
        }
    } catch (const std::exception& e) {
        std::cerr << "zt_parse: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
