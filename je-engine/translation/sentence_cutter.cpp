/*
 * Hands out the next sentence as a length at the front of a shared text buffer, which the reader
 * fills and analyses. A sentence whose analysis fails, or whose lattice has a cut point, is split,
 * and its pieces are handed out over the following continuation calls. The reader and the cutter
 * work on the same state: the cutter requests a cut there and finds the resulting length there. A
 * piece stays in the buffer until the next continuation call removes it, so that length must not
 * change between the two calls.
 */
#include "je-engine/translation/sentence_cutter.h"

#include <array>
#include <string_view>

#include "je-engine/base/custom_settings.h"
#include "je-engine/base/settings.h"
#include "je-engine/rules/property_area.h"
#include "je-engine/translation/sentence_split.h"

namespace je {

namespace {

// In characters. A longer rest of a split sentence is split again even if its analysis succeeded.
constexpr int kLongestPiece = 120;

struct DelimiterName {
    std::string_view name;
    std::uint16_t ch;  // 0: an empty text
};
constexpr std::array<DelimiterName, 7> kDelimiterNames = {{
    {"Null", 0},
    {"shitasan", 0xA2A7},  // ▼
    {"uesan", 0xA2A5},     // ▲
    {"hishi", 0xA2A1},     // ◆
    {"eqal", 0xA2AE},      // 〓
    {"shikaku", 0xA2A3},   // ■
    {"maru", 0xA1FC},      // ●
}};

}  // namespace

// Any result of custom_env_get other than 1 counts as not registered, which differs from a setting
// registered with an empty value.
CutterSettings CutterSettings::Engine() {
    CutterSettings settings;
    settings.custom = [](const char* name) -> std::optional<std::string> {
        std::string value;
        if (custom_env_get(name, value) != 1) return std::nullopt;
        return value;
    };
    settings.engine = [](const char* name) { return engine_getenv(name); };
    return settings;
}

// The reader is handed state_ and surfaceChanges_, so both must stay declared before reader_ in
// the class. The settings are moved into settings_ first, and their message stream must not be
// null.
SentenceCutter::SentenceCutter(MorphAnalyzer& analyzer, const TranslationDictionaries& dictionaries,
                               LogicalSurfaceBuffer& surface, InputByteReader input,
                               CutterSettings settings)
    : analyzer_(analyzer),
      surface_(surface),
      settings_(std::move(settings)),
      surfaceChanges_(settings_.engine, *settings_.messages),
      reader_(analyzer, dictionaries, surface, state_, std::move(input), surfaceChanges_) {}

int SentenceCutter::read_bcon_delim() {
    const std::optional<std::string> value =
        settings_.custom ? settings_.custom("BCON_DELIM") : std::nullopt;
    if (settings_.custom) {
        const std::optional<std::string> kind = settings_.custom("DOCU_KIND");
        // Set anew on every call, so a DOCU_KIND that is gone or changed ends patent mode. It
        // happens before the delimiter checks, whose early returns would otherwise skip it.
        state_.patent = kind && *kind == "patent";
    }
    if (!value) {
        state_.delimiter.reset();
        return 0;
    }
    constexpr std::size_t kLongestValue = 10;
    // Returns before state_.delimiter is touched, so the previous delimiter stays in force.
    if (value->size() >= kLongestValue) return -1;
    if (value->empty()) {
        state_.delimiter.reset();
        return 0;
    }
    for (const DelimiterName& name : kDelimiterNames) {
        if (name.name == *value) {
            state_.delimiter = name.ch;
            return 0;
        }
    }
    return 1;
}

// Leaves the text itself alone; bcon_clear_buffer empties that.
void SentenceCutter::bcon_state_reset() {
    pending_ = 0;
    state_.requestedCut = 0;
    piece_ = 0;
}

void SentenceCutter::bcon_clear_buffer() { state_.text.Clear(); }

int SentenceCutter::WordCount() const {
    int words = 0;
    const SourceWordLattice& lattice = analyzer_.Lattice();
    for (int w = 1; w < lattice.count(); ++w) {
        if (lattice[w].Live()) ++words;
    }
    return words;
}

int SentenceCutter::SplitAndAnalyse() {
    const int length = state_.text.Length();
    // The lattice of another sentence says nothing of this one.
    const bool ours = reader_.Analysed();
    const int p =
        bun_split({state_.text.chars.data(), static_cast<std::size_t>(length)},
                  ours ? lattice_cut_point(analyzer_.Lattice()) : 0, ours ? WordCount() : 0);
    // The request holds for this one analysis only. Left set, it would still be there for a later
    // read.
    state_.requestedCut = p;
    const std::int16_t result = reader_.morph_driver(kReadCutMode, 0);
    state_.requestedCut = 0;
    if (result > 0) return -1;
    // A piece that fails to analyse is handed out all the same.
    if (result != 0 || state_.sentenceLength != p) state_.sentenceLength = std::min(p, length);
    return 0;
}

std::int16_t SentenceCutter::bcon_next_sentence(std::uint8_t flags, std::uint8_t argument) {
    // The result is ignored: a bad delimiter setting does not stop the cutting.
    read_bcon_delim();
    const bool continuation = (flags & kCutContinuation) != 0;
    const std::uint8_t readerFlags = flags & static_cast<std::uint8_t>(~kCutContinuation);
    bool wholeFailed = false;
    if (continuation && pending_ > 0) {
        // The previous call handed out a piece: the rest follows.
        state_.text.RemoveFront(state_.sentenceLength);
        // With nothing left, this same call goes on to read a new sentence below.
        if (state_.text.Length() == 0) pending_ = -1;
    }
    if (!(continuation && pending_ > 0)) {
        pending_ = 0;
        surface_.pysurface_reset();
        state_.requestedCut = 0;
        // The reader clears the property cells itself when it analyses a
        // sentence; with none left they keep the last one's.
        const std::int16_t read = reader_.morph_driver(readerFlags, argument);
        // A positive result means the input is used up. Zero is a finished sentence only if the
        // lattice has no cut point; whatever remains goes on to be split.
        if (read == -2) return -1;
        if (read > 0) return 1;
        if (read == 0 && lattice_cut_point(analyzer_.Lattice()) == 0) {
            piece_ = 0;
            return 0;
        }
        analyzer_.ResetProperties();
        // The whole text has just been analysed without a usable result, so the first pass goes
        // straight to the split.
        wholeFailed = true;
    }
    piece_ = 1;
    for (;;) {
        bool ready = false;
        if (!wholeFailed) {
            // The rest of a split sentence: up to its first sentence end.
            state_.requestedCut = 0;
            const std::int16_t result = reader_.morph_driver(kReadCutMode, 0);
            if (result > 0) return -1;
            // A sentence of 249 characters cut at 124 leaves 125, which is over the limit and is
            // split again into 62 and 63.
            ready = result == 0 && state_.sentenceLength <= kLongestPiece;
        }
        wholeFailed = false;
        if (!ready && SplitAndAnalyse() < 0) return -1;
        if (continuation) {
            // The piece stays in the buffer because Sentence() is a view of it.
            pending_ = 1;
            return 0;
        }
        // Without continuation the pieces are analysed one after another in this single call,
        // until the text is empty.
        state_.text.RemoveFront(state_.sentenceLength);
        if (state_.text.Length() == 0) return 0;
    }
}

}  // namespace je
