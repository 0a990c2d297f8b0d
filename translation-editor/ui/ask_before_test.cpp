/*
 * Tests the switchable questions and notices with real modal dialogs, and the editor's small text,
 * font and part-of-speech helpers. A test first registers an answer with Answer, then makes the
 * call that opens the dialog, and afterwards checks what the fixture recorded and what Stored
 * finds in the preferences. A call expected to stay silent gets no answer registered.
 */
#include <QAbstractButton>
#include <QCheckBox>

#include "framework/translator_assistant_prefs.h"
#include "framework/ui/desktop_test_support.h"
#include "translation-editor/ui/ask_before_dialogs.h"
#include "translation-editor/ui/editor_helpers.h"

namespace {

class AskBefore : public desktop_test::DesktopTest {
  protected:
    // Answers the next modal: the box set as given, then the button pressed; records what
    // the dialog showed.
    void Answer(bool keepAsking, int button) {
        // Must be registered before the dialog opens, because the call under test does not return
        // until the dialog closes. The lambda copies the wanted box state and button but writes
        // its findings into the fixture.
        ui::test::AnswerNextModal([this, keepAsking, button](QWidget* modal) {
            shown_ = true;
            title_ = modal->windowTitle();
            // Texts pile up over successive dialogs until a test clears the list, so checks use
            // contains and not equality.
            for (auto* label : modal->findChildren<QLabel*>()) texts_ << label->text();
            for (auto* box : modal->findChildren<QCheckBox*>()) {
                // Read before the box is changed, so it holds the state the dialog itself chose.
                boxStartedChecked_ = box->isChecked();
                if (ui::ControlId(box) == kAskBeforeCheckBox) box->setChecked(keepAsking);
            }
            // A check box is an abstract button too, so the cast keeps one from being clicked in
            // place of the push button.
            for (auto* candidate : modal->findChildren<QAbstractButton*>())
                if (ui::ControlId(candidate) == button && !qobject_cast<QCheckBox*>(candidate)) {
                    // The click ends the dialog, so the search stops here; going on would also
                    // reach the failure below.
                    candidate->click();
                    return;
                }
            ADD_FAILURE() << "no button " << button;
        });
    }
    // Tells a preference that was never written (nullopt) from one stored as false, which is how
    // the tests see that Cancel wrote nothing.
    static std::optional<bool> Stored(const char* name) {
        bool value = false;
        if (!TranslatorAssistantPrefFile().ReadBool(name, value)) return std::nullopt;
        return value;
    }

    bool shown_ = false;
    bool boxStartedChecked_ = false;
    QString title_;
    QStringList texts_;
};

constexpr char kOverwrite[] = "AskBeforeAllowTranslateToOverwritePrecious";
constexpr char kNotFound[] = "FindWordNotFoundAlertNotification";

}  // namespace

TEST_F(AskBefore, QuestionStoresTheBoxOnlyWhenTheUserAgrees) {
    struct Case {
        bool keepAsking;
        int button;
        bool answer;
        std::optional<bool> stored;
    };
    const Case cases[] = {
        {true, IDOK, true, true},
        {false, IDOK, true, false},
        // Cancel refuses this once and leaves the question on: post-edited text is never
        // overwritten later without asking.
        {false, IDCANCEL, false, std::nullopt},
        {true, IDCANCEL, false, std::nullopt},
    };
    for (const Case& c : cases) {
        // Each case needs the preference absent. The second case stores false, and without this
        // the third would return true with no dialog instead of false.
        TranslatorAssistantPrefFile().DeleteValue(kOverwrite);
        Answer(c.keepAsking, c.button);
        EXPECT_EQ(AskBeforeWithPostEditedDialog(kAskOverwritePrecious, kAskBeforeCheckBox,
                                                kOverwrite, true),
                  c.answer);
        EXPECT_TRUE(boxStartedChecked_);
        EXPECT_EQ(Stored(kOverwrite), c.stored) << c.keepAsking << " " << c.button;
    }
    // Title and texts come from the dialogs answered in the loop; the title is that of the last
    // one.
    EXPECT_EQ(title_, "Zentrovia Rivezurorud Idoredoza Warning");
    EXPECT_TRUE(texts_.contains("Overwrite the post-edited text?"));
}

TEST_F(AskBefore, QuestionSwitchedOffAnswersYesUnasked) {
    // No answer is registered for the first call: with 0 stored it has to return true without
    // opening a dialog.
    TranslatorAssistantPrefFile().WriteDWORD(kOverwrite, 0);
    EXPECT_TRUE(
        AskBeforeWithPostEditedDialog(kAskOverwritePrecious, kAskBeforeCheckBox, kOverwrite, true));
    // Another preference name with the same template still asks, so switching one question off
    // leaves the others on.
    Answer(false, IDOK);
    EXPECT_TRUE(AskBeforeWithPostEditedDialog(kAskOverwritePrecious, kAskBeforeCheckBox,
                                              "AskBeforeChangeSrcWhenTrgPrecious", true));
    EXPECT_TRUE(shown_);
}

TEST_F(AskBefore, EveryQuestionAndNoticeHasBothLanguages) {
    // Question templates go through the notice function as well, since both kinds end in the same
    // RunDialog.
    const int templates[] = {107, 115, 116, 117, 118, 119, 120, 121, 122};
    for (int language : {0, 1, 2}) {
        UILanguageState::SetLanguage(language);
        for (int id : templates) {
            // OK with the box left checked stores 1, so the shared "SomeNotice" stays on for the
            // next template.
            Answer(true, IDOK);
            ShowSuppressibleNotification(id, kAskBeforeCheckBox, "SomeNotice", true, "x");
            EXPECT_TRUE(shown_) << id << " " << language;
            EXPECT_EQ(title_, language == 1 ? QString("対訳翻訳")
                                            : QString("Zentrovia Rivezurorud Idoredoza Warning"))
                << id;
            // Cleared so that the next pass cannot succeed on the record of this one.
            shown_ = false;
            texts_.clear();
        }
    }
}

TEST_F(AskBefore, NoticeCancelLeavesItOnAndOffBeeps) {
    // Three steps on one preference: Cancel with a cleared box stores nothing, so the second call
    // still shows its notice; OK with a cleared box stores false; the third call then opens
    // nothing.
    Answer(false, IDCANCEL);
    ShowSuppressibleNotification(kNoticeWordNotFound, kAskBeforeCheckBox, kNotFound, true,
                                 "Cannot find the string 'x'");
    EXPECT_TRUE(texts_.contains("Cannot find the string 'x'"));
    EXPECT_EQ(Stored(kNotFound), std::nullopt);
    Answer(false, IDOK);
    ShowSuppressibleNotification(kNoticeWordNotFound, kAskBeforeCheckBox, kNotFound, true, "y");
    EXPECT_EQ(Stored(kNotFound), false);
    shown_ = false;
    ShowSuppressibleNotification(kNoticeWordNotFound, kAskBeforeCheckBox, kNotFound, true, "z");
    EXPECT_FALSE(shown_);
}

TEST(EditorHelpers, TextsAndFonts) {
    // Each ampersand is doubled on its own, so "&&" becomes four.
    EXPECT_EQ(EscapeMenuAmpersands(u"a&b"), u"a&&b");
    EXPECT_EQ(EscapeMenuAmpersands(u"&&"), u"&&&&");
    EXPECT_EQ(TrimWhitespaceW(u" \t \t"), u"");
    // The ideographic space U+3000 is trimmed like a blank, and so is the line end.
    EXPECT_EQ(TrimWhitespaceW(u"\u3000 word\r\n"), u"word");
    LOGFONTA a{};
    a.lfHeight = -12;
    std::snprintf(a.lfFaceName.data(), a.lfFaceName.size(), "%s", "MS Gothic");
    LOGFONTA b = a;
    // "MS Gothic" fills indexes 0 to 8 and its terminator is at 9, so index 20 must not affect the
    // comparison.
    b.lfFaceName[20] = 'x';  // after the terminator
    EXPECT_TRUE(LogFontsEqual(a, b));
    b.lfWeight = 700;
    EXPECT_FALSE(LogFontsEqual(a, b));
    LOGFONTA full = a;
    full.lfFaceName.fill('F');  // no terminator: all 32 characters count
    LOGFONTA other = full;
    EXPECT_TRUE(LogFontsEqual(full, other));
    // Index 31 is the last character of the array, so a comparison that stopped one short would
    // miss this difference.
    other.lfFaceName[31] = 'G';
    EXPECT_FALSE(LogFontsEqual(full, other));
}

// Covers names that lose their blank, names with an empty label, a null engine giving an empty
// name, and names that come back unchanged, such as lower-case "noun".
TEST(EditorHelpers, PartOfSpeechLabels) {
    UILanguageState::SetLanguage(kUILanguageEnglish);
    EXPECT_EQ(HighLevelPOSLabel(u"Nominal Adjective"), "NominalAdjective");
    EXPECT_EQ(HighLevelPOSLabel(u"MiscOther"), "");
    EXPECT_EQ(HighLevelPOSLabel(u"Gerund"), "Gerund");
    EXPECT_EQ(GetPOSDisplayName(nullptr, 3), "");
    EXPECT_EQ(GetPOSSettingDisplayName(u"Noun Phrase"), u"Noun Phrase");
    EXPECT_EQ(GetPOSSettingAbbreviation(u"Untranslated"), "(untranslated)");
    EXPECT_EQ(GetPOSSettingDisplayName(u"noun"), u"noun");
    UILanguageState::SetLanguage(kUILanguageSpanish);
    EXPECT_EQ(GetPOSSettingDisplayName(u"Verb"), u"Verb");
    UILanguageState::SetLanguage(kUILanguageJapanese);
    EXPECT_EQ(GetPOSSettingDisplayName(u"Group"), u"グループ");
    EXPECT_EQ(GetPOSSettingAbbreviation(u"Group"), "(\xB8\xDE\xD9\xB0\xCC\xDF)");  // half-width
    // The language is static state that outlasts this test, so English is put back for whatever
    // runs next.
    UILanguageState::SetLanguage(kUILanguageEnglish);
}
