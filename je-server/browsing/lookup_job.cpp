/*
 * Runs one dictionary lookup on a detached thread and reports it to a client's callback.
 * StartJELookup hands the request to a worker, which joins the multithreaded apartment, asks the
 * callback for its result interface and then searches by one of two paths. Both paths turn records
 * into entry objects through the same filter and deliver them with the engine lock released. The
 * worker's fields are used by its own thread once it runs, whereas the collecting callback at the
 * end is shared between threads and guards its state with a mutex.
 */
#include "je-server/browsing/lookup_job.h"

#include <system_error>
#include <thread>

#include "Tarnic/Utils/ascii_case.h"
#include "engine-server/frame/engine_module.h"
#include "framework/translation_preferences_ref.h"
#include "je-server/browsing/je_vocabulary.h"
#include "je-server/browsing/lookup_result_entries.h"
#include "je-server/engine/halvorn_engine_wrapper.h"
#include "platform/com/apartment.h"

namespace je {

namespace {

using Callback = IDictionaryBrowsingLookupResultCallback;

class LookupWorker {
  public:
    LookupWorker(LookupRequest request, IDispatch* preferences, IDispatch* callback)
        : request_(std::move(request)), preferences_(preferences), callback_(callback) {}

    void Run() {
        // S_FALSE also passes SUCCEEDED, and it too must be balanced by CoUninitialize.
        const bool joined = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED));
        if (joined && callback_) {
            callback_->QueryInterface(IID_IDictionaryBrowsingLookupResultCallback,
                                      result_.put_void());
            if (result_) Search();
        }
        // The interface pointers are released here because the destructor runs only after
        // CoUninitialize, when this thread may have left the apartment.
        pending_.clear();
        result_.reset();
        callback_.reset();
        preferences_.reset();
        if (joined) CoUninitialize();
    }

  private:
    void Search() {
        try {
            if (request_.lookupMode == u"AllEntries" || request_.lookupMode == u"StartsWith")
                ListingPath();
            else
                EnginePath();
        } catch (...) {
            // A failed search still ends with the end mark, so that a client
            // waiting for it is not left to its time-out.
        }
        // Entries still waiting after an exception are dropped, so nothing but the end mark
        // follows.
        pending_.clear();
        try {
            result_->LookupResult(nullptr);
        } catch (...) {
        }
    }

    void EnginePath() {
        std::vector<DictionaryLookupResult> records;
        {
            // The inner block ends the engine access before the first delivery.
            EngineAccess access(preferences_.get());
            records = access.LookupEntries(request_.text, request_.lookupMode);
        }
        for (const DictionaryLookupResult& record : records) {
            Take(record);
            // The count is of accepted entries, not of records read: 120 accepted ones go out as
            // 50, 50 and 20.
            if (pending_.size() >= kDeliveryBatch && !Deliver()) return;
        }
        Deliver();
    }

    // The records of each user dictionary are read under the engine lock and
    // delivered after it is released, so that a callback may call back into
    // the engine (an entry count, an edit) without waiting on this lookup.
    void ListingPath() {
        TranslationPreferencesRef preferences(preferences_.get());
        for (const std::u16string& name : preferences.GetDictionaryList()) {
            if (!preferences.IsUserDictionaryName(name)) continue;
            std::vector<DictionaryLookupResult> records;
            {
                EngineAccess access(preferences_.get());
                HalvornEngineWrapper& wrapper = access.Wrapper();
                // The continue also leaves the block, so the engine access is given up before the
                // next dictionary.
                if (!wrapper.BeginEntryEnumeration(name)) continue;
                try {
                    for (;;) {
                        DictionaryLookupResult record = wrapper.ReadNextEnumeratedEntry(name);
                        // A record without a dictionary name marks the end of the enumeration.
                        if (record.dictionary.empty()) break;
                        records.push_back(std::move(record));
                    }
                } catch (...) {
                    // The enumeration is closed on failure too, while the engine is still held;
                    // the rethrow then ends the whole listing in Search.
                    wrapper.EndEntryEnumeration(name);
                    throw;
                }
                wrapper.EndEntryEnumeration(name);
            }
            for (const DictionaryLookupResult& record : records) {
                // compare clips to the headword's length, so a headword shorter than the text is
                // unequal and is skipped.
                if (request_.lookupMode == u"StartsWith" &&
                    record.headword.compare(0, request_.text.size(), request_.text) != 0)
                    continue;
                Take(record);
                if (!Deliver()) return;
            }
        }
    }

    void Take(const DictionaryLookupResult& record) {
        try {
            const std::u16string english = JapaneseToEnglishPOS(record.partOfSpeech);
            if (!LookupFilterAccepts(request_, record.headword, english)) return;
            const bool user = TranslationPreferencesRef(preferences_.get())
                                  .IsUserDictionaryName(record.dictionary);
            pending_.push_back(user ? CreateUDEntry(record) : CreateSingleEntry(record));
        } catch (...) {
            // this entry only is lost
        }
    }

    // False once the client asked to stop.
    bool Deliver() {
        std::vector<ComPtr<IDispatch>> batch = std::move(pending_);
        pending_.clear();
        for (ComPtr<IDispatch>& entry : batch) {
            const HRESULT hr = result_->LookupResult(entry.get());
            entry.reset();
            // Any answer but S_OK stops the lookup, success codes such as S_FALSE included; the
            // rest of the batch is released undelivered.
            if (hr != S_OK) {
                stopped_ = true;
                return false;
            }
        }
        return !stopped_;
    }

    // Declared first and so destroyed last, after the interface pointers below.
    ModuleLockHolder moduleLock_{EngineModuleLock()};
    LookupRequest request_;
    ComPtr<IDispatch> preferences_;
    ComPtr<IDispatch> callback_;
    ComPtr<Callback> result_;
    std::vector<ComPtr<IDispatch>> pending_;
    bool stopped_ = false;
};

}  // namespace

// The part of speech is tested first and applies in every mode. AllEntries then ignores both the
// text and lookupOn, while the other modes need lookupOn to be SourceText.
bool LookupFilterAccepts(const LookupRequest& request, std::u16string_view source,
                         std::u16string_view englishPOS) {
    const std::u16string_view text = request.text;
    if (request.lookupPOS != u"AnyPOS" && englishPOS != request.lookupPOS) return false;
    if (request.lookupMode == u"AllEntries") return true;
    if (request.lookupOn != u"SourceText") return false;
    if (request.lookupMode == u"StartsWith")
        return source.size() >= text.size() &&
               EqualIgnoringAsciiCase(source.substr(0, text.size()), text);
    if (request.lookupMode == u"EndsWith") {
        // The last occurrence must end the source: for 東京都 and 京都 it is at 1, and 1 + 2 equals the
        // size 3. Unlike the neighbouring modes, this one respects ASCII case.
        const std::size_t last = source.rfind(text);
        return source.size() >= text.size() && last != std::u16string_view::npos &&
               last + text.size() == source.size();
    }
    if (request.lookupMode == u"ExactMatch")
        return source.size() == text.size() && EqualIgnoringAsciiCase(source, text);
    // A rough match is left to the engine's own judgement; an unknown mode accepts nothing.
    return request.lookupMode == u"RoughMatch";
}

void StartJELookup(LookupRequest request, IDispatch* preferences, IDispatch* callback) {
    auto worker = std::make_unique<LookupWorker>(std::move(request), preferences, callback);
    try {
        // The thread owns the worker through the lambda, so the worker lives until Run returns and
        // nobody has to join.
        std::thread([worker = std::move(worker)] { worker->Run(); }).detach();
    } catch (const std::system_error&) {
        throw HResultError(E_INVALIDARG);
    }
}

HRESULT DictionaryBrowserLookupResultCallback::LookupResult(IDispatch* nextItem) {
    std::lock_guard hold(lock_);
    if (nextItem) {
        try {
            // A failure to store is returned as an error, which the worker takes as a request to
            // stop.
            entries_.emplace_back(nextItem);
        } catch (...) {
            return E_OUTOFMEMORY;
        }
    } else {
        done_ = true;
        ended_.notify_all();
    }
    return S_OK;
}

bool DictionaryBrowserLookupResultCallback::WaitForEnd(std::chrono::milliseconds timeout) {
    std::unique_lock hold(lock_);
    // The predicate covers an end mark that came before the wait as well as spurious wake-ups.
    return ended_.wait_for(hold, timeout, [&] { return done_; });
}

std::vector<ComPtr<IDispatch>> DictionaryBrowserLookupResultCallback::Entries() const {
    std::lock_guard hold(lock_);
    return entries_;
}

}  // namespace je
