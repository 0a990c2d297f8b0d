/*
 * Checks the failure table from end to end: each row throws one kind of failure, and the text that
 * reaches a recording alert object is compared with the expected English and Japanese. Throw
 * builds the failing callable, and Shown runs it inside a handler, lets ReportStandardException do
 * its work and returns what was recorded. The same path also proves that every report ends with
 * SilentErrorException, because any other ending yields a marker that matches no row or escapes
 * the test.
 */
#include "translation-editor/sentences/document_failure_messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>

#include "Tarnic/Utils/code_pages.h"
#include "framework/code_page_names.h"
#include "framework/desktop_exceptions.h"
#include "framework/file_helpers.h"
#include "platform/com/hresult_error.h"
#include "translation-editor/sentences/sentence_exceptions.h"
#include "translation-editor/sentences/sentence_test_support.h"

namespace {

// What one failure shows, in English and in Japanese, through the table.
std::u16string Shown(const std::function<void()>& fail, int language) {
    // A fresh recorder for each call, so texts from an earlier row or language cannot leak into
    // this result.
    RecordingAlerts alerts;
    alerts.language = language;
    try {
        // Two nested try blocks are needed. The inner handler provides the current exception that
        // ReportStandardException reads, and what it throws from there can only be caught by an
        // enclosing try, not by another clause of the same one.
        try {
            fail();
        } catch (...) {
            ReportStandardException(&alerts);
        }
    } catch (const SilentErrorException&) {
        // An empty record means no alert was raised, which is what a failure that is already
        // silent must give. Only the first text is returned, so a second alert for the same
        // failure would go unnoticed here.
        return alerts.texts.empty() ? u"<nothing>" : alerts.texts.at(0);
    }
    // Reached only when fail returns without throwing, since the report call itself never returns.
    // The marker equals no expected text, so such a row fails.
    return u"<no silent end>";
}

// Only the exception type is named by the caller; the argument types are deduced.
template <class E, class... Args>
std::function<void()> Throw(Args... args) {
    // The arguments are captured by copy and the exception is built anew on each call, so one row
    // can be thrown several times and does not depend on temporaries from the table's initializer.
    return [=] { throw E(args...); };
}

// Rows for related types guard the order of the catch clauses. If the clause for
// AppletCreationError moved above the one for its CannotBeFound variant, that row would read
// "creating or opening" instead of "finding" and fail.
TEST(DocumentFailureMessages, EachKindShowsItsTextAndEndsSilently) {
    // Spelled out again instead of shared with the table, so an accidental change to the wording
    // there shows up as a mismatch.
    const std::u16string reinstallJa =
        u"必要なコンポーネントが見つからないか、または壊れています。翻訳ソフトウェアを再インストー"
        u"ルしてください。";
    const struct {
        // Run two or three times per row, once for each language tried, so it must throw the same
        // failure every time.
        std::function<void()> fail;
        // Strings in angle brackets are markers for outcomes without a table text, such as out of
        // memory or a bare code, and are therefore the same in both languages. The engine start
        // failure has two rows, -1 and 42, to cover the texts without and with an error code.
        std::u16string english, japanese;
    } cases[] = {
        {Throw<CannotChangeCuzSentenceLocked>(),
         u"Cannot update this sentence because it is locked.",
         u"この文は更新できません。ロックされています。"},
        {Throw<FeatureNotSupportedBySelectedEngine>(),
         u"That feature is not supported with the currently selected engine.",
         u"この機能は現在の翻訳エンジンではサポートされていません。"},
        {Throw<NoAcceptableSelectionForThatOperation>(),
         u"That is not a supported command to perform with the current selection.",
         u"このコマンドは現在指定されている選択範囲には使えません。"},
        {Throw<WorkspaceFileCorrupted_NoSubStreamFound>(),
         u"Workspace file corrupted: important section missing.",
         u"この文書ファイルは壊れています。重要なセクションが見つかりません。"},
        {Throw<WorkspaceFileCorrupted>(), u"Workspace file corrupted.",
         u"この文書ファイルは壊れています。"},
        {[] { throw FileException("a.zta", 5); },
         u"Error accessing that file; it appears corrupted.",
         u"アクセス中にエラーが発生しました。この文書ファイルは壊れている可能性があります。"},
        {Throw<SilentErrorException>(), u"<nothing>", u"<nothing>"},
        {Throw<std::bad_alloc>(), u"<out of memory>", u"<out of memory>"},
        {Throw<ApplicationErrorException>(std::uint16_t{7}), u"<code 7>", u"<code 7>"},
        {Throw<HResultError>(HRESULT{-2147467259}), u"<hresult>", u"<hresult>"},
        {Throw<TranslationEngineCreationError_CannotBeStarted>(-1),
         u"An error occurred finding or starting the translation engine: a required component "
         u"is missing or damaged. Please re-install the translation software.",
         u"翻訳エンジンを検索／起動中にエラーが起きました。" + reinstallJa},
        {Throw<TranslationEngineCreationError_CannotBeStarted>(42),
         u"An error occurred finding or starting the translation engine: a required component "
         u"is missing or damaged (Error code 42). Please re-install the translation software.",
         u"翻訳エンジンを検索／起動中にエラーが起きました。必要なコンポーネントが見つからないか、"
         u"または壊れています（エラーコード = "
         u"42）。翻訳ソフトウェアを再インストールしてください。"},
        {Throw<TranslationEngineCreationError>(),
         u"An error occurred finding or starting the translation engine: a required component "
         u"is missing or damaged. Please re-install the translation software.",
         u"翻訳エンジンを検索／起動中にエラーが起きました。" + reinstallJa},
        {Throw<TranslationPreferencesCreationError_CannotBeFound>(),
         u"An error occurred finding the translation options in the translation engine: a "
         u"required component is missing or damaged. Please re-install the translation software.",
         u"翻訳エンジンに対する環境設定ファイルを検索中にエラーが起きました。" + reinstallJa},
        {Throw<TranslationPreferencesCreationError_NotSupported>(),
         u"This translation engine does not support translation options.",
         u"この翻訳エンジンでは翻訳スタイルを編集することができません。"},
        {Throw<TranslationPreferencesCreationError_CannotBeStarted>(),
         u"An error occurred opening the translation options in the translation engine: a "
         u"required component is missing or damaged. Please re-install the translation software.",
         u"翻訳エンジンに対する環境設定ファイルをロード中にエラーが起きました。" + reinstallJa},
        {Throw<TranslationEngineLocatorCreationError>(),
         u"An error occurred creating or opening the translation engine locator: a required "
         u"component is missing or damaged. Please re-install the translation software.",
         u"翻訳エンジンロケーターを作成／起動中にエラーが起きました。" + reinstallJa},
        {Throw<TranslationPreferencesCreationError>(),
         u"An error occurred creating the translation options in the translation engine: a "
         u"required component is missing or damaged. Please re-install the translation software.",
         u"翻訳エンジンに対する環境設定ファイルを作成中にエラーが起きました。" + reinstallJa},
        {Throw<AppletCreationError_CannotBeFound>(std::string()),
         u"An error occurred finding an applet: a required component is missing or damaged. "
         u"Please re-install the translation software.",
         u"アプレットを検索中にエラーが起きました。" + reinstallJa},
        {Throw<AppletCreationError_CannotBeStarted>(std::string("Widget")),
         u"An error occurred starting Widget: a required component is missing or damaged. "
         u"Please re-install the translation software.",
         u"Widget を起動中にエラーが起きました。" + reinstallJa},
        {Throw<AppletCreationError>(std::string()),
         u"An error occurred creating or opening an applet: a required component is missing or "
         u"damaged. Please re-install the translation software.",
         u"アプレットを作成／ロード中にエラーが起きました。" + reinstallJa},
        {Throw<CodePageNotInstalledException>(UINT{1250}),
         u"The required codepage, " + CodePageDisplayName("1250", 0) + u", is not installed.",
         u"必要なコードページ " + CodePageDisplayName("1250", 1) +
             u" がインストールされていません。"},
        {Throw<InvalidCharacterEnteredException>(char16_t{0x1F}),
         u"Invalid character: '0x1f' cannot be entered here.",
         u"不正な文字（0x1f）が含まれています。入力できません。"},
        {Throw<std::runtime_error>("anything"), u"<unknown>", u"<unknown>"},
        {[] { throw 5; }, u"<unknown>", u"<unknown>"},
    };
    // A mismatch does not stop the loop, so one run lists all the rows that differ.
    for (const auto& c : cases) {
        EXPECT_EQ(Shown(c.fail, 0), c.english);
        EXPECT_EQ(Shown(c.fail, 1), c.japanese);
        // Spanish users read the English texts (with a code page's Spanish name).
        if (c.english.find(u"codepage") == std::u16string::npos) {
            // Language 2 stands for every value other than 1. The filter looks for the word
            // "codepage" in the English text, so a new row whose inserted name varies with the
            // language needs that word too, or this comparison may fail.
            EXPECT_EQ(Shown(c.fail, 2), c.english);
        }
    }
}

}  // namespace
