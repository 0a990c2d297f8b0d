/*
 * Lets the user swap the translation of a word for another one the engine offers, once or
 * throughout the document. RunAlternateWordsDialog builds a model from the document, and
 * AltWordDialog shows that model's lines, using the list row as the line number in each call back
 * to it. OK applies the selected line to the current word, while the two replace commands first
 * turn the line into an AltWordFindReplace object. That object either replaces everything after a
 * question or moves into AltWordFindReplaceDialog, which opens only after the first dialog has
 * been told to end.
 */
#include "translation-editor/ui/alt_word_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include "framework/ansi_text.h"
#include "framework/common_prefs.h"
#include "framework/log_font.h"
#include "framework/ui/log_font_qfont.h"
#include "platform/ui/resources.h"
#include "platform/win32/codepage.h"
#include "translation-editor/document/dictionary_commands.h"
#include "translation-editor/document/translator_assistant_doc.h"
#include "translation-editor/ui/editor_helpers.h"

namespace {

QString Q(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Line ends as the label shows them.
QString Label(const std::u16string& text) {
    QString out = Q(text);
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

// A control that is missing or is not a label is skipped without an error.
void SetLabel(const ui::ControlSet& controls, int id, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(controls.Find(id))) label->setText(text);
}

void Enable(const ui::ControlSet& controls, int id, bool on) {
    if (QWidget* control = controls.Find(id)) control->setEnabled(on);
}

// Characters above 17 pixels make the list's lines too tall.
constexpr LONG kTallestListFont = -17;

}  // namespace

// Language 0 gives the English texts and any other value the Japanese ones.
ReplaceAllQuestion MakeReplaceAllQuestion(const std::u16string& source,
                                          const std::u16string& alternative, int language) {
    ReplaceAllQuestion q;
    if (language == 0) {
        q.caption = QStringLiteral("Verify Replacement");
        // Both values go in through one arg call, which fills the markers in a single pass. With
        // two chained calls, a source text that itself contains "%2" would have the alternative
        // inserted into it.
        q.question = QStringLiteral("Replace all translations of '%1' with '%2'?")
                         .arg(Q(source), Q(alternative));
        q.note = QStringLiteral(
            "Only translated sentences that have not been edited in the affected source or "
            "translation text and do not use the source text as part of a larger idiom will be "
            "changed.\n\nThis change is not undoable.");
        q.replace = QStringLiteral("&Replace");
        q.cancel = QStringLiteral("Cancel");
    } else {
        q.caption = QStringLiteral("置換の確認");
        q.question = QStringLiteral("“%1”の訳語をすべて“%2”に置き換えますか？")
                         .arg(Q(source), Q(alternative));
        q.note = QStringLiteral(
            "翻訳されている文の中で、原文も訳文も直接編集されていないもの、あるいは同じ語句でも他"
            "のイディオムの一部になっていないものが置換の対象になります。");
        q.replace = QStringLiteral("置換(&R)");
        q.cancel = QStringLiteral("キャンセル");
    }
    return q;
}

bool AskReplaceAll(QWidget* parent, const std::u16string& source,
                   const std::u16string& alternative) {
    const ReplaceAllQuestion q =
        MakeReplaceAllQuestion(source, alternative, UILanguageState::GetLanguage() == 0 ? 0 : 1);
    // The box starts without standard buttons, because both buttons carry texts in the interface
    // language.
    QMessageBox box(QMessageBox::Question, q.caption, q.question, QMessageBox::NoButton, parent);
    box.setInformativeText(q.note);
    QPushButton* replace = box.addButton(q.replace, QMessageBox::AcceptRole);
    box.addButton(q.cancel, QMessageBox::RejectRole);
    box.setDefaultButton(replace);
    box.exec();
    // Closing the box or pressing Escape does not count as a click on Replace, so both mean no.
    return box.clickedButton() == replace;
}

// ---- Find/Replace Alternate Word

AltWordFindReplaceDialog::AltWordFindReplaceDialog(std::unique_ptr<AltWordFindReplace> findReplace,
                                                   QWidget* parent)
    : ui::Dialog(ui::ResourceName(kTemplate, UILanguageState::GetLanguage() == 0 ? 0 : 1), parent),
      findReplace_(std::move(findReplace)) {}

std::u16string AltWordFindReplaceDialog::AlternativeText() const {
    return findReplace_->AlternativeTranslation();
}

// The first choice, 1007, is labelled with the word's present translation, and 1008 starts out
// checked. Later commands read only 1007's state and pass it to the search and to Replace All.
bool AltWordFindReplaceDialog::OnInitDialog() {
    const AlternateWordEntry& word = findReplace_->Word();
    SetLabel(Controls(), 1006, Label(word.sourceText));
    if (auto* own = qobject_cast<QAbstractButton*>(Controls().Find(1007)))
        own->setText(Label(word.targetText));
    if (auto* any = qobject_cast<QAbstractButton*>(Controls().Find(1008))) any->setChecked(true);
    SetLabel(Controls(), 1009, Label(AlternativeText()));
    EnableReplace();
    return true;
}

// Replace needs a found occurrence to work on. A search or a replacement can change that, so this
// runs after every command that leaves the dialog open.
void AltWordFindReplaceDialog::EnableReplace() {
    Enable(Controls(), 1002, findReplace_->FoundPosition() != AltWordFindReplace::kNotFound);
}

void AltWordFindReplaceDialog::OnCommand(int id) {
    // A control that is missing or is not a button counts as unchecked.
    const auto checked = [this](int control) {
        auto* button = qobject_cast<QAbstractButton*>(Controls().Find(control));
        return button != nullptr && button->isChecked();
    };
    switch (id) {
        case 1001:
            // A failed search is reported by sound alone. The beep hook, when set, takes the place
            // of the application's beep.
            if (!findReplace_->FindNext(checked(1005), checked(1007))) {
                if (beep)
                    beep();
                else
                    QApplication::beep();
            }
            EnableReplace();
            return;
        case 1002:
            findReplace_->Replace();
            EnableReplace();
            return;
        case 1003: {
            // The hook, when set, answers instead of the message box, so the command can run
            // without a modal question.
            const bool yes =
                confirmReplaceAll
                    ? confirmReplaceAll(findReplace_->Word().sourceText, AlternativeText())
                    : AskReplaceAll(Window(), findReplace_->Word().sourceText, AlternativeText());
            if (!yes) {
                // A refusal keeps the dialog open with its search state as it was.
                EnableReplace();
                return;
            }
            findReplace_->ReplaceAll(checked(1007));
            EndDialog(IDOK);
            return;
        }
        default:
            ui::Dialog::OnCommand(id);
    }
}

// ---- Alternate Word

AltWordDialog::AltWordDialog(AltWordDialogModel& model, QWidget* parent)
    : ui::Dialog(ui::ResourceName(kTemplate, UILanguageState::GetLanguage() == 0 ? 0 : 1), parent),
      model_(model) {}

// The list gets its font and signal handlers before it is filled: ShowLines measures text with
// that font, and the first row chosen should already reach UpdateButtons.
bool AltWordDialog::OnInitDialog() {
    auto* list = qobject_cast<QListWidget*>(Controls().Find(1004));
    if (list) {
        const std::u16string language = model_.TranslationLanguage();
        LOGFONTA font = GetPreferredLogFontFor(language);
        // Negative heights give the character height in pixels, so the smaller number is the
        // taller font: -24 is raised to -17, while -12 stays.
        if (font.lfHeight < kTallestListFont) font.lfHeight = kTallestListFont;
        list->setFont(QFontFromLogFont(font, Utf16ToUtf8(language), list->logicalDpiY()));
        QObject::connect(list, &QListWidget::currentRowChanged, list,
                         [this](int) { UpdateButtons(); });
        // A double click is sent as the OK command, so it goes the same way as that command from
        // anywhere else.
        QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                         [this](QListWidgetItem*) { OnCommand(IDOK); });
        // The lines are fitted to the list again whenever its width changes.
        CallOnResize(list, [this] { ShowLines(); });
    }
    FillList();
    if (auto* ok = qobject_cast<QPushButton*>(Controls().Find(IDOK))) ok->setDefault(true);
    if (list) list->setFocus();
    return true;
}

// The row is an index into lines_ and the number the model expects. It is not the engine's index
// of the alternative, since alternatives that yield no line are left out. A list can have a
// current row with nothing selected, so both are tested.
std::optional<int> AltWordDialog::SelectedLine() const {
    auto* list = qobject_cast<QListWidget*>(Controls().Find(1004));
    if (!list || list->currentRow() < 0 || list->selectedItems().isEmpty()) return std::nullopt;
    return list->currentRow();
}

// Reads the lines from the model again and then tries to keep the user's place in the list.
void AltWordDialog::FillList() {
    auto* list = qobject_cast<QListWidget*>(Controls().Find(1004));
    if (!list) return;
    lines_ = model_.Lines();
    // The row is noted before ShowLines clears the list; with no current row, the last one noted
    // stays.
    if (list->currentRow() >= 0) remembered_ = list->currentRow();
    ShowLines();
    // ShowLines has already restored the old row if it still exists. Otherwise a row is chosen
    // here: with row 4 remembered and only 3 lines left, the choice falls back to row 0.
    if (list->count() > 0 && list->selectedItems().isEmpty())
        list->setCurrentRow(remembered_ < list->count() ? remembered_ : 0);
    SetLabel(Controls(), 1001, Label(model_.SourceWord()));
    SetLabel(Controls(), 1002, Label(model_.Translation()));
    SetLabel(Controls(), 1003, Label(model_.PartOfSpeech()));
    // Called directly because an empty list or an unchanged row sends no signal that would update
    // the buttons.
    UpdateButtons();
}

// Rebuilds the visible texts from lines_ without asking the model, so a change of width costs no
// new query. The items must stay in the order of lines_, because their rows are used as line
// numbers.
void AltWordDialog::ShowLines() {
    auto* list = qobject_cast<QListWidget*>(Controls().Find(1004));
    if (!list) return;
    // Clearing the list drops the current row, so it is saved here and set again at the end.
    const int row = list->currentRow();
    list->clear();
    const QFontMetrics metrics(list->font());
    // Before the window is laid out the list has no width to fit to.
    const int width = list->isVisible() ? list->viewport()->width() - 8 : 0;
    for (const AlternateWordLineParts& line : lines_) {
        QString text = Q(line.text);
        if (!line.dictionary.empty()) {
            text += QStringLiteral(" {%1}").arg(Q(line.dictionary));
            if (width > 0 && metrics.horizontalAdvance(text) > width) {
                // Only the dictionary's name gives way.
                const int left = width - metrics.horizontalAdvance(Q(line.text) + " {}");
                // With a width of 300 pixels, and 220 taken by the translation, the space and the
                // braces, 80 remain for the name. If nothing remains, the full text is added
                // unshortened.
                if (left > 0)
                    text = QStringLiteral("%1 {%2}").arg(
                        Q(line.text), metrics.elidedText(Q(line.dictionary), Qt::ElideRight, left));
            }
        }
        list->addItem(text);
    }
    if (row >= 0 && row < list->count()) list->setCurrentRow(row);
}

// The first fill can happen while the list is still hidden and unmeasured, so the lines are fitted
// again once the window is shown.
void AltWordDialog::OnShowWindow() { ShowLines(); }

// Each of these buttons acts on a line, so none is enabled without a selection. Looking up also
// needs a dictionary browser, and both replace commands need a model that can inflect the other
// words.
void AltWordDialog::UpdateButtons() {
    const bool selected = SelectedLine().has_value();
    Enable(Controls(), IDOK, selected);
    Enable(Controls(), 1005, selected && model_.HasDictionaryBrowser());
    const bool inflect = selected && model_.CanInflectOtherWords();
    Enable(Controls(), 1008, inflect);
    Enable(Controls(), 1009, inflect);
}

// With no line selected the dialog still ends, and the document is left unchanged.
void AltWordDialog::OnOK() {
    if (const std::optional<int> line = SelectedLine()) model_.Apply(*line);
    EndDialog(IDOK);
}

// Serves both replace buttons: with all set it asks and replaces at once, otherwise it hands the
// search to the second dialog.
void AltWordDialog::OnFindReplace(bool all) {
    const std::optional<int> line = SelectedLine();
    if (!line) return;
    std::unique_ptr<AltWordFindReplace> findReplace = model_.MakeFindReplace(*line);
    if (all) {
        const std::u16string alternative = findReplace->AlternativeTranslation();
        const bool yes = confirmReplaceAll
                             ? confirmReplaceAll(findReplace->Word().sourceText, alternative)
                             : AskReplaceAll(Window(), findReplace->Word().sourceText, alternative);
        // A refusal leaves this dialog open, so another line can be tried.
        if (!yes) return;
        // Only this dialog ends: its OK, which would change the current word alone, does not run.
        EndDialog(IDOK);
        // False is the value the second dialog would pass with its choice 1007 unchecked.
        findReplace->ReplaceAll(false);
        return;
    }
    // This dialog is ending, so the next one takes its parent as owner instead of this window.
    EndDialog(IDOK);
    auto dialog = std::make_unique<AltWordFindReplaceDialog>(std::move(findReplace), Parent());
    // Handed on so that Replace All in the second dialog asks its question the same way.
    dialog->confirmReplaceAll = confirmReplaceAll;
    if (runFindReplace)
        runFindReplace(std::move(dialog));
    else
        dialog->DoModal();
}

void AltWordDialog::OnCommand(int id) {
    switch (id) {
        case 1005:
            // The selection is passed on as it is, so the model receives an empty value when no
            // line is selected.
            model_.LookUp(SelectedLine());
            return;
        case 1008:
            OnFindReplace(false);
            return;
        case 1009:
            OnFindReplace(true);
            return;
        default:
            ui::Dialog::OnCommand(id);
    }
}

void RunAlternateWordsDialog(TranslatorAssistantDoc& document, QWidget* parent) {
    // The hooks hold the document by reference, so it must outlive the model; the modal run below
    // keeps both within this call.
    AltWordDialogHooks hooks;
    hooks.posDisplayName = [&document](std::uint32_t pos) {
        std::u16string name;
        return AnsiStringToWString(name,
                                   GetPOSDisplayName(document.GetTranslationEngine().get(), pos));
    };
    hooks.highLevelPOSName = [&document](std::uint32_t pos) {
        return GetHighLevelPOSName(document.GetTranslationEngine().get(), pos);
    };
    hooks.lookUp = [&document](const std::u16string& source, const std::u16string& translation,
                               const std::u16string& dictionary, const std::u16string& pos) {
        DictionaryCommands(document).LookUpInDictionaryBrowser(source, translation, dictionary,
                                                               pos);
    };
    // The dialog keeps only a reference to the model, so the model is declared first and destroyed
    // last.
    const std::unique_ptr<AltWordDialogModel> model = MakeAltWordDialogModel(document, hooks);
    if (!model) return;
    AltWordDialog dialog(*model, parent);
    dialog.DoModal();
}
