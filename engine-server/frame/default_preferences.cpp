#include "engine-server/frame/default_preferences.h"

#include "engine-server/frame/dictionary_kinds.h"
#include "framework/preference_names.h"
#include "framework/translation_preferences_ref.h"
#include "platform/com/dispatch.h"
#include "platform/com/hresult_error.h"

namespace {

struct Option {
    const char16_t* name;
    const char16_t* value;
};

constexpr Option kDefaultOptions[] = {
    {u"TranslationSpeed", u"Balanced"},
    {u"UseLearning", u"0"},
    {u"HTML", u"0"},
    {u"SGML", u"0"},
    {u"ShowArts", u"0"},
    {u"Politeness", u"Desu"},
    {u"AutoSelectAuxVerbCan", u"1"},
    {u"AutoSelectAuxVerbCould", u"1"},
    {u"AutoSelectAuxVerbMay", u"1"},
    {u"AutoSelectAuxVerbMight", u"1"},
    {u"AutoSelectAuxVerbMust", u"1"},
    {u"AutoSelectAuxVerbWill", u"1"},
    {u"AutoSelectAuxVerbWould", u"1"},
    {u"AutoSelectAuxVerbShall", u"1"},
    {u"AutoSelectAuxVerbShould", u"1"},
    {u"TransParenAtEnd", u"0"},
    {u"ShortenRepeatedLetters", u"0"},
    {u"TransDialog", u"0"},
    {u"InputTextDomainType", u"Technical"},
    {u"LearningStrength", u"Strong"},
    {u"AutomaticallyAdjustLearningValuesBasedOnUserActions", u"1"},
    {u"TheyTransType", u"Any"},
    {u"DigitTranslation", u"Unchanged"},
    {u"TranslationOfYou", u"Remove"},
    {u"ShowGLOMs", u"0"},
    {u"ProperNouns", u"Japanese"},
    {u"HonorPriority", u"1"},
    {u"UseFuzzy", u"0"},
    {u"AllowFuzzyMatchOfAnyFormality", u"0"},
    {u"FuzzyStrength", u"Closest"},
    {u"HandleInputEMailPrefixes", u"1"},
    {u"tech0", u"1"},
    {u"tech1", u"1"},
    {u"tech2", u"1"},
    {u"tech3", u"1"},
    {u"tech4", u"1"},
    {u"tech5", u"1"},
    {u"tech6", u"1"},
    {u"tech7", u"1"},
    {u"tech8", u"1"},
    {u"tech9", u"1"},
    {u"UseCurrentNewsDictionary", u"0"},
};

}  // namespace

std::vector<PreferencePair> DefaultPreferenceValues(
    const std::vector<std::u16string>& defaultDictionaryList) {
    std::vector<PreferencePair> values;
    std::size_t index = 0;
    for (const std::u16string& dictionary : defaultDictionaryList)
        values.emplace_back(IndexedPreferenceName(kDictionaryListPrefix, index++), dictionary);
    values.emplace_back(IndexedPreferenceName(kDictionaryListPrefix, index++),
                        MakeBuiltinDictionaryURL(BuiltinSystemDictionaryFileName));
    values.emplace_back(IndexedPreferenceName(kDictionaryListPrefix, index), u"");
    for (const Option& option : kDefaultOptions) values.emplace_back(option.name, option.value);
    return values;
}

void BuildDefaultPreferences(IDispatch* preferences,
                             const std::vector<std::u16string>& defaultDictionaryList) {
    TranslationPreferencesRef ref(preferences);
    if (!ref.Preferences()) throw HResultError(E_NOINTERFACE);
    for (const auto& [name, value] : DefaultPreferenceValues(defaultDictionaryList))
        ref.SetPreference(name, value);
}
