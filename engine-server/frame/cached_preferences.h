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
#include "framework/translation_engine_interfaces.h"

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

inline constexpr IID IID_ICachedTarnicPrefs = EngineFamilyIID(0x2C);

// How the engine asks a preference object of its own process for the parsed
// form. The value handed out is a handle of CachedTarnicPrefsHandles, not an
// address: it means something only inside this process, and only while the
// form lives (until the style's next change at the latest).
struct ICachedTarnicPrefs : IUnknown {
    static constexpr const IID& iid = IID_ICachedTarnicPrefs;
    virtual HRESULT GetCachedTarnicPrefs(IUnknown* ErrorInterface, int* pTarnicPrefs,
                                         LONG allowNoSD) = 0;

  protected:
    ~ICachedTarnicPrefs() = default;
};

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
