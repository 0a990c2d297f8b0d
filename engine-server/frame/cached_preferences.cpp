/*
 * Builds the parsed form of a translation style and gives such forms integer handles. The build
 * runs in one direction: dictionaries are loaded first, then shared with the settings, then the
 * options are parsed into those settings. The handle table holds weak pointers only, so it never
 * keeps a form alive; whoever called the build must hold the form. One mutex guards both the table
 * and the counter.
 */
#include "engine-server/frame/cached_preferences.h"

CachedTarnicPrefsRef BuildCachedTarnicPrefs(const PreferenceMap& preferences,
                                            const DictionarySetSources& sources) {
    auto form = std::make_shared<CachedTarnicPrefs>();
    form->allowNoSD = sources.allowNoSD;
    form->html = PreferenceFlag(PreferenceText(preferences, u"HTML"));
    form->sgml = PreferenceFlag(PreferenceText(preferences, u"SGML"));
    if (form->html) {
        form->htmlBaseURL = PreferenceText(preferences, u"HTMLBaseURL");
        form->htmlLinkPrefix = PreferenceText(preferences, u"HTMLLinkPrefix");
    }
    form->dictionaries = LoadDictionaries(preferences, sources);
    form->settings.dictionaries = form->dictionaries.dictionaries;
    // Needs the dictionaries assigned just above; built earlier, the pool would get an empty set.
    form->settings.composites =
        std::make_shared<CompositeDictionaryPool>(form->settings.dictionaries);
    form->settings.archives = form->dictionaries.archives;
    ParseTranslationOptions(preferences, sources.folders, form->settings);
    form->sgmlPublicDocTypeID = PreferenceText(preferences, u"SGMLPublicDocTypeID");
    return form;
}

std::mutex& CachedTarnicPrefsHandles::Lock() {
    static std::mutex lock;
    return lock;
}

std::map<int, std::weak_ptr<const CachedTarnicPrefs>>& CachedTarnicPrefsHandles::Table() {
    static std::map<int, std::weak_ptr<const CachedTarnicPrefs>> table;
    return table;
}

int CachedTarnicPrefsHandles::Add(const CachedTarnicPrefsRef& form) {
    static int next = 0;
    std::lock_guard lock(Lock());
    auto& table = Table();
    // Forms that are gone give their handles up.
    std::erase_if(table, [](const auto& entry) { return entry.second.expired(); });
    // Handles run from 1 to 0x7FFFFFFF, so 0 is never handed out. After 0x7FFFFFFF comes 1, or 2
    // if 1 still belongs to a living form.
    do {
        next = next == 0x7FFFFFFF ? 1 : next + 1;
    } while (table.contains(next));
    table.emplace(next, form);
    return next;
}

CachedTarnicPrefsRef CachedTarnicPrefsHandles::Find(int handle) {
    std::lock_guard lock(Lock());
    auto found = Table().find(handle);
    // Locking the weak pointer either yields an owning reference or null, so a form cannot vanish
    // between the check and its use.
    return found == Table().end() ? nullptr : found->second.lock();
}
