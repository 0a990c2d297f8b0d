#include "tools/translate/golden_translation.h"

#include "ej-engine/base/sjis_text.h"
#include "ej-engine/generation/sentence_translator.h"
#include "ej-engine/generation/word_alignment.h"
#include "ej-engine/lexical/sentence_lexical_step.h"
#include "ej-engine/transfer/japanese_tree_text.h"
#include "platform/win32/codepage.h"

namespace ej::goldens {

namespace {

// The offset starts a Shift-JIS character or ends the text.
bool OnCharacter(const std::string& sjis, std::size_t offset) {
    std::size_t at = 0;
    while (at < offset && at < sjis.size())
        at += IsSJISLeadByte(static_cast<unsigned char>(sjis[at])) ? 2 : 1;
    return at == offset && offset <= sjis.size();
}

// The tokens' texts the range covers exactly, joined by blanks; empty when the
// range splits a token.
std::string SourceWords(const EJAnalysisSession& session, std::size_t start, std::size_t length) {
    std::string words;
    bool started = false;
    for (const WordLookupResult& token : session.tokenRecords) {
        if (token.start == start) started = true;
        if (!started) continue;
        if (!words.empty()) words += ' ';
        words += token.text;
        if (token.end == start + length) return words;
        if (token.end > start + length) break;
    }
    return {};
}

}  // namespace

LineTranslation TranslateLine(LexicalChartDriver& driver, const std::string& english,
                              const GrammarTables& grammar, const TransferTables& transfer,
                              const TransferOptions& options, const TheyTranslation& they) {
    LineTranslation out;
    for (LexicalChartResult& result : driver.BuildCharts(Utf8ToUtf16(english))) {
        EJAnalysisSession& session = *result.session;
        if (session.chart.TokenCount() == 0) continue;
        // Mostly unknown words: the engine leaves the sentence as written.
        if (result.lexicalResult == kLexicalStepMostlyUnknown) {
            out.japanese += AnsiToUtf8(SentenceAsWritten(session));
            continue;
        }
        // The parse reads it; the lexical step does not.
        session.settings.theyTranslation = they;
        const TranslatedSentence sentence =
            TranslateSentence(session, grammar, transfer, options, JapaneseOutputSettings());
        if (sentence.analysis != kAnalysisParsed) out.whole = false;
        out.japanese += TreeTextToUtf8(sentence.japanese);
        if (!sentence.tree) continue;
        for (const WordAlignmentRecord& r : BuildWordAlignment(*sentence.tree, session, {})) {
            const std::string words = SourceWords(session, r.sourceStart, r.sourceLength);
            const std::string where =
                "Japanese " + std::to_string(r.targetStart) + "+" + std::to_string(r.targetLength) +
                ", English " + std::to_string(r.sourceStart) + "+" + std::to_string(r.sourceLength);
            if (!OnCharacter(sentence.japanese, r.targetStart) ||
                !OnCharacter(sentence.japanese, r.targetStart + r.targetLength))
                out.misaligned.push_back(where + ": not on whole characters");
            if (words.empty()) out.misaligned.push_back(where + ": not on whole tokens");
            const std::string piece = r.targetStart <= sentence.japanese.size()
                                          ? sentence.japanese.substr(r.targetStart, r.targetLength)
                                          : std::string();
            out.aligned.push_back({TreeTextToUtf8(piece), words});
        }
    }
    return out;
}

}  // namespace ej::goldens
