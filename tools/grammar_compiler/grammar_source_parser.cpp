// Reads the grammar source language, which data/ej/grammar/README.md
// describes: one statement a line, feature sets, part sets, the grammar's own
// symbols and templates, rules with their constraints and operations, the
// thesaurus and rule counts. Category names come from the engine's grammar
// symbols, then from 'symbol'.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/dictionary/semantic_categories.h"
#include "ej-engine/parse/free_feature_registry.h"
#include "ej-engine/parse/grammar_table_layout.h"
#include "tools/grammar_compiler/grammar_source.h"

namespace ej::grammar_compiler {

namespace gl = grammar_layout;

// Packs the category and its key bit into one number, so category 10 gives 20 without the bit and
// 21 with it; the bit comes from flags, not from the category.
std::uint16_t SourceRule::LeftKey() const {
    return static_cast<std::uint16_t>(left * 2 + ((flags & gl::rule::kLeftKeyBit) ? 1 : 0));
}
// Works as LeftKey does, on the right daughter; in a unary rule right is 0, so the key says
// nothing about a daughter there.
std::uint16_t SourceRule::RightKey() const {
    return static_cast<std::uint16_t>(right * 2 + ((flags & gl::rule::kRightKeyBit) ? 1 : 0));
}

namespace {

// Free-feature ids that every process gives the same name.
constexpr std::uint16_t kLastBuiltInFreeFeature = 189;

// Splits a line at white space after cutting it at the first '#', even one inside quotes. Without
// a '#', find returns npos and substr keeps the whole line. A blank or comment line gives no
// words.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Reads one text, adding to a grammar that the caller owns. TopLevel opens a set or a rule, and
// the inner statements after it go to that block until the next top-level statement. Names are
// resolved as soon as they are read, so symbols, sets, part sets and parent classes must be
// declared before the statements that use them.
class SourceParser {
  public:
    SourceParser(GrammarSource& grammar, std::string name) : g_(grammar), name_(std::move(name)) {}

    void Parse(const std::string& text) {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            // Blank and comment lines are counted too, so that messages and SourceRule::line give
            // the true line, starting from 1.
            ++line_;
            const auto statements = Statements(Words(line));
            if (statements.empty()) continue;
            // The line has at least one word here, so line[0] exists. Only the first statement can
            // be top-level: in "rule A -> B C ; score 1" the second one is treated as an indented
            // line of the new rule.
            const bool inner = line[0] == ' ' || line[0] == '\t';
            for (std::size_t i = 0; i < statements.size(); ++i) {
                if (i == 0 && !inner) {
                    TopLevel(statements[i]);
                } else {
                    InnerLine(statements[i]);
                }
            }
        }
    }

  private:
    // Says which block inner statements belong to: kSet takes features, kRule takes constraints,
    // operations and settings, and kNone takes nothing.
    enum class Block { kNone, kSet, kRule };

    // The statements of a line: ';' ends one and starts the next, so that a
    // rule's constraints and operations can stand on the rule's own line.
    std::vector<std::vector<std::string>> Statements(const std::vector<std::string>& words) const {
        // Only a ';' standing as a word of its own separates, so "a ; b" gives two statements
        // while "a; b" stays one. No returned statement is empty, which lets the callers read
        // words[0] without a check.
        std::vector<std::vector<std::string>> statements;
        if (words.empty()) return statements;
        statements.emplace_back();
        for (const std::string& word : words) {
            if (word != ";") {
                statements.back().push_back(word);
            } else if (statements.back().empty()) {
                Fail("empty statement before ';'");
            } else {
                statements.emplace_back();
            }
        }
        // A ';' at the end of a line has opened a statement that got no words, so a trailing
        // separator is an error.
        if (statements.back().empty()) Fail("empty statement after ';'");
        return statements;
    }

    // Inside a set only 'feature' is accepted; any other word there ends in the same error as an
    // indented line without a block.
    void InnerLine(const std::vector<std::string>& words) {
        if (block_ == Block::kSet && words[0] == "feature") {
            Feature(words);
        } else if (block_ == Block::kRule) {
            RuleLine(words);
        } else {
            Fail("indented line outside a set or rule");
        }
    }

    // Throws with the file name and the current line. Because it never returns, the lookups below
    // can end in a call to it without a return value.
    [[noreturn]] void Fail(const std::string& message) const {
        throw GrammarSourceError(name_ + ":" + std::to_string(line_) + ": " + message);
    }

    // Reads a whole decimal word within low and high, both included. Text that stol cannot start
    // on or that overflows a long is "not a number"; trailing characters, as in "12x", are
    // reported as out of range.
    long Number(const std::string& text, long low, long high) const {
        std::size_t used = 0;
        long value = 0;
        try {
            value = std::stol(text, &used);
        } catch (const std::exception&) {
            Fail("not a number: " + text);
        }
        if (used != text.size() || value < low || value > high) {
            Fail("number out of range " + std::to_string(low) + "-" + std::to_string(high) + ": " +
                 text);
        }
        return value;
    }

    // Like Number, the whole word must be used up, but there is no range check: callers that need
    // bounds test the result themselves.
    float Real(const std::string& text) const {
        std::size_t used = 0;
        float value = 0;
        try {
            value = std::stof(text, &used);
        } catch (const std::exception&) {
            Fail("not a number: " + text);
        }
        if (used != text.size()) Fail("not a number: " + text);
        return value;
    }

    // The search starts at 1 because code 0 stands for a part without a set throughout the parser.
    // FREE is matched separately, after the named sets.
    std::uint16_t SetCode(const std::string& name) const {
        for (std::size_t code = 1; code < gl::feature_set::kNames.size(); ++code) {
            if (gl::feature_set::kNames[code] == name) return static_cast<std::uint16_t>(code);
        }
        if (name == "FREE") return gl::feature_set::kFreeFeatureSet;
        Fail("unknown feature set " + name);
    }

    std::uint16_t Category(const std::string& name) const {
        // The inner joiner lies beyond the symbol list.
        if (name == "JOIN_INNER") return gl::kInnerJoinCategory;
        // The grammar's own symbols are looked up before the engine's, so an own symbol with an
        // engine name takes precedence from its declaration on.
        if (const auto own = g_.symbols.find(name); own != g_.symbols.end()) return own->second;
        if (const int code = FindGrammarSymbol(name); code >= 0)
            return static_cast<std::uint16_t>(code);
        Fail("unknown category " + name);
    }

    // A category with an optional trailing ' for key bit 1.
    std::pair<std::uint16_t, bool> KeyedCategory(std::string name) const {
        // The name is taken by value so that the quote mark can be removed before the lookup:
        // "NP'" looks up NP and returns true beside its number.
        const bool keyBit = !name.empty() && name.back() == '\'';
        if (keyBit) name.pop_back();
        return {Category(name), keyBit};
    }

    void TopLevel(const std::vector<std::string>& w) {
        // Every top-level statement closes the open block first; only 'set' and 'rule' open a new
        // one, so an indented line after, say, 'symbol' is refused.
        block_ = Block::kNone;
        if (w[0] == "set" && w.size() == 4 && w[2] == "words") {
            // Kept in a member because the feature lines that follow do not repeat the name of the
            // set.
            setCode_ = SetCode(w[1]);
            SourceSet& set = g_.sets[setCode_];
            if (!set.features.empty()) Fail("set " + w[1] + " defined twice");
            set.words = static_cast<std::uint16_t>(Number(w[3], 1, gl::feature_set::kMaxWords));
            block_ = Block::kSet;
        } else if (w[0] == "parts" && w.size() >= 3 && w.size() <= 5) {
            const std::uint16_t category = Category(w[1]);
            const bool own = g_.symbols.count(w[1]) != 0;
            // A number past the end of the part-set table is allowed only for a category declared
            // with 'symbol'; its sets then go to ownPartSets below. An own symbol with a lower
            // number uses the table like an engine category.
            if (category >= gl::part_sets::kEntries && !own) {
                Fail("no part sets beyond category 2131");
            }
            // Parts left out and parts given as "-" both stay 0, meaning no set. A later statement
            // for the same category replaces all three.
            std::array<std::uint16_t, 3> parts{};
            for (std::size_t p = 2; p < w.size(); ++p)
                parts[p - 2] = w[p] == "-" ? 0 : SetCode(w[p]);
            (category >= gl::part_sets::kEntries ? g_.ownPartSets : g_.partSets)[category] = parts;
        } else if (w[0] == "template" && w.size() >= 4) {
            const std::uint16_t category = Category(w[1]);
            // The index operator creates a missing entry with set code 0. Constraint stores a code
            // for a set or a free feature, so a nonzero code shows that this part already has its
            // template.
            SourceConstraint& c = g_.defaultTemplates[{category, Part(w[2])}];
            if (c.setCode != 0) Fail("template of " + w[1] + " part " + w[2] + " given twice");
            // Dropping the first two words leaves PART at the front, where this overload of
            // Constraint expects it.
            Constraint(std::vector<std::string>(w.begin() + 2, w.end()), category, c);
        } else if (w[0] == "symbol" && w.size() == 3) {
            // A symbol gets its number from the source, and the name is compared only with the
            // grammar's own symbols, not with the engine's.
            const auto number = static_cast<std::uint16_t>(Number(w[2], 1, gl::kMaxCategory));
            if (g_.symbols.count(w[1])) Fail("symbol name " + w[1] + " already taken");
            // Two names for one number would make one category of both.
            std::string holder;
            // An engine entry named "<<FREE>>" does not hold its number, so the chain goes on to
            // the inner join and the own symbols. An empty holder at the end means the number can
            // be taken.
            if (number < GrammarSymbolCount() && GrammarSymbolName(number) != "<<FREE>>")
                holder = GrammarSymbolName(number);
            else if (number == gl::kInnerJoinCategory)
                holder = "the inner join";
            else if (const auto it = std::find_if(
                         g_.symbols.begin(), g_.symbols.end(),
                         [number](const auto& symbol) { return symbol.second == number; });
                     it != g_.symbols.end())
                holder = it->first;
            if (!holder.empty()) Fail("category number " + w[2] + " already taken by " + holder);
            g_.symbols[w[1]] = number;
        } else if (w[0] == "rule" && (w.size() == 4 || w.size() == 5) && w[2] == "->") {
            // The rule keeps its file and line so that it can still be traced to its source after
            // parsing.
            SourceRule rule;
            rule.file = name_;
            rule.line = line_;
            const auto [mother, motherBit] = KeyedCategory(w[1]);
            const auto [left, leftBit] = KeyedCategory(w[3]);
            rule.mother = mother;
            rule.left = left;
            rule.flags = static_cast<std::uint8_t>((motherBit ? gl::rule::kMotherKeyBit : 0) |
                                                   (leftBit ? gl::rule::kLeftKeyBit : 0));
            if (w.size() == 5) {
                const auto [right, rightBit] = KeyedCategory(w[4]);
                // A right daughter of 0 marks a unary rule everywhere else, so category 0 in that
                // place would turn a binary rule into a unary one.
                if (right == 0) Fail("category 0 cannot be a right daughter");
                rule.right = right;
                if (rightBit) rule.flags |= gl::rule::kRightKeyBit;
            }
            // The rule is stored before its inner statements are read; RuleLine then completes it
            // in place as the last element of rules.
            g_.rules.push_back(rule);
            block_ = Block::kRule;
        } else if (w[0] == "class" && w.size() >= 3) {
            SemanticClass(w);
        } else if (w[0] == "count" && w.size() == 3) {
            const auto rule = static_cast<std::uint16_t>(Number(w[1], 1, 0xFFFF));
            // emplace leaves an existing count alone and reports it through second, which makes a
            // repeated rule number an error even when it comes from another file.
            if (!g_.ruleCounts.emplace(rule, Number(w[2], 0, 0x7FFFFFFF)).second) {
                Fail("rule " + w[1] + " counted twice");
            }
        } else if (w[0] == "count-weight" && w.size() == 2) {
            g_.countWeight = Real(w[1]);
            if (g_.countWeight < 0.0f || g_.countWeight > 4.0f) Fail("count weight out of 0-4");
        } else if (w[0] == "default" && w.size() >= 2 && w[1] == "slot") {
            if (g_.defaultSlot) Fail("default slot given twice");
            // SlotText always fills an array of four slots; the default needs one, so the first is
            // copied out before the temporary array goes away.
            g_.defaultSlot = SlotText(std::vector<std::string>(w.begin() + 2, w.end())).front();
        } else {
            Fail("unknown statement: " + w[0]);
        }
    }

    // FindSemanticFeature's 0 is taken as "not found", so no class can have code 0 here.
    std::uint16_t ClassCode(const std::string& name) const {
        const int code = FindSemanticFeature(name);
        if (code == 0) Fail("unknown semantic class " + name);
        return static_cast<std::uint16_t>(code);
    }

    // class NAME LEVEL [open] [: PARENT[=WEIGHT][/FLAG]...]
    void SemanticClass(const std::vector<std::string>& w) {
        const std::uint16_t code = ClassCode(w[1]);
        if (g_.classes.count(code)) Fail("class " + w[1] + " defined twice");
        SourceClass c;
        c.level = Real(w[2]);
        std::size_t at = 3;
        if (at < w.size() && w[at] == "open") {
            c.open = true;
            ++at;
        }
        // A class is its own ancestor, with flag 0 and its level as weight. The loop over a
        // parent's ancestors relies on this entry to meet the parent itself.
        c.ancestors[code] = {0, c.level};
        if (at < w.size()) {
            if (w[at] != ":") Fail("expected ':' before the parents of " + w[1]);
            if (++at == w.size()) Fail("':' without parents");
        }
        for (; at < w.size(); ++at) {
            const std::string& text = w[at];
            const auto slash = text.find('/');
            const auto eq = text.find('=');
            // npos is the largest value, so min picks whichever separator comes first, or the
            // whole word if there is none. "X=0.5/2" gives name X, weight 0.5 and flag 2.
            const std::string name = text.substr(0, std::min(eq, slash));
            // Parents must already be in the grammar. That rules out cycles and means a parent's
            // ancestor map is complete, so copying it once brings in all higher levels.
            const auto parent = g_.classes.find(ClassCode(name));
            if (parent == g_.classes.end()) Fail("parent " + name + " is not declared before");
            // Without "=WEIGHT" the link weighs as much as the parent's own level.
            SourceAncestor entry{0, parent->second.level};
            if (eq != std::string::npos) entry.weight = Real(text.substr(eq + 1, slash - eq - 1));
            if (slash != std::string::npos) {
                entry.flag = static_cast<std::uint16_t>(Number(text.substr(slash + 1), 0, 0xFFFF));
            }
            for (const auto& [ancestor, inherited] : parent->second.ancestors) {
                // The weight and flag written on the link apply to the parent only; higher
                // ancestors keep the values stored with the parent. emplace does not overwrite, so
                // when two parents share an ancestor, the one named first decides its entry.
                c.ancestors.emplace(ancestor, ancestor == parent->first ? entry : inherited);
            }
        }
        g_.classes[code] = c;
    }

    // A case-frame text (N, SUBJ, OBJ1, OBJ2, "names", classes) into four
    // slots; every class must be a semantic feature.
    std::array<CaseSlot, 4> SlotText(const std::vector<std::string>& w) const {
        std::string text;
        for (const std::string& word : w) {
            // Anything that is neither a keyword nor quoted must be a class, with an optional
            // leading '+' or '-'. ClassCode is called only for its failure. A quoted name must
            // hold no space, because Words would split it and its second half would be looked up
            // as a class.
            const bool keyword = word == "N" || word == "SUBJ" || word == "OBJ1" || word == "OBJ2";
            if (!keyword && word[0] != '"') {
                const std::string name = word[0] == '+' || word[0] == '-' ? word.substr(1) : word;
                ClassCode(name);
            }
            text += (text.empty() ? "" : " ") + word;
        }
        std::array<CaseSlot, 4> slots;
        ParseCaseSlots(slots, text.c_str());
        return slots;
    }

    // Turns one 'slot' statement into an operation and appends it, so operations keep their source
    // order. A known name with the wrong number of words falls through to the error at the end.
    void SlotOperation(const std::vector<std::string>& w, SourceRule& rule) {
        namespace o = gl::op;
        static const std::map<std::string, std::uint16_t> kTests = {
            {"match", o::kMatchMode},
            {"match-second", o::kMatchSecondNameMode},
            {"match-scratch", o::kMatchIntoScratchMode},
            {"fill", o::kFillScoredMode},
            {"fill-quiet", o::kFillMode},
            {"fill-cleared", o::kFillClearedMode},
            {"identical", o::kIdenticalMode}};
        // Slots are numbered 0 to 3, unlike parts, which Part reads as 1 to 3.
        auto slotNumber = [&](const std::string& text) {
            return static_cast<unsigned>(Number(text, 0, 3));
        };
        SourceSlotOperation op;
        if (w.size() < 2) Fail("slot operation needs a name");
        if (const auto test = kTests.find(w[1]); test != kTests.end() && w.size() == 4) {
            // Can be tested here because the daughters are known from the rule's first line,
            // before any inner statement.
            if (rule.right == 0) Fail("a slot test needs two daughters");
            op.opcode = o::Opcode(o::kSlotTest, test->second, slotNumber(w[2]), slotNumber(w[3]));
        } else if (w[1] == "copy" && w.size() == 6 && w[4] == "->" &&
                   (w[2] == "left" || w[2] == "right")) {
            if (w[2] == "right" && rule.right == 0) Fail("a unary rule has no right daughter");
            // The target goes before the source: "slot copy left 2 -> 0" passes 0 and then 2.
            op.opcode = o::Opcode(w[2] == "left" ? o::kSlotCopyLeft : o::kSlotCopyRight,
                                  o::kFirstSlotMode, slotNumber(w[5]), slotNumber(w[3]));
        } else if (w[1] == "scratch" && w.size() == 4 && w[2] == "->") {
            op.opcode = o::Opcode(o::kSlotFromScratch, o::kFirstSlotMode, slotNumber(w[3]), 0);
        } else if (w[1] == "place-test" && w.size() == 2) {
            op.opcode = o::Opcode(o::kSlotNodeWide, o::kPlaceTestMode, 0, 0);
        } else if (w[1] == "keep" && w.size() == 2) {
            op.opcode = o::Opcode(o::kSlotNodeWide, o::kKeepSlotsMode, 0, 0);
        } else if (w[1] == "frame" && w.size() >= 3) {
            const std::vector<std::string> words(w.begin() + 2, w.end());
            // The slots are thrown away; the call only makes a bad class name fail here, with its
            // source line, since the rule keeps the frame as text.
            SlotText(words);
            for (const std::string& word : words)
                op.frameText += (op.frameText.empty() ? "" : " ") + word;
            op.opcode = o::Opcode(o::kSlotNodeWide, o::kCaseFrameMode, 0, 0);
        } else {
            Fail("malformed slot operation: " + w[1]);
        }
        rule.slotOperations.push_back(op);
    }

    void Feature(const std::vector<std::string>& w) {
        // feature NAME WIDTH at POSITION values L=C ... [default L]
        if (w.size() < 6 || w[3] != "at" || w[5] != "values") Fail("malformed feature");
        SourceSet& set = g_.sets[setCode_];
        SourceFeature f;
        f.name = w[1];
        f.width = static_cast<std::uint16_t>(Number(w[2], 1, gl::feature_def::kMaxWidth));
        // The upper bound keeps the whole field inside the set: with 2 words and width 3,
        // positions run from 0 to 29. For a feature wider than the set the bound is negative, so
        // every position is refused.
        f.position = static_cast<std::uint16_t>(Number(w[4], 0, set.words * 16 - f.width));
        std::size_t i = 6;
        for (; i < w.size() && w[i] != "default"; ++i) {
            if (w[i].size() < 3 || w[i][1] != '=') Fail("value must be LETTER=CODE: " + w[i]);
            // A code must fit the width, so width 3 allows 0 to 7.
            const long code = Number(w[i].substr(2), 0, (1L << f.width) - 1);
            f.values.emplace_back(w[i][0], static_cast<std::uint8_t>(code));
        }
        if (f.values.empty() || f.values.size() > gl::feature_def::kMaxValues) {
            Fail("a feature has 1 to 50 values");
        }
        if (i < w.size()) {
            // 'default' and its letter must be the last two words; values after them are an error.
            if (i + 2 != w.size() || w[i + 1].size() != 1) Fail("default takes one letter");
            f.defaultLetter = w[i + 1][0];
        }
        // The place in this vector is the index that agreement operations store, so the order of
        // feature lines affects the rule programs.
        set.features.push_back(f);
    }

    // Returns a reference into the set's vector, not a copy, because FeatureIndex works out the
    // index from the address. If a name occurs twice, the first one is found.
    const SourceFeature& FeatureNamed(std::uint16_t setCode, const std::string& name) const {
        for (const SourceFeature& f : g_.sets[setCode].features) {
            if (f.name == name) return f;
        }
        Fail("set " + std::string(gl::feature_set::kNames[setCode]) + " has no feature " + name);
    }

    std::uint16_t FeatureIndex(std::uint16_t setCode, const std::string& name) const {
        const auto& features = g_.sets[setCode].features;
        return static_cast<std::uint16_t>(&FeatureNamed(setCode, name) - features.data());
    }

    // Chooses the map by the same limit as the 'parts' statement does. Returns 0 both for a
    // category without part sets and for a part without a set; part must be 1 to 3.
    std::uint16_t PartSet(std::uint16_t category, int part) const {
        const auto& sets = category >= gl::part_sets::kEntries ? g_.ownPartSets : g_.partSets;
        const auto found = sets.find(category);
        return found == sets.end() ? 0 : found->second[part - 1];
    }

    int Part(const std::string& text) const { return static_cast<int>(Number(text, 1, 3)); }

    // left|right|mother PART [SET] (=free | feature=L | feature!=L)...
    void Constraint(const std::vector<std::string>& w, SourceRule& rule) {
        if (w.size() < 3) Fail("constraint needs a part and a condition");
        // Anything but left or right means the mother here, since RuleLine lets only these three
        // words through. It has also refused 'right' in a unary rule, so the category belongs to a
        // real daughter.
        const std::uint16_t category = w[0] == "left"    ? rule.left
                                       : w[0] == "right" ? rule.right
                                                         : rule.mother;
        // Conditions on the mother become templates, while those on a daughter become checks.
        auto& checks = w[0] == "left"    ? rule.leftChecks
                       : w[0] == "right" ? rule.rightChecks
                                         : rule.templates;
        Constraint(std::vector<std::string>(w.begin() + 1, w.end()), category,
                   checks[Part(w[1]) - 1]);
    }

    // PART [SET] (=free | feature=L | feature!=L)... of a category's part.
    void Constraint(const std::vector<std::string>& w, std::uint16_t category,
                    SourceConstraint& c) {
        if (w.size() < 2) Fail("constraint needs a part and a condition");
        const int part = Part(w[0]);
        std::size_t at = 1;
        std::uint16_t setCode = PartSet(category, part);
        // A set name starts with a capital and has no '=', which tells it from a condition such as
        // "Num=P". It overrides the category's set for the part, and is the way to name a set
        // where the category has none.
        if (w[at][0] >= 'A' && w[at][0] <= 'Z' && w[at].find('=') == std::string::npos) {
            setCode = SetCode(w[at++]);
        }
        if (at < w.size() && w[at][0] == '=') {
            // The table stores the id, not the name, so only ids up to the built-in limit are
            // accepted; a higher one could mean another feature in another process.
            const std::uint16_t id = FreeFeatureRegistry::Instance().Intern(w[at].substr(1));
            if (id == 0 || id > kLastBuiltInFreeFeature) {
                Fail("free feature " + w[at].substr(1) + " is not built in");
            }
            c.setCode = gl::feature_set::kFreeFeatureSet;
            // For a free feature, required holds the id itself instead of mask words.
            c.required = {id};
            c.hasRequired = true;
            if (at + 1 != w.size()) Fail("a free feature stands alone");
            return;
        }
        // The set must have been declared by now, since its word count gives the size of the
        // masks.
        if (setCode == 0 || setCode == gl::feature_set::kFreeFeatureSet ||
            g_.sets[setCode].words == 0) {
            Fail("part " + w[0] + " of this category has no feature set");
        }
        c.setCode = setCode;
        // The masks start from zero on each call, so all conditions on one part belong in one
        // statement. A set name without conditions is accepted and leaves both masks zero and both
        // flags unset.
        c.required.assign(g_.sets[setCode].words, 0);
        c.forbidden.assign(g_.sets[setCode].words, 0);
        for (; at < w.size(); ++at) {
            const auto eq = w[at].find('=');
            // Exactly one letter must follow the '='. In "num!=P" the '=' is at 4 and the '!'
            // before it is cut off, leaving the name num.
            if (eq == std::string::npos || eq == 0 || eq + 2 != w[at].size()) {
                Fail("condition must be feature=L or feature!=L: " + w[at]);
            }
            const bool negated = w[at][eq - 1] == '!';
            const SourceFeature& f = FeatureNamed(setCode, w[at].substr(0, negated ? eq - 1 : eq));
            const char letter = w[at][eq + 1];
            const auto value = std::find_if(f.values.begin(), f.values.end(),
                                            [&](const auto& v) { return v.first == letter; });
            if (value == f.values.end()) Fail("feature " + f.name + " has no value " + letter);
            auto& mask = negated ? c.forbidden : c.required;
            (negated ? c.hasForbidden : c.hasRequired) = true;
            for (std::uint16_t bit = 0; bit < f.width; ++bit) {
                // Positions count from the top bit of the first word, and the value's highest bit
                // comes first. Width 3 at position 15 with code 5 (binary 101) sets positions 15
                // and 17: 0x0001 in word 0 and 0x4000 in word 1. A field may therefore cross a
                // word boundary.
                if (value->second & (1u << (f.width - 1 - bit))) {
                    const std::size_t p = f.position + bit;
                    mask[p / 16] |= static_cast<std::uint16_t>(0x8000u >> (p % 16));
                }
            }
        }
    }

    // PART.FEATURE of a category.
    std::pair<int, std::uint16_t> PartFeature(const std::string& text, std::uint16_t category) {
        const auto dot = text.find('.');
        if (dot == std::string::npos) Fail("expected PART.FEATURE: " + text);
        const int part = Part(text.substr(0, dot));
        // Unlike a constraint, an operation cannot name a set, so the category's 'parts' statement
        // must have given this part one.
        const std::uint16_t setCode = PartSet(category, part);
        if (setCode == 0) Fail("part " + text.substr(0, dot) + " has no feature set");
        return {part, FeatureIndex(setCode, text.substr(dot + 1))};
    }

    void Operation(const std::vector<std::string>& w, SourceRule& rule) {
        auto& program = rule.program;
        if (w[0] == "copy" && w.size() == 5 && w[3] == "->") {
            if (w[1] != "left" && w[1] != "right") Fail("copy from left or right");
            if (w[1] == "right" && rule.right == 0) Fail("a unary rule has no right daughter");
            // As with slots, the target part comes before the source part: "copy left 2 -> 1"
            // becomes Opcode(2, 0, 1, 2). This is the one feature operation a unary rule may use.
            program.push_back(gl::op::Opcode(w[1] == "left" ? 2 : 3, 0, Part(w[4]), Part(w[2])));
        } else if (rule.right == 0) {
            Fail(w[0] + " needs two daughters");
        } else if (w[0] == "agree" && (w.size() == 3 || (w.size() == 5 && w[3] == "->"))) {
            const auto [leftPart, leftFeature] = PartFeature(w[1], rule.left);
            const auto [rightPart, rightFeature] = PartFeature(w[2], rule.right);
            // An agreement takes three program words: the opcode and the index of each daughter's
            // feature. With "->" three more follow, ending in the mother's category number, by
            // which its part set is found.
            program.insert(program.end(),
                           {gl::op::Opcode(1, 1, leftPart, rightPart), leftFeature, rightFeature});
            if (w.size() == 5) {
                // The engine finds the written part's set in the table.
                if (rule.mother >= gl::part_sets::kEntries) {
                    Fail("an agreement is written only into a category of the part-set table");
                }
                const auto [motherPart, motherFeature] = PartFeature(w[4], rule.mother);
                program.insert(program.end(),
                               {gl::op::Opcode(4, 1, motherPart, 0), motherFeature, rule.mother});
            }
        } else if ((w[0] == "intersect" || w[0] == "same") && w.size() == 5 && w[3] == "->") {
            const unsigned mode = w[0] == "intersect" ? 2 : 3;
            // These operate on whole parts, so no feature indices follow. The two opcodes share
            // the mode, 2 or 3, and the second names the mother's part.
            program.push_back(gl::op::Opcode(1, mode, Part(w[1]), Part(w[2])));
            program.push_back(gl::op::Opcode(4, mode, Part(w[4]), 0));
        } else {
            Fail("malformed operation: " + w[0]);
        }
    }

    // A score in units of 2^-11.
    std::int16_t Score(const std::string& text) const {
        const float score = Real(text);
        // The limits keep the scaled value within 16 bits: -16 gives -32768 and 15.99 gives 32747.
        // The cast drops the fraction toward zero, and 1.5 becomes 3072.
        if (score < -16.0f || score > 15.99f) Fail("score out of range -16 to 16");
        return static_cast<std::int16_t>(score * 2048.0f);
    }

    void RuleLine(const std::vector<std::string>& w) {
        // The last rule is the open one, because block_ becomes kRule only right after a rule is
        // stored.
        SourceRule& rule = g_.rules.back();
        if (w[0] == "left" || w[0] == "right" || w[0] == "mother") {
            if (w[0] == "right" && rule.right == 0) Fail("a unary rule has no right daughter");
            Constraint(w, rule);
            return;
        }
        if (w[0] == "copy" || w[0] == "agree" || w[0] == "intersect" || w[0] == "same") {
            Operation(w, rule);
            return;
        }
        if (w[0] == "slot") {
            SlotOperation(w, rule);
            return;
        }
        // Several settings may share a statement, as in "score 1 weight 2 restricted"; the ++i in
        // a branch steps over the value it reads. A setting whose value is missing matches no
        // branch and ends as an unknown setting.
        for (std::size_t i = 0; i < w.size(); ++i) {
            const bool hasValue = i + 1 < w.size();
            if (w[i] == "score" && hasValue) {
                rule.score = Score(w[++i]);
            } else if ((w[i] == gl::mode_score::kDialog || w[i] == gl::mode_score::kParenAtEnd) &&
                       hasValue) {
                const std::string mode = w[i];
                rule.modeScores[mode] = Score(w[++i]);
                // A mode score sets the same flag as the bare word 'modes', which sets it without
                // giving a score.
                rule.flags |= gl::rule::kModeScore;
            } else if (w[i] == "weight" && hasValue) {
                rule.weight = Real(w[++i]);
            } else if (w[i] == "start" && hasValue) {
                rule.minimumStart = static_cast<std::uint8_t>(Number(w[++i], 0, 255));
            } else if (w[i] == "restricted") {
                rule.flags |= gl::rule::kRestricted;
            } else if (w[i] == "boundary") {
                rule.flags |= gl::rule::kClauseBoundaryCheck;
            } else if (w[i] == "modes") {
                rule.flags |= gl::rule::kModeScore;
            } else {
                Fail("unknown rule setting: " + w[i]);
            }
        }
    }

    // Refers to the caller's grammar, so what was read before a failure stays in it.
    GrammarSource& g_;
    std::string name_;
    int line_ = 0;
    Block block_ = Block::kNone;
    // Has a meaning only while block_ is kSet.
    std::uint16_t setCode_ = 0;
};

}  // namespace

// Each text gets a new parser, so line numbers start again and an indented first line cannot
// continue a rule of the text before. Only the grammar carries over, with its symbols, sets and
// classes.
void ParseGrammarText(GrammarSource& grammar, const std::string& text, const std::string& name) {
    SourceParser(grammar, name).Parse(text);
}

// The order of files matters, since a name must be declared in the same file or an earlier one.
// Any error throws, and the grammar read so far is dropped.
GrammarSource ParseGrammarSources(const std::vector<std::filesystem::path>& files) {
    GrammarSource grammar;
    for (const auto& file : files) {
        std::ifstream in(file);
        if (!in) throw GrammarSourceError(file.string() + ": cannot open");
        std::ostringstream text;
        // An empty file sets the fail bit of the string stream, but str() is then simply empty and
        // the file adds nothing.
        text << in.rdbuf();
        ParseGrammarText(grammar, text.str(), file.string());
    }
    return grammar;
}

}  // namespace ej::grammar_compiler
