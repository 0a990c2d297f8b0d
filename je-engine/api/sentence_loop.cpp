#include "je-engine/api/sentence_loop.h"

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "je-engine/api/call_frame.h"
#include "je-engine/api/engine_data.h"
#include "je-engine/api/normalize.h"
#include "je-engine/api/sequence_stages.h"
#include "je-engine/api/session.h"
#include "je-engine/auxdic/template_dic.h"
#include "je-engine/base/char_codes.h"
#include "je-engine/base/custom_management.h"
#include "je-engine/base/settings.h"
#include "je-engine/base/user_dic_set.h"
#include "je-engine/morphology/logical_surface_buffer.h"
#include "je-engine/morphology/morph_analyzer.h"
#include "je-engine/ordering/lattice_order.h"
#include "je-engine/ordering/ordering_interpreter.h"
#include "je-engine/tm/tm_match.h"
#include "je-engine/translation/sentence_buffers.h"
#include "je-engine/translation/sentence_cutter.h"
#include "je-engine/translation/sentence_translation.h"
#include "je-engine/translation/word_by_word.h"

namespace je {
namespace {

constexpr int kMaxResults = 8;
constexpr std::int32_t kEndStatus = 100;
constexpr std::int32_t kErrorNoWordByWordDic = 315;
constexpr std::uint8_t kNewInput = 0x01;

// Loop results.
constexpr int kNoSentenceLeft = -1;
constexpr int kStepFailed = -2;
constexpr int kNoFurtherAlternative = -3;
constexpr int kAborted = -4;
// An aborted run gives 100 with the error set, so that callers tell it from
// the end of the text (0 with status 100).
constexpr std::int32_t kAbortedRun = 100;

// The caller's text and where the cutter stands in it.
class SourceText {
  public:
    std::int32_t Set(const char* text) {
        const std::string_view given = text ? text : "";
        ended_ = false;
        paragraphPending_ = false;
        done_ = 0;
        at_ = 0;
        firstCut_ = true;
        std::string normalised;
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
        const std::int64_t percent = std::int64_t{done_} * 100 / total_;
        return percent >= 100 ? 99 : static_cast<std::int32_t>(percent);
    }

  private:
    // Two-byte characters but the full-width space, one-byte ones above 0x20.
    static std::int32_t CountVisible(std::string_view euc) {
        std::int32_t count = 0;
        for (std::size_t i = 0; i < euc.size(); ++i) {
            const auto byte = static_cast<std::uint8_t>(euc[i]);
            if (byte >= 0x80 && i + 1 < euc.size()) {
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

// What one result record points to; valid until the next translation call.
struct ResultSlot {
    std::string source;
    std::string translation;
    std::vector<SourceWordRecord> sourceWords;
    std::vector<TargetWordRecord> targetWords;
    // The texts the word records point to; a deque keeps them in place.
    std::deque<std::string> wordTexts;
    bool fromMemory = false;
    bool byPattern = false;
};

class SentenceSession {
  public:
    SentenceSession()
        : analyzer_(SessionData().tables, SessionData().dictionaries),
          cutter_(analyzer_, SessionData().dictionaries, surface_,
                  [this] { return source_.source_next_char(); }),
          translator_(analyzer_, output_, SessionData().irregularForms),
          stages_(analyzer_, SessionData().networks.Network(), SessionData().networks.Programs()) {
        analyzer_.SetCooccurrenceDictionary(cooccurrence_dic());
        // The sentence patterns (SentencePatterns) join the translation with the pattern
        // transfer that turns a match into English; tried without it they change nothing
        // and cost a third of the time.
        stages_.SetTrypmaxSetting([]() -> std::optional<std::string> {
            const char* value = engine_getenv("TRYPMAX");
            if (value == nullptr) return std::nullopt;
            return std::string(value);
        });
        translator_.SetStages(
            {[this](int w) { return TemplateKnown(w); }, [this] { return PreferredPath(); },
             [this](const std::vector<int>& sequence, bool forced, BlamedRange& blamed,
                    std::vector<EnglishWord>& english) {
                 return stages_.translate_pos_sequence(sequence, forced, blamed, english);
             }});
        translator_.SetMemory([this](std::string_view sentence) -> std::optional<std::string> {
            std::vector<TmWordRecord> records;
            if (!tm_match_sentence(std::string(sentence), records)) return std::nullopt;
            memoryRecords_ = records;
            std::string english;
            for (const TmWordRecord& record : records) {
                const std::string& piece = record.english.empty() ? record.source : record.english;
                if (piece.empty()) continue;
                if (!english.empty()) english += ' ';
                english += piece;
            }
            return english;
        });
    }

    SourceText& Source() { return source_; }
    ResultSlot& Slot(int index) { return slots_[static_cast<std::size_t>(index)]; }
    WordByWordOutput& Output() { return output_; }
    SentenceBuffers& Buffers() { return buffers_; }
    SentenceTranslator& Translator() { return translator_; }
    SequenceStages& Stages() { return stages_; }
    // The pieces of the last translation taken from memory.
    const std::vector<TmWordRecord>& MemoryRecords() const { return memoryRecords_; }

    // Cuts the next sentence: 0, kNoSentenceLeft or kStepFailed.
    int Cut() {
        std::int16_t result;
        {
            const UserDicAccess access('R');
            if (!access.Held()) return kStepFailed;
            const std::uint8_t first = source_.FirstCut() ? kNewInput : 0;
            // No message is pumped while the cutter reads the text.
            EngineState& state = engine_state();
            state.pumpEnabled = 0;
            try {
                result = cutter_.bcon_next_sentence(kCutContinuation | first, 0);
            } catch (...) {
                state.pumpEnabled = 1;
                throw;
            }
            state.pumpEnabled = 1;
            source_.CutDone();
        }
        if (result == 0) return 0;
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
        return static_cast<std::int32_t>(cutter_.Sentence().size());
    }

  private:
    // Whether a template dictionary holds the word with its part of speech.
    bool TemplateKnown(int w) const {
        if (tem_open_count() == 0) return false;
        const SourceWord& word = analyzer_.Lattice()[w];
        return !tem_list_visible(word.surface, word.pos, 1).empty();
    }
    // The path the word-order rules favour, scored on the lattice.
    std::vector<int> PreferredPath() const {
        EngineData& data = SessionData();
        std::vector<int> path;
        if (!data.orderingRules.Loaded() || !data.lexicalRules.loaded) {
            analyzer_.BestSegmentation(path);
            return path;
        }
        OrderLattice words = OrderLatticeFrom(analyzer_.Lattice(), &analyzer_.Properties());
        OrderingInterpreter ordering(words, lextbl_condition_names(data.lexicalRules), {});
        ordering.ichiji_order_sentence(data.orderingRules);
        constexpr int kPreferenceWeight = 3;
        path = je::PreferredPath(
            words, analyzer_.Lattice().end(),
            [&](int w) { return MorphologyWordCost(analyzer_.Lattice()[w]); }, kPreferenceWeight);
        return path;
    }

    MorphAnalyzer analyzer_;
    LogicalSurfaceBuffer surface_;
    SourceText source_;
    SentenceCutter cutter_;
    WordByWordOutput output_;
    SentenceTranslator translator_;
    SequenceStages stages_;
    std::vector<TmWordRecord> memoryRecords_;
    std::array<ResultSlot, kMaxResults> slots_;
    SentenceBuffers buffers_;
};

std::unique_ptr<SentenceSession>& SessionHolder() {
    static std::unique_ptr<SentenceSession> session;
    return session;
}

SentenceSession* Session() {
    if (!engine_initialised()) {
        engine_error_set(kErrorNotInitialised);
        return nullptr;
    }
    std::unique_ptr<SentenceSession>& session = SessionHolder();
    if (!session) session = std::make_unique<SentenceSession>();
    return session.get();
}

// A text of a word record in the caller's code, kept in the slot.
const char* KeepWordText(ResultSlot& slot, std::string text) {
    if (convert_output_code(text) != 0) return nullptr;
    slot.wordTexts.push_back(std::move(text));
    return slot.wordTexts.back().c_str();
}

// The word records of a slot: the translated path's source words by number,
// and each English word with the number of the source word it translates,
// so that callers align the two sides; from memory, the stored pieces of the
// sentence, each Japanese span with its English. Each list ends with a null
// text; 1 when a text could not be converted.
int fill_word_records(ResultSlot& slot, const SentenceTranslator& translator,
                      const std::vector<TmWordRecord>& memoryRecords) {
    slot.sourceWords.clear();
    slot.targetWords.clear();
    slot.wordTexts.clear();
    const SentenceResult& result = translator.Result();
    std::vector<NumberedSourceWord> sourceWords;
    std::vector<AlignedEnglishWord> english;
    if (result.fromMemory) {
        for (const TmWordRecord& piece : memoryRecords) {
            // An unkeyed piece is English of the stored translation alone.
            int number = -1;
            if (piece.sourceLength > 0) {
                number = static_cast<int>(sourceWords.size());
                sourceWords.push_back({number, piece.source, piece.wordClass});
            }
            const std::string& text = piece.sourceLength > 0 ? piece.english : piece.source;
            if (!text.empty()) english.push_back({text, number});
        }
    } else {
        sourceWords = translator.PathSourceWords();
        english = translator.AlignedEnglish();
    }
    const char* const empty = KeepWordText(slot, "");
    for (const NumberedSourceWord& word : sourceWords) {
        SourceWordRecord record{};
        record.linkId = word.number;
        record.text = KeepWordText(slot, word.text);
        record.learningText = record.text;
        record.posName = KeepWordText(slot, word.pos);
        record.other = empty;
        if (record.text == nullptr || record.posName == nullptr) return 1;
        slot.sourceWords.push_back(record);
    }
    // Source words are numbered by their place in the list.
    const auto sourceOf = [&slot](int number) -> const SourceWordRecord* {
        return number >= 0 && static_cast<std::size_t>(number) < slot.sourceWords.size()
                   ? &slot.sourceWords[static_cast<std::size_t>(number)]
                   : nullptr;
    };
    for (const AlignedEnglishWord& word : english) {
        if (word.text.empty()) continue;
        TargetWordRecord record{};
        record.linkId = word.sourceWord;
        record.text = KeepWordText(slot, word.text);
        const SourceWordRecord* source = sourceOf(word.sourceWord);
        record.other1 = source ? source->text : empty;
        record.other2 = source ? source->posName : empty;
        record.dictionaryTag = empty;
        record.learningText1 = empty;
        record.learningText2 = empty;
        if (record.text == nullptr) return 1;
        slot.targetWords.push_back(record);
    }
    slot.sourceWords.push_back(SourceWordRecord{});
    slot.targetWords.push_back(TargetWordRecord{});
    return 0;
}

const DictionaryTagEntry* DictionaryTags() {
    static std::vector<DictionaryTagEntry> tags;
    tags.clear();
    for (const auto& [label, name] : dic_label_list())
        tags.push_back({label.c_str(), name.c_str()});
    tags.push_back({"", ""});
    return tags.data();
}

// The output step: the texts of the sentence's result into its slot; 1 when
// that failed.
int emit_sentence_result(SentenceSession& session, ResultSlot& slot, bool wordByWord) {
    const SentenceTranslator& translator = session.Translator();
    const SentenceResult& result = translator.Result();
    slot.source = session.SentenceText();
    slot.fromMemory = result.fromMemory;
    slot.byPattern = result.byPattern;
    if (wordByWord) {
        std::vector<WordByWordWord> words;
        translator.WordByWordWords(words);
        slot.translation.clear();
        // A word without a shown target word stands as it is in the sentence.
        for (const WordByWordWord& word : words)
            slot.translation += word.text.empty() ? word.sourceText : word.text;
    } else if (result.fromMemory) {
        slot.translation = result.memoryText;
    } else {
        translator.LayOut(session.Buffers());
        slot.translation = english_sentence_text(session.Buffers().target);
    }
    if (fill_word_records(slot, translator, session.MemoryRecords()) != 0) return 1;
    if (convert_output_code(slot.source) != 0 || convert_output_code(slot.translation) != 0)
        return 1;
    return 0;
}

// Cuts (index 0) or takes the same sentence again and translates it.
int sentence_loop(SentenceSession& session, int index, bool wordByWord) {
    const bool sameSentence = index != 0;
    if (!sameSentence) {
        if (const int cut = session.Cut()) return cut;
        // Each sentence counts once towards the progress.
        session.Source().AddDone(session.SentenceCharacters());
        session.Stages().BeginSentence();
    }
    poll_abort();
    ResultSlot& slot = session.Slot(index);
    const std::int16_t translated =
        session.Translator().translate_sentence(sameSentence ? 1 : 0, 0);
    if (translated == 0 && sameSentence) return kNoFurtherAlternative;
    // A sentence nothing translated is still handed back, untranslated.
    const int failed = emit_sentence_result(session, slot, wordByWord);
    session.SentenceDone();
    return failed;
}

// The sentence step of one result index.
int session_translate_next(SentenceSession& session, int mode, int index) {
    engine_state().abortRequested = 0;
    const bool wordByWord = mode == 1 || mode == 2;
    if (wordByWord) {
        if (session.Output().DeletionList().load_ykdel_dic() == 0) {
            engine_error_set(kErrorNoWordByWordDic);
            return kStepFailed;
        }
        session.Output().wbw_mode_set(0);
        if (mode == 2) session.Output().wbw_mode_set(2);
    }
    session.Translator().SetWordByWord(wordByWord);
    session.Translator().SetPhraseMode(mode == 3);
    EngineState& state = engine_state();
    if (mode == 3)
        state.parseModeFlags |= 0x02;
    else
        state.parseModeFlags &= static_cast<unsigned char>(~0x02);
    try {
        return sentence_loop(session, index, wordByWord);
    } catch (const SentenceAborted&) {
        session.SentenceDone();
        return kAborted;
    }
}

void ClearRecord(trans_result_record& record) { record = trans_result_record{}; }

void FillRecord(trans_result_record& record, const ResultSlot& slot) {
    record.sourceText = slot.source.c_str();
    record.targetText = slot.translation.c_str();
    record.sourceWords = slot.sourceWords.data();
    record.targetWords = slot.targetWords.data();
    record.memoryHit = slot.fromMemory ? 1 : 0;
    record.patternHit = slot.byPattern ? 1 : 0;
}

const char* EmptyText() {
    static const char empty[1] = "";
    return empty;
}

class MaskSwitchOn {
  public:
    MaskSwitchOn() { mask_dic_switch_set(1); }
    ~MaskSwitchOn() { mask_dic_switch_set(0); }
};

}  // namespace

std::int32_t session_set_source(const char* text) {
    SentenceSession* session = Session();
    if (session == nullptr) return 1;
    if (std::int32_t failed = session->Source().Set(text)) return failed;
    // From here the translation pumps the caller's messages, so that it can
    // be aborted.
    engine_state().pumpEnabled = 1;
    return 0;
}

std::int32_t exc_trans(int mode, trans_result_record* records, int count, int* countOut) {
    if (countOut) *countOut = 0;
    if (mode < 0 || mode > 3) mode = 0;
    if (mode != 0 || count < 1 || count > kMaxResults) count = 1;
    SentenceSession* session = Session();
    if (session == nullptr) return 1;
    if (records == nullptr) {
        engine_error_set(kErrorSystem);
        return 1;
    }
    const MaskSwitchOn mask;
    EngineState& state = engine_state();
    state.lookupModeFlag = mode == 1 || mode == 2 ? 1 : 0;
    state.phraseModeFlag = mode == 3 ? 1 : 0;
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        ClearRecord(records[i]);
        const int step = session_translate_next(*session, mode, i);
        if (step == kAborted) {
            records[0].status = kEndStatus;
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
            if (engine_error_get() == 0) engine_error_set(kErrorSystem);
            return 1;
        }
        FillRecord(records[i], session->Slot(i));
        records[i].tags = DictionaryTags();
        ++kept;
    }
    if (countOut) *countOut = kept;
    records[0].status = session->Source().Progress();
    return 0;
}

std::int32_t exc_trans_and_chktm(int mode, const int* searchOptions, trans_result_record* record) {
    if (std::int32_t failed = exc_trans(mode, record, 1, nullptr)) return failed;
    if (record->memoryHit > 0 || record->status == kEndStatus) return 0;
    const std::int32_t options[2] = {searchOptions ? searchOptions[0] : 0, 1};
    std::int32_t found = 0;
    jemt_tm_search_record* examples = nullptr;
    if (std::int32_t failed = jemt_tm_search_ex(record->sourceText, options, &found, &examples))
        return failed;
    if (found > 0 && examples != nullptr) {
        record->similarity = examples[0].score;
        record->similarSource = examples[0].source;
        record->similarTarget = examples[0].target;
    }
    return 0;
}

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
    session->Source().AddDone(session->SentenceCharacters());
    slot.source = session->SentenceText();
    session->SentenceDone();
    if (convert_output_code(slot.source) != 0) return 1;
    record->sourceText = slot.source.c_str();
    record->status = session->Source().Progress();
    return 0;
}

std::int32_t current_source_word_count() {
    const std::unique_ptr<SentenceSession>& session = SessionHolder();
    return session ? session->Translator().SourceWordCount() : 0;
}

SentenceRoadCounts sentence_road_counts() {
    const std::unique_ptr<SentenceSession>& session = SessionHolder();
    if (!session) return {};
    const SentenceRoads& roads = session->Translator().Roads();
    const SequenceStageCounts& stages = session->Stages().Counts();
    return {roads.memory,     roads.full,        roads.forced,      roads.none,
            stages.sequences, stages.structured, stages.refused,    stages.analysed,
            stages.complete,  stages.rescue,     stages.predicates, stages.predicates_slotted};
}

void sentence_session_free() { SessionHolder().reset(); }

}  // namespace je
