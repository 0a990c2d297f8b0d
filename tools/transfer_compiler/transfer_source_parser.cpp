// Reads the transfer source language, which data/ej/transfer/README.md
// describes: one statement a line, rules with their slots, conditions and
// actions, conversion codes, grammar rules' conversion lists, number scales
// and forms tables.
#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <span>
#include <sstream>

#include "ej-engine/base/sjis_text.h"
#include "ej-engine/dictionary/semantic_categories.h"
#include "ej-engine/transfer/japanese_tree.h"
#include "ej-engine/transfer/japanese_tree_text.h"
#include "tools/transfer_compiler/transfer_source.h"

namespace ej::transfer_compiler {

namespace tl = transfer_layout;

namespace {

// One word of the source language with the kind number that Item stores for it and how many
// arguments must follow. A kind number means something only together with the action flag: 2, for
// one, is "slot-text" among the conditions and "slot" among the actions.
struct ItemWord {
    std::string_view word;
    std::uint8_t kind;
    int arguments;  // texts after the word
};
// Conditions: slot text conditions take the slot number first. A line that
// begins with "slot" starts a slot, so the condition is "slot-text".
constexpr ItemWord kConditions[] = {
    {"cat", 1, 1},           {"slot-text", 2, 2},       {"jclass", 11, 1},
    {"ancestors", 12, 1},    {"jtext", 13, 1},          {"headword", 14, 1},
    {"related", 15, 1},      {"related-nocase", 28, 1}, {"same-word", 29, 1},
    {"feature", 16, 1},      {"under", 17, 1},          {"under-right", 24, 1},
    {"children", 22, 1},     {"noskip", 23, 0},         {"span-begin", 25, 1},
    {"span-end", 26, 0},     {"jmatch", 27, 1},         {"copy", 20, 1},
    {"mark", 53, 1},         {"semantic", 50, 1},       {"semantic-obj1", 51, 1},
    {"semantic-obj2", 52, 1}};
// Kinds here overlap those of the conditions: 27 is "jmatch" there and "rewrite" here, 12 is
// "ancestors" there and "affix" here. "conjugate" is absent because Item hands it to Conjugate
// before it searches this table.
constexpr ItemWord kActions[] = {{"cat", 1, 1},      {"slot", 2, 2},   {"jclass", 11, 1},
                                 {"affix", 12, 2},   {"jtext", 13, 1}, {"prefix", 19, 2},
                                 {"rewrite", 27, 2}, {"copy", 21, 1},  {"mark", 53, 1}};

// Holds the state of one source text while its statements are read. Each line is split by Words
// and dispatched by Statement, and the results go straight into the shared source. A rule is
// pushed as soon as its "rule" line is read, and later "slot" and item lines add to the last rule.
// Alternatives and conjugations stay unexpanded here; ParseTransferText expands them once the
// whole text is read.
class SourceParser {
  public:
    SourceParser(TransferSource& source, std::string name)
        : source_(source), name_(std::move(name)) {}

    void Parse(const std::string& text) {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            // Counted before blank and comment lines are skipped, so the number in a message
            // matches the line in the file, starting from 1.
            ++line_;
            const std::vector<std::string> w = Words(line);
            if (w.empty()) continue;
            Statement(w);
        }
    }

  private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw TransferSourceError(name_ + ":" + std::to_string(line_) + ": " + what);
    }

    // Splits a line at spaces, tabs and carriage returns, so a file with CRLF line ends reads the
    // same. A "#" begins a comment only where a word could begin; inside a quoted text or in the
    // middle of a word it is an ordinary character.
    std::vector<std::string> Words(const std::string& line) const {
        std::vector<std::string> words;
        std::size_t at = 0;
        while (at < line.size()) {
            if (line[at] == ' ' || line[at] == '\t' || line[at] == '\r') {
                ++at;
            } else if (line[at] == '#') {
                break;
            } else if (line[at] == '"') {
                const std::size_t end = line.find('"', at + 1);
                if (end == std::string::npos) Fail("missing closing quote");
                try {
                    // Only quoted texts are converted to code page 932 here; bare words keep their
                    // bytes as read. The quotes are dropped, so later steps cannot tell a quoted
                    // word from a bare one.
                    words.push_back(TreeTextFromUtf8(line.substr(at + 1, end - at - 1)));
                } catch (const std::exception&) {
                    Fail("a text that code page 932 cannot hold");
                }
                at = end + 1;
            } else {
                const std::size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
                words.push_back(line.substr(at, end - at));
                at = end;
            }
        }
        return words;
    }

    // Reads a whole word as a decimal number within low and high, both included. The end check
    // refuses "12x", and from_chars itself refuses an empty word or a leading "+". Callers narrow
    // the result to 8 or 16 bits, so the range they pass must fit the type they cast to.
    long Number(const std::string& text, long low, long high) const {
        long value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || value < low ||
            value > high) {
            Fail("'" + text + "' is not a number from " + std::to_string(low) + " to " +
                 std::to_string(high));
        }
        return value;
    }

    void Statement(const std::vector<std::string>& w) {
        if (w[0] == "row") return Row(w);
        // Any statement but a row closes the current forms table, so a row after, say, a "rule"
        // line fails. Blank and comment lines never get here and may stand between rows.
        forms_ = nullptr;  // a table's rows follow it
        if (w[0] == "rule") return Rule(w);
        if (w[0] == "slot") return Slot(w);
        if (w[0] == "code") return Code(w);
        if (w[0] == "grammar-rule") return Annotation(w);
        if (w[0] == "scale") return Scale(w);
        if (w[0] == "forms") return Forms(w);
        // A word that begins none of the statements above is taken as a condition or "do" action
        // of the open slot. Rules, codes, annotations, scales and forms clear slot_, so an item
        // directly after one of them is refused.
        if (!slot_) Fail("'" + w[0] + "' outside a slot");
        Item(w);
    }

    void Rule(const std::vector<std::string>& w) {
        SourceRule rule;
        rule.file = name_;
        rule.line = line_;
        for (std::size_t i = 1; i < w.size(); ++i) {
            const std::string& option = w[i];
            const std::size_t equals = option.find('=');
            // Without an "=" the position is npos, so the key is the whole option and the value is
            // empty.
            const std::string key = option.substr(0, equals);
            const std::string value = equals == std::string::npos ? "" : option.substr(equals + 1);
            if (option == "number") {
                rule.numberRule = true;
            } else if (key == "polite" && value == "desu") {
                rule.flags |= tl::rule::kPoliteDesu;
            } else if (key == "polite" && value == "da") {
                rule.flags |= tl::rule::kPoliteDa;
            } else if (key == "polite" && value == "dearu") {
                rule.flags |= tl::rule::kPoliteDearu;
            } else if (key == "you" && value == "include") {
                rule.flags |= tl::rule::kYouIncluded;
            } else if (key == "you" && value == "remove") {
                rule.flags |= tl::rule::kYouRemoved;
            } else if (key == "tech") {
                // The options add up: "tech=0 tech=3" sets bits 0 and 3, giving 9. The upper bound
                // keeps the shift within the known fields.
                rule.technical |= 1u << Number(value, 0, tl::kTechnicalFieldCount - 1);
            } else {
                // A known key with an unlisted value, such as "polite=x", also comes here, and is
                // refused unless the key is an auxiliary option name.
                Gate(rule, key, value);
            }
        }
        source_.rules.push_back(std::move(rule));
        // Items may not follow until the new rule has a slot of its own; a pointer left over would
        // put them in the previous rule's slot.
        slot_ = nullptr;
    }

    // Turns an option such as key=3 into one bit of the rule's gate words. The option number is
    // kFirstAuxiliaryOption plus the name's place in kAuxiliaryOptionNames, so the order of that
    // list matters. A value from 1 to 7 is still refused when kOptionGates has no entry for that
    // option and value.
    void Gate(SourceRule& rule, const std::string& key, const std::string& value) {
        const auto name =
            std::find(tl::kAuxiliaryOptionNames.begin(), tl::kAuxiliaryOptionNames.end(), key);
        if (name == tl::kAuxiliaryOptionNames.end()) Fail("unknown rule option '" + key + "'");
        const int option =
            tl::kFirstAuxiliaryOption + static_cast<int>(name - tl::kAuxiliaryOptionNames.begin());
        const long wanted = Number(value, 1, 7);
        for (const tl::OptionGate& gate : tl::kOptionGates) {
            if (gate.option == option && gate.value == wanted) {
                rule.gates[gate.word] |= gate.bit;
                return;
            }
        }
        Fail("no gate for " + key + "=" + value);
    }

    void Slot(const std::vector<std::string>& w) {
        if (source_.rules.empty()) Fail("a slot outside a rule");
        SourceRule& rule = source_.rules.back();
        if (rule.slots.size() == tl::rule::kMaxSlots) Fail("more than 17 slots");
        SourceSlot slot;
        for (std::size_t i = 1; i < w.size(); ++i) {
            static const std::map<std::string, std::uint8_t> kModes = {
                {"adjacent", tl::slot::kAdjacent},
                {"later", tl::slot::kLater},
                {"clause", tl::slot::kSameClause},
                {"optional", tl::slot::kOptional}};
            if (const auto mode = kModes.find(w[i]); mode != kModes.end()) {
                // The skip mode is a single value, so the last mode word on the line wins:
                // "adjacent optional" leaves the slot optional.
                slot.skipMode = mode->second;
            } else if (w[i].starts_with("anchor=")) {
                slot.anchorMode = static_cast<std::uint8_t>(Number(w[i].substr(7), 0, 2));
            } else {
                Fail("unknown slot word '" + w[i] + "'");
            }
        }
        rule.slots.push_back(std::move(slot));
        // Points into the rule's slot vector, which may move its elements when another slot is
        // added. It stays valid because this is where slots are added during parsing, and the
        // pointer is set again each time.
        slot_ = &rule.slots.back();
    }

    // Reads one condition or action into the open slot. For "do after copy 2" the loop sets the
    // insert flag and stops at "copy", the action table gives kind 21 and one argument, and the
    // operand becomes 2. For a condition, at stays 0 and the first word is looked up directly.
    void Item(std::vector<std::string> w) {
        SourceItem item;
        std::size_t at = 0;
        if (w[0] == "do") {
            item.action = true;
            // The modifiers may come in any order, but all before the action word; the first word
            // that is not a modifier is taken as the action.
            for (at = 1; at < w.size(); ++at) {
                if (w[at] == "after") {
                    item.insert |= tl::item::kInsertAfter;
                } else if (w[at] == "before") {
                    item.insert |= tl::item::kInsertBefore;
                } else if (w[at] == "span") {
                    item.span = true;
                } else {
                    break;
                }
            }
            if (at == w.size()) Fail("an action without a word");
            // The mode is known already, since the slot line comes before its items. An optional
            // slot may therefore hold conditions but no actions.
            if (slot_->skipMode == tl::slot::kOptional) Fail("an action in an optional slot");
            if (w[at] == "conjugate") {
                if (item.insert || item.span) Fail("'conjugate' takes no after, before or span");
                return Conjugate(std::span(w.begin() + at + 1, w.end()));
            }
        }
        const std::span<const ItemWord> words = item.action
                                                    ? std::span<const ItemWord>(kActions)
                                                    : std::span<const ItemWord>(kConditions);
        const auto word = std::find_if(words.begin(), words.end(),
                                       [&](const ItemWord& x) { return x.word == w[at]; });
        if (word == words.end())
            Fail("unknown " + std::string(item.action ? "action" : "condition") + " '" + w[at] +
                 "'");
        item.kind = word->kind;
        if (w.size() - at - 1 != static_cast<std::size_t>(word->arguments)) {
            Fail("'" + w[at] + "' takes " + std::to_string(word->arguments) + " argument(s)");
        }
        std::vector<std::string> args(w.begin() + static_cast<long>(at) + 1, w.end());
        // Kind 2 takes a number first, in a condition as in an action. It moves to the operand and
        // is erased, so the text that follows it lands in item.text like that of other kinds.
        if (item.kind == 2) {
            item.operand = static_cast<std::uint32_t>(Number(args[0], 1, 2));
            args.erase(args.begin());
        } else if (item.kind == 29) {
            // The current slot is already in the list, so its size less one is the number of slots
            // before it. In the third slot "same-word" accepts 1 or 2; in the first slot there is
            // nothing to name and it fails.
            const long earlier = static_cast<long>(source_.rules.back().slots.size()) - 1;
            if (earlier < 1) Fail("'same-word' names an earlier slot");
            item.operand = static_cast<std::uint32_t>(Number(args[0], 1, earlier));
            args.erase(args.begin());
        }
        if (!args.empty()) item.text = args[0];
        if (args.size() > 1) item.secondText = args[1];
        // Kind 21 occurs only among the actions. Its number goes to the operand, while the text
        // stays in item.text as well.
        if (item.kind == 21) {
            if (!item.insert) Fail("a copy is put after or before its target");
            item.operand = static_cast<std::uint32_t>(Number(item.text, 1, 255));
        }
        // These calls check the range and drop the number; the item keeps it as text.
        if (item.kind == 20) Number(item.text, 1, 255);
        if (item.kind == 53) Number(item.text, 1, 6);
        if (item.kind >= 50 && item.kind <= 52) SemanticClasses(item.text);
        // An action must name an existing category, or "GONE", which passes without being looked
        // up. A condition's category is not looked up here, and its text may still be a list with
        // "|" that AppendExpanded splits later.
        if (item.action && item.kind == 1 && item.text != "GONE" && !FindCategory(item.text)) {
            Fail("unknown category '" + item.text + "'");
        }
        if (item.action && item.kind == 11 && !FindJapaneseClass(item.text)) {
            Fail("unknown Japanese class '" + item.text + "'");
        }
        slot_->items.push_back(std::move(item));
    }

    // Adds no item; it records the table, the column's index and the place in the current slot
    // where each row's conditions and rewrite will go. The table must already have its rows,
    // either from earlier in this text or from a text read before into the same source.
    void Conjugate(std::span<const std::string> args) {
        if (args.size() != 2) Fail("'conjugate' takes a forms table and a column");
        const auto table = source_.forms.find(args[0]);
        if (table == source_.forms.end()) Fail("no forms table '" + args[0] + "' before here");
        const std::vector<std::string>& columns = table->second.columns;
        const auto column = std::find(columns.begin(), columns.end(), args[1]);
        if (column == columns.end()) Fail("no column '" + args[1] + "' in '" + args[0] + "'");
        if (table->second.rows.empty()) Fail("forms table '" + args[0] + "' has no rows");
        SourceRule& rule = source_.rules.back();
        if (rule.conjugation) Fail("a second 'conjugate' in one rule");
        // The item index is the number of items read so far, so what the rows add comes after the
        // items above this line and before those below it. With two items already in the slot the
        // index is 2.
        rule.conjugation =
            SourceConjugation{args[0], static_cast<std::size_t>(column - columns.begin()),
                              rule.slots.size() - 1, slot_->items.size()};
    }

    void Forms(const std::vector<std::string>& w) {
        slot_ = nullptr;
        if (w.size() < 3) Fail("forms NAME COLUMN...");
        if (source_.forms.contains(w[1])) Fail("forms table '" + w[1] + "' is defined twice");
        for (auto column = w.begin() + 2; column != w.end(); ++column) {
            // Searches just the columns before this one, so a repeated name is found at its second
            // place.
            if (std::find(w.begin() + 2, column, *column) != column)
                Fail("column '" + *column + "' given twice");
        }
        // Elements of a std::map do not move when others are added, so the pointer holds while
        // rows are read.
        forms_ = &source_.forms[w[1]];
        forms_->columns.assign(w.begin() + 2, w.end());
    }

    void Row(const std::vector<std::string>& w) {
        if (!forms_) Fail("a row outside a forms table");
        SourceFormRow row;
        std::size_t at = 1;
        if (at < w.size() && w[at] == "jclass") {
            if (++at == w.size() || !FindJapaneseClass(w[at])) Fail("a row's jclass needs a class");
            row.jclass = w[at++];
        }
        // What remains after the optional class must be the ending and one form for each column: a
        // table of two columns needs three words here.
        if (w.size() - at != forms_->columns.size() + 1) {
            Fail("a row is its ending and " + std::to_string(forms_->columns.size()) + " forms");
        }
        row.ending = w[at];
        row.forms.assign(w.begin() + static_cast<long>(at) + 1, w.end());
        forms_->rows.push_back(std::move(row));
    }

    // A class text names known semantic features, each possibly led by "-".
    void SemanticClasses(const std::string& text) const {
        std::istringstream names(text);
        std::string name;
        while (names >> name) {
            if (FindSemanticFeature(name.starts_with('-') ? name.substr(1) : name) == 0) {
                Fail("unknown semantic class '" + name + "'");
            }
        }
        // The loop above finds no names in an empty or all-space text and so raises no error; this
        // check refuses it.
        if (text.find_first_not_of(' ') == std::string::npos)
            Fail("a semantic test without a class");
    }

    void Code(const std::vector<std::string>& w) {
        slot_ = nullptr;
        if (w.size() < 2) Fail("a code without its number");
        SourceConversionCode code;
        code.code = static_cast<std::uint16_t>(Number(w[1], 1, 0xFFFE));
        // The engine takes a code's first definition, so a second one would
        // be dropped without a word.
        for (const SourceConversionCode& earlier : source_.codes) {
            if (earlier.code == code.code) Fail("code " + w[1] + " is defined twice");
        }
        for (std::size_t i = 2; i < w.size(); ++i) {
            // Steps i forward through the capture, so the value is not read again as a word by the
            // outer loop. When the line ends, w[i - 1] is the word that lacked its value.
            auto next = [&] {
                if (++i == w.size()) Fail("'" + w[i - 1] + "' needs a value");
                return w[i];
            };
            if (w[i] == "source") {
                code.termCount = tl::conversion::kSourceText;
            } else if (w[i] == "terms") {
                code.termCount = static_cast<std::uint16_t>(Number(next(), 0, 20));
            } else if (w[i] == "extra") {
                code.extraAllowed = true;
            } else if (w[i] == "wrap") {
                code.wrap = true;
            } else if (w[i] == "inside") {
                code.inside = static_cast<std::int16_t>(Number(next(), -20, 20));
            } else if (w[i] == "first") {
                code.firstLevel = static_cast<std::uint16_t>(Number(next(), 0, 20));
            } else if (w[i] == "name") {
                code.name = next();
                if (code.name.size() >= tl::conversion::kNameSize) Fail("name too long");
                // A name that begins with a lower-case ASCII letter is accepted as plain text; any
                // other must be a known category.
                const bool text = code.name[0] >= 'a' && code.name[0] <= 'z';
                if (!text && !FindCategory(code.name)) Fail("unknown category '" + code.name + "'");
            } else if (w[i] == "refs") {
                // Takes the rest of the line, so "refs" must come last. Numbers are checked
                // against the term count read so far, so "terms" must come first: "terms 2 refs 1
                // new 2" is accepted, while "refs 1" with no terms before it fails.
                for (++i; i < w.size(); ++i) {
                    if (code.references.size() == tl::conversion::kMaxReferences) {
                        Fail("more than 21 references");
                    }
                    code.references.push_back(w[i] == "new" ? tl::conversion::kNewNode
                                                            : static_cast<std::uint16_t>(
                                                                  Number(w[i], 1, code.termCount)));
                }
            } else {
                Fail("unknown code word '" + w[i] + "'");
            }
        }
        source_.codes.push_back(std::move(code));
    }

    // Reads a grammar rule's number and line, then an optional item list up to "convert", then the
    // conversions. Both lists may be absent, and then the annotation holds just the two numbers.
    void Annotation(const std::vector<std::string>& w) {
        slot_ = nullptr;
        if (w.size() < 4 || w[2] != "line") {
            Fail("grammar-rule N line L [items ...] [convert ...]");
        }
        SourceAnnotation annotation;
        annotation.grammarRule = static_cast<std::uint16_t>(Number(w[1], 0, 0xFFFE));
        annotation.grammarLine = static_cast<std::uint16_t>(Number(w[3], 0, 0xFFFF));
        std::size_t at = 4;
        if (at < w.size() && w[at] == "items") {
            // If "convert" is missing, end is the end of the line, all remaining words are items,
            // and the conversion loop below has nothing to read.
            const auto end = std::find(w.begin() + 5, w.end(), "convert");
            annotation.items = GrammarItems(std::span(w.begin() + 5, end));
            at = static_cast<std::size_t>(end - w.begin());
        }
        if (at < w.size() && w[at] != "convert") Fail("expected 'items' or 'convert'");
        for (std::size_t i = at + 1; i < w.size(); ++i) {
            if (w[i] == "|") {
                annotation.conversions.emplace_back(tl::conversion::kSeparator, 0);
                continue;
            }
            // Splits "12@X" into code 12 and the category X. Without "@" the whole word is the
            // code and the target stays 0.
            const std::size_t at = w[i].find('@');
            const auto code = static_cast<std::uint16_t>(Number(w[i].substr(0, at), 1, 0xFFFE));
            std::uint16_t target = 0;
            if (at != std::string::npos) {
                const auto category = FindCategory(w[i].substr(at + 1));
                if (!category) Fail("unknown category '" + w[i].substr(at + 1) + "'");
                target = static_cast<std::uint16_t>(*category);
            }
            annotation.conversions.emplace_back(code, target);
        }
        source_.annotations.push_back(std::move(annotation));
    }

    // Builds the items, with templates ("+" words) attached to the item that follows them. "+A/2 B
    // C' +D" gives B with template A of two children, C as a marked constituent, and an end item
    // that carries D. The result therefore has one item more than the constituents written, even
    // for an empty list.
    std::vector<SourceGrammarItem> GrammarItems(std::span<const std::string> words) {
        namespace gi = tl::grammar_item;
        static constexpr std::string_view kEmpty[] = {"<e>", "<t>", "<t2>", "<t3>", "<t4>", "<de>"};
        std::vector<SourceGrammarItem> items;
        SourceGrammarItem item;
        for (const std::string& word : words) {
            const bool marked = word.size() > 1 && word.back() == '\'';
            if (word[0] == '+') {
                const std::size_t slash = word.find('/');
                // The name starts after the "+", so its length is one less than the slash's
                // position: in "+NP/2" the slash is at 3 and two characters are taken. A mark
                // comes before the slash, as in "+NP'/2".
                std::string name = word.substr(1, slash == std::string::npos ? slash : slash - 1);
                SourceTemplate added;
                if (!name.empty() && name.back() == '\'') {
                    name.pop_back();
                    added.kind = tl::grammar_template::kMarked;
                }
                added.category = Category(name);
                if (slash != std::string::npos) {
                    added.childCount =
                        static_cast<std::uint8_t>(Number(word.substr(slash + 1), 0, 255));
                }
                if (item.templates.size() == 255) Fail("more than 255 templates on an item");
                item.templates.push_back(added);
                continue;
            }
            const std::string name = marked ? word.substr(0, word.size() - 1) : word;
            item.category = Category(name);
            const auto empty = std::find(std::begin(kEmpty), std::end(kEmpty), name);
            // For an empty symbol the kind is kFirstEmpty plus its index in kEmpty, so "<t2>"
            // gives kFirstEmpty + 2; reordering that array would change the kinds. An empty symbol
            // keeps this kind even when it is marked.
            item.kind =
                empty != std::end(kEmpty)
                    ? static_cast<std::uint8_t>(gi::kFirstEmpty + (empty - std::begin(kEmpty)))
                : marked ? gi::kMarkedConstituent
                         : gi::kConstituent;
            items.push_back(std::move(item));
            // Starts the next item from defaults, since a moved-from item has no guaranteed
            // contents and the next templates are added to it.
            item = SourceGrammarItem();
        }
        items.push_back(std::move(item));  // the end item, with the templates after the last
        return items;
    }

    std::uint16_t Category(const std::string& name) const {
        const auto category = FindCategory(name);
        if (!category) Fail("unknown category '" + name + "'");
        return static_cast<std::uint16_t>(*category);
    }

    void Scale(const std::vector<std::string>& w) {
        slot_ = nullptr;
        if (w.size() < 2) Fail("a scale without its category");
        SourceScale scale;
        scale.category = w[1];
        for (std::size_t i = 2; i < w.size(); ++i) {
            if (w[i] == "shift" && i + 1 < w.size()) {
                scale.shift = static_cast<std::uint16_t>(Number(w[++i], 0, 20));
            } else if (w[i] == "units") {
                // Units take the rest of the line, so a shift has to be given before them. Each is
                // a position from 0 to 20, a colon and the unit character.
                for (++i; i < w.size(); ++i) {
                    const std::size_t colon = w[i].find(':');
                    if (colon == std::string::npos) Fail("a unit is POSITION:UNIT");
                    const auto position =
                        static_cast<std::uint16_t>(Number(w[i].substr(0, colon), 0, 20));
                    std::string unit;
                    try {
                        unit = TreeTextFromUtf8(w[i].substr(colon + 1));
                    } catch (const std::exception&) {
                        Fail("a unit that code page 932 cannot hold");
                    }
                    // Two bytes alone could be two half-width characters; the lead byte test makes
                    // sure they form one double-byte character.
                    if (unit.size() != 2 || !IsSJISLeadByte(static_cast<unsigned char>(unit[0])))
                        Fail("a unit is one full-width character");
                    if (scale.units.size() == tl::scale::kMaxUnits) Fail("more than four units");
                    scale.units.emplace_back(position, unit);
                }
            } else {
                Fail("unknown scale word '" + w[i] + "'");
            }
        }
        source_.scales.push_back(std::move(scale));
    }

    TransferSource& source_;
    std::string name_;
    int line_ = 0;
    SourceSlot* slot_ = nullptr;
    SourceForms* forms_ = nullptr;
};

// The category, class, ancestor and headword conditions whose text may list
// alternatives.
bool TakesAlternatives(const SourceItem& item) {
    // Texts of other conditions, such as "jmatch" or "jtext", and of actions keep a "|" as an
    // ordinary character.
    if (item.action) return false;
    switch (item.kind) {
        case 1:
        case 11:
        case 12:
        case 14:
        case 15:
        case 28:
            return true;
        default:
            return false;
    }
}

// A rule with a condition "share|merge" becomes one rule for each
// alternative, side by side in source order, so the tables keep one text per
// condition. Each copy walks the tree in turn, so where two alternatives
// could match nested nodes (a phrase and a noun phrase inside it) the one
// listed first applies first: list the outer one first.
void AppendExpanded(std::vector<SourceRule>& rules, SourceRule rule) {
    // Splits at the first item with alternatives and lets the recursive calls split the later
    // ones. A rule with "a|b" in one condition and "c|d" in a later one gives a-c, a-d, b-c and
    // b-d, in that order.
    for (SourceSlot& slot : rule.slots) {
        for (SourceItem& item : slot.items) {
            const std::size_t bar = item.text.find('|');
            if (!TakesAlternatives(item) || bar == std::string::npos) continue;
            const std::string alternatives = item.text;
            for (std::size_t begin = 0;;) {
                const std::size_t end = alternatives.find('|', begin);
                const std::string one = alternatives.substr(begin, end - begin);
                if (one.empty()) {
                    throw TransferSourceError(rule.file + ":" + std::to_string(rule.line) +
                                              ": an empty alternative in '" + alternatives + "'");
                }
                item.text = one;
                // Passes a copy, because the loop goes on to change the same item in this rule for
                // the next alternative.
                AppendExpanded(rules, rule);
                // The recursive calls have already added the finished rules; going on to the push
                // at the end would add the last alternative twice.
                if (end == std::string::npos) return;
                begin = end + 1;
            }
        }
    }
    rules.push_back(std::move(rule));
}

// A rule that conjugates from a forms table, once for each row in the
// table's order: the row's class and ending are conditions on the slot and
// its form the slot's rewrite.
void AppendConjugated(const TransferSource& source, std::vector<SourceRule>& rules,
                      const SourceRule& rule) {
    const SourceConjugation& conjugation = *rule.conjugation;
    for (const SourceFormRow& row : source.forms.at(conjugation.table).rows) {
        SourceRule one = rule;
        one.conjugation.reset();
        std::vector<SourceItem> added;
        // A row without a class adds no class condition, so its ending alone decides.
        if (!row.jclass.empty())
            added.push_back({.kind = 11, .text = row.jclass, .secondText = {}});
        added.push_back({.kind = 27, .text = row.ending, .secondText = {}});
        // The action rewrites the same ending that the condition before it tests, and its second
        // text is "\1" followed by the row's form: a form "ta" gives "\1ta".
        added.push_back({.action = true,
                         .kind = 27,
                         .text = row.ending,
                         .secondText = "\\1" + row.forms[conjugation.column]});
        std::vector<SourceItem>& items = one.slots[conjugation.slot].items;
        items.insert(items.begin() + static_cast<long>(conjugation.item), added.begin(),
                     added.end());
        // The rule's other conditions may still list alternatives. Three rows and one condition
        // with two alternatives give six rules, both alternatives of a row before the next row.
        AppendExpanded(rules, std::move(one));
    }
}

}  // namespace

void ParseTransferText(TransferSource& source, const std::string& text, const std::string& name) {
    const auto first = static_cast<std::ptrdiff_t>(source.rules.size());
    SourceParser(source, name).Parse(text);
    // Takes out the rules this text added, so that the expanded ones can be put in their place
    // behind the rules read earlier. The expansion then reads from this separate list while
    // source.rules grows, and no reference to a rule is lost when that vector reallocates.
    std::vector<SourceRule> read(std::make_move_iterator(source.rules.begin() + first),
                                 std::make_move_iterator(source.rules.end()));
    source.rules.resize(static_cast<std::size_t>(first));
    for (SourceRule& rule : read) {
        // This can be checked only after parsing, because slots come on the lines after the rule.
        // The message uses the line stored with the rule.
        if (rule.slots.empty()) {
            throw TransferSourceError(rule.file + ":" + std::to_string(rule.line) +
                                      ": a rule without slots");
        }
        if (rule.conjugation) {
            AppendConjugated(source, source.rules, rule);
        } else {
            AppendExpanded(source.rules, std::move(rule));
        }
    }
}

TransferSource ParseTransferSources(const std::vector<std::filesystem::path>& files) {
    // All files share this source, so a forms table serves later files as well, and a code or
    // forms table defined in two files is refused as a duplicate.
    TransferSource source;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) throw TransferSourceError("cannot read " + file.string());
        std::ostringstream text;
        text << in.rdbuf();
        ParseTransferText(source, text.str(), file.string());
    }
    return source;
}

}  // namespace ej::transfer_compiler
