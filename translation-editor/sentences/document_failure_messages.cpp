/*
 * Classifies a failure by rethrowing it into an ordered list of catch clauses, which turn it into
 * a message kind with either a finished text or a numeric code. DescribeStandardFailure only
 * builds that message and shows nothing. ReportStandardException feeds it the exception being
 * handled, passes the result to the matching alert call and then throws SilentErrorException.
 * Because that exception maps to a kind without an alert, a failure reported at an inner level is
 * not shown again by an outer one. No state is kept between calls.
 */
#include "translation-editor/sentences/document_failure_messages.h"

#include <new>
#include <string>

#include "Tarnic/Utils/code_pages.h"
#include "framework/ansi_text.h"
#include "framework/code_page_names.h"
#include "framework/desktop_exceptions.h"
#include "framework/file_helpers.h"
#include "framework/localized_names.h"
#include "platform/com/hresult_error.h"
#include "translation-editor/sentences/sentence_exceptions.h"

namespace {

// Widens char by char without any code page conversion, so it is right for ASCII only; the callers
// here pass decimal and hex digits.
std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The two texts of one row, %s (or %d, %x) filled with argument.
std::u16string Pick(int uiLanguage, std::u16string_view english, std::u16string_view japanese,
                    const std::u16string& argument = {}) {
    // Language 1 selects Japanese; 0, 2 and any other value fall to English.
    std::u16string text(uiLanguage != 1 ? english : japanese);
    const std::size_t at = text.find(u'%');
    // Replaces the first percent sign and the letter after it, whatever that letter is; a second
    // placeholder would stay in the text. With argument "1f", "0x%x" becomes "0x1f". The argument
    // is not scanned again, so a percent sign inside it is harmless, and a percent sign ending the
    // text is left alone.
    if (at != std::u16string::npos && at + 1 < text.size()) text.replace(at, 2, argument);
    return text;
}

// Starts with a colon because it is appended straight to an English clause that has no full stop.
// The Japanese counterpart is a sentence of its own, so the text before it must already end with
// one.
constexpr std::u16string_view kReinstall =
    u": a required component is missing or damaged. Please re-install the translation software.";
constexpr std::u16string_view kReinstallJa =
    u"必要なコンポーネントが見つからないか、または壊れています。翻訳ソフトウェアを再インストールし"
    u"てください。";

// Each language needs its own verb and its own word order: English puts the verb before the name,
// Japanese the name before the verb. For "starting" and an applet named Widget this gives "An
// error occurred starting Widget: a required component ...".
std::u16string Applet(int ui, const AppletCreationError& e, std::u16string_view verb,
                      std::u16string_view japaneseVerb) {
    // Without a short name there is nothing to look up, so the text speaks of "an applet" instead.
    if (e.shortName.empty())
        return ui != 1 ? u"An error occurred " + std::u16string(verb) + u" an applet" +
                             std::u16string(kReinstall)
                       : u"アプレットを" + std::u16string(japaneseVerb) +
                             u"中にエラーが起きました。" + std::u16string(kReinstallJa);
    std::u16string name;
    AnsiStringToWString(name, GetAppletFullName(e.shortName));
    return ui != 1 ? u"An error occurred " + std::u16string(verb) + u" " + name +
                         std::u16string(kReinstall)
                   : name + u" を" + std::u16string(japaneseVerb) + u"中にエラーが起きました。" +
                         std::u16string(kReinstallJa);
}

FailureMessage Text(std::u16string text) { return {FailureMessage::kText, std::move(text), 0}; }

}  // namespace

// The failure must not be null, since rethrowing a null exception_ptr is undefined. The types are
// told apart by the catch clauses alone, so a new failure kind needs its own clause here or it
// ends as kUnknown.
FailureMessage DescribeStandardFailure(std::exception_ptr failure, int ui) {
    // Clauses are tried from top to bottom and the first match wins, so a derived type has to
    // stand above its base. If AppletCreationError came before its CannotBeFound and
    // CannotBeStarted variants, both would be reported as "creating or opening".
    try {
        std::rethrow_exception(failure);
    } catch (const CannotChangeCuzSentenceLocked&) {
        return Text(Pick(ui, u"Cannot update this sentence because it is locked.",
                         u"この文は更新できません。ロックされています。"));
    } catch (const FeatureNotSupportedBySelectedEngine&) {
        return Text(Pick(ui, u"That feature is not supported with the currently selected engine.",
                         u"この機能は現在の翻訳エンジンではサポートされていません。"));
    } catch (const NoAcceptableSelectionForThatOperation&) {
        return Text(Pick(ui,
                         u"That is not a supported command to perform with the current selection.",
                         u"このコマンドは現在指定されている選択範囲には使えません。"));
    } catch (const WorkspaceFileCorrupted_NoSubStreamFound&) {
        return Text(Pick(ui, u"Workspace file corrupted: important section missing.",
                         u"この文書ファイルは壊れています。重要なセクションが見つかりません。"));
    } catch (const WorkspaceFileCorrupted&) {
        return Text(Pick(ui, u"Workspace file corrupted.", u"この文書ファイルは壊れています。"));
    } catch (const FileException&) {
        // The exception's own details are not used: every FileException gives this same text.
        return Text(Pick(
            ui, u"Error accessing that file; it appears corrupted.",
            u"アクセス中にエラーが発生しました。この文書ファイルは壊れている可能性があります。"));
    } catch (const SilentErrorException&) {
        // An alert was already shown or deliberately left out, so this kind keeps nested reports
        // from showing a second one.
        return {FailureMessage::kSilent, {}, 0};
    } catch (const std::bad_alloc&) {
        return {FailureMessage::kOutOfMemory, {}, 0};
    } catch (const ApplicationErrorException& e) {
        return {FailureMessage::kErrorCode, {}, e.code};
    } catch (const HResultError& e) {
        // The value travels as a plain long and is cast back to HRESULT when it is reported.
        return {FailureMessage::kHResult, {}, e.Hr()};
    } catch (const TranslationEngineCreationError_CannotBeStarted& e) {
        // A code of -1 means there is no number worth showing, so the text matches the one for the
        // general engine creation error. Any other code, such as 42, is put into the sentence as
        // "(Error code 42)".
        if (e.code == -1)
            return Text(ui != 1 ? u"An error occurred finding or starting the translation engine" +
                                      std::u16string(kReinstall)
                                : u"翻訳エンジンを検索／起動中にエラーが起きました。" +
                                      std::u16string(kReinstallJa));
        const std::u16string code = Ascii(std::to_string(e.code));
        return Text(ui != 1
                        ? u"An error occurred finding or starting the translation engine: a "
                          u"required component is missing or damaged (Error code " +
                              code + u"). Please re-install the translation software."
                        : u"翻訳エンジンを検索／起動中にエラーが起きました。必要なコンポーネントが"
                          u"見つからないか、または壊れています（エラーコード = " +
                              code + u"）。翻訳ソフトウェアを再インストールしてください。");
    } catch (const TranslationEngineCreationError&) {
        return Text(ui != 1 ? u"An error occurred finding or starting the translation engine" +
                                  std::u16string(kReinstall)
                            : u"翻訳エンジンを検索／起動中にエラーが起きました。" +
                                  std::u16string(kReinstallJa));
    } catch (const TranslationPreferencesCreationError_CannotBeFound&) {
        return Text(ui != 1
                        ? u"An error occurred finding the translation options in the "
                          u"translation engine" +
                              std::u16string(kReinstall)
                        : u"翻訳エンジンに対する環境設定ファイルを検索中にエラーが起きました。" +
                              std::u16string(kReinstallJa));
    } catch (const TranslationPreferencesCreationError_NotSupported&) {
        return Text(Pick(ui, u"This translation engine does not support translation options.",
                         u"この翻訳エンジンでは翻訳スタイルを編集することができません。"));
    } catch (const TranslationPreferencesCreationError_CannotBeStarted&) {
        return Text(ui != 1
                        ? u"An error occurred opening the translation options in the "
                          u"translation engine" +
                              std::u16string(kReinstall)
                        : u"翻訳エンジンに対する環境設定ファイルをロード中にエラーが起きました。" +
                              std::u16string(kReinstallJa));
    } catch (const TranslationEngineLocatorCreationError&) {
        return Text(ui != 1 ? u"An error occurred creating or opening the translation engine "
                              u"locator" +
                                  std::u16string(kReinstall)
                            : u"翻訳エンジンロケーターを作成／起動中にエラーが起きました。" +
                                  std::u16string(kReinstallJa));
    } catch (const TranslationPreferencesCreationError&) {
        return Text(ui != 1
                        ? u"An error occurred creating the translation options in the "
                          u"translation engine" +
                              std::u16string(kReinstall)
                        : u"翻訳エンジンに対する環境設定ファイルを作成中にエラーが起きました。" +
                              std::u16string(kReinstallJa));
    } catch (const AppletCreationError_CannotBeFound& e) {
        return Text(Applet(ui, e, u"finding", u"検索"));
    } catch (const AppletCreationError_CannotBeStarted& e) {
        return Text(Applet(ui, e, u"starting", u"起動"));
    } catch (const AppletCreationError& e) {
        return Text(Applet(ui, e, u"creating or opening", u"作成／ロード"));
    } catch (const CodePageNotInstalledException& e) {
        // The sentence has only two languages, but ui goes to the name lookup unchanged, so the
        // name inside the English sentence can still follow another interface language.
        return Text(Pick(ui, u"The required codepage, %s, is not installed.",
                         u"必要なコードページ %s がインストールされていません。",
                         CodePageDisplayName(std::to_string(e.CodePage()), ui)));
    } catch (const InvalidCharacterEnteredException& e) {
        // A 16-bit character needs at most four hex digits and the terminator, so eight bytes are
        // enough. Leading zeros are not printed: character 0x1F gives "1f".
        char hex[8];
        std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(e.character));
        return Text(Pick(ui, u"Invalid character: '0x%x' cannot be entered here.",
                         u"不正な文字（0x%x）が含まれています。入力できません。", Ascii(hex)));
    } catch (...) {
        // Also takes thrown values that are not derived from std::exception, such as an int.
        return {FailureMessage::kUnknown, {}, 0};
    }
}

// Needs an exception in flight: outside a handler current_exception returns null, which
// DescribeStandardFailure cannot take. With null alerts the language falls back to 0 and the
// message is dropped.
void ReportStandardException(FailureAlerts* alerts) {
    const FailureMessage message =
        DescribeStandardFailure(std::current_exception(), alerts ? alerts->UILanguage() : 0);
    if (alerts) {
        // There is no default branch, so a kind added to the enum shows nothing until it gets a
        // case here.
        switch (message.kind) {
            case FailureMessage::kText:
                alerts->ShowErrorText(message.text);
                break;
            case FailureMessage::kSilent:
                break;
            case FailureMessage::kOutOfMemory:
                alerts->ReportOutOfMemory();
                break;
            case FailureMessage::kErrorCode:
                alerts->ReportErrorCode(static_cast<unsigned long>(message.code));
                break;
            case FailureMessage::kHResult:
                alerts->ReportHResult(static_cast<HRESULT>(message.code));
                break;
            case FailureMessage::kUnknown:
                alerts->ReportUnknownException();
                break;
        }
    }
    // Stands outside the null check so that every path ends in this throw, as the noreturn
    // declaration requires; callers can rely on the code after the call not running.
    throw SilentErrorException();
}
