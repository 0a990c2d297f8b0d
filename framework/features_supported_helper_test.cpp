/*
 * Drives the helper and its cache against two fake engines, one that counts the questions it gets
 * and one that offers only IPOSSettingRegistry. The counter separates answers the engine was asked
 * for from those found by an interface query or in the map. Its expected totals therefore depend
 * on all calls made earlier in the same test.
 */
#include "framework/features_supported_helper.h"

#include <gtest/gtest.h>

#include "platform/com/comobject.h"
#include "platform/com/no_dispatch_object.h"

namespace {

// Answers "Yes" and fails for "Broken"; counts the questions.
class FeatureEngine : public NoDispatchObject<IFeaturesSupported> {
  public:
    int questions = 0;
    HRESULT FeatureSupported(BSTR featureName, LONG* supported) override {
        ++questions;
        const std::u16string name(featureName, SysStringLen(featureName));
        // Returns without writing to supported, so the false answer has to come from the failed
        // HRESULT or the caller's own starting value.
        if (name == u"Broken") return E_FAIL;
        *supported = name == u"Yes" ? 1 : 0;
        return S_OK;
    }
};

class PosEngine : public NoDispatchObject<IPOSSettingRegistry> {
  public:
    // The methods can fail because the helper never calls them; offering the interface is enough
    // for a true answer.
    HRESULT GetSettablePOSNames(VARIANT*) override { return E_NOTIMPL; }
    HRESULT AdjustPOSes(BSTR, VARIANT*, VARIANT*, VARIANT*) override { return E_NOTIMPL; }
};

}  // namespace

TEST(FeaturesSupportedHelper, InterfacesAnswerTwoNamesAndTheEngineTheRest) {
    auto engine = make_com<FeatureEngine>();
    IFeaturesSupportedHelper helper(engine.get());
    EXPECT_TRUE(helper.IsFeatureSupported(u"Yes"));
    EXPECT_FALSE(helper.IsFeatureSupported(u"No"));
    EXPECT_FALSE(helper.IsFeatureSupported(u"Broken"));
    EXPECT_TRUE(helper.IsFeatureSupportedA("Yes"));
    EXPECT_FALSE(helper.IsFeatureSupported(u"SupportAlternateSentence"));
    // "Yes", "No", "Broken" and the ANSI "Yes" make four. The plain helper remembers nothing, so
    // "Yes" counts twice, and the interface feature does not reach the counter.
    EXPECT_EQ(engine->questions, 4);

    // Without IFeaturesSupported: the two interface features still answer.
    auto posEngine = make_com<PosEngine>();
    IFeaturesSupportedHelper posHelper(posEngine.get());
    EXPECT_TRUE(posHelper.IsFeatureSupported(u"SupportPOSSetting"));
    EXPECT_FALSE(posHelper.IsFeatureSupported(u"SupportAlternateSentence"));
    EXPECT_FALSE(posHelper.IsFeatureSupported(u"Yes"));
    // A default-constructed helper holds no engine and answers false.
    EXPECT_FALSE(IFeaturesSupportedHelper().IsFeatureSupported(u"Yes"));
}

TEST(FeaturesSupportedHelper, CacheAsksOncePerExactName) {
    auto engine = make_com<FeatureEngine>();
    IFeaturesSupportedHelperCache cache(engine.get());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(cache.IsFeatureSupported(u"Yes"));
        EXPECT_FALSE(cache.IsFeatureSupported(u"No"));  // false answers are kept too
    }
    // Six calls but two distinct names, hence two questions.
    EXPECT_EQ(engine->questions, 2);
    EXPECT_FALSE(cache.IsFeatureSupported(u"yes"));  // another name
    EXPECT_EQ(engine->questions, 3);

    // The copy asks the same engine object, so its question shows on the same counter, which goes
    // from 3 to 4.
    IFeaturesSupportedHelperCache copy(cache);
    EXPECT_TRUE(copy.IsFeatureSupported(u"Yes"));  // asked again: the copy starts empty
    EXPECT_EQ(engine->questions, 4);
}
