// A golden line through the road the engine takes: the lexical chart of each
// sentence, the parse, the transfer and the output, with the checks every
// golden case makes of the alignment records.
#pragma once

#include <string>
#include <vector>

#include "ej-engine/lexical/ej_analysis_session.h"
#include "ej-engine/parse/grammar_tables.h"
#include "ej-engine/transfer/transfer_tables.h"
#include "ej-engine/transfer/translation_options.h"
#include "tools/lexical_chart/lexical_chart_driver.h"
#include "tools/translate/golden_file.h"

namespace ej::goldens {

struct LineTranslation {
    std::string japanese;  // UTF-8, every sentence's joined
    bool whole = true;     // every sentence parsed whole
    std::vector<AlignedWords> aligned;
    // The records whose Japanese range splits a character or whose English
    // range splits a token, each described.
    std::vector<std::string> misaligned;
};

LineTranslation TranslateLine(LexicalChartDriver& driver, const std::string& english,
                              const GrammarTables& grammar, const TransferTables& transfer,
                              const TransferOptions& options, const TheyTranslation& they);

}  // namespace ej::goldens
