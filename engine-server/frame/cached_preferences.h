// The parsed engine form of a translation style: its opened dictionaries, its
// translation settings and its markup settings. The form is immutable once
// built and shared by counted reference, so a change of the style on one
// thread never frees a form another thread is translating with.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine-server/frame/dictionary_set.h"
#include "engine-server/frame/translation_settings.h"

struct CachedTarnicPrefs {
    DictionarySet dictionaries;
    bool allowNoSD = false;
    bool html = false;
    bool sgml = false;
    std::u16string htmlBaseURL;     // empty unless html
    std::u16string htmlLinkPrefix;  // empty unless html
    TranslationSettings settings;   // with the set's dictionaries and archives
    std::u16string sgmlPublicDocTypeID;
};

using CachedTarnicPrefsRef = std::shared_ptr<const CachedTarnicPrefs>;

// Opens the style's dictionaries and parses its options; the style's problems
// are thrown as the engine's exceptions.
CachedTarnicPrefsRef BuildCachedTarnicPrefs(const PreferenceMap& preferences,
                                            const DictionarySetSources& sources);

// Process-local handles of parsed forms, for interfaces that carry a 32-bit
// value: a handle finds its form only while the form still lives.
class CachedTarnicPrefsHandles {
  public:
    static int Add(const CachedTarnicPrefsRef& form);
    // Null once the form is gone or for a handle never handed out.
    static CachedTarnicPrefsRef Find(int handle);

  private:
    static std::mutex& Lock();
    static std::map<int, std::weak_ptr<const CachedTarnicPrefs>>& Table();
};
