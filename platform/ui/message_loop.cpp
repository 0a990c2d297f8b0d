/*
 * Drives the platform's thread queue and idle processing from two timers inside Qt's event loop,
 * and hands out numbers for named messages. Draining at least one message restarts the idle pass;
 * the idle timer then fires until the handler reports that it is done. Both slots share busy_, so
 * neither runs while a handler called by the other is still active.
 */
#include "platform/ui/message_loop.h"

#include <QCoreApplication>
#include <cctype>
#include <map>
#include <mutex>

namespace ui {

namespace {

// Above the number the platform layer keeps for its thread tasks.
constexpr UINT kFirstRegisteredMessage = 0xC100;
constexpr UINT kLastRegisteredMessage = 0xFFFF;
constexpr int kQueuePeriodMs = 5;

class BusyScope {
  public:
    explicit BusyScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~BusyScope() { flag_ = false; }

  private:
    bool& flag_;
};

std::string Folded(const char* name) {
    std::string folded(name);
    // The cast matters because tolower is undefined for negative char values other than EOF.
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

}  // namespace

UINT RegisterWindowMessageA(const char* name) {
    if (name == nullptr || *name == '\0') return 0;
    static std::mutex lock;
    static std::map<std::string, UINT> registered;
    const std::lock_guard<std::mutex> hold(lock);
    const auto key = Folded(name);
    if (auto found = registered.find(key); found != registered.end()) return found->second;
    // Entries are never removed, so the table's size gives the next free number: 0xC100, then
    // 0xC101. Once the range is used up new names get 0, while known ones are still found.
    const UINT next = kFirstRegisteredMessage + static_cast<UINT>(registered.size());
    if (next > kLastRegisteredMessage) return 0;
    registered.emplace(key, next);
    return next;
}

MessageLoop::MessageLoop(Handlers handlers) : handlers_(std::move(handlers)) {
    win32::EnsureMessageQueue();
    queueTimer_.setInterval(kQueuePeriodMs);
    connect(&queueTimer_, &QTimer::timeout, this, &MessageLoop::DrainThreadQueue);
    // An interval of 0 makes Qt fire the timer whenever its pending events have been handled.
    idleTimer_.setInterval(0);
    connect(&idleTimer_, &QTimer::timeout, this, &MessageLoop::IdleStep);
}

int MessageLoop::Run() {
    queueTimer_.start();
    RestartIdle();
    const int code = QCoreApplication::exec();
    queueTimer_.stop();
    idleTimer_.stop();
    return code;
}

void MessageLoop::RestartIdle() {
    idleCount_ = 0;
    if (!idleTimer_.isActive()) idleTimer_.start();
}

void MessageLoop::DrainThreadQueue() {
    // A handler that runs a modal loop of its own (an alert) gets no nested
    // messages or idle steps: they wait until it returns.
    if (busy_) return;
    const BusyScope busy(busy_);
    MSG msg{};
    bool any = false;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            QCoreApplication::exit(static_cast<int>(msg.wParam));
            // Messages behind WM_QUIT stay in the queue, and the scope still clears busy_ on this
            // way out.
            return;
        }
        any = true;
        if (handlers_.pumpMessage) handlers_.pumpMessage(msg);
    }
    if (any) RestartIdle();
}

void MessageLoop::IdleStep() {
    // The timer stays active, so the skipped step comes again once the handler has returned.
    if (busy_) return;
    const BusyScope busy(busy_);
    if (!handlers_.onIdle || !handlers_.onIdle(idleCount_++)) idleTimer_.stop();
}

}  // namespace ui
