// Whether an engine object supports a named feature. Two features are told by
// the interfaces the object offers; every other name is asked through its
// IFeaturesSupported. No question ever fails: any failure answers false.
#pragma once

#include <map>
#include <string>

#include "framework/translation_engine_interfaces.h"
#include "platform/com/comptr.h"

class IFeaturesSupportedHelper {
  public:
    IFeaturesSupportedHelper() = default;
    // Takes a reference to the engine object and asks it for IFeaturesSupported.
    explicit IFeaturesSupportedHelper(IUnknown* engine);
    virtual ~IFeaturesSupportedHelper() = default;

    // Names compare exactly.
    virtual bool IsFeatureSupported(const std::u16string& featureName);
    // The name in the ANSI code page.
    bool IsFeatureSupportedA(const std::string& featureName);

  protected:
    IFeaturesSupportedHelper(const IFeaturesSupportedHelper&) = default;

  private:
    ComPtr<IUnknown> engine_;
    ComPtr<IFeaturesSupported> features_;
};

// Asks the engine once per name; false answers are kept too.
class IFeaturesSupportedHelperCache : public IFeaturesSupportedHelper {
  public:
    using IFeaturesSupportedHelper::IFeaturesSupportedHelper;
    // The copy shares the engine, not the answers.
    IFeaturesSupportedHelperCache(const IFeaturesSupportedHelperCache& other)
        : IFeaturesSupportedHelper(other) {}

    bool IsFeatureSupported(const std::u16string& featureName) override;

  private:
    std::map<std::u16string, bool> answers_;
};
