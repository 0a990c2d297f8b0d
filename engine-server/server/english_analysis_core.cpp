#include "engine-server/server/english_analysis_core.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "ej-engine/generation/sentence_translator.h"
#include "ej-engine/generation/word_alignment.h"
#include "ej-engine/lexical/sentence_lexical_step.h"
#include "ej-engine/parse/alternatives_selector.h"
#include "ej-engine/transfer/text_patterns.h"
#include "engine-server/pipeline/pipeline_token_services.h"
#include "engine-server/pipeline/sjis_offsets.h"
#include "engine-server/pipeline/token_classes.h"
#include "engine-server/server/code_page_stand_ins.h"

std::shared_ptr<const AnalysisTables> AnalysisTables::Load(const std::filesystem::path& folder) {
    return std::make_shared<const AnalysisTables>(
        AnalysisTables{ej::GrammarTables::Load(folder / kEnglishGrammarFile),
                       ej::TransferTables::Load(folder / kTransferRulesFile)});
}

namespace {

ej::EJTranslationSettings CoreSettings(const EJAnalysisSettings& settings) {
    ej::EJTranslationSettings core;
    core.mode = settings.mode;
    core.speed = settings.speed;
    core.shortenRepeatedLetters = settings.shortenRepeatedLetters ? 1 : 0;
    core.technicalFields = settings.technicalFields;
    core.theyTranslation =
        ej::TheyTranslation::FromCode(static_cast<std::uint32_t>(settings.theyTranslationCode));
    // Without the request's weights every dictionary weighs the same, and a user's translation
    // of a word the system dictionary also knows would not win.
    for (const auto& [id, weight] : settings.priorities.Weights())
        core.dictionaryWeights[id] = static_cast<float>(weight);
    core.dictionaryCount = static_cast<std::uint32_t>(core.dictionaryWeights.size());
    // The temporary dictionaries weigh the base plus one: after every listed dictionary, as the
    // request's table orders them. The base the weights are made from otherwise would put a
    // guessed reading ("{London}") before the system dictionary's (ロンドン).
    if (!core.dictionaryWeights.empty())
        core.dictionaryWeightBase = static_cast<float>(settings.priorities.Spread());
    core.sameWordClass = ej::WordClassMatches;
    return core;
}

ej::TransferOptions TransferOptionsOf(const EJAnalysisSettings& settings) {
    ej::TransferOptions options;
    options.politeness = static_cast<std::uint32_t>(settings.styleCode);
    options.you = settings.translationOfYou ? 1 : 0;
    for (std::size_t i = 0; i < options.auxiliary.size() && i < settings.auxVerbChoices.size(); ++i)
        options.auxiliary[i] = static_cast<std::uint32_t>(std::max(settings.auxVerbChoices[i], 0));
    std::copy_n(settings.technicalFields.begin(),
                std::min(options.technical.size(), settings.technicalFields.size()),
                options.technical.begin());
    return options;
}

ej::JapaneseOutputSettings OutputSettingsOf(const EJAnalysisSettings& settings) {
    ej::JapaneseOutputSettings output;
    output.properNouns = static_cast<std::uint16_t>(settings.properNounCode);
    output.showArts = settings.articles;
    output.digitTranslation = settings.digitMode;
    return output;
}

// The chain's token texts as the core reads them: characters code page 932 lacks as their
// stand-ins, which the output turns back.
class StandInTokenServices final : public ej::SentenceTokenServices {
  public:
    StandInTokenServices(const TokenTextStore* store, TokenIdCounter* counter,
                         CodePageStandIns& standIns)
        : pipeline_(store, nullptr, counter), standIns_(standIns) {}

    bool FindText(std::uint32_t token, std::u16string_view* text) const override {
        if (!pipeline_.FindText(token, text)) return false;
        auto known = texts_.find(token);
        if (known == texts_.end()) known = texts_.emplace(token, standIns_.Replace(*text)).first;
        *text = known->second;
        return true;
    }
    bool IsTextTokenKind(unsigned kind) const override { return pipeline_.IsTextTokenKind(kind); }
    bool IsCompoundToken(std::uint32_t token) const override {
        return pipeline_.IsCompoundToken(token);
    }
    std::uint32_t NewNewlineToken() override { return pipeline_.NewNewlineToken(); }
    bool EndsWithSentencePunctuation(const std::vector<std::uint32_t>& tokens) const override {
        return pipeline_.EndsWithSentencePunctuation(tokens);
    }
    bool IsDayOrMonthName(std::string_view text) const override {
        return pipeline_.IsDayOrMonthName(text);
    }
    bool IsWhiteSpaceText(std::u16string_view text) const override {
        return pipeline_.IsWhiteSpaceText(text);
    }

  private:
    PipelineTokenServices pipeline_;
    CodePageStandIns& standIns_;
    // One text per token, kept while the session reads the views.
    mutable std::unordered_map<std::uint32_t, std::u16string> texts_;
};

// One sentence at a time: the chain's tokens through the lexical step into a core session (its
// chart built again when a part-of-speech setting comes), then the parse-to-output road. Offsets
// toward the chain count characters; the core counts code page 932 bytes.
class EnglishAnalysisSession final : public EJAnalysisSession {
  public:
    EnglishAnalysisSession(std::shared_ptr<const AnalysisTables> tables,
                           const EJAnalysisSettings& settings, ej::Dictionary_EX dictionary)
        : tables_(std::move(tables)),
          coreSettings_(CoreSettings(settings)),
          transferOptions_(TransferOptionsOf(settings)),
          output_(OutputSettingsOf(settings)),
          dictionary_(std::move(dictionary)) {}

    void SetFlags(bool honourPriority1, bool honourPriority2, bool technical) override {
        honourPriority1_ = honourPriority1;
        honourPriority2_ = honourPriority2;
        technical_ = technical;
    }
    void SetLearningContext(const LearningContext& context) override { learning_ = context; }
    LearningContext GetLearningContext() const override { return learning_; }

    void LoadSentence(const TokenTextStore& store, const std::vector<Token>& sentence, bool,
                      const std::set<std::uint32_t>*) override {
        standIns_ = CodePageStandIns();
        services_.emplace(&store, &newlines_, standIns_);
        sentence_ = ej::ClassifySentence(*services_, dictionary_, sentence);
        std::u16string source;
        for (Token t : sentence) {
            std::u16string_view text;
            if (IsTextTokenKind(KindOf(t)) && services_->FindText(t, &text)) source += text;
        }
        byteToChar_ = ByteToCharOffsets(source);
        posSettings_.clear();
        StartSession();
    }
    int State() const override { return HasWords() ? 0 : 2; }
    int LexicalTokenCount() const override {
        return session_ ? static_cast<int>(session_->tokenCount) : 0;
    }
    int CollectWordNotes(
        const std::function<void(std::string_view, std::uint32_t)>& callback) override {
        for (const auto& [text, byteOffset] : notes_) callback(text, CharOffset(byteOffset));
        // Mostly unknown words make no sentence worth translating: it stays as written.
        return lexicalResult_ == ej::kLexicalStepMostlyUnknown ? kWordNotesRefuse : 0;
    }

    int ApplyPOSSetting(const POSSettingRecord& record, POSSettingRecord* conflicting) override {
        if (!session_) return 0;
        const ej::UserPOSSetting request{record.code, ByteOffset(record.start),
                                         ByteOffset(record.end)};
        ej::UserPOSSetting out;
        const std::uint16_t code = session_->AddUserPOSSetting(request, out);
        if (code != ej::kSettingApplied) {
            *conflicting = CharRecord(out);
            return code;
        }
        posSettings_ = session_->GetUserPOSSettings();
        // The chart was built without the setting: build it again with it.
        StartSession();
        return 0;
    }
    std::vector<POSSettingRecord> GetPOSSettings() const override {
        std::vector<POSSettingRecord> settings;
        for (const ej::UserPOSSetting& s : posSettings_) settings.push_back(CharRecord(s));
        return settings;
    }
    bool HasWords() const override { return session_ && session_->tokenCount > 0; }

    int Parse() override {
        DropTranslation();
        ForgetNormalTranslation();
        if (!HasWords()) return kParseNoParse;
        translated_ = ej::TranslateSentence(*session_, tables_->grammar, tables_->transfer,
                                            transferOptions_, output_, std::move(spareParse_));
        if (!translated_.limitHit.empty()) throw ej::HitLimitException(translated_.limitHit);
        return translated_.tree ? translated_.analysis : kParseNoParse;
    }
    void ResetTransferState() override {}
    void GenerateJapanese(std::string* japanese, std::vector<GenerationRecord>* records) override {
        japanese->clear();
        records->clear();
        const ej::JapaneseTreeNode* tree = ShownTree();
        if (!tree) return;
        *japanese = showNormal_ ? normal_.japanese : translated_.japanese;
        for (const ej::WordAlignmentRecord& a : ej::BuildWordAlignment(*tree, *session_, output_)) {
            GenerationRecord r;
            r.targetStart = a.targetStart;
            r.targetLength = a.targetLength;
            r.sourceStart = a.sourceStart;
            r.sourceLength = a.sourceLength;
            r.dictionaryId = a.dictionaryId;
            r.targetPartOfSpeech = a.targetPOS;
            r.dictionaryWordLength = a.dictionaryWordLength;
            r.sourcePartOfSpeech = a.sourcePOS;
            r.fourth = a.wordFlags;
            records->push_back(r);
        }
    }
    std::u16string RestoreSourceCharacters(std::u16string_view text) const override {
        return standIns_.Restore(text);
    }
    std::size_t LostCharacters() const override { return standIns_.Lost(); }
    std::unique_ptr<AlternativesGenerator> NewAlternativesGenerator() override;

    // The readings of a stretch of the parsed sentence, from the forest's score table.
    // Alternative 0 is the sentence's normal translation: the pinned readings are those through
    // the selected stretch, and the normal reading may not be one of them. Alternative n is then
    // the pinned reading n - 1; one that repeats the normal text is dropped by the chain.
    class ForestAlternatives final : public AlternativesGenerator {
      public:
        explicit ForestAlternatives(EnglishAnalysisSession& owner) : owner_(owner) {}

        bool AskSpan(std::uint16_t start, std::uint16_t end, std::uint16_t* count) override {
            *count = 1;
            readings_ = 0;
            ej::TranslatedSentence& translated = owner_.translated_;
            if (!translated.table || !translated.tree) return true;
            selector_.emplace(*owner_.session_, translated.parse->forest, *translated.table);
            const ej::SourceStretch request{owner_.ByteOffset(start), owner_.ByteOffset(end)};
            if (selector_->SelectStretch(request, false) == ej::AlternativesSelector::kNoStretch)
                return true;
            selector_->GetBestTopScores();
            // Entries no head reaches sort last and have no tree.
            const std::vector<ej::KBestEntry>& sentence = translated.table->sentence;
            readings_ = static_cast<std::size_t>(std::ranges::count_if(
                sentence,
                [](const ej::KBestEntry& e) { return !ej::KBestTable::IsEndMarker(e.score); }));
            if (readings_ == 0) return true;
            owner_.KeepNormalTranslation();
            *count = static_cast<std::uint16_t>(std::min<std::size_t>(readings_ + 1, 0xFFFF));
            return false;
        }
        void SelectAlternative(std::uint16_t n) override {
            if (!selector_ || n > readings_) return;
            if (n == 0) {
                owner_.showNormal_ = true;
                return;
            }
            selector_->SelectAlternative(n - 1);
            // A reading without a tree shows the normal text again, which the chain drops.
            owner_.showNormal_ = !owner_.Regenerate();
        }

      private:
        EnglishAnalysisSession& owner_;
        std::optional<ej::AlternativesSelector> selector_;
        std::size_t readings_ = 0;
    };

  private:
    // The reading the score table now chooses; false when it has no tree.
    bool Regenerate() {
        return ej::RegenerateSentence(translated_, *session_, tables_->grammar, tables_->transfer,
                                      transferOptions_, output_);
    }
    // The normal translation, kept while the alternatives replace the sentence's tree.
    void KeepNormalTranslation() {
        normal_.tree = std::move(translated_.tree);
        normal_.japanese = translated_.japanese;
        showNormal_ = true;
    }
    // The sentence's translation goes; its parse state is kept for the next parse.
    void DropTranslation() {
        if (auto state = ej::ReleaseParseState(translated_)) spareParse_ = std::move(state);
        translated_ = ej::TranslatedSentence();
    }
    void ForgetNormalTranslation() {
        normal_ = {};
        showNormal_ = false;
    }
    const ej::JapaneseTreeNode* ShownTree() const {
        return showNormal_ ? normal_.tree.get() : translated_.tree.get();
    }

    // A fresh core session over the classified sentence, with the settings made so far, through
    // its lexical step.
    void StartSession() {
        DropTranslation();
        ForgetNormalTranslation();
        notes_.clear();
        const ej::SessionStart start{coreSettings_, honourPriority1_, honourPriority2_, technical_,
                                     posSettings_};
        ej::SentenceLexicalStep step =
            ej::RunSentenceLexicalStep(sentence_, *services_, dictionary_, start,
                                       [this](std::string_view text, std::uint32_t at) {
                                           notes_.emplace_back(std::string(text), at);
                                       });
        session_ = std::move(step.session);
        lexicalResult_ = step.result;
    }

    std::uint32_t CharOffset(std::size_t byteOffset) const {
        return byteToChar_[std::min(byteOffset, byteToChar_.size() - 1)];
    }
    // The first byte of the character at or after the offset.
    std::uint16_t ByteOffset(std::uint16_t charOffset) const {
        if (charOffset == kWholeSentenceEnd) return kWholeSentenceEnd;
        const auto it = std::lower_bound(byteToChar_.begin(), byteToChar_.end(), charOffset);
        return static_cast<std::uint16_t>(it - byteToChar_.begin());
    }
    POSSettingRecord CharRecord(const ej::UserPOSSetting& s) const {
        return {s.code, static_cast<std::uint16_t>(CharOffset(s.start)),
                s.end == kWholeSentenceEnd ? kWholeSentenceEnd
                                           : static_cast<std::uint16_t>(CharOffset(s.end))};
    }

    std::shared_ptr<const AnalysisTables> tables_;
    const ej::EJTranslationSettings coreSettings_;
    const ej::TransferOptions transferOptions_;
    const ej::JapaneseOutputSettings output_;
    ej::Dictionary_EX dictionary_;
    bool honourPriority1_ = true;
    bool honourPriority2_ = true;
    bool technical_ = false;
    LearningContext learning_{};

    TokenIdCounter newlines_;  // the line-break records the classifier adds
    CodePageStandIns standIns_;
    std::optional<StandInTokenServices> services_;
    ej::ClassifiedSentence sentence_;
    std::vector<std::uint32_t> byteToChar_{0};
    ej::UserPOSSettings posSettings_;

    std::unique_ptr<ej::EJAnalysisSession> session_;
    int lexicalResult_ = ej::kLexicalStepKnown;
    std::vector<std::pair<std::string, std::uint32_t>> notes_;
    ej::TranslatedSentence translated_;
    std::unique_ptr<ej::SessionParseState> spareParse_;
    struct {
        ej::JapaneseNodePtr tree;
        std::string japanese;
    } normal_;
    bool showNormal_ = false;  // the alternatives are showing the normal translation
};

std::unique_ptr<AlternativesGenerator> EnglishAnalysisSession::NewAlternativesGenerator() {
    return std::make_unique<ForestAlternatives>(*this);
}

}  // namespace

std::unique_ptr<EJAnalysisSession> EnglishAnalysisCore::NewSession(
    const EJAnalysisSettings& settings, const ej::Dictionary_EX& dictionary) {
    return std::make_unique<EnglishAnalysisSession>(tables_, settings, dictionary);
}
