// The export of every undefined word of a document: the engine is asked for the first undefined
// word of a piece of source text, one engine call on a short-lived worker thread at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/translation_engine_interfaces.h"
#include "platform/com/comptr.h"
#include "platform/com/dispatch_table.h"
#include "platform/win32/unique_handle.h"
#include "translation-editor/document/background_work_host.h"

// The text the engine reads: LF made CR LF, zero characters never handed out.
class UndefinedWordScanText {
  public:
    static constexpr std::size_t kPieceChars = 1023;

    explicit UndefinedWordScanText(std::u16string_view lfText);
    // The next piece from the read position; empty at the end.
    std::u16string NextPiece();
    // An offset counted in the characters handed out, as an offset of the LF text.
    std::uint32_t MapEngineOffset(std::uint32_t k) const;
    // The number of characters the engine can be handed.
    std::size_t EngineLength() const { return engineLength_; }

  private:
    std::u16string crlf_;
    std::size_t lfLength_;
    std::size_t engineLength_ = 0;
    std::size_t readPosition_ = 0;
};

class ScanForUndefinedWordsThread final
    : public DispatchObject<ScanForUndefinedWordsThread, ITranslationSource> {
  public:
    static const DispatchTable<ScanForUndefinedWordsThread>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<ScanForUndefinedWordsThread, ITranslationSource>();
    }

    explicit ScanForUndefinedWordsThread(std::u16string_view lfText) : text_(lfText) {}

    HRESULT ReadCharacters(BSTR* data) override;

    // The worker's side: one engine call; the result is published before Finished is set.
    void Scan(IUnknown* engine);
    void Fail() { Publish(false); }
    HANDLE FinishedEvent() const { return finished_.get(); }
    bool IsFinished() const { return finishedFlag_.load(std::memory_order_acquire); }
    bool Succeeded() const { return success_; }
    std::uint32_t WordOffset() const { return wordOffset_; }
    std::uint32_t WordLength() const { return wordLength_; }
    const UndefinedWordScanText& Text() const { return text_; }

  private:
    void Publish(bool success);

    UndefinedWordScanText text_;
    bool success_ = false;
    std::uint32_t wordOffset_ = 0, wordLength_ = 0;
    std::atomic<bool> finishedFlag_{false};
    win32::UniqueHandle finished_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};
