// The running object table of the process and bind contexts.
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/com/bus_names.h"
#include "platform/com/marshal.h"
#include "platform/com/moniker.h"
#include "platform/com/remote_object.h"
#include "platform/com/taskmem.h"

namespace {

std::u16string DisplayNameOf(IMoniker* name) {
    ComPtr<IBindCtx> context;
    LPOLESTR text = nullptr;
    if (FAILED(CreateBindCtx(0, context.put())) ||
        FAILED(name->GetDisplayName(context.get(), nullptr, &text)) || !text)
        return {};
    std::u16string result = text;
    CoTaskMemFree(text);
    return result;
}

// The object another process registered under the moniker's display name.
HRESULT FindElsewhere(IMoniker* name, IUnknown** object) {
    const std::u16string displayName = DisplayNameOf(name);
    if (displayName.empty()) return MK_E_UNAVAILABLE;
    HRESULT hr =
        com::RemoteGetRunningObject(com::RunningObjectBusName(displayName), displayName, object);
    return SUCCEEDED(hr) ? hr : MK_E_UNAVAILABLE;
}

class RunningObjectTable : public ComObject<IRunningObjectTable, IAgileObject> {
  public:
    HRESULT Register(DWORD, IUnknown* object, IMoniker* name, DWORD* cookie) override {
        if (!object || !name || !cookie) return E_INVALIDARG;
        *cookie = 0;
        auto entry = std::make_shared<Entry>();
        entry->name = name;
        entry->home = com::CurrentApartment();
        CoFileTimeNow(&entry->changed);
        // Kept in a form any thread may use; an apartment object stays
        // there and is reached through a proxy.
        HRESULT hr = com::ExportInterface(object, IID_IUnknown, entry->object.put_void());
        if (FAILED(hr)) return hr;
        const bool duplicate = find(name) != nullptr;
        entry->displayName = DisplayNameOf(name);
        {
            std::lock_guard lock(mutex_);
            entry->cookie = nextCookie_++;
            entries_.push_back(entry);
        }
        // An entry goes with the apartment that made it.
        const DWORD added = entry->cookie;
        if (entry->home &&
            !entry->home->OnShutdown(entry.get(), [this, added] { Remove(added); })) {
            Remove(added);
            return CO_E_NOTINITIALIZED;
        }
        // Other processes find it by its display name.
        if (!entry->displayName.empty())
            com::PublishName(com::RunningObjectBusName(entry->displayName));
        *cookie = added;
        return duplicate ? MK_S_MONIKERALREADYREGISTERED : S_OK;
    }

    HRESULT Revoke(DWORD cookie) override {
        std::shared_ptr<Entry> removed = Remove(cookie);
        if (!removed) return E_INVALIDARG;
        if (removed->home) removed->home->CancelOnShutdown(removed.get());
        return S_OK;
    }

    HRESULT IsRunning(IMoniker* name) override {
        if (!name) return E_INVALIDARG;
        if (find(name)) return S_OK;
        ComPtr<IUnknown> elsewhere;
        return SUCCEEDED(FindElsewhere(name, elsewhere.put())) ? S_OK : S_FALSE;
    }

    HRESULT GetObject(IMoniker* name, IUnknown** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (!name) return E_INVALIDARG;
        std::shared_ptr<Entry> entry = find(name);
        if (!entry) return FindElsewhere(name, object);
        return com::ImportInterface(entry->object.get(), IID_IUnknown,
                                    reinterpret_cast<void**>(object));
    }

    std::vector<com::MonikerDescription> DescribeAll() {
        std::vector<com::MonikerDescription> names;
        for (auto& entry : Snapshot())
            if (auto description = com::DescribeMoniker(entry->name.get()))
                names.push_back(std::move(*description));
        return names;
    }

    ComPtr<IUnknown> FindByDisplayName(std::u16string_view displayName) {
        ComPtr<IUnknown> object;
        for (auto& entry : Snapshot())
            if (entry->displayName == displayName) return entry->object;
        return object;
    }

    HRESULT NoteChangeTime(DWORD cookie, FILETIME* time) override {
        if (!time) return E_INVALIDARG;
        std::lock_guard lock(mutex_);
        for (auto& entry : entries_) {
            if (entry->cookie == cookie) {
                entry->changed = *time;
                return S_OK;
            }
        }
        return E_INVALIDARG;
    }

    HRESULT GetTimeOfLastChange(IMoniker* name, FILETIME* time) override {
        if (!name || !time) return E_INVALIDARG;
        std::shared_ptr<Entry> entry = find(name);
        if (!entry) return MK_E_UNAVAILABLE;
        std::lock_guard lock(mutex_);
        *time = entry->changed;
        return S_OK;
    }

    HRESULT EnumRunning(IEnumMoniker** items) override {
        if (!items) return E_POINTER;
        std::vector<ComPtr<IMoniker>> names;
        std::set<std::u16string> seen;
        for (auto& entry : Snapshot()) {
            names.push_back(entry->name);
            seen.insert(entry->displayName);
        }
        // Then what the other processes of the session registered.
        for (const auto& description : com::RemoteRunningObjectNames()) {
            ComPtr<IMoniker> name = com::MonikerFromDescription(description);
            if (name && seen.insert(DisplayNameOf(name.get())).second) names.push_back(name);
        }
        *items = com::MakeMonikerEnumerator(std::move(names)).detach();
        return S_OK;
    }

  private:
    struct Entry {
        DWORD cookie = 0;
        ComPtr<IMoniker> name;
        ComPtr<IUnknown> object;
        com::ApartmentPtr home;
        FILETIME changed{};
        std::u16string displayName;
    };

    std::vector<std::shared_ptr<Entry>> Snapshot() {
        std::lock_guard lock(mutex_);
        return entries_;
    }

    // Monikers compare outside the lock: IsEqual is the moniker's own code.
    std::shared_ptr<Entry> find(IMoniker* name) {
        for (auto& entry : Snapshot())
            if (name->IsEqual(entry->name.get()) == S_OK) return entry;
        return nullptr;
    }

    std::shared_ptr<Entry> Remove(DWORD cookie) {
        std::shared_ptr<Entry> removed;
        {
            std::lock_guard lock(mutex_);
            for (auto it = entries_.begin(); it != entries_.end(); ++it) {
                if ((*it)->cookie == cookie) {
                    removed = std::move(*it);
                    entries_.erase(it);
                    break;
                }
            }
        }
        if (removed && !removed->displayName.empty())
            com::WithdrawName(com::RunningObjectBusName(removed->displayName));
        return removed;
    }

    std::mutex mutex_;
    std::vector<std::shared_ptr<Entry>> entries_;
    DWORD nextCookie_ = 1;
};

class BindContext : public ComObject<IBindCtx> {
  public:
    HRESULT RegisterObjectBound(IUnknown* object) override {
        if (!object) return E_INVALIDARG;
        bound_.emplace_back(object);
        return S_OK;
    }
    HRESULT RevokeObjectBound(IUnknown* object) override {
        for (auto it = bound_.begin(); it != bound_.end(); ++it) {
            if (it->get() == object) {
                bound_.erase(it);
                return S_OK;
            }
        }
        return MK_E_NOTBOUND;
    }
    HRESULT ReleaseBoundObjects() override {
        bound_.clear();
        return S_OK;
    }
    HRESULT SetBindOptions(BIND_OPTS* options) override {
        if (!options || options->cbStruct < sizeof(BIND_OPTS)) return E_INVALIDARG;
        options_ = *options;
        options_.cbStruct = sizeof(BIND_OPTS);
        return S_OK;
    }
    HRESULT GetBindOptions(BIND_OPTS* options) override {
        if (!options || options->cbStruct < sizeof(BIND_OPTS)) return E_INVALIDARG;
        DWORD size = options->cbStruct;
        *options = options_;
        options->cbStruct = size;
        return S_OK;
    }
    HRESULT GetRunningObjectTable(IRunningObjectTable** table) override {
        return ::GetRunningObjectTable(0, table);
    }
    HRESULT RegisterObjectParam(LPOLESTR key, IUnknown* object) override {
        if (!key || !object) return E_INVALIDARG;
        params_[key] = object;
        return S_OK;
    }
    HRESULT GetObjectParam(LPOLESTR key, IUnknown** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (!key) return E_INVALIDARG;
        auto found = params_.find(key);
        if (found == params_.end()) return E_FAIL;
        return found->second.copy_to(object);
    }
    HRESULT EnumObjectParam(IEnumString** items) override {
        if (items) *items = nullptr;
        return E_NOTIMPL;
    }
    HRESULT RevokeObjectParam(LPOLESTR key) override {
        if (!key) return E_INVALIDARG;
        return params_.erase(key) ? S_OK : S_FALSE;
    }

  private:
    std::vector<ComPtr<IUnknown>> bound_;
    std::map<std::u16string, ComPtr<IUnknown>> params_;
    BIND_OPTS options_{sizeof(BIND_OPTS), 0, STGM_READWRITE, 0};
};

}  // namespace

RunningObjectTable& ProcessTable() {
    static RunningObjectTable* table = make_com<RunningObjectTable>().detach();  // for the process
    return *table;
}

HRESULT GetRunningObjectTable(DWORD, LPRUNNINGOBJECTTABLE* pprot) {
    if (!pprot) return E_INVALIDARG;
    *pprot = &ProcessTable();
    (*pprot)->AddRef();
    return S_OK;
}

std::vector<com::MonikerDescription> com::LocalRunningObjectNames() {
    return ProcessTable().DescribeAll();
}

ComPtr<IUnknown> com::LocalRunningObject(std::u16string_view displayName) {
    return ProcessTable().FindByDisplayName(displayName);
}

HRESULT CreateBindCtx(DWORD, LPBC* ppbc) {
    if (!ppbc) return E_INVALIDARG;
    *ppbc = make_com<BindContext>().detach();
    return S_OK;
}

HRESULT CoFileTimeNow(FILETIME* time) {
    if (!time) return E_INVALIDARG;
    using namespace std::chrono;
    constexpr ULONGLONG unixEpochIn1601Ticks = 116444736000000000ull;
    auto ticks = duration_cast<duration<long long, std::ratio<1, 10000000>>>(
                     system_clock::now().time_since_epoch())
                     .count();
    ULONGLONG value = unixEpochIn1601Ticks + static_cast<ULONGLONG>(ticks);
    time->dwLowDateTime = static_cast<DWORD>(value);
    time->dwHighDateTime = static_cast<DWORD>(value >> 32);
    return S_OK;
}
