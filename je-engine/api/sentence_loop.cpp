/*
 * Runs the translation of a text sentence by sentence for the engine's callers. Setting a source
 * normalises the text and rewinds it; each translation call then cuts the next sentence,
 * translates it, lays out its texts and fills caller records, while further results of the same
 * call take the same sentence again for alternatives. One lazily built session holds the text,
 * analyser, cutter, translator and result slots between calls. The records point into those slots,
 * so they hold only until a later call writes the slots again. Status values, abort handling and
 * the engine error are settled in the outer functions.
 */
#include "je-engine/api/sentence_loop.h"

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "je-engine/api/call_frame.h"
#include "je-engine/api/dictionary_show.h"
#include "je-engine/api/engine_data.h"
#include "je-engine/api/entry_words.h"
#include "je-engine/api/normalize.h"
#include "je-engine/api/sentence_output.h"
#include "je-engine/api/sequence_stages.h"
#include "je-engine/api/session.h"
#include "je-engine/auxdic/template_dic.h"
#include "je-engine/base/char_codes.h"
#include "je-engine/base/custom_management.h"
#include "je-engine/base/settings.h"
#include "je-engine/base/user_dic_set.h"
#include "je-engine/entries/entry_vocabulary.h"
#include "je-engine/morphology/logical_surface_buffer.h"
#include "je-engine/morphology/morph_analyzer.h"
#include "je-engine/morphology/proper_noun_build.h"
#include "je-engine/ordering/lattice_order.h"
#include "je-engine/ordering/ordering_interpreter.h"
#include "je-engine/output/result_slots.h"
#include "je-engine/patterns/pattern_sequences.h"
#include "je-engine/tm/tm_match.h"
#include "je-engine/translation/sentence_buffers.h"
#include "je-engine/translation/sentence_cutter.h"
#include "je-engine/translation/sentence_translation.h"
#include "je-engine/translation/word_by_word.h"

namespace je {
namespace {

// Sizes both the slot and the field arrays, and is the largest result count a caller may ask for.
constexpr int kMaxResults = 8;
constexpr std::int32_t kEndStatus = 100;
constexpr std::int32_t kErrorNoWordByWordDic = 315;
constexpr std::int32_t kErrorBadWord = 404;
// Added to the cutter's flags for the first cut after a text is set.
constexpr std::uint8_t kNewInput = 0x01;

// Loop results.
constexpr int kNoSentenceLeft = -1;
// The outer functions turn this into 1 and set a system error if no other error is set by then.
constexpr int kStepFailed = -2;
// Ends the list of results early without being an error.
constexpr int kNoFurtherAlternative = -3;
constexpr int kAborted = -4;
// An aborted run gives 100 with the error set, so that callers tell it from
// the end of the text (0 with status 100).
constexpr std::int32_t kAbortedRun = 100;

// The caller's text and where the cutter stands in it.
class SourceText {
  public:
    // Rewinds the reading state, then normalises into a local string, so text_ and total_ change
    // only when every step succeeded. A null text counts as empty.
    std::int32_t Set(const char* text) {
        const std::string_view given = text ? text : "";
        ended_ = false;
        paragraphPending_ = false;
        done_ = 0;
        at_ = 0;
        firstCut_ = true;
        std::string normalised;
        // Room for the given bytes, one more for each half-width kana counted, and 5 spare: 10
        // bytes with 2 such kana reserve 17. The same number goes to normalize_source as its
        // limit.
        const std::size_t needed =
            static_cast<std::size_t>(count_halfwidth_kana(given)) + given.size() + 5;
        try {
            normalised.reserve(needed);
        } catch (const std::bad_alloc&) {
            engine_error_set(kErrorOutOfMemory);
            return 1;
        }
        normalize_source(given, normalised, needed);
        if (input_normalize(normalised) != 0) return 1;
        text_ = std::move(normalised);
        total_ = CountVisible(text_);
        return 0;
    }

    // The next byte for the cutter: an empty line reaches it as a paragraph
    // mark, a line end as the reader's line end.
    int source_next_char() {
        // Second half of the two-byte paragraph mark. The position already moved past the line end
        // when the first half was given, so it stays put here.
        if (paragraphPending_) {
            paragraphPending_ = false;
            return 0xB6;
        }
        if (at_ >= text_.size()) {
            ended_ = true;
            return kInputEnd;
        }
        const auto byte = static_cast<std::uint8_t>(text_[at_]);
        if (byte == '\n') {
            // Only a line end straight after another one makes an empty line. "a\n\nb" reaches the
            // cutter as a, '\r', 0xA2, 0xB6, b, while a line end at the very start of the text is
            // a plain '\r'.
            const bool emptyLine = at_ > 0 && text_[at_ - 1] == '\n';
            ++at_;
            if (emptyLine) {
                paragraphPending_ = true;
                return 0xA2;
            }
            return '\r';
        }
        ++at_;
        return byte;
    }

    bool Ended() const { return ended_; }
    bool FirstCut() const { return firstCut_; }
    void CutDone() { firstCut_ = false; }
    void AddDone(std::int32_t characters) { done_ += characters; }
    // Percent of the text cut so far, 99 until the end is reported; none
    // without visible characters.
    std::int32_t Progress() const {
        if (total_ == 0) return kEndStatus;
        // Widened to 64 bits because done_ times 100 leaves the 32-bit range above about 21
        // million characters. With 200 visible characters and 50 done this gives 25.
        const std::int64_t percent = std::int64_t{done_} * 100 / total_;
        // done_ counts the cutter's units, marks included, while total_ counts visible characters
        // only, so the quotient can pass 100. Holding it at 99 leaves 100 to mean the end.
        return percent >= 100 ? 99 : static_cast<std::int32_t>(percent);
    }

  private:
    // Two-byte characters but the full-width space, one-byte ones above 0x20.
    static std::int32_t CountVisible(std::string_view euc) {
        std::int32_t count = 0;
        for (std::size_t i = 0; i < euc.size(); ++i) {
            const auto byte = static_cast<std::uint8_t>(euc[i]);
            if (byte >= 0x80 && i + 1 < euc.size()) {
                // The pair A1 A1 is the full-width space. A high byte with nothing after it fails
                // the pair test and is counted below as one character.
                if (!(byte == 0xA1 && static_cast<std::uint8_t>(euc[i + 1]) == 0xA1)) ++count;
                ++i;
            } else if (byte > 0x20) {
                ++count;
            }
        }
        return count;
    }

    std::string text_;
    std::size_t at_ = 0;
    bool ended_ = false;
    bool paragraphPending_ = false;
    bool firstCut_ = true;
    std::int32_t total_ = 0;
    std::int32_t done_ = 0;
};

// What one result record points to beside the result slots; valid until
// the next translation call.
struct ResultSlot {
    // Owned here because the caller's record gets only a pointer to the characters.
    std::string source;
    std::string translation;
    // What the candidate lines were made of, for the other candidates.
    SentenceOutput output;
    // Copied from the translator's result, which the next translation replaces.
    bool fromMemory = false;
    bool byPattern = false;
};

// Everything that lives from one call to the next. The callbacks set up in the constructor capture
// `this`, so the object must stay at one address; it is held by pointer and not moved.
class SentenceSession {
  public:
    // Members are built in the order they are declared, not as listed here: the analyser and the
    // surface buffer must stay declared before the cutter, and the analyser and output before the
    // translator, which receive them. The engine data must be loaded by now, which Session()
    // checks first.
    SentenceSession()
        : analyzer_(SessionData().tables, SessionData().dictionaries),
          cutter_(analyzer_, SessionData().dictionaries, surface_,
                  [this] { return source_.source_next_char(); }),
          translator_(analyzer_, output_, SessionData().irregularForms),
          stages_(analyzer_, SessionData().networks.Network(), SessionData().networks.Programs()) {
        analyzer_.SetCooccurrenceDictionary(cooccurrence_dic());
        EngineData& data = SessionData();
        if (data.structuredRoad)
            stages_.SetStructuredRoad(*data.structuredRoad, data.irregularForms);
        // The translation patterns of the open pattern dictionary (none
        // when "DICT_PTN" names none); they give English on the structured
        // road only.
        translator_.SetPatterns(&patterns_);
        stages_.SetPatterns(&patterns_.Tables());
        stages_.SetCooccurrence(cooccurrence_dic());
        stages_.SetLetters(
            [this](std::string_view katakana) { return analyzer_.ReadingLetters(katakana); });
        // The setting is read whenever the stages ask, not once at construction, so a later change
        // is seen. An unset value gives nullopt, which differs from a value set to an empty text.
        stages_.SetTrypmaxSetting([]() -> std::optional<std::string> {
            const char* value = engine_getenv("TRYPMAX");
            if (value == nullptr) return std::nullopt;
            return std::string(value);
        });
        // The translator calls back into the session for three things: whether a template holds a
        // word, the preferred path through the lattice, and the translation of a part-of-speech
        // sequence.
        translator_.SetStages(
            {[this](int w) { return TemplateKnown(w); }, [this] { return PreferredPath(); },
             [this](const std::vector<int>& sequence, bool forced, BlamedRange& blamed,
                    std::vector<EnglishWord>& english) {
                 return stages_.translate_pos_sequence(sequence, forced, blamed, english);
             }});
        translator_.SetMemory([this](std::string_view sentence) -> std::optional<std::string> {
            std::vector<TmWordRecord> records;
            if (!tm_match_sentence(std::string(sentence), records)) return std::nullopt;
            // Kept for memory_candidate_text, which builds the word lists from the same pieces. A
            // miss leaves the records of an earlier hit in place, so they may be read only when
            // the result says it came from memory.
            memoryRecords_ = records;
            std::string english;
            for (const TmWordRecord& record : records) {
                // A piece without English is shown by its source text. English "I", then a piece
                // with only the source "5", then "apples" give "I 5 apples"; pieces with neither
                // text add no blank.
                const std::string& piece = record.english.empty() ? record.source : record.english;
                if (piece.empty()) continue;
                if (!english.empty()) english += ' ';
                english += piece;
            }
            return english;
        });
    }

    SourceText& Source() { return source_; }
    // The index is not checked: callers pass 0 to 7.
    ResultSlot& Slot(int index) { return slots_[static_cast<std::size_t>(index)]; }
    ResultSlots& Results() { return results_; }
    std::span<ResultFields> Fields() { return fields_; }
    MorphAnalyzer& Analyzer() { return analyzer_; }
    WordByWordOutput& Output() { return output_; }
    SentenceBuffers& Buffers() { return buffers_; }
    SentenceTranslator& Translator() { return translator_; }
    SequenceStages& Stages() { return stages_; }
    // The pieces of the last translation taken from memory.
    const std::vector<TmWordRecord>& MemoryRecords() const { return memoryRecords_; }

    // Cuts the next sentence: 0, kNoSentenceLeft or kStepFailed.
    int Cut() {
        // Declared outside the block so that dictionary access is given back before the result is
        // judged.
        std::int16_t result;
        {
            // Reading access to the user dictionaries is held only while the cutter runs. When it
            // cannot be had, nothing is cut and the text position does not move.
            const UserDicAccess access('R');
            if (!access.Held()) return kStepFailed;
            const std::uint8_t first = source_.FirstCut() ? kNewInput : 0;
            // No message is pumped while the cutter reads the text.
            EngineState& state = engine_state();
            state.pumpEnabled = 0;
            try {
                // Both ways out must set pumpEnabled to 1 again, or the caller's messages would
                // stay blocked for the translation that follows and it could not be aborted.
                result = cutter_.bcon_next_sentence(kCutContinuation | first, 0);
            } catch (...) {
                state.pumpEnabled = 1;
                throw;
            }
            state.pumpEnabled = 1;
            // Reached only when the cutter returned, so a first cut that threw is tried again as
            // new input.
            source_.CutDone();
        }
        if (result == 0) return 0;
        // A negative result is a failure, zero a sentence, and a positive one the end of the text.
        if (result < 0) {
            engine_error_set(kErrorSystem);
            return kStepFailed;
        }
        // Nothing cut: the text is used up.
        return kNoSentenceLeft;
    }

    // The cut sentence as text (EUC-JP), its marks left out.
    std::string SentenceText() const {
        std::string text;
        for (const std::uint16_t ch : cutter_.Sentence()) {
            if (IsControlChar(ch) || ch == 0) continue;
            // Each unit holds one character: below 0x100 it is a single byte, otherwise two with
            // the high byte first, so 0xC0C5 becomes C0 C5.
            if (ch < 0x100) {
                text += static_cast<char>(ch);
            } else {
                text += static_cast<char>(ch >> 8);
                text += static_cast<char>(ch & 0xFF);
            }
        }
        return text;
    }
    // Without a rest of a split sentence waiting, the cut text goes.
    void SentenceDone() {
        if (cutter_.PendingState() == 0) cutter_.bcon_clear_buffer();
    }
    std::int32_t SentenceCharacters() const {
        // Counts every unit of the sentence, including the marks that SentenceText leaves out.
        return static_cast<std::int32_t>(cutter_.Sentence().size());
    }

  private:
    // Whether a template dictionary holds the word with its part of speech.
    bool TemplateKnown(int w) const {
        // With no template dictionary open the lookup is skipped.
        if (tem_open_count() == 0) return false;
        const SourceWord& word = analyzer_.Lattice()[w];
        return !tem_list_visible(word.surface, word.pos, 1).empty();
    }
    // The path the word-order rules favour, scored on the lattice.
    std::vector<int> PreferredPath() const {
        EngineData& data = SessionData();
        std::vector<int> path;
        // Both rule sets are needed to order words. Without either one the analyser's own best
        // segmentation is the path.
        if (!data.orderingRules.Loaded() || !data.lexicalRules.loaded) {
            analyzer_.BestSegmentation(path);
            return path;
        }
        OrderLattice words = OrderLatticeFrom(analyzer_.Lattice(), &analyzer_.Properties());
        OrderingInterpreter ordering(words, lextbl_condition_names(data.lexicalRules), {});
        // The rules must run over the lattice before the path is picked from it below.
        ordering.ichiji_order_sentence(data.orderingRules);
        constexpr int kPreferenceWeight = 3;
        // The je:: is needed: inside the class the bare name means this member function, which
        // takes no arguments.
        path = je::PreferredPath(
            words, analyzer_.Lattice().end(),
            [&](int w) { return MorphologyWordCost(analyzer_.Lattice()[w]); }, kPreferenceWeight);
        return path;
    }

    // The order of these members is the order of construction; see the constructor before moving
    // one.
    MorphAnalyzer analyzer_;
    LogicalSurfaceBuffer surface_;
    SourceText source_;
    SentenceCutter cutter_;
    WordByWordOutput output_;
    SentenceTranslator translator_;
    SequenceStages stages_;
    SentencePatterns patterns_{analyzer_};
    std::vector<TmWordRecord> memoryRecords_;
    // Slot n and field set n describe the same result, so both are always reached by one index.
    std::array<ResultSlot, kMaxResults> slots_;
    ResultSlots results_;
    std::array<ResultFields, kMaxResults> fields_;
    SentenceBuffers buffers_;
};

// Gives the holder without building a session. The query functions use it so that a question asked
// before any translation gets an empty answer and costs no set-up.
std::unique_ptr<SentenceSession>& SessionHolder() {
    static std::unique_ptr<SentenceSession> session;
    return session;
}

// Builds the session on first use and again after it was freed. Null means the engine is not
// initialised, with the error already set, so callers just return.
SentenceSession* Session() {
    if (!engine_initialised()) {
        engine_error_set(kErrorNotInitialised);
        return nullptr;
    }
    std::unique_ptr<SentenceSession>& session = SessionHolder();
    if (!session) session = std::make_unique<SentenceSession>();
    return session.get();
}

// The candidate text of a sentence taken from memory: each stored piece
// with its English, the pieces without a Japanese span as English alone.
std::string memory_candidate_text(const std::vector<TmWordRecord>& pieces,
                                  const std::string& sentence) {
    const CandidateSentence none;
    const CandidateSources sources;
    const CandidateLines lines(none, sources);
    std::vector<SourceWordItem> words;
    std::vector<TargetGroupItem> groups;
    for (const TmWordRecord& piece : pieces) {
        // Group numbers as the sentence buffers give them: a word's number
        // plus 2, a group of its own below the words.
        if (piece.sourceLength > 0) {
            // Taken before the word is added, so the first word, number 1, gets group 3 and the
            // second gets 4. The English pushed with the same number is thereby tied to its word.
            const auto group = static_cast<std::int16_t>(words.size() + 3);
            words.push_back({group, piece.source});
            // A word without English is still listed, but no group is tied to it.
            if (!piece.english.empty()) groups.push_back({group, -1, piece.english});
        } else if (!piece.source.empty()) {
            // Counts down from -3 by the groups already present, so that these numbers never meet
            // those of the words: after one group the next piece of this kind gets -4.
            groups.push_back({static_cast<std::int16_t>(-3 - groups.size()), -1, piece.source});
        }
    }
    // Without a keyed piece the sentence is one word no English ties to.
    if (words.empty()) words.push_back({-3, sentence});
    return candidate_text_assemble(lines, words, groups);
}

constexpr std::string_view kSurnameCategory = "\xC0\xAB\xB8\xC7";  // 姓固
constexpr std::string_view kPlaceCategory = "\xC3\xCF\xB8\xC7";    // 地固

// The names the translation showed go into the proper-noun list.
void proper_nouns_enter(SentenceSession& session) {
    MorphAnalyzer& analyzer = session.Analyzer();
    const SourceWordLattice& lattice = analyzer.Lattice();
    const SentenceResult& result = session.Translator().Result();
    std::vector<NameSourceWord> words;
    // Lattice numbers of the words that some English word came from. A negative sourceIndex means
    // no source word and is left out.
    std::vector<int> shown;
    for (const EnglishWord& english : result.words)
        if (english.sourceIndex >= 0) shown.push_back(english.sourceIndex);
    PropArea& area = analyzer.Properties();
    for (const int w : result.path) {
        // A path number outside the lattice or a word no longer live is passed over before the
        // lattice is read for it.
        if (w < 0 || w >= lattice.count() || !lattice[w].Live()) continue;
        const SourceWord& word = lattice[w];
        // Only surnames and place names are listed; only surnames ask for
        // properties.
        const bool surname = FieldIs(word.category, kSurnameCategory);
        if (!surname && !FieldIs(word.category, kPlaceCategory)) continue;
        NameSourceWord name;
        name.number = w;
        name.entry_ref = word.entry_ref;
        // The lattice keeps these texts in fixed-size fields that may be filled to the last byte,
        // so the length is bounded by the field and not by a closing zero.
        name.surface = std::string(word.surface, strnlen(word.surface, sizeof word.surface));
        name.pos = std::string(word.pos, strnlen(word.pos, sizeof word.pos));
        name.text = std::string(word.tw_text);
        name.category = std::string(word.category, strnlen(word.category, sizeof word.category));
        name.flags = static_cast<std::uint8_t>(word.word_flags);
        name.left = lattice.Connection(w).left;
        name.right = lattice.Connection(w).right;
        std::string value;
        // Properties are read only when the word has some (props of 0 or more). `value` is shared
        // by both reads and is used only after a read that gave 0.
        if (surname && word.props >= 0 && prop_get(area, word.props, "subcats", value) == 0)
            name.subcats = value;
        if (surname && word.props >= 0 && prop_get(area, word.props, "divp", value) == 0)
            name.divp = value;
        words.push_back(std::move(name));
    }
    // The list gets all the names on the path, together with the numbers of the words that were
    // shown.
    prlist_build(analyzer.ProperNouns(), words, shown);
}

// One static list serves every caller, and a pair of empty texts ends it. clear() keeps the
// storage, so while the number of labels stays the same, the address given to an earlier record of
// the same run still leads to the rebuilt list.
const DictionaryTagEntry* DictionaryTags() {
    static std::vector<DictionaryTagEntry> tags;
    tags.clear();
    for (const auto& [label, name] : dic_label_list())
        tags.push_back({label.c_str(), name.c_str()});
    tags.push_back({"", ""});
    return tags.data();
}

// The output step: the texts of the sentence's result, and its candidate
// text parsed into the next result slot (`filled`: whether it took one; an
// alternative with the same words as an earlier one takes none). 1 when that
// failed.
int emit_sentence_result(SentenceSession& session, int index, bool wordByWord, bool phrases,
                         bool& filled, int& slotIndex) {
    filled = false;
    slotIndex = 0;
    const SentenceTranslator& translator = session.Translator();
    const SentenceResult& result = translator.Result();
    ResultSlots& results = session.Results();
    // A first result starts over at slot 0, while an alternative goes behind the slots already
    // taken.
    const int used = index == 0 ? 0 : results.SlotsUsed();
    // Past the last slot, or after a first result without words (whose
    // texts the slot keeps), an alternative has no slot of its own.
    if (used >= kMaxResults || (index > 0 && used == 0)) return 0;
    // The slot is written before it is known whether the alternative is kept. If it is not, the
    // count of used slots stays and the next alternative writes over the same slot.
    ResultSlot& slot = session.Slot(used);
    slot.source = session.SentenceText();
    slot.fromMemory = result.fromMemory;
    slot.byPattern = result.byPattern;
    slot.output = SentenceOutput{};
    std::string candidateText;
    if (result.fromMemory) {
        slot.translation = result.memoryText;
        candidateText = memory_candidate_text(session.MemoryRecords(), session.SentenceText());
    } else {
        // The layout must come first: the output build and the English sentence text both read the
        // buffers it fills.
        translator.LayOut(session.Buffers());
        sentence_output_build(translator, session.Analyzer(), session.Buffers(), wordByWord,
                              slot.output, session.Stages().RoadTarget());
        if (wordByWord) {
            std::vector<WordByWordWord> words;
            translator.WordByWordWords(words);
            // The words are appended below without blanks, so the text of an earlier call must be
            // emptied first.
            slot.translation.clear();
            // A word without a shown target word stands as it is in the sentence.
            for (const WordByWordWord& word : words)
                slot.translation += word.text.empty() ? word.sourceText : word.text;
        } else {
            slot.translation = english_sentence_text(session.Buffers().target);
        }
        const CandidateSources sources = engine_candidate_sources();
        const CandidateLines lines(slot.output.sentence, sources);
        candidateText =
            candidate_text_assemble(lines, slot.output.sources, slot.output.targets, wordByWord);
        // Only the first result of a sentence enters names, so alternatives cannot add them again.
        if (index == 0) proper_nouns_enter(session);
    }
    // The slot's texts go to the caller's output code only now. The memory candidate text above
    // took the sentence afresh, still in EUC-JP.
    if (convert_output_code(slot.source) != 0 || convert_output_code(slot.translation) != 0)
        return 1;
    TranslationFacts facts;
    facts.fromMemory = result.fromMemory;
    // Declared outside the condition because facts keeps a pointer to it until the slot has been
    // filled.
    PhraseSentence phraseSentence;
    if (phrases && !result.fromMemory) {
        phraseSentence = phrase_sentence_of(slot.output);
        facts.phrases = &phraseSentence;
    }
    // Passed in as the number of slots used and raised by the fill when it takes the slot.
    // Comparing it with `used` tells whether the result was kept.
    int nowUsed = used;
    // The flags of a record are set only when they hold.
    session.Fields()[static_cast<std::size_t>(used)] = ResultFields{};
    const int parsed =
        results.result_slot_fill(index != 0, candidateText, facts, session.Fields(), nowUsed);
    if (parsed == kErrorOutOfMemory) return 1;
    ResultFields& fields = session.Fields()[static_cast<std::size_t>(used)];
    if (parsed != 0) {
        // A sentence without words still goes back, with empty word lists;
        // an alternative without words adds nothing.
        fields = ResultFields{};
        // The memory flag is set again because clearing the fields dropped it.
        fields.memoryFlag = result.fromMemory ? 1 : 0;
        filled = index == 0;
        slotIndex = used;
        return 0;
    }
    filled = nowUsed > used;
    slotIndex = used;
    return 0;
}

// Cuts (index 0) or takes the same sentence again and translates it.
int sentence_loop(SentenceSession& session, int index, bool wordByWord, bool phrases, bool& filled,
                  int& slotIndex) {
    const bool sameSentence = index != 0;
    if (!sameSentence) {
        // Every nonzero outcome of the cut is handed on as it is, so the callers can tell the end
        // of the text from a failure.
        if (const int cut = session.Cut()) return cut;
        // Each sentence counts once towards the progress.
        session.Source().AddDone(session.SentenceCharacters());
        // Only a new sentence resets the stages; alternatives go on from the state the earlier
        // results left.
        session.Stages().BeginSentence();
    }
    poll_abort();
    const std::int16_t translated =
        session.Translator().translate_sentence(sameSentence ? 1 : 0, 0);
    // For an alternative, 0 means that nothing further was found, and no slot is touched.
    if (translated == 0 && sameSentence) return kNoFurtherAlternative;
    // A sentence nothing translated is still handed back, untranslated.
    const int failed = emit_sentence_result(session, index, wordByWord, phrases, filled, slotIndex);
    session.SentenceDone();
    return failed;
}

// The sentence step of one result index.
int session_translate_next(SentenceSession& session, int mode, int index, bool& filled,
                           int& slotIndex) {
    // Cleared at each step, so that a request left from earlier work does not stop this one.
    engine_state().abortRequested = 0;
    const bool wordByWord = mode == 1 || mode == 2;
    if (wordByWord) {
        // Word-by-word translation cannot run without its deletion list, so a load that gives 0
        // ends the step before any sentence is cut.
        if (session.Output().DeletionList().load_ykdel_dic() == 0) {
            engine_error_set(kErrorNoWordByWordDic);
            return kStepFailed;
        }
        // The output object outlives the call. Setting 0 first takes back the 2 that an earlier
        // call in mode 2 left behind.
        session.Output().wbw_mode_set(0);
        if (mode == 2) session.Output().wbw_mode_set(2);
    }
    // Both switches are set either way on every step, since the translator would otherwise keep
    // the mode of the previous call.
    session.Translator().SetWordByWord(wordByWord);
    session.Translator().SetPhraseMode(mode == 3);
    EngineState& state = engine_state();
    if (mode == 3)
        state.parseModeFlags |= 0x02;
    else
        state.parseModeFlags &= static_cast<unsigned char>(~0x02);
    try {
        return sentence_loop(session, index, wordByWord, mode == 3, filled, slotIndex);
    } catch (const SentenceAborted&) {
        // The aborted sentence is given up, unless the rest of a split one is waiting. Other
        // exceptions pass through to the caller.
        session.SentenceDone();
        return kAborted;
    }
}

void ClearRecord(trans_result_record& record) { record = trans_result_record{}; }

// The word lists of a slot without words: each ends at once.
const SourceWordRecord* NoSourceWords() {
    static const SourceWordRecord none{};
    return &none;
}
const TargetWordRecord* NoTargetWords() {
    static const TargetWordRecord none{};
    return &none;
}

// The cut sentence and its laid-out English stand as the record's texts:
// the word records carry the words without the blanks between them.
void FillRecord(trans_result_record& record, const ResultSlot& slot, const ResultFields& fields) {
    // Pointers into the slot, not copies: writing the slot's strings again makes them invalid.
    record.sourceText = slot.source.c_str();
    record.targetText = slot.translation.c_str();
    // A caller can walk either list without a null test, as a missing one is replaced by a list
    // that ends at once.
    record.sourceWords = fields.sourceWords ? fields.sourceWords : NoSourceWords();
    record.targetWords = fields.targetWords ? fields.targetWords : NoTargetWords();
    record.memoryHit = fields.memoryFlag;
    record.patternHit = slot.byPattern ? 1 : 0;
}

const char* EmptyText() {
    static const char empty[1] = "";
    return empty;
}

// Holds the mask dictionary switch on for one scope and turns it off on every way out, exceptions
// included. It sets 0 and not the former value, so two of these must not be nested.
class MaskSwitchOn {
  public:
    MaskSwitchOn() { mask_dic_switch_set(1); }
    ~MaskSwitchOn() { mask_dic_switch_set(0); }
};

}  // namespace

std::int32_t session_set_source(const char* text) {
    SentenceSession* session = Session();
    if (session == nullptr) return 1;
    // On failure the message pump setting is left as it was.
    if (std::int32_t failed = session->Source().Set(text)) return failed;
    // From here the translation pumps the caller's messages, so that it can
    // be aborted.
    engine_state().pumpEnabled = 1;
    return 0;
}

// Translates the next sentence into up to `count` records. The first pass cuts it, later passes
// ask for alternatives, and kept results are packed from the front. It gives 0 also at the end of
// the text, where records[0].status is 100, 100 when aborted and 1 on failure. The number kept
// goes to countOut, which stays 0 on failure.
std::int32_t exc_trans(int mode, trans_result_record* records, int count, int* countOut) {
    if (countOut) *countOut = 0;
    if (mode < 0 || mode > 3) mode = 0;
    // Only mode 0 gives alternatives. A count out of range falls back to 1 and not to the nearest
    // limit, so asking for 9 gives a single result.
    if (mode != 0 || count < 1 || count > kMaxResults) count = 1;
    SentenceSession* session = Session();
    if (session == nullptr) return 1;
    if (records == nullptr) {
        engine_error_set(kErrorSystem);
        return 1;
    }
    const MaskSwitchOn mask;
    EngineState& state = engine_state();
    // Set for the whole call from the corrected mode, after the checks, so that a refused call
    // changes no flag.
    state.lookupModeFlag = mode == 1 || mode == 2 ? 1 : 0;
    state.phraseModeFlag = mode == 3 ? 1 : 0;
    int kept = 0;
    // All records are cleared first, so those behind the kept ones read as empty.
    for (int i = 0; i < count; ++i) ClearRecord(records[i]);
    for (int i = 0; i < count; ++i) {
        bool filled = false;
        int slotIndex = 0;
        const int step = session_translate_next(*session, mode, i, filled, slotIndex);
        if (step == kAborted) {
            records[0].status = kEndStatus;
            // When the first result was aborted the texts are set to empty so that they can be
            // read. Later on records[0] already holds a finished result, and only its status
            // changes.
            if (i == 0) {
                records[0].sourceText = EmptyText();
                records[0].targetText = EmptyText();
            }
            if (countOut) *countOut = kept;
            engine_error_set(kAbortedRun);
            return kAbortedRun;
        }
        if (step == kNoSentenceLeft && i == 0) {
            records[0].status = kEndStatus;
            records[0].sourceText = EmptyText();
            records[0].targetText = EmptyText();
            return 0;
        }
        if (step == kNoFurtherAlternative && i > 0) break;
        if (step != 0) {
            // An error set deeper down says more than the general one, so it is left alone.
            if (engine_error_get() == 0) engine_error_set(kErrorSystem);
            return 1;
        }
        // An alternative that repeats earlier words took no slot. It uses up a pass but leaves no
        // gap in the records.
        if (!filled) continue;
        FillRecord(records[kept], session->Slot(slotIndex),
                   session->Fields()[static_cast<std::size_t>(slotIndex)]);
        records[kept].tags = DictionaryTags();
        ++kept;
    }
    if (countOut) *countOut = kept;
    // The progress goes into the first record only, whatever the number of results.
    records[0].status = session->Source().Progress();
    return 0;
}

std::int32_t exc_trans_and_chktm(int mode, const int* searchOptions, trans_result_record* record) {
    // A null record is refused inside this call, so `record` can be used below.
    if (std::int32_t failed = exc_trans(mode, record, 1, nullptr)) return failed;
    // A sentence that came from memory needs no similar example, and at the end of the text there
    // is nothing to search for. A text without visible characters also has status 100 and stops
    // here.
    if (record->memoryHit > 0 || record->status == kEndStatus) return 0;
    const std::int32_t options[2] = {searchOptions ? searchOptions[0] : 0, 1};
    std::int32_t found = 0;
    jemt_tm_search_record* examples = nullptr;
    // The search runs on the source text already in output code. If it fails, its code is returned
    // although the record holds a finished translation.
    if (std::int32_t failed = jemt_tm_search_ex(record->sourceText, options, &found, &examples))
        return failed;
    // Only the first example is passed on; with none found the three fields stay cleared.
    if (found > 0 && examples != nullptr) {
        record->similarity = examples[0].score;
        record->similarSource = examples[0].source;
        record->similarTarget = examples[0].target;
    }
    return 0;
}

// Cuts the next sentence and gives it back untranslated. It shares the text position with
// exc_trans, so a sentence taken here is not seen by the next translation.
std::int32_t get_src_sent(trans_result_record* record) {
    SentenceSession* session = Session();
    if (session == nullptr) return 1;
    if (record == nullptr) {
        engine_error_set(kErrorSystem);
        return 1;
    }
    ClearRecord(*record);
    const MaskSwitchOn mask;
    engine_state().lookupModeFlag = 1;
    engine_state().abortRequested = 0;
    // The text is kept in slot 0, which replaces the source text that an earlier first result
    // points to.
    ResultSlot& slot = session->Slot(0);
    int cut;
    try {
        cut = session->Cut();
    } catch (const SentenceAborted&) {
        record->status = kEndStatus;
        record->sourceText = EmptyText();
        engine_error_set(kAbortedRun);
        return kAbortedRun;
    }
    if (cut == kNoSentenceLeft) {
        record->status = kEndStatus;
        record->sourceText = EmptyText();
        return 0;
    }
    if (cut != 0) {
        if (engine_error_get() == 0) engine_error_set(kErrorSystem);
        return 1;
    }
    // Counted here as in the translation loop, so that the percentage stays right when a caller
    // mixes both functions.
    session->Source().AddDone(session->SentenceCharacters());
    // Taken before SentenceDone, which may clear the cutter's buffer.
    slot.source = session->SentenceText();
    session->SentenceDone();
    if (convert_output_code(slot.source) != 0) return 1;
    record->sourceText = slot.source.c_str();
    record->status = session->Source().Progress();
    return 0;
}

std::int32_t current_source_word_count() {
    // Reads the holder directly: without a session the count is 0, and none is built for the
    // question.
    const std::unique_ptr<SentenceSession>& session = SessionHolder();
    return session ? session->Translator().SourceWordCount() : 0;
}

SentenceRoadCounts sentence_road_counts() {
    const std::unique_ptr<SentenceSession>& session = SessionHolder();
    if (!session) return {};
    const SentenceRoads& roads = session->Translator().Roads();
    const SequenceStageCounts& stages = session->Stages().Counts();
    // Filled by position, so the order must match the members of SentenceRoadCounts: four counts
    // from the translator's roads, then eight from the stages.
    return {roads.memory,     roads.full,        roads.forced,      roads.none,
            stages.sequences, stages.structured, stages.refused,    stages.analysed,
            stages.complete,  stages.rescue,     stages.predicates, stages.predicates_slotted};
}

char** sentence_twcand(int resultIndex, int wordNumber) {
    const std::unique_ptr<SentenceSession>& session = SessionHolder();
    // Null when no session exists; otherwise the result slots judge both numbers.
    if (!session) return nullptr;
    // The caller reads the entries as a list of text pointers.
    return const_cast<char**>(
        reinterpret_cast<char* const*>(session->Results().twcand_of(resultIndex, wordNumber)));
}

const SentenceOutput* sentence_output_of(int resultIndex) {
    const std::unique_ptr<SentenceSession>& session = SessionHolder();
    if (!session) return nullptr;
    const int used = session->Results().SlotsUsed();
    // An index outside the used slots falls back to slot 0, also when none is used, because a
    // first result without words still keeps its output there. The pointer leads into the session
    // and ends with it.
    return &session->Slot(resultIndex >= 0 && resultIndex < used ? resultIndex : 0).output;
}

std::int32_t sentence_other_twcand(int resultIndex, int wordNumber, char*** out) {
    *out = nullptr;
    const std::unique_ptr<SentenceSession>& session = SessionHolder();
    if (!session) return 0;
    ResultSlots& results = session->Results();
    // The same fallback to slot 0 as in sentence_output_of.
    const int slotIndex = resultIndex >= 0 && resultIndex < results.SlotsUsed() ? resultIndex : 0;
    const SentenceOutput& kept = session->Slot(slotIndex).output;
    OtherCandidateSource source;
    // The caller's part of speech is turned to EUC-JP before the lookup, and a negative result
    // means that it is not known.
    source.posKnown = [](std::string_view pos) {
        std::string name;
        return pos_display_name(input_to_euc(pos), name) >= 0;
    };
    // Makes the candidate text again for a headword, with the dictionary lines read afresh. It
    // refers to the slot's output, so it may be used only during this call.
    source.rebuild = [&kept](std::string_view headword, std::string& text) {
        std::string word;
        if (normalize_entry_word(0, true, std::string(headword).c_str(), word, 256) != 0) {
            // The general bad-word error is set only when the normalising left none of its own.
            if (engine_error_get() == 0) engine_error_set(kErrorBadWord);
            return 1;
        }
        // Worked on as a copy: the slot keeps its first candidates, and each further request
        // starts from them.
        CandidateSentence sentence = kept.sentence;
        // Only records that have an entry and are stored under the normalised word get new lines;
        // the other words of the sentence keep theirs.
        for (LineSourceRecord& record : sentence.records)
            if (record.hasEntry && record.storedKey == word)
                record.dictionaryTexts = DictionaryTargetLines(word, record.posCode);
        const CandidateSources sources = engine_candidate_sources();
        CandidateLines lines(sentence, sources);
        lines.SetOtherCandidates(true);
        text = candidate_text_assemble(lines, kept.sources, kept.targets, kept.wordByWord);
        return 0;
    };
    const CandidateEntry* found = nullptr;
    // `found` starts as null, so the caller gets a null list when nothing is set here.
    const int result = results.other_twcand_of(resultIndex, wordNumber, source, found);
    *out = const_cast<char**>(reinterpret_cast<char* const*>(found));
    return result;
}

// Drops the session with its text, slots and lists, so every pointer handed out from them ends
// here. The next call that needs a session builds a new one, and a source must be set again.
void sentence_session_free() { SessionHolder().reset(); }

}  // namespace je
