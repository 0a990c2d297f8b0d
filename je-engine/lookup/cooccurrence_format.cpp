/*
 * Turns rule and pair records into bytes and back, and walks the records of a page. The key walks
 * do the stepping and the bounds checks; the record walks run on top of them and decode each
 * record they are handed. Encoders and decoders must keep the same field order, as nothing in the
 * bytes names a field.
 */
#include "je-engine/lookup/cooccurrence_format.h"

#include <algorithm>

#include "platform/win32/byte_order.h"

namespace je {

namespace {

using namespace cooccurrence_format;

// The text must hold no NUL itself, since the reader takes the first one as the end of the field.
void AppendText(std::string& out, std::string_view text) {
    out += text;
    out += '\0';
}

// Reads the NUL-terminated texts and numbers of one record in turn; a
// record that ends early gives empty texts and zeros.
class RecordReader {
  public:
    explicit RecordReader(std::string_view record) : record_(record) {}
    std::string Text(std::size_t limit) {
        const std::size_t end = std::min(record_.find('\0', at_), record_.size());
        // The limit cuts only the text returned. The position still moves past the whole field and
        // its NUL, so an overlong field does not shift the ones after it.
        std::string text(record_.substr(at_, std::min(end - at_, limit)));
        at_ = std::min(end + 1, record_.size());
        return text;
    }
    std::uint32_t Bytes(int count) {
        std::uint32_t value = 0;
        // The lowest byte comes first, so 2C 01 gives 300. The cast through uint8_t keeps a byte
        // of 0x80 or more from spreading its sign into the higher bits.
        for (int i = 0; i < count && at_ < record_.size(); ++i, ++at_)
            value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(record_[at_])) << (8 * i);
        return value;
    }

  private:
    std::string_view record_;
    std::size_t at_ = 0;
};

}  // namespace

std::string EncodeRuleRecord(const KyokiRule& rule) {
    // Two bytes are held for the length, known only at the end. It leaves itself out: a 4-byte
    // headword with "v", "verb" and "a" gives 24 bytes and a length of 22.
    std::string record(2, '\0');
    AppendText(record, rule.entry);
    AppendText(record, rule.pos);
    byte_order::AppendLittle(record, static_cast<std::uint32_t>(rule.number));
    byte_order::AppendLittle(record, static_cast<std::uint32_t>(rule.value));
    AppendText(record, rule.type);
    AppendText(record, rule.rule);
    PutInt16(record, 0, static_cast<int>(record.size() - 2));
    return record;
}

std::string EncodePairRecord(const KyokiPair& pair) {
    std::string record(1, '\0');
    AppendText(record, pair.key);
    AppendText(record, pair.mark);
    byte_order::AppendLittle(record, static_cast<std::uint32_t>(pair.number));
    record += static_cast<char>(pair.form);
    AppendText(record, pair.nearBefore);
    for (const std::string& condition : pair.before) AppendText(record, condition);
    AppendText(record, pair.nearAfter);
    for (const std::string& condition : pair.after) AppendText(record, condition);
    // One byte can hold a length of 255 at most, so the caller has to compare the record with
    // kPairRecordBytes before storing it.
    record[0] = static_cast<char>((record.size() - 1) & 0xFF);
    return record;
}

namespace {

std::string_view KeyIn(std::string_view record, std::size_t limit) {
    // Without a NUL, find gives npos and the whole record counts as the key, up to the limit.
    const std::string_view key = record.substr(0, record.find('\0'));
    return key.substr(0, limit);
}

}  // namespace

void ForEachRuleKey(std::string_view page, const KeyVisitor& visit) {
    // Offset 0 is the page's kind byte. An empty page fails the loop test at once.
    std::size_t at = 1;
    while (at + 2 <= page.size()) {
        const int length = Int16At(page, at);
        // Zero is the end marker. A negative length is turned away here too, before the cast could
        // make it a huge offset.
        if (length <= 0 || at + 2 + static_cast<std::size_t>(length) > page.size()) return;
        const std::size_t bytes = 2 + static_cast<std::size_t>(length);
        if (!visit(KeyIn(page.substr(at + 2, static_cast<std::size_t>(length)), kHeadwordLimit), at,
                   bytes))
            return;
        at += bytes;
    }
}

void ForEachPairKey(std::string_view page, const KeyVisitor& visit) {
    std::size_t at = 1;
    while (at < page.size()) {
        // Read unsigned, so lengths from 128 to 255 stay positive and zero alone marks the end.
        const std::size_t length = static_cast<std::uint8_t>(page[at]);
        if (length == 0 || at + 1 + length > page.size()) return;
        if (!visit(KeyIn(page.substr(at + 1, length), kPairKeyBytes), at, 1 + length)) return;
        at += 1 + length;
    }
}

KyokiRule DecodeRuleRecord(std::string_view record) {
    // The min keeps substr from throwing on a record shorter than its length field; such a record
    // decodes to empty fields.
    RecordReader reader(record.substr(std::min<std::size_t>(2, record.size())));
    KyokiRule rule;
    rule.entry = reader.Text(kHeadwordLimit);
    // This text has no slot size of its own, so the limit is the size of the largest record.
    rule.pos = reader.Text(kRuleRecordBytes);
    rule.number = static_cast<std::int32_t>(reader.Bytes(4));
    rule.value = static_cast<std::int32_t>(reader.Bytes(4));
    rule.type = reader.Text(kRuleRecordBytes);
    rule.rule = reader.Text(kRuleRecordBytes);
    return rule;
}

KyokiPair DecodePairRecord(std::string_view record) {
    RecordReader reader(record.substr(std::min<std::size_t>(1, record.size())));
    KyokiPair pair;
    pair.key = reader.Text(kPairKeyBytes);
    pair.mark = reader.Text(kPairKeyBytes);
    pair.number = static_cast<std::int32_t>(reader.Bytes(4));
    pair.form = static_cast<std::uint8_t>(reader.Bytes(1));
    pair.nearBefore = reader.Text(kConditionBytes);
    for (std::string& condition : pair.before) condition = reader.Text(kConditionBytes);
    pair.nearAfter = reader.Text(kConditionBytes);
    for (std::string& condition : pair.after) condition = reader.Text(kConditionBytes);
    return pair;
}

void ForEachRuleRecord(std::string_view page, const RuleVisitor& visit) {
    ForEachRuleKey(page, [&](std::string_view, std::size_t at, std::size_t bytes) {
        // The slice starts at the length field, which DecodeRuleRecord skips.
        return visit(DecodeRuleRecord(page.substr(at, bytes)), at, bytes);
    });
}

void ForEachPairRecord(std::string_view page, const PairVisitor& visit) {
    ForEachPairKey(page, [&](std::string_view, std::size_t at, std::size_t bytes) {
        return visit(DecodePairRecord(page.substr(at, bytes)), at, bytes);
    });
}

}  // namespace je
