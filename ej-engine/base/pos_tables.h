// Part-of-speech tags, grammar symbols and Japanese conjugation classes, and
// the conversions between them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace ej {

// Symbol indices from this value up are never valid.
constexpr int kMaxSymbolIndex = 15000;

// The process-wide symbol lists (null-terminated arrays of names).
const char* const* GrammarSymbolList();
int GrammarSymbolCount();
std::string_view GrammarSymbolName(int index);
// The index of the first grammar symbol with that name, or -1.
int FindGrammarSymbol(std::string_view name);
const char* const* JapaneseSymbolList();
int JapaneseSymbolCount();
std::string_view JapaneseSymbolName(int index);
// The index of the first entry with that name, or -1.
int FindJapaneseSymbol(std::string_view name);

struct POSTagRow {
    std::int32_t code;
    const char* name;
};
// 610 rows sorted by name in byte order.
std::span<const POSTagRow> POSTagTable();
constexpr int kNoPOSTag = 1;

// The tag name of a code; "" when no row has the code.
const char* POSTagName(int code);
// The grammar symbol index of a tag code: 0 for no name, the index of the
// name in the grammar's list, else the code itself.
int LookupPOSTagIndex(int code);
// The tag code of a grammar symbol; 1 when its name is no tag.
int POSTagCode(int symbolIndex);

enum WordClass : int {
    kNoWordClass = -1,
    kAdjectiveClass = 0,
    kAdverbClass = 1,
    kNounClass = 2,
    kVerbClass = 3,
    kConjunctionClass = 4,
    kPrepositionClass = 5,
    kPrepositionalAdverbClass = 6,
};
int SymbolWordClass(int symbolIndex);

struct JConjClassRow {
    std::int32_t code;
    const char* name;
};
// 85 rows; code 2 appears twice ("SUPPRESS", then "AuxWill").
std::span<const JConjClassRow> JConjClassTable();
const char* JConjClassName(int code);
int LookupJConjClassIndex(int code);
int JConjClassCode(int japaneseSymbolIndex);

// 63 names, numbered from 1, each stored with its leading colon.
std::span<const char* const> ConjugationFormNames();
// The name of a form number without its colon; "" outside 1 to 63.
std::string_view ConjugationFormName(int number);
// The number of a name given with its colon, or 0.
int ConjugationFormNumber(std::string_view nameWithColon);
int ConjugationFormSymbolIndex(int number);

}  // namespace ej
