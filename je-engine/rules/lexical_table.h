// The lexical rule table "jelextbl.dic": the names of arcs, properties,
// actions and functions that the rule languages number against, the property
// each kind of rule condition tests, the registered property names and the
// technical fields. Used in place through a read-only mapping; every section
// is checked against the file at load, so lookups stay inside it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "je-engine/rules/rule_condition.h"
#include "je-engine/rules/rule_diagnostics.h"
#include "platform/win32/mapping.h"

// The engine's data-file search: true and the full path when a data file of
// that name can be opened.
using DataFileFinder = bool (*)(const char* fileName, std::string& fullPath);

struct LexicalTable {
    std::optional<win32::MappedFile> mapping;  // while loaded
    bool loaded = false;
    const std::uint8_t* conditionTable = nullptr;
    const std::uint8_t* arcTable = nullptr;
    const std::uint8_t* propertyTable = nullptr;
    const std::uint8_t* actionTable = nullptr;
    const std::uint8_t* functionTable = nullptr;
    const std::uint8_t* namePool = nullptr;
    const std::uint8_t* registeredIndex = nullptr;  // null when there is none
    const std::uint8_t* registeredPool = nullptr;
    const std::uint8_t* fieldPool = nullptr;
    const std::uint8_t* fieldRows = nullptr;
    const std::uint8_t* fieldByDisplay = nullptr;
    const std::uint8_t* fieldByCode = nullptr;
    std::int16_t registeredCount = 0;
    std::int16_t registeredPoolMark = 0;
    std::int32_t fieldRowCount = 0;
    std::size_t arcCount = 0;
    // The current field path: its parts, field names replaced by their codes.
    std::vector<std::string> fieldPath;
    const RuleDiagnostics* diagnostics = nullptr;
};

// 0, or -1 on any failure (message in verbose mode). A negative expected
// rule version accepts any.
int load_lextbl(LexicalTable& table, std::int16_t expectedRuleVersion, DataFileFinder finder);
int load_lextbl_file(LexicalTable& table, std::int16_t expectedRuleVersion, const char* path);
int unload_lextbl(LexicalTable& table);

int lextbl_prop_registered(const LexicalTable& table, const char* name);
int field_name_to_code(const LexicalTable& table, const char* name, std::string& code);
int field_code_to_names(const LexicalTable& table, const char* code, std::string& keyName,
                        std::string& displayName);
// Refuses (0) a row outside the table.
int field_row_names(const LexicalTable& table, std::int32_t row, std::string& keyName,
                    std::string& displayName);
std::int32_t field_code_row(const LexicalTable& table, const char* code);
void rule_path_lookup(LexicalTable& table, const char* path);
int field_path_rank(const LexicalTable& table, const char* code);
int field_row_rank(const LexicalTable& table, std::int32_t row);
int field_table_dump(const LexicalTable& table, std::FILE* out);

// Names of the name tables; null for no name (or a number outside the table).
const char* lextbl_arc_name(const LexicalTable& table, std::size_t arc);
const char* lextbl_property_name(const LexicalTable& table, std::size_t code);
const char* lextbl_action_name(const LexicalTable& table, std::size_t kind, std::size_t number);
const char* lextbl_function_name(const LexicalTable& table, std::size_t code);
// The condition-property table, slot k for kind k (0-22).
const RuleNameSlot* lextbl_condition_names(const LexicalTable& table);
