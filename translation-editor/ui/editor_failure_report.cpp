#include "translation-editor/ui/editor_failure_report.h"

#include "translation-editor/document/translator_assistant_doc.h"
#include "translation-editor/ui/application_failure_alerts.h"

namespace {

std::u16string EngineInErrorStateText(int uiLanguage) {
    return uiLanguage != 1
               ? u"Some error has occurred with the translation engine associated with this "
                 u"document which must be addressed first. Try changing the translation engine, "
                 u"or editing its options."
               : u"翻訳エンジンにエラーが発生しました。別の翻訳エンジンをロードするか、あるいは翻訳"
                 u"スタイルを変更してください。";
}

}  // namespace

void ReportEditorFailure(std::exception_ptr failure) noexcept {
    try {
        ApplicationFailureAlerts alerts;
        try {
            std::rethrow_exception(failure);
        } catch (const TranslatorAssistantDoc::EngineInErrorStateException&) {
            // The document's engine comes first: the sentence layer's table cannot know it.
            alerts.ShowErrorText(EngineInErrorStateText(alerts.UILanguage()));
        } catch (...) {
            ReportStandardException(&alerts);
        }
    } catch (...) {
        // ReportStandardException ends with SilentErrorException once it has shown the alert.
    }
}
