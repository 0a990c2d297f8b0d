/*
 * Applies the phrase patterns stored on tree nodes. ApplyPhrasePatterns walks the tree in
 * pre-order; for a node with a pattern, PatternReader turns the text into elements,
 * PhrasePatternSearch looks for nodes that fit them, and RebuildFromPattern edits the tree in
 * place. The search object links the last two steps: it holds the captured node of each slot, and
 * slots number the elements from the last written to the first. Because edits happen during the
 * walk, later nodes are matched against the tree as already changed.
 */
#include "ej-engine/transfer/phrase_patterns.h"

#include <algorithm>

#include "ej-engine/base/sjis_text.h"
#include "ej-engine/japanese-forms/japanese_inflection.h"
#include "ej-engine/parse/category_classes.h"
#include "ej-engine/transfer/slot_search.h"

namespace ej {

namespace {

using Element = PhrasePatternElement;

// Given to an element whose pattern has the final ":" but no class name that can be found. It
// differs from 0, which leaves the node's class alone.
constexpr std::uint32_t kUnknownJapaneseClass = 1;  // "<<UNKNOWN>>"

// Plain range tests do not depend on the locale and are false for Shift-JIS lead bytes, which the
// standard character functions could not take as a negative char.
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlnum(char c) { return IsUpper(c) || IsLower(c) || IsDigit(c); }

// The field size counts a terminator, so at most fieldSize - 1 bytes stay: a 31-byte name in a
// field of 31 is cut to 30.
std::string Cut(std::string text, std::size_t fieldSize) {
    if (text.size() >= fieldSize) text.resize(fieldSize - 1);
    return text;
}

// Reads one pattern left to right; every step checks the end of the text.
class PatternReader {
  public:
    explicit PatternReader(std::string_view text) : text_(text) {}

    std::vector<Element> Read() {
        std::vector<Element> elements;
        SkipBlanks();
        while (at_ < text_.size()) {
            // Tested only while text remains, so exactly ten elements pass and an eleventh
            // discards them all.
            if (elements.size() == kMaxPhrasePatternElements) return {};
            // The character is passed without a test of which one it is. Each turn consumes at
            // least this byte, so the loop ends on whatever text it gets.
            ++at_;  // the opening bracket
            SkipBlanks();
            elements.push_back(ReadElement());
            SkipBlanks();
            if (at_ < text_.size()) ++at_;  // the closing bracket
            SkipBlanks();
        }
        return elements;
    }

  private:
    // Gives a zero character past the end, so callers can test for a character without checking
    // the length first.
    char Peek(std::size_t ahead = 0) const {
        return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0';
    }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++at_;
        return true;
    }
    void SkipBlanks() {
        while (Peek() == ' ' || Peek() == '\t') ++at_;
    }
    template <typename Accepts>
    std::string Run(Accepts accepts) {
        const std::size_t start = at_;
        while (at_ < text_.size() && accepts(text_[at_])) ++at_;
        return std::string(text_.substr(start, at_ - start));
    }
    // Whole Shift-JIS characters up to the closing character.
    std::string Enclosed(char close) {
        // Stepping by whole characters matters because a second byte can equal the closing
        // character: マ is 83 7D in Shift-JIS, and 7D is also "}". Without a closing character the
        // text runs to the end of the pattern.
        std::string text;
        while (at_ < text_.size() && text_[at_] != close) {
            const bool lead = IsSJISLeadByte(static_cast<unsigned char>(text_[at_]));
            const std::size_t width = lead && at_ + 1 < text_.size() ? 2 : 1;
            text.append(text_.substr(at_, width));
            at_ += width;
        }
        Take(close);
        return text;
    }

    // The parts are read in a fixed order: question marks, kind, name, star, apostrophe, braces,
    // then the operation with its argument, angle text and class. For "off:#<ni>" the kind is
    // headword, the name "off", the operation kItself and the angle text "ni".
    Element ReadElement() {
        Element e;
        // No question mark leaves mode 0, one gives 3 and two give 1.
        if (Take('?')) e.repeatMode = Take('?') ? 1 : 3;
        SkipBlanks();
        // The first character decides the kind. Anything else leaves kNone, which
        // MatchPatternElement refuses.
        if (Take(':')) {
            e.kind = Element::kJapaneseClass;
        } else if (Take('*')) {
            e.leadingStar = true;
            e.kind = Element::kCategory;
        } else if (IsUpper(Peek()) || IsDigit(Peek())) {
            e.kind = Element::kCategory;
        } else if (IsLower(Peek())) {
            e.kind = Element::kHeadword;
        }
        e.name = Run([](char c) { return IsAlnum(c) || c == '-' || c == '_'; });
        // Only headwords are changed, since category names can contain a real underscore.
        if (e.kind == Element::kHeadword) std::replace(e.name.begin(), e.name.end(), '_', ' ');
        e.name = Cut(e.name, Element::kNameSize);
        e.trailingStar = Take('*');
        e.apostrophe = Take('\'');
        if (Take('{')) e.braceText = Cut(Enclosed('}'), Element::kBraceSize);
        SkipBlanks();
        // The position of a character here is the index into the table below, so both must keep
        // the same order. That order is not the numeric order of the enum: "#" is at 3, but
        // kItself is 4.
        static constexpr std::string_view kOperations = "@+=#-";
        static constexpr Element::Operation kByCharacter[] = {
            Element::kInsertAfter, Element::kSplitAfter, Element::kLastChild, Element::kItself,
            Element::kSplitBefore};
        const std::size_t operation = kOperations.find(Peek(1));
        // Without a colon and a known operation character the element only has to match; it
        // changes nothing.
        if (Peek() != ':' || Peek(1) == '\0' || operation == std::string_view::npos) return e;
        at_ += 2;
        e.operation = kByCharacter[operation];
        SkipBlanks();
        ReadArgument(e);
        SkipBlanks();
        if (Take('<')) e.angleText = Cut(Enclosed('>'), Element::kAngleTextSize);
        SkipBlanks();
        if (Take(':')) {
            const std::string name = Run(IsAlnum);
            const auto found = name.empty() ? std::nullopt : FindJapaneseClass(name);
            e.newJapaneseClass = found ? *found : kUnknownJapaneseClass;
        }
        return e;
    }

    void ReadArgument(Element& e) {
        // Hyphens and inner blanks belong to the argument; trailing blanks are dropped next.
        std::string argument = Run([](char c) { return IsAlnum(c) || c == '-' || c == ' '; });
        while (!argument.empty() && argument.back() == ' ') argument.pop_back();
        if (argument.empty()) return;
        // The split falls at the first hyphen followed by a lower-case letter: "ADVP-age" splits
        // at 4 into the category "ADVP" and the text "-age". A hyphen before anything else stays
        // in the category name, and with no split the text is empty.
        if (IsUpper(argument[0])) {
            // NP-wo: the category NP and the text -wo.
            std::size_t split = 0;
            while (split < argument.size() &&
                   !(argument[split] == '-' && split + 1 < argument.size() &&
                     IsLower(argument[split + 1]))) {
                ++split;
            }
            // An unknown category leaves newCategory at 0, so the node's category stays as it is,
            // while the text part is still used.
            if (const auto category = FindCategory(argument.substr(0, split))) {
                e.newCategory = *category;
            }
            argument.erase(0, split);
        } else if (!IsLower(argument[0]) && argument[0] != '-') {
            // Reached by an argument that starts with a digit; it is ignored.
            return;
        }
        e.operationText = Cut(argument, Element::kOperationTextSize);
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// The forward search over the elements, the last written first.
class PhrasePatternSearch : public SlotSearch {
  public:
    // Keeps a reference to the elements, so the vector must outlive the search.
    PhrasePatternSearch(const JapaneseTreeNode& root, const std::vector<Element>& elements)
        : SlotSearch(root), elements_(elements) {}

    // With two elements, slot 0 is the second written and slot 1 the first. The slot must be below
    // the element count, or the unsigned index wraps.
    const Element& ElementAt(std::size_t slot) const {
        return elements_[elements_.size() - 1 - slot];
    }

  protected:
    std::size_t SlotCount() const override { return elements_.size(); }
    std::uint8_t SkipMode(std::size_t slot) const override { return ElementAt(slot).repeatMode; }
    std::uint8_t AnchorMode(std::size_t) const override { return 0; }
    bool TestSlot(JapaneseTreeNode& node, std::size_t slot) override {
        return MatchPatternElement(node, ElementAt(slot));
    }

  private:
    const std::vector<Element>& elements_;
};

// Runs after a successful match. Each operation first picks a target, which is a new node, the
// last child or the captured node itself, and the category, class and text are then set on that
// target.
void RebuildFromPattern(const PhrasePatternSearch& search, std::size_t count) {
    for (std::size_t slot = 0; slot < count; ++slot) {
        const Element& e = search.ElementAt(slot);
        JapaneseTreeNode* captured = search.Capture(slot);
        // A slot can have no captured node, so the pointer is tested before use.
        if (e.operation == Element::kNoOperation || !captured) continue;
        JapaneseTreeNode* target = captured;
        switch (e.operation) {
            case Element::kInsertAfter: {
                JapaneseNodePtr added = MakeInsertedNode(0);
                // The raw pointer is taken before the move, because the move empties the owning
                // pointer while the node itself stays where it is.
                target = added.get();
                InsertAfter(*captured, std::move(added));
                break;
            }
            case Element::kSplitAfter:
            case Element::kSplitBefore: {
                JapaneseNodePtr added = MakeInsertedNode(0);
                target = added.get();
                SplitJapaneseNode(*captured, std::move(added),
                                  e.operation == Element::kSplitBefore);
                break;
            }
            case Element::kLastChild:
                // If there is no last child, the captured node itself is changed.
                if (JapaneseTreeNode* last = captured->LastChild()) target = last;
                break;
            default:
                break;
        }
        // Zero and empty values mean that the pattern gave none, so those fields keep their old
        // content. Text in angle brackets wins over the operation's own text.
        if (e.newCategory != 0) target->category = e.newCategory;
        if (e.newJapaneseClass != 0) target->jcategory = e.newJapaneseClass;
        if (!e.angleText.empty()) {
            target->jtext = e.angleText;
        } else if (!e.operationText.empty()) {
            target->jtext = e.operationText;
        }
    }
}

}  // namespace

std::vector<PhrasePatternElement> ParsePhrasePattern(std::string_view text) {
    return PatternReader(text).Read();
}

bool MatchPatternElement(const JapaneseTreeNode& node, const PhrasePatternElement& element) {
    std::string text;
    switch (element.kind) {
        case Element::kCategory:
            text = CategoryName(node.category);
            break;
        case Element::kHeadword:
            // A node without a reading has no headword to compare.
            if (!node.finePOS) return false;
            text = Headword(node);
            break;
        case Element::kJapaneseClass:
            text = JapaneseClassName(node.jcategory);
            break;
        default:
            return false;
    }
    // A leading star compares endings and is tested first, so it decides when both stars are
    // present. With a trailing star, "VT*" fits the category "VT01".
    if (element.leadingStar) return EndsWithCharacters(text, element.name);
    if (element.trailingStar) return text.starts_with(element.name);
    return text == element.name;
}

// The next node is looked up after the rebuild, so the walk follows the new links and can reach
// nodes that were just inserted.
void ApplyPhrasePatterns(JapaneseTreeNode& root) {
    for (JapaneseTreeNode* node = &root; node; node = NextInPreOrder(node, &root)) {
        if (!node->phrasePattern) continue;
        const std::vector<Element> elements = ParsePhrasePattern(*node->phrasePattern);
        // Covers both a blank pattern and one refused for its length.
        if (elements.empty()) continue;
        PhrasePatternSearch search(root, elements);
        // Nothing in the tree is changed unless the search reports a match.
        if (search.MatchSlotsFrom(node, 0, 0)) RebuildFromPattern(search, elements.size());
    }
}

}  // namespace ej
