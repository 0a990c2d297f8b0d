// The sentence translator: reads one sentence of tokens, decides whether it is to be translated,
// has the analysis core translate it and emits the Japanese sentence as tokens, recording for
// every aligned word the source tokens it came from. Untranslated sentences pass unchanged.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine-server/pipeline/ej_analysis.h"
#include "engine-server/pipeline/pipeline.h"

class SentenceTokensDatabase;

// One aligned word of a translated sentence.
struct AlignmentRecord {
    std::uint16_t dictionaryId = 0;
    std::uint16_t targetPartOfSpeech = 0;
    std::uint32_t dictionaryWordLength = 0;
    std::uint32_t sourcePartOfSpeech = 0;  // for an example match, the similarity
    std::uint32_t fourth = 0;
    std::vector<Token> sourceTokens;
    std::vector<Token> targetTokens;
};

// Under the serial of each sentence's "EndOfSentence".
using AlignmentMap = std::map<std::uint32_t, std::vector<AlignmentRecord>>;

// How the translation memory matched a sentence (kind 3: found with another politeness).
struct ExampleMatch {
    int kind = 4;
    int similarity = 0;
};
using ExampleMatchMap = std::map<std::uint32_t, ExampleMatch>;

// Serial of a word's token to the note the analysis made on it (an unknown word).
using WordNoteMap = std::map<std::uint32_t, std::u16string>;

class EtoJTranslator : public Filter {
  public:
    static constexpr std::uint16_t kWordLimit = 120;
    static constexpr std::uint16_t kLongSentenceLimit = 120;
    static constexpr std::size_t kLongestWord = 80;
    // Words a clause of an over-long sentence has at least before it is cut at a comma.
    static constexpr std::uint16_t kShortestPiece = 6;
    // Words after which such a clause is cut with no comma: a longer run of words parses
    // slowly and mostly as fragments.
    static constexpr std::uint16_t kLongestPiece = 40;

    explicit EtoJTranslator(Producer* source = nullptr, TokenIdCounter* counter = nullptr,
                            TokenTextStore* store = nullptr);

    Token GetNextToken() override;

    void SetFlags(bool honourPriority1, bool honourPriority2, bool technical);
    void SetTokenDetection(bool on) { tokenDetection_ = on; }
    bool TokenDetection() const { return tokenDetection_; }
    void SetDictionaries(const DictionaryList& dictionaries,
                         std::shared_ptr<CompositeDictionaryPool> composites = nullptr) {
        dictionaries_ = dictionaries;
        composites_ = std::move(composites);
    }
    void SetCore(EJAnalysisCore* core) { core_ = core; }
    void SetAnalysisSettings(const EJAnalysisSettings& settings) { settings_ = settings; }
    const EJAnalysisSettings& AnalysisSettings() const { return settings_; }
    void SetSentenceTokensDatabase(SentenceTokensDatabase* sentences) { sentences_ = sentences; }
    void SetAlignmentMap(AlignmentMap* alignments) { alignments_ = alignments; }
    void SetNumberingPeriods(const std::set<std::uint32_t>* periods) {
        numberingPeriods_ = periods;
    }
    void SetExampleMatchMap(ExampleMatchMap* matches) { exampleMatches_ = matches; }
    void SetWordNoteMap(WordNoteMap* notes) { wordNotes_ = notes; }

    // Reads the next sentence and, when it is to be translated, analyses it into the caller's
    // session without generating; false when it was not analysed.
    bool AnalyzeNextSentence(EJAnalysisSession& session);
    // Characters of the sentences analysed so far that became "?" on the way to the core.
    std::size_t LostCharacters() const { return lostCharacters_; }

  protected:
    struct WordNote {
        std::u16string text;
        std::uint32_t offset = 0;
    };

    virtual bool Analyze(EJAnalysisSession& session, const std::vector<Token>& sentence);
    virtual bool CollectWordNotes(EJAnalysisSession& session);
    virtual void OnSentenceState(int /*state*/) {}
    virtual int ParseSentence(EJAnalysisSession& session);
    virtual void Generate(std::vector<Token>* result, std::vector<AlignmentRecord>* alignment,
                          EJAnalysisSession& session, const std::vector<Token>& sentence);
    virtual void FillQueue();
    virtual bool IsConsumedMarker(Token /*token*/, std::uint32_t /*position*/) { return false; }
    virtual bool EmitTranslation(std::vector<Token>* result,
                                 std::vector<AlignmentRecord>* alignment,
                                 EJAnalysisSession& session, const std::vector<Token>& sentence);

    void ReadSentence(std::vector<Token>* sentence, bool* translate, bool* isLong);
    // A sentence over the word limit, translated clause by clause (cut after a comma, semicolon
    // or colon, or at the limit); a piece that does not translate stays as written. False when
    // no piece translated.
    bool TranslateInPieces(std::vector<Token>* result, std::vector<AlignmentRecord>* alignment,
                           const std::vector<Token>& sentence);
    bool TranslateWithRetry(std::vector<Token>* result, std::vector<AlignmentRecord>* alignment,
                            const std::vector<Token>& sentence);
    // The stored translation of the sentence from the registered example archives, when one
    // matches exactly or closely enough.
    bool TryExampleMatch(std::vector<Token>* result, std::vector<AlignmentRecord>* alignment,
                         const std::vector<Token>& sentence);
    // The sentence's text without its leading blanks (whose length is returned in *leading),
    // each inner run of blanks made one space.
    std::u16string BuildSentenceText(const std::vector<Token>& sentence,
                                     std::size_t* leading) const;
    bool TranslateSentence(std::vector<Token>* result, std::vector<AlignmentRecord>* alignment,
                           const std::vector<Token>& sentence);
    // Turns the core's byte offsets into characters and emits the tokens, with the source's
    // characters the session held as stand-ins back in them.
    void EmitGenerated(std::vector<Token>* result, std::vector<AlignmentRecord>* alignment,
                       const std::string& japanese, std::vector<GenerationRecord> records,
                       const std::vector<Token>& sentence, const EJAnalysisSession& session);
    void EmitTokens(std::vector<Token>* result, std::vector<AlignmentRecord>* alignment,
                    const std::u16string& japanese, std::vector<GenerationRecord> records,
                    const std::vector<Token>& sentence, const EJAnalysisSession* session = nullptr);
    void RecordWordNotes(const std::vector<Token>& sentence);
    void StoreAlignment(Token last, std::vector<AlignmentRecord> alignment);
    void QueueLeadingWhitespace(const std::vector<Token>& sentence);
    std::u16string SentenceTokensText(const std::vector<Token>& sentence) const;
    std::vector<Token> SourceTokensInSpan(const std::vector<Token>& sentence, std::uint32_t start,
                                          std::uint32_t length) const;
    std::size_t TextLength(Token token) const;
    // The key under which a sentence of ASCII marks alone (no letter or digit) keeps its
    // translation for the rest of the document; empty for any other sentence.
    std::u16string MarksOnlyKey(const std::vector<Token>& sentence) const;
    // A session with the translator's flags and the previous sentence's learning context.
    std::unique_ptr<EJAnalysisSession> NewSession(const ej::Dictionary_EX& dictionary,
                                                  const EJAnalysisSettings& settings);

    std::deque<Token> queue_;
    bool honourPriority1_ = false;
    bool honourPriority2_ = false;
    bool technical_ = false;
    bool tokenDetection_ = false;
    bool overWordLimit_ = false;  // the sentence last read has more words than the limit
    std::vector<POSSettingRecord> posSettings_;
    std::vector<WordNote> notes_;
    std::size_t lostCharacters_ = 0;
    std::optional<Token> lostCountedFor_;  // the first token of the sentence counted last
    DictionaryList dictionaries_;
    std::shared_ptr<CompositeDictionaryPool> composites_;
    EJAnalysisCore* core_ = nullptr;
    EJAnalysisSettings settings_;
    LearningContext learning_{};
    // Long runs with no sentence end repeat the same few marks as one-token sentences: each
    // distinct one is analysed once per document.
    struct GeneratedSentence {
        std::u16string japanese;
        std::vector<GenerationRecord> records;
        std::vector<WordNote> notes;
    };
    std::optional<GeneratedSentence> lastGenerated_;
    std::unordered_map<std::u16string, GeneratedSentence> marksOnly_;
    SentenceTokensDatabase* sentences_ = nullptr;
    AlignmentMap* alignments_ = nullptr;
    const std::set<std::uint32_t>* numberingPeriods_ = nullptr;
    ExampleMatchMap* exampleMatches_ = nullptr;
    WordNoteMap* wordNotes_ = nullptr;
};
