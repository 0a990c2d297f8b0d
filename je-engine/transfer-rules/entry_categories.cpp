/*
 * Turns the stored categories of a dictionary entry into the form its readers get, rewriting the
 * fields in place. Rule programs have their source-word items resolved, and the packed target-word
 * text is unpacked, labelled line by line and given a new length prefix. The two mode flags decide
 * which fields are touched; absent fields are skipped.
 */
#include "je-engine/transfer-rules/entry_categories.h"

#include <vector>

#include "je-engine/dictionary/translation_dictionary_format.h"
#include "je-engine/rules/packed_text.h"
#include "je-engine/transfer-rules/target_word_items.h"

namespace je {
namespace {

using tdic_format::kTargetWordField;
constexpr int kLocalTransferField = 3;
constexpr int kPreTransferField = 4;
constexpr int kTransferField = 5;
constexpr char kRecordBodyMark = '\x02';

// The big-endian length counts its own two bytes: a text of 8 bytes is stored behind 00 0A.
std::string WithLength(std::string_view text) {
    if (text.size() + 2 > 0xFFFF) throw EntryCategoryError("target-word text too long");
    std::string out{static_cast<char>((text.size() + 2) >> 8), static_cast<char>(text.size() + 2)};
    return out.append(text);
}

}  // namespace

std::string tw_detail_convert(std::string_view packed, std::string_view label, std::size_t limit) {
    std::vector<char> plain(limit);
    if (sem_text_unpack(plain.data(), reinterpret_cast<const std::uint8_t*>(packed.data()),
                        packed.size(), limit) != 0)
        throw EntryCategoryError("packed target-word text is malformed or too long");
    const std::string_view text(plain.data());
    std::string out;
    // A text ending in LF leaves the loop with nothing after it, so no label is added for an empty
    // last line.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        const std::string_view line =
            text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        out += line;
        if (line.find(kRecordBodyMark) == std::string_view::npos) (out += kRecordBodyMark) += label;
        if (end == std::string_view::npos) break;
        out += '\n';
        at = end + 1;
    }
    // Labels lengthen the text, so a text that could be unpacked within `limit` can still fail
    // here.
    if (out.size() + 1 > limit)
        throw EntryCategoryError("target-word text does not fit its record");
    return out;
}

void DecodeEntryCategories(std::array<std::optional<std::string>, 8>& fields, bool detailMode,
                           bool mainEntry, std::string_view sourceWordTarget,
                           std::string_view label) {
    for (int field : {kLocalTransferField, kPreTransferField, kTransferField}) {
        // Category 5 depends on the main entry alone, categories 3 and 4 on detail mode alone.
        const bool decoded = field == kTransferField ? mainEntry : detailMode;
        if (!decoded || !fields[field]) continue;
        try {
            fields[field] = ResolveSourceWordItems(*fields[field], sourceWordTarget);
        } catch (const RuleProgramFormatError& error) {
            // Callers get one exception type for a bad field. Fields handled before the failure
            // stay rewritten.
            throw EntryCategoryError(error.what());
        }
    }
    if (detailMode && fields[kTargetWordField])
        fields[kTargetWordField] =
            WithLength(tw_detail_convert(*fields[kTargetWordField], label, kCategory6Limit));
}

}  // namespace je
