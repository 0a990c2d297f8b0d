// The timed sentence-end search of an engine, called the way the programs need it: one engine
// object held with its sentence-end interface, the array result unpacked into offsets.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/translation_engine_interfaces.h"
#include "platform/com/comptr.h"

class SentenceEndFinderHelper {
  public:
    // An engine without ISentenceEndFinder3 is held too; searching it throws E_NOINTERFACE.
    explicit SentenceEndFinderHelper(IUnknown* engine);

    bool HasFinder() const { return static_cast<bool>(finder_); }

    // The ends the engine found within the budget, in its order. A failing call throws its
    // HRESULT; a result that is no one-dimensional array throws E_INVALIDARG.
    std::vector<std::uint32_t> FindNextEndsTimed(IDispatch* translationSource, UINT startFrom,
                                                 IDispatch* ErrorInterface, UINT millisec) const;

  private:
    ComPtr<IUnknown> engine_;
    ComPtr<ISentenceEndFinder3> finder_;
};
