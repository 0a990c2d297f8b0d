/*
 * Checks the face chosen for Japanese text against what Qt's font database holds on the machine
 * running the test, so it has an expectation both with and without Japanese fonts.
 */
#include "framework/controls/installed_faces.h"

#include <QFontDatabase>

#include "framework/ui/desktop_test_support.h"
#include "framework/ui/ui_text.h"

namespace {

class InstalledFaceChoice : public desktop_test::DesktopTest {};

TEST_F(InstalledFaceChoice, JapaneseTextGetsAnInstalledJapaneseFace) {
    const QStringList japanese = QFontDatabase::families(QFontDatabase::Japanese);
    const LOGFONTA font = DefaultFontForInstalledCharset(SHIFTJIS_CHARSET);
    if (japanese.isEmpty()) {
        EXPECT_NE(font.lfCharSet, SHIFTJIS_CHARSET)
            << "no Japanese face: the default character set's";
        return;
    }
    EXPECT_TRUE(japanese.contains(FromUiText(FaceName(font)))) << FaceName(font);
    EXPECT_EQ(font.lfCharSet, SHIFTJIS_CHARSET);
    // This holds just where that family is installed; elsewhere the two checks above suffice.
    if (japanese.contains("IPAPGothic")) {
        EXPECT_EQ(FaceName(font), "IPAPGothic") << "proportional before fixed";
    }
}

}  // namespace
