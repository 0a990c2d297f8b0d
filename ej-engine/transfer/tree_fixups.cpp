/*
 * Completes a built Japanese tree in place: it adds object and subject particles, tense and
 * negation nodes, the verb of existence and the ending for "only". FixUpTree runs the passes one
 * after another on the same tree, and later passes build on the nodes and texts that earlier ones
 * left. They find their places by category names, category classes and codes in a node's first
 * slot text, often by following last children down to the verb. A Nom node that already has text
 * is left alone, so the earlier rule wins.
 */
#include "ej-engine/transfer/tree_fixups.h"

#include <functional>
#include <string>
#include <vector>

#include "ej-engine/dictionary/semantic_categories.h"
#include "ej-engine/parse/category_classes.h"
#include "ej-engine/transfer/semantic_classes.h"
#include "ej-engine/transfer/slot_search.h"
#include "ej-engine/transfer/tree_edits.h"

namespace ej {

namespace {

constexpr int kSubordinateClauses = 0;
constexpr int kMainClauses = 1;
constexpr int kTenseMarks = 3;
constexpr int kClauses = 4;
constexpr int kVerbPhrases = 5;
constexpr int kNegativeWords = 7;
constexpr int kDeterminers = 9;
constexpr int kPronounHeads = 10;

using NodeTest = std::function<bool(const JapaneseTreeNode&)>;

bool InClass(int categoryClass, const JapaneseTreeNode& node) {
    return CategoryInClass(categoryClass, node.category);
}

bool HasJapaneseClass(const JapaneseTreeNode& node, std::string_view name) {
    return node.jcategory != 0 && JapaneseClassName(node.jcategory) == name;
}

// "1" present, "2" past, else nothing.
char TenseCode(const JapaneseTreeNode& node) {
    const std::string& slot = node.slotText[0];
    // "S2" gives '2', while "S" and "S3" give '\0', which callers use as false. The size test
    // comes first because a slot may hold a single character.
    return slot.size() > 1 && (slot[1] == '1' || slot[1] == '2') ? slot[1] : '\0';
}

// A "Tns" node with a "Present" or "Past" child.
JapaneseNodePtr MakeTenseNode(char code) {
    JapaneseNodePtr tense = MakeInsertedNode(RequiredCategory("Tns"));
    // Any code other than '1' gives Past, so callers first make sure that TenseCode found one.
    AppendChild(*tense, MakeInsertedNode(RequiredCategory(code == '1' ? "Present" : "Past")));
    return tense;
}

JapaneseNodePtr MakeNegationNode() { return MakeInsertedNode(RequiredCategory("NEG")); }

// Adjacent node tests after (or at, when anchored) a node, passing over
// "5SKIP", "CLOSEQ", "GONE" and "OPENQ".
class NodeSequenceSearch : public SlotSearch {
  public:
    NodeSequenceSearch(const JapaneseTreeNode& root, std::vector<NodeTest> tests)
        : SlotSearch(root), tests_(std::move(tests)) {}

  protected:
    std::size_t SlotCount() const override { return tests_.size(); }
    std::uint8_t SkipMode(std::size_t) const override { return 0; }
    std::uint8_t AnchorMode(std::size_t) const override { return 0; }
    bool TestSlot(JapaneseTreeNode& node, std::size_t slot) override { return tests_[slot](node); }

  private:
    std::vector<NodeTest> tests_;
};

// Whether a child, or a child's descendant, passes the test, without looking
// inside children of the classes given.
bool ChildListContains(const JapaneseTreeNode& node, const NodeTest& test,
                       std::initializer_list<int> closedClasses) {
    std::vector<const JapaneseTreeNode*> pending;
    for (const JapaneseTreeNode* c = node.firstChild.get(); c; c = c->next.get()) {
        pending.push_back(c);
    }
    while (!pending.empty()) {
        const JapaneseTreeNode* at = pending.back();
        pending.pop_back();
        if (test(*at)) return true;
        // The test comes before this check, so a node of a closed class can itself match; only
        // what lies below it is left out.
        bool closed = false;
        for (int categoryClass : closedClasses) closed = closed || InClass(categoryClass, *at);
        if (closed) continue;
        for (const JapaneseTreeNode* c = at->firstChild.get(); c; c = c->next.get()) {
            pending.push_back(c);
        }
    }
    return false;
}

// A negative word counts for the nearest clause or verb phrase above it: one inside a clause's
// verb phrase is found for that phrase and not for the clause, so the two negation passes do not
// both answer it.
bool HasNegativeWord(const JapaneseTreeNode& node) {
    return ChildListContains(node,
                             [](const JapaneseTreeNode& n) { return InClass(kNegativeWords, n); },
                             {kClauses, kVerbPhrases});
}

std::vector<JapaneseTreeNode*> PreOrderNodes(JapaneseTreeNode& root) {
    // The list is fixed before a pass starts, so nodes the pass inserts are not visited; a pass
    // using it must not free nodes still on the list.
    std::vector<JapaneseTreeNode*> nodes;
    for (JapaneseTreeNode* node = &root; node; node = NextInPreOrder(node, &root)) {
        nodes.push_back(node);
    }
    return nodes;
}

// Down from the node's last child through last children: the first node that
// passes the test.
JapaneseTreeNode* DownLastChildren(JapaneseTreeNode& node, const NodeTest& test) {
    for (JapaneseTreeNode* at = node.LastChild(); at; at = at->LastChild()) {
        if (test(*at)) return at;
    }
    return nullptr;
}

bool IsAnimate(const JapaneseTreeNode& node) {
    static const int animate = FindSemanticFeature("animate");
    return SlotHoldsClass(node.features[0], animate);
}

bool IsNomWithoutText(const JapaneseTreeNode* node) {
    return node && HasCategory(*node, "Nom") && !node->jtext;
}

}  // namespace

void InsertObjectParticles(JapaneseTreeNode& root) {
    NodeSequenceSearch verbFollows(root, {[](const JapaneseTreeNode& n) { return IsVerbLike(n); }});
    for (JapaneseTreeNode* node = &root; node; node = NextInPreOrder(node, &root)) {
        const auto isNoun = [](const JapaneseTreeNode& n) { return HasJapaneseClass(n, "N"); };
        const bool noun = isNoun(*node) || DownLastChildren(*node, isNoun);
        // The root has no sibling place for a particle. A subject with a Nom node behind it gets
        // no object particle, as Nom is not among the nodes the search passes over and so stands
        // between the noun and the verb.
        if (!noun || node == &root || !verbFollows.MatchSlotsFrom(node, 0, 0)) continue;
        JapaneseNodePtr particle = MakeInsertedNode(RequiredCategory("Acc"));
        particle->jtext = "-wo";
        particle->jcategory = RequiredJapaneseClass("PostP");
        SplitJapaneseNode(*node, std::move(particle), false);
    }
}

void InsertClauseTenses(JapaneseTreeNode& root) {
    // Inner clauses come first. An outer clause that ends in one then meets the inner Tns node on
    // its way down instead of the inner verb, and so does not take over its tense.
    for (JapaneseTreeNode* clause : NodesChildrenFirst(root)) {
        if (!InClass(kClauses, *clause)) continue;
        for (JapaneseTreeNode* level = clause; level && level->firstChild;) {
            JapaneseTreeNode* tested = level->LastChild();
            // A closing negation or quote mark hides the verb, so the sibling in front is tested
            // instead; a first child has none.
            if ((HasCategory(*tested, "NEG") || HasCategory(*tested, "CLOSEQ")) &&
                !tested->IsFirstChild()) {
                tested = tested->back;
            }
            if (IsVerbLike(*tested) && TenseCode(*tested)) {
                // The node goes to the end of the clause itself, however deep the verb was: (S
                // (NP) (VP (V))) with "S2" on the verb becomes (S (NP) (VP (V)) (Tns (Past))).
                AppendChild(*clause, MakeTenseNode(TenseCode(*tested)));
                break;
            }
            level = tested;
        }
    }
}

void InsertCoordinatedTenses(JapaneseTreeNode& root) {
    for (JapaneseTreeNode* phrase : PreOrderNodes(root)) {
        if (!phrase->HasFlag(node_flags::kParseFlag1) || !InClass(kVerbPhrases, *phrase)) continue;
        JapaneseTreeNode* first = phrase->firstChild.get();
        if (!first || first->category != phrase->category ||
            first->HasFlag(node_flags::kParseFlag1) || !TenseCode(*first) || !first->next) {
            continue;
        }
        bool but = false;
        for (const JapaneseTreeNode* at = first->next.get(); at && !but;
             at = at->firstChild.get()) {
            but = HasCategory(*at, "BUT");
        }
        const JapaneseTreeNode* second = first->next->next.get();
        if (but && second && second->category == phrase->category) {
            // The first phrase gets its tense between itself and the conjunction: VP but VP
            // becomes VP Tns but VP. The second phrase gets none here.
            InsertAfter(*first, MakeTenseNode(TenseCode(*first)));
        }
    }
}

void ChooseExistenceVerbs(JapaneseTreeNode& root) {
    for (JapaneseTreeNode* clause : PreOrderNodes(root)) {
        if (!InClass(kClauses, *clause)) continue;
        JapaneseTreeNode* subject = clause->firstChild.get();
        while (subject && !HasCategory(*subject, "NP")) subject = subject->next.get();
        if (!subject) continue;
        JapaneseTreeNode* phrase = subject->next.get();
        while (phrase && !HasCategory(*phrase, "VPI")) phrase = phrase->next.get();
        if (!phrase) continue;
        JapaneseTreeNode* be = phrase->firstChild.get();
        while (be && !HasCategory(*be, "BE")) be = be->firstChild.get();
        if (!be || !be->jtext) continue;
        const bool animate = IsAnimate(*subject);
        // An animate subject takes i- and any other ar-, with different verb classes; the negative
        // forms ina- and na- are both adjectives. Texts other than these two exact ones stay as
        // they are.
        if (*be->jtext == "BE") {
            be->jtext = animate ? "i-" : "ar-";
            be->jcategory = RequiredJapaneseClass(animate ? "VV" : "VCr");
        } else if (*be->jtext == "BE-Neg") {
            be->jtext = animate ? "ina-" : "na-";
            be->jcategory = RequiredJapaneseClass("ADJ");
        }
    }
}

void RemoveEmptyFor(JapaneseTreeNode& root) {
    for (JapaneseTreeNode* node = &root; node; node = NextInPreOrder(node, &root)) {
        JapaneseTreeNode* first = node->firstChild.get();
        if (HasCategory(*node, "NCOMP") && first && HasCategory(*first, "PREP") && !first->next &&
            first->slotText[0] == "for") {
            // The freed child lies below the node the walk stands on, so the walk can go on from
            // there; the NCOMP itself stays in the tree.
            FreeJapaneseSubtree(*first);
        }
    }
}

void InsertVerbPhraseNegations(JapaneseTreeNode& root) {
    for (JapaneseTreeNode* phrase : PreOrderNodes(root)) {
        if (phrase == &root || !InClass(kVerbPhrases, *phrase) || !HasNegativeWord(*phrase)) {
            continue;
        }
        if (DownLastChildren(*phrase, [](const JapaneseTreeNode& n) { return IsVerbLike(n); })) {
            InsertAfter(*phrase, MakeNegationNode());
        }
    }
}

void InsertClauseNegations(JapaneseTreeNode& root) {
    for (JapaneseTreeNode* clause : PreOrderNodes(root)) {
        if (!InClass(kClauses, *clause) || !HasNegativeWord(*clause)) continue;
        for (JapaneseTreeNode* level = clause; level && level->firstChild;
             level = level->LastChild()) {
            JapaneseTreeNode* found = nullptr;
            for (JapaneseTreeNode* c = level->firstChild.get(); c && !found; c = c->next.get()) {
                // At most one sibling may follow: in NP VP Tns the mark is last and qualifies, and
                // with one closing node after it it still does, but not with two.
                const bool nearEnd = !c->next || !c->next->next;
                if (InClass(kTenseMarks, *c) && nearEnd) found = c;
            }
            if (found) {
                // The negation goes in front of the tense, giving VP NEG Tns. The highest level
                // with a mark ends the search, so a clause gets at most one.
                InsertBefore(*found, MakeNegationNode());
                break;
            }
        }
    }
}

void InsertOnlyEndings(JapaneseTreeNode& root) {
    for (JapaneseTreeNode* clause : PreOrderNodes(root)) {
        if (!InClass(kClauses, *clause) ||
            !ChildListContains(*clause,
                               [](const JapaneseTreeNode& n) { return HasCategory(n, "ADVONLY"); },
                               {kClauses})) {
            continue;
        }
        // Relies on InsertClauseTenses having run: a clause without a Tns node on its chain of
        // last children gets no ending.
        JapaneseTreeNode* tense = DownLastChildren(
            *clause, [](const JapaneseTreeNode& n) { return HasCategory(n, "Tns"); });
        if (!tense) continue;
        JapaneseNodePtr ending = MakeInsertedNode(0);
        ending->jtext = "dakede-aru";
        InsertAfter(*tense, std::move(ending));
    }
}

namespace {

// 9.1: subjects of subordinate clauses take が.
void MarkSubordinateSubjects(JapaneseTreeNode& root) {
    for (JapaneseTreeNode* clause = &root; clause; clause = NextInPreOrder(clause, &root)) {
        if (!InClass(kSubordinateClauses, *clause) || HasCategory(*clause, "Q1") ||
            HasCategory(*clause, "S")) {
            continue;
        }
        for (JapaneseTreeNode* np = clause; np; np = NextInPreOrder(np, clause)) {
            JapaneseTreeNode* last = np->LastChild();
            if (HasCategory(*np, "NP") && np->HasFlag(node_flags::kParseFlag1) &&
                IsNomWithoutText(last)) {
                last->jtext = "ga";
            }
        }
    }
}

// 9.2: the subject of a copula clause is the topic.
void MarkCopulaTopics(JapaneseTreeNode& root) {
    const auto element = [](std::string_view name, bool flagSet) -> NodeTest {
        return [name, flagSet](const JapaneseTreeNode& n) {
            return HasCategory(n, name) && n.HasFlag(node_flags::kParseFlag1) == flagSet;
        };
    };
    const std::vector<std::vector<NodeTest>> patterns = {
        {element("NP", true), element("NP", true), element("BE", false)},
        {element("NP", true), element("ADJP", true), element("BE", false)},
        {element("NP", true), element("ADVP", true), element("NP", true), element("BE", false)},
        {element("NP", true), element("ADVP", true), element("ADJP", true), element("BE", false)},
    };
    for (const std::vector<NodeTest>& pattern : patterns) {
        NodeSequenceSearch search(root, pattern);
        for (JapaneseTreeNode* np = &root; np; np = NextInPreOrder(np, &root)) {
            if (!HasCategory(*np, "NP") || !search.MatchSlotsFrom(np, 0, 2)) continue;
            JapaneseTreeNode* last = np->LastChild();
            // A subject already given ga by the pass before keeps it, so a copula inside a
            // subordinate clause gets no topic mark.
            if (IsNomWithoutText(last)) last->jtext = "ha";
        }
    }
}

// 9.3: は or が by the subject phrase's determiner, else by its head.
std::string SubjectParticle(JapaneseTreeNode& np) {
    JapaneseTreeNode* subject = &np;
    // There is no break, so the deepest NP on the chain wins: in (NP (ART) (NP (N))) the inner one
    // is the subject.
    for (JapaneseTreeNode* at = np.LastChild(); at; at = at->LastChild()) {
        if (HasCategory(*at, "NP")) subject = at;
    }
    for (const JapaneseTreeNode* at = subject; at; at = at->firstChild.get()) {
        const std::string_view name = CategoryName(at->category);
        // A determiner inside a prepositional phrase or a clause is not the subject's own, so the
        // search ends there and the head decides.
        if (name.starts_with("PP") || InClass(kSubordinateClauses, *at) ||
            InClass(kMainClauses, *at)) {
            break;
        }
        if (name.starts_with("ART")) {
            // An article with '1' as its third character leaves the choice to the head; any other
            // gives ga, also one whose slot is shorter, such as "C".
            if (at->slotText[0].size() > 2 && at->slotText[0][2] == '1') break;
            return "ga";
        }
        if (InClass(kDeterminers, *at)) return "ha";
    }
    // The head: the last child at each level down from the subject.
    const JapaneseTreeNode* head = subject;
    while (head->firstChild) head = head->LastChild();
    if (InClass(kPronounHeads, *head)) return "ha";
    const std::string& slot = head->slotText[0];
    // The length is checked before position 11 is read. A 15-character slot with '3' there gives
    // ha; with '0' it falls through to ga.
    if (CategoryName(head->category).starts_with('N') && slot.size() == 15 && slot[11] >= '1' &&
        slot[11] <= '9') {
        return "ha";
    }
    return "ga";
}

}  // namespace

void ChooseSubjectParticles(JapaneseTreeNode& root) {
    MarkSubordinateSubjects(root);
    MarkCopulaTopics(root);
    // Here the Nom node is the phrase's next sibling, while the two steps above fill one that is
    // its last child. Both can reach the same node, as the inner NP of (NP (NP) (Nom)) has it for
    // a sibling.
    for (JapaneseTreeNode* np = &root; np; np = NextInPreOrder(np, &root)) {
        if (HasCategory(*np, "NP") && IsNomWithoutText(np->next.get())) {
            np->next->jtext = SubjectParticle(*np);
        }
    }
}

// The root stays the root: the passes add siblings only beside nodes below it, so the caller's
// reference remains valid.
void FixUpTree(JapaneseTreeNode& root) {
    InsertObjectParticles(root);
    InsertClauseTenses(root);
    InsertCoordinatedTenses(root);
    ChooseExistenceVerbs(root);
    RemoveEmptyFor(root);
    InsertVerbPhraseNegations(root);
    InsertClauseNegations(root);
    InsertOnlyEndings(root);
    ChooseSubjectParticles(root);
}

}  // namespace ej
