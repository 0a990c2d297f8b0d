// The fields of the engine state record that the rule machinery owns: one
// record per process, as the engine keeps all its working state. The
// interface layer sets the diagnostics from the engine's verbose switch and
// message language; the property area and the lexical table print through
// them.
#pragma once

#include "je-engine/rules/lexical_table.h"
#include "je-engine/rules/property_area.h"
#include "je-engine/rules/rule_diagnostics.h"
#include "je-engine/sentence/translation_buffer.h"

struct JeRulesState {
    JeRulesState();
    JeRulesState(const JeRulesState&) = delete;
    JeRulesState& operator=(const JeRulesState&) = delete;

    RuleDiagnostics diagnostics;
    PropArea properties;
    LexicalTable lexicalTable;
    TranslationBuffer translationBuffer;
};

JeRulesState& je_rules_state();
