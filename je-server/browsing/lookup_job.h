// A lookup in the Japanese-to-English dictionaries: a worker thread of its
// own asks the engine, wraps each record as an entry object, filters it and
// hands it to the client's callback; a call without an item always ends it.
#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

#include "engine-server/browsing/lookup_job.h"
#include "je-server/browsing/je_browsing_interfaces.h"
#include "platform/com/dispatch_table.h"

namespace je {

// Entries delivered per call batch on the engine path.
inline constexpr std::size_t kDeliveryBatch = 50;

// Starts the worker and returns at once; a thread that cannot be started
// throws HResultError(E_INVALIDARG).
void StartJELookup(LookupRequest request, IDispatch* preferences, IDispatch* callback);

// Whether the filter takes an entry of that source text and English part of speech.
bool LookupFilterAccepts(const LookupRequest& request, std::u16string_view sourceText,
                         std::u16string_view englishPOS);

// The callback of the server's own lookups: it keeps what arrives, and a
// waiter learns of the end mark.
class DictionaryBrowserLookupResultCallback final
    : public DispatchObject<DictionaryBrowserLookupResultCallback,
                            IDictionaryBrowsingLookupResultCallback> {
  public:
    DictionaryBrowserLookupResultCallback() { entries_.reserve(10000); }
    static const DispatchTable<DictionaryBrowserLookupResultCallback>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<DictionaryBrowserLookupResultCallback,
                                      IDictionaryBrowsingLookupResultCallback>();
    }
    HRESULT LookupResult(IDispatch* nextItem) override;

    // False when the end mark did not come in time.
    bool WaitForEnd(std::chrono::milliseconds timeout);
    std::vector<ComPtr<IDispatch>> Entries() const;

  private:
    mutable std::mutex lock_;
    std::condition_variable ended_;
    bool done_ = false;
    std::vector<ComPtr<IDispatch>> entries_;
};

}  // namespace je
