// The markup open at the end of a stretch of text, as a client carries it from one request to
// the next, and how the engine reads such a context.
#pragma once

#include <string>
#include <vector>

#include "engine-server/frame/engine_module.h"
#include "framework/translation_engine_interfaces.h"
#include "platform/com/dispatch_table.h"

class TranslationContext final
    : public DispatchObject<TranslationContext, IStringArrayTranslationContext,
                            ITranslationContext> {
  public:
    explicit TranslationContext(std::vector<std::u16string> strings)
        : strings_(std::move(strings)) {}
    static const DispatchTable<TranslationContext>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<TranslationContext, IStringArrayTranslationContext>();
    }

    HRESULT GetStringCount(UINT* count) override;
    // An index past the end gives E_INVALIDARG.
    HRESULT GetString(UINT idx, BSTR* value) override;

  private:
    ModuleLockHolder moduleLock_{EngineModuleLock()};
    const std::vector<std::u16string> strings_;
};

// The strings of a client's context; a null context, one that is no string array, or one that
// fails while it is read gives what was read so far.
std::vector<std::u16string> ReadContextStrings(IUnknown* context);
