// jemt_michigo: the unknown words of a caller's text, one sentence with
// unknown words a call.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "je-engine/api/call_frame.h"
#include "je-engine/api/engine_data.h"
#include "je-engine/api/normalize.h"
#include "je-engine/api/session.h"
#include "je-engine/api/unknown_words.h"
#include "je-engine/base/char_codes.h"
#include "je-engine/base/engine_modes.h"
#include "je-engine/base/user_dic_set.h"
#include "je-engine/morphology/logical_surface_buffer.h"
#include "je-engine/morphology/morph_analyzer.h"
#include "je-engine/morphology/unknown_word_collection.h"
#include "je-engine/translation/sentence_cutter.h"

using namespace je;

namespace {

// Twice the text limit: the longest accepted text has 2047 bytes, and if each of them became a
// two-byte character it would need 4094.
constexpr std::size_t kNormalisedBytes = 4096;

// The sentences of the prepared text as the cutter hands them out, each
// analysed by the engine's morphology.
class CutSentences : public UnknownWordSentences {
  public:
    // Keeps a reference to the text and hands the cutter a callback that captures this, so the
    // text must outlive the object and the object must stay where it was built.
    CutSentences(const std::string& text, EngineData& data)
        : text_(text), analyzer_(data.tables, data.dictionaries) {
        analyzer_.SetMaskSwitch(true);
        cutter_ = std::make_unique<SentenceCutter>(
            analyzer_, data.dictionaries, surface_, [this]() -> int {
                // Without the cast, a byte of 0x80 or more would reach the cutter as a negative
                // number wherever char is signed.
                return at_ < text_.size() ? static_cast<std::uint8_t>(text_[at_++]) : kInputEnd;
            });
    }
    // Returns 0 for a sentence, 1 at the end of the text and -1 for another cutter result. A cut
    // that succeeds but brings no characters also counts as the end, so the collecting loop need
    // not deal with empty sentences. Only the first call carries the new-input bit, and first_ is
    // cleared after it.
    int Next() override {
        const int result = cutter_->bcon_next_sentence(kCutContinuation | first_, 0);
        first_ = 0;
        if (result == 0 && cutter_->Sentence().empty()) return 1;
        return result == 0 ? 0 : result == 1 ? 1 : -1;
    }
    std::span<const std::uint16_t> Chars() const override { return cutter_->Sentence(); }
    // Turns a character index into a byte offset in the prepared text. An index at or past the end
    // gives the offset after the last character, taken as two bytes wide: with three characters at
    // 0, 2 and 4, index 3 gives 6.
    std::int32_t CharOffset(int n) const override {
        const auto& offsets = cutter_->State().text.offsets;
        if (n <= 0) return Chars().empty() ? 0 : offsets[0];
        if (n >= static_cast<int>(Chars().size())) return offsets[Chars().size() - 1] + 2;
        return offsets[static_cast<std::size_t>(n)];
    }
    const SourceWordLattice& Lattice() const override { return analyzer_.Lattice(); }
    bool SentenceContinues() const override { return cutter_->PendingState() == 1; }

  private:
    const std::string& text_;
    std::size_t at_ = 0;
    std::uint8_t first_ = kReadNewInput & 0x01;
    // The cutter is built with references to the analyzer and the surface buffer, so both are
    // declared before it and are destroyed after it.
    MorphAnalyzer analyzer_;
    LogicalSurfaceBuffer surface_;
    std::unique_ptr<SentenceCutter> cutter_;
};

// The engine's table of the last call's unknown words.
std::array<jemt_unknown_word, kMaxUnknownWords>& UnknownWordTable() {
    // One table serves the whole process, and result->words points into it. A caller has to use or
    // copy the words before the next call overwrites them, and must not free them.
    static std::array<jemt_unknown_word, kMaxUnknownWords> table{};
    return table;
}

// A caller's offset through the normalisation's map (entries at the first
// byte of each character and at the end).
std::int32_t caller_offset(const OffsetMap& map, std::int32_t at) {
    if (map.empty()) return at;
    // Offsets outside the map are clamped to its ends, so a position past the last character
    // becomes the end of the caller's text.
    if (at < 0) at = 0;
    if (static_cast<std::size_t>(at) >= map.size()) return map.back();
    return map[static_cast<std::size_t>(at)];
}

std::int32_t michigo_body(const char* text, jemt_unknown_words* result) {
    // Cleared before the first check, so every failure below leaves a count of 0 and a null words
    // pointer.
    if (result) *result = {};
    if (!engine_initialised()) {
        engine_error_set(kErrorNotInitialised);
        return 1;
    }
    const std::string_view input = text ? std::string_view(text) : std::string_view();
    if (input.size() >= kUnknownWordTextLimit) {
        engine_error_set(kErrorTextTooLong);
        return kErrorTextTooLong;
    }
    // The collection looks words up as word-by-word translation does; the
    // modes of the caller's next translation are its own.
    const std::int32_t maskSwitch = mask_dic_enabled();
    const int lookupMode = get_lookup_mode_flag();
    // The destructor restores both modes on each return below and when an exception passes
    // through. The old values must therefore be read before the two switches are set.
    struct ModesBack {
        std::int32_t mask;
        int lookup;
        ~ModesBack() {
            mask_dic_switch_set(mask);
            set_lookup_mode_flag(lookup);
        }
    } modesBack{maskSwitch, lookupMode};
    mask_dic_switch_set(1);
    set_lookup_mode_flag(1);
    // One entry more than there are bytes, so that the end of the text has an offset too. The
    // length check above keeps every value below 2048, well within 16 bits.
    OffsetMap identity(input.size() + 1);
    for (std::size_t k = 0; k < identity.size(); ++k) identity[k] = static_cast<std::int16_t>(k);
    OffsetMap map;
    std::string normalised;
    normalize_source_mapped(input, normalised, kNormalisedBytes, identity, map);
    // Characters keep their byte counts: half-width katakana became
    // full-width ones in the normalisation.
    if (input_normalize(normalised) != 0) return 1;

    const PreparedUnknownText prepared = unknown_text_prepare(normalised);
    std::vector<UnknownWordSpan> spans;
    std::int32_t resume = 0;
    // Goes back through two maps: from the prepared text to the normalised text by
    // prepared.offsets, then from there to the caller's bytes by map.
    auto to_caller = [&](std::int32_t preparedAt) {
        const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(preparedAt),
                                                     prepared.offsets.size() - 1);
        return caller_offset(map, prepared.offsets[at]);
    };
    // Nothing is left to analyse, which is a success with no words. The next offset still moves
    // past what was skipped, so a caller that loops over its text gets on.
    if (prepared.text.empty()) {
        if (result) result->nextOffset = caller_offset(map, prepared.skipped);
        if (result) result->words = UnknownWordTable().data();
        return 0;
    }
    CutSentences sentences(prepared.text, SessionData());
    // The collection takes and releases the user dictionary lock through these two callbacks. Both
    // must name the same 'R' access.
    UnknownWordLock lock;
    lock.take = [] { return user_dic_access_begin('R') == 0; };
    lock.release = [] { user_dic_access_end('R'); };
    const int collected = collect_unknown_words(sentences, lock, kMaxUnknownWords, spans, resume,
                                                static_cast<std::int32_t>(prepared.text.size()));
    if (collected != 0) {
        // The lock's own failure recorded 104 already; it stands first.
        engine_error_set(collected == -1 ? kErrorLocked : kErrorSystem);
        return -1;
    }
    auto& table = UnknownWordTable();
    for (std::size_t k = 0; k < spans.size(); ++k) {
        // The length is the difference of two mapped offsets, not the span's own length: a
        // half-width katakana is one byte to the caller but two once normalised.
        const std::int32_t start = to_caller(spans[k].start);
        // The end of the span's last character in the caller's text.
        const std::int32_t end = to_caller(spans[k].start + spans[k].length - 1);
        // The table has kMaxUnknownWords places, the same limit that was passed to
        // collect_unknown_words, and this index relies on that limit being kept.
        table[k] = {start, end - start};
    }
    if (result) {
        // When the whole prepared text was consumed, the next offset comes from the last entry of
        // the map, the end position; otherwise it is where the collection stopped.
        result->nextOffset = resume >= static_cast<std::int32_t>(prepared.text.size())
                                 ? caller_offset(map, prepared.offsets.back())
                                 : to_caller(resume);
        result->count = static_cast<std::int32_t>(spans.size());
        result->words = table.data();
    }
    return 0;
}

}  // namespace

int jemt_michigo(const char* text, jemt_unknown_words* result) {
    return run_export(1, [&]() -> std::int32_t { return michigo_body(text, result); });
}
