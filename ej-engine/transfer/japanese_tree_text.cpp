/*
 * Converts Japanese trees to and from a nested-bracket text. Reading is recursive descent over one
 * string with a single cursor, at_: Parse calls Node, which reads the label, then loops over
 * attributes and recursive child nodes up to its closing bracket. Malformed brackets, names and
 * numbers end in an exception that carries the offset. Writing walks the tree through firstChild
 * and next, and emits only category, flags, text and class, so the other attributes do not survive
 * a round trip.
 */
#include "ej-engine/transfer/japanese_tree_text.h"

#include <cctype>
#include <charconv>

#include "ej-engine/dictionary/category_table.h"
#include "ej-engine/dictionary/semantic_categories.h"
#include "platform/win32/codepage.h"

namespace ej {

// Code page 932 is Windows Shift-JIS. The conversion passes through UTF-16 because Win32 converts
// code pages only to and from wide text.
std::string TreeTextFromUtf8(std::string_view utf8) {
    return WideToMultiByte(932, Utf8ToUtf16(utf8, InvalidText::Strict), InvalidText::Strict);
}

std::string TreeTextToUtf8(std::string_view sjis) {
    return Utf16ToUtf8(MultiByteToWide(932, sjis));
}

namespace {

// Serves one Parse call: the cursor starts at 0 and is not reset. The text is held as a view, so
// the caller's buffer must outlive the parser.
class TreeTextParser {
  public:
    TreeTextParser(std::string_view text, const Dictionary_EX* words)
        : text_(text), words_(words) {}

    JapaneseNodePtr Parse() {
        JapaneseNodePtr root = Node(0);
        SkipBlanks();
        if (at_ != text_.size()) Fail("text after the tree");
        return root;
    }

  private:
    // Bounds the recursion in Node, and with it the stack use. The root has depth 0, so 401 nested
    // levels are accepted and the next one fails.
    static constexpr int kMaxDepth = 400;

    [[noreturn]] void Fail(const std::string& what) const {
        throw MalformedTreeText("tree text, offset " + std::to_string(at_) + ": " + what);
    }
    void SkipBlanks() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    // Moves the cursor past blanks even when the answer is false, so afterwards at_ stands on a
    // non-blank character or at the end.
    bool Peek(char c) {
        SkipBlanks();
        return at_ < text_.size() && text_[at_] == c;
    }
    void Expect(char c) {
        if (!Peek(c)) Fail(std::string("expected '") + c + "'");
        ++at_;
    }
    // Ends at a blank, a bracket or a double quote only. The other attribute marks do not end it:
    // ":N{book}" is read as the single word "N{book}", so a blank is needed before the brace. The
    // result may be empty.
    std::string_view Word() {
        SkipBlanks();
        const std::size_t start = at_;
        while (at_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[at_])) &&
               std::string_view("()\"").find(text_[at_]) == std::string_view::npos) {
            ++at_;
        }
        return text_.substr(start, at_ - start);
    }
    // There is no escape, so the first closing character ends the text. Blanks inside are kept.
    std::string_view Until(char close) {
        const std::size_t end = text_.find(close, at_);
        if (end == std::string_view::npos) Fail(std::string("missing '") + close + "'");
        const std::string_view inside = text_.substr(at_, end - at_);
        at_ = end + 1;
        return inside;
    }
    // The whole word must be digits that fit 32 bits: "12a", "-1" and an empty word all give no
    // number.
    static std::optional<std::uint32_t> Number(std::string_view digits) {
        std::uint32_t value = 0;
        const auto [end, error] = std::from_chars(digits.begin(), digits.end(), value);
        if (error != std::errc() || end != digits.end() || digits.empty()) return std::nullopt;
        return value;
    }

    JapaneseNodePtr Node(int depth) {
        if (depth > kMaxDepth) Fail("tree too deep");
        Expect('(');
        auto node = std::make_unique<JapaneseTreeNode>();
        Label(*node);
        while (!Peek(')')) {
            // Peek is false at the end of the text, so without this test Attribute would read past
            // the end.
            if (at_ >= text_.size()) Fail("missing ')'");
            if (Peek('(')) {
                AppendChild(*node, Node(depth + 1));
            } else {
                Attribute(*node);
            }
        }
        // The loop stops with the cursor on the closing bracket; this steps over it.
        ++at_;
        return node;
    }

    void Label(JapaneseTreeNode& node) {
        std::string_view name = Word();
        // Strips the marks from the end in whatever order they come: "NP'+" loses the plus, then
        // the apostrophe, and leaves "NP". The size test keeps a label that is a single mark as a
        // name.
        for (;;) {
            if (name.size() > 1 && name.back() == '\'') {
                node.nodeFlags |= node_flags::kParseFlag1;
            } else if (name.size() > 1 && name.back() == '+') {
                node.nodeFlags |= node_flags::kInserted;
            } else {
                break;
            }
            name.remove_suffix(1);
        }
        if (name.starts_with('#')) {
            const auto number = Number(name.substr(1));
            // Numbers below the first grouping category are refused, since those categories are
            // written by name; Format chooses between the two forms at the same limit.
            if (!number || *number < kFirstGroupingCategory || *number > 0xFFFF) {
                Fail("bad grouping category " + std::string(name));
            }
            node.category = *number;
            return;
        }
        const auto category = FindCategory(name);
        if (!category) Fail("unknown category '" + std::string(name) + "'");
        node.category = *category;
    }

    // Needs the cursor on a non-blank character inside the text, which the loop in Node ensures.
    void Attribute(JapaneseTreeNode& node) {
        const char kind = text_[at_++];
        switch (kind) {
            case '"':
                node.jtext = TreeTextFromUtf8(Until('"'));
                break;
            case ':': {
                const std::string_view name = Word();
                const auto jclass = FindJapaneseClass(name);
                if (!jclass) Fail("unknown Japanese class '" + std::string(name) + "'");
                node.jcategory = node.entryJcategory = *jclass;
                break;
            }
            case '{': {
                if (!words_) Fail("a headword needs a dictionary");
                const std::string headword(Until('}'));
                // Parsing writes to the dictionary: the entry is fetched or created, and
                // AddFinePOS runs for each headword in the text, even a repeated one. The label
                // has been read by now, so node.category is already set for the code below.
                const FinePOS_EX reading = GetOrAddEntry(*words_, headword).AddFinePOS();
                reading.rep().SetPOSCode(
                    reading.key(),
                    static_cast<std::uint16_t>(node.category < 0xFFFF ? node.category : 0));
                node.finePOS = reading;
                node.nodeFlags |= node_flags::kWord;
                break;
            }
            case '[': {
                std::string_view slots = Until(']');
                // Assigns each slot, so missing ones become empty and surplus text is dropped. For
                // "wo||ni" the first bar is at 2, which leaves "|ni"; the next is at 0, giving an
                // empty slot, and the third gets "ni". The min calls cover the last slot, which
                // has no bar after it.
                for (std::string& slot : node.slotText) {
                    const std::size_t bar = std::min(slots.find('|'), slots.size());
                    slot = std::string(slots.substr(0, std::min(bar, kSlotTextSize - 1)));
                    slots.remove_prefix(std::min(bar + 1, slots.size()));
                }
                break;
            }
            case '%':
                node.phrasePattern = TreeTextFromUtf8(Until('%'));
                break;
            case '@': {
                const auto rule = Number(Word());
                if (!rule || *rule > 0xFFFF) Fail("bad rule number");
                node.rule = static_cast<std::uint16_t>(*rule);
                break;
            }
            case '$': {
                const std::string_view name = Word();
                const int code = FindSemanticFeature(name);
                if (code == 0) Fail("unknown feature '" + std::string(name) + "'");
                // Repeated tags collect in the first case slot. The count is also the index of the
                // next code, so the limit must be tested before the write.
                CaseSlot& tags = node.features[0];
                const int count = tags.CodeCount();
                if (count >= CaseSlot::kMaxCodes) Fail("more than ten tags");
                tags.codes[count] = static_cast<std::int16_t>(code);
                break;
            }
            default:
                // Steps back so that the reported offset is that of the unexpected character.
                --at_;
                Fail(std::string("unexpected '") + kind + "'");
        }
    }

    std::string_view text_;
    const Dictionary_EX* words_;
    // Byte offset of the next unread character in the UTF-8 text; error messages report it.
    std::size_t at_ = 0;
};

// Appends to the shared string; siblings are handled by the loop and levels by recursion.
void Format(const JapaneseTreeNode& node, std::string& out) {
    out += '(';
    if (node.category >= kFirstGroupingCategory) {
        out += '#' + std::to_string(node.category);
    } else {
        out += CategoryName(node.category);
    }
    if (node.HasFlag(node_flags::kParseFlag1)) out += '\'';
    if (node.HasFlag(node_flags::kInserted)) out += '+';
    // Text that is present but empty is written as "", which keeps it distinct from a node with no
    // text.
    if (node.jtext) out += " \"" + TreeTextToUtf8(*node.jtext) + '"';
    if (node.jcategory != 0) out += " :" + std::string(JapaneseClassName(node.jcategory));
    for (const JapaneseTreeNode* child = node.firstChild.get(); child; child = child->next.get()) {
        out += ' ';
        Format(*child, out);
    }
    out += ')';
}

}  // namespace

JapaneseNodePtr ParseJapaneseTree(std::string_view text, const Dictionary_EX* words) {
    return TreeTextParser(text, words).Parse();
}

std::string FormatJapaneseTree(const JapaneseTreeNode& root) {
    std::string out;
    Format(root, out);
    return out;
}

}  // namespace ej
