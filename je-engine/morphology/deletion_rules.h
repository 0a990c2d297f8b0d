// The deletion rules of bunsetsu.dic: runs of lattice words, one rule item
// per word, that give way to one undefined word over their span; a rule may
// be bound to the sentence start or end. Place names, full names and
// counters are protected from starting a match.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "je-engine/morphology/bunsetsu_tables.h"
#include "je-engine/morphology/lattice_properties.h"
#include "je-engine/morphology/rule_term_matcher.h"
#include "je-engine/morphology/undefined_word_registration.h"

namespace je {

class DeletionRules {
  public:
    DeletionRules(const BunsetsuTables& tables, UndefinedWordRegistration& undefined,
                  SourceWordLattice& lattice, const SentenceBuffer& sentence,
                  LatticeProperties& properties)
        : tables_(tables),
          undefined_(undefined),
          lattice_(lattice),
          sentence_(sentence),
          properties_(properties),
          matcher_(tables, properties.Area()) {}

    // 0, or -1 when a registration failed or the lattice broke.
    int apply_deletion_rules();

  private:
    struct Rule {
        int items = 0;
        int place = 0;  // 0 anywhere, 1 end, 2 start
        std::array<RuleTermMatcher::Condition, bunsetsu_format::kDeletionItems> conditions;
    };
    // One search from a start word.
    struct Search {
        const Rule* rule = nullptr;
        bool forward = true;
        int first = 0;
        std::vector<int> path;  // the accepted word of each depth
        int length = 0;
        bool mismatch = false;
        bool applied = false;
    };

    // The rules of the loaded tables, read at the first sentence after a load.
    const std::vector<Rule>& Rules();
    bool ItemHolds(const Rule& rule, int item, int word) const;
    bool StartWord(const Search& search, int w) const;
    bool Protected(int w) const;
    int WordClass(int w) const;
    bool ClassContinues(int previousClass, int w) const;
    // 0, or -1 when a registration failed.
    int Match(Search& search, int word, int depth, int previousClass);
    int Complete(Search& search, int word);
    bool HasCategory(const LinkList& links, std::string_view pattern) const;

    const BunsetsuTables& tables_;
    UndefinedWordRegistration& undefined_;
    SourceWordLattice& lattice_;
    const SentenceBuffer& sentence_;
    LatticeProperties& properties_;
    RuleTermMatcher matcher_;
    std::vector<Rule> rules_;
    std::uint64_t rulesLoad_ = UINT64_MAX;
};

}  // namespace je
