// The process's connection to the D-Bus session bus, the road of calls
// between processes. One thread at a time leads the reading: it runs the
// bus's event loop and hands each incoming call to a handler that must not
// block (handlers post the work to the object's apartment or to the pool).
// Any thread may send. A thread of the multithreaded apartment that waits
// for a reply reads the bus beside the leading thread meanwhile, so that its
// reply wakes it directly; a single-threaded apartment waits on an event and
// pumps its queue, so a callback into it during the call is served. The
// leading thread runs an incoming call itself while another takes over.
//
// Only the session bus of the user is used: nothing is published on the
// system bus or on a network.
#pragma once

#include <systemd/sd-bus.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/unknown.h"

namespace com {

// Owns one reference to a message. References are counted under the
// connection's lock (sd-bus counts them without atomics).
class BusMessage {
  public:
    BusMessage() = default;
    // Takes over a reference the caller holds.
    static BusMessage Adopt(sd_bus_message* message) {
        BusMessage result;
        result.message_ = message;
        return result;
    }
    // Adds a reference of its own.
    static BusMessage Share(sd_bus_message* message);
    BusMessage(BusMessage&& other) noexcept : message_(other.message_) { other.message_ = nullptr; }
    BusMessage& operator=(BusMessage&& other) noexcept {
        std::swap(message_, other.message_);
        return *this;
    }
    BusMessage(const BusMessage&) = delete;
    BusMessage& operator=(const BusMessage&) = delete;
    ~BusMessage();

    sd_bus_message* get() const { return message_; }
    explicit operator bool() const { return message_ != nullptr; }

  private:
    sd_bus_message* message_ = nullptr;
};

// A failed bus operation or a malformed message.
class BusError : public std::runtime_error {
  public:
    BusError(const std::string& what, int error) : std::runtime_error(what), error_(error) {}
    int Error() const { return error_; }

  private:
    int error_;
};

// Throws BusError when an sd-bus call returned a negative errno.
int CheckBus(int result, const char* what);

// The HRESULT a caller sees for a failed bus call: RPC_E_DISCONNECTED when
// the peer is gone (or never answered before it went), RPC_E_TIMEOUT when
// the call ran out of time.
HRESULT HResultFromBusError(const sd_bus_error* error, int result);

class BusConnection {
  public:
    // Receives a method call on the object tree; returns at once.
    using CallHandler = std::function<void(sd_bus_message* call)>;

    // The process's connection, opened on first use; throws BusError when
    // no session bus can be reached.
    static BusConnection& Instance();
    // True once instance() has opened a connection.
    static bool Opened();

    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;

    // The unique name of this process on the bus.
    const std::string& UniqueName() const { return uniqueName_; }

    // Calls to paths at or below the prefix go to the handler.
    void ServeTree(const char* prefix, CallHandler handler);

    // A new method call or signal, to be filled and sent.
    BusMessage NewCall(const std::string& destination, const char* path, const char* interface,
                       const char* member);
    BusMessage NewReply(sd_bus_message* call);
    // Sends without waiting for an answer.
    void Send(const BusMessage& message);
    // Runs work on a thread of the connection's pool, in the multithreaded
    // apartment. A thread that is blocked never keeps work waiting: the
    // pool grows instead.
    void Post(std::function<void()> work);
    // The same, but work a handler hands off while the leading thread
    // dispatches runs on that thread itself, as soon as another leads.
    void RunSoon(std::function<void()> work);
    // Reads a successful reply, on the reading thread (so that what the
    // reply refers to is taken before later messages of the peer are
    // served); throws BusError for a malformed one.
    using ReplyReader = std::function<HRESULT(sd_bus_message* reply)>;
    // Sends a call and waits for its reply up to the time-out, pumping a
    // single-threaded apartment's queue meanwhile. The failure of the call,
    // or what readReply returned.
    HRESULT Call(const BusMessage& message, std::uint64_t timeoutMicroseconds,
                 const ReplyReader& readReply);
    // Sends an error reply with the HRESULT as its text.
    void ReplyError(sd_bus_message* call, HRESULT hr);

    // Runs `gone` once when the peer leaves the bus, or when this process
    // loses the bus (on the reading thread; it must not block).
    void WatchPeer(const std::string& name, std::function<void()> gone);

    // Asks for a well-known name, in the queue behind its holder if it has
    // one; false when the bus refuses.
    bool RequestName(const std::string& name);
    void ReleaseName(const std::string& name);
    // True when some process holds the name now.
    bool NameHasOwner(const std::string& name);
    // The well-known names on the bus that start with the prefix.
    std::vector<std::string> NamesStartingWith(const std::string& prefix);

  private:
    class Impl;
    BusConnection();
    ~BusConnection() = default;

    std::unique_ptr<Impl> impl_;
    std::string uniqueName_;
};

}  // namespace com
