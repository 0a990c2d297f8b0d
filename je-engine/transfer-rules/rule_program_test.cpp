/*
 * Checks the stored form of a rule program by writing a sample, reading it back and comparing,
 * then by cutting and altering the bytes and by handing the writer programs that it must refuse.
 * The later tests cover the target words held in action parts: listing them in order, and
 * replacing source-word items by words of the list. Tests start from Sample and change its
 * statements by their index in the body, so its order matters to them.
 */
#include "je-engine/transfer-rules/rule_program.h"

#include <gtest/gtest.h>

#include "je-engine/transfer-rules/target_word_items.h"

namespace je {
namespace {

using namespace rule_program;
using Kind = RuleProgramItem::Kind;

// Node 1 opening a group, element "+name 5", node 1 closing it.
const std::string kPattern = std::string("\x1F\xA0\x05\x11", 4);
// The count is needed: a bare "\0" literal would give an empty string instead of one zero byte.
const std::string kNoPattern = std::string(1, '\0');

// hasAction is passed apart from the action text, so that a test can set the two against each
// other.
RuleProgramItem Statement(std::uint8_t kind, bool hasAction, std::string action = {}) {
    RuleProgramItem item;
    item.statement.kind = kind;
    item.statement.source = kPattern;
    if (kind != kKindSkip && kind != kKindSkipDouble) item.statement.target = kNoPattern;
    item.statement.condition = "\x4C\x05";
    item.statement.hasAction = hasAction;
    item.statement.action = std::move(action);
    return item;
}

RuleProgramItem Mark(Kind kind) {
    RuleProgramItem item;
    item.kind = kind;
    return item;
}

RuleProgram Sample() {
    RuleProgram program;
    program.words = {"eat", "have a meal", "dine"};
    // Body indexes used below: 0 is the first transfer, 1 and 4 are the block marks, 2 has no
    // action, 3 has a call, 5 and 6 are skip statements. The items 2 and 0 of the first action
    // name "dine" and "eat".
    program.body = {
        Statement(kKindTransfer, true, TargetWordsAction(1, std::string("\x02\x00", 2))),
        Mark(Kind::BlockOpen),
        Statement(kKindTransferSlash, false),
        Statement(kKindTransferHash, true,
                  "\xF8\x03"
                  "abc"),
        Mark(Kind::BlockClose),
        Statement(kKindSkip, false),
        Statement(kKindSkipDouble, false)};
    return program;
}

bool Same(const RuleProgram& a, const RuleProgram& b) {
    if (a.words != b.words || a.body.size() != b.body.size()) return false;
    for (std::size_t i = 0; i < a.body.size(); ++i) {
        const auto &x = a.body[i], &y = b.body[i];
        if (x.kind != y.kind) return false;
        // Block marks carry no statement data, so their kind alone is compared.
        if (x.kind != Kind::Statement) continue;
        const auto &s = x.statement, &t = y.statement;
        if (s.kind != t.kind || s.source != t.source || s.target != t.target ||
            s.condition != t.condition || s.hasAction != t.hasAction || s.action != t.action)
            return false;
    }
    return true;
}

TEST(RuleProgram, WrittenProgramReadsBackWithItsHeads) {
    const std::string stored = WriteRuleProgram(Sample());
    // The total length stands first, high byte before low byte, and counts itself.
    EXPECT_EQ(static_cast<std::size_t>(static_cast<std::uint8_t>(stored[0]) << 8 |
                                       static_cast<std::uint8_t>(stored[1])),
              stored.size());
    // Words are parted by line feeds and the list ends with a NUL: 3 + 1 + 11 + 1 + 4 + 1 makes 21
    // bytes.
    EXPECT_EQ(stored.substr(2, 21), std::string("eat\nhave a meal\ndine\0", 21));
    EXPECT_TRUE(Same(ReadRuleProgram(stored), Sample()));
    // Kind 64: bit 7 of head bytes 0 and 1 set, of byte 2 clear; no action part.
    const std::size_t skipAt = stored.size() - 2 * (kHeadSize + kPattern.size() + 2);
    EXPECT_EQ(static_cast<std::uint8_t>(stored[skipAt]), 0x80 | kPattern.size());
    EXPECT_EQ(static_cast<std::uint8_t>(stored[skipAt + 1]), 0x80);
    // The condition's length with bit 7 clear; a set bit would make this the double skip kind.
    EXPECT_EQ(static_cast<std::uint8_t>(stored[skipAt + 2]), 2);
    EXPECT_EQ(static_cast<std::uint8_t>(stored[skipAt + 3]), 0);
    // Bytes behind the total length are not the program's.
    EXPECT_TRUE(Same(ReadRuleProgram(stored + "junk"), Sample()));
}

TEST(RuleProgram, CutOrAlteredRecordsGiveTheFormatError) {
    const std::string stored = WriteRuleProgram(Sample());
    for (std::size_t size = 0; size < stored.size(); ++size) {
        EXPECT_THROW(ReadRuleProgram(stored.substr(0, size)), RuleProgramFormatError) << size;
    }
    // Every byte changed to every value: read or refused, never past the record.
    for (std::size_t at = 0; at < stored.size(); ++at) {
        for (int value = 0; value < 256; ++value) {
            std::string altered = stored;
            altered[at] = static_cast<char>(value);
            // Only the format error is caught, so another kind of exception would fail the test.
            try {
                const RuleProgram program = ReadRuleProgram(altered);
                TargetWordLines(program);
            } catch (const RuleProgramFormatError&) {
            }
        }
    }
}

// Each case breaks one rule of the stored form in an otherwise good program, and the writer must
// throw instead of storing something that reads back differently.
TEST(RuleProgram, WriterRefusesWhatTheFormCannotHold) {
    struct Case {
        const char* what;
        void (*change)(RuleProgram&);
    };
    // Lengths of source, target and condition have seven bits beside a flag, so 127 is the
    // largest. An action's length has a full byte, so 255 is. The 256-byte action is a well-formed
    // call, FE being 254, which leaves its size as the only fault. Kind 18 without an action would
    // set the flags of head bytes 0 and 1, which is the mark of a skip statement. A line feed
    // would split a word in two, and the two-byte total cannot pass 65535.
    const Case cases[] = {
        {"condition of 128 bytes",
         [](RuleProgram& p) { p.body[0].statement.condition = std::string(128, 'x'); }},
        {"action of 256 bytes",
         [](RuleProgram& p) { p.body[3].statement.action = "\xF8\xFE" + std::string(254, 'x'); }},
        {"kind 18 without an action",
         [](RuleProgram& p) { p.body[2].statement.kind = kKindTransferAnd; }},
        {"skip statement with an action",
         [](RuleProgram& p) { p.body[5].statement.action = "\xF5\x10"; }},
        {"pattern of a broken length",
         [](RuleProgram& p) { p.body[0].statement.source = "\x1F\xA0"; }},
        {"unknown action command", [](RuleProgram& p) { p.body[3].statement.action = "\xF6"; }},
        {"block not closed",
         [](RuleProgram& p) {
             // Takes the last skip statement away so that the program ends right after an opened
             // block.
             p.body.pop_back();
             p.body.push_back(Mark(Kind::BlockOpen));
         }},
        {"block never opened",
         [](RuleProgram& p) { p.body.insert(p.body.begin(), Mark(Kind::BlockClose)); }},
        {"word with a line feed", [](RuleProgram& p) { p.words[0] = "a\nb"; }},
        {"too many words", [](RuleProgram& p) { p.words.assign(kMaxWords + 1, "w"); }},
        {"program over 64 KB",
         [](RuleProgram& p) { p.words.assign(kMaxWords, std::string(300, 'w')); }},
    };
    for (const auto& c : cases) {
        // A fresh sample for each case keeps one change from hiding the next.
        RuleProgram program = Sample();
        c.change(program);
        EXPECT_THROW(WriteRuleProgram(program), RuleProgramFormatError) << c.what;
    }
}

// "setf($;(sem;(TW;...)) ...)" by hand: a nested list, a function value and a
// reference whose extension texts hold bytes that are no items.
std::string NestedAction(std::string_view items) {
    // The low four bits are the node, 15 standing for "$"; the verb bits are zero, which is "set".
    std::string action = "\x0F";             // setf $
    action += "\x05";                        // name 5, not last
    action += "\xC0";                        // nested list
    action += std::string("\xFF\x02TW", 4);  // last item, written-out "TW"
    // Stored as the short length form, so the items must stay under 63 bytes; the callers pass one
    // or two.
    action += static_cast<char>(items.size());
    action += items;
    action += std::string("\x7F\x02TW", 4);                 // "TW" again, not last
    // B1 announces a text before and a text after the name: two bytes EE, then the name byte 83,
    // then one byte EE. Taken as word numbers, these EE bytes would lie far past the list.
    action += std::string("\xB1\x02\xEE\xEE\x83\x01\xEE");  // reference with both extensions
    // The literal is split because a, b and c are hex digits and would be read as part of the
    // escape.
    action += std::string("\x86") +
              "\xD0\x04\x03"
              "abc";  // last: a function value
    return action;
}

TEST(TargetWordItems, NamedWordsInOrderAcrossNestingAndCommands) {
    RuleProgram program = Sample();
    program.body[3].statement.action = NestedAction(std::string("\x01", 1)) + "\xFC\x1F\x02xy";
    const std::string stored = WriteRuleProgram(program);
    // Items 2 and 0 of the first statement come first, then item 1 from the nested list. The
    // reference, the function value and the "xy" text add no lines.
    EXPECT_EQ(TargetWordLines(ReadRuleProgram(stored)), "dine\neat\nhave a meal\n");
    RuleProgram bad = Sample();
    // The list has three words, numbered 0 to 2, so 3 is the first number out of range.
    bad.body[0].statement.action = TargetWordsAction(1, "\x03");
    EXPECT_THROW(TargetWordLines(bad), RuleProgramFormatError);
}

TEST(TargetWordItems, SourceWordItemsBecomeListWords) {
    RuleProgram program = Sample();
    // The items are 81 01, the source word, then word 1, then 81 02, which is a different kind of
    // item.
    program.body[0].statement.action = TargetWordsAction(1, "\x81\x01\x01\x81\x02");
    program.body[3].statement.action = NestedAction("\x81\x01");
    const std::string stored = WriteRuleProgram(program);
    // A new word, numbered after the list, for both items; the kind-2 item stays.
    const RuleProgram resolved = ReadRuleProgram(ResolveSourceWordItems(stored, "ABC"));
    EXPECT_EQ(resolved.words.back(), "ABC");
    // The 81 02 item stays in the action but gives no line.
    EXPECT_EQ(TargetWordLines(resolved), "ABC\nhave a meal\nABC\n");
    EXPECT_EQ(resolved.body[0].statement.action, TargetWordsAction(1, "\x03\x01\x81\x02"));
    // An equal word of the list is taken; an empty target drops the item.
    EXPECT_EQ(TargetWordLines(ReadRuleProgram(ResolveSourceWordItems(stored, "dine"))),
              "dine\nhave a meal\ndine\n");
    // "dine" is already word 2, so the list does not grow.
    EXPECT_EQ(ReadRuleProgram(ResolveSourceWordItems(stored, "dine")).words.size(), 3u);
    EXPECT_EQ(TargetWordLines(ReadRuleProgram(ResolveSourceWordItems(stored, ""))),
              "have a meal\n");
}

TEST(TargetWordItems, TextLengthsCrossTheExtendedForm) {
    // 61 words and one source-word item: 63 bytes, stored with the extended
    // length; resolved to 62 bytes, stored with the short one.
    RuleProgram program = Sample();
    // 61 + 2 bytes make 63, the first length that no longer fits the short form.
    const std::string items = std::string(61, '\x01') + "\x81\x01";
    program.body[0].statement.action = TargetWordsAction(1, items);
    // Bytes 0 to 4 are the command, the name byte, the length 2 and "TW", so the value's length
    // begins at byte 5. 3F says that a byte follows to be added: 63 + 0.
    EXPECT_EQ(program.body[0].statement.action[5], '\x3F');
    EXPECT_EQ(program.body[0].statement.action[6], '\x00');
    const RuleProgram resolved =
        ReadRuleProgram(ResolveSourceWordItems(WriteRuleProgram(program), "x"));
    EXPECT_EQ(resolved.body[0].statement.action,
              TargetWordsAction(1, std::string(61, '\x01') + "\x03"));
    // The two-byte item became the one-byte number 3, leaving 62 bytes, which is 3E with no extra
    // byte.
    EXPECT_EQ(resolved.body[0].statement.action[5], '\x3E');
    // The extra length byte adds at most 255, so 318 bytes is the limit and 319 is refused.
    EXPECT_THROW(TargetWordsAction(1, std::string(63 + 256, '\x01')), RuleProgramFormatError);
}

}  // namespace
}  // namespace je
