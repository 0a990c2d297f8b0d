// Random words through the Japanese inflection: analysis, synthesis, guessing and
// the code conversions must neither crash nor read outside their input.
// Input: a class code, a stem length and a form number, then the word.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ej-engine/japanese-forms/conjugation_guess.h"
#include "ej-engine/japanese-forms/inflect_by_class.h"
#include "ej-engine/japanese-forms/internal_code.h"
#include "ej-engine/japanese-forms/japanese_code.h"
#include "ej-engine/japanese-forms/japanese_inflection.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Three header bytes are needed; an input of exactly three gives an empty word, which still
    // goes through every call.
    if (size < 3) return 0;
    const int classCode = data[0];
    const auto stemLength = static_cast<std::uint16_t>(data[1]);
    const int form = data[2];
    const std::string word(reinterpret_cast<const char*>(data) + 3, size - 3);

    ej::CopulaMemory copula;
    for (const int tableNumber : {ej::kVerbTable, ej::kAdjectivalTable}) {
        const ej::ConjugationTable& table = *ej::ConjugationTableOf(tableNumber);
        ej::TargetWordRecord record;
        // The class code fills the low bits and the form starts at bit 10. Only six bits remain
        // above it in 16, so form 65 is stored as 1.
        record.targetPOS = static_cast<std::uint16_t>(classCode | (form << 10));
        record.dictionaryWordLength = stemLength;
        std::string base, trailing;
        const int found = AnalyzeInflectedWord(
            base, trailing, word, record,
            tableNumber == ej::kVerbTable ? ej::kVerbKind : ej::kAdjectivalKind, copula);
        // The result may be used as a form index of this table, so it must stay below the form
        // count.
        if (found >= table.FormCount()) __builtin_trap();
        const std::optional<int> row = table.RowOfClass(classCode);
        // A class code without a row in this table skips synthesis. The form is reduced to the
        // table's range, and the trailing text is what the analysis above left.
        if (row) {
            SynthesizeInflectedWord(word, table, *row, form % table.FormCount(), trailing,
                                    classCode, copula);
        }
    }
    // The second argument is the word's first 0 to 3 bytes, so it can end in the middle of a
    // two-byte character.
    const ej::StemEndPlacement placement =
        ej::SynthesisStemEndPosition(word, word.substr(0, form % 4));
    if (placement.position > word.size()) __builtin_trap();
    ej::GuessConjugation(form % 7, word);
    ej::CodeFormOfGuess(form % 7, word, word);
    ej::InflectForCategory(word, classCode, form);
    ej::KanaWriter writer;
    writer.SetSkipLeadingBlanks(form & 1);
    writer.Append(word);
    writer.Finish(true);
    std::vector<std::size_t> offsets;
    const std::string code = ej::SjisToCode(word, true, &offsets);
    // Each byte of the code string must have its own offset.
    if (offsets.size() != code.size()) __builtin_trap();
    ej::TrimFullWidthSpaces(word);
    // The text looked for is the word's second half, cut at a byte, so it may start inside a
    // character; an empty word looks for an empty text.
    ej::SjisFindText(word, word.substr(word.size() / 2));
    return 0;
}
