// Conversion of EDICT and ENAMDICT lines (EUC-JP) into translation
// dictionary words: the headword (the verb or adjective stem where the
// engine registers the ending itself), the engine's source part of speech,
// the entry label, the English translations as target-word lines and, for
// EDICT words, the reading in the engine's compact code (left out when a
// character has no code). Names go without their reading: the names
// dictionary is full as it is.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/dictionary/translation_dictionary_writer.h"

namespace je {

// Where a converted word belongs.
enum class EdictTarget { FunctionWords, Common, Computing, Medicine, Law };

struct EdictWord {
    TranslationDictionaryWord word;
    std::string headword;  // the EDICT key in its dictionary form
    std::vector<EdictTarget> targets;
    bool priority = false;
    // The case pattern the entry's transitivity tags and glosses give.
    std::string casePattern;
    bool verbalNoun = false;  // the line's nouns take suru
};

// The words of one EDICT line (one per key and part of speech); empty for a
// comment line or one the dictionaries cannot hold.
std::vector<EdictWord> ConvertEdictLine(std::string_view line);

// Authored lines in EDICT's form (UTF-8, "#" starts a comment line), as
// EUC-JP: words EDICT lacks, or spells only in kanji where texts write kana.
// A missing file gives none; throws DictionaryBuildError on a line without
// a gloss.
std::vector<std::string> ReadEdictFormLines(const std::filesystem::path& path);

// Misspelt loanwords (UTF-8, a misspelling and the word it stands for a
// line, "#" starts a comment line) as EUC-JP lines in EDICT's form: each
// misspelling takes the glosses of its word's first line among `lines`
// (EDICT's, EUC-JP). A missing file gives none; throws DictionaryBuildError
// on a line without two fields or a word no line has.
std::vector<std::string> MisspellingLines(const std::filesystem::path& path,
                                          const std::vector<std::string>& lines);
// The lines of an EUC-JP file in EDICT's form.
std::vector<std::string> ReadEdictFile(const std::filesystem::path& path);

struct EnamdictName {
    TranslationDictionaryWord word;
    std::string reading;        // hiragana (katakana for a foreign name), EUC-JP
    bool unclassified = false;  // a katakana name ENAMDICT gives no kind or a place
    bool place = false;         // of those, a place
};

// The words of one ENAMDICT line, one per kind of name it lists: none for a
// line without a kind the dictionaries hold.
std::vector<EnamdictName> ConvertEnamdictLine(std::string_view line);

}  // namespace je
