// The first stage of a translation chain: reads the client's text through its
// ITranslationSource (or, one sentence per read, IPOSSettingTranslationSource), converts line
// ends, and makes one "Word" token per character. Keeps what is needed to count offsets in the
// characters the client actually sent.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine-server/pipeline/pipeline.h"
#include "framework/document-model/native_newlines.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/com/comptr.h"

// A client's part-of-speech setting on a span of the current buffer.
struct POSSettingSpan {
    std::ptrdiff_t start = 0;
    std::ptrdiff_t length = 0;
    std::u16string partOfSpeech;
};

class ProducerFromITranslationSource : public Producer, protected TextOffsetAdjuster {
  public:
    // The object should answer ITranslationSource and may answer IPOSSettingTranslationSource.
    explicit ProducerFromITranslationSource(IUnknown* source, TokenIdCounter* counter = nullptr);

    Token GetNextToken() override;

    void SetStripEMailPrefixes(bool on) { stripEMailPrefixes_ = on; }
    void SetSentencePerRead(bool on) { sentencePerRead_ = on; }
    // From another thread: the next fill throws UserCanceledException.
    void Cancel() { cancel_ = true; }
    // Characters turned into tokens so far, after line-end conversion.
    std::uint64_t GetCharactersProduced() const { return produced_; }
    // The client's offset of a position in the converted text (a CR LF counts two there).
    std::uint64_t ClientOffset(std::uint64_t convertedOffset) const;
    // The line end the client's text uses (the first one seen; LF until one is seen).
    std::u16string_view ClientLineEnd() const { return clientLineEnd_; }
    bool AnswersPOSSettings() const { return static_cast<bool>(posSource_); }

  protected:
    virtual void BeforeCharacter(std::size_t /*index*/) {}
    virtual void StripEMailPrefixes(std::u16string& buffer);
    void Adjust(std::ptrdiff_t position, std::ptrdiff_t delta, bool flag) override;

    void QueueToken(Token token) { pending_.push_back(token); }

    std::vector<POSSettingSpan> posSettings_;  // longest first

  private:
    void Fill();
    void ReadBuffer(std::u16string* raw);
    void NoteClientLineEnd(std::u16string_view raw);

    ComPtr<IUnknown> object_;
    ComPtr<ITranslationSource> source_;
    ComPtr<IPOSSettingTranslationSource> posSource_;
    std::u16string buffer_;
    std::size_t index_ = 0;
    std::uint64_t produced_ = 0;
    std::uint64_t bufferStart_ = 0;       // converted offset of the buffer's first character
    std::vector<std::uint64_t> dropped_;  // converted offsets where a client CR was dropped
    std::deque<Token> pending_;
    std::atomic<bool> cancel_{false};
    bool stripEMailPrefixes_ = false;
    bool sentencePerRead_ = false;
    bool ended_ = false;
    bool pendingCR_ = false;
    bool atLineStart_ = true;
    std::u16string clientLineEnd_ = u"\n";
    bool lineEndSeen_ = false;
};

// Adds the client's selection regions, bracketed by "StartSelectionRegion" and
// "EndSelectionRegion" tokens, and the part-of-speech settings' marker tokens.
class EJProducerFromITranslationSource : public ProducerFromITranslationSource {
  public:
    using ProducerFromITranslationSource::ProducerFromITranslationSource;

    // (start, end) in the client's characters of the buffer.
    void SetSelections(std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>> selections);

  protected:
    void BeforeCharacter(std::size_t index) override;
    void Adjust(std::ptrdiff_t position, std::ptrdiff_t delta, bool flag) override;

  private:
    std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>> selections_;  // longest first
};
