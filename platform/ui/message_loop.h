// The program's message loop: Qt's event loop, which also drives the thread
// message queue of the platform layer (posted messages, the registry watcher's
// idle kick, tasks sent to the thread) and runs idle processing when no event
// is waiting.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <string>

#include "platform/win32/message_queue.h"

namespace ui {

// A message number unique in the process for the name (compared without regard
// to case), in the range of registered messages; the same name gives the same
// number. 0 for an empty name.
UINT RegisterWindowMessageA(const char* name);

class MessageLoop : public QObject {
    Q_OBJECT
  public:
    struct Handlers {
        // One message taken from the thread queue (never WM_QUIT).
        std::function<void(const MSG&)> pumpMessage;
        // One idle step with the count of steps since the last message; false
        // when idle processing is done until the next message.
        std::function<bool(long count)> onIdle;
    };

    explicit MessageLoop(Handlers handlers);

    // Runs Qt's loop until WM_QUIT (or QCoreApplication::exit); returns the
    // exit code.
    int Run();
    // Starts a new idle pass from count 0, as the arrival of a message does.
    void RestartIdle();

  private:
    void DrainThreadQueue();
    void IdleStep();

    Handlers handlers_;
    // The platform queue has no wake-up a Qt loop can wait on, so it is looked
    // at on a short period.
    QTimer queueTimer_;
    QTimer idleTimer_;
    long idleCount_ = 0;
    bool busy_ = false;
};

}  // namespace ui
