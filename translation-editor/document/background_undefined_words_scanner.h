// Finds the undefined words of one sentence at a time on a worker thread, while the document
// shows all undefined words; the document's idle steps store what it found.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/document-model/shared_word_entry.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/com/comptr.h"
#include "platform/com/dispatch_table.h"
#include "translation-editor/document/background_work_host.h"

class BackgroundUndefWordsScanner {
  public:
    static constexpr std::size_t kPieceChars = 2000;

    // 2: finished without a sentence; 3: finished with one.
    enum State { NoWorker = 0, Running = 1, FinishedLast = 2, FinishedSentence = 3, Failed = 4 };
    using Results = std::map<int, std::vector<WordRange>>;

    class BackgroundScanningUndefWordsThread;

    BackgroundUndefWordsScanner(IDispatch* engine, std::shared_ptr<BackgroundWorkHost> host);
    ~BackgroundUndefWordsScanner();
    BackgroundUndefWordsScanner(const BackgroundUndefWordsScanner&) = delete;
    BackgroundUndefWordsScanner& operator=(const BackgroundUndefWordsScanner&) = delete;

    int GetSentenceIndex() const { return sentenceIndex_; }
    // Keeps what the worker found for the sentence before.
    void SetSentence(int index, std::u16string text);
    // Throws HResultError when the worker cannot be handed the engine.
    void Start();
    int GetState() const;
    Results GetResults() const { return results_; }
    void ClearResults() { results_.clear(); }

  private:
    void TakeWorkerWords();

    ComPtr<IDispatch> engine_;
    std::shared_ptr<BackgroundWorkHost> host_;
    int sentenceIndex_ = -1;
    std::u16string sentenceText_;
    Results results_;
    ComPtr<BackgroundScanningUndefWordsThread> worker_;
};

// The engine's source of one sentence; lives in the worker thread's own apartment.
class BackgroundUndefWordsScanner::BackgroundScanningUndefWordsThread final
    : public DispatchObject<BackgroundScanningUndefWordsThread, ITranslationSource> {
  public:
    static const DispatchTable<BackgroundScanningUndefWordsThread>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<BackgroundScanningUndefWordsThread, ITranslationSource>();
    }

    BackgroundScanningUndefWordsThread(std::u16string text,
                                       std::shared_ptr<BackgroundWorkHost> host)
        : host_(std::move(host)), text_(std::move(text)) {}

    HRESULT ReadCharacters(BSTR* data) override;

    // The worker thread's side.
    void Scan(IUnknown* engine);
    void Fail(HRESULT hr);

    bool Finished() const { return finished_.load(std::memory_order_acquire); }
    bool FailedScan() const { return failed_.load(std::memory_order_acquire); }
    // Only after Finished.
    std::vector<WordRange> Words() const;

  private:
    const std::shared_ptr<BackgroundWorkHost> host_;
    const std::u16string text_;
    std::size_t position_ = 0;
    mutable std::mutex mutex_;
    std::vector<WordRange> words_;
    std::atomic<bool> finished_{false}, failed_{false};
};
