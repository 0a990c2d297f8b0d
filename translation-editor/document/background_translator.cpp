/*
 * Translates one source text on a worker thread and keeps the result for the owner to poll. Start
 * gives a worker object its own CR LF copy of the input and hands that object to the engine, which
 * reads the source from it, writes the translation back and reports the end through Done. The
 * worker thread sleeps until Done or Cancel, then closes the object to further calls, turns the
 * result back to LF and publishes the state. A mutex guards what the engine's calls and the owner
 * share, while the state itself is kept in atomics. In copy mode no worker exists and the source
 * serves as the translation.
 */
#include "translation-editor/document/background_translator.h"

#include <utility>

#include "framework/document-model/alignment_arrays.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"
#include "platform/com/marshal.h"
#include "platform/com/safearray.h"
#include "platform/com/variant.h"
#include "translation-editor/document/pos_setting_registry.h"
#include "translation-editor/document/translation_client_proxies.h"
#include "translation-editor/document/worker_thread.h"

namespace {

void ThrowIfFailed(HRESULT hr) {
    if (FAILED(hr)) throw HResultError(hr);
}

// The first `max` characters, or one fewer when the cut would split a surrogate pair.
std::size_t CutLength(std::u16string_view text, std::size_t max) {
    // `max` has to be at least 1 for a longer text, since the character before the cut is looked
    // at. With `max` 3, two letters followed by a surrogate pair are cut to 2, because the third
    // unit is the first half of the pair.
    if (text.size() <= max) return text.size();
    char16_t last = text[max - 1];
    return (last >= 0xD800 && last <= 0xDBFF) ? max - 1 : max;
}

}  // namespace

BackgroundTranslator::BackgroundTranslator(IDispatch* engine,
                                           std::shared_ptr<BackgroundWorkHost> host)
    : engine_(engine), host_(std::move(host)) {}

BackgroundTranslator::~BackgroundTranslator() { ReleaseWorker(); }

void BackgroundTranslator::ReleaseWorker() {
    // Run waits without a time limit, so a worker dropped without Cancel could keep its thread
    // waiting for a Done that never comes. The thread's own reference keeps the object alive until
    // Run returns.
    if (worker_) worker_->Cancel();
    worker_ = nullptr;
}

void BackgroundTranslator::SetSource(std::u16string text, std::vector<POSSettingEntry> settings) {
    SetSourceText(std::move(text));
    SetPOSSettings(std::move(settings));
}

void BackgroundTranslator::SetSourceText(std::u16string text) {
    ReleaseWorker();
    source_ = std::move(text);
}

void BackgroundTranslator::SetPOSSettings(std::vector<POSSettingEntry> settings) {
    ReleaseWorker();
    settings_ = std::move(settings);
}

void BackgroundTranslator::SetCopySource(bool copySource) {
    // A worker's inputs are fixed when it is made, so a change of input ends it, here as in the
    // other setters.
    ReleaseWorker();
    copySource_ = copySource;
}

void BackgroundTranslator::SetContext(IDispatch* context) {
    ReleaseWorker();
    context_ = context;
}

void BackgroundTranslator::Start() {
    ReleaseWorker();
    if (copySource_) {
        // No worker thread will run in copy mode and the state is Finished at once, so the kick
        // comes from here.
        host_->KickIdle();
        return;
    }
    // Done before the worker is marshalled below, so that its interfaces can be called from
    // another apartment.
    RegisterTranslationClientProxies();
    // The conversion works on copies, so source_ and settings_ stay in LF form for the next Start.
    // The settings' offsets have to move with the text: in "a\nb" the b is at 2, and at 3 once the
    // CR is in.
    std::u16string source = source_;
    std::vector<POSSettingEntry> settings = settings_;
    TextOffsetAdjuster_PosSetting adjuster(settings);
    ConvertLFToCRLFInPlace(&source, &adjuster);
    auto worker =
        make_com<BackgroundTranslatingThread>(std::move(source), std::move(settings), host_);

    ComPtr<IDispatch> alerter = host_->MakeErrorAlerter();
    ComPtr<IStream> engineStream = MarshalForThread(engine_.get());
    ComPtr<IStream> alerterStream = MarshalForThread(alerter.get());
    // The worker object is marshalled too, because the engine calls back into it and may live in
    // another apartment than the new thread.
    ComPtr<IStream> workerStream = MarshalForThread(static_cast<ITranslationSource*>(worker.get()));
    ComPtr<IStream> contextStream = MarshalForThread(context_.get());

    struct Taken {
        ComPtr<IDispatch> engine, alerter, self, context;
    };
    auto taken = std::make_shared<Taken>();
    HRESULT hr = StartWorkerThread(
        host_, COINIT_MULTITHREADED,
        [&, taken]() {
            HRESULT result = UnmarshalFromStream(engineStream, &taken->engine);
            if (SUCCEEDED(result)) result = UnmarshalFromStream(alerterStream, &taken->alerter);
            if (SUCCEEDED(result)) result = UnmarshalFromStream(workerStream, &taken->self);
            if (SUCCEEDED(result)) result = UnmarshalFromStream(contextStream, &taken->context);
            return result;
        },
        [worker, taken](HRESULT result) {
            Taken interfaces = std::move(*taken);
            if (SUCCEEDED(result)) {
                worker->Run(std::move(interfaces.engine), std::move(interfaces.alerter),
                            std::move(interfaces.self), std::move(interfaces.context));
            }
        });
    // Thrown before worker_ is set, so a failed start leaves no worker behind.
    if (FAILED(hr)) throw HResultError(hr);
    worker_ = std::move(worker);
}

int BackgroundTranslator::GetState() const {
    if (copySource_) return Finished;
    if (!worker_) return NoWorker;
    return worker_->State();
}

bool BackgroundTranslator::IsPartial() const {
    return !copySource_ && worker_ && worker_->Partial();
}

std::u16string BackgroundTranslator::GetTranslation() const {
    if (copySource_) return source_;
    return worker_ ? worker_->Translation() : std::u16string();
}

SharedWordEntries BackgroundTranslator::GetSharedWordEntries() const {
    if (copySource_ || !worker_) return {};
    return worker_->Entries();
}

using Worker = BackgroundTranslator::BackgroundTranslatingThread;

Worker::BackgroundTranslatingThread(std::u16string source, std::vector<POSSettingEntry> settings,
                                    std::shared_ptr<BackgroundWorkHost> host)
    : host_(std::move(host)), source_(std::move(source)), settings_(std::move(settings)) {}

// The caller holds mutex_. The source is given out once: sourceRead_ makes each later read return
// an empty string, which ends the engine's reading.
std::u16string Worker::SourceForEngine() {
    std::size_t length = CutLength(source_, kMaxSourceChars);
    if (length < source_.size()) cut_ = true;
    sourceRead_ = true;
    return source_.substr(0, length);
}

HRESULT Worker::ReadCharacters(BSTR* data) {
    if (!data) return STG_E_INVALIDPOINTER;
    try {
        std::lock_guard lock(mutex_);
        // Both read methods share this flag, so an engine that has read by one of them gets
        // nothing from the other.
        if (sourceRead_ || closed_) return BStr(u"").copy_to(data);
        return BStr(SourceForEngine()).copy_to(data);
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT Worker::ReadSentence(BSTR* data, VARIANT* starts, VARIANT* lengths, VARIANT* names) {
    if (!data || !starts || !lengths || !names) return E_POINTER;
    try {
        VariantClear(starts);
        VariantClear(lengths);
        VariantClear(names);
        std::lock_guard lock(mutex_);
        if (sourceRead_ || closed_) return BStr(u"").copy_to(data);
        std::vector<std::uint32_t> startValues, lengthValues;
        std::vector<std::u16string> posNames;
        for (const POSSettingEntry& setting : settings_) {
            startValues.push_back(static_cast<std::uint32_t>(setting.start));
            lengthValues.push_back(static_cast<std::uint32_t>(setting.length));
            posNames.push_back(setting.posName);
        }
        // The text stays owned here until the three arrays are built, so a throw in between frees
        // it and leaves the caller's pointer untouched.
        BStr text(SourceForEngine());
        MakeUIntSafeArrayVariant(startValues.data(), startValues.size(), starts);
        MakeUIntSafeArrayVariant(lengthValues.data(), lengthValues.size(), lengths);
        MakeBstrSafeArrayVariant(posNames, names);
        *data = text.detach();
        return S_OK;
    } catch (const HResultError& e) {
        return e.Hr();
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT Worker::WriteCharacters(BSTR data) {
    try {
        std::lock_guard lock(mutex_);
        // Late output is dropped with a success code, because Run may already have converted the
        // result.
        if (closed_) return S_OK;
        translation_ += bstr_view(data);
        // Plain text comes without word ranges, so entries from an earlier WriteSentence are not
        // kept beside it.
        entries_.clear();
        return S_OK;
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT Worker::WriteSentence(VARIANT entryDictIDs, VARIANT entryDictWordLens, VARIANT sourceStarts,
                              VARIANT sourceLengths, VARIANT sourcePartsOfSpeech,
                              VARIANT sourceEntries, VARIANT targetStarts, VARIANT targetLengths,
                              VARIANT targetPartsOfSpeech, VARIANT targetEntries,
                              LONG /*inputTextConsumed*/, BSTR outputText) {
    try {
        // A unique_lock, so that the mutex can be given up before the host is called.
        std::unique_lock lock(mutex_);
        if (closed_) return S_OK;
        if (sentenceWritten_) {
            // The first sentence stays in use. The result then counts as irregular but not as
            // partial, since doneAbnormally_ is left alone.
            endedAbnormally_.store(true, std::memory_order_release);
            lock.unlock();
            host_->AddErrorLine(
                u"Translation Engine returned multiple sentences for one source sentence - "
                u"ignoring successive ones.",
                u"翻訳エンジンが、１つの原文に対して複数の訳文を出力しました。最初の訳文のみを使用"
                u"します。");
            return S_OK;
        }
        AlignmentArrays arrays{Variant(entryDictIDs),        Variant(entryDictWordLens),
                               Variant(sourceStarts),        Variant(sourceLengths),
                               Variant(sourcePartsOfSpeech), Variant(sourceEntries),
                               Variant(targetStarts),        Variant(targetLengths),
                               Variant(targetPartsOfSpeech), Variant(targetEntries)};
        // Built in a local first, so that arrays which cannot be converted leave both the
        // translation and the entries as they were.
        SharedWordEntries entries = SharedWordEntriesFromSafeArrays(arrays);
        translation_ += bstr_view(outputText);
        entries_ = std::move(entries);
        sentenceWritten_ = true;
        // Counted under the lock and reported after it, one line for each entry that has neither a
        // source nor a target range.
        std::size_t questionable = 0;
        for (const SharedWordEntry& entry : entries_)
            if (entry.sourceRanges.empty() && entry.targetRanges.empty()) ++questionable;
        lock.unlock();
        for (std::size_t i = 0; i < questionable; ++i) {
            host_->AddErrorLine(
                u"Translation Engine returned questionable dictionary source record - with no "
                u"source or translation word ranges.",
                u"翻訳エンジンが、処理できない辞書エントリを読み込みました。原語が空白か、もしくは"
                u"訳"
                u"語が不正です。");
        }
        return S_OK;
    } catch (const HResultError& e) {
        return e.Hr();
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT Worker::get_NotificationFrequency(float* seconds) {
    if (!seconds) return E_POINTER;
    *seconds = -1.0f;
    return S_OK;
}

HRESULT Worker::Done(LONG terminatedNormally) {
    std::lock_guard lock(mutex_);
    if (!terminatedNormally) {
        // A zero argument makes the result both irregular and partial. Run still keeps the text,
        // as it looks only at done_ and cancelled_.
        doneAbnormally_ = true;
        endedAbnormally_.store(true, std::memory_order_release);
    }
    done_ = true;
    doneOrCancelled_.notify_all();
    return S_OK;
}

// Only sets the flag and wakes Run; it neither stops the engine nor waits for the thread. A cancel
// during StartTranslation takes effect once that call has returned.
void Worker::Cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    doneOrCancelled_.notify_all();
}

void Worker::Run(ComPtr<IDispatch> engine, ComPtr<IDispatch> alerter, ComPtr<IDispatch> self,
                 ComPtr<IDispatch> context) {
    bool failed = true;
    try {
        if (!engine) throw HResultError(E_INVALIDARG);
        ComPtr<ITranslationEngine3> engine3;
        if (FAILED(engine->QueryInterface(IID_ITranslationEngine3, engine3.put_void())) ||
            !engine3) {
            throw HResultError(E_NOINTERFACE);
        }
        if (alerter) ThrowIfFailed(engine3->put_ErrorInterface(alerter.get()));
        ComPtr<IDispatch> request;
        // The mutex is not held here, since the engine may call the read and write methods, and
        // even Done, before this returns.
        ThrowIfFailed(engine3->StartTranslation(self.get(), self.get(), self.get(), context.get(),
                                                request.put()));
        // Declared after `request`, so the mutex is given up before the request is released, on a
        // throw as well.
        std::unique_lock lock(mutex_);
        // The condition is tested before sleeping, so a Done or Cancel that came earlier is not
        // missed.
        doneOrCancelled_.wait(lock, [this] { return done_ || cancelled_; });
        // Set under the same hold of the mutex as the conversion below, so no write can slip in
        // between and no getter sees a half-converted result.
        closed_ = true;
        if (done_ && !cancelled_) {
            TextOffsetAdjuster_DictSourceInfo targetSide(entries_, false);
            ConvertCRLFToLFInPlace(&translation_, &targetSide);
            TextOffsetAdjuster_DictSourceInfo sourceSide(entries_, true);
            // Only the entries' source offsets are wanted here. The text is a scratch copy, needed
            // because those offsets count the CR LF characters the engine was given.
            std::u16string source = source_;
            ConvertCRLFToLFInPlace(&source, &sourceSide);
            failed = false;
        }
    } catch (...) {
        failed = true;
    }
    {
        std::lock_guard lock(mutex_);
        // Needed for the paths that threw before closing above. The cancel flag is read again
        // because Cancel may have come after the mutex was given up.
        closed_ = true;
        failed = failed || cancelled_;
    }
    Finish(failed);
}

void Worker::Finish(bool failed) {
    if (failed) failed_.store(true, std::memory_order_release);
    // The release store pairs with the acquire load in State, which lets the owner poll without
    // taking the mutex.
    finished_.store(true, std::memory_order_release);
}

int Worker::State() const {
    if (failed_.load(std::memory_order_acquire)) return Failed;
    if (!finished_.load(std::memory_order_acquire)) return Running;
    if (endedAbnormally_.load(std::memory_order_acquire)) return FinishedIrregular;
    return Finished;
}

bool Worker::Partial() const {
    // A failed or running worker is never partial, whatever its flags say.
    if (State() != Finished && State() != FinishedIrregular) return false;
    std::lock_guard lock(mutex_);
    // Partial means that text is missing: the source was cut to kMaxSourceChars, or the engine
    // ended with a zero Done.
    return cut_ || doneAbnormally_;
}

std::u16string Worker::Translation() const {
    std::lock_guard lock(mutex_);
    // Empty until the worker is closed, so text that is still arriving does not show.
    return closed_ ? translation_ : std::u16string();
}

SharedWordEntries Worker::Entries() const {
    std::lock_guard lock(mutex_);
    return closed_ ? entries_ : SharedWordEntries();
}
