/*
 * Drives SentenceEndFinderHelper with a fake engine whose answer each test supplies as a function.
 * Search builds engine and helper and turns the outcome, normal or thrown, into an HRESULT, so one
 * table can cover good arrays, malformed results and failing calls alike.
 */
#include "framework/sentence_end_finder_helper.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/com/comobject.h"
#include "platform/com/hresult_error.h"
#include "platform/com/no_dispatch_object.h"
#include "platform/com/safearray.h"

namespace {

// An engine whose timed search answers what the test makes.
class FakeFinder : public NoDispatchObject<ISentenceEndFinder3> {
  public:
    explicit FakeFinder(std::function<HRESULT(VARIANT*)> answer) : answer_(std::move(answer)) {}
    // The helper uses only the timed search, so this one just has to exist.
    HRESULT FindNextEnd(IDispatch*, UINT, IDispatch*, UINT*) override { return E_NOTIMPL; }
    HRESULT FindNextEndsTimed(IDispatch*, UINT, IDispatch*, UINT, VARIANT* ends) override {
        return answer_(ends);
    }

  private:
    std::function<HRESULT(VARIANT*)> answer_;
};

// An array of the type from lower, holding the values.
std::function<HRESULT(VARIANT*)> ArrayOf(VARTYPE type, LONG lower,
                                         std::vector<std::uint32_t> values) {
    // Captures copies, so the function stays usable after ArrayOf has returned.
    return [=](VARIANT* out) {
        SAFEARRAY* array = SafeArrayCreateVector(type, lower, static_cast<ULONG>(values.size()));
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Indexes start at the lower bound: with lower 3 the values 7 and 9 go to indexes 3
            // and 4.
            LONG index = lower + static_cast<LONG>(i);
            std::uint32_t value = values[i];
            SafeArrayPutElement(array, &index, &value);
        }
        out->vt = VT_ARRAY | type;
        // The array passes to the result variant, which the helper clears; nothing is destroyed
        // here.
        out->parray = array;
        return S_OK;
    };
}

// Leaves *ends untouched when the helper throws.
HRESULT Search(std::function<HRESULT(VARIANT*)> answer, std::vector<std::uint32_t>* ends) {
    auto engine = make_com<FakeFinder>(std::move(answer));
    // The cast names the interface whose IUnknown is handed over. The helper is const, as
    // searching does not change it.
    const SentenceEndFinderHelper helper(static_cast<ISentenceEndFinder3*>(engine.get()));
    try {
        *ends = helper.FindNextEndsTimed(nullptr, 0, nullptr, 1000);
        return S_OK;
    } catch (const HResultError& e) {
        return e.Hr();
    }
}

TEST(SentenceEndFinderHelper, UnpacksTheEndsOrRefusesWhatIsNoArray) {
    const struct {
        const char* what;
        std::function<HRESULT(VARIANT*)> answer;
        HRESULT result;
        std::vector<std::uint32_t> ends;
    } cases[] = {
        {"four ends", ArrayOf(VT_UI4, 0, {10, 25, 40, 77}), S_OK, {10, 25, 40, 77}},
        {"another lower bound", ArrayOf(VT_UI4, 3, {7, 9}), S_OK, {7, 9}},
        {"signed elements", ArrayOf(VT_I4, 0, {5}), S_OK, {5}},
        {"empty", ArrayOf(VT_UI4, 0, {}), S_OK, {}},
        {"no array",
         [](VARIANT* out) {
             // A plain number lacks the array flag, so the helper must refuse it without touching
             // the pointer member.
             out->vt = VT_UI4;
             out->ulVal = 3;
             return S_OK;
         },
         E_INVALIDARG,
         {}},
        {"null array",
         [](VARIANT* out) {
             // Here the type promises an array but the pointer is null; the type alone must not be
             // trusted.
             out->vt = VT_ARRAY | VT_UI4;
             out->parray = nullptr;
             return S_OK;
         },
         E_INVALIDARG,
         {}},
        {"failing call", [](VARIANT*) { return E_ABORT; }, E_ABORT, {}},
    };
    for (const auto& c : cases) {
        // The leftover 99 shows that a successful search replaces the contents; for the empty
        // array the result must be {} and not {99}.
        std::vector<std::uint32_t> ends{99};
        EXPECT_EQ(Search(c.answer, &ends), c.result) << c.what;
        if (c.result == S_OK) {
            EXPECT_EQ(ends, c.ends) << c.what;
        }
    }
}

TEST(SentenceEndFinderHelper, AnEngineWithoutTheSearchThrowsNoInterface) {
    // Construction with a null engine succeeds; the error comes only when a search is tried.
    const SentenceEndFinderHelper helper(nullptr);
    EXPECT_FALSE(helper.HasFinder());
    try {
        helper.FindNextEndsTimed(nullptr, 0, nullptr, 0);
        // Reached only when nothing was thrown; without it the test would pass in that case.
        ADD_FAILURE() << "no throw";
    } catch (const HResultError& e) {
        EXPECT_EQ(e.Hr(), E_NOINTERFACE);
    }
}

}  // namespace
