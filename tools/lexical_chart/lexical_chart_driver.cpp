/*
 * Runs the engine's English lexical step on plain text and prints or measures what it finds. Text
 * is pulled through a chain of token stages that ends in the finder of sentence ends; each
 * sentence is then classified and looked up, which yields a session holding token records,
 * readings and a chart. The token stages share the driver's counter and text store, which live on
 * from one text to the next. Printing and measuring work on the finished session alone, where a
 * chart item refers to its reading by index.
 */
#include "tools/lexical_chart/lexical_chart_driver.h"

#include <fcntl.h>

#include <map>
#include <set>
#include <sstream>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/dictionary/category_table.h"
#include "ej-engine/dictionary/compiled_dictionary_rep.h"
#include "ej-engine/japanese-forms/japanese_code.h"
#include "ej-engine/lexical/reading_properties.h"
#include "ej-engine/lexical/sentence_lexical_step.h"
#include "ej-engine/rewriting/rewriting_chain.h"
#include "ej-engine/transfer/text_patterns.h"
#include "engine-server/pipeline/english_sentence_end_finder.h"
#include "engine-server/pipeline/lex_tokenizer.h"
#include "engine-server/pipeline/measure_unit_splitter.h"
#include "engine-server/pipeline/string_producer.h"
#include "engine-server/pipeline/token_classes.h"
#include "platform/win32/codepage.h"

namespace {

// The descriptor is owned by UniqueFd until it is moved into the dictionary, so no path through
// here has to close it by hand. A failed open throws and names the path.
ej::Dictionary_EX OpenCompiled(const std::filesystem::path& path) {
    win32::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) throw std::runtime_error("cannot open " + path.string());
    return ej::CreateCompiled50(std::move(fd), path.string());
}

}  // namespace

LexicalChartDriver::LexicalChartDriver(const std::filesystem::path& compiledDictionary)
    : LexicalChartDriver(std::vector<ej::Dictionary_EX>{OpenCompiled(compiledDictionary)}) {}

// The same list serves two ends: as given, it goes to the finder of sentence ends, and wrapped in
// rewriting dictionaries it becomes dictionary_, which the lexical step looks words up in.
LexicalChartDriver::LexicalChartDriver(const std::vector<ej::Dictionary_EX>& dictionaries)
    : dictionaries_(dictionaries),
      composites_(std::make_shared<CompositeDictionaryPool>(dictionaries)) {
    ej::InstallEngineRewriting();
    dictionary_.InitRewritingComposite(dictionaries);
}

// Each stage holds a pointer to the one before it, so all of them must stay alive, in this order,
// until the last token is pulled.
std::vector<std::vector<Token>> LexicalChartDriver::Sentences(const std::u16string& text) {
    StringProducer characters(text, &counter_, &store_);
    LexTokenizer tokenizer(&characters, &counter_, &store_);
    MeasureUnitSplitter units(&tokenizer, &store_, &counter_);
    // The sentence ends the engine's chains find.
    EnglishSentenceEndFinder ender(&units, &counter_, &store_);
    ender.SetDictionaries(dictionaries_, composites_);
    // Starts with one empty sentence, so that back() is valid for the first token.
    std::vector<std::vector<Token>> sentences(1);
    for (Token t = ender.GetNextToken(); KindOf(t) != kEOF; t = ender.GetNextToken()) {
        sentences.back().push_back(t);
        // The end token belongs to the sentence it closes, and a new empty one is opened behind
        // it.
        if (KindOf(t) == kEndOfSentence) sentences.emplace_back();
    }
    // Drops the empty sentence left after a final end token, or the only one when the text has no
    // tokens. Tokens after the last end stay as a sentence of their own.
    if (sentences.back().empty()) sentences.pop_back();
    return sentences;
}

LexicalChartResult LexicalChartDriver::BuildChart(const std::vector<Token>& sentence) {
    LexicalChartResult result;
    // As the engine starts its sessions: pruning keeps the readings of the preferred one's class.
    ej::SessionStart start;
    start.settings.sameWordClass = ej::WordClassMatches;
    ej::SentenceLexicalStep step = ej::RunSentenceLexicalStep(
        ej::ClassifySentence(services_, dictionary_, sentence), services_, dictionary_, start,
        [&result](std::string_view word, std::uint32_t) {
            // Called while the step runs, so "result" must already exist; the word arrives in the
            // ANSI code page.
            result.unknownWords.emplace_back(AnsiToUtf8(word));
        });
    // The session passes to the caller, who then owns it. The step's result code is handed on as
    // it is, for the caller to judge.
    result.session = std::move(step.session);
    result.lexicalResult = step.result;
    return result;
}

std::vector<LexicalChartResult> LexicalChartDriver::BuildCharts(const std::u16string& text) {
    std::vector<LexicalChartResult> results;
    for (const std::vector<Token>& sentence : Sentences(text))
        results.push_back(BuildChart(sentence));
    return results;
}

namespace {

// A synthetic reading is named after the category row that made it; a
// dictionary reading after its grammar symbol.
std::string CategoryName(const ej::FinePOS_EX& reading) {
    const std::uint16_t code = ej::CategoryCode(reading);
    if (ej::IsTemporaryDictionaryNumber(ej::DictionaryNumberOf(reading))) {
        const ej::FeatureStrings features = ej::ReadingAttributeStrings(reading);
        const std::string headword = reading.GetEntry().GetText();
        for (const ej::CategoryRow& row : ej::CategoryTable()) {
            // Rows can share a category code, so the score, which is half the row's pValue, and
            // the three feature strings have to match too. Where rows agree in all of these, the
            // first one gives the name: a phone number prints as N_NUMBER.
            if (row.posCode != code || row.pValue / 2 != ej::GetScore(reading)) continue;
            // "#" as a row's first feature stands for the headword, cut to the length a feature
            // string can have; without the cut, long headwords would never compare equal.
            const std::string first = std::string_view(row.features[0]) == "#"
                                          ? headword.substr(0, ej::kFeatureStringLength)
                                          : row.features[0];
            if (first == features[0] && features[1] == row.features[1] &&
                features[2] == row.features[2])
                return row.name;
        }
    }
    // Synthetic readings that match no row end up here too. A code without a symbol name prints as
    // its number, such as "#300".
    const std::string_view name = ej::GrammarSymbolName(code);
    return name.empty() ? "#" + std::to_string(code) : std::string(name);
}

// The first translation, in UTF-8: a dictionary's is in the internal code; a
// synthetic one, the surface-form mark and words kept in English ("{NASA}")
// are printed as they are stored.
std::string PrintableTranslation(const ej::FinePOS_EX& reading) {
    auto it = reading.GetParaphrases();
    // A reading without a translation gives an empty text, and the chart line then has no quoted
    // part.
    if (it.AtEnd()) return {};
    const std::string text = ej::TranslationText(it.Current());
    if (ej::IsTemporaryDictionaryNumber(ej::DictionaryNumberOf(reading)) ||
        text.starts_with("zxq") || text.find('{') != std::string::npos)
        return AnsiToUtf8(text);
    // Two steps: the internal code becomes Shift JIS, and that becomes UTF-8.
    return AnsiToUtf8(ej::CodeToSjis(text, true));
}

// Joins the names with commas and no blanks, so "NASA" prints "inner,allcaps" and the 5 of "5pm"
// prints "time,hour".
std::string Flags(const ej::WordLookupResult& record) {
    std::string flags;
    auto add = [&flags](bool on, const char* name) {
        if (on) flags += std::string(flags.empty() ? "" : ",") + name;
    };
    add(record.Has(ej::kInnerCapital), "inner");
    add(record.Has(ej::kAllCapitals), "allcaps");
    add(record.lexFlags & ej::kTimeNumber, "time");
    add(record.lexFlags & ej::kHourNumber, "hour");
    // These two are counts, not flag bits: in "re-open" the first word starts a hyphenated run and
    // the last one ends it.
    add(record.hyphenStarts > 0, "hyphen-start");
    add(record.hyphenEnds > 0, "hyphen-end");
    return flags;
}

}  // namespace

std::string PrintLexicalChart(const ej::EJAnalysisSession& session) {
    std::ostringstream out;
    for (std::size_t i = 0; i < session.tokenRecords.size(); ++i) {
        const ej::WordLookupResult& record = session.tokenRecords[i];
        out << "token " << i << " " << AnsiToUtf8(record.text) << " kind=" << record.Kind();
        const std::string flags = Flags(record);
        if (!flags.empty()) out << " " << flags;
        out << "\n";
    }
    for (const ej::CompoundCandidate& candidate : session.compoundCandidates)
        out << "sequence " << candidate.kind << " " << candidate.first << "-" << candidate.last
            << "\n";
    // Without a chart there are no cells to ask for, so the output ends after the tokens and
    // sequences.
    if (session.chart.IsEmpty()) return out.str();
    const std::size_t n = session.tokenCount;
    for (std::size_t start = 0; start < n; ++start) {
        for (std::size_t last = start; last < n; ++last) {
            // A cell is addressed by its length less one and its last token: the span 1-3 is
            // Cell(2, 3).
            const ej::LexicalChartCell& cell = session.chart.Cell(last - start, last);
            // One line per headword and category: a cell may hold a reading
            // several times over (every rewritten form that finds it).
            std::set<std::string> lines;
            // The set also sorts the lines, so the output does not depend on the order of the
            // items in a cell.
            for (const ej::ChartItem& item : cell.items) {
                const ej::FinePOS_EX& reading = session.lexicalItems[item.left];
                std::string line = std::to_string(start) + "-" + std::to_string(last) + " " +
                                   AnsiToUtf8(reading.GetEntry().GetText()) + " " +
                                   CategoryName(reading);
                const std::string translation = PrintableTranslation(reading);
                if (!translation.empty()) line += " \"" + translation + "\"";
                lines.insert(line);
            }
            for (const std::string& line : lines) out << line << "\n";
        }
    }
    return out.str();
}

// A word counts as covered once any span that contains it holds a dictionary reading. The "re" of
// "re-open" is thus covered by "reopen" over 1-3, even without a reading of its own.
ReadingCoverage MeasureReadingCoverage(const ej::EJAnalysisSession& session) {
    ReadingCoverage coverage;
    const std::size_t n = session.tokenCount;
    for (std::size_t i = 0; i < n; ++i) {
        const ej::WordLookupResult& record = session.tokenRecords[i];
        // The first character must be a letter as well, which leaves out word records that open
        // with a digit or a sign.
        const bool isWord = record.Kind() == ej::kWordKind && !record.text.empty() &&
                            (std::isalpha(static_cast<unsigned char>(record.text[0])) != 0);
        if (!isWord) continue;
        ++coverage.words;
        bool covered = false;
        for (std::size_t e = 0; e < n && !covered; ++e) {
            // Here e is the length less one and l the last token, and the bounds give just the
            // spans that contain i: with n = 5, i = 2 and e = 1, l runs from 2 to 3, which is 1-2
            // and 2-3.
            for (std::size_t l = std::max(i, e); l <= std::min(n - 1, i + e) && !covered; ++l) {
                for (const ej::ChartItem& item : session.chart.Cell(e, l).items) {
                    // Guesses live in the session's temporary dictionaries.
                    const std::uint16_t number =
                        ej::DictionaryNumberOf(session.lexicalItems[item.left]);
                    if (!ej::IsTemporaryDictionaryNumber(number)) {
                        covered = true;
                        // Leaves only the loop over the items; the test of "covered" in the two
                        // outer loops ends those.
                        break;
                    }
                }
            }
        }
        if (!covered) {
            ++coverage.withoutReading;
            // A word that occurs twice without a reading is listed twice, so the list stays as
            // long as the count.
            coverage.wordsWithoutReading.push_back(AnsiToUtf8(record.text));
        }
    }
    return coverage;
}
