// The engine's factory translation style.
#pragma once

#include <string>
#include <utility>
#include <vector>

using PreferencePair = std::pair<std::u16string, std::u16string>;

// Every default name and value in the order they are set: the installation's
// default dictionaries, the built-in system dictionary, the list's empty end
// marker, then one value per translation option.
std::vector<PreferencePair> DefaultPreferenceValues(
    const std::vector<std::u16string>& defaultDictionaryList);

struct IDispatch;

// Fills a preferences object with the factory style; throws E_NOINTERFACE for
// an object that is no preferences object and the HRESULT of a failing write,
// leaving what was written before.
void BuildDefaultPreferences(IDispatch* preferences,
                             const std::vector<std::u16string>& defaultDictionaryList);
