// Translates one sentence of the document on a worker thread; the document polls the state from
// its idle step and merges the result.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/document-model/native_newlines.h"
#include "framework/document-model/shared_word_entry.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/com/comptr.h"
#include "platform/com/dispatch_table.h"
#include "translation-editor/document/background_work_host.h"

class BackgroundTranslator {
  public:
    // Longest source handed to the engine in one request.
    static constexpr std::size_t kMaxSourceChars = 32000;

    enum State { NoWorker = 0, Running = 1, Finished = 2, FinishedIrregular = 3, Failed = 4 };

    class BackgroundTranslatingThread;

    BackgroundTranslator(IDispatch* engine, std::shared_ptr<BackgroundWorkHost> host);
    BackgroundTranslator(const BackgroundTranslator&) = delete;
    BackgroundTranslator& operator=(const BackgroundTranslator&) = delete;
    ~BackgroundTranslator();

    void SetSource(std::u16string text, std::vector<POSSettingEntry> settings);
    void SetSourceText(std::u16string text);
    void SetPOSSettings(std::vector<POSSettingEntry> settings);
    void SetCopySource(bool copySource);
    void SetContext(IDispatch* context);

    // Throws HResultError when the worker cannot be handed its interfaces.
    void Start();
    // Ends a running translation; its result is dropped.
    void Stop() { ReleaseWorker(); }

    int GetState() const;
    // True once finished when the engine saw only the start of the source or ended abnormally:
    // the sentence still needs a machine translation.
    bool IsPartial() const;
    std::u16string GetTranslation() const;
    SharedWordEntries GetSharedWordEntries() const;
    std::u16string GetSource() const { return source_; }

    int SentenceIndex = -1;

  private:
    void ReleaseWorker();

    ComPtr<IDispatch> engine_;
    std::shared_ptr<BackgroundWorkHost> host_;
    std::u16string source_;
    std::vector<POSSettingEntry> settings_;
    bool copySource_ = false;
    ComPtr<IDispatch> context_;
    ComPtr<BackgroundTranslatingThread> worker_;
};

// Serves the engine as source, sink and progress object; lives in the user-interface apartment.
class BackgroundTranslator::BackgroundTranslatingThread final
    : public DispatchObject<BackgroundTranslatingThread, ITranslationSource,
                            IPOSSettingTranslationSource, ITranslationSink, IFancyTranslationSink,
                            ISimpleTranslationProgress> {
  public:
    static const DispatchTable<BackgroundTranslatingThread>& DispatchTableOf(REFIID iid) {
        return DescribedDispatchTableOf<BackgroundTranslatingThread, ITranslationSource,
                                        IPOSSettingTranslationSource, ITranslationSink,
                                        IFancyTranslationSink, ISimpleTranslationProgress>(iid);
    }

    BackgroundTranslatingThread(std::u16string source, std::vector<POSSettingEntry> settings,
                                std::shared_ptr<BackgroundWorkHost> host);

    HRESULT ReadCharacters(BSTR* data) override;
    HRESULT ReadSentence(BSTR* data, VARIANT* starts, VARIANT* lengths, VARIANT* names) override;
    HRESULT WriteCharacters(BSTR data) override;
    HRESULT WriteSentence(VARIANT entryDictIDs, VARIANT entryDictWordLens, VARIANT sourceStarts,
                          VARIANT sourceLengths, VARIANT sourcePartsOfSpeech, VARIANT sourceEntries,
                          VARIANT targetStarts, VARIANT targetLengths, VARIANT targetPartsOfSpeech,
                          VARIANT targetEntries, LONG inputTextConsumed, BSTR outputText) override;
    HRESULT get_NotificationFrequency(float* seconds) override;
    HRESULT NoteBytesProcessed(LONG) override { return S_OK; }
    HRESULT Done(LONG terminatedNormally) override;

    // The worker thread's side.
    void Run(ComPtr<IDispatch> engine, ComPtr<IDispatch> alerter, ComPtr<IDispatch> self,
             ComPtr<IDispatch> context);
    void Cancel();

    int State() const;
    bool Partial() const;
    std::u16string Translation() const;
    SharedWordEntries Entries() const;

  private:
    std::u16string SourceForEngine();  // under mutex_
    void Finish(bool failed);

    const std::shared_ptr<BackgroundWorkHost> host_;
    mutable std::mutex mutex_;
    std::condition_variable doneOrCancelled_;
    bool done_ = false, cancelled_ = false, closed_ = false;
    bool sourceRead_ = false, sentenceWritten_ = false, cut_ = false, doneAbnormally_ = false;
    std::u16string source_;  // CR LF
    std::vector<POSSettingEntry> settings_;
    std::u16string translation_;
    SharedWordEntries entries_;
    std::atomic<bool> finished_{false}, endedAbnormally_{false}, failed_{false};
};
