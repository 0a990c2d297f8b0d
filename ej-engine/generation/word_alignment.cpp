/*
 * Turns a finished Japanese tree into records that tie each written word to its English source
 * range, and packs those records into bytes. BuildWordAlignment walks the tree and keeps the word
 * nodes that have a range in both texts; the helpers fill in the dictionary, class, stem length
 * and flags. The target ranges are read from the nodes, so the sentence must have been written
 * from this tree first, and with the same settings, or the stem lengths won't match the text.
 */
#include "ej-engine/generation/word_alignment.h"

#include "ej-engine/base/pos_tables.h"
#include "ej-engine/generation/translation_code_length.h"
#include "ej-engine/japanese-forms/japanese_inflection.h"
#include "ej-engine/parse/parse_node.h"
#include "platform/win32/byte_order.h"

namespace ej {

namespace {

constexpr std::uint16_t kFormFeatureBits = 0xFC00;

// The dictionary number a client sees: the session's dictionary of
// synthetic entries stands for no dictionary.
std::uint16_t ReportedDictionary(const FinePOS_EX* reading) {
    // A missing reading, entry or dictionary gives the same answer as the session's own
    // dictionary, so callers may pass null.
    if (!reading || reading->GetEntry().IsNull()) return kNoDictionaryEntry;
    const Dictionary_EX dictionary = reading->GetEntry().GetDictionary();
    if (dictionary.IsNull()) return kNoDictionaryEntry;
    const std::uint16_t number = dictionary.GetNumber();
    return number == kTempDictANumber ? kNoDictionaryEntry : number;
}

// A translation chosen from the chart cell's preferred reading reports the
// cell's reading.
const FinePOS_EX* AlignedReading(const JapaneseTreeNode& node, const EJAnalysisSession& session) {
    const bool chosen =
        node.HasFlag(node_flags::kPriorityMark5) || node.HasFlag(node_flags::kPreferredReading);
    const LexicalChart& chart = session.chart;
    // The cell exists only when the span ends inside the chart and doesn't reach back before the
    // first token: a span ending at token 2 has a spanLength of at most 2. Without a preferred
    // item in the cell, the node's own reading is used.
    if (chosen && node.spanEnd < chart.TokenCount() && node.spanLength <= node.spanEnd) {
        const LexicalChartCell& cell = chart.Cell(node.spanLength, node.spanEnd);
        if (cell.preferredItem) return cell.preferredItem.get();
    }
    return node.finePOS ? &*node.finePOS : nullptr;
}

std::uint16_t TargetPOS(const JapaneseTreeNode& node) {
    const int code = JConjClassCode(static_cast<int>(node.entryJcategory));
    std::uint16_t pos = code >= 0 && code <= kClassCodeBits ? static_cast<std::uint16_t>(code) : 0;
    // Marks are taken whole or not at all: 0x0400 lies within the top six bits and is added, while
    // 0x0401 has a bit outside them and is dropped entirely.
    if ((node.marks & ~kFormFeatureBits) == 0) pos |= node.marks;
    return pos;
}

std::uint16_t WordFlags(const JapaneseTreeNode& node) {
    std::uint16_t flags = 0;
    // The priority mark wins when a node has both flags. The learned bit is separate and is added
    // to either one or to none.
    if (node.HasFlag(node_flags::kPriorityMark5)) {
        flags = kAlignedPriorityMark5;
    } else if (node.HasFlag(node_flags::kPreferredReading)) {
        flags = kAlignedPreferredReading;
    }
    // A translation the learning data knows is marked for the client.
    if (node.parseNode && (node.parseNode->flags & kNodeLearned)) flags |= kAlignedSharedParse;
    return flags;
}

// The stem length of what the output writes: an English word written for the
// translation is its own stem.
std::uint16_t DictionaryWordLength(const JapaneseTreeNode& node, const EJAnalysisSession& session,
                                   const JapaneseOutputSettings& settings,
                                   const SourceSpellings& spellings) {
    if (!node.translation) return kUnknownStemLength;
    // The spelling is counted with its braces: ICC kept as it stands is {ICC}, a stem of 5.
    if (const std::optional<std::string> spelling = spellings.Of(node)) {
        return static_cast<std::uint16_t>(spelling->size());
    }
    return TranslationCodeLength(node, *node.translation, session.tokenRecords,
                                 settings.digitTranslation);
}

// Call this only for nodes that pass IsAligned, since the lengths are plain differences and would
// wrap if an end were missing or came before its start.
WordAlignmentRecord MakeRecord(const JapaneseTreeNode& node, const EJAnalysisSession& session,
                               const JapaneseOutputSettings& settings,
                               const SourceSpellings& spellings) {
    WordAlignmentRecord record;
    record.targetStart = node.targetStart;
    record.targetLength = static_cast<std::uint16_t>(node.targetEnd - node.targetStart);
    record.sourceStart = node.sourceStart;
    record.sourceLength = static_cast<std::uint16_t>(node.sourceEnd - node.sourceStart);
    record.dictionaryId = ReportedDictionary(AlignedReading(node, session));
    record.targetPOS = TargetPOS(node);
    record.dictionaryWordLength = DictionaryWordLength(node, session, settings, spellings);
    // Categories from kFirstGroupingCategory on are not looked up as parts of speech and report
    // kNoPOSTag.
    record.sourcePOS = static_cast<std::uint32_t>(node.category < kFirstGroupingCategory
                                                      ? POSTagCode(static_cast<int>(node.category))
                                                      : kNoPOSTag);
    record.wordFlags = WordFlags(node);
    return record;
}

// Ranges run up to but not including their end, so a word left out of the output, such as "sono"
// for "the", has an empty target range and gets no record. An end of kNoOffset means there is no
// range on that side.
bool IsAligned(const JapaneseTreeNode& node) {
    return node.HasFlag(node_flags::kWord) && node.targetStart < node.targetEnd &&
           node.targetEnd != kNoOffset && node.sourceStart < node.sourceEnd &&
           node.sourceEnd != kNoOffset;
}

}  // namespace

std::vector<WordAlignmentRecord> BuildWordAlignment(const JapaneseTreeNode& root,
                                                    const EJAnalysisSession& session,
                                                    const JapaneseOutputSettings& settings) {
    std::vector<WordAlignmentRecord> records;
    const SourceSpellings spellings(session.tokenRecords);
    // The walk is bounded by the root, and records come out in tree order, parents before
    // children.
    for (const JapaneseTreeNode* node = &root; node; node = NextInPreOrder(node, &root)) {
        if (IsAligned(*node)) records.push_back(MakeRecord(*node, session, settings, spellings));
    }
    return records;
}

std::string EncodeWordAlignment(const std::vector<WordAlignmentRecord>& records) {
    std::string bytes;
    bytes.reserve(records.size() * kWordAlignmentRecordSize);
    for (const WordAlignmentRecord& r : records) {
        // The order of this list is the byte layout. The eight halves fill the first 16 bytes,
        // with dictionaryId at byte 8, where 30001 is stored as 0x31 0x75; sourcePOS follows at
        // byte 16. Moving a field here changes what a reader of the bytes finds.
        for (std::uint16_t half :
             {r.targetStart, r.targetLength, r.sourceStart, r.sourceLength, r.dictionaryId,
              r.targetPOS, r.dictionaryWordLength, r.reserved1}) {
            byte_order::AppendLittle(bytes, half);
        }
        byte_order::AppendLittle(bytes, r.sourcePOS);
        byte_order::AppendLittle(bytes, r.wordFlags);
        byte_order::AppendLittle(bytes, r.reserved2);
    }
    return bytes;
}

}  // namespace ej
