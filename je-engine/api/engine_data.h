// The data files the analysis reads, opened by start-up: the morphology
// tables "bunsetsu.dic" with the place names "jpdb.dic", and the translation
// dictionaries with the user-dictionary set around them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "je-engine/generation/irregular_forms.h"
#include "je-engine/lookup/cooccurrence_access.h"
#include "je-engine/lookup/translation_dictionaries.h"
#include "je-engine/morphology/bunsetsu_tables.h"
#include "je-engine/ordering/filter_rules.h"
#include "je-engine/ordering/ichiji_dic.h"
#include "je-engine/rules/lexical_table.h"
#include "je-engine/structure/connection_networks.h"

namespace je {

struct StructuredRoadFiles;

struct EngineData {
    BunsetsuTables tables;
    TranslationDictionaries dictionaries;
    // What the dictionary opening reported, for the lexical rules.
    std::int16_t lexiconVersion = -1;
    FilterRules filterRules;
    IchijiDic orderingRules;
    LexicalTable lexicalRules{};
    ConnectionNetworkFiles networks;
    IrregularForms irregularForms;
    // The transfer rules and the English grammar, both loaded whole; null:
    // every sentence takes the forced translation.
    std::unique_ptr<StructuredRoadFiles> structuredRoad;
    // What the co-occurrence dictionary tells, on its way to the engine log.
    std::ostringstream cooccurrenceLog;
    // Null until start-up opened it (then without a file when DICT_KYOKI
    // names none or one that cannot be read).
    std::unique_ptr<CooccurrenceAccess> cooccurrence;

    EngineData();
    ~EngineData();
};

// The engine's one set, made on first use.
EngineData& SessionData();

// Step 1 of the open sequence: 0, or 250 (recorded). Without "jpdb.dic" the
// analysis runs without place names.
std::int32_t OpenBunsetsuTables();
void CloseBunsetsuTables();

// Step 2: the generation's table of irregular English forms
// "irregular-forms.txt", sorted once: 0, or 260 (recorded) when it is
// missing or damaged.
std::int32_t OpenGenerationTables();
void CloseGenerationTables();

// Step 3: finds the user, technical and common dictionaries (212), builds the
// user-dictionary set (101), takes its read lock (104) and opens every
// translation dictionary (212; 102 when the opening breaks down), releasing
// the lock on every way out. The code is recorded.
std::int32_t translation_dics_open();
// Opens the files the current settings name into a set of its own and closes
// them again, leaving the engine's set as it is: 0, or the code (recorded)
// that translation_dics_open would give.
std::int32_t translation_dics_try_open();
void CloseTranslationDics();

// Step 4: the filter rules "jfilrule.dic", the word-order rules "ichij.dic"
// and the lexical rules "jelextbl.dic" of the dictionaries' version: 0, or
// 270 (recorded).
std::int32_t OpenFilterRules();
void CloseFilterRules();
// Step 5: the parser networks "jcnet.dic" and "jkkr.dic": 0, or 280.
std::int32_t OpenNetworks();
void CloseNetworks();
// The transfer rule files and the English generation grammar. Always 0:
// without them (missing or damaged, logged) every sentence takes the forced
// translation, as before they were built.
std::int32_t OpenTransferRules();
void CloseTransferRules();
// Step 6: the co-occurrence dictionary DICT_KYOKI names, in the user
// directory. Always 0: one that cannot be opened is logged and translation
// goes on without it.
std::int32_t OpenCooccurrenceDic();
void CloseCooccurrenceDic();
// The open co-occurrence dictionary; null when there is none.
CooccurrenceAccess* cooccurrence_dic();

// The user dictionary "DICT_USER" names in the user directory, in the
// system's form; none when the setting or the file is missing.
std::optional<std::string> user_dic_file();
// After this process changed the user dictionary: its readers read it anew.
void user_dic_changed();

}  // namespace je
