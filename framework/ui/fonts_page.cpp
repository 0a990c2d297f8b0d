/*
 * Keeps two font records, one for the source text and one for the translation, and lets the user
 * edit them through a face list, a size list and a default box on each side. LoadControls has to
 * run before the first OnSetActive, which needs the label text saved there. Activation asks the
 * owner for languages and fonts and starts afresh when the language pair is new. After that a
 * user's choice goes through OnCommand to one handler, which changes the record, and
 * UpdateControls then redraws both sides from the records.
 */
#include "framework/ui/fonts_page.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "framework/common_prefs.h"
#include "framework/localized_names.h"
#include "framework/ui/log_font_qfont.h"
#include "framework/ui/ui_text.h"
#include "platform/ui/application.h"
#include "platform/ui/controls.h"

namespace {

constexpr int kFontsTemplate = 213;
constexpr int kDefaultDotsPerInch = 96;

int DotsPerInchY() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? static_cast<int>(screen->logicalDotsPerInchY())
                             : kDefaultDotsPerInch;
}

QComboBox* Combo(const ui::ControlSet& controls, int id) {
    return qobject_cast<QComboBox*>(controls.Find(id));
}

void SelectText(QComboBox* combo, const QString& text) {
    if (combo != nullptr) combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
}

}  // namespace

// The first four values of a side are its control ids in the order of the struct: group, face
// list, size list, default box. The languages start empty, so the first activation that names a
// language counts as a new pair.
FontsPage::FontsPage(Owner& owner)
    : PropertyPageBase(kFontsTemplate),
      owner_(owner),
      source_{1103, 1104, 1110, 1105, {}, {}, {}},
      translation_{1106, 1107, 1111, 1108, {}, {}, {}} {}

// Changes the records only: the controls show the new fonts at the next UpdateControls.
void FontsPage::SetFonts(const LOGFONTA& source, const LOGFONTA& translation) {
    source_.font = source;
    translation_.font = translation;
}

// A side on its default gives the all-zero marker, not the preferred font, so the caller has to
// resolve it.
void FontsPage::GetFonts(LOGFONTA& source, LOGFONTA& translation) const {
    source = source_.font;
    translation = translation_.font;
}

void FontsPage::LoadControls() {
    for (Side* side : {&source_, &translation_}) {
        // Saved now because OnSetActive overwrites the label, and the "%s" would be gone for the
        // next language.
        if (QWidget* group = Controls().Find(side->group))
            side->labelFormat = ui::WindowText(group);
        // Qt emits activated only for a user's choice, not for setCurrentIndex, so the selections
        // made by UpdateControls do not come back here as commands.
        for (int id : {side->face, side->size})
            if (QComboBox* combo = Combo(Controls(), id))
                QObject::connect(combo, &QComboBox::activated, combo,
                                 [this, id](int) { ui::Guarded([&] { OnCommand(id); }); });
    }
}

LOGFONTA FontsPage::EffectiveFont(const Side& side) const {
    return IsDefaultFontMarker(side.font) ? GetPreferredLogFont(side.language) : side.font;
}

void FontsPage::Store(Side& side, const LOGFONTA& font) {
    side.font = font == GetPreferredLogFont(side.language) ? LOGFONTA{} : font;
}

bool FontsPage::OnSetActive() {
    std::string sourceLanguage, translationLanguage;
    LOGFONTA sourceFont, translationFont;
    owner_.GetLanguagesAndFonts(sourceLanguage, sourceFont, translationLanguage, translationFont);
    // Both names must match. English to Japanese turned into Japanese to English is a new pair,
    // and the choices on both sides are replaced.
    if (sourceLanguage == source_.language && translationLanguage == translation_.language)
        return true;  // the user's choices for this pair stay
    // The languages go first: Store compares each font with the preferred font of the side's
    // language.
    source_.language = sourceLanguage;
    translation_.language = translationLanguage;
    Store(source_, sourceFont);
    Store(translation_, translationFont);

    // Names that begin with '@' are the vertical-writing variants Windows lists beside the normal
    // families.
    families_.clear();
    for (const QString& family : QFontDatabase::families())
        if (!family.startsWith(u'@')) families_ << family;
    for (Side* side : {&source_, &translation_}) {
        if (QComboBox* face = Combo(Controls(), side->face)) {
            face->clear();
            face->addItems(families_);
        }
        if (QComboBox* size = Combo(Controls(), side->size)) {
            size->clear();
            for (int points : kFontSizes) size->addItem(QString::number(points));
        }
        if (QWidget* group = Controls().Find(side->group)) {
            const QString name =
                FromUiText(LocalizedLanguageName(side->language, UILanguageState::GetLanguage()));
            // The replacement works on a copy, since replace changes the string itself and
            // labelFormat must keep its "%s".
            ui::SetWindowText(group,
                              QString(side->labelFormat).replace(QStringLiteral("%s"), name));
        }
    }
    // Qt selects the first entry when an empty list is filled, so the real selection is set only
    // now.
    UpdateControls();
    return true;
}

void FontsPage::UpdateControls() {
    const int dotsPerInch = DotsPerInchY();
    for (const Side* side : {&source_, &translation_}) {
        Controls().SetChecked(side->useDefault, IsDefaultFontMarker(side->font));
        const LOGFONTA font = EffectiveFont(*side);
        SelectText(Combo(Controls(), side->face), FromUiText(FaceName(font)));
        // A size outside the list leaves nothing selected: at 96 dots per inch a height of -16
        // selects 12, but -17 gives 12.75, rounded to 13, which is not offered.
        SelectText(Combo(Controls(), side->size),
                   QString::number(LogFontPointSize(font, dotsPerInch)));
    }
}

void FontsPage::OnCommand(int id) {
    for (Side* side : {&source_, &translation_}) {
        if (id == side->face)
            FaceChosen(*side);
        else if (id == side->size)
            SizeChosen(*side);
        else if (id == side->useDefault)
            DefaultClicked(*side);
        else
            continue;
        UpdateControls();
        return;
    }
}

namespace {

// A chosen face or size starts from the shown font with the rest plain.
LOGFONTA PlainCopy(const LOGFONTA& font) {
    LOGFONTA plain = font;
    // Height, weight and the style flags survive; what is cleared here would tie the new font to
    // traits of the old face.
    plain.lfWidth = plain.lfEscapement = plain.lfOrientation = 0;
    plain.lfCharSet = DEFAULT_CHARSET;
    plain.lfOutPrecision = plain.lfClipPrecision = plain.lfQuality = plain.lfPitchAndFamily = 0;
    return plain;
}

}  // namespace

void FontsPage::FaceChosen(Side& side) {
    QComboBox* face = Combo(Controls(), side.face);
    if (face == nullptr || face->currentIndex() < 0) return;
    LOGFONTA font = PlainCopy(EffectiveFont(side));
    SetFaceName(font, ToUiText(face->currentText()));
    Store(side, font);
}

void FontsPage::SizeChosen(Side& side) {
    QComboBox* size = Combo(Controls(), side.size);
    if (size == nullptr || size->currentIndex() < 0) return;
    LOGFONTA font = PlainCopy(EffectiveFont(side));
    const int points = size->currentText().toInt();
    // A negative height means character height. At 96 dots per inch, 11 points give 14.67, stored
    // as -15, which reads back as 11.25 and so as 11.
    font.lfHeight = -static_cast<int32_t>(std::lround(points * DotsPerInchY() / 72.0));
    Store(side, font);
}

// Unchecking puts the preferred font itself into the record, so the lists do not change. It
// bypasses Store, which would turn that font straight back into the marker and check the box
// again.
void FontsPage::DefaultClicked(Side& side) {
    if (Controls().IsChecked(side.useDefault))
        side.font = LOGFONTA{};
    else if (IsDefaultFontMarker(side.font))
        side.font = GetPreferredLogFont(side.language);
}
