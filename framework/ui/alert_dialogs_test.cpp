/*
 * Raises alerts through DoAlert and compares the caption, the control texts and the returned
 * command with the expected ones. AnswerAlert is called before each alert that is shown, because
 * DoAlert does not return until the dialog has ended; what the dialog displayed is then read from
 * SeenAlert. The caption format is also tested alone, without a dialog.
 */
#include "framework/ui/alert_dialogs.h"

#include "framework/ui/desktop_test_support.h"
#include "platform/ui/font_cache_leaks.h"
#include "platform/win32/codepage.h"

using desktop_test::AnswerAlert;
using desktop_test::SeenAlert;

namespace {

class AlertDialogs : public desktop_test::DesktopTest {};

// Encodes a UTF-8 literal the way alert arguments are expected: code page 932 for language 1 and
// 1252 for the others.
std::string Narrow(const char* utf8, int language) {
    return WideToMultiByte(language == 1 ? 932 : 1252, Utf8ToUtf16(utf8));
}

}  // namespace

TEST_F(AlertDialogs, AnAlertByNumberInEachLanguageWithArgumentsAndTitle) {
    struct Case {
        int language;
        const char* title;  // UTF-8
        const char* argument;
        const char* caption;
        const char* text;
    };
    const Case cases[] = {
        {0, "Translator", "C:\\a.txt", "Translator Error", "C:\\a.txt"},
        {1, "対訳翻訳", "ファイル.txt", "エラー: 対訳翻訳", "ファイル.txt"},
        // No Spanish templates: the English one, with the Spanish texts.
        {2, "Traductor", "máquina", "Traductor Error", "máquina"},
    };
    for (const auto& c : cases) {
        // The language has to be set before the alert is raised, since it selects the template
        // name and the code page in which the narrow texts are read.
        UILanguageState::SetLanguage(c.language);
        info_.title = Narrow(c.title, c.language);
        SeenAlert seen;
        AnswerAlert(seen, IDOK);
        EXPECT_EQ(DoAlert(kAlertError, Narrow(c.argument, c.language), ""), IDOK);
        EXPECT_EQ(seen.title, QString::fromUtf8(c.caption)) << c.language;
        EXPECT_EQ(seen.texts, QStringList{QString::fromUtf8(c.text)}) << c.language;
    }
}

TEST_F(AlertDialogs, QuestionsEndWithTheButtonPressed) {
    for (int button : {IDOK, IDCANCEL}) {
        SeenAlert seen;
        AnswerAlert(seen, button);
        EXPECT_EQ(DoAlert(kAlertFileAssociation, "Open these?", ""), button);
        EXPECT_EQ(seen.texts, QStringList{"Open these?"});
    }
}

TEST_F(AlertDialogs, NoIdNoTemplateAndAnEmptyTitle) {
    EXPECT_EQ(DoAlert(-1, "x", "y"), IDCANCEL);
    // The -1 is DoModal's own result; an exception on the way would have left IDCANCEL instead.
    EXPECT_EQ(DoAlert(999, "x", "y"), -1);
    // With an empty display title the caption has to come from the program name.
    info_.title.clear();
    SeenAlert seen;
    AnswerAlert(seen, IDOK);
    DoAlert(kAlertOutOfMemory, "", "");
    EXPECT_EQ(seen.title, "ZPTestProgram");
    EXPECT_EQ(AlertTemplateName(300), "300+0*10000");
    UILanguageState::SetLanguage(1);
    EXPECT_EQ(AlertTemplateName(300), "300+1*10000");
}

TEST(AlertCaption, FormatTakesTheTitleOnce) {
    EXPECT_EQ(FormatAlertCaption("%s Error", "App"), "App Error");
    EXPECT_EQ(FormatAlertCaption("Plain", "App"), "Plain");
    EXPECT_EQ(FormatAlertCaption("100%% %s %s", "App"), "100% App %s");
    // The title alone exceeds the limit, so the cut falls inside it.
    EXPECT_EQ(FormatAlertCaption("%s", QString(2000, u'x')).size(), 1023);
}
