/*
 * Checks the save dialog that MakeTextSaveDialog builds for text files, in both interface
 * languages: save mode, "txt" suffix, one "*.txt" filter and the overwrite question left on. If an
 * environment variable names a file, a picture of the dialog is saved there too.
 */
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QScreen>

#include "framework/ui/desktop_test_support.h"
#include "translation-editor/ui/editor_document_interface.h"

namespace {

class ExportDialog : public desktop_test::DesktopTest {};

TEST_F(ExportDialog, SavesATextFileUnderTheProposedName) {
    for (int language : {0, 1}) {
        const std::unique_ptr<QFileDialog> dialog =
            MakeTextSaveDialog(nullptr, language == 0 ? u"Undefined Words" : u"未知語", language);
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("txt"));
        // An assertion, since front() on the next line needs an entry.
        ASSERT_EQ(dialog->nameFilters().size(), 1);
        EXPECT_TRUE(dialog->nameFilters().front().endsWith(QStringLiteral("(*.txt)")));
        EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        // A picture for a person to check, under a display (ZT_EDITOR_PICTURE names it).
        if (const char* picture = ::getenv("ZT_EDITOR_PICTURE"); picture && language == 0) {
            dialog->resize(640, 420);
            dialog->show();
            // Several rounds of events let the dialog lay itself out and paint before it is
            // grabbed.
            for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
            EXPECT_TRUE(dialog->screen()->grabWindow(dialog->winId()).save(picture, "PNG"));
        }
    }
}

}  // namespace
