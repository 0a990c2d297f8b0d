#include "platform/com/bus_connection.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/com/apartment.h"
#include "platform/win32/sync.h"

namespace com {

namespace {

constexpr const char* kDaemon = "org.freedesktop.DBus";
constexpr const char* kDaemonPath = "/org/freedesktop/DBus";
constexpr const char* kHResultError = "org.ztpro.Com.Error.HResult";
// Daemon requests are answered at once; a daemon that does not answer is gone.
constexpr std::uint64_t kDaemonTimeout = 10'000'000;
// The reader looks at the clock at least this often, for the time-outs
// of calls sent while it slept.
constexpr int kLongestPollMilliseconds = 1000;

// sd-bus objects are not thread-safe, and a message holds a reference to
// its bus: every use of the bus and every reference count of a message
// goes under this lock.
std::recursive_mutex& BusMutex() {
    static auto* mutex = new std::recursive_mutex;
    return *mutex;
}

// A call waiting for its reply. The reply is read by the thread that reads
// the bus when it comes, unless the caller gave up waiting first.
struct PendingCall {
    PendingCall(const BusConnection::ReplyReader* reader, int callerWake,
                std::chrono::steady_clock::time_point ends)
        : done(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
          readReply(reader),
          callerWakeFd(callerWake),
          deadline(ends) {}
    ~PendingCall() { CloseHandle(done); }
    PendingCall(const PendingCall&) = delete;
    PendingCall& operator=(const PendingCall&) = delete;

    void Answer(sd_bus_message* reply) {
        {
            std::lock_guard lock(mutex);
            if (!readReply) return;
            if (sd_bus_message_is_method_error(reply, nullptr)) {
                result = HResultFromBusError(sd_bus_message_get_error(reply),
                                             -sd_bus_message_get_errno(reply));
                // sd-bus ends a call that ran out of time as the bus ends one
                // whose callee left: with NoReply.
                if (result == RPC_E_DISCONNECTED &&
                    sd_bus_message_is_method_error(reply, "org.freedesktop.DBus.Error.NoReply") &&
                    std::chrono::steady_clock::now() >= deadline)
                    result = RPC_E_TIMEOUT;
            } else {
                try {
                    result = (*readReply)(reply);
                } catch (const BusError&) {
                    result = E_INVALIDARG;
                } catch (const std::bad_alloc&) {
                    result = E_OUTOFMEMORY;
                }
            }
            completed = true;
            SetEvent(done);
        }
        if (callerWakeFd >= 0) {
            std::uint64_t one = 1;
            [[maybe_unused]] auto written = write(callerWakeFd, &one, sizeof one);
        }
    }

    // False when the answer came meanwhile.
    bool Abandon() {
        std::lock_guard lock(mutex);
        if (completed) return false;
        readReply = nullptr;
        return true;
    }

    bool IsDone() {
        std::lock_guard lock(mutex);
        return completed;
    }

    HANDLE done;
    std::mutex mutex;
    const BusConnection::ReplyReader* readReply;
    int callerWakeFd;  // the waiting caller polls it; -1 for one that waits on `done`
    std::chrono::steady_clock::time_point deadline;
    bool completed = false;
    HRESULT result = RPC_E_DISCONNECTED;
};

// While a thread dispatches the bus, the work its handlers hand off
// collects here: handlers must not block.
thread_local std::vector<std::function<void()>>* deferredWork = nullptr;

// Each thread that waits for replies in the multithreaded apartment polls
// an eventfd of its own beside the bus.
class CallerWake {
  public:
    CallerWake() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~CallerWake() {
        if (fd_ >= 0) close(fd_);
    }
    CallerWake(const CallerWake&) = delete;
    CallerWake& operator=(const CallerWake&) = delete;
    int Fd() const { return fd_; }

  private:
    int fd_;
};

int CallerWakeFd() {
    thread_local CallerWake wake;
    return wake.Fd();
}

void drain(int fd) {
    std::uint64_t count = 0;
    [[maybe_unused]] auto got = read(fd, &count, sizeof count);
}

// What the bus needs of a thread's poll, after a round of processing.
struct BusWait {
    int fd = -1;
    int events = 0;
    std::uint64_t deadline = UINT64_MAX;  // CLOCK_MONOTONIC microseconds
    bool lost = false;                    // the connection ended
};

void RunWork(const std::function<void()>& work) {
    // Work off the bus runs in the multithreaded apartment.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    work();
    CoUninitialize();
}

}  // namespace

BusMessage BusMessage::Share(sd_bus_message* message) {
    std::lock_guard lock(BusMutex());
    return Adopt(sd_bus_message_ref(message));
}

BusMessage::~BusMessage() {
    if (!message_) return;
    std::lock_guard lock(BusMutex());
    sd_bus_message_unref(message_);
}

int CheckBus(int result, const char* what) {
    if (result < 0) throw BusError(std::string(what) + ": " + std::strerror(-result), -result);
    return result;
}

HRESULT HResultFromBusError(const sd_bus_error* error, int result) {
    if (error && error->name) {
        if (std::strcmp(error->name, kHResultError) == 0 && error->message) {
            unsigned value = 0;
            if (std::sscanf(error->message, "0x%8X", &value) == 1)
                return static_cast<HRESULT>(value);
        }
        static const char* const kPeerGone[] = {"org.freedesktop.DBus.Error.NoReply",
                                                "org.freedesktop.DBus.Error.ServiceUnknown",
                                                "org.freedesktop.DBus.Error.NameHasNoOwner",
                                                "org.freedesktop.DBus.Error.Disconnected",
                                                "org.freedesktop.DBus.Error.UnknownObject",
                                                "org.freedesktop.DBus.Error.UnknownMethod",
                                                "org.freedesktop.DBus.Error.UnknownInterface"};
        for (const char* name : kPeerGone)
            if (std::strcmp(error->name, name) == 0) return RPC_E_DISCONNECTED;
        if (std::strcmp(error->name, "org.freedesktop.DBus.Error.Timeout") == 0)
            return RPC_E_TIMEOUT;
        return E_FAIL;
    }
    if (result == -ETIMEDOUT) return RPC_E_TIMEOUT;
    return RPC_E_DISCONNECTED;
}

class BusConnection::Impl {
  public:
    Impl() {
        sd_bus* opened = nullptr;
        CheckBus(sd_bus_open_user(&opened), "session bus");
        bus_ = opened;
        wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wakeFd_ < 0) throw BusError("eventfd", errno);
        // Departures of peers, for the references they held.
        CheckBus(sd_bus_add_match(bus_, nullptr,
                                  "type='signal',sender='org.freedesktop.DBus',"
                                  "interface='org.freedesktop.DBus',member='NameOwnerChanged',"
                                  "arg2=''",
                                  &Impl::OnNameOwnerChanged, this),
                 "match");
    }

    std::string UniqueName() {
        const char* name = nullptr;
        CheckBus(sd_bus_get_unique_name(bus_, &name), "unique name");
        return name;
    }

    // The reading threads live as long as the process.
    void StartReader() {
        std::lock_guard lock(roleMutex_);
        EnsureThreadsLocked();
    }

    void Post(std::function<void()> work) {
        std::lock_guard lock(roleMutex_);
        work_.push_back(std::move(work));
        EnsureThreadsLocked();
    }

    void RunSoon(std::function<void()> work) {
        if (deferredWork)
            deferredWork->push_back(std::move(work));
        else
            Post(std::move(work));
    }

    // Every peer is gone with the bus: their watchers hear it once.
    void ConnectionLost() {
        std::call_once(lost_, [this] {
            std::map<std::string, std::vector<std::function<void()>>> all;
            {
                std::lock_guard lock(watchMutex_);
                all.swap(watches_);
            }
            for (auto& [name, watchers] : all)
                for (auto& notify : watchers) notify();
        });
    }

    // Tells the watchers of a peer that left.
    void PeerGone(const std::string& name) {
        std::vector<std::function<void()>> gone;
        {
            std::lock_guard lock(watchMutex_);
            auto found = watches_.find(name);
            if (found == watches_.end()) return;
            gone = std::move(found->second);
            watches_.erase(found);
        }
        for (auto& notify : gone) notify();
    }

    void ServeTree(const char* prefix, CallHandler handler) {
        std::lock_guard lock(BusMutex());
        auto* stored = new CallHandler(std::move(handler));  // lives as long as the bus
        CheckBus(sd_bus_add_fallback(bus_, nullptr, prefix, &Impl::OnCall, stored), "object tree");
    }

    BusMessage NewCall(const std::string& destination, const char* path, const char* interface,
                       const char* member) {
        std::lock_guard lock(BusMutex());
        sd_bus_message* message = nullptr;
        CheckBus(sd_bus_message_new_method_call(bus_, &message, destination.c_str(), path,
                                                interface, member),
                 "new call");
        return BusMessage::Adopt(message);
    }

    BusMessage NewReply(sd_bus_message* call) {
        std::lock_guard lock(BusMutex());
        sd_bus_message* message = nullptr;
        CheckBus(sd_bus_message_new_method_return(call, &message), "new reply");
        return BusMessage::Adopt(message);
    }

    void Send(const BusMessage& message) {
        {
            std::lock_guard lock(BusMutex());
            // A peer that left meanwhile is not our failure.
            if (sd_bus_send(bus_, message.get(), nullptr) < 0) return;
        }
        WakeIfWriting();
    }

    HRESULT Call(const BusMessage& message, std::uint64_t timeout, const ReplyReader& readReply) {
        // Handlers on the reading thread must not wait: nobody would read
        // the reply.
        if (deferredWork) return RPC_E_WRONG_THREAD;
        const bool pumping = InSingleThreadedApartment();
        const int ownWake = pumping ? -1 : CallerWakeFd();
        if (ownWake >= 0) drain(ownWake);  // a late answer to an earlier call
        auto pending = std::make_shared<PendingCall>(
            &readReply, ownWake,
            std::chrono::steady_clock::now() + std::chrono::microseconds(timeout));
        {
            std::lock_guard lock(BusMutex());
            auto* keep = new std::shared_ptr<PendingCall>(pending);
            sd_bus_slot* slot = nullptr;
            int r = sd_bus_call_async(bus_, &slot, message.get(), &Impl::OnReply, keep, timeout);
            if (r < 0) {
                delete keep;
                return HResultFromBusError(nullptr, r);
            }
            sd_bus_slot_set_destroy_callback(
                slot, [](void* data) { delete static_cast<std::shared_ptr<PendingCall>*>(data); });
            sd_bus_slot_set_floating(slot, 1);
            sd_bus_slot_unref(slot);
        }
        WakeIfWriting();

        // The bus ends the call at its time-out; this wait only guards
        // against a reader that stopped.
        const std::uint64_t waitMilliseconds =
            std::min<std::uint64_t>(timeout / 1000 + 5000, 0x7FFFFFFF);
        HRESULT hr = S_OK;
        if (ownWake < 0) {
            // A single-threaded apartment pumps its queue meanwhile.
            DWORD index = 0;
            hr = CoWaitForMultipleHandles(0, static_cast<DWORD>(waitMilliseconds), 1,
                                          &pending->done, &index);
        } else {
            hr = WaitReading(
                *pending, ownWake,
                std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds));
        }
        if (FAILED(hr) && pending->Abandon()) return hr == RPC_S_CALLPENDING ? RPC_E_TIMEOUT : hr;
        return pending->result;
    }

    void ReplyError(sd_bus_message* call, HRESULT hr) {
        if (sd_bus_message_get_expect_reply(call) == 0) return;
        char text[16];
        std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
        {
            std::lock_guard lock(BusMutex());
            sd_bus_error error = SD_BUS_ERROR_MAKE_CONST(kHResultError, text);
            sd_bus_reply_method_error(call, &error);
        }
        WakeIfWriting();
    }

    void WatchPeer(const std::string& name, std::function<void()> gone) {
        std::lock_guard lock(watchMutex_);
        watches_[name].push_back(std::move(gone));
    }

  private:
    static int OnCall(sd_bus_message* message, void* userdata, sd_bus_error*) {
        (*static_cast<CallHandler*>(userdata))(message);
        return 1;  // the handler answers, now or later
    }

    static int OnReply(sd_bus_message* message, void* userdata, sd_bus_error*) {
        (*static_cast<std::shared_ptr<PendingCall>*>(userdata))->Answer(message);
        return 1;
    }

    static int OnNameOwnerChanged(sd_bus_message* message, void* userdata, sd_bus_error*) {
        auto* self = static_cast<Impl*>(userdata);
        const char *name = nullptr, *oldOwner = nullptr, *newOwner = nullptr;
        if (sd_bus_message_read(message, "sss", &name, &oldOwner, &newOwner) < 0 || *newOwner)
            return 0;
        self->PeerGone(name);
        return 0;
    }

    void WakeIfWriting() {
        int events = 0;
        {
            std::lock_guard lock(BusMutex());
            events = sd_bus_get_events(bus_);
        }
        if (events > 0 && (events & POLLOUT)) Wake();
    }

    // A caller reads the bus beside the thread that leads, so that its reply
    // wakes it directly; calls that arrive meanwhile go to the pool.
    HRESULT WaitReading(PendingCall& pending, int ownWake,
                        std::chrono::steady_clock::time_point deadline) {
        for (;;) {
            std::vector<std::function<void()>> deferred;
            const BusWait wait = ProcessBus(deferred);
            for (auto& work : deferred) Post(std::move(work));
            if (wait.lost) ConnectionLost();
            if (pending.IsDone() || wait.lost) return S_OK;
            if (std::chrono::steady_clock::now() >= deadline) return RPC_S_CALLPENDING;
            PollBus(wait, ownWake);
        }
    }

    // Threads for the reading role and the work handed off: one leads,
    // one more per waiting piece of work.
    void EnsureThreadsLocked() {
        const std::size_t needed = (leading_ || closed_ ? 0 : 1) + work_.size();
        for (std::size_t available = idle_ + starting_; available < needed; ++available) {
            ++starting_;
            std::thread([this] { PoolLoop(); }).detach();
        }
        // Wake no more threads than there is work for.
        for (std::size_t woken = 0; woken < std::min(needed, idle_); ++woken)
            poolWake_.notify_one();
    }

    void PoolLoop() {
        std::unique_lock lock(roleMutex_);
        --starting_;
        for (;;) {
            ++idle_;
            poolWake_.wait(lock, [this] { return !work_.empty() || (!leading_ && !closed_); });
            --idle_;
            if (!leading_ && !closed_) {
                leading_ = true;
                lock.unlock();
                std::function<void()> first = Lead();
                if (first) RunWork(first);
                first = nullptr;  // what it held is released outside the lock
                lock.lock();
            } else {
                std::function<void()> work = std::move(work_.front());
                work_.pop_front();
                lock.unlock();
                RunWork(work);
                work = nullptr;
                lock.lock();
            }
        }
    }

    // Runs the bus until a handler hands off work: the thread then runs the
    // first piece itself, at once, and the rest goes to the pool, while
    // another thread takes over the reading.
    std::function<void()> Lead() {
        std::vector<std::function<void()>> deferred;
        BusWait wait;
        for (;;) {
            wait = ProcessBus(deferred);
            if (wait.lost || !deferred.empty()) break;
            PollBus(wait, wakeFd_);
        }
        std::function<void()> first;
        if (!deferred.empty()) {
            first = std::move(deferred.front());
            deferred.erase(deferred.begin());
        }
        if (wait.lost) ConnectionLost();
        std::lock_guard lock(roleMutex_);
        leading_ = false;
        closed_ = closed_ || wait.lost;
        for (auto& work : deferred) work_.push_back(std::move(work));
        EnsureThreadsLocked();
        return first;
    }

    // Dispatches what the bus has; work the handlers hand off collects in
    // `deferred`.
    BusWait ProcessBus(std::vector<std::function<void()>>& deferred) {
        BusWait wait;
        std::lock_guard lock(BusMutex());
        deferredWork = &deferred;
        int r;
        while ((r = sd_bus_process(bus_, nullptr)) > 0) {
        }
        deferredWork = nullptr;
        // The bus went away: sd-bus failed the calls waiting.
        wait.lost = r < 0;
        wait.fd = sd_bus_get_fd(bus_);
        wait.events = sd_bus_get_events(bus_);
        sd_bus_get_timeout(bus_, &wait.deadline);
        return wait;
    }

    // Sleeps until the bus has something, its next time-out, or a wake.
    void PollBus(const BusWait& wait, int wakeFd) {
        int timeout = kLongestPollMilliseconds;
        if (wait.deadline != UINT64_MAX) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            const std::uint64_t nowUsec =
                std::uint64_t(now.tv_sec) * 1'000'000 + std::uint64_t(now.tv_nsec) / 1000;
            timeout = wait.deadline <= nowUsec
                          ? 0
                          : static_cast<int>(std::min<std::uint64_t>(
                                (wait.deadline - nowUsec + 999) / 1000, kLongestPollMilliseconds));
        }
        pollfd fds[2] = {{wait.fd, static_cast<short>(wait.events < 0 ? 0 : wait.events), 0},
                         {wakeFd, POLLIN, 0}};
        if (poll(fds, 2, timeout) > 0 && (fds[1].revents & POLLIN)) drain(wakeFd);
    }

    void Wake() {
        std::uint64_t one = 1;
        [[maybe_unused]] auto written = write(wakeFd_, &one, sizeof one);
    }

    sd_bus* bus_ = nullptr;
    int wakeFd_ = -1;
    std::mutex watchMutex_;
    std::map<std::string, std::vector<std::function<void()>>> watches_;
    std::once_flag lost_;

    // Who reads: a thread of the pool or a waiting caller leads.
    std::mutex roleMutex_;
    std::condition_variable poolWake_;  // idle threads of the pool
    bool leading_ = false;
    bool closed_ = false;
    std::size_t idle_ = 0, starting_ = 0;
    std::deque<std::function<void()>> work_;
};

namespace {
std::atomic<BusConnection*> openedConnection{nullptr};
}

BusConnection& BusConnection::Instance() {
    static std::mutex openMutex;
    std::lock_guard lock(openMutex);
    if (BusConnection* existing = openedConnection.load()) return *existing;
    // Lives as long as the process: the reader thread uses it to the end.
    auto* connection = new BusConnection();
    openedConnection = connection;
    return *connection;
}

bool BusConnection::Opened() { return openedConnection.load() != nullptr; }

BusConnection::BusConnection() : impl_(std::make_unique<Impl>()) {
    uniqueName_ = impl_->UniqueName();
    impl_->StartReader();
}

void BusConnection::ServeTree(const char* prefix, CallHandler handler) {
    impl_->ServeTree(prefix, std::move(handler));
}

BusMessage BusConnection::NewCall(const std::string& destination, const char* path,
                                  const char* interface, const char* member) {
    return impl_->NewCall(destination, path, interface, member);
}

BusMessage BusConnection::NewReply(sd_bus_message* call) { return impl_->NewReply(call); }

void BusConnection::Send(const BusMessage& message) { impl_->Send(message); }

void BusConnection::Post(std::function<void()> work) { impl_->Post(std::move(work)); }

void BusConnection::RunSoon(std::function<void()> work) { impl_->RunSoon(std::move(work)); }

HRESULT BusConnection::Call(const BusMessage& message, std::uint64_t timeoutMicroseconds,
                            const ReplyReader& readReply) {
    return impl_->Call(message, timeoutMicroseconds, readReply);
}

void BusConnection::ReplyError(sd_bus_message* call, HRESULT hr) { impl_->ReplyError(call, hr); }

void BusConnection::WatchPeer(const std::string& name, std::function<void()> gone) {
    impl_->WatchPeer(name, std::move(gone));
    // A peer that left before the watch began is told of at once.
    if (!NameHasOwner(name)) impl_->PeerGone(name);
}

bool BusConnection::RequestName(const std::string& name) {
    BusMessage request = NewCall(kDaemon, kDaemonPath, kDaemon, "RequestName");
    // Queued behind a holder that is about to give the name up.
    constexpr std::uint32_t kQueue = 0;
    CheckBus(sd_bus_message_append(request.get(), "su", name.c_str(), kQueue), "append");
    std::uint32_t result = 0;
    HRESULT hr = Call(request, kDaemonTimeout, [&](sd_bus_message* reply) {
        CheckBus(sd_bus_message_read(reply, "u", &result), "read");
        return S_OK;
    });
    constexpr std::uint32_t kPrimaryOwner = 1, kInQueue = 2, kAlreadyOwner = 4;
    return SUCCEEDED(hr) &&
           (result == kPrimaryOwner || result == kInQueue || result == kAlreadyOwner);
}

void BusConnection::ReleaseName(const std::string& name) {
    BusMessage request = NewCall(kDaemon, kDaemonPath, kDaemon, "ReleaseName");
    CheckBus(sd_bus_message_append(request.get(), "s", name.c_str()), "append");
    Call(request, kDaemonTimeout, [](sd_bus_message*) { return S_OK; });
}

bool BusConnection::NameHasOwner(const std::string& name) {
    BusMessage request = NewCall(kDaemon, kDaemonPath, kDaemon, "NameHasOwner");
    CheckBus(sd_bus_message_append(request.get(), "s", name.c_str()), "append");
    int has = 0;
    HRESULT hr = Call(request, kDaemonTimeout, [&](sd_bus_message* reply) {
        CheckBus(sd_bus_message_read(reply, "b", &has), "read");
        return S_OK;
    });
    return SUCCEEDED(hr) && has != 0;
}

std::vector<std::string> BusConnection::NamesStartingWith(const std::string& prefix) {
    BusMessage request = NewCall(kDaemon, kDaemonPath, kDaemon, "ListNames");
    std::vector<std::string> names;
    Call(request, kDaemonTimeout, [&](sd_bus_message* reply) {
        CheckBus(sd_bus_message_enter_container(reply, 'a', "s"), "read");
        const char* name = nullptr;
        while (CheckBus(sd_bus_message_read(reply, "s", &name), "read") > 0)
            if (std::string_view(name).starts_with(prefix)) names.emplace_back(name);
        CheckBus(sd_bus_message_exit_container(reply), "read");
        return S_OK;
    });
    return names;
}

}  // namespace com
