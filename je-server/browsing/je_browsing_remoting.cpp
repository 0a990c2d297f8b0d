/*
 * Makes the two interfaces that the Japanese-to-English dictionaries add callable across
 * processes: macros expand their member lists into remoting code, and one function registers the
 * shared interfaces first and then these two.
 */
#include "je-server/browsing/je_browsing_remoting.h"

#include <mutex>

#include "framework/dictionary_browsing_remoting.h"
#include "je-server/browsing/je_browsing_interfaces.h"
#include "platform/com/remote_interface.h"

namespace {
ZT_REMOTE_INTERFACE(IDictionaryBrowsing_JEUDEditorHelper,
                    ZT_IDictionaryBrowsing_JEUDEditorHelper_MEMBERS)
ZT_REMOTE_INTERFACE(IHalvornDictionaryLookupResultEntry,
                    ZT_IHalvornDictionaryLookupResultEntry_MEMBERS)
}  // namespace

void RegisterJEDictionaryBrowsingRemoting() {
    RegisterDictionaryBrowsingRemoting();
    static std::once_flag registered;
    // Repeated or concurrent calls register the pair a single time; the shared registration above
    // is called every time.
    std::call_once(registered, [] {
        RegisterIDictionaryBrowsing_JEUDEditorHelperRemoting();
        RegisterIHalvornDictionaryLookupResultEntryRemoting();
    });
}
