// Asks the engine on a worker thread where the sentences of a piece of document text end, so
// that the document can re-cut sentences while the user works.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/translation_engine_interfaces.h"
#include "platform/com/comptr.h"
#include "platform/com/dispatch_table.h"
#include "platform/win32/unique_handle.h"
#include "translation-editor/document/background_work_host.h"

class BackgroundScanner {
  public:
    static constexpr std::size_t kPieceChars = 2000;
    static constexpr UINT kBudgetMilliseconds = 1000;

    // 2: ends available; 3: no end before the text's end, more text needed.
    enum State { NoWorker = 0, Running = 1, EndsFound = 2, NeedsMoreText = 3, Failed = 4 };

    class BackgroundScanningThread;

    BackgroundScanner(IDispatch* engine, std::shared_ptr<BackgroundWorkHost> host);
    BackgroundScanner(const BackgroundScanner&) = delete;
    BackgroundScanner& operator=(const BackgroundScanner&) = delete;
    ~BackgroundScanner();

    void SetText(std::u16string text, bool moreFollows);
    std::u16string GetText() const { return text_; }
    // Throws HResultError when the worker cannot be handed its interfaces.
    void Start();
    int GetState() const;
    // Serves this apartment's calls until the scan has finished or the time has passed; true
    // when no scan runs any more.
    bool WaitWhileRunning(DWORD milliseconds) const;
    // The lengths of the sentences found, in LF characters.
    std::vector<std::uint32_t> GetSentenceEnds() const;

    int SentenceIndex = -1;
    int SentenceCount = 1;

  private:
    ComPtr<IDispatch> engine_;
    std::shared_ptr<BackgroundWorkHost> host_;
    std::u16string text_;
    bool moreFollows_ = false;
    ComPtr<BackgroundScanningThread> worker_;
};

// The engine's source for one scan; lives in the worker thread's own apartment.
class BackgroundScanner::BackgroundScanningThread final
    : public DispatchObject<BackgroundScanningThread, ITranslationSource> {
  public:
    static const DispatchTable<BackgroundScanningThread>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<BackgroundScanningThread, ITranslationSource>();
    }

    BackgroundScanningThread(std::u16string crlfText, bool moreFollows,
                             std::shared_ptr<BackgroundWorkHost> host)
        : host_(std::move(host)), text_(std::move(crlfText)), moreFollows_(moreFollows) {}

    HRESULT ReadCharacters(BSTR* data) override;

    // The worker thread's side.
    void Scan(IUnknown* engine, IDispatch* alerter);
    void Fail(HRESULT hr);

    int State() const;
    std::vector<std::uint32_t> Ends() const;
    // Signalled once the result is published.
    HANDLE FinishedEvent() const { return finishedEvent_.get(); }

  private:
    void ScanOrThrow(IUnknown* engine, IDispatch* alerter);
    void Publish(bool failed);

    const std::shared_ptr<BackgroundWorkHost> host_;
    const std::u16string text_;  // CR LF
    const bool moreFollows_;
    std::size_t readPosition_ = 0;
    bool allRead_ = false;
    std::vector<std::uint32_t> ends_;
    std::atomic<bool> finished_{false}, failed_{false};
    win32::UniqueHandle finishedEvent_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};
