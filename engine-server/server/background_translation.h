// A translation that runs on a worker thread of its own: the client hands over its source, sink,
// progress and error objects, may poll or cancel, and hears of the end through Done.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "engine-server/frame/engine_module.h"
#include "engine-server/server/translation_source_pieces.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/com/dispatch_table.h"
#include "platform/com/errorinfo.h"
#include "platform/com/objidl.h"

class ITranslationErrorHelper;
class TranslationWorker;
class BackgroundTranslationJob;

// What Terminate and Progress reach of a translation while it runs.
class CancellableTranslation {
  public:
    virtual ~CancellableTranslation() = default;
    // Asks the translation to stop soon; never waits.
    virtual void Terminate() = 0;
    // The client's characters read so far.
    virtual std::uint64_t CharactersDone() const = 0;
};

// What one engine does on the worker of a started translation.
class BackgroundTranslationRun {
  public:
    enum Slot { kPreferences, kSource, kSink, kStartContext, kProgress, kError, kSlotCount };
    using Objects = IDispatch* const (&)[kSlotCount];

    virtual ~BackgroundTranslationRun() = default;
    // Translates the client's text to its end; throws what ended it. What runs is published
    // through the job (BackgroundTranslationJob::Publication) for Terminate and Progress.
    virtual void Translate(Objects objects, BackgroundTranslationJob& job) = 0;
    // Reports the exception being handled to the client; the result the translation ends with.
    virtual HRESULT ReportFailure(ITranslationErrorHelper& helper) = 0;
};

// One started translation: the client's objects on their way to the worker, the worker thread,
// and the chain while it runs. Shared by the object and its worker, so that either may go first.
class BackgroundTranslationJob {
  public:
    using Slot = BackgroundTranslationRun::Slot;
    static constexpr int kPreferences = BackgroundTranslationRun::kPreferences;
    static constexpr int kSource = BackgroundTranslationRun::kSource;
    static constexpr int kSink = BackgroundTranslationRun::kSink;
    static constexpr int kStartContext = BackgroundTranslationRun::kStartContext;
    static constexpr int kProgress = BackgroundTranslationRun::kProgress;
    static constexpr int kError = BackgroundTranslationRun::kError;
    static constexpr int kSlotCount = BackgroundTranslationRun::kSlotCount;

    // Shows a running translation to Terminate and Progress while it lives; base: the client's
    // characters before the translation's text. A job terminated before throws
    // UserCanceledException, so that no cancel is lost.
    class Publication {
      public:
        Publication(BackgroundTranslationJob& job, CancellableTranslation& running,
                    std::uint64_t base = 0);
        ~Publication();
        Publication(const Publication&) = delete;
        Publication& operator=(const Publication&) = delete;

      private:
        BackgroundTranslationJob& job_;
    };

    explicit BackgroundTranslationJob(std::unique_ptr<BackgroundTranslationRun> run);
    ~BackgroundTranslationJob();

    // Marshals the client's objects (null ones are skipped) for the worker; throws the HRESULT.
    void MarshalInterfaces(IDispatch* const (&objects)[kSlotCount]);
    void StartWorker(const std::shared_ptr<BackgroundTranslationJob>& self);
    // The same on a worker that is kept between translations.
    void StartOn(const std::shared_ptr<BackgroundTranslationJob>& self, TranslationWorker& worker);
    // Marks the job running, for a translation the caller then runs itself with RunHere.
    void BeginHere() { running_ = true; }
    // Runs the translation on the calling thread, in the multithreaded apartment, over the
    // client's objects as they are; returns when it has ended.
    void RunHere(IDispatch* const (&objects)[kSlotCount]);

    void Terminate();
    // Characters the running chain has read; false when no chain runs.
    bool Progress(int* characters);
    bool Running() const { return running_; }
    // S_OK after a translation that went through, else what it failed with.
    HRESULT Result() const { return result_; }
    // Waits for the worker; from the worker itself it only lets the thread go.
    void WaitForWorker();
    // Whether a translation runs on the calling thread (a callback of it is asking).
    static bool RunningOnThisThread();

  private:
    void ThreadMain();
    // Translates over the objects, then tells the client through Done; sets the result.
    void RunAndFinish(IDispatch* const (&objects)[kSlotCount]);
    void RunGuarded(IDispatch* const (&objects)[kSlotCount]);

    std::unique_ptr<BackgroundTranslationRun> run_;
    ComPtr<IStream> streams_[kSlotCount];
    std::thread worker_;
    // A job on a kept worker: whether ThreadMain has ended, for WaitForWorker.
    bool posted_ = false;
    std::mutex endLock_;
    std::condition_variable endChanged_;
    bool ended_ = false;         // guarded by endLock_
    std::mutex translatorLock_;  // guards translator_ against its destruction
    CancellableTranslation* translator_ = nullptr;
    std::uint64_t clientOffsetBase_ = 0;  // guarded by translatorLock_
    bool terminated_ = false;             // guarded by translatorLock_
    std::atomic<bool> running_{false};
    std::atomic<HRESULT> result_{S_OK};
};

class BackgroundTranslation final
    : public DispatchObject<BackgroundTranslation, IBackgroundTranslation2, ISupportErrorInfo> {
  public:
    using RunMaker = std::unique_ptr<BackgroundTranslationRun> (*)();
    // makeRun: the engine's work, one for each Start.
    explicit BackgroundTranslation(RunMaker makeRun) : makeRun_(makeRun) {}
    ~BackgroundTranslation() override;
    static const DispatchTable<BackgroundTranslation>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<BackgroundTranslation, IBackgroundTranslation2>();
    }

    HRESULT Terminate() override;
    HRESULT get_Progress(int* pVal) override;
    HRESULT get_Running(LONG* pVal) override;
    // A second Start while the first translation still runs is refused with E_UNEXPECTED.
    HRESULT Start(IDispatch* TranslationPreferences, IDispatch* translationSource,
                  IDispatch* translationSink, IDispatch* translationProgress,
                  IDispatch* ErrorInterface, IDispatch* startContext) override;
    // The same on the worker instead of a thread of its own.
    HRESULT StartOn(TranslationWorker& worker, IDispatch* TranslationPreferences,
                    IDispatch* translationSource, IDispatch* translationSink,
                    IDispatch* translationProgress, IDispatch* ErrorInterface,
                    IDispatch* startContext);
    // The same on the calling thread, which is in the multithreaded apartment; returns when the
    // translation has ended.
    HRESULT RunHere(IDispatch* TranslationPreferences, IDispatch* translationSource,
                    IDispatch* translationSink, IDispatch* translationProgress,
                    IDispatch* ErrorInterface, IDispatch* startContext);
    HRESULT get_TranslationContextResult(IDispatch** resultContext) override;

    HRESULT InterfaceSupportsErrorInfo(REFIID riid) override;

    // The outcome of the last translation once it has ended (S_OK before any).
    HRESULT Result() const;

  private:
    std::shared_ptr<BackgroundTranslationJob> CurrentJob() const;
    enum class Where { OwnThread, Worker, Here };
    // worker: only for Where::Worker.
    HRESULT StartJob(Where where, TranslationWorker* worker, IDispatch* TranslationPreferences,
                     IDispatch* translationSource, IDispatch* translationSink,
                     IDispatch* translationProgress, IDispatch* ErrorInterface,
                     IDispatch* startContext);

    ModuleLockHolder moduleLock_{EngineModuleLock()};
    RunMaker makeRun_;
    mutable std::mutex lock_;
    std::shared_ptr<BackgroundTranslationJob> job_;
};
