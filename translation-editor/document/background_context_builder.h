// Builds the engine's translation context from the text before a sentence, on a worker thread,
// while the document waits serving its apartment.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "framework/translation_engine_interfaces.h"
#include "platform/com/comptr.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/objidl.h"
#include "translation-editor/document/background_work_host.h"

class BackgroundContextBuilder {
  public:
    static constexpr std::size_t kPieceChars = 200;

    enum State { NoWorker = 0, Running = 1, Built = 2, Failed = 3 };

    class BackgroundContextBuilderThread;

    BackgroundContextBuilder(IDispatch* engine, std::shared_ptr<BackgroundWorkHost> host);
    BackgroundContextBuilder(const BackgroundContextBuilder&) = delete;
    BackgroundContextBuilder& operator=(const BackgroundContextBuilder&) = delete;
    ~BackgroundContextBuilder();

    void SetText(std::u16string text, IDispatch* initialContext);
    // Throws HResultError when the worker cannot be handed its interfaces.
    void Start();
    int GetState() const;
    // Serves this apartment's calls until the worker thread ends (true) or Stop is called or
    // the time passes (false).
    bool WaitPumpingMessages(DWORD milliseconds = INFINITE);
    // Ends a wait in progress; the worker's result is dropped.
    void Stop();
    // The built context, the same on every call; null when nothing was built.
    ComPtr<IDispatch> GetContext();

    int SentenceIndex = -1;

  private:
    void ReleaseWorker();

    ComPtr<IDispatch> engine_;
    std::shared_ptr<BackgroundWorkHost> host_;
    std::u16string text_;
    ComPtr<IDispatch> initialContext_;
    ComPtr<BackgroundContextBuilderThread> worker_;
};

// The engine's source of the preceding text; lives in the worker thread's own apartment.
class BackgroundContextBuilder::BackgroundContextBuilderThread final
    : public DispatchObject<BackgroundContextBuilderThread, ITranslationSource> {
  public:
    static const DispatchTable<BackgroundContextBuilderThread>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<BackgroundContextBuilderThread, ITranslationSource>();
    }

    BackgroundContextBuilderThread(std::u16string crlfText,
                                   std::shared_ptr<BackgroundWorkHost> host);
    ~BackgroundContextBuilderThread() override;

    HRESULT ReadCharacters(BSTR* data) override;

    // The worker thread's side.
    void Build(IDispatch* engine, IDispatch* initialContext);
    void Fail(HRESULT hr);
    void Ended();

    int State() const;
    ComPtr<IDispatch> Context();
    HANDLE EndedEvent() const { return ended_; }
    HANDLE StopEvent() const { return stop_; }

  private:
    void Publish(bool failed);

    const std::shared_ptr<BackgroundWorkHost> host_;
    const std::u16string text_;  // CR LF
    std::size_t readPosition_ = 0;
    HANDLE ended_, stop_;
    ComPtr<IStream> resultStream_;
    ComPtr<IDispatch> result_;
    std::atomic<bool> finished_{false}, failed_{false};
};
