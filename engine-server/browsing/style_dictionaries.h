// The opened dictionaries of a manager's translation style, fetched anew for
// each operation, and the ways the service finds one of them by name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine-server/frame/cached_preferences.h"
#include "engine-server/frame/ud_file_interfaces.h"
#include "platform/com/comptr.h"

class StyleDictionaries {
  public:
    // A style without a system dictionary is allowed; a set that cannot be
    // opened throws (the engine's exceptions, or an HRESULT).
    StyleDictionaries(IDispatch* style, IUnknown* errorInterface);

    const DictionaryList& Dictionaries() const { return prefs_->dictionaries.dictionaries; }

    // The dictionary whose style name equals the name, ASCII letter case
    // ignored, after system dictionary names are normalised; E_INVALIDARG
    // when the style has none.
    ej::Dictionary_EX Find(std::u16string_view name) const;

    // The user dictionary whose style name equals the name exactly and its
    // file object: E_INVALIDARG for a name of no user dictionary of the
    // style, E_FAIL when its file object cannot be had.
    struct UserDictionary {
        ej::Dictionary_EX dictionary;
        ComPtr<IUDFile> file;
    };
    UserDictionary FindUserDictionary(std::u16string_view name) const;

    // The style name of a dictionary number; empty when none has it.
    std::u16string NameOfNumber(std::uint16_t number) const;

  private:
    CachedTarnicPrefsRef prefs_;
};
