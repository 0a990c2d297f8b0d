/*
 * Turns the families Qt reports for a character set into InstalledFace records and passes that
 * lister to DefaultFontForCharset, which makes the choice. The character set is first mapped to
 * one of Qt's writing systems, whose families are then queried one by one.
 */
#include "framework/controls/installed_faces.h"

#include <QFontDatabase>
#include <QStringList>

#include "framework/ui/ui_text.h"

namespace {

constexpr uint8_t kHangulCharset = 129;
constexpr uint8_t kGb2312Charset = 134;
constexpr uint8_t kBig5Charset = 136;

QFontDatabase::WritingSystem WritingSystemOf(uint8_t charset) {
    switch (charset) {
        case SHIFTJIS_CHARSET:
            return QFontDatabase::Japanese;
        case kHangulCharset:
            return QFontDatabase::Korean;
        case kGb2312Charset:
            return QFontDatabase::SimplifiedChinese;
        case kBig5Charset:
            return QFontDatabase::TraditionalChinese;
        case DEFAULT_CHARSET:
            return QFontDatabase::Any;
        // A character set without a case above is looked up as Latin; it does not give an empty
        // list.
        default:
            return QFontDatabase::Latin;
    }
}

}  // namespace

std::vector<InstalledFace> InstalledFaces(uint8_t charset) {
    std::vector<InstalledFace> faces;
    for (const QString& family : QFontDatabase::families(WritingSystemOf(charset))) {
        InstalledFace face;
        face.name = ToUiText(family);
        // The record repeats the character set asked for, so a family covering several writing
        // systems appears under whichever one was requested.
        face.charset = charset;
        face.fixedPitch = QFontDatabase::isFixedPitch(family);
        face.scalable = QFontDatabase::isScalable(family);
        face.italic = QFontDatabase::italic(family, QString());
        const int weight = QFontDatabase::weight(family, QString());
        // A weight of zero or below tells nothing usable, so -1 becomes the normal 400 while 700
        // stays 700.
        face.weight = weight > 0 ? weight : 400;
        faces.push_back(std::move(face));
    }
    return faces;
}

LOGFONTA DefaultFontForInstalledCharset(uint8_t charset) {
    return DefaultFontForCharset(charset, InstalledFaces);
}
