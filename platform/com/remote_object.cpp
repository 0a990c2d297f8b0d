/*
 * Carries COM calls between processes over D-Bus, using sd-bus, for both the calling and the
 * called process. For the caller, a reference read from a message becomes a RemoteProxy, which
 * hands out facets for registered interfaces; a facet's call is written into a message and
 * CallPeer waits for the reply. For the callee, OnIncomingCall decodes the message on the bus's
 * reading thread and hands the work to the object's apartment, which answers through IncomingCall.
 * ExportTable ties the two together by keeping an object alive while a peer holds a counted
 * reference. sd-bus reads a message in sequence, so each reader must take the fields in the order
 * its writer put them.
 */
#include "platform/com/remote_object.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <unordered_map>

#include "platform/com/activation.h"
#include "platform/com/apartment.h"
#include "platform/com/bus_names.h"
#include "platform/com/hresult_error.h"
#include "platform/com/moniker.h"

namespace com {

namespace {

// Calls that only the daemon or a process's own table answer.
constexpr std::uint64_t kQuickCallTimeout = 30ull * 1'000'000;

// Per thread, so a RemoteCallTimeout scope on one thread leaves the waits of other threads alone.
// CallPeer reads it at the start of each call.
thread_local std::chrono::milliseconds callTimeout = RemoteCallTimeout::kDefault;

// Runs work in an object's apartment: its own thread, or a worker.
void RunInApartment(const ApartmentPtr& home, std::function<void()> work) {
    // Queued in both cases, so the caller must not expect the work to be done on return. A null
    // home means that no particular thread is required.
    if (home)
        ApartmentPost(home, std::move(work));
    else
        BusConnection::Instance().RunSoon(std::move(work));
}

// Drops a reference in the object's apartment, never on the bus's reading
// thread (a destructor may call out).
void ReleaseInApartment(const ApartmentPtr& home, ComPtr<IUnknown> object) {
    if (!object) return;
    // The reference is moved into the queued work, so the release happens where the work runs and
    // not where this function was called.
    RunInApartment(home, [dropped = std::move(object)]() mutable { dropped.reset(); });
}

// Cancels the calls of a peer that left (the callee's side, below).
void CancelCallsOf(const std::string& peer);

// ---------------------------------------------------------------------------
// Objects of this process that other processes hold.

struct Exported {
    // One object and the peers that hold it. An entry lives in ExportTable until its last holder
    // lets go or its apartment ends; calls under way may keep the struct itself a little longer
    // through their shared_ptr.
    std::uint64_t id = 0;
    // The object's IUnknown. COM gives an object one such pointer whichever interface it is asked
    // through, which is what lets the table recognise an object it has already entered. Empty once
    // the entry has been disconnected or dropped.
    ComPtr<IUnknown> identity;
    ApartmentPtr home;  // null: any thread
    // References by the peer's bus name. A peer that received the object three times stands here
    // with 3 and must send releases adding up to 3, or leave the bus, before its entry goes.
    std::map<std::string, std::uint32_t> holders;
};

// Maps the numbers used in object paths to live objects, with a second index by identity so that
// one object keeps one number for all peers. One mutex guards both indexes, the holder counts, the
// known peers and the generator. Releasing objects and calling into apartments or the bus happen
// after the mutex is let go, because a destructor may come back to this table.
class ExportTable {
  public:
    // A reference for the peer; the object is entered on first export.
    std::uint64_t Add(IUnknown* object, const std::string& peer) {
        ComPtr<IUnknown> identity;
        ApartmentPtr apartment = CurrentApartment();
        // An object of another apartment of the process is served in its
        // own apartment, not through the proxy that reaches it.
        ComPtr<IApartmentProxy> local;
        // Success here means that the pointer is itself a proxy into another apartment. The
        // identity and home then come from the object behind it; entering the proxy would give the
        // same object a second number.
        HRESULT hr = object->QueryInterface(IID_IApartmentProxy, local.put_void());
        if (SUCCEEDED(hr)) {
            apartment = local->Target().Home();
            hr = local->Target().Unwrap(IID_IUnknown, identity.put_void());
        } else {
            hr = object->QueryInterface(IID_IUnknown, identity.put_void());
        }
        if (FAILED(hr)) throw HResultError(hr);
        // Only a non-agile object of a single-threaded apartment is tied to a home. An agile
        // object, or one from a multithreaded apartment, gets null and its calls run on a worker.
        ApartmentPtr home =
            apartment && apartment->SingleThreaded() && !IsAgileObject(identity.get()) ? apartment
                                                                                       : nullptr;
        bool newPeer = false;
        std::uint64_t id = 0;
        std::shared_ptr<Exported> added;
        {
            std::lock_guard lock(mutex_);
            // An object already entered keeps its number and its first home; only the holder count
            // below changes.
            auto found = byIdentity_.find(identity.get());
            if (found != byIdentity_.end()) {
                id = found->second;
            } else {
                added = std::make_shared<Exported>();
                added->id = id = NewId();
                added->identity = identity;
                added->home = home;
                byId_[id] = added;
                byIdentity_[identity.get()] = id;
            }
            // Counts one reference for each time the object is written to this peer, the second
            // and later times included. The RemoteReference that the peer builds from the message
            // gives back exactly one.
            ++byId_[id]->holders[peer];
            // True only the first time this peer is given anything, so it is watched once however
            // many objects it receives. PeerGone takes the name out again.
            newPeer = peers_.insert(peer).second;
        }
        // Objects of an apartment leave with it.
        if (added && home && !home->OnShutdown(added.get(), [this, id] { Disconnect(id); }))
            Disconnect(id);
        // The watch is set up after the lock is released. When the peer leaves, its running calls
        // are marked cancelled first, and then its references are dropped.
        if (newPeer)
            BusConnection::Instance().WatchPeer(peer, [this, peer] {
                CancelCallsOf(peer);
                PeerGone(peer);
            });
        // If the apartment was already ending, the entry has been disconnected by now and the
        // number leads nowhere: a call to it fails with CO_E_OBJNOTCONNECTED.
        return id;
    }

    std::shared_ptr<Exported> find(std::uint64_t id) {
        // The shared_ptr keeps the entry usable after the lock is gone, but its identity may be
        // emptied meanwhile, so callers test that too.
        std::lock_guard lock(mutex_);
        auto found = byId_.find(id);
        return found == byId_.end() ? nullptr : found->second;
    }

    // The object, when the peer holds a reference to it: a process may call
    // only what it was given.
    std::shared_ptr<Exported> FindHeld(std::uint64_t id, const std::string& peer) {
        std::lock_guard lock(mutex_);
        auto found = byId_.find(id);
        if (found == byId_.end() || !found->second->holders.contains(peer)) return nullptr;
        return found->second;
    }

    // Takes back some of a peer's references and removes the object with the last one. An unknown
    // number, or a peer that holds nothing, is ignored: the entry may have left earlier with its
    // apartment.
    void release(std::uint64_t id, const std::string& peer, std::uint32_t count) {
        std::shared_ptr<Exported> removed;
        {
            std::lock_guard lock(mutex_);
            auto found = byId_.find(id);
            if (found == byId_.end()) return;
            auto holder = found->second->holders.find(peer);
            if (holder == found->second->holders.end()) return;
            // Capped at what the peer holds, since the count is unsigned: with 3 held and 5
            // released, 3 are taken and the result is 0, where plain subtraction would wrap to a
            // huge count.
            holder->second -= std::min(holder->second, count);
            if (holder->second == 0) found->second->holders.erase(holder);
            if (found->second->holders.empty()) removed = EraseLocked(found);
        }
        // Outside the lock, because this calls the apartment and queues the object's release. Does
        // nothing when other holders remain.
        Drop(removed);
    }

    // Drops everything a departed peer held, whatever its counts were. The entries that empty are
    // gathered under the lock and released after it.
    void PeerGone(const std::string& peer) {
        std::vector<std::shared_ptr<Exported>> removed;
        {
            std::lock_guard lock(mutex_);
            peers_.erase(peer);
            for (auto it = byId_.begin(); it != byId_.end();) {
                it->second->holders.erase(peer);
                // EraseLocked destroys the map node, so the iterator is stepped on with it++
                // before the erase takes effect.
                if (it->second->holders.empty())
                    removed.push_back(EraseLocked(it++));
                else
                    ++it;
            }
        }
        for (auto& entry : removed) Drop(entry);
    }

  private:
    // Removes an entry whatever its holders, because its apartment is ending. Later calls to the
    // number fail as not connected, and later releases of it are ignored.
    void Disconnect(std::uint64_t id) {
        std::shared_ptr<Exported> removed;
        {
            std::lock_guard lock(mutex_);
            auto found = byId_.find(id);
            if (found == byId_.end()) return;
            removed = EraseLocked(found);
        }
        removed->identity.reset();  // on the apartment's own thread, as it ends
    }

    // Takes an entry out of both indexes; the caller holds mutex_. The identity must still be set,
    // because it is the key in byIdentity_.
    std::shared_ptr<Exported> EraseLocked(
        std::map<std::uint64_t, std::shared_ptr<Exported>>::iterator found) {
        // Moved out before the erase, so the entry and its reference to the object outlive the
        // node and are let go by the caller after unlocking.
        auto entry = std::move(found->second);
        byIdentity_.erase(entry->identity.get());
        byId_.erase(found);
        return entry;
    }

    static void Drop(const std::shared_ptr<Exported>& entry) {
        if (!entry) return;
        // The shutdown callback is keyed by the entry's address, so it is withdrawn while the
        // entry still exists.
        if (entry->home) entry->home->CancelOnShutdown(entry.get());
        ReleaseInApartment(entry->home, std::move(entry->identity));
    }

    std::mutex mutex_;
    std::map<std::uint64_t, std::shared_ptr<Exported>> byId_;
    std::map<IUnknown*, std::uint64_t> byIdentity_;
    std::set<std::string> peers_;
    // Numbers nobody can guess, so that no process reaches an object by
    // counting.
    std::uint64_t NewId() {
        // Called with mutex_ held, since it uses the generator and looks into byId_. Zero is
        // skipped because it is the number written for a null reference, and a number in use is
        // drawn again.
        std::uint64_t id = 0;
        do {
            id = random_();
        } while (id == 0 || byId_.contains(id));
        return id;
    }

    std::mt19937_64 random_{std::random_device{}()};
};

ExportTable& exports() {
    // Allocated once and never destroyed, so bus threads and late releases can still use the table
    // while static objects are torn down at exit.
    static auto* table = new ExportTable;
    return *table;
}

// ---------------------------------------------------------------------------
// Interfaces that cross.

struct InterfaceEntry {
    // What is known of one interface: how to build the caller's facet, whether Invoke and
    // GetIDsOfNames may address it, and the callee's stubs by method name. The transparent
    // comparison in the map allows lookup by string_view without making a string.
    RemoteFacetFactory facet = nullptr;
    bool dispatch = false;
    std::map<std::string, RemoteStub, std::less<>> methods;
};

// The interfaces that can cross, used by both sides: RemoteProxy looks here for a facet, and the
// callee looks here for a stub. Its lock is held only for the lookup or the insertion.
class InterfaceRegistry {
  public:
    InterfaceRegistry();

    void Add(REFIID iid, InterfaceEntry entry) {
        std::lock_guard lock(mutex_);
        // Registering an identifier again replaces the earlier entry, the built-in ones included.
        entries_[iid] = std::move(entry);
    }
    const InterfaceEntry* find(REFIID iid) const {
        std::lock_guard lock(mutex_);
        auto found = entries_.find(iid);
        // The address stays valid after the lock is released, because an unordered_map does not
        // move its elements when it grows.
        return found == entries_.end() ? nullptr : &found->second;  // entries are never removed
    }

  private:
    mutable std::mutex mutex_;
    std::unordered_map<IID, InterfaceEntry> entries_;
};

InterfaceRegistry& interfaces() {
    static auto* registry = new InterfaceRegistry;
    return *registry;
}

// IClassFactory's calls carry an interface identifier and hand back an
// object, so they are members of the bus interface of their own.
class ClassFactoryFacet : public RemoteFacet<IClassFactory> {
  public:
    using FacetInterface = IClassFactory;
    using RemoteFacet::RemoteFacet;
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
    HRESULT LockServer(BOOL lock) override;
};

class DispatchFacet : public RemoteDispatchFacet<IDispatch> {
  public:
    using FacetInterface = IDispatch;
    using RemoteDispatchFacet::RemoteDispatchFacet;
};

InterfaceRegistry::InterfaceRegistry() {
    // These two need no RegisterRemoteInterface call. Their method maps are empty because their
    // members travel as bus methods of their own and not through "Call".
    entries_[IID_IDispatch] = {&MakeRemoteFacet<DispatchFacet>, true, {}};
    entries_[IID_IClassFactory] = {&MakeRemoteFacet<ClassFactoryFacet>, false, {}};
}

// The identity of an object of another process.
class RemoteProxy : public ComObject<IRemoteProxy, IAgileObject> {
  public:
    // The interface the reference was read for is taken as present, so the first request for it
    // makes no trip to the owner.
    RemoteProxy(RemoteReferencePtr target, REFIID known) : target_(std::move(target)) {
        answers_[known] = S_OK;
    }

    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        // Interfaces of the proxy itself, IUnknown among them, are answered locally. Only
        // E_NOINTERFACE leads on to the remote object.
        HRESULT hr = ComObject::QueryInterface(riid, ppv);
        if (hr != E_NOINTERFACE) return hr;
        const InterfaceEntry* entry = interfaces().find(riid);
        // Without a registered facet the interface could not be called from here, so the owner is
        // not even asked.
        if (!entry) return E_NOINTERFACE;
        hr = Answer(riid);
        if (FAILED(hr)) return hr;
        ComPtr<IUnknown> self;
        ComObject::QueryInterface(IID_IUnknown, self.put_void());
        // The facet receives the proxy's IUnknown and the shared reference. A new one is built for
        // each request, so two requests for the same interface may give different pointers, while
        // IUnknown stays the same.
        ComPtr<IUnknown> facet = entry->facet(std::move(self), target_);
        return facet->QueryInterface(riid, ppv);
    }

    const RemoteReferencePtr& Reference() const override { return target_; }

  private:
    // Whether the object has the interface, asked once.
    HRESULT Answer(REFIID riid) {
        {
            std::lock_guard lock(mutex_);
            auto found = answers_.find(riid);
            if (found != answers_.end()) return found->second;
        }
        // Asked without the lock, since the call can wait as long as the time-out. Two threads may
        // therefore both ask, and both store the answer.
        HRESULT hr = RemoteQueryInterface(*target_, riid);
        // Only definite answers are remembered. A time-out or a lost connection says nothing about
        // the object, so the next request asks again.
        if (hr == S_OK || hr == E_NOINTERFACE) {
            std::lock_guard lock(mutex_);
            answers_[riid] = hr;
        }
        return hr;
    }

    RemoteReferencePtr target_;
    std::mutex mutex_;
    std::unordered_map<IID, HRESULT> answers_;
};

// ---------------------------------------------------------------------------
// Message pieces.

void WriteIid(sd_bus_message* m, REFIID iid) {
    // Crosses as the structure's raw bytes in an array "ay"; ReadIid copies them back unchanged.
    CheckBus(sd_bus_message_append_array(m, 'y', &iid, sizeof(IID)), "iid");
}

IID ReadIid(sd_bus_message* m) {
    const void* data = nullptr;
    std::size_t size = 0;
    CheckBus(sd_bus_message_read_array(m, 'y', &data, &size), "iid");
    // The length comes from the peer, so it is checked before the fixed-size copy below.
    if (size != sizeof(IID)) throw BusError("an interface identifier of the wrong size", EINVAL);
    IID iid;
    // Copied because data points into the message and an array of bytes carries no alignment that
    // would suit an IID.
    std::memcpy(&iid, data, sizeof iid);
    return iid;
}

void WriteText(sd_bus_message* m, const OLECHAR* text, std::size_t length) {
    // UTF-16 units cross as "aq", and the size sd-bus takes is in bytes, so 5 characters give 10.
    // Null text is written as an empty array and comes out the same as an empty string.
    CheckBus(sd_bus_message_append_array(m, 'q', text ? text : u"", length * sizeof(OLECHAR)),
             "text");
}

BStr ReadText(sd_bus_message* m) {
    const void* data = nullptr;
    std::size_t size = 0;
    CheckBus(sd_bus_message_read_array(m, 'q', &data, &size), "text");
    // The size is in bytes: 6 bytes make 3 characters. The text is not terminated in the message,
    // so the length has to come from here.
    return BStr(std::u16string_view(static_cast<const OLECHAR*>(data), size / sizeof(OLECHAR)));
}

// What the arguments take in a message; with `outsOnly`, the by-reference
// ones only (what comes back).
std::size_t ArgsSize(const VARIANT* args, std::size_t count, bool outsOnly) {
    std::size_t size = 0;
    for (std::size_t i = 0; i < count; ++i)
        if (!outsOnly || (args[i].vt & VT_BYREF)) size += WireSize(args[i]);
    return size;
}

// A call whose message could not be written fails alone, and says why.
HRESULT WriteFailure(const BusError& error) {
    // The two sizes of failure a caller can act on keep their own codes. Any other error while
    // writing is put down to the arguments.
    if (error.Error() == EMSGSIZE) return kMessageTooLarge;
    if (error.Error() == ENOMEM) return E_OUTOFMEMORY;
    return E_INVALIDARG;
}

// Arguments in order, as "a(qv)".
void WriteArgs(sd_bus_message* m, const VARIANT* args, const ArgDirection* directions,
               std::size_t count, const std::string& peer) {
    // Checked before anything is written, so an oversized call fails without building its message
    // first.
    CheckPayload(ArgsSize(args, count, false));
    CheckBus(sd_bus_message_open_container(m, 'a', "(qv)"), "arguments");
    for (std::size_t i = 0; i < count; ++i)
        WriteValue(m, args[i], peer, directions ? directions[i] : ArgDirection::InOut);
    CheckBus(sd_bus_message_close_container(m), "arguments");
}

// The values by-reference arguments hold after the call, in order.
void WriteOuts(sd_bus_message* m, const VARIANT* args, std::size_t count, const std::string& peer) {
    CheckPayload(ArgsSize(args, count, true));
    CheckBus(sd_bus_message_open_container(m, 'a', "(qv)"), "results");
    for (std::size_t i = 0; i < count; ++i)
        if (args[i].vt & VT_BYREF) WriteValue(m, args[i], peer);
    CheckBus(sd_bus_message_close_container(m), "results");
}

// Writes the callee's values through the caller's by-reference arguments.
void ReadOuts(sd_bus_message* m, const VARIANT* args, const ArgDirection* directions,
              std::size_t count, const std::string& peer) {
    // Results carry no index. They are matched purely by order among the by-reference arguments:
    // with by-reference arguments at 0 and 2, the first result goes to 0 and the second to 2. Both
    // sides must therefore agree on which arguments carry VT_BYREF.
    CheckBus(sd_bus_message_enter_container(m, 'a', "(qv)"), "results");
    for (std::size_t i = 0; i < count; ++i) {
        if (!(args[i].vt & VT_BYREF)) continue;
        // Fewer results than by-reference arguments end the loop; the remaining arguments keep
        // what they held.
        if (CheckBus(sd_bus_message_at_end(m, 0), "results")) break;
        Variant value;
        ReadValue(m, value, peer);
        // Without directions, as for Invoke, each argument counts as InOut.
        StoreThroughReference(args[i], value, !directions || directions[i] == ArgDirection::InOut);
    }
    CheckBus(sd_bus_message_exit_container(m), "results");
}

// Arguments as they arrived: storage of their own, and the views the
// callee is given (by-reference ones point into the storage).
class ReceivedArgs {
  public:
    // Fills the object from one message and is called once. The views are built in a second pass,
    // when all values are in place. The object must outlive the callee's run and the reply, since
    // both use the views.
    void Read(sd_bus_message* m, const std::string& peer) {
        CheckBus(sd_bus_message_enter_container(m, 'a', "(qv)"), "arguments");
        while (CheckBus(sd_bus_message_at_end(m, 0), "arguments") == 0) {
            storage_.emplace_back();
            // The type as the caller sent it, VT_BYREF included, is kept beside the value, which
            // is what decides below how the callee sees the argument.
            sent_.push_back(ReadValue(m, storage_.back(), peer));
        }
        CheckBus(sd_bus_message_exit_container(m), "arguments");
        views_.resize(storage_.size());
        for (std::size_t i = 0; i < storage_.size(); ++i) {
            VARIANT& view = views_[i];
            if (!(sent_[i] & VT_BYREF)) {
                // A plain copy of the structure: a string or pointer inside it still belongs to
                // storage_, so the view itself must not be cleared.
                view = storage_[i];
            } else {
                VariantInit(&view);
                view.vt = sent_[i];
                // A reference to a VARIANT points at the whole stored value. Any other reference
                // points at its data: the members of the union share one address, so &llVal serves
                // for a long as well as for a string.
                view.byref = (sent_[i] == (VT_BYREF | VT_VARIANT))
                                 ? static_cast<void*>(&storage_[i])
                                 : static_cast<void*>(&storage_[i].llVal);
            }
        }
    }

    VARIANT* Views() { return views_.data(); }
    std::size_t count() const { return views_.size(); }

  private:
    std::deque<Variant> storage_;  // stable addresses
    std::vector<VARTYPE> sent_;
    std::vector<VARIANT> views_;
};

std::string ObjectPath(std::uint64_t id) {
    // Number 42 becomes the prefix followed by "/42"; OnIncomingCall parses it back.
    return std::string(kObjectPathPrefix) + "/" + std::to_string(id);
}

// The bus and the served tree, ready.
BusConnection& bus() {
    // Serving starts before the first call goes out, because a call may carry references to this
    // process's objects and the peer may call them before it replies. Throws when the bus cannot
    // be reached.
    StartServingRemoteCalls();
    return BusConnection::Instance();
}

BusMessage NewObjectCall(const RemoteReference& target, const char* member) {
    return bus().NewCall(target.Owner(), target.Path().c_str(), kRemoteInterface, member);
}

// Tells the callee that nobody waits for the call any more.
void CancelInCallee(const BusMessage& call) {
    std::uint64_t cookie = 0;
    const char* destination = sd_bus_message_get_destination(call.get());
    // A message without a cookie was never sent, so the callee has nothing to cancel. The cookie
    // is the sender's serial number, and the callee finds the call by it together with the
    // sender's name.
    if (sd_bus_message_get_cookie(call.get(), &cookie) < 0 || !destination) return;
    try {
        BusMessage cancel = bus().NewCall(destination, kProcessPath, kRemoteInterface, "Cancel");
        CheckBus(sd_bus_message_append(cancel.get(), "t", cookie), "cancel");
        // Sent without waiting: nobody reads an answer, and a callee that has already left must
        // not be started for it.
        CheckBus(sd_bus_message_set_expect_reply(cancel.get(), 0), "cancel");
        CheckBus(sd_bus_message_set_auto_start(cancel.get(), 0), "cancel");
        bus().Send(cancel);
    } catch (const BusError&) {
        // The callee or the bus is gone: the call ended with it.
    }
}

// A call to another process, waited for as long as the thread's time-out
// lets it; one that runs out of time is cancelled in the callee.
HRESULT CallPeer(const BusMessage& call, const BusConnection::ReplyReader& readReply) {
    // The bus takes microseconds: 250 ms becomes 250000. Zero and negative time-outs are raised to
    // 1, so the call still has a finite, if tiny, limit.
    const auto timeout = std::chrono::duration_cast<std::chrono::microseconds>(callTimeout);
    HRESULT hr = bus().Call(
        call, static_cast<std::uint64_t>(std::max<std::int64_t>(timeout.count(), 1)), readReply);
    if (hr == RPC_E_TIMEOUT) CancelInCallee(call);
    return hr;
}

}  // namespace

// ---------------------------------------------------------------------------
// References.

RemoteReference::~RemoteReference() {
    // Gives back the one reference counted when the owner wrote the object. If no bus connection
    // was ever opened there is nothing to send, and a destructor should not open one.
    if (!BusConnection::Opened()) return;
    try {
        BusMessage release = NewObjectCall(*this, "Release");
        CheckBus(sd_bus_message_append(release.get(), "u", 1u), "release");
        CheckBus(sd_bus_message_set_expect_reply(release.get(), 0), "release");
        // Exceptions stop here, because one that left a destructor would end the process.
        BusConnection::Instance().Send(release);
    } catch (const std::exception&) {
        // The owner is gone or the bus is: nothing is held any more.
    }
}

std::string RemoteReference::Path() const { return ObjectPath(id_); }

// Writes an object as the pair of its owner's bus name and number; null is an empty name with 0.
// Exporting counts a reference for the peer at once, so each reference written must be for a
// message that goes to that peer.
void WriteObjectReference(sd_bus_message* m, IUnknown* object, REFIID, const std::string& peer) {
    std::string owner;
    std::uint64_t id = 0;
    if (object) {
        ComPtr<IRemoteProxy> proxy;
        // An object that already belongs to the receiver is named by its own number and not
        // exported from here, which would have sent its calls through this process and back.
        if (SUCCEEDED(object->QueryInterface(IID_IRemoteProxy, proxy.put_void())) &&
            proxy->Reference()->Owner() == peer) {
            // Back home: the sender's own reference keeps it alive meanwhile.
            owner = peer;
            id = proxy->Reference()->Id();
        } else {
            owner = bus().UniqueName();
            id = exports().Add(object, peer);
        }
    }
    CheckBus(sd_bus_message_append(m, "(st)", owner.c_str(), id), "object reference");
}

// Turns the pair back into a pointer for iid. The result is null for a null reference, and also
// when an object of this process lacks the interface. Another process's object becomes a new proxy
// that owns the reference counted by the sender.
ComPtr<IUnknown> ReadObjectReference(sd_bus_message* m, REFIID iid, const std::string& peer) {
    const char* owner = nullptr;
    std::uint64_t id = 0;
    CheckBus(sd_bus_message_read(m, "(st)", &owner, &id), "object reference");
    ComPtr<IUnknown> result;
    if (!*owner) return result;
    // The object has come home, so the caller gets the real pointer and no proxy; no reference was
    // counted for it, and none is given back.
    if (bus().UniqueName() == owner) {
        auto entry = exports().find(id);
        if (!entry || !entry->identity)
            throw BusError("a reference to an object that is gone", ENOENT);
        entry->identity->QueryInterface(iid, result.put_void());
        return result;
    }
    // Only the peer itself hands out references to its objects; a third
    // process's object reaches us through the peer's own export.
    if (peer != owner) throw BusError("a reference on behalf of another process", EPERM);
    // The proxy is told that iid is present, so the query that follows gives a facet without
    // calling the owner. If iid has no registered facet, the result is null.
    auto proxy = make_com<RemoteProxy>(std::make_shared<RemoteReference>(owner, id), iid);
    proxy->QueryInterface(iid, result.put_void());
    return result;
}

void RegisterRemoteInterface(REFIID iid, RemoteFacetFactory facet, bool dispatch,
                             std::vector<RemoteMethod> methods) {
    InterfaceEntry entry{facet, dispatch, {}};
    // If two methods share a name, the first is kept. The names are what "Call" messages carry, so
    // caller and callee must register the same ones.
    for (const auto& method : methods) entry.methods.emplace(method.name, method.stub);
    interfaces().Add(iid, std::move(entry));
}

// ---------------------------------------------------------------------------
// The caller's side.

HRESULT RemoteQueryInterface(const RemoteReference& target, REFIID iid) {
    try {
        BusMessage call = NewObjectCall(target, "QueryInterface");
        WriteIid(call.get(), iid);
        // The reply is just the result code. S_OK means that the object has the interface; no new
        // reference is counted for it.
        return CallPeer(call, [](sd_bus_message* reply) {
            HRESULT hr = E_FAIL;
            CheckBus(sd_bus_message_read(reply, "i", &hr), "reply");
            return hr;
        });
    } catch (const BusError&) {
        return RPC_E_DISCONNECTED;
    }
}

HRESULT RemoteGetIDsOfNames(const RemoteReference& target, REFIID iid, LPOLESTR* names, UINT count,
                            LCID lcid, DISPID* ids) {
    if (!names || !ids) return E_INVALIDARG;
    try {
        std::size_t bytes = 0;
        for (UINT i = 0; i < count; ++i)
            if (names[i]) bytes += std::char_traits<OLECHAR>::length(names[i]) * sizeof(OLECHAR);
        // The size is summed first and checked before the message is built. Null names add nothing
        // to it and are sent as empty text.
        CheckPayload(bytes);
        BusMessage call = NewObjectCall(target, "GetIDsOfNames");
        WriteIid(call.get(), iid);
        CheckBus(sd_bus_message_open_container(call.get(), 'a', "aq"), "names");
        for (UINT i = 0; i < count; ++i)
            WriteText(call.get(), names[i],
                      names[i] ? std::char_traits<OLECHAR>::length(names[i]) : 0);
        CheckBus(sd_bus_message_close_container(call.get()), "names");
        CheckBus(sd_bus_message_append(call.get(), "u", lcid), "names");
        return CallPeer(call, [&](sd_bus_message* reply) {
            HRESULT hr = E_FAIL;
            CheckBus(sd_bus_message_read(reply, "i", &hr), "reply");
            const void* data = nullptr;
            std::size_t size = 0;
            CheckBus(sd_bus_message_read_array(reply, 'i', &data, &size), "reply");
            // Copied only when there is one identifier per name: 3 names need exactly 12 bytes.
            // Another length leaves the caller's array untouched.
            if (size == count * sizeof(DISPID)) std::memcpy(ids, data, size);
            return hr;
        });
    } catch (const BusError& error) {
        return WriteFailure(error);
    }
}

HRESULT RemoteInvoke(const RemoteReference& target, REFIID iid, DISPID member, WORD flags,
                     LCID lcid, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                     UINT* argError) {
    // The outputs are put into a defined state before the first return, so the caller can clear
    // them even when the call fails early.
    if (result) VariantInit(result);
    if (exception) *exception = EXCEPINFO{};
    const UINT count = params ? params->cArgs : 0;
    const UINT named = params ? params->cNamedArgs : 0;
    // Named arguments are the first ones of rgvarg, so there can never be more of them than
    // arguments. An array may be null only when its count is zero.
    if ((count && !params->rgvarg) || (named && !params->rgdispidNamedArgs) || named > count)
        return E_INVALIDARG;
    const std::string& peer = target.Owner();
    try {
        BusMessage call = NewObjectCall(target, "Invoke");
        WriteIid(call.get(), iid);
        CheckBus(sd_bus_message_append(call.get(), "iqu", member, flags, lcid), "invoke");
        WriteArgs(call.get(), count ? params->rgvarg : nullptr, nullptr, count, peer);
        CheckBus(sd_bus_message_append_array(call.get(), 'i',
                                             named ? params->rgdispidNamedArgs : nullptr,
                                             named * sizeof(DISPID)),
                 "invoke");
        // Tells the callee whether to pass a result pointer at all, as some implementations behave
        // differently when the caller wants none.
        CheckBus(sd_bus_message_append(call.get(), "b", result != nullptr), "invoke");
        return CallPeer(call, [&](sd_bus_message* reply) {
            HRESULT hr = E_FAIL;
            CheckBus(sd_bus_message_read(reply, "i", &hr), "reply");
            Variant value;
            // The value is in the reply even when no result was asked for, and must be read to
            // reach the fields after it. It is handed to the caller only if there is somewhere to
            // put it.
            ReadValue(reply, value, peer);
            if (result) value.detach(result);
            ReadOuts(reply, count ? params->rgvarg : nullptr, nullptr, count, peer);
            std::uint16_t code = 0;
            std::int32_t scode = 0;
            std::uint32_t helpContext = 0, badArg = 0;
            // The exception block is also always present. Its texts are held in BStr objects,
            // which free them unless they are detached to the caller below.
            CheckBus(sd_bus_message_enter_container(reply, 'r', "qiaqaqaqu"), "reply");
            CheckBus(sd_bus_message_read(reply, "qi", &code, &scode), "reply");
            BStr source = ReadText(reply), description = ReadText(reply),
                 helpFile = ReadText(reply);
            CheckBus(sd_bus_message_read(reply, "u", &helpContext), "reply");
            CheckBus(sd_bus_message_exit_container(reply), "reply");
            CheckBus(sd_bus_message_read(reply, "u", &badArg), "reply");
            // Only this code makes the exception's fields meaningful. From here on the caller owns
            // the three strings.
            if (hr == DISP_E_EXCEPTION && exception) {
                exception->wCode = code;
                exception->scode = scode;
                exception->bstrSource = source.detach();
                exception->bstrDescription = description.detach();
                exception->bstrHelpFile = helpFile.detach();
                exception->dwHelpContext = helpContext;
            }
            // The argument index belongs to these two errors only; after any other result the
            // caller's variable is left alone.
            if (argError && (hr == DISP_E_TYPEMISMATCH || hr == DISP_E_PARAMNOTFOUND))
                *argError = badArg;
            return hr;
        });
    } catch (const BusError& error) {
        return WriteFailure(error);
    }
}

// The typed path for registered interfaces: the method goes by name, and the callee's stub unpacks
// the arguments. Values come back only through by-reference arguments, so results are stored
// before the method's code is returned.
HRESULT RemoteCall(const RemoteReference& target, REFIID iid, const char* member,
                   const VARIANT* args, const ArgDirection* directions, std::size_t count) {
    const std::string& peer = target.Owner();
    try {
        BusMessage call = NewObjectCall(target, "Call");
        WriteIid(call.get(), iid);
        CheckBus(sd_bus_message_append(call.get(), "s", member), "call");
        WriteArgs(call.get(), args, directions, count, peer);
        return CallPeer(call, [&](sd_bus_message* reply) {
            HRESULT hr = E_FAIL;
            CheckBus(sd_bus_message_read(reply, "i", &hr), "reply");
            ReadOuts(reply, args, directions, count, peer);
            return hr;
        });
    } catch (const BusError& error) {
        return WriteFailure(error);
    }
}

HRESULT RemoteGetClassObject(const std::string& busName, REFCLSID clsid, REFIID riid, void** ppv) {
    *ppv = nullptr;
    BusMessage call = bus().NewCall(busName, kProcessPath, kRemoteInterface, "GetClassObject");
    // Programs are started by their LocalServer32 entry, never by the bus.
    CheckBus(sd_bus_message_set_auto_start(call.get(), 0), "call");
    WriteIid(call.get(), clsid);
    ComPtr<IUnknown> classObject;
    HRESULT hr = CallPeer(call, [&](sd_bus_message* reply) {
        HRESULT hr = E_FAIL;
        CheckBus(sd_bus_message_read(reply, "i", &hr), "reply");
        const char* sender = sd_bus_message_get_sender(reply);
        // The reference is checked against the reply's actual sender. busName may be a well-known
        // name, while the owner written in the reference is the connection's unique name, so
        // comparing with busName would not match.
        classObject = ReadObjectReference(reply, IID_IClassFactory, sender ? sender : "");
        return hr;
    });
    if (FAILED(hr)) return hr;
    // Reached when the reply reports success but yields no usable class object.
    if (!classObject) return CO_E_OBJNOTREG;
    return classObject->QueryInterface(riid, ppv);
}

HRESULT RemoteGetRunningObject(const std::string& busName, std::u16string_view displayName,
                               IUnknown** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    try {
        BusMessage call =
            bus().NewCall(busName, kProcessPath, kRemoteInterface, "GetRunningObject");
        // Only a process that is already running can have a running object, so the bus must not
        // start one to answer.
        CheckBus(sd_bus_message_set_auto_start(call.get(), 0), "call");
        WriteText(call.get(), displayName.data(), displayName.size());
        ComPtr<IUnknown> found;
        HRESULT hr = CallPeer(call, [&](sd_bus_message* reply) {
            HRESULT hr = E_FAIL;
            CheckBus(sd_bus_message_read(reply, "i", &hr), "reply");
            const char* sender = sd_bus_message_get_sender(reply);
            found = ReadObjectReference(reply, IID_IUnknown, sender ? sender : "");
            return hr;
        });
        if (FAILED(hr)) return hr;
        // A success code with a null reference still counts as not found, so S_OK always comes
        // with an object.
        if (!found) return MK_E_UNAVAILABLE;
        *object = found.detach();
        return S_OK;
    } catch (const BusError&) {
        return RPC_E_DISCONNECTED;
    }
}

namespace {

// Writes an array of names, each an array of (kind, text) parts. ReadMonikerDescriptions opens and
// closes the same containers in the same order; change both together.
void WriteMonikerDescriptions(sd_bus_message* m, const std::vector<MonikerDescription>& names) {
    CheckBus(sd_bus_message_open_container(m, 'a', "a(uaq)"), "names");
    for (const auto& name : names) {
        CheckBus(sd_bus_message_open_container(m, 'a', "(uaq)"), "names");
        for (const auto& [kind, text] : name) {
            CheckBus(sd_bus_message_open_container(m, 'r', "uaq"), "names");
            CheckBus(sd_bus_message_append(m, "u", kind), "names");
            WriteText(m, text.data(), text.size());
            CheckBus(sd_bus_message_close_container(m), "names");
        }
        CheckBus(sd_bus_message_close_container(m), "names");
    }
    CheckBus(sd_bus_message_close_container(m), "names");
}

std::vector<MonikerDescription> ReadMonikerDescriptions(sd_bus_message* m) {
    std::vector<MonikerDescription> names;
    CheckBus(sd_bus_message_enter_container(m, 'a', "a(uaq)"), "names");
    while (CheckBus(sd_bus_message_at_end(m, 0), "names") == 0) {
        MonikerDescription name;
        CheckBus(sd_bus_message_enter_container(m, 'a', "(uaq)"), "names");
        while (CheckBus(sd_bus_message_at_end(m, 0), "names") == 0) {
            // Each part must be left again with its exit call before the next is looked for,
            // because sd-bus tracks the position per container.
            CheckBus(sd_bus_message_enter_container(m, 'r', "uaq"), "names");
            DWORD kind = 0;
            CheckBus(sd_bus_message_read(m, "u", &kind), "names");
            BStr text = ReadText(m);
            name.emplace_back(kind, std::u16string(bstr_view(text.get())));
            CheckBus(sd_bus_message_exit_container(m), "names");
        }
        CheckBus(sd_bus_message_exit_container(m), "names");
        names.push_back(std::move(name));
    }
    CheckBus(sd_bus_message_exit_container(m), "names");
    return names;
}

}  // namespace

std::vector<MonikerDescription> RemoteRunningObjectNames() {
    std::vector<MonikerDescription> names;
    try {
        if (!BusConnection::Opened()) return names;  // nothing was ever published here
        // Starting with this process's own name makes it skip itself; its own objects are not
        // asked for over the bus.
        std::set<std::string> asked{bus().UniqueName()};
        for (const std::string& holderName : bus().NamesStartingWith(kRunningObjectNamePrefix)) {
            // A process holds one name per display name; ask each process once.
            std::string owner;
            BusMessage whose = bus().NewCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                             "org.freedesktop.DBus", "GetNameOwner");
            CheckBus(sd_bus_message_append(whose.get(), "s", holderName.c_str()), "owner");
            // The daemon turns a published name into its owner's unique name. A name whose owner
            // has just left fails here and is skipped, and so is an owner already in the set:
            // three names held by one process lead to one question.
            if (FAILED(bus().Call(whose, kQuickCallTimeout,
                                  [&](sd_bus_message* reply) {
                                      const char* unique = nullptr;
                                      CheckBus(sd_bus_message_read(reply, "s", &unique), "owner");
                                      owner = unique;
                                      return S_OK;
                                  })) ||
                !asked.insert(owner).second)
                continue;
            BusMessage call =
                bus().NewCall(owner, kProcessPath, kRemoteInterface, "RunningObjectNames");
            // The result is ignored on purpose of the loop: a process that does not answer adds
            // nothing and the others are still asked. Its list is read whole before any name is
            // added.
            bus().Call(call, kQuickCallTimeout, [&](sd_bus_message* reply) {
                for (auto& name : ReadMonikerDescriptions(reply)) names.push_back(std::move(name));
                return S_OK;
            });
        }
    } catch (const BusError&) {
    }
    return names;
}

HRESULT ClassFactoryFacet::CreateInstance(IUnknown* outer, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // An outer object cannot take an object of another process as part of itself, so aggregation
    // is refused before anything is sent.
    if (outer) return CLASS_E_NOAGGREGATION;
    const std::string& peer = Target().Owner();
    try {
        BusMessage call = NewObjectCall(Target(), "CreateInstance");
        WriteIid(call.get(), riid);
        ComPtr<IUnknown> created;
        HRESULT hr = CallPeer(call, [&](sd_bus_message* reply) {
            HRESULT hr = E_FAIL;
            CheckBus(sd_bus_message_read(reply, "i", &hr), "reply");
            // Read even when hr is a failure, since the callee writes a null reference then. The
            // proxy is built with riid known, so the query at the end needs no further call.
            created = ReadObjectReference(reply, riid, peer);
            return hr;
        });
        if (FAILED(hr)) return hr;
        if (!created) return E_NOINTERFACE;
        return created->QueryInterface(riid, ppv);
    } catch (const BusError&) {
        return E_INVALIDARG;
    }
}

HRESULT ClassFactoryFacet::LockServer(BOOL lock) {
    try {
        BusMessage call = NewObjectCall(Target(), "LockServer");
        // Any nonzero BOOL becomes true, and the callee turns it back into TRUE or FALSE.
        CheckBus(sd_bus_message_append(call.get(), "b", lock != FALSE), "lock");
        return CallPeer(call, [](sd_bus_message* reply) {
            HRESULT hr = E_FAIL;
            CheckBus(sd_bus_message_read(reply, "i", &hr), "reply");
            return hr;
        });
    } catch (const BusError&) {
        return E_INVALIDARG;
    }
}

// ---------------------------------------------------------------------------
// The callee's side.

namespace {

// One call that arrived; answered once. A call dropped unanswered (its
// apartment ended before it ran) is answered RPC_E_DISCONNECTED.
class IncomingCall {
  public:
    // Holds its own share of the message, because the reply is made from it long after the reading
    // callback has returned. Whoever keeps the shared_ptr keeps the call open; letting the last
    // one go answers it.
    explicit IncomingCall(sd_bus_message* message) : message_(BusMessage::Share(message)) {
        const char* sender = sd_bus_message_get_sender(message);
        peer_ = sender ? sender : "";
        if (sd_bus_message_get_cookie(message, &cookie_) < 0) cookie_ = 0;
    }
    IncomingCall(const IncomingCall&) = delete;
    IncomingCall& operator=(const IncomingCall&) = delete;
    ~IncomingCall();

    sd_bus_message* Message() const { return message_.get(); }
    const std::string& Peer() const { return peer_; }
    std::uint64_t Cookie() const { return cookie_; }
    // The caller gave up waiting, or left.
    void Cancel() { canceled_.store(true, std::memory_order_relaxed); }
    // Relaxed order is enough, as the flag publishes no other data. Cancelling only sets it: the
    // running work goes on until it looks through CoTestCancel.
    bool Canceled() const { return canceled_.load(std::memory_order_relaxed); }

    // Sends the reply that write fills; a reply that cannot be written
    // becomes a failure.
    template <class Write>
    void reply(Write&& write) {
        // Set before the attempt: if writing fails, Fail sends the one answer, and the destructor
        // must not add another.
        answered_ = true;
        try {
            BusMessage answer = BusConnection::Instance().NewReply(Message());
            write(answer.get());
            BusConnection::Instance().Send(answer);
        } catch (const BusError& error) {
            // A half-written answer is discarded and replaced by an error, so the caller gets a
            // code and does not wait for its time-out.
            Fail(error.Error() == EMSGSIZE ? kMessageTooLarge : E_FAIL);
        } catch (const std::bad_alloc&) {
            Fail(E_OUTOFMEMORY);
        } catch (const HResultError& error) {
            Fail(error.Hr());
        }
    }
    void ReplyResult(HRESULT hr) {
        reply([hr](sd_bus_message* m) { CheckBus(sd_bus_message_append(m, "i", hr), "reply"); });
    }
    void Fail(HRESULT hr) {
        answered_ = true;
        BusConnection::Instance().ReplyError(Message(), hr);
    }

  private:
    BusMessage message_;
    std::string peer_;
    std::uint64_t cookie_ = 0;
    std::atomic<bool> canceled_{false};
    bool answered_ = false;
};
using IncomingCallPtr = std::shared_ptr<IncomingCall>;

// The calls of other processes that have not been answered yet, so that a
// caller that gives up, or leaves, cancels them.
class RunningCalls {
  public:
    void Add(const IncomingCallPtr& call) {
        std::lock_guard lock(mutex_);
        // Held weakly, so the table does not keep a call open. The key is the caller's name with
        // its cookie, the same cookie CancelInCallee reads on the other side.
        calls_[{call->Peer(), call->Cookie()}] = call;
    }
    void Remove(const IncomingCall& call) {
        std::lock_guard lock(mutex_);
        auto found = calls_.find({call.Peer(), call.Cookie()});
        // Runs from the call's destructor, when its own weak_ptr has already expired. An entry
        // that has not expired belongs to a newer call under the same key and stays.
        if (found != calls_.end() && found->second.expired()) calls_.erase(found);
    }
    void Cancel(const std::string& peer, std::uint64_t cookie) {
        std::lock_guard lock(mutex_);
        auto found = calls_.find({peer, cookie});
        // The call may have been answered before the cancellation arrived, and then there is
        // nothing to do.
        if (found == calls_.end()) return;
        if (auto call = found->second.lock()) call->Cancel();
    }
    void CancelAllOf(const std::string& peer) {
        std::lock_guard lock(mutex_);
        // Keys sort by peer and then by cookie, so one peer's calls lie together. Starting at
        // {":1.5", 0}, the loop passes ":1.5" with 7 and 9 and stops at ":1.50".
        for (auto it = calls_.lower_bound({peer, 0}); it != calls_.end() && it->first.first == peer;
             ++it)
            if (auto call = it->second.lock()) call->Cancel();
    }

  private:
    std::mutex mutex_;
    std::map<std::pair<std::string, std::uint64_t>, std::weak_ptr<IncomingCall>> calls_;
};

RunningCalls& runningCalls() {
    static auto* calls = new RunningCalls;
    return *calls;
}

void CancelCallsOf(const std::string& peer) { runningCalls().CancelAllOf(peer); }

IncomingCall::~IncomingCall() {
    // This is how a dropped call gets its answer: when an apartment discards queued work, the
    // captured shared_ptr goes with it and the destruction ends here.
    if (!answered_) Fail(RPC_E_DISCONNECTED);
    runningCalls().Remove(*this);
}

// The call from another process that the thread runs now.
thread_local const IncomingCall* currentCall = nullptr;

// Runs a call's work with the call as the thread's current one.
std::function<void()> AsCurrentCall(IncomingCallPtr call, std::function<void()> work) {
    // Entered while still queued, so a call can be cancelled before its work has begun.
    runningCalls().Add(call);
    return [call = std::move(call), work = std::move(work)] {
        // The previous call is put back afterwards, because work may be nested: an object waiting
        // in an outgoing call can be given another incoming one on the same thread.
        const IncomingCall* outer = std::exchange(currentCall, call.get());
        work();
        currentCall = outer;
    };
}

// The interface of the object a call is for; for Invoke and GetIDsOfNames
// it must be one whose IDispatch reaches its members.
HRESULT TargetInterface(IUnknown* object, REFIID iid, bool dispatch, ComPtr<IUnknown>* target) {
    // The check matters because callers cast the pointer to IDispatch without asking again; an
    // interface not marked as dispatch would be called through the wrong table.
    if (dispatch && !IsEqualIID(iid, IID_IDispatch)) {
        const InterfaceEntry* entry = interfaces().find(iid);
        if (!entry || !entry->dispatch) return E_NOINTERFACE;
    }
    return object->QueryInterface(iid, target->put_void());
}

// Reads what the call carries on the reading thread; returns the work that
// runs it in the object's apartment.
std::function<void()> PrepareObjectCall(const IncomingCallPtr& call, const std::string& member,
                                        const std::shared_ptr<Exported>& object) {
    // The whole message is decoded here, before any work is queued, so malformed input throws to
    // OnIncomingCall and never reaches the object. The returned work uses only its own copies and
    // the shared call.
    sd_bus_message* m = call->Message();
    // A reference of its own, so the object lives through the call even if the last holder
    // releases it meanwhile.
    ComPtr<IUnknown> identity = object->identity;
    if (member == "QueryInterface") {
        IID iid = ReadIid(m);
        return [call, identity, iid] {
            ComPtr<IUnknown> found;
            HRESULT hr = identity->QueryInterface(iid, found.put_void());
            call->ReplyResult(hr);
        };
    }
    if (member == "GetIDsOfNames") {
        IID iid = ReadIid(m);
        auto names = std::make_shared<std::vector<BStr>>();
        CheckBus(sd_bus_message_enter_container(m, 'a', "aq"), "names");
        while (CheckBus(sd_bus_message_at_end(m, 0), "names") == 0) names->push_back(ReadText(m));
        CheckBus(sd_bus_message_exit_container(m), "names");
        LCID lcid = 0;
        CheckBus(sd_bus_message_read(m, "u", &lcid), "names");
        return [call, identity, iid, names, lcid] {
            std::vector<LPOLESTR> pointers;
            for (auto& name : *names) pointers.push_back(name.get());
            // Starts as DISPID_UNKNOWN for each name, so the reply has the right length even when
            // the object is never asked.
            std::vector<DISPID> ids(names->size(), DISPID_UNKNOWN);
            ComPtr<IUnknown> target;
            HRESULT hr = TargetInterface(identity.get(), iid, true, &target);
            if (SUCCEEDED(hr))
                hr = static_cast<IDispatch*>(target.get())
                         ->GetIDsOfNames(IID_NULL, pointers.data(),
                                         static_cast<UINT>(pointers.size()), lcid, ids.data());
            call->reply([&](sd_bus_message* r) {
                CheckBus(sd_bus_message_append(r, "i", hr), "reply");
                CheckBus(
                    sd_bus_message_append_array(r, 'i', ids.data(), ids.size() * sizeof(DISPID)),
                    "reply");
            });
        };
    }
    if (member == "Invoke") {
        IID iid = ReadIid(m);
        DISPID dispid = 0;
        std::uint16_t flags = 0;
        LCID lcid = 0;
        CheckBus(sd_bus_message_read(m, "iqu", &dispid, &flags, &lcid), "invoke");
        auto args = std::make_shared<ReceivedArgs>();
        args->Read(m, call->Peer());
        const void* named = nullptr;
        std::size_t namedSize = 0;
        CheckBus(sd_bus_message_read_array(m, 'i', &named, &namedSize), "invoke");
        // The ids are copied, as the array read above lies inside the message. Its size is in
        // bytes: 8 bytes make 2 ids.
        auto namedIds = std::make_shared<std::vector<DISPID>>(namedSize / sizeof(DISPID));
        if (namedSize) std::memcpy(namedIds->data(), named, namedSize);
        int wantResult = 0;
        CheckBus(sd_bus_message_read(m, "b", &wantResult), "invoke");
        // Checked here because the count comes from the caller, and an object may index the
        // arguments by it.
        if (namedIds->size() > args->count())
            throw BusError("more named arguments than arguments", EINVAL);
        return [=] {
            ComPtr<IUnknown> target;
            HRESULT hr = TargetInterface(identity.get(), iid, true, &target);
            Variant result;
            EXCEPINFO exception{};
            UINT badArg = 0;
            if (SUCCEEDED(hr)) {
                DISPPARAMS params{args->Views(), namedIds->data(), static_cast<UINT>(args->count()),
                                  static_cast<UINT>(namedIds->size())};
                hr = static_cast<IDispatch*>(target.get())
                         ->Invoke(dispid, IID_NULL, lcid, flags, &params,
                                  wantResult ? &result : nullptr, &exception, &badArg);
                // A deferred exception is filled in now: its function pointer means nothing in the
                // caller's process.
                if (hr == DISP_E_EXCEPTION && exception.pfnDeferredFillIn)
                    exception.pfnDeferredFillIn(&exception);
            }
            BStr source, description, helpFile;
            // The object handed over these strings, and the BStr objects free them after the reply
            // has been written.
            source.attach(exception.bstrSource);
            description.attach(exception.bstrDescription);
            helpFile.attach(exception.bstrHelpFile);
            call->reply([&](sd_bus_message* r) {
                CheckBus(sd_bus_message_append(r, "i", hr), "reply");
                // Only the result and the by-reference values count towards the limit; they are
                // checked before either is written.
                const std::size_t values =
                    WireSize(result) + ArgsSize(args->Views(), args->count(), true);
                CheckPayload(values);
                WriteValue(r, result, call->Peer());
                WriteOuts(r, args->Views(), args->count(), call->Peer());
                CheckBus(sd_bus_message_open_container(r, 'r', "qiaqaqaqu"), "reply");
                CheckBus(sd_bus_message_append(r, "qi", exception.wCode, exception.scode), "reply");
                // The exception's texts are cut to the room the values left:
                // its code still reaches the caller.
                std::size_t room = (kLongestPayload - values) / sizeof(OLECHAR);
                // With room for 10 characters, a source of 4 and a description of 8 are written as
                // 4 and 6, and the help file comes out empty. The order of the list decides which
                // text survives longest.
                for (const BStr* text : {&source, &description, &helpFile}) {
                    const std::size_t length = std::min<std::size_t>(text->Length(), room);
                    WriteText(r, text->get(), length);
                    room -= length;
                }
                CheckBus(sd_bus_message_append(r, "u", exception.dwHelpContext), "reply");
                CheckBus(sd_bus_message_close_container(r), "reply");
                CheckBus(sd_bus_message_append(r, "u", badArg), "reply");
            });
        };
    }
    if (member == "Call") {
        IID iid = ReadIid(m);
        const char* name = nullptr;
        CheckBus(sd_bus_message_read(m, "s", &name), "call");
        const InterfaceEntry* entry = interfaces().find(iid);
        RemoteStub stub = nullptr;
        if (entry) {
            // Looked up now, because name points into the message. A missing stub is not an error
            // yet: the work answers E_NOINTERFACE.
            auto found = entry->methods.find(std::string_view(name));
            if (found != entry->methods.end()) stub = found->second;
        }
        auto args = std::make_shared<ReceivedArgs>();
        args->Read(m, call->Peer());
        return [=] {
            ComPtr<IUnknown> target;
            HRESULT hr = stub ? identity->QueryInterface(iid, target.put_void()) : E_NOINTERFACE;
            if (SUCCEEDED(hr)) {
                try {
                    hr = stub(target.get(), args->Views(), args->count());
                } catch (const HResultError& error) {
                    hr = error.Hr();
                }
            }
            call->reply([&](sd_bus_message* r) {
                CheckBus(sd_bus_message_append(r, "i", hr), "reply");
                WriteOuts(r, args->Views(), args->count(), call->Peer());
            });
        };
    }
    if (member == "CreateInstance") {
        IID iid = ReadIid(m);
        return [call, identity, iid] {
            ComPtr<IClassFactory> factory;
            ComPtr<IUnknown> created;
            // A process that has suspended its class objects makes nothing new, even for a client
            // that already holds the factory.
            HRESULT hr = ClassObjectsSuspended()
                             ? CO_E_SERVER_STOPPING
                             : identity->QueryInterface(IID_IClassFactory, factory.put_void());
            if (SUCCEEDED(hr)) hr = factory->CreateInstance(nullptr, iid, created.put_void());
            call->reply([&](sd_bus_message* r) {
                CheckBus(sd_bus_message_append(r, "i", hr), "reply");
                // The object is exported to the caller while the reply is written, which happens
                // on the thread that created it, so the apartment recorded as its home is the
                // right one.
                WriteObjectReference(r, SUCCEEDED(hr) ? created.get() : nullptr, iid, call->Peer());
            });
        };
    }
    if (member == "LockServer") {
        int lock = 0;
        CheckBus(sd_bus_message_read(m, "b", &lock), "lock");
        return [call, identity, lock] {
            ComPtr<IClassFactory> factory;
            HRESULT hr = identity->QueryInterface(IID_IClassFactory, factory.put_void());
            if (SUCCEEDED(hr)) hr = factory->LockServer(lock ? TRUE : FALSE);
            call->ReplyResult(hr);
        };
    }
    throw HResultError(E_NOTIMPL);
}

std::function<void()> PrepareProcessCall(const IncomingCallPtr& call, const std::string& member) {
    sd_bus_message* m = call->Message();
    if (member == "GetClassObject") {
        IID clsid = ReadIid(m);
        // These calls address the process and not an exported object, so the caller needs no
        // reference first. The class object's reference is counted for it as the reply is written.
        return [call, clsid] {
            ComPtr<IUnknown> classObject = ClassObjectForRemoteClient(clsid);
            HRESULT hr = classObject ? S_OK : CO_E_OBJNOTREG;
            call->reply([&](sd_bus_message* r) {
                CheckBus(sd_bus_message_append(r, "i", hr), "reply");
                WriteObjectReference(r, classObject.get(), IID_IClassFactory, call->Peer());
            });
        };
    }
    if (member == "RunningObjectNames") {
        return [call] {
            std::vector<MonikerDescription> names = LocalRunningObjectNames();
            // The reply starts directly with the names and has no result code in front, unlike the
            // other two replies here.
            call->reply([&](sd_bus_message* r) { WriteMonikerDescriptions(r, names); });
        };
    }
    if (member == "GetRunningObject") {
        BStr displayName = ReadText(m);
        return [call, displayName] {
            ComPtr<IUnknown> object = LocalRunningObject(bstr_view(displayName.get()));
            // An unknown name gives a null object, sent as a null reference beside the failure
            // code.
            HRESULT hr = object ? S_OK : MK_E_UNAVAILABLE;
            call->reply([&](sd_bus_message* r) {
                CheckBus(sd_bus_message_append(r, "i", hr), "reply");
                WriteObjectReference(r, object.get(), IID_IUnknown, call->Peer());
            });
        };
    }
    throw HResultError(E_NOTIMPL);
}

// On the reading thread: reads the call and hands it to the apartment that runs it.
void OnIncomingCall(sd_bus_message* m) {
    auto call = std::make_shared<IncomingCall>(m);
    try {
        // Matches any member of the interface; anything else sent to the tree is answered
        // E_NOTIMPL.
        if (!sd_bus_message_is_method_call(m, kRemoteInterface, nullptr))
            throw HResultError(E_NOTIMPL);
        const std::string path = sd_bus_message_get_path(m);
        const std::string member = sd_bus_message_get_member(m);
        if (path == kProcessPath && member == "Cancel") {
            std::uint64_t cookie = 0;
            CheckBus(sd_bus_message_read(m, "t", &cookie), "cancel");
            // Handled at once on the reading thread: queued behind the call it is meant for, the
            // cancellation would come too late.
            runningCalls().Cancel(call->Peer(), cookie);
            return;
        }
        if (path == kProcessPath) {
            // Runs on a worker and is not entered in RunningCalls, so a Cancel message does not
            // find such a call.
            BusConnection::Instance().RunSoon(PrepareProcessCall(call, member));
            return;
        }
        const std::string prefix = std::string(kObjectPathPrefix) + "/";
        std::uint64_t id = 0;
        // The rest of the path must begin with a number that fits 64 bits. "abc" or a value too
        // large is answered as not connected, like a number that is not in the table.
        if (path.compare(0, prefix.size(), prefix) != 0 ||
            std::from_chars(path.data() + prefix.size(), path.data() + path.size(), id).ec !=
                std::errc{})
            throw HResultError(CO_E_OBJNOTCONNECTED);
        if (member == "Release") {
            std::uint32_t count = 0;
            CheckBus(sd_bus_message_read(m, "u", &count), "release");
            // The count is adjusted here on the reading thread; only the final release of the
            // object moves to its apartment.
            exports().release(id, call->Peer(), count);
            return;
        }
        // An object the peer was never given looks the same to it as one that does not exist. The
        // identity may be empty if the apartment ended after the entry was found.
        auto object = exports().FindHeld(id, call->Peer());
        if (!object || !object->identity) throw HResultError(CO_E_OBJNOTCONNECTED);
        // PrepareObjectCall is an argument and so runs first: a message that cannot be decoded
        // throws before the call is entered among the running ones.
        RunInApartment(object->home, AsCurrentCall(call, PrepareObjectCall(call, member, object)));
    } catch (const HResultError& error) {
        call->Fail(error.Hr());
    } catch (const BusError&) {
        call->Fail(E_INVALIDARG);
    } catch (const std::bad_alloc&) {
        call->Fail(E_OUTOFMEMORY);
    }
}

}  // namespace

void StartServingRemoteCalls() {
    // Without a session bus this throws, and the next call tries again; not with
    // std::call_once, whose flag ThreadSanitizer's pthread_once leaves held then.
    static std::atomic<bool> started{false};
    // The quick path once serving has begun. The acquire pairs with the release store below, so a
    // thread that sees true also sees what ServeTree set up.
    if (started.load(std::memory_order_acquire)) return;
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    // Looked at again under the lock, since another thread may have finished while this one
    // waited; the tree must be served only once.
    if (started.load(std::memory_order_relaxed)) return;
    BusConnection::Instance().ServeTree(kTreePath, [](sd_bus_message* m) { OnIncomingCall(m); });
    started.store(true, std::memory_order_release);
}

RemoteCallTimeout::RemoteCallTimeout(std::chrono::milliseconds timeout)
    : previous_(std::exchange(callTimeout, timeout)) {}

// Puts back the value found on entry, so scopes nest: 5 s inside 60 s returns to 60 s. The object
// must be destroyed on the thread that made it and in reverse order of creation.
RemoteCallTimeout::~RemoteCallTimeout() { callTimeout = previous_; }

std::chrono::milliseconds RemoteCallTimeout::Current() { return callTimeout; }

}  // namespace com

HRESULT CoTestCancel() {
    // With no call from another process on this thread there is nothing to test. Otherwise the
    // result tells long work whether its caller has given up or left; the work must ask from the
    // thread that runs the call.
    if (!com::currentCall) return E_NOINTERFACE;
    return com::currentCall->Canceled() ? RPC_E_CALL_CANCELED : RPC_S_CALLPENDING;
}
