// For tests of desktop code: one application object per test program, and a
// way to answer the modal dialog a call is about to show.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "platform/ui/application.h"

namespace ui::test {

inline Application& EnsureApplication() {
    static int argc = 1;
    static char name[] = "zt-test";
    static char* argv[] = {name, nullptr};
    static Application* application = new Application(argc, argv);
    return *application;
}

// Once the next modal dialog is up, hands it to `answer` (which ends it, for
// example by clicking a button). Polls from the event loop the modal runs.
inline void AnswerNextModal(std::function<void(QWidget*)> answer) {
    auto* timer = new QTimer;
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start();
}

}  // namespace ui::test
