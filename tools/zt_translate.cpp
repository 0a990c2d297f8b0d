// Translates English text sentence by sentence, for developers: the lexical
// chart from the default dictionary (as zt_lexical_chart builds it), the
// chart parser and its forest, the Japanese tree of the best parse, the
// transfer and the output with its word alignment. Prints the Japanese text (UTF-8) and one
// line per alignment record with the words its ranges cover. With --lines,
// each line of standard input is translated on its own and only its Japanese
// is printed, one line for each, so a test set can be scored line by line;
// the count of lines the parse covered only with fragments goes to stderr. A
// sentence of mostly unknown words is printed as written, as the engine leaves it.
// Usage: zt_translate [--grammar FILE] [--transfer FILE] [--dictionary FILE]
//                     [--names english|japanese|both]
//                     [--show-arts] [--width 0|1|2] [--tree] [--lines] [TEXT...]
//        (standard input without TEXT)

#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "ej-engine/generation/sentence_translator.h"
#include "ej-engine/generation/word_alignment.h"
#include "ej-engine/lexical/lexical_chart.h"
#include "ej-engine/lexical/sentence_lexical_step.h"
#include "ej-engine/transfer/japanese_tree_text.h"
#include "platform/win32/codepage.h"
#include "tools/lexical_chart/lexical_chart_driver.h"

namespace {

// Beside bin/ (or tools/) in the install or build tree.
std::filesystem::path Beside(const char* relative) {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / relative;
}

struct Options {
    std::filesystem::path grammar = Beside("share/ztpro/ej/english.zgr");
    std::filesystem::path transfer = Beside("share/ztpro/ej/Zentrovia E to J Transfer.ztr");
    std::filesystem::path dictionary = Beside("share/ztpro/ej/Zentrovia E to J Dictionary.sdej");
    ej::JapaneseOutputSettings output;
    bool tree = false;
    bool lines = false;
    std::string text;
};

// The sentence's Shift-JIS text as the records' offsets count it: each token
// at its offset, blanks between.
std::string SourceText(const ej::WordLookupResults& records) {
    std::string text;
    for (const ej::WordLookupResult& record : records) {
        if (record.end < record.start || record.end - record.start != record.text.size()) continue;
        if (text.size() < record.end) text.resize(record.end, ' ');
        text.replace(record.start, record.text.size(), record.text);
    }
    return text;
}

std::string Piece(const std::string& text, std::size_t start, std::size_t length) {
    if (start > text.size()) return "";
    return ej::TreeTextToUtf8(text.substr(start, length));
}

struct SentenceResult {
    int analysis = ej::kAnalysisNoParse;
    std::string japanese;  // UTF-8
};

// The parse state of the sentence before, used again for the next.
struct KeptParseState {
    std::unique_ptr<ej::SessionParseState> state;
};

SentenceResult ReportSentence(ej::EJAnalysisSession& session, const ej::GrammarTables& grammar,
                              const ej::TransferTables& transfer, const Options& options,
                              KeptParseState& kept, std::ostream& report) {
    ej::TranslatedSentence translated = ej::TranslateSentence(
        session, grammar, transfer, ej::TransferOptions(), options.output, std::move(kept.state));
    struct GiveBack {
        ej::TranslatedSentence& sentence;
        KeptParseState& kept;
        ~GiveBack() { kept.state = ej::ReleaseParseState(sentence); }
    } giveBack{translated, kept};
    if (!translated.limitHit.empty()) {
        report << "  limit hit: " << translated.limitHit << "\n";
        return {};
    }
    report << "  analysis " << translated.analysis << "\n";
    if (!translated.tree) {
        if (translated.analysis != ej::kAnalysisNoParse) report << "  no parse\n";
        return {};
    }
    SentenceResult result{translated.analysis, ej::TreeTextToUtf8(translated.japanese)};
    if (options.tree)
        report << "  " << ej::FormatJapaneseTree(*translated.tree) << "\n";  // already UTF-8
    report << "  " << result.japanese << "\n";
    const std::string source = SourceText(session.tokenRecords);
    for (const ej::WordAlignmentRecord& r :
         ej::BuildWordAlignment(*translated.tree, session, options.output)) {
        report << "  [" << r.targetStart << "+" << r.targetLength << " "
               << Piece(translated.japanese, r.targetStart, r.targetLength) << "] ["
               << r.sourceStart << "+" << r.sourceLength << " "
               << Piece(source, r.sourceStart, r.sourceLength) << "] dictionary " << r.dictionaryId
               << " class " << r.targetPOS << " stem " << r.dictionaryWordLength << " pos "
               << r.sourcePOS << " flags " << r.wordFlags << "\n";
    }
    return result;
}

// Every sentence of the text; the report of each goes to `report`, and the
// Japanese of all of them, joined, is returned with whether any sentence was
// left without a full parse.
SentenceResult TranslateText(LexicalChartDriver& driver, const std::string& text,
                             const ej::GrammarTables& grammar, const ej::TransferTables& transfer,
                             const Options& options, KeptParseState& kept, std::ostream& report) {
    SentenceResult joined{ej::kAnalysisParsed, ""};
    for (LexicalChartResult& result : driver.BuildCharts(Utf8ToUtf16(text))) {
        report << "sentence (lexical step " << result.lexicalResult << ")\n";
        if (result.session->chart.TokenCount() == 0) continue;
        // Mostly unknown words make no sentence worth translating: it stays as written, as the
        // engine leaves it.
        if (result.lexicalResult == ej::kLexicalStepMostlyUnknown) {
            report << "  too many unknown words: kept as written\n";
            joined.japanese += AnsiToUtf8(ej::SentenceAsWritten(*result.session));
            continue;
        }
        const SentenceResult sentence =
            ReportSentence(*result.session, grammar, transfer, options, kept, report);
        joined.japanese += sentence.japanese;
        if (sentence.analysis != ej::kAnalysisParsed) joined.analysis = sentence.analysis;
    }
    return joined;
}

bool SetNames(const char* value, ej::JapaneseOutputSettings& output) {
    if (std::strcmp(value, "english") == 0) {
        output.properNouns = ej::kProperNounsEnglish;
    } else if (std::strcmp(value, "japanese") == 0) {
        output.properNouns = ej::kProperNounsJapanese;
    } else if (std::strcmp(value, "both") == 0) {
        output.properNouns = ej::kProperNounsBoth;
    } else {
        return false;
    }
    return true;
}

constexpr const char* kUsage =
    "usage: zt_translate [--grammar FILE] [--transfer FILE] [--dictionary FILE] "
    "[--names english|japanese|both] [--show-arts] [--width 0|1|2] [--tree] [--lines] [TEXT...]\n";

constexpr const char* kHelp =
    "Translates English text into Japanese sentence by sentence and shows each step: the\n"
    "analysis, the Japanese (UTF-8) and its word alignment. Reads standard input without TEXT.\n"
    "\n"
    "  --grammar FILE, --transfer FILE, --dictionary FILE   tables other than the installed ones\n"
    "  --names english|japanese|both   how proper names are written\n"
    "  --show-arts                     translate \"the\" too (その)\n"
    "  --width 0|1|2                   digits as written, half width or full width\n"
    "  --tree                          show the Japanese tree of each sentence\n"
    "  --lines                         translate each line of standard input on its own and\n"
    "                                  write only its Japanese, one line for each\n"
    "  -h, --help                      show this help\n"
    "  --version                       show the version\n";

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        bool ok = true;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << kUsage << kHelp << std::flush;
            return std::cout ? 0 : 1;
        } else if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "zt_translate " << ZT_VERSION << std::endl;
            return std::cout ? 0 : 1;
        } else if (std::strcmp(argv[i], "--grammar") == 0 && hasValue) {
            options.grammar = argv[++i];
        } else if (std::strcmp(argv[i], "--transfer") == 0 && hasValue) {
            options.transfer = argv[++i];
        } else if (std::strcmp(argv[i], "--dictionary") == 0 && hasValue) {
            options.dictionary = argv[++i];
        } else if (std::strcmp(argv[i], "--names") == 0 && hasValue) {
            ok = SetNames(argv[++i], options.output);
        } else if (std::strcmp(argv[i], "--show-arts") == 0) {
            options.output.showArts = true;
        } else if (std::strcmp(argv[i], "--width") == 0 && hasValue) {
            const std::string width = argv[++i];
            ok = width == "0" || width == "1" || width == "2";
            if (ok) options.output.digitTranslation = width[0] - '0';
        } else if (std::strcmp(argv[i], "--tree") == 0) {
            options.tree = true;
        } else if (std::strcmp(argv[i], "--lines") == 0) {
            options.lines = true;
        } else if (argv[i][0] == '-' && argv[i][1] != 0) {
            ok = false;
        } else {
            options.text += (options.text.empty() ? "" : " ") + std::string(argv[i]);
        }
        if (!ok) {
            std::cerr << "zt_translate: bad option or value '" << argv[i] << "'\n" << kUsage;
            return 2;
        }
    }
    if (options.text.empty() && !options.lines) {
        options.text.assign(std::istreambuf_iterator<char>(std::cin),
                            std::istreambuf_iterator<char>());
    }
    try {
        const ej::GrammarTables grammar = ej::GrammarTables::Load(options.grammar);
        // Kept to the process's end: freeing every rule's records at exit cost
        // more than translating a short message.
        static const ej::TransferTables& transfer =
            *new ej::TransferTables(ej::TransferTables::Load(options.transfer));
        LexicalChartDriver driver(options.dictionary);
        KeptParseState kept;  // goes before the tables and dictionaries its forest points into
        if (!options.lines) {
            TranslateText(driver, options.text, grammar, transfer, options, kept, std::cout);
            return 0;
        }
        std::ostringstream unused;
        std::size_t lineCount = 0, fragmentLines = 0;
        for (std::string line; std::getline(std::cin, line);) {
            unused.str("");
            ++lineCount;
            // A line too long to analyse stays as written; the lines after it go on.
            try {
                const SentenceResult result =
                    TranslateText(driver, line, grammar, transfer, options, kept, unused);
                std::cout << result.japanese << "\n";
                if (result.analysis != ej::kAnalysisParsed) ++fragmentLines;
            } catch (const ej::LexicalChartTooLarge& e) {
                std::cerr << "zt_translate: line " << lineCount << ": " << e.what()
                          << "; kept as written\n";
                std::cout << line << "\n";
                ++fragmentLines;
            }
        }
        std::cerr << "lines " << lineCount << ", only fragments or no parse " << fragmentLines
                  << "\n";
    } catch (const std::exception& e) {
        std::cerr << "zt_translate: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
