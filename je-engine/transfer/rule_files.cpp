/*
 * Converts the binary rule dictionaries and the default rule table to and from memory, and loads
 * the full rule set at start. Bytes go through a bounds-checked reader into records, and
 * CheckRules then proves the links between the records before a dictionary is marked as loaded.
 * The writer runs the same check, so the accessors can follow rule offsets without testing them
 * fully again. Format errors are thrown inside and become -1 and an emptied table in the loading
 * functions. Loading reads the rule files first and then runs the service hooks in a fixed order.
 */
#include "je-engine/transfer/rule_files.h"

#include <algorithm>
#include <cstring>

#include "je-engine/base/data_files.h"
#include "je-engine/rules/lexical_table.h"
#include "platform/win32/byte_order.h"

namespace je {
namespace {

using namespace rule_files;

// Reads the sections in order; every count is checked against the bytes left
// before anything is allocated for it.
class SectionReader {
  public:
    // Keeps only a view, so the pieces handed out by Take point into the caller's buffer and must
    // not outlive it.
    explicit SectionReader(std::string_view bytes) : bytes_(bytes) {}
    std::string_view Take(std::size_t count, const char* what) {
        // `at_` never passes the size, so the subtraction cannot wrap. Writing the test as at_ +
        // count > size could overflow for a huge count and let it through.
        if (count > bytes_.size() - at_)
            throw TransferDicFormatError(std::string("rule file: ") + what + " runs past the file");
        const std::string_view piece = bytes_.substr(at_, count);
        at_ += count;
        return piece;
    }
    std::int32_t Int32(const char* what) {
        return static_cast<std::int32_t>(byte_order::LoadLittle32(Take(4, what).data()));
    }
    std::int16_t Int16(const char* what) {
        return static_cast<std::int16_t>(byte_order::LoadLittle16(Take(2, what).data()));
    }
    // A count followed by that many records of `size` bytes.
    std::string_view Records(std::int64_t count, std::size_t size, const char* what) {
        // Counts are signed in the file. A negative one must be stopped before the cast to size_t,
        // which would make it enormous.
        if (count < 0)
            throw TransferDicFormatError(std::string("rule file: ") + what + " count is negative");
        return Take(static_cast<std::size_t>(count) * size, what);
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// This and Int16At do no bounds check; the caller passes a record already cut to its full size.
std::int32_t Int32At(std::string_view record, std::size_t at) {
    return static_cast<std::int32_t>(byte_order::LoadLittle32(record.data() + at));
}
std::int16_t Int16At(std::string_view record, std::size_t at) {
    return static_cast<std::int16_t>(byte_order::LoadLittle16(record.data() + at));
}

// find returns npos when there is no NUL, and min then takes the full field, so a completely
// filled field is accepted.
std::string CString(std::string_view field) {
    return std::string(field.substr(0, std::min(field.find('\0'), field.size())));
}

TransferRuleRecord UnpackRule(std::string_view record) {
    TransferRuleRecord rule;
    rule.kind = static_cast<std::uint8_t>(record[kRuleKindAt]);
    const auto marks = static_cast<std::uint8_t>(record[kRuleMarksAt]);
    rule.hashSource = (marks & kRuleHashSource) != 0;
    rule.lastOfGroup = (marks & kRuleLastOfGroup) != 0;
    rule.kindCode = static_cast<std::uint8_t>(record[kRuleKindCodeAt]);
    // The arc mask is the one field stored with its highest byte first; the other numbers of the
    // record have the lowest byte first. PackRule has to mirror this.
    rule.arcMask = byte_order::LoadBig32(record.data() + kRuleArcMaskAt);
    rule.source = Int32At(record, kRuleSourceAt);
    rule.target = Int32At(record, kRuleTargetAt);
    rule.shortRecord = Int32At(record, kRuleShortAt);
    rule.condition = Int32At(record, kRuleConditionAt);
    rule.actionOffset = Int32At(record, kRuleActionAt);
    rule.actionLength = byte_order::LoadLittle16(record.data() + kRuleActionLengthAt);
    rule.firstSubRule = Int16At(record, kRuleSubRuleAt);
    rule.next = Int16At(record, kRuleNextAt);
    return rule;
}

// The inverse of UnpackRule; both must change together. The record starts out zeroed, so bytes
// that no field covers are written as 0 and equal rules give equal bytes.
void PackRule(std::string& out, const TransferRuleRecord& rule) {
    char record[kRuleRecordSize] = {};
    record[kRuleKindAt] = static_cast<char>(rule.kind);
    record[kRuleMarksAt] =
        static_cast<char>((rule.hashSource ? kRuleHashSource : 0) | (rule.lastOfGroup ? 1 : 0));
    record[kRuleKindCodeAt] = static_cast<char>(rule.kindCode);
    byte_order::StoreBig(record + kRuleArcMaskAt, rule.arcMask);
    byte_order::StoreLittle(record + kRuleSourceAt, static_cast<std::uint32_t>(rule.source));
    byte_order::StoreLittle(record + kRuleTargetAt, static_cast<std::uint32_t>(rule.target));
    byte_order::StoreLittle(record + kRuleShortAt, static_cast<std::uint32_t>(rule.shortRecord));
    byte_order::StoreLittle(record + kRuleConditionAt, static_cast<std::uint32_t>(rule.condition));
    byte_order::StoreLittle(record + kRuleActionAt, static_cast<std::uint32_t>(rule.actionOffset));
    byte_order::StoreLittle(record + kRuleActionLengthAt, rule.actionLength);
    // Going through uint16_t keeps the bit pattern, so -1 for "none" is stored as FF FF and read
    // back as -1.
    byte_order::StoreLittle(record + kRuleSubRuleAt, static_cast<std::uint16_t>(rule.firstSubRule));
    byte_order::StoreLittle(record + kRuleNextAt, static_cast<std::uint16_t>(rule.next));
    out.append(record, kRuleRecordSize);
}

// Bytes 0 to 2 hold the deleted variable, byte 3 the takePlace mark and bytes 4 to 6 the
// replacement. An empty deleted variable is the end record of a run.
DeleteListEntry UnpackShort(std::string_view record) {
    DeleteListEntry var;
    var.deleted = CString(record.substr(0, 3));
    var.takePlace = record[3];
    var.replacement = CString(record.substr(4, 3));
    return var;
}

void PackShort(std::string& out, const DeleteListEntry& var) {
    // Two characters are the limit because each name has a field of three bytes and the last must
    // stay NUL.
    if (var.deleted.size() > 2 || var.replacement.size() > 2)
        throw TransferDicFormatError("rule file: a deleted variable has more than 2 characters");
    char record[kShortRecordSize] = {};
    std::memcpy(record, var.deleted.data(), var.deleted.size());
    record[3] = var.takePlace;
    std::memcpy(record + 4, var.replacement.data(), var.replacement.size());
    out.append(record, kShortRecordSize);
}

void PutInt32(std::string& out, std::size_t value, const char* what) {
    // The reader takes the count as signed, so a value above the signed maximum would come back
    // negative and be refused.
    if (value > 0x7FFFFFFF)
        throw TransferDicFormatError(std::string("rule file: too many ") + what);
    char bytes[4];
    byte_order::StoreLittle(bytes, static_cast<std::uint32_t>(value));
    out.append(bytes, 4);
}

void PutInt16(std::string& out, std::size_t value, const char* what) {
    // The same limit for 16-bit counts: 32767 is written, 32768 throws.
    if (value > 0x7FFF) throw TransferDicFormatError(std::string("rule file: too many ") + what);
    char bytes[2];
    byte_order::StoreLittle(bytes, static_cast<std::uint16_t>(value));
    out.append(bytes, 2);
}

// For each index, how many records up to and including the end of its run
// (0 when no end follows); `isEnd` tells an end record.
template <typename Record, typename IsEnd>
std::vector<std::size_t> RunLengths(const std::vector<Record>& records, IsEnd isEnd) {
    std::vector<std::size_t> lengths(records.size(), 0);
    // Running backwards lets each record build on the one after it, so one pass is enough. For the
    // records a, b, end, c the lengths are 3, 2, 1, 0: c has no end behind it.
    for (std::size_t i = records.size(); i-- > 0;) {
        if (isEnd(records[i]))
            lengths[i] = 1;
        else if (i + 1 < records.size() && lengths[i + 1] != 0)
            lengths[i] = lengths[i + 1] + 1;
    }
    return lengths;
}

[[noreturn]] void Refuse(std::size_t rule, const char* what) {
    throw TransferDicFormatError("rule file: rule " + std::to_string(rule) + ": " + what);
}

// Checks every index and offset held by the rules, and that each run they start has an end. It
// throws on the first fault, naming the rule by its index. Code that walks patterns, short
// records, conditions or rule chains relies on it, so a new link field in the rule record needs
// its test here.
void CheckRules(const TransferDic& d) {
    const auto patternRuns =
        RunLengths(d.elements, [](const PatternElement& row) { return row.label.empty(); });
    const auto shortRuns =
        RunLengths(d.shortRecords, [](const DeleteListEntry& var) { return var.deleted.empty(); });
    const auto conditionRuns = RunLengths(
        d.conditions.cndtbl2, [](const ConditionRecord& record) { return record.connector == 0; });
    const std::size_t n = d.rules.size();
    auto pattern = [&](std::size_t i, std::int32_t first, bool optional, const char* what) {
        // -1 stands for no pattern, which is allowed for the target but not for the source.
        if (first == -1 && optional) return;
        if (first < 0 || static_cast<std::size_t>(first) >= d.elements.size()) Refuse(i, what);
        const std::size_t run = patternRuns[first];
        // The end row is included in the run length, so a pattern may have at most
        // kPatternTableRows - 1 rows before it.
        if (run == 0 || run > kPatternTableRows) Refuse(i, what);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const TransferRuleRecord& r = d.rules[i];
        // The end record is not kept in `rules`; it is dropped on reading and added on writing.
        // One found here would put an end in the middle of the written table.
        if (r.kind == kRuleEnd) Refuse(i, "an end record before the end of the table");
        pattern(i, r.source, false, "source pattern outside the pattern elements or not ended");
        pattern(i, r.target, true, "target pattern outside the pattern elements or not ended");
        if (r.shortRecord != -1 &&
            (r.shortRecord < 0 ||
             static_cast<std::size_t>(r.shortRecord) >= d.shortRecords.size() ||
             shortRuns[r.shortRecord] == 0 || shortRuns[r.shortRecord] > kDeletedVarRecords))
            Refuse(i, "deleted-variable record outside its section or not ended");
        if (r.condition != -1 &&
            (r.condition < 0 ||
             static_cast<std::size_t>(r.condition) >= d.conditions.cndtbl2.size() ||
             conditionRuns[r.condition] == 0))
            Refuse(i, "condition outside its section or not ended");
        // A rule without action text must also have length 0. Otherwise the offset is widened
        // before the addition, and text that ends exactly at the end of the area is accepted.
        if (r.actionOffset == -1
                ? r.actionLength != 0
                : r.actionOffset < 0 ||
                      static_cast<std::size_t>(r.actionOffset) + r.actionLength > d.text.size())
            Refuse(i, "action text outside the text area");
        if (r.firstSubRule != -1) {
            // Sub-rules stand after their parent, so groups cannot nest back into it.
            if (r.firstSubRule <= static_cast<std::int32_t>(i) ||
                static_cast<std::size_t>(r.firstSubRule) >= n)
                Refuse(i, "first sub-rule outside the table or not after its rule");
            // The group is the chain from the first sub-rule to its last rule.
            std::int32_t at = r.firstSubRule;
            // The `next` links of later rules have not been checked yet at this point and could
            // form a loop, so the walk is bounded by the number of rules.
            for (std::size_t steps = 0; at >= 0 && static_cast<std::size_t>(at) < n &&
                                        !d.rules[at].lastOfGroup && steps < n;
                 ++steps)
                at = d.rules[at].next;
            // A chain that ran out at -1, left the table or used up its steps without meeting a
            // rule marked lastOfGroup is refused.
            if (at < 0 || static_cast<std::size_t>(at) >= n || !d.rules[at].lastOfGroup)
                Refuse(i, "sub-rule group without its last rule");
        }
        // Chains and groups run forwards only, so every walk over them ends and
        // no group can run its own parent again.
        if (r.next != -1 &&
            (r.next <= static_cast<std::int32_t>(i) || static_cast<std::size_t>(r.next) >= n))
            Refuse(i, "next rule outside the table or not after its rule");
    }
}

}  // namespace

// Decodes a whole rule file. The sections have no tags, so the order of the reads is the format:
// rules, action text, pattern elements, short records, conditions and the two feature-name tables.
// It either returns a checked dictionary or throws, and never a half-filled one.
TransferDic ReadTransferDic(std::string_view bytes) {
    SectionReader in(bytes);
    TransferDic d;
    const std::int16_t n = in.Int16("rule count");
    if (n < 0) throw TransferDicFormatError("rule file: the rule count is negative");
    // The stored count leaves out the end record, so a count of 2 is followed by 3 records.
    // Widening to 64 bits keeps the added one from overflowing.
    const std::string_view rules = in.Records(std::int64_t{n} + 1, kRuleRecordSize, "rule table");
    for (std::int32_t i = 0; i <= n; ++i)
        d.rules.push_back(UnpackRule(rules.substr(i * kRuleRecordSize, kRuleRecordSize)));
    if (d.rules.back().kind != kRuleEnd)
        throw TransferDicFormatError("rule file: the rule table does not end with its end record");
    // From here `rules` holds just the real rules, so indices below its size are valid rule
    // numbers.
    d.rules.pop_back();
    // The inner read runs first and moves the position past the size field, so the text is taken
    // from right behind it.
    d.text = std::string(in.Records(in.Int32("text area size"), 1, "text area"));
    const std::int32_t p = in.Int32("pattern-element count");
    const std::string_view elements = in.Records(p, kPatternElementSize, "pattern elements");
    // The count is known not to be negative and to fit the file, because Records has just accepted
    // it. Reserving before that call would trust an unchecked number.
    d.elements.reserve(p);
    for (std::int32_t i = 0; i < p; ++i)
        d.elements.push_back(
            pattern_element_unpack(elements.substr(i * kPatternElementSize, kPatternElementSize)));
    const std::int32_t q = in.Int32("short-record count");
    const std::string_view shorts = in.Records(q, kShortRecordSize, "short records");
    for (std::int32_t i = 0; i < q; ++i)
        d.shortRecords.push_back(
            UnpackShort(shorts.substr(i * kShortRecordSize, kShortRecordSize)));
    const std::int32_t c = in.Int32("condition count");
    const std::string_view conditions = in.Records(c, kConditionRecordSize, "compiled conditions");
    // The name tables have 16-bit sizes, unlike the 32-bit counts of the sections before them.
    const std::string_view feat1 = in.Records(in.Int16("feat1_name_tbl size"), 1, "feat1_name_tbl");
    const std::string_view feat2 = in.Records(in.Int16("feat2_name_tbl size"), 1, "feat2_name_tbl");
    d.conditions.feat1_name_tbl.assign(feat1.begin(), feat1.end());
    d.conditions.feat2_name_tbl.assign(feat2.begin(), feat2.end());
    // One memo entry per condition, all unset, since memo values are not stored in the file. The
    // name tables and the memo are filled before the conditions are decoded into the same
    // structure.
    d.conditions.logic_val_tbl.assign(c, kMemoUnset);
    std::string error;
    if (!cndtbl2_read(reinterpret_cast<const std::uint8_t*>(conditions.data()), conditions.size(),
                      d.conditions, error))
        throw TransferDicFormatError("rule file: " + error);
    // Bytes left over mean that the sizes do not describe this file, so it is refused even though
    // every section could be read.
    if (!in.AtEnd()) throw TransferDicFormatError("rule file: bytes after the last section");
    CheckRules(d);
    // Set last, so that the flag stands only on a dictionary that passed all checks.
    d.loaded = true;
    return d;
}

// Produces bytes in the section order that ReadTransferDic expects. The dictionary is checked
// before any output, so broken links are never written; sizes and field lengths are checked on the
// way and also end in a throw.
std::string WriteTransferDic(const TransferDic& d) {
    CheckRules(d);
    // Checked as the reader will see it: one memo byte per condition.
    CompiledConditions stored = d.conditions;
    // Done on the copy, so the memo in the caller's dictionary keeps its values.
    stored.logic_val_tbl.assign(stored.cndtbl2.size(), kMemoUnset);
    if (std::string error; !cndtbl2_check(stored, error))
        throw TransferDicFormatError("rule file: " + error);
    std::string out;
    PutInt16(out, d.rules.size(), "rules");
    for (const TransferRuleRecord& rule : d.rules) PackRule(out, rule);
    // The end record is not counted in the number written before the rules, but the reader
    // requires it.
    TransferRuleRecord end;
    end.kind = kRuleEnd;
    end.kindCode = 0;
    end.source = -1;
    PackRule(out, end);
    PutInt32(out, d.text.size(), "action text bytes");
    out += d.text;
    PutInt32(out, d.elements.size(), "pattern elements");
    for (const PatternElement& row : d.elements) {
        // A length equal to the limit is refused too. The test comes before packing, so a name
        // that is too long is reported and not cut.
        if (row.label.size() >= kPatternNameLimit || row.name.size() >= kPatternVariableLimit)
            throw TransferDicFormatError("rule file: a pattern element does not fit its record");
        out += pattern_element_pack(row);
    }
    PutInt32(out, d.shortRecords.size(), "short records");
    for (const DeleteListEntry& var : d.shortRecords) PackShort(out, var);
    PutInt32(out, d.conditions.cndtbl2.size(), "conditions");
    std::vector<std::uint8_t> records;
    cndtbl2_write(d.conditions.cndtbl2, records);
    out.append(records.begin(), records.end());
    PutInt16(out, d.conditions.feat1_name_tbl.size(), "feat1_name_tbl bytes");
    out.append(d.conditions.feat1_name_tbl.begin(), d.conditions.feat1_name_tbl.end());
    PutInt16(out, d.conditions.feat2_name_tbl.size(), "feat2_name_tbl bytes");
    out.append(d.conditions.feat2_name_tbl.begin(), d.conditions.feat2_name_tbl.end());
    return out;
}

// Reads from the current position of the file to its end. The caller keeps ownership of the file
// and has to close it. The result is 0, or -1 with an empty dictionary, and the message is printed
// only when verbose diagnostics were given.
int read_transfer_dic(std::FILE* file, TransferDic& dictionary,
                      const RuleDiagnostics* diagnostics) {
    std::string bytes;
    char buffer[65536];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, got);
    try {
        // fread returns 0 at the end of the file and on an error alike, so the error flag has to
        // be asked after the loop.
        if (std::ferror(file)) throw TransferDicFormatError("rule file: read error");
        // The assignment happens only after the whole file has been decoded and checked.
        dictionary = ReadTransferDic(bytes);
        return 0;
    } catch (const std::exception& error) {
        // A damaged file and a failed allocation alike leave nothing loaded.
        free_transfer_dic(dictionary);
        if (diagnostics != nullptr && diagnostics->verbose)
            std::fprintf(diagnostics->err, "transfer_dic: %s\n", error.what());
        return -1;
    }
}

// Assigning a fresh object also resets `loaded`, so freeing twice does no harm.
void free_transfer_dic(TransferDic& dictionary) { dictionary = TransferDic{}; }

// Copies the rows from `first` up to the empty label that ends the pattern; the end row itself is
// left out. A rule without a target pattern passes -1 and gets no rows.
std::vector<PatternElement> transfer_dic_pattern(const TransferDic& d, std::int32_t first) {
    std::vector<PatternElement> rows;
    if (first < 0) return rows;
    for (std::size_t i = first; i < d.elements.size() && !d.elements[i].label.empty(); ++i)
        rows.push_back(d.elements[i]);
    return rows;
}

// The same walk for short records, ended by an empty deleted variable; -1 gives an empty list.
std::vector<DeleteListEntry> transfer_dic_short_records(const TransferDic& d, std::int32_t first) {
    std::vector<DeleteListEntry> records;
    if (first < 0) return records;
    for (std::size_t i = first; i < d.shortRecords.size() && !d.shortRecords[i].deleted.empty();
         ++i)
        records.push_back(d.shortRecords[i]);
    return records;
}

// The view points into the dictionary's text and is lost when the dictionary is freed or reloaded.
// substr throws if the offset lies past the text, which CheckRules rules out for a loaded
// dictionary.
std::string_view transfer_dic_action(const TransferDic& d, const TransferRuleRecord& rule) {
    if (rule.actionOffset < 0) return {};
    return std::string_view(d.text).substr(rule.actionOffset, rule.actionLength);
}

// Decodes the default rules: a table of fixed-size entries, each with a pattern and a 16-bit
// offset, followed by the text area. Because the total size is fixed and tested first, the slices
// below cannot run out of the input.
DefaultRuleTable ReadDefaultRules(std::string_view bytes) {
    if (bytes.size() != kDefaultRuleFileSize)
        throw TransferDicFormatError("jersv.dic: the file is not " +
                                     std::to_string(kDefaultRuleFileSize) + " bytes");
    const std::string_view area = bytes.substr(kDefaultRuleTableSize);
    DefaultRuleTable table;
    for (std::size_t i = 0; i < kDefaultRuleEntries; ++i) {
        const std::string_view entry =
            bytes.substr(i * kDefaultRuleEntrySize, kDefaultRuleEntrySize);
        // An empty pattern ends the table early. A completely filled table needs no such entry, as
        // the loop stops at its last slot.
        if (entry[0] == '\0') break;
        const std::string_view pattern = entry.substr(0, kDefaultRulePatternSize);
        if (pattern.find('\0') == std::string_view::npos)
            throw TransferDicFormatError("jersv.dic: a part-of-speech pattern is not ended");
        const auto offset = static_cast<std::int16_t>(
            byte_order::LoadLittle16(entry.data() + kDefaultRulePatternSize));
        // Offsets count from the start of the text area, not of the file. In the area "abc\0de\0"
        // the offset 4 gives "de".
        if (offset < 0 || static_cast<std::size_t>(offset) >= area.size())
            throw TransferDicFormatError("jersv.dic: a rule offset lies outside the text area");
        const std::size_t end = area.find('\0', offset);
        // Without this test a text with no NUL would give npos as its end and silently take in the
        // rest of the area.
        if (end == std::string_view::npos)
            throw TransferDicFormatError("jersv.dic: a rule text is not ended");
        table.entries.push_back({CString(pattern), std::string(area.substr(offset, end - offset))});
    }
    table.loaded = true;
    return table;
}

// The inverse of ReadDefaultRules. Each text is stored with its NUL behind the one before it, so
// the texts "abc" and "de" get the offsets 0 and 4. Equal texts are stored once per entry and not
// shared.
std::string WriteDefaultRules(const std::vector<DefaultLexRule>& entries) {
    if (entries.size() > kDefaultRuleEntries)
        throw TransferDicFormatError("jersv.dic: more than 20 default rules");
    // The zeros do two jobs: unused slots have an empty pattern, where the reader stops, and a
    // copied pattern gets its closing NUL without one being written.
    std::string table(kDefaultRuleTableSize, '\0');
    std::string area;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const DefaultLexRule& e = entries[i];
        // An empty pattern would end the table for the reader and hide the entries behind it. A
        // NUL inside a pattern or text would cut it short on reading.
        if (e.posPattern.empty() || e.posPattern.size() >= kDefaultRulePatternSize ||
            e.posPattern.find('\0') != std::string::npos ||
            e.ruleText.find('\0') != std::string::npos)
            throw TransferDicFormatError("jersv.dic: pattern \"" + e.posPattern +
                                         "\" is empty, longer than 5 bytes or holds a NUL");
        // The added 1 is the closing NUL of the text. The second test keeps the offset within a
        // signed 16-bit number, which is how it is read back.
        if (area.size() + e.ruleText.size() + 1 > kDefaultRuleTextSize || area.size() > 0x7FFF)
            throw TransferDicFormatError("jersv.dic: the rule texts pass 8300 bytes");
        char* slot = table.data() + i * kDefaultRuleEntrySize;
        std::memcpy(slot, e.posPattern.data(), e.posPattern.size());
        byte_order::StoreLittle(slot + kDefaultRulePatternSize,
                                static_cast<std::uint16_t>(area.size()));
        area += e.ruleText;
        area += '\0';
    }
    // Padding gives the file the exact size that the reader demands.
    area.resize(kDefaultRuleTextSize, '\0');
    return table + area;
}

// Loads everything and returns 0, or -1 if something failed. A bad rule file does not stop the
// loading: the remaining files and the hooks still run, and the good dictionaries stay usable. A
// failing hook does end it at once, leaving what was already loaded in place.
int load_rule_files(TransferRuleSet& rules, const LexicalTable* names,
                    const RuleFileServices& services, const RuleDiagnostics* diagnostics) {
    int result = 0;
    rules.targetWordReuseMode = 0;
    // -1 marks a case label that the arc names do not contain. Without a name table all labels
    // keep it.
    rules.caseLabelIndex.fill(-1);
    if (names != nullptr) {
        for (std::size_t label = 0; label < kCaseLabels.size(); ++label) {
            // The lowest index with a matching name wins, and slots without a name are passed
            // over.
            for (std::size_t i = 0; i < 127; ++i) {
                const char* name = lextbl_arc_name(*names, i);
                if (name != nullptr && std::strcmp(name, kCaseLabels[label]) == 0) {
                    rules.caseLabelIndex[label] = static_cast<int>(i);
                    break;
                }
            }
        }
    }
    const std::pair<const char*, TransferDic*> files[] = {
        {kLocalRuleFile, &rules.local},
        {kPretransferRuleFile, &rules.pretransfer},
        {kTransferRuleFile, &rules.transfer},
        {kPregenerationRuleFile, &rules.pregeneration},
    };
    for (const auto& [name, dictionary] : files) {
        // Freed before the file is opened, so a file that cannot be opened leaves an empty
        // dictionary and not the rules of an earlier load.
        free_transfer_dic(*dictionary);
        const EngineFile file = engine_file_open_logged(name);
        if (!file || read_transfer_dic(file.get(), *dictionary, diagnostics) != 0) result = -1;
    }
    rules.defaults = DefaultRuleTable{};
    std::string found;
    std::string bytes;
    if (const EngineFile file = engine_file_open_logged(kDefaultRuleFile); file) {
        // One byte more than a valid file, so that a file that is too long yields a wrong size and
        // is refused instead of looking complete.
        char buffer[rule_files::kDefaultRuleFileSize + 1];
        bytes.assign(buffer, std::fread(buffer, 1, sizeof buffer, file.get()));
        try {
            rules.defaults = ReadDefaultRules(bytes);
        } catch (const TransferDicFormatError& error) {
            if (diagnostics != nullptr && diagnostics->verbose)
                std::fprintf(diagnostics->err, "%s\n", error.what());
            result = -1;
        }
    } else {
        result = -1;
    }
    // An unset hook counts as success, so a caller need only supply the services it uses.
    auto run = [](const std::function<int()>& hook) { return hook ? hook() : 0; };
    // The hooks run strictly in this order, and the first result other than 0 returns before any
    // later hook is called.
    if (run(services.openCooccurrence) != 0 || run(services.openPatterns) != 0) return -1;
    if (run(services.openTargetWordDb) != 0) return -1;
    if (run(services.openCollocations) != 0) return -1;
    if (run(services.corpusPath) != 0) return -1;
    if (run(services.openCorpus) != 0) return -1;
    return result;
}

// Prints nothing: it empties the loaded dictionaries and the default rules and then calls
// closeAll, which runs even if no dictionary was loaded. The case label indices and the reuse mode
// keep their values until load_rule_files sets them again.
void rule_stats_print(TransferRuleSet& rules, const RuleFileServices& services) {
    for (TransferDic* d : {&rules.local, &rules.pretransfer, &rules.transfer, &rules.pregeneration})
        if (d->loaded) free_transfer_dic(*d);
    rules.defaults = DefaultRuleTable{};
    if (services.closeAll) services.closeAll();
}

}  // namespace je
