// What an engine operation holds for its length to read a translation style:
// the style's preference object (or a copy of it made in this process) and
// the client's error log, through which the style's parsed form is asked for.
#pragma once

#include <string>
#include <string_view>

#include "engine-server/frame/cached_preferences.h"
#include "framework/dictionary_name_id_mapping.h"
#include "platform/com/comptr.h"

class CachedTarnicPrefsGetter {
  public:
    // A preference object of this process is used itself, so every operation
    // on it shares its parsed form. Any other (one of a client process, or
    // one that cannot tell) is copied into a new object of this process now;
    // later changes to it are not seen. A copy that cannot be made throws its
    // HRESULT (E_NOINTERFACE for an object that is no preference object).
    CachedTarnicPrefsGetter(IUnknown* preferences, IUnknown* errorInterface, bool allowNoSD);

    // The parsed form, built when the style has none; a failed build has
    // been reported to the error log and is thrown as ReportedFailure. Asked
    // for once: a getter serves one request, which sees one form throughout.
    CachedTarnicPrefsRef Get() const;
    TranslationSettings GetTranslationSettings() const;
    // Between the ids the style's dictionaries carry in the engine (the parsed form's name/ID
    // table) and their places in the style's dictionary list, which are the ids clients know.
    DictionaryNameIDMappingWithPrefsObj GetDictionaries() const;
    bool IsHTML() const;
    bool IsSGML() const;
    std::u16string GetHTMLBaseURL() const;
    // The file URL of the style's SGML document type in the user's SGML
    // catalog; empty when the catalog does not list it.
    std::u16string GetSGMLDTDURL() const;

    // These read the preference object itself, not the parsed form.
    // False for HTML and SGML input; otherwise unset or empty counts as true.
    bool HandleInputEMailPrefixes() const;
    // The full path of the condition file when the style uses it, else empty.
    std::u16string GetPreEditFilePath() const;
    std::u16string GetPostEditFilePath() const;

    IDispatch* Preferences() const { return preferences_.get(); }

  private:
    std::u16string Preference(std::u16string_view name) const;
    std::u16string ConditionFilePath(std::u16string_view useName,
                                     std::u16string_view fileName) const;

    ComPtr<IDispatch> preferences_;
    ComPtr<IUnknown> errorInterface_;
    bool allowNoSD_;
    mutable CachedTarnicPrefsRef form_;
};
