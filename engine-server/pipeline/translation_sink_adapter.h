// The end of a translation chain: pulls the translated stream, writes each sentence to the
// client's sink (with its word alignment when the sink can take it) and reports progress. What
// the two servers do differently around that (the engine lock, translation replacement rules,
// the numbers of dictionaries) are its policies.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine-server/frame/ej_translation_options.h"
#include "engine-server/pipeline/eto_j_translator.h"
#include "engine-server/pipeline/pipeline.h"
#include "framework/pre_post_translate_editor.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/com/comptr.h"

class BasicTranslator;
class CompoundTokenDatabase;
class PreEditRecord;
class ProducerFromITranslationSource;
class SentenceTokensDatabase;

// The chain end's policies; these defaults take no lock, rewrite nothing and keep the numbers
// the alignment records carry.
class SinkConsumerPolicies {
  public:
    virtual ~SinkConsumerPolicies() = default;
    // Pulls one token through pull, holding what the chain's engine needs held.
    virtual Token PullToken(const std::function<Token()>& pull) { return pull(); }
    // Translation replacement rules over a stretch of output text without markup; true when
    // they changed it into *edited.
    virtual bool HasPostEdit() const { return false; }
    virtual bool PostEditSegment(const std::u16string& /*segment*/,
                                 std::u16string* /*edited*/) const {
        return false;
    }
    // The sentence's source as the client wrote it, when rules changed it before translation.
    virtual bool UneditedSource(Token /*end*/, std::u16string* /*unedited*/) const { return false; }
    // The dictionary number and source part of speech the client is told of an aligned word.
    virtual void NumberWord(const AlignmentRecord& /*record*/, Token /*end*/,
                            std::int32_t* /*dictionaryId*/,
                            std::int32_t* /*sourcePartOfSpeech*/) const {}
};

// The English-to-Japanese chain's: each token is pulled under the engine lock with the chain
// configured, the style's post-edit rules apply, and dictionaries are numbered as the client
// knows them.
class EJSinkConsumerPolicies final : public SinkConsumerPolicies {
  public:
    EJSinkConsumerPolicies(const ChainPreferences& preferences, BasicTranslator* chain,
                           const PreEditRecord* preEdit);

    Token PullToken(const std::function<Token()>& pull) override;
    bool HasPostEdit() const override { return !postEdit_.Empty(); }
    bool PostEditSegment(const std::u16string& segment, std::u16string* edited) const override;
    bool UneditedSource(Token end, std::u16string* unedited) const override;
    void NumberWord(const AlignmentRecord& record, Token end, std::int32_t* dictionaryId,
                    std::int32_t* sourcePartOfSpeech) const override;

    void SetExampleMatchMap(const ExampleMatchMap* matches) { exampleMatches_ = matches; }
    void SetDictionaries(const DictionaryList& dictionaries) { dictionaries_ = dictionaries; }
    // The style's archives keep their numbers in the alignment the client gets.
    void SetArchives(const TBEArchiveList& archives);

  private:
    std::int32_t ExampleMatchPartOfSpeech(Token end) const;

    BasicTranslator* chain_;
    const PreEditRecord* preEdit_;
    const ExampleMatchMap* exampleMatches_ = nullptr;
    std::optional<std::map<std::uint16_t, std::int32_t>> clientIds_;
    DictionaryList dictionaries_;
    std::vector<std::uint16_t> archiveNumbers_;
    PrePostTranslateEditor postEdit_;
};

class TerminalConsumerFromITranslationSink : public TerminalConsumer {
  public:
    // The sink object answers ITranslationSink, IFancyTranslationSink or both; the progress
    // object, when given, ISimpleTranslationProgress. Policies are borrowed; null: the defaults.
    TerminalConsumerFromITranslationSink(IUnknown* sink,
                                         ProducerFromITranslationSource* sourceAdapter,
                                         IUnknown* progress, SinkConsumerPolicies* policies);

    bool ProcessNext() override;
    void Cancel() { cancel_ = true; }
    // The client's characters of source that the last report covered.
    std::uint64_t GetCharactersReported() const { return reported_; }
    // The client's characters before the text of this chain, when a text goes through in pieces.
    void SetClientOffsetBase(std::uint64_t base) { clientOffsetBase_ = base; }

    void SetAlignmentMap(const AlignmentMap* alignments) { alignments_ = alignments; }
    void SetSentenceTokensDatabase(const SentenceTokensDatabase* sentences) {
        sentences_ = sentences;
    }
    // "NoTranslate" tokens of this database are written as their parts.
    void SetNoTranslateDatabase(const CompoundTokenDatabase* compounds) {
        noTranslate_ = compounds;
    }
    // Tokens with parts in this database (substituted character references) are written as the
    // texts of their parts.
    void SetCharacterReferenceDatabase(const CompoundTokenDatabase* compounds) {
        characterReferences_ = compounds;
    }

  private:
    struct Span {
        std::uint32_t start = 0;
        std::uint32_t length = 0;
    };

    // A text with the place of each of its tokens, by serial.
    struct LaidOutText {
        std::u16string text;
        std::map<std::uint32_t, Span> spans;
    };
    struct Word;

    void WriteTrailingText(const std::vector<Token>& tokens);

    void WriteSentenceTokens(const std::vector<Token>& tokens);
    void WriteFancySentence(const std::vector<Token>& tokens);
    LaidOutText LayOutOutput(const std::vector<Token>& output) const;
    LaidOutText LayOutSource(Token end) const;
    std::vector<Word> AlignedWords(Token end, const LaidOutText& source,
                                   const LaidOutText& output) const;
    static Word WholeSentenceWord(const std::vector<Word>& aligned, std::uint32_t sourceLength,
                                  std::uint32_t targetLength, bool preEdited, bool postEdited);
    void WriteWords(const std::vector<Word>& words, std::uint32_t consumed,
                    const std::u16string& text);
    std::vector<Token> ExpandNoTranslate(const std::vector<Token>& tokens) const;
    std::u16string TextOf(Token token) const;
    bool ApplyPostEdit(const std::vector<Token>& output, std::u16string* text) const;
    // The client's length of the next sourceLength converted characters, and the client offsets
    // of the given converted offsets relative to them.
    std::uint32_t ConsumeSource(std::size_t sourceLength, std::vector<Span*> spans);
    void NoteProgress();

    ComPtr<ITranslationSink> sink_;
    ComPtr<IFancyTranslationSink> fancySink_;
    ComPtr<ISimpleTranslationProgress> progress_;
    ProducerFromITranslationSource* sourceAdapter_;
    SinkConsumerPolicies defaultPolicies_;
    SinkConsumerPolicies* policies_;
    const AlignmentMap* alignments_ = nullptr;
    const SentenceTokensDatabase* sentences_ = nullptr;
    const CompoundTokenDatabase* noTranslate_ = nullptr;
    const CompoundTokenDatabase* characterReferences_ = nullptr;
    std::uint32_t intervalMs_ = 0;
    std::uint32_t lastTick_ = 0;
    bool notifiedOnce_ = false;
    std::uint64_t convertedConsumed_ = 0;
    std::atomic<std::uint64_t> reported_{0};
    std::uint64_t clientOffsetBase_ = 0;
    std::atomic<bool> cancel_{false};
};
