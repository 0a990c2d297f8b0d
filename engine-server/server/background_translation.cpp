/*
 * Runs a translation on a thread of its own, on a given worker or on the calling thread, while
 * other threads may stop it, ask for progress or wait for it. StartJob creates the job; for
 * another thread the client's interfaces are marshalled into streams that ThreadMain opens there.
 * Both paths continue in RunAndFinish, which stores the result and then calls Done. While a
 * translation runs, a Publication makes it reachable for Terminate and Progress under
 * translatorLock_. lock_ guards the current job, which is handed out as a shared_ptr so that it
 * outlives its replacement.
 */
#include "engine-server/server/background_translation.h"

#include "engine-server/frame/engine_exceptions.h"
#include "engine-server/frame/translation_error_helper.h"
#include "engine-server/server/translation_worker.h"
#include "platform/com/apartment.h"
#include "platform/com/hresult_error.h"
#include "platform/com/marshal.h"

namespace {

// The worker's COM apartment, left on every way out.
class ApartmentScope {
  public:
    ApartmentScope() : hr_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}
    ~ApartmentScope() {
        // S_FALSE, for a thread already in this apartment, counts as success and has to be
        // balanced too. On a thread of another apartment kind CoInitializeEx fails, and
        // CoUninitialize must then be left out, or it would undo the caller's own initialization.
        if (SUCCEEDED(hr_)) CoUninitialize();
    }

  private:
    HRESULT hr_;
};

// Translations running on this thread, one inside the other's callback.
thread_local int translationsOnThread = 0;

class TranslationOnThread {
  public:
    TranslationOnThread() { ++translationsOnThread; }
    ~TranslationOnThread() { --translationsOnThread; }
    // A copy would count down without having counted up.
    TranslationOnThread(const TranslationOnThread&) = delete;
    TranslationOnThread& operator=(const TranslationOnThread&) = delete;
};

void CallDone(IDispatch* progress, bool succeeded) {
    if (!progress) return;
    ComPtr<ISimpleTranslationProgress> simple;
    // Progress is optional: a null object or one without this interface simply gets no Done.
    if (FAILED(progress->QueryInterface(IID_ISimpleTranslationProgress, simple.put_void()))) return;
    simple->Done(succeeded ? 1 : 0);  // a failing Done changes nothing here
}

}  // namespace

// ---- BackgroundTranslationJob

BackgroundTranslationJob::BackgroundTranslationJob(std::unique_ptr<BackgroundTranslationRun> run)
    : run_(std::move(run)) {}

BackgroundTranslationJob::~BackgroundTranslationJob() {
    // Destroying a joinable std::thread ends the process. Joining is no choice here, because the
    // worker itself may drop the last reference and so run this destructor.
    if (worker_.joinable()) worker_.detach();
}

void BackgroundTranslationJob::MarshalInterfaces(IDispatch* const (&objects)[kSlotCount]) {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        // A missing object leaves its stream null, and ThreadMain then leaves the same slot null.
        if (!objects[slot]) continue;
        HRESULT hr = CoMarshalInterThreadInterfaceInStream(IID_IDispatch, objects[slot],
                                                           streams_[slot].put());
        if (FAILED(hr)) throw HResultError(hr);
    }
}

void BackgroundTranslationJob::StartWorker(const std::shared_ptr<BackgroundTranslationJob>& self) {
    // Set before the thread exists, so that a caller sees the job running at once and the worker's
    // final false is not overwritten. The lambda holds a shared_ptr, keeping the job alive until
    // the worker is done.
    running_ = true;
    try {
        worker_ = std::thread([self] { self->ThreadMain(); });
    } catch (...) {
        running_ = false;
        throw HResultError(E_INVALIDARG);
    }
}

void BackgroundTranslationJob::StartOn(const std::shared_ptr<BackgroundTranslationJob>& self,
                                       TranslationWorker& worker) {
    running_ = true;
    // Tells WaitForWorker to wait for ended_, since a shared worker's thread cannot be joined for
    // one job.
    posted_ = true;
    try {
        worker.Post([self] {
            self->ThreadMain();
            std::lock_guard lock(self->endLock_);
            self->ended_ = true;
            self->endChanged_.notify_all();
        });
    } catch (...) {
        running_ = false;
        posted_ = false;
        throw HResultError(E_INVALIDARG);
    }
}

void BackgroundTranslationJob::ThreadMain() {
    // Declared before the interface pointers, so it is destroyed after them; they must be released
    // while the apartment still exists.
    ApartmentScope apartment;
    ComPtr<IDispatch> objects[kSlotCount];
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (!streams_[slot]) continue;
        // The stream is detached because CoGetInterfaceAndReleaseStream releases it even when it
        // fails; keeping it would release it twice.
        HRESULT hr = CoGetInterfaceAndReleaseStream(streams_[slot].detach(), IID_IDispatch,
                                                    objects[slot].put_void());
        if (FAILED(hr)) {
            result_ = hr;
            CallDone(objects[kProgress].get(), false);
            for (ComPtr<IDispatch>& object : objects) object.reset();
            running_ = false;
            return;
        }
    }
    // The initializers are matched by position, so their order must follow the slot numbers, as
    // the list in StartJob does.
    IDispatch* const given[kSlotCount] = {objects[kPreferences].get(), objects[kSource].get(),
                                          objects[kSink].get(),        objects[kStartContext].get(),
                                          objects[kProgress].get(),    objects[kError].get()};
    RunAndFinish(given);
    // The client's objects are released before running_ turns false, so whoever sees the job
    // stopped knows that it no longer holds them.
    for (ComPtr<IDispatch>& object : objects) object.reset();
    running_ = false;
}

void BackgroundTranslationJob::RunHere(IDispatch* const (&objects)[kSlotCount]) {
    ApartmentScope apartment;
    RunAndFinish(objects);
    running_ = false;
}

// No exception from the run leaves this method; it becomes result_, which is set before Done so
// that the client can read it there. running_ is still true during Done, so starting this object
// again from that callback gives E_UNEXPECTED.
void BackgroundTranslationJob::RunAndFinish(IDispatch* const (&objects)[kSlotCount]) {
    bool succeeded = false;
    try {
        if (!objects[kPreferences] || !objects[kSource] || !objects[kSink])
            throw HResultError(E_INVALIDARG);
        RunGuarded(objects);
        succeeded = true;
    } catch (const HResultError& e) {
        result_ = e.Hr() == ReportedFailure ? E_FAIL : e.Hr();
    } catch (...) {
        result_ = E_FAIL;
    }
    // The client hears of a failure through Done as well as through its error callback.
    CallDone(objects[kProgress], succeeded);
}

bool BackgroundTranslationJob::RunningOnThisThread() { return translationsOnThread > 0; }

void BackgroundTranslationJob::RunGuarded(IDispatch* const (&objects)[kSlotCount]) {
    // Counts the translation and its error report, but not the later Done, as the counter drops on
    // leaving this method.
    const TranslationOnThread onThread;
    try {
        run_->Translate(objects, *this);
    } catch (...) {
        ITranslationErrorHelper helper(objects[kError]);
        // Reported inside the catch block, where the current exception is still available. The
        // code that comes back becomes the job's result.
        throw HResultError(run_->ReportFailure(helper));
    }
}

BackgroundTranslationJob::Publication::Publication(BackgroundTranslationJob& job,
                                                   CancellableTranslation& running,
                                                   std::uint64_t base)
    : job_(job) {
    // Testing terminated_ and publishing under one lock leaves no gap: an earlier Terminate stops
    // the run here, a later one finds translator_. When this throws, nothing has been published
    // and the destructor does not run.
    std::lock_guard lock(job_.translatorLock_);
    if (job_.terminated_) throw UserCanceledException();
    job_.translator_ = &running;
    job_.clientOffsetBase_ = base;
}

BackgroundTranslationJob::Publication::~Publication() {
    // Taking the lock waits for a Terminate or Progress in progress, so neither can use the
    // translation after it is gone.
    std::lock_guard lock(job_.translatorLock_);
    job_.translator_ = nullptr;
}

void BackgroundTranslationJob::Terminate() {
    std::lock_guard lock(translatorLock_);
    // The flag stays set for the life of the job, so it also stops a translation that is published
    // later.
    terminated_ = true;
    if (translator_) translator_->Terminate();
}

bool BackgroundTranslationJob::Progress(int* characters) {
    std::lock_guard lock(translatorLock_);
    // False both before the first publication and after the last; get_Progress answers
    // E_INVALIDARG then.
    if (!translator_) return false;
    *characters = static_cast<int>(clientOffsetBase_ + translator_->CharactersDone());
    return true;
}

void BackgroundTranslationJob::WaitForWorker() {
    if (posted_) {
        // The predicate covers a job that ended before this call, whose notification has already
        // passed.
        std::unique_lock lock(endLock_);
        endChanged_.wait(lock, [this] { return ended_; });
        return;
    }
    if (!worker_.joinable()) return;
    // The client may let go of the object from a callback on the worker, and a thread cannot join
    // itself.
    if (worker_.get_id() == std::this_thread::get_id())
        worker_.detach();  // the worker holds the job itself until it ends
    else
        worker_.join();
}

// ---- BackgroundTranslation

BackgroundTranslation::~BackgroundTranslation() {
    if (!job_) return;
    // Terminate comes first, otherwise the wait would last for the whole remaining translation.
    job_->Terminate();
    job_->WaitForWorker();
}

std::shared_ptr<BackgroundTranslationJob> BackgroundTranslation::CurrentJob() const {
    std::lock_guard lock(lock_);
    return job_;
}

HRESULT BackgroundTranslation::Terminate() {
    if (auto job = CurrentJob()) job->Terminate();
    return S_OK;
}

HRESULT BackgroundTranslation::get_Progress(int* pVal) {
    if (!pVal) return E_POINTER;
    auto job = CurrentJob();
    // -1 means that no job was ever started, unlike a job that has nothing running.
    if (!job) {
        *pVal = -1;
        return S_OK;
    }
    return job->Progress(pVal) ? S_OK : E_INVALIDARG;
}

HRESULT BackgroundTranslation::get_Running(LONG* pVal) {
    if (!pVal) return E_POINTER;
    auto job = CurrentJob();
    *pVal = job && job->Running() ? 1 : 0;
    return S_OK;
}

HRESULT BackgroundTranslation::Start(IDispatch* TranslationPreferences,
                                     IDispatch* translationSource, IDispatch* translationSink,
                                     IDispatch* translationProgress, IDispatch* ErrorInterface,
                                     IDispatch* startContext) {
    return StartJob(Where::OwnThread, nullptr, TranslationPreferences, translationSource,
                    translationSink, translationProgress, ErrorInterface, startContext);
}

HRESULT BackgroundTranslation::StartOn(TranslationWorker& worker, IDispatch* TranslationPreferences,
                                       IDispatch* translationSource, IDispatch* translationSink,
                                       IDispatch* translationProgress, IDispatch* ErrorInterface,
                                       IDispatch* startContext) {
    return StartJob(Where::Worker, &worker, TranslationPreferences, translationSource,
                    translationSink, translationProgress, ErrorInterface, startContext);
}

HRESULT BackgroundTranslation::RunHere(IDispatch* TranslationPreferences,
                                       IDispatch* translationSource, IDispatch* translationSink,
                                       IDispatch* translationProgress, IDispatch* ErrorInterface,
                                       IDispatch* startContext) {
    return StartJob(Where::Here, nullptr, TranslationPreferences, translationSource,
                    translationSink, translationProgress, ErrorInterface, startContext);
}

HRESULT BackgroundTranslation::StartJob(Where where, TranslationWorker* worker,
                                        IDispatch* TranslationPreferences,
                                        IDispatch* translationSource, IDispatch* translationSink,
                                        IDispatch* translationProgress, IDispatch* ErrorInterface,
                                        IDispatch* startContext) {
    IDispatch* const objects[BackgroundTranslationJob::kSlotCount] = {
        TranslationPreferences, translationSource,   translationSink,
        startContext,           translationProgress, ErrorInterface};
    if (!objects[BackgroundTranslationJob::kPreferences] ||
        !objects[BackgroundTranslationJob::kSource] || !objects[BackgroundTranslationJob::kSink])
        return E_INVALIDARG;
    std::shared_ptr<BackgroundTranslationJob> here;
    try {
        // Held through the start, so two callers cannot both find the object idle.
        std::lock_guard lock(lock_);
        // A second job while one runs would leave the first one's worker behind.
        if (job_ && job_->Running()) return E_UNEXPECTED;
        // running_ turns false a little before the worker ends, so the old worker is waited for
        // before its job is replaced.
        if (job_) job_->WaitForWorker();
        auto job = std::make_shared<BackgroundTranslationJob>(makeRun_());
        switch (where) {
            case Where::Here:
                // Nothing to marshal: the objects stay on this thread.
                job->BeginHere();
                here = job;
                break;
            case Where::Worker:
                job->MarshalInterfaces(objects);
                job->StartOn(job, *worker);
                break;
            case Where::OwnThread:
                job->MarshalInterfaces(objects);
                job->StartWorker(job);
                break;
        }
        // Stored after a successful start; if starting fails, the former job and its result
        // remain.
        job_ = std::move(job);
    } catch (const HResultError& e) {
        return e.Hr();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
    // Outside the lock, so that Terminate and Progress reach the translation while it runs.
    if (here) here->RunHere(objects);
    // This reports that the job was started. Even for RunHere, where the translation is already
    // over, its failure is found through Result.
    return S_OK;
}

HRESULT BackgroundTranslation::get_TranslationContextResult(IDispatch** resultContext) {
    if (!resultContext) return E_POINTER;
    *resultContext = nullptr;
    // A null context with S_OK: the caller gets nothing to resume from and must test the pointer.
    return S_OK;
}

HRESULT BackgroundTranslation::InterfaceSupportsErrorInfo(REFIID riid) {
    return IsEqualIID(riid, IID_IBackgroundTranslation2) ? S_OK : S_FALSE;
}

HRESULT BackgroundTranslation::Result() const {
    auto job = CurrentJob();
    // Before the first start there is no failure to report, hence S_OK.
    return job ? job->Result() : S_OK;
}
