#include "platform/ui/application.h"

#include <cstdio>

namespace ui {

namespace {

EscapedExceptionHandler& Handler() {
    static EscapedExceptionHandler handler;
    return handler;
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // Only WM_QUIT ends the loop: a program started by COM has no window at all.
    setQuitOnLastWindowClosed(false);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleEscapedException(std::current_exception());
        return true;
    }
}

void SetEscapedExceptionHandler(EscapedExceptionHandler handler) { Handler() = std::move(handler); }

void HandleEscapedException(std::exception_ptr error) {
    if (Handler()) {
        try {
            Handler()(error);
            return;
        } catch (...) {
            // A handler that fails itself must not end the loop either.
        }
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "unhandled exception: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "unhandled exception\n");
    }
}

}  // namespace ui
