/*
 * Settles a feature name by one of two routes, an interface query on the engine or a call to its
 * IFeaturesSupported, with the cache putting a map in front of both. The IFeaturesSupported
 * pointer is fetched once, at construction, and used for every later question.
 */
#include "framework/features_supported_helper.h"

#include "platform/com/bstr.h"
#include "platform/win32/codepage.h"

IFeaturesSupportedHelper::IFeaturesSupportedHelper(IUnknown* engine) : engine_(engine) {
    if (engine_) features_ = engine_.As<IFeaturesSupported>();
}

bool IFeaturesSupportedHelper::IsFeatureSupported(const std::u16string& featureName) {
    try {
        if (!engine_) return false;
        // The two interface names come before the features_ check, so an engine without
        // IFeaturesSupported can still answer them with true.
        if (featureName == u"SupportAlternateSentence")
            return static_cast<bool>(engine_.As<IAlternateTranslation2>());
        if (featureName == u"SupportPOSSetting")
            return static_cast<bool>(engine_.As<IPOSSettingRegistry>());
        if (!features_) return false;
        BStr name(featureName);
        LONG supported = 0;
        return SUCCEEDED(features_->FeatureSupported(name.get(), &supported)) && supported != 0;
    } catch (...) {
        return false;
    }
}

// Goes through the virtual method, so on a cache object this form uses the stored answers as well.
bool IFeaturesSupportedHelper::IsFeatureSupportedA(const std::string& featureName) {
    return IsFeatureSupported(AnsiToWide(featureName));
}

bool IFeaturesSupportedHelperCache::IsFeatureSupported(const std::u16string& featureName) {
    if (auto found = answers_.find(featureName); found != answers_.end()) return found->second;
    // The qualified name calls the base version; without it this override would call itself
    // without end.
    const bool answer = IFeaturesSupportedHelper::IsFeatureSupported(featureName);
    answers_.emplace(featureName, answer);
    return answer;
}
