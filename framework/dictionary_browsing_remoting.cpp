/*
 * Makes the interfaces of the dictionary browsing service usable across processes. One macro list
 * is expanded twice: first to define the remoting of each interface from its ZT_..._MEMBERS list,
 * then to call the matching Register function. An interface added to the list needs such a member
 * list too.
 */
#include "framework/dictionary_browsing_remoting.h"

#include <mutex>

#include "framework/dictionary_browsing_interfaces.h"
#include "framework/translation_engine_remoting.h"
#include "platform/com/remote_interface.h"

// Every interface of the service, for the declarations and the registration.
#define ZT_BROWSING_INTERFACES(X)                \
    X(IDictionaryBrowsing)                       \
    X(IDictionaryBrowsing_Lookup)                \
    X(IDictionaryBrowsing_EntryDetailsView)      \
    X(IDictionaryBrowsing_DictionaryInfo)        \
    X(IDictionaryBrowsing_UDEditing)             \
    X(IDictionaryBrowsing_ExportImport)          \
    X(IDictionaryBrowsing_ExportEntry)           \
    X(IDictionaryBrowsing_Learning)              \
    X(IDictionaryBrowsing_InflectionHelper)      \
    X(IDictionaryBrowsing_DictionaryWatcher)     \
    X(IDictionaryBrowsing_EJUDEditorHelper)      \
    X(IDictionaryBrowsingSchema)                 \
    X(IDictionaryBrowsingLookupResultCallback)   \
    X(IDictionaryChangeWatcher)                  \
    X(IDictionaryLookupResultEntry)              \
    X(IDictionaryLookupResultEntry_LearningData) \
    X(IDictionaryLookupResultEntry_UDEntry)      \
    X(IDictionaryLookupResultEntry_UDEntry_EJ)

namespace {
#define ZT_REMOTING(Itf) ZT_REMOTE_INTERFACE(Itf, ZT_##Itf##_MEMBERS)
ZT_BROWSING_INTERFACES(ZT_REMOTING)
#undef ZT_REMOTING
}  // namespace

void RegisterDictionaryBrowsingRemoting() {
    // The service hands out preferences and takes error reports and progress.
    RegisterTranslationEngineRemoting();
    // Guards only the browsing list; the engine's registration above runs on every call.
    static std::once_flag registered;
    // Concurrent first callers wait here until the whole list is done. If a registration throws,
    // the flag stays unset and a later call starts the list again.
    std::call_once(registered, [] {
#define ZT_REGISTER(Itf) Register##Itf##Remoting();
        ZT_BROWSING_INTERFACES(ZT_REGISTER)
#undef ZT_REGISTER
    });
}
