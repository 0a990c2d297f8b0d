// The process's Qt application, with the last line of error handling the
// design's message loop has: an exception that escapes an event handler is
// handed to the program's handler and the loop goes on.
#pragma once

#include <QApplication>
#include <exception>
#include <functional>

namespace ui {

using EscapedExceptionHandler = std::function<void(std::exception_ptr)>;

class Application : public QApplication {
    Q_OBJECT
  public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The program's handler, set once at start-up on the main thread. Without one,
// an escaped exception is written to standard error and dropped.
void SetEscapedExceptionHandler(EscapedExceptionHandler handler);
void HandleEscapedException(std::exception_ptr error);

// Runs work from an event handler or a slot of ours, so that its exceptions
// reach the handler without crossing Qt's frames.
template <class Work>
void Guarded(Work&& work) {
    try {
        work();
    } catch (...) {
        HandleEscapedException(std::current_exception());
    }
}

}  // namespace ui
