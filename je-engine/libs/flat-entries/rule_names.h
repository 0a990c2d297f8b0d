// What opening a user dictionary prepares for the word-order rule compiler
// that shares these libraries: the lexical rule table of the dictionary's
// lexicon version, the number of property names it defines and the
// register names ",aa" ... ",zz".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "je-engine/rules/lexical_table.h"

namespace je::flat {

constexpr int kRuleTableNotLoaded = -6;
constexpr int kRuleNamesNotPrepared = -7;
constexpr std::size_t kRegisterCount = 676;
constexpr std::size_t kPropertyNameSlots = 23;

class UdicRuleNames {
  public:
    // 0, kRuleTableNotLoaded or kRuleNamesNotPrepared; the tables of an
    // earlier load go first.
    int Load(std::int16_t lexiconVersion);
    void Unload();
    bool Loaded() const { return table_.loaded; }
    const LexicalTable& Table() const { return table_; }
    // Names in use among the table's 23 property-name slots.
    int PropertyNameCount() const { return propertyNames_; }
    const std::vector<std::string>& RegisterNames() const { return registers_; }

  private:
    LexicalTable table_;
    int propertyNames_ = 0;
    std::vector<std::string> registers_;
};

// Register n is "," and the letters n / 26 and n % 26 ("a" for 0).
std::string register_name(std::size_t n);

}  // namespace je::flat
