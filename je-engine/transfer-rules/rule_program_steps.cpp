/*
 * Walks a stored rule program one statement at a time, keeping its place in the reader's
 * readPosition. Opening checks the program and puts the position on the first statement. A step
 * then cuts a statement into source, target, condition and action by the lengths in its head,
 * tests the source against the word, and decodes the first three parts if the test passes. The
 * caller then steps on into a block or skips it. Action bytes are only located here; a separate
 * call turns them into text.
 */
#include "je-engine/transfer-rules/rule_program_steps.h"

namespace je {
namespace {

using namespace rule_program;

std::uint8_t At(const RuleProgramReader& reader, std::size_t position) {
    if (position >= reader.program.size())
        throw RuleProgramFormatError("rule program ends inside a statement");
    return static_cast<std::uint8_t>(reader.program[position]);
}

std::string_view Part(const RuleProgramReader& reader, std::size_t position, std::size_t length) {
    // The length is checked first so that the subtraction cannot wrap. An empty part exactly at
    // the program's end is accepted.
    if (length > reader.program.size() || position > reader.program.size() - length)
        throw RuleProgramFormatError("rule statement part runs past the program");
    return reader.program.substr(position, length);
}

// Whether the source pattern can apply to the word, by the tests on the
// element that leads to node 1 and on node 1's own arcs.
bool SourceApplies(std::string_view part, const RulePartDecoder& decoder, std::uint32_t wordFlags,
                   std::string_view wordText, const RulePatternTests& tests) {
    if (part.empty()) throw RuleProgramFormatError("rule source pattern is empty");
    // A first node without marks opens no group, so the pattern passes untested.
    if ((static_cast<std::uint8_t>(part[0]) & kNodeFlagsMask) == 0) return true;
    // Nodes and two-byte elements alternate and a node comes last, so lengths are 1, 4, 7 and so
    // on. This keeps the read of at + 2 below inside the part.
    if (part.size() % (kElementSize + 1) != 1)
        throw RuleProgramFormatError("rule source pattern has a broken length");
    bool nodeOne = false;
    bool testing = false;
    int depth = 0;
    std::string element;  // the text of the element written last, without its prefix
    for (std::size_t at = 0; at < part.size(); at += kElementSize + 1) {
        const auto node = static_cast<std::uint8_t>(part[at]);
        // Node 1 can occur again; its depth count then restarts, and the element just read goes to
        // the word test. In 2F 00 01 11 that is arc 1, standing between node 2 and node 1.
        if ((node >> 4) == 1) {
            nodeOne = true;
            depth = 0;
            if (!element.empty() && tests.word && !tests.word(element, wordText)) return false;
            testing = true;
        }
        const int marks = node & kNodeFlagsMask;
        if (marks == 15) {
            ++depth;
        } else if (marks > 0) {
            depth -= marks;
            if (depth <= 0) nodeOne = false;
        }
        if (depth == 0) testing = false;
        if (at + 1 >= part.size()) break;
        const auto first = static_cast<std::uint8_t>(part[at + 1]);
        const auto second = static_cast<std::uint8_t>(part[at + 2]);
        const int prefix = first & 0xE0;
        // After a "?" or "!" prefix or a leading star, this element and the later arcs of the
        // group go untested. The element's text is still kept for the word test.
        if (prefix == 0xC0 || prefix == 0xE0 || (first & 0x10)) testing = false;
        element = decoder.ElementText(first, second);
        const int arc = (first & 1) << 8 | second;
        if (nodeOne && depth == 1 && testing && tests.arc &&
            !tests.arc(wordFlags, arc, (first & 0x08) != 0))
            return false;
    }
    return true;
}

void ReadBlockMark(RuleProgramReader& reader, RuleStatementTexts& out) {
    out.blockPosition = -1;
    if (reader.readPosition < reader.program.size() &&
        reader.program[reader.readPosition] == kBlockOpen) {
        out.blockPosition = static_cast<long>(reader.readPosition);
        ++reader.readPosition;
    }
}

}  // namespace

int rule_program_open(RuleProgramReader& reader, std::string_view program, std::size_t& total) {
    // The whole program is checked once here, so that the steps below meet
    // only parts whose lengths hold.
    const RuleProgram parsed = ReadRuleProgram(program);
    total = static_cast<std::uint8_t>(program[0]) << 8 | static_cast<std::uint8_t>(program[1]);
    // The reader holds a view, so the caller's bytes must outlive it.
    reader.program = program.substr(0, total);
    reader.words = parsed.words;
    reader.readPosition = reader.program.find('\0', kWordListAt) + 1;
    reader.writePosition = 0;
    reader.lastResult = 0;
    return 0;
}

// Takes a position unchecked. One at or past the end makes rule_statement_next return -1.
void rule_position_set(RuleProgramReader& reader, std::size_t position) {
    reader.readPosition = position;
}

int rule_statement_next(RuleProgramReader& reader, std::uint32_t wordFlags,
                        std::string_view wordText, const RulePatternTests& tests,
                        RuleStatementTexts& out) {
    out = RuleStatementTexts{};
    std::size_t& at = reader.readPosition;
    if (at >= reader.program.size() || reader.program[at] == kBlockClose)
        return reader.lastResult = -1;
    if (reader.program[at] == kBlockOpen)
        throw RuleProgramFormatError("rule block opened without a statement before it");
    const std::uint8_t b0 = At(reader, at), b1 = At(reader, at + 1), b2 = At(reader, at + 2),
                       b3 = At(reader, at + 3);
    // Both flags together mark a skip statement. Byte 0's flag alone means a transfer without an
    // action, so a transfer that sets byte 1's flag must have an action to be told apart.
    const bool skip = (b0 & kHeadFlag) && (b1 & kHeadFlag);
    const bool hasAction = !(b0 & kHeadFlag);
    out.kind = skip ? ((b2 & kHeadFlag) ? kKindSkipDouble : kKindSkip)
                    : static_cast<std::uint8_t>(kKindTransfer + ((b1 & kHeadFlag) ? 2 : 0) +
                                                ((b2 & kHeadFlag) ? 1 : 0));
    std::size_t part = at + kHeadSize;
    const std::string_view source = Part(reader, part, b0 & kPartLengthMask);
    part += source.size();
    const std::string_view target = Part(reader, part, skip ? 0 : (b1 & kPartLengthMask));
    part += target.size();
    const std::string_view condition = Part(reader, part, b2 & kPartLengthMask);
    part += condition.size();
    const std::string_view action = Part(reader, part, hasAction ? b3 : 0);
    out.actionPosition = part;
    out.actionLength = action.size();
    // The position moves only here, once the parts are known to fit. A throw above leaves it on
    // the statement's head; a throw from the decoding below leaves it behind the statement.
    at = part + action.size();
    const RulePartDecoder decoder(reader.words, reader.names, true);
    const bool applies = SourceApplies(source, decoder, wordFlags, wordText, tests);
    if (applies) {
        decoder.Pattern(source, out.source);
        if (!skip) decoder.Pattern(target, out.target);
        decoder.Conditions(condition, out.condition);
    }
    // Done for a rejected statement too, so that the position stands inside the block, where
    // rule_block_skip has to start.
    ReadBlockMark(reader, out);
    return reader.lastResult = applies ? 0 : 1;
}

void rule_block_skip(RuleProgramReader& reader) {
    std::size_t& at = reader.readPosition;
    int depth = 0;
    while (at < reader.program.size()) {
        // A source length is one more than a multiple of 3, so head byte 0 cannot be mistaken for
        // a brace, whose codes are 123 and 125.
        const char c = reader.program[at];
        if (c == kBlockOpen) {
            ++depth;
            ++at;
        } else if (c == kBlockClose) {
            ++at;
            // A nested "}" takes the depth from 1 to 0 and goes on; the one met at depth 0 closes
            // the current block.
            if (depth-- == 0) return;
        } else {
            // Part bytes may equal a brace, so a statement is stepped over by its lengths and not
            // searched.
            const std::uint8_t b0 = At(reader, at), b1 = At(reader, at + 1),
                               b2 = At(reader, at + 2), b3 = At(reader, at + 3);
            const bool skip = (b0 & kHeadFlag) && (b1 & kHeadFlag);
            const std::size_t length = kHeadSize + (b0 & kPartLengthMask) +
                                       (skip ? 0 : (b1 & kPartLengthMask)) +
                                       (b2 & kPartLengthMask) + ((b0 & kHeadFlag) ? 0 : b3);
            Part(reader, at, length);
            at += length;
        }
    }
    throw RuleProgramFormatError("rule block not closed");
}

std::string rule_actions_text(const RuleProgramReader& reader, std::size_t position,
                              std::size_t length) {
    std::string out;
    // An empty action returns before its position is checked.
    if (length == 0) return out;
    const RulePartDecoder decoder(reader.words, reader.names, true);
    decoder.Actions(Part(reader, position, length), out);
    return out;
}

}  // namespace je
