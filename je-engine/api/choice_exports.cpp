// The choice lists a dictionary editor offers for a new entry: root forms,
// source and target parts of speech, and source and target properties.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "je-engine/api/call_frame.h"
#include "je-engine/api/engine_lists.h"
#include "je-engine/api/entry_words.h"
#include "je-engine/api/export_arguments.h"
#include "je-engine/api/jemt.h"
#include "je-engine/api/pos_tables.h"
#include "je-engine/base/char_codes.h"
#include "je-engine/dictionary/delimited_lists.h"
#include "je-engine/entries/entry_operations.h"
#include "je-engine/entries/inflection_codes.h"

using namespace je;

namespace {

// Limits are compared with strlen by "less than", so the longest name accepted has 99 bytes.
constexpr std::size_t kPosNameLimit = 100;
constexpr std::size_t kSourcePropertyLimit = 64;

// A part-of-speech result: the list, and the preferred name beside it.
class PosResult {
  public:
    // Takes over the choices and points `out` at them. `text` points into this object, which is
    // why the exports keep theirs static; the next Fill replaces it. A null `text` tells the
    // caller that no name is preferred, as distinct from an empty name.
    void Fill(PosChoices choices, jemt_text_list* out) {
        preferred_ = choices.preferred ? output_string_code(*choices.preferred) : std::string();
        char** names = list_.assign(std::move(choices.names));
        if (!out) return;
        out->list = names;
        out->text = choices.preferred ? preferred_.data() : nullptr;
    }

  private:
    EngineList list_;
    std::string preferred_;
};

// An English word argument, when given, must pass its check.
bool EnglishWordUsable(const char* word) {
    if (!word || !*word) return true;
    std::string english;
    // The normalized word is thrown away: this is a check, and the callers build their lists from
    // the part of speech alone.
    if (normalize_entry_word(kTranslationWord, false, word, english, kWordArgumentSize) == 0)
        return true;
    // The first error of a call wins, so a code left by the normalization has to be cleared before
    // "bad argument" can take its place.
    engine_error_reset();
    engine_error_set(kErrorBadArgument);
    return false;
}

// The target properties of `targetPos` for the word, as property records.
std::int32_t TargetPropertyList(const char* targetWord, const char* properties,
                                const char* targetPos, char*** out) {
    constexpr std::size_t kNameLimit = 64;
    constexpr std::size_t kChoiceLimit = 1000;
    auto fits = [](const char* text, std::size_t limit, bool mayBeEmpty) {
        return text && (mayBeEmpty || *text) && std::strlen(text) < limit;
    };
    // Word and part of speech must hold 1 to 63 bytes; null or empty properties pass, since null
    // is measured as an empty text.
    if (!fits(targetWord, kNameLimit, false) || !fits(targetPos, kNameLimit, false) ||
        !fits(properties ? properties : "", kWordArgumentSize, true)) {
        engine_error_set(kErrorBadArgument);
        return -1;
    }
    std::string text;
    for (const std::string& name : target_properties(input_to_euc(targetPos))) {
        std::string list, chosen;
        // A property without choices for this word is passed over and does not fail the list.
        if (prop_value_choices(name, input_to_euc(targetWord), kChoiceLimit, list, chosen) != 0)
            continue;
        // The separator goes in front of a record and only when one is already there, so skipped
        // properties leave no empty record. Two properties give name 0x12 list 0x13 chosen 0x14
        // name 0x12 list 0x13 chosen.
        if (!text.empty()) text += '\x14';
        text += name + '\x12' + list + '\x13' + chosen;
    }
    // Success without records: `out` keeps the null that the export stored before calling.
    if (text.empty()) return 0;
    // Static because the caller reads the records after the return. Both target property exports
    // come through here and share it, so a call of either one reuses it.
    static DelimitedLists lists;
    const PropertyRecord* records = nullptr;
    if (lists.format_prop_list(output_string_code(text).c_str(), &records) != 0) {
        engine_error_set(lists.LastError());
        return 1;
    }
    if (out) *out = reinterpret_cast<char**>(const_cast<PropertyRecord*>(records));
    return 0;
}

}  // namespace

// Asks the suffix rules once for each part of speech in kRows and merges the answers in that
// order, so candidates of earlier rows come first in the list.
int jemt_dic_genkei(const char* word, jemt_text_list* out) {
    // Cleared outside the guarded body, so that any failure, even a throw, leaves the caller an
    // empty result and no stale pointers.
    if (out) *out = {};
    return run_export(-1, [&]() -> std::int32_t {
        // The candidates are English root forms: the word is checked as an
        // English word, which the suffix rules can read.
        std::string english;
        if (normalize_entry_word(kTranslationWord, false, word, english, kWordArgumentSize) != 0) {
            engine_error_set(kErrorBadArgument);
            return -1;
        }
        constexpr std::size_t kMaxCandidates = 20;
        static const char* const kRows[] = {
            "\xCC\xBE\xBB\xEC",                                  // 名詞
            "\xB8\xDE\xC3\xCA\xB3\xE8\xCD\xD1\xC6\xB0\xBB\xEC",  // 五段活用動詞
            "\xB7\xC1\xCD\xC6\xBB\xEC",                          // 形容詞
            "\xC9\xFB\xBB\xEC",                                  // 副詞
        };
        std::vector<std::string> kept;
        for (const char* row : kRows) {
            std::string text;
            if (genkei_list(english, row, text) != 0) return -1;
            for (auto& candidate : split_items(text, '\x11')) {
                // Once 20 candidates are kept the rest are passed over; reaching the limit is not
                // an error.
                if (candidate.empty() || kept.size() == kMaxCandidates) continue;
                if (std::find(kept.begin(), kept.end(), candidate) == kept.end())
                    kept.push_back(std::move(candidate));
            }
        }
        // The list is not left empty on success: with no candidate from the rules, the normalized
        // word stands as its own root form.
        if (kept.empty()) kept.push_back(english);
        static EngineList list;
        if (out) out->list = list.assign(std::move(kept));
        return 0;
    });
}

int jemt_dic_m_pos(const char* word, jemt_text_list* out) {
    if (out) *out = {};
    return run_export(-1, [&]() -> std::int32_t {
        static PosResult result;
        // Without a word the full list of source names is offered and none is preferred, so `text`
        // comes back null.
        if (!word || !*word) {
            result.Fill({source_pos_names(), std::nullopt}, out);
            return 0;
        }
        std::string entry;
        if (normalize_entry_word(kHeadword, true, word, entry, kWordArgumentSize) != 0) {
            engine_error_reset();
            engine_error_set(kErrorBadArgument);
            return -1;
        }
        result.Fill(source_pos_choices(entry), out);
        return 0;
    });
}

int jemt_dic_y_pos(const char* sourcePos, const char* englishWord, jemt_text_list* out) {
    if (out) *out = {};
    return run_export(-1, [&]() -> std::int32_t {
        // A missing or overlong name returns 1, while an unusable English word below returns -1.
        // An empty name is let through to the lookup.
        if (!sourcePos || std::strlen(sourcePos) >= kPosNameLimit) {
            engine_error_set(kErrorBadArgument);
            return 1;
        }
        if (!EnglishWordUsable(englishWord)) return -1;
        static PosResult result;
        result.Fill(target_pos_choices_for_name(input_to_euc(sourcePos)), out);
        return 0;
    });
}

int jemt_yg_dic_y_pos(const char*, const char* englishPos, const char* englishWord,
                      jemt_text_list* out) {
    if (out) *out = {};
    return run_export(-1, [&]() -> std::int32_t {
        if (!EnglishWordUsable(englishWord)) return -1;
        if (englishPos && std::strlen(englishPos) >= kPosNameLimit) {
            engine_error_set(kErrorBadArgument);
            return -1;
        }
        static PosResult result;
        // Chosen by code and not by name: the text goes in as given, without the EUC conversion
        // used in jemt_dic_y_pos, and null counts as the empty code.
        result.Fill(target_pos_choices_for_code(englishPos ? englishPos : ""), out);
        return 0;
    });
}

// This engine's source words have no properties to offer.
int jemt_dic_m_prop(const char* text, char*** out) {
    if (out) *out = nullptr;
    return run_export(-1, [&]() -> std::int32_t {
        if (!text || !*text || std::strlen(text) >= kSourcePropertyLimit) {
            engine_error_set(kErrorBadArgument);
            return -1;
        }
        // A valid text of 1 to 63 bytes succeeds with `out` still null, so callers must read null
        // as an empty list.
        return 0;
    });
}

int jemt_dic_y_prop(const char* targetWord, const char* properties, const char* targetPos,
                    char*** out) {
    // Needed on success too: TargetPropertyList returns 0 without writing `out` when the word has
    // no property to offer.
    if (out) *out = nullptr;
    return run_export(-1,
                      [&] { return TargetPropertyList(targetWord, properties, targetPos, out); });
}

int jemt_memtw_y_prop(const char* targetWord, const char* properties, const char* targetPos,
                      char*** out) {
    if (out) *out = nullptr;
    return run_export(-1,
                      [&] { return TargetPropertyList(targetWord, properties, targetPos, out); });
}
