// The in-memory source, sink and progress objects behind the engine's synchronous translation:
// the source hands out one string, the sink collects what is written, and the progress object
// wakes the waiting caller when the worker is done.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "framework/translation_engine_interfaces.h"
#include "platform/com/dispatch_table.h"

class MemoryTranslationSource final
    : public DispatchObject<MemoryTranslationSource, ITranslationSource> {
  public:
    explicit MemoryTranslationSource(std::u16string text) : text_(std::move(text)) {}
    static const DispatchTable<MemoryTranslationSource>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<MemoryTranslationSource, ITranslationSource>();
    }

    // The whole text on the first read, then empty strings (the end).
    HRESULT ReadCharacters(BSTR* data) override;

  private:
    std::mutex lock_;
    std::u16string text_;
};

class MemoryTranslationSink final : public DispatchObject<MemoryTranslationSink, ITranslationSink> {
  public:
    static const DispatchTable<MemoryTranslationSink>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<MemoryTranslationSink, ITranslationSink>();
    }

    HRESULT WriteCharacters(BSTR data) override;
    std::u16string Text() const;

  private:
    mutable std::mutex lock_;
    std::u16string text_;
};

// Whether a worker has said it is done, and how it ended; waited on by the caller.
class CompletionSignal {
  public:
    void Set(bool succeeded);
    // Blocks until Set was called; its success flag.
    bool Wait();
    // Whether Set was called within the time.
    bool WaitFor(std::chrono::milliseconds time);

  private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool done_ = false;
    bool succeeded_ = false;
};

class TranslationEngineProgress final
    : public DispatchObject<TranslationEngineProgress, ISimpleTranslationProgress> {
  public:
    // The signal is not owned; a null one makes Done fail with E_INVALIDARG.
    explicit TranslationEngineProgress(CompletionSignal* signal) : signal_(signal) {}
    static const DispatchTable<TranslationEngineProgress>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<TranslationEngineProgress, ISimpleTranslationProgress>();
    }

    HRESULT get_NotificationFrequency(float* pVal) override;
    HRESULT NoteBytesProcessed(LONG nCharacters) override;
    HRESULT Done(LONG terminatedNormally) override;

  private:
    CompletionSignal* signal_;
};
