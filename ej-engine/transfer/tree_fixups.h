// The fixed structural repairs the tree rules rely on, made after the phrase
// patterns: the object particle, tense nodes of clauses and of coordinated
// verb phrases, いる or ある for "be", an empty "for" taken out, negation
// nodes, "only" endings, and the subject or topic particle (が or は).
#pragma once

#include "ej-engine/transfer/japanese_tree.h"

namespace ej {

void FixUpTree(JapaneseTreeNode& root);

// The single repairs, in the order FixUpTree makes them.
void InsertObjectParticles(JapaneseTreeNode& root);
void InsertClauseTenses(JapaneseTreeNode& root);
void InsertCoordinatedTenses(JapaneseTreeNode& root);
void ChooseExistenceVerbs(JapaneseTreeNode& root);
void RemoveEmptyFor(JapaneseTreeNode& root);
void InsertVerbPhraseNegations(JapaneseTreeNode& root);
void InsertClauseNegations(JapaneseTreeNode& root);
void InsertOnlyEndings(JapaneseTreeNode& root);
void ChooseSubjectParticles(JapaneseTreeNode& root);

}  // namespace ej
