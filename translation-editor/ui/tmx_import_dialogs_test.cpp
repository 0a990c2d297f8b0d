/*
 * Checks the TMX language questions on their own and within a whole import, and the file dialog
 * with its code page box. A dialog runs inside the call that opens it, so the answer is arranged
 * first; it then runs while the dialog is open, reads what is shown and closes it, which lets the
 * call return. The interface language is global and has to be set before a dialog is built, since
 * the template is picked then. The engine pairs come from a fixed list, so the results do not
 * depend on installed engines.
 */
#include "translation-editor/ui/tmx_import_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "framework/controls/combo_box_led.h"
#include "framework/ui/desktop_test_support.h"
#include "platform/ui/font_cache_leaks.h"
#include "platform/ui/test_application.h"
#include "platform/win32/codepage.h"
#include "translation-editor/exchange/code_page_choices.h"
#include "translation-editor/sentences/sentence_test_support.h"
#include "translation-editor/ui/file_dialog_set_code_page.h"

namespace {

// Holds copies of the texts, because the dialog is a local of the method that asks and is gone
// when the test compares them.
struct SeenDialog {
    QString title;
    QStringList labels;
    QStringList items;
};

void Click(QWidget* modal, int id) {
    for (auto* button : modal->findChildren<QAbstractButton*>())
        if (ui::ControlId(button) == id) {
            button->click();
            return;
        }
    // Not fatal: the failure is recorded with the ID and the test runs on.
    ADD_FAILURE() << "no button " << id;
}

// Records the next dialog, selects a row of its list when asked, and presses a button.
void Answer(SeenDialog& seen, int button, int row = -1) {
    // The record is captured by reference and has to live until the dialog has closed; button and
    // row are copied because this function returns before the dialog opens.
    ui::test::AnswerNextModal([&seen, button, row](QWidget* modal) {
        seen.title = modal->windowTitle();
        // Labels and items are appended, so a record used for a second dialog still holds the
        // texts of the first.
        for (auto* label : modal->findChildren<QLabel*>()) seen.labels << label->text();
        if (auto* list = modal->findChild<QListWidget*>()) {
            for (int i = 0; i < list->count(); ++i) seen.items << list->item(i)->text();
            // A row of -1 keeps the selection the dialog made itself.
            if (row >= 0) list->setCurrentRow(row);
        }
        Click(modal, button);
    });
}

// English to French appears twice so that the removal of repeats is tested, and no pair involves
// German.
const EngineLanguagePairs kEngines{{u"English", u"Japanese"},
                                   {u"English", u"French"},
                                   {u"Japanese", u"English"},
                                   {u"English", u"French"}};

class TMXImportDialogs : public desktop_test::DesktopTest {};

TEST_F(TMXImportDialogs, EnginesAnswerWhatTheyTranslate) {
    EditorTMXImportQuestions questions("a.tmx", kEngines, nullptr);
    EXPECT_TRUE(questions.EngineExists(u"en", u"ja"));
    // Case and region do not matter: "EN-us" is English, and an English to French pair exists.
    EXPECT_TRUE(questions.EngineExists(u"EN-us", u"fr"));
    // Both languages are known, but no pair joins them in this direction; "xx" below has no
    // language name at all.
    EXPECT_FALSE(questions.EngineExists(u"ja", u"fr"));
    EXPECT_FALSE(questions.EngineExists(u"en", u"xx"));
    // French comes once although two pairs lead to it.
    EXPECT_EQ(questions.TargetLanguagesForSource(u"en"),
              (std::vector<std::u16string>{u"fr", u"ja"}));  // by name: French, Japanese
    EXPECT_TRUE(questions.TargetLanguagesForSource(u"de").empty());
}

TEST_F(TMXImportDialogs, TheThreeDialogsShowTheFileAndTheLanguages) {
    EditorTMXImportQuestions questions("/tmp/memory.tmx", kEngines, nullptr);
    // Called for its side effect: it leaves English as the source that the next two questions
    // name.
    questions.TargetLanguagesForSource(u"en");
    // Empty labels mean that the texts of this case are not compared.
    struct Case {
        int language;
        int button;
        int row;
        std::function<std::optional<std::size_t>()> ask;
        std::optional<std::size_t> answer;
        QStringList labels;
        QStringList items;
    };
    // Not in name order, so the expected items show that the list keeps the order it is given. Row
    // 1 is French, and the answer is index 1.
    const std::vector<std::u16string> candidates{u"ja", u"fr"};
    const Case cases[] = {
        {kUILanguageEnglish,
         IDOK,
         1,
         [&] { return questions.AskTargetLanguage(candidates); },
         1,
         {"The TMX document '/tmp/memory.tmx' contains more than two languages.",
          "The source language is English.", "Please select the desired target language:"},
         {"Japanese", "French"}},
        {kUILanguageEnglish,
         IDOK,
         -1,
         [&] {
             return questions.AskAnyTargetLanguage({u"fr", u"ja"});
         },
         0,
         {"The TMX document '/tmp/memory.tmx' contains only one language.",
          "The source language is English.", "Please select the desired target language:"},
         {"French", "Japanese"}},
        {kUILanguageEnglish,
         IDCANCEL,
         -1,
         [&] { return questions.AskTargetLanguage(candidates); },
         std::nullopt,
         {},
         {}},
        {kUILanguageJapanese,
         IDOK,
         0,
         [&] { return questions.AskTargetLanguage(candidates); },
         0,
         {"TMX ドキュメント '/tmp/memory.tmx' には 3 つ以上の言語が含まれています。",
          "原文の言語は 英語 です。", "訳文の言語を選択してください："},
         {"日本語", "フランス語"}},
    };
    for (const Case& c : cases) {
        UILanguageState::SetLanguage(c.language);
        SeenDialog seen;
        // Must come before ask(), which does not return until the dialog is closed.
        Answer(seen, c.button, c.row);
        EXPECT_EQ(c.ask(), c.answer);
        // The cancelled case is judged by its missing answer alone.
        if (!c.labels.isEmpty()) {
            EXPECT_EQ(seen.labels, c.labels);
            EXPECT_EQ(seen.items, c.items);
        }
    }
    // The last case left the interface in Japanese, and the texts below are English.
    UILanguageState::SetLanguage(kUILanguageEnglish);
    SeenDialog seen;
    Answer(seen, IDOK);
    // German and Chinese need no engine here; they are only named in the list.
    EXPECT_TRUE(questions.ConfirmExtraLanguages(u"en", u"ja", {u"de", u"zh"}));
    EXPECT_EQ(seen.title, "Zentrovia Rivezurorud Idoredoza Warning");
    EXPECT_EQ(
        seen.labels,
        (QStringList{"The TMX document '/tmp/memory.tmx' contains extra languages that will not be "
                     "loaded.",
                     "The source language is English.", "The target language is Japanese.",
                     "These other languages will not be loaded:"}));
    EXPECT_EQ(seen.items, (QStringList{"German", "Chinese"}));
    // The record is reused only after its contents were checked, since this adds to them.
    Answer(seen, IDCANCEL);
    EXPECT_FALSE(questions.ConfirmExtraLanguages(u"en", u"ja", {u"de"}));
}

// A file of four languages through the import: the user picks French, the rest is announced.
TEST_F(TMXImportDialogs, ImportAsksWithTheDialogs) {
    win32::testing::TempDir dir;
    const std::filesystem::path path = dir / "three.tmx";
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the import reads it.
    std::ofstream(path) << "<?xml version=\"1.0\"?><tmx version=\"1.4\"><header srclang=\"en\"/>"
                           "<body><tu><tuv xml:lang=\"en\"><seg>Hello</seg></tuv>"
                           "<tuv xml:lang=\"ja\"><seg>Konnichiwa</seg></tuv>"
                           "<tuv xml:lang=\"fr\"><seg>Bonjour</seg></tuv>"
                           "<tuv xml:lang=\"de\"><seg>Hallo</seg></tuv></tu></body></tmx>";
    EditorTMXImportQuestions questions(path.string(), kEngines, nullptr);
    SeenDialog extra;
    // The second question comes after the first dialog has closed.
    ui::test::AnswerNextModal([&](QWidget* first) {
        // Row 1 is French: the candidates are Japanese and French in the file's order, and German
        // is not among them because no pair leads to it.
        for (auto* list : first->findChildren<QListWidget*>()) list->setCurrentRow(1);
        Click(first, IDOK);
        // Arranged from inside the first answer, after its click, because the import opens the
        // second dialog before ImportTMX returns to the test.
        Answer(extra, IDOK);
    });
    SentenceDatabase db;
    ImportTMX(path, db, questions);
    EXPECT_EQ(SourceTexts(db), std::vector<std::u16string>{u"Hello"});
    // The French text was taken, so the chosen index was applied to the candidates as they were
    // shown.
    EXPECT_EQ(TranslationTexts(db), std::vector<std::u16string>{u"Bonjour"});
    // The candidate not chosen is ignored too, and listed with the language no engine takes.
    EXPECT_EQ(extra.items, (QStringList{"Japanese", "German"}));
}

TEST(FileDialogNameFilters, PipeSeparatedPairs) {
    // Each pair is a text and a pattern; only the text is kept, and the double bar at the end adds
    // no entry.
    EXPECT_EQ(FileDialogNameFilters("Text File (*.txt)|*.txt||"), QStringList{"Text File (*.txt)"});
    EXPECT_EQ(FileDialogNameFilters("Text|*.txt|HTML ファイル (*.htm)|*.htm||"),
              (QStringList{"Text (*.txt)", "HTML ファイル (*.htm)"}));
    EXPECT_TRUE(FileDialogNameFilters("").isEmpty());
}

TEST_F(TMXImportDialogs, FileDialogKeepsTheChosenCodePage) {
    win32::testing::TempDir dir;
    // Three code pages make four entries: the first is the system's own, then 932, 1252 and 65001
    // by number. Index 2 is therefore 1252, although it was given last.
    const CodePageChoices choices({"65001", "932", "1252"}, kUILanguageEnglish);
    // Covers the entry left as preselected and one picked by hand.
    for (const int pick : {0, 2}) {
        FileDialog_SetCodePage dialog(false, "txt", (dir / "export").string(), true,
                                      "Text File (*.txt)|*.txt||", choices.Texts());
        ui::test::AnswerNextModal([&](QWidget*) {
            controls::ComboBox_Led* box = dialog.CodePageBox();
            // A fatal assertion leaves only this lambda, not the test, but it keeps a null box
            // from being used below.
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->GetCount(), 4);
            EXPECT_EQ(box->GetCurSel(), 0);
            if (pick > 0) box->SelectAndNotify(pick);
            static_cast<QDialog&>(dialog.Dialog()).accept();
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.ChosenIndex(), pick);
        EXPECT_EQ(choices.CodePageOfChoice(static_cast<std::size_t>(dialog.ChosenIndex())),
                  pick == 2 ? 1252u : GetACP());  // sorted: 932, 1252, 65001
        // The path was given without an extension, and the default "txt" was added.
        EXPECT_EQ(dialog.GetPathName(), (dir / "export.txt").string());
    }
    FileDialog_SetCodePage cancelled(true, "txt", "", true, "Text File (*.txt)|*.txt||",
                                     choices.Texts());
    // Rejecting the dialog must reach the caller as IDCANCEL.
    ui::test::AnswerNextModal([&](QWidget*) { cancelled.Dialog().reject(); });
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.GetPathName(), "");
}

// Pictures of the dialogs for a person to look at: run under a display with
// --gtest_also_run_disabled_tests and ZT_SCREENSHOT_DIR set.
TEST_F(TMXImportDialogs, DISABLED_Screenshots) {
    const char* folder = std::getenv("ZT_SCREENSHOT_DIR");
    // Stops here when the variable is not set, because a std::string must not be built from a null
    // pointer.
    ASSERT_NE(folder, nullptr);
    // The folder and the name are copied into the answer, which runs after this lambda has
    // returned.
    const auto shoot = [folder](std::string name) {
        ui::test::AnswerNextModal([folder, name](QWidget* modal) {
            // Lets pending layout and paint events run, so that the picture shows the finished
            // dialog.
            QApplication::processEvents();
            modal->grab().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
            Click(modal, IDCANCEL);
        });
    };
    for (const int language : {kUILanguageEnglish, kUILanguageJapanese}) {
        UILanguageState::SetLanguage(language);
        const std::string suffix = language == kUILanguageEnglish ? "-en" : "-ja";
        EditorTMXImportQuestions questions("/home/user/memories/project.tmx", kEngines, nullptr);
        // A new question object has no source yet; this call sets the one shown in the first two
        // pictures.
        questions.TargetLanguagesForSource(u"en");
        // Each picture is arranged just before the call that opens its dialog. The dialogs are
        // cancelled, and their answers do not matter.
        shoot("tmx-language" + suffix);
        questions.AskTargetLanguage({u"ja", u"fr"});
        shoot("tmx-no-target" + suffix);
        questions.AskAnyTargetLanguage({u"fr", u"ja"});
        shoot("tmx-extra" + suffix);
        questions.ConfirmExtraLanguages(u"en", u"ja", {u"de", u"zh"});
        FileDialog_SetCodePage dialog(false, "txt", "/tmp/export", true,
                                      "Text File (*.txt)|*.txt||",
                                      CodePageChoices({"65001", "932", "1252"}, language).Texts());
        dialog.SetTitle(language == kUILanguageEnglish ? "Export to file" : "ファイルに書き出し");
        // Not done with shoot, because this dialog is closed through reject() and not by a button
        // ID.
        ui::test::AnswerNextModal([&dialog, folder, suffix](QWidget* modal) {
            QApplication::processEvents();
            modal->grab().save(
                QString::fromStdString(std::string(folder) + "/export" + suffix + ".png"));
            dialog.Dialog().reject();
        });
        dialog.DoModal();
    }
}

}  // namespace
