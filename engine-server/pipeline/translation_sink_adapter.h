// The end of a translation chain: pulls the translated stream under the engine lock, writes each
// sentence to the client's sink (with its word alignment when the sink can take it) and reports
// progress.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine-server/frame/ej_translation_options.h"
#include "engine-server/pipeline/eto_j_translator.h"
#include "engine-server/pipeline/pipeline.h"
#include "engine-server/pipeline/pre_post_translate_editor.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/com/comptr.h"

class BasicTranslator;
class CompoundTokenDatabase;
class PreEditRecord;
class ProducerFromITranslationSource;
class SentenceTokensDatabase;

class TerminalConsumerFromITranslationSink : public TerminalConsumer {
  public:
    // The sink object answers ITranslationSink, IFancyTranslationSink or both; the progress
    // object, when given, ISimpleTranslationProgress.
    TerminalConsumerFromITranslationSink(const ChainPreferences& preferences, IUnknown* sink,
                                         ProducerFromITranslationSource* sourceAdapter,
                                         IUnknown* progress, BasicTranslator* chain,
                                         const PreEditRecord* preEdit);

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
    void SetExampleMatchMap(const ExampleMatchMap* matches) { exampleMatches_ = matches; }
    // "NoTranslate" tokens of this database are written as their parts.
    void SetNoTranslateDatabase(const CompoundTokenDatabase* compounds) {
        noTranslate_ = compounds;
    }
    // Tokens with parts in this database (substituted character references) are written as the
    // texts of their parts.
    void SetCharacterReferenceDatabase(const CompoundTokenDatabase* compounds) {
        characterReferences_ = compounds;
    }
    void SetDictionaries(const DictionaryList& dictionaries) { dictionaries_ = dictionaries; }
    // The style's archives keep their numbers in the alignment the client gets.
    void SetArchives(const TBEArchiveList& archives);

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
    std::int32_t ExampleMatchPartOfSpeech(Token end) const;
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
    BasicTranslator* chain_;
    const PreEditRecord* preEdit_;
    const AlignmentMap* alignments_ = nullptr;
    const SentenceTokensDatabase* sentences_ = nullptr;
    const ExampleMatchMap* exampleMatches_ = nullptr;
    const CompoundTokenDatabase* noTranslate_ = nullptr;
    const CompoundTokenDatabase* characterReferences_ = nullptr;
    DictionaryList dictionaries_;
    std::vector<std::uint16_t> archiveNumbers_;
    PrePostTranslateEditor postEdit_;
    std::uint32_t intervalMs_ = 0;
    std::uint32_t lastTick_ = 0;
    bool notifiedOnce_ = false;
    std::uint64_t convertedConsumed_ = 0;
    std::atomic<std::uint64_t> reported_{0};
    std::uint64_t clientOffsetBase_ = 0;
    std::atomic<bool> cancel_{false};
};
