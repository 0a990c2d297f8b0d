/*
 * Switches the input method when a field gets the focus, and carries out the Edit commands on a
 * field. Both focus modes go through the one shared IMEApi object.
 */
#include "framework/ui/ime_edit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/ui/input_method.h"

// Functions other than kSetOpen are ignored.
void IMEApi::SendIMEMessage(QWidget* window, unsigned function, long parameter) {
    if (function == kSetOpen) ui::SetInputMethodOpen(window, parameter != 0);
}

IMEApi& GetIMEControl() {
    static IMEApi* api = new IMEApi;
    return *api;
}

void IMEModeEdit::focusInEvent(QFocusEvent* event) {
    // The line edit's own handling, such as showing the caret, is still needed, so it is called in
    // every mode.
    QLineEdit::focusInEvent(event);
    if (imeMode == kIMEModeOpen)
        GetIMEControl().OpenIME(this);
    else if (imeMode == kIMEModeClose)
        GetIMEControl().CloseIME(this);
}

bool IMEModeEditWithCommands::OnCommand(int id) {
    switch (id) {
        case kCut:
            cut();
            return true;
        case kCopy:
            copy();
            return true;
        case kPaste:
            paste();
            return true;
        case kClear:
            // Without a selection del() removes the character after the caret; IsCommandEnabled
            // reports the command as disabled in that state.
            del();
            return true;
        case kSelectAll:
            // The caret goes to the end, which keeps it in view.
            selectAll();
            return true;
        case kUndo:
            undo();
            return true;
        default:
            return false;
    }
}

bool IMEModeEditWithCommands::IsCommandEnabled(int id) const {
    switch (id) {
        case kCut:
        case kCopy:
        case kClear:
            return hasSelectedText();
        case kPaste: {
            // The clipboard may have no data object, and one holding only a picture has no text.
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            return data != nullptr && data->hasText();
        }
        case kSelectAll:
            return true;
        case kUndo:
            return isUndoAvailable();
        default:
            return false;
    }
}
