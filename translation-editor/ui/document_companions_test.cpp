/*
 * Checks that the shared undefined-word windows answer to the companions object that opened them,
 * and that command states, scan progress and options commands are routed as expected. The fixture
 * supplies a document with one sentence and destroys the shared windows after each test.
 */
#include "translation-editor/ui/document_companions.h"

#include <gtest/gtest.h>

#include "translation-editor/document/document_test_support.h"
#include "translation-editor/sentences/sentence_test_support.h"
#include "translation-editor/ui/undefined_words_dialogs.h"

namespace {

class DocumentCompanionsTest : public document_test::DocumentTest {
  protected:
    void SetUp() override {
        DocumentTest::SetUp();
        UseFinder(document_test::PeriodEnds());
        // With background scanning on, progress could change apart from the calls the test makes.
        Doc().SetBackgroundScanning(false);
        FillDatabase(Doc().Sentences(), {{u"A qux here. ", u""}});
    }
    void TearDown() override {
        // The windows are program-wide and would outlive the document they show, so they go before
        // the base class tears it down.
        DestroyUndefinedWordDialogs();
        DocumentTest::TearDown();
    }
};

TEST_F(DocumentCompanionsTest, TheUndefinedWordWindowsFollowTheirDocument) {
    std::vector<std::string> panels;
    DocumentCompanions companions(Doc(), nullptr, [&](const char* panel) {
        panels.push_back(panel ? panel : "<first page>");
    });
    EXPECT_EQ(companions.IsCommandEnabled(companion_command::kUndefinedWordsDialog), true);
    EXPECT_EQ(companions.IsCommandEnabled(companion_command::kAlternateWordsDialog), false);
    EXPECT_FALSE(companions.IsCommandEnabled(12345).has_value());

    EXPECT_TRUE(companions.OnCommand(companion_command::kUndefinedWordsDialog));
    EXPECT_TRUE(companions.IsUndefinedWordListShown());
    companions.StartScanProgress(2);
    // The index is shown as passed, so sentence 0 of 2 gives "[0 / 2]" in the title.
    companions.NoteScanningSentence(0);
    EXPECT_EQ(GetAllUndefinedWordsDialog().Window()->windowTitle(), "All Undefined Words [0 / 2]");

    // The range is half open: in "A qux here. " offsets 2 to 5 cover "qux".
    companions.ShowUndefinedWord(2, 5);
    EXPECT_EQ(GetUndefinedWordsDialog().Word(), u"qux");
    EXPECT_TRUE(IsUndefinedWordsDialogVisible());
    // Another document's companions do not report this document's list.
    {
        DocumentCompanions other(Doc(), nullptr, nullptr);
        EXPECT_FALSE(other.IsUndefinedWordListShown());
    }
    // Options commands go to the shell's editor.
    companions.OnCommand(dictionary_command::kTranslationOptions);
    // The options command passes a null panel, which the test's callback records as "<first
    // page>".
    EXPECT_EQ(panels, std::vector<std::string>{"<first page>"});
}

}  // namespace
