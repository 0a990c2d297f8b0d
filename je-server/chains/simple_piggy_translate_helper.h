// Plain text translated one sentence at a time: each step reads the next
// Japanese sentence, translates it through the engine and hands the English
// text with its word alignment on.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/document-model/shared_word_entry.h"
#include "framework/translation_engine_interfaces.h"
#include "je-server/chains/sentence_lexer.h"
#include "platform/com/comptr.h"

class SimplePiggyTranslateHelper {
  public:
    SimplePiggyTranslateHelper(IUnknown* source, IUnknown* preferences, IUnknown* errorObject);
    virtual ~SimplePiggyTranslateHelper();
    SimplePiggyTranslateHelper(const SimplePiggyTranslateHelper&) = delete;
    SimplePiggyTranslateHelper& operator=(const SimplePiggyTranslateHelper&) = delete;

    // Translates and emits the next sentence; false at the end of the source.
    bool Step();
    // One sentence through the engine, with one blank after a translation that ends in
    // something else; nothing is emitted.
    void TranslateSentence(std::u16string_view sentence, std::u16string& translation,
                           SharedWordEntries& wordEntries);
    void TranslateAndEmit(std::u16string_view sentence);
    // For a chain that writes the result itself: words of no dictionary are marked 30003.
    void TranslateForChain(std::u16string_view sentence, std::u16string& translation,
                           SharedWordEntries& wordEntries);
    // The engine's further translations of the sentence, at most maxAlternates - 1.
    void EmitAlternatives(std::u16string_view sentence, unsigned maxAlternates);

    std::uint64_t CharactersConsumed() const { return reader_.CharactersConsumed(); }

  protected:
    virtual void AfterSentence(std::u16string_view /*sentence*/) {}
    virtual void EmitSentence(const SharedWordEntries& wordEntries, std::size_t consumedLength,
                              const std::u16string& translation) = 0;
    IUnknown* Preferences() const { return preferences_.get(); }

  private:
    SentenceLexer reader_;
    ComPtr<IUnknown> source_;
    ComPtr<IUnknown> preferences_;
    ComPtr<IUnknown> errorObject_;
    std::unique_ptr<SentenceLexer::InputCharStream> stream_;
};

class SimplePiggyTranslateHelperWithProgress : public SimplePiggyTranslateHelper {
  public:
    // Practically never, unless the progress object asks for notes.
    static constexpr std::uint32_t kDefaultNoteIntervalMs = 0xFFFFFF;

    SimplePiggyTranslateHelperWithProgress(IUnknown* source, IUnknown* progress,
                                           IUnknown* preferences, IUnknown* errorObject);

    std::uint32_t NoteIntervalMs() const { return noteIntervalMs_; }

  protected:
    // Notes the characters consumed when the interval has passed.
    void EmitSentence(const SharedWordEntries& wordEntries, std::size_t consumedLength,
                      const std::u16string& translation) override;

  private:
    ComPtr<ISimpleTranslationProgress> progress_;
    std::uint32_t noteIntervalMs_ = kDefaultNoteIntervalMs;
    std::chrono::steady_clock::time_point lastNote_;
};

class SimplePiggyTranslateHelperWithProgressAndNormalSink
    : public SimplePiggyTranslateHelperWithProgress {
  public:
    // A null sink throws E_INVALIDARG.
    SimplePiggyTranslateHelperWithProgressAndNormalSink(IUnknown* source, IUnknown* sink,
                                                        IUnknown* progress, IUnknown* preferences,
                                                        IUnknown* errorObject);

  protected:
    // To IFancyTranslationSink with the alignment, else as plain text to ITranslationSink.
    void EmitSentence(const SharedWordEntries& wordEntries, std::size_t consumedLength,
                      const std::u16string& translation) override;

  private:
    ComPtr<IUnknown> sink_;
};
