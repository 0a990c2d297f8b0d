// How a refused user-dictionary entry is explained to the client: a details
// object naming the failing field, with the explanation per user-interface
// language, sent through the client's ITranslationError.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine-server/frame/engine_module.h"
#include "engine-server/frame/translation_error_helper.h"
#include "platform/com/dispatch_table.h"

namespace je {

// (user-interface language name, message) pairs, in order.
using LanguageMessageList = std::vector<std::pair<std::u16string, std::u16string>>;

template <class Derived>
class SimpleUDValidationErrorDetails2 : public DispatchObject<Derived, IUDValidationErrorDetails2> {
  public:
    static const DispatchTable<Derived>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<Derived, IUDValidationErrorDetails2>();
    }

    HRESULT get_FieldCode(LONG* fieldCode) override;
    HRESULT put_FieldCode(LONG fieldCode) override;
    HRESULT get_WhichInflection(BSTR* inflectionName) override;
    HRESULT put_WhichInflection(BSTR inflectionName) override;
    HRESULT get_MiscData(BSTR* miscData) override;
    HRESULT put_MiscData(BSTR miscData) override;
    HRESULT get_WhichEntry(IDispatch** theUDEntry) override;
    HRESULT put_WhichEntry(IDispatch* theUDEntry) override;
    // An unknown language gets the English message, or an empty one.
    HRESULT get_UILanguageMessage(BSTR UILanguage, BSTR* message) override;
    HRESULT put_UILanguageMessage(BSTR UILanguage, BSTR message) override;

  private:
    ModuleLockHolder moduleLock_{EngineModuleLock()};
    LONG fieldCode_ = 0;
    std::u16string whichInflection_;
    std::u16string miscData_;
    ComPtr<IDispatch> whichEntry_;
    std::map<std::u16string, std::u16string> messages_;
};

class MySimpleUDValidationErrorDetails final
    : public SimpleUDValidationErrorDetails2<MySimpleUDValidationErrorDetails> {};

// The error helper of the validation reports; a helper without a client
// error interface reports nothing. A failing call throws its HResultError.
template <class Details>
class IUDTranslationErrorHelper : public ITranslationErrorHelper {
  public:
    using ITranslationErrorHelper::ITranslationErrorHelper;
    bool ShouldFormatMissingMessage() const override { return true; }
    bool ShouldSetErrorInfo() const override { return true; }

    void LogValidationErrorWithSummary(LONG severity, LONG code, LONG field,
                                       std::u16string_view whichInflection,
                                       std::u16string_view miscData, IDispatch* entry,
                                       std::u16string_view summary);
    void LogValidationErrorWithMessages(LONG severity, LONG code, LONG field,
                                        std::u16string_view whichInflection,
                                        std::u16string_view miscData, IDispatch* entry,
                                        const LanguageMessageList& messages);

  private:
    void Log(LONG severity, LONG code, LONG field, std::u16string_view whichInflection,
             std::u16string_view miscData, IDispatch* entry, const LanguageMessageList* messages,
             const std::u16string* summary);
};

using ValidationErrorHelper = IUDTranslationErrorHelper<MySimpleUDValidationErrorDetails>;

}  // namespace je
