/*
 * Turns the life of one workspace window into calls of the functions its creator sets: activation,
 * deactivation, the question before closing and the notice on destruction. Each may be left empty;
 * with no canClose the window simply closes.
 */
#include "translation-editor/ui/child_frame.h"

#include <QCloseEvent>
#include <QMdiArea>

ChildFrame::ChildFrame(TranslatorAssistantDoc* document, QWidget* view) : document_(document) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(view);
    connect(this, &QMdiSubWindow::aboutToActivate, this, [this] {
        if (activateDocument) activateDocument(true);
    });
    connect(this, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                // Only a change from active to not active counts, so other state changes such as
                // maximizing send no false notice.
                if ((before & Qt::WindowActive) && !(now & Qt::WindowActive) && activateDocument)
                    activateDocument(false);
            });
}

ChildFrame::~ChildFrame() {
    if (closing) closing();
}

void ChildFrame::closeEvent(QCloseEvent* event) {
    if (canClose && !canClose()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
