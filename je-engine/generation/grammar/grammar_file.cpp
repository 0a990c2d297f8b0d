/*
 * Converts a Grammar to a flat byte string and back, and resolves the text offsets its records
 * hold. The string is a header, three counts, the step records, the rule records and then one area
 * of zero-terminated texts. write_grammar lays this out as it stands, while read_grammar checks
 * sizes, offsets and links as it goes and throws BadGrammarFile through Fail. The per-word block
 * is not stored but searched for again after reading.
 */
#include "je-engine/generation/grammar/grammar_file.h"

#include <cstring>

namespace je {

namespace {

// Low byte first whatever the machine's own order: 0x0102 becomes 02 01. The bytes must already
// exist in the string, as nothing is appended.
void Put16(std::string& out, std::size_t at, std::uint16_t v) {
    out[at] = char(v & 0xFF);
    out[at + 1] = char(v >> 8);
}
void Put32(std::string& out, std::size_t at, std::int32_t value) {
    const auto v = std::uint32_t(value);
    for (int i = 0; i < 4; ++i) out[at + std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
}
std::uint16_t Get16(std::string_view in, std::size_t at) {
    return std::uint16_t(std::uint8_t(in[at]) | (std::uint8_t(in[at + 1]) << 8));
}
// Collects the bits unsigned, from the top byte down, and converts at the end, so four FF bytes
// come back as -1.
std::int32_t Get32(std::string_view in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | std::uint8_t(in[at + std::size_t(i)]);
    return std::int32_t(v);
}

[[noreturn]] void Fail(const std::string& what) { throw BadGrammarFile("grammar file: " + what); }

// Accepts kNoText as an absent field; any other offset must lie inside the text area. The record
// number in the message counts on from the steps into the rules.
void CheckText(const Grammar& g, std::int32_t offset, const char* field, std::size_t record) {
    if (offset == kNoText) return;
    if (offset < 0 || std::size_t(offset) >= g.text.size())
        Fail(std::string(field) + " of record " + std::to_string(record) +
             " outside the text area");
}

}  // namespace

// The view runs to the next zero byte, so the area must end in one; AddText and read_grammar see
// to that. An offset out of range gives an empty view. Views point into the text and do not
// survive an AddText that makes it grow.
std::string_view Grammar::Text(std::int32_t offset) const {
    if (offset < 0 || std::size_t(offset) >= text.size()) return {};
    return std::string_view(text.data() + offset);
}

// Equal texts are not shared: adding one twice gives two offsets.
std::int32_t Grammar::AddText(std::string_view value) {
    const auto at = std::int32_t(text.size());
    text.append(value);
    text.push_back('\0');
    return at;
}

// Looks for the first step whose operand is "$?" and gives the index of the step after it, or -1
// if that one is a header or does not exist. The search ends at the end record.
std::int32_t find_per_word_block(const Grammar& grammar) {
    for (std::size_t i = 0; i < grammar.steps.size() && !grammar.steps[i].End(); ++i) {
        if (grammar.Text(grammar.steps[i].operand) != "$?") continue;
        if (i + 1 < grammar.steps.size() && !grammar.steps[i + 1].Header())
            return std::int32_t(i + 1);
        return -1;
    }
    return -1;
}

std::string write_grammar(const Grammar& g) {
    // Filled with zeros, so record bytes that no field covers are the same in each output.
    std::string out(kGrammarHeaderSize + 12 + kGrammarRecordSize * g.Records(), '\0');
    std::memcpy(out.data(), kGrammarMagic.data(), kGrammarMagic.size());
    Put32(out, kGrammarHeaderSize, std::int32_t(g.steps.size()));
    Put32(out, kGrammarHeaderSize + 4, std::int32_t(g.rules.size()));
    Put32(out, kGrammarHeaderSize + 8, std::int32_t(g.text.size()));
    std::size_t at = kGrammarHeaderSize + 12;
    for (const GenerationStep& s : g.steps) {
        out[at] = char(s.flags);
        out[at + 1] = char(s.kind);
        Put32(out, at + 4, s.operand);
        Put16(out, at + 8, s.literal);
        Put32(out, at + 12, s.link);
        Put32(out, at + 16, s.condition);
        Put32(out, at + 20, s.properties);
        at += kGrammarRecordSize;
    }
    // Flags take the first two bytes here, where a step has its flags and kind in one byte each.
    for (const SequenceElement& e : g.rules) {
        Put16(out, at, e.flags);
        Put32(out, at + 4, e.mark);
        Put32(out, at + 8, e.pattern);
        Put32(out, at + 12, e.source);
        Put32(out, at + 16, e.condition);
        Put32(out, at + 20, e.properties);
        at += kGrammarRecordSize;
    }
    return out + g.text;
}

Grammar read_grammar(std::string_view in) {
    const std::size_t fixed = kGrammarHeaderSize + 12;
    if (in.size() < fixed) Fail("shorter than its header");
    const std::int32_t stepCount = Get32(in, kGrammarHeaderSize);
    const std::int32_t ruleCount = Get32(in, kGrammarHeaderSize + 4);
    const std::int32_t textSize = Get32(in, kGrammarHeaderSize + 8);
    // At least one record of each sort is required because back() is called on both lists below;
    // the upper limits also bound the size computed next.
    if (stepCount < 1 || ruleCount < 1 || stepCount > kGrammarRecordsMax ||
        ruleCount > kGrammarRecordsMax || textSize < 0 || textSize > kGrammarTextMax)
        Fail("counts out of range");
    const std::size_t records = std::size_t(stepCount) + std::size_t(ruleCount);
    // An exact match refuses both cut and overlong input, and keeps the record reads below within
    // the string.
    if (in.size() != fixed + kGrammarRecordSize * records + std::size_t(textSize))
        Fail("size does not match its counts");
    Grammar g;
    // Loaded ahead of the records because their offsets are checked against its size.
    g.text.assign(in.substr(fixed + kGrammarRecordSize * records));
    if (!g.text.empty() && g.text.back() != '\0') Fail("text area not terminated");
    std::size_t at = fixed;
    for (std::int32_t i = 0; i < stepCount; ++i, at += kGrammarRecordSize) {
        GenerationStep s;
        s.flags = std::uint8_t(in[at]);
        s.kind = std::uint8_t(in[at + 1]);
        s.operand = Get32(in, at + 4);
        s.literal = Get16(in, at + 8);
        s.link = Get32(in, at + 12);
        s.condition = Get32(in, at + 16);
        s.properties = Get32(in, at + 20);
        const auto n = std::size_t(i);
        CheckText(g, s.operand, "operand", n);
        CheckText(g, s.condition, "condition", n);
        CheckText(g, s.properties, "property list", n);
        if (s.literal != kNoLiteral && s.literal >= g.text.size())
            Fail("literal of record " + std::to_string(n) + " outside the text area");
        if (s.link < -1 || s.link >= stepCount)
            Fail("link of record " + std::to_string(n) + " outside the steps");
        // A link may point forward to a step not read yet, so the kind is taken from the raw
        // bytes, at offset 1 of the target record. The range check above has to come first.
        if (s.link >= 0 &&
            !(in[fixed + kGrammarRecordSize * std::size_t(s.link) + 1] & char(kBlockFirst)))
            Fail("link of record " + std::to_string(n) + " to a step that begins no block");
        g.steps.push_back(s);
    }
    if (!g.steps.back().End()) Fail("steps without their end record");
    for (std::int32_t i = 0; i < ruleCount; ++i, at += kGrammarRecordSize) {
        SequenceElement e;
        e.flags = Get16(in, at);
        e.mark = Get32(in, at + 4);
        e.pattern = Get32(in, at + 8);
        e.source = Get32(in, at + 12);
        e.condition = Get32(in, at + 16);
        e.properties = Get32(in, at + 20);
        const std::size_t n = std::size_t(stepCount + i);
        CheckText(g, e.mark, "mark", n);
        CheckText(g, e.pattern, "pattern", n);
        CheckText(g, e.condition, "condition", n);
        CheckText(g, e.properties, "property list", n);
        // Checked for action elements only; kSeqNewWord is the lowest value accepted.
        if (e.Action() && e.source < kSeqNewWord)
            Fail("source of record " + std::to_string(n) + " out of range");
        g.rules.push_back(e);
    }
    if (g.rules.back().flags != kSeqEnd) Fail("sequence rules without their end record");
    // Done last, when the operand offsets it follows have been checked.
    g.perWordBlock = find_per_word_block(g);
    return g;
}

}  // namespace je
