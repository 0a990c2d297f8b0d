#include "platform/com/moniker.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/com/activation.h"
#include "platform/com/marshal.h"
#include "platform/com/taskmem.h"

namespace {

HRESULT CopyToTaskMemory(const std::u16string& text, LPOLESTR* out) {
    auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
    if (!copy) return E_OUTOFMEMORY;
    std::copy(text.begin(), text.end(), copy);
    copy[text.size()] = u'\0';
    *out = copy;
    return S_OK;
}

DWORD HashText(const std::u16string& text) {
    DWORD hash = 2166136261u;  // FNV-1a
    for (char16_t c : text) hash = (hash ^ c) * 16777619u;
    return hash;
}

DWORD KindOf(IMoniker* moniker) {
    DWORD kind = MKSYS_NONE;
    if (!moniker || FAILED(moniker->IsSystemMoniker(&kind))) return MKSYS_NONE;
    return kind;
}

// The elements of a generic composite, or the moniker itself.
std::vector<ComPtr<IMoniker>> ElementsOf(IMoniker* moniker) {
    std::vector<ComPtr<IMoniker>> elements;
    ComPtr<IEnumMoniker> items;
    if (KindOf(moniker) == MKSYS_GENERICCOMPOSITE && SUCCEEDED(moniker->Enum(TRUE, items.put())) &&
        items) {
        ComPtr<IMoniker> item;
        while (items->Next(1, item.put(), nullptr) == S_OK) elements.push_back(item);
    } else {
        elements.emplace_back(moniker);
    }
    return elements;
}

ComPtr<IRunningObjectTable> TableFor(IBindCtx* bindContext) {
    ComPtr<IRunningObjectTable> table;
    if (bindContext)
        bindContext->GetRunningObjectTable(table.put());
    else
        GetRunningObjectTable(0, table.put());
    return table;
}

class MonikerEnumerator : public ComObject<IEnumMoniker, IAgileObject> {
  public:
    explicit MonikerEnumerator(std::vector<ComPtr<IMoniker>> items, std::size_t position = 0)
        : items_(std::move(items)), position_(position) {}

    HRESULT Next(ULONG count, IMoniker** out, ULONG* fetched) override {
        if (!out || (count > 1 && !fetched)) return E_INVALIDARG;
        ULONG given = 0;
        for (; given < count && position_ < items_.size(); ++given, ++position_)
            items_[position_].copy_to(&out[given]);
        if (fetched) *fetched = given;
        return given == count ? S_OK : S_FALSE;
    }
    HRESULT Skip(ULONG count) override {
        std::size_t left = items_.size() - position_;
        position_ += std::min<std::size_t>(count, left);
        return count <= left ? S_OK : S_FALSE;
    }
    HRESULT Reset() override {
        position_ = 0;
        return S_OK;
    }
    HRESULT Clone(IEnumMoniker** out) override {
        if (!out) return E_POINTER;
        *out = make_com<MonikerEnumerator>(items_, position_).detach();
        return S_OK;
    }

  private:
    std::vector<ComPtr<IMoniker>> items_;
    std::size_t position_;
};

// What every moniker kind here shares; a simple moniker is equal to another
// of its kind with the same display name.
class MonikerBase : public ComObject<IMoniker, IAgileObject> {
  public:
    HRESULT GetClassID(CLSID* classId) override {
        if (!classId) return E_POINTER;
        *classId = ClassId_();
        return S_OK;
    }
    HRESULT IsDirty() override { return S_FALSE; }
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    HRESULT Save(IStream*, BOOL) override { return E_NOTIMPL; }
    HRESULT GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }

    HRESULT BindToObject(IBindCtx* bindContext, IMoniker* left, REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        ComPtr<IUnknown> running;
        if (FindRunning(bindContext, left, running.put()) == S_OK)
            return running->QueryInterface(riid, ppv);
        return BindNotRunning(bindContext, left, riid, ppv);
    }
    HRESULT BindToStorage(IBindCtx*, IMoniker*, REFIID, void** ppv) override {
        if (ppv) *ppv = nullptr;
        return E_NOTIMPL;
    }
    HRESULT Reduce(IBindCtx*, DWORD, IMoniker**, IMoniker** reduced) override {
        if (!reduced) return E_POINTER;
        *reduced = this;
        AddRef();
        return MK_S_REDUCED_TO_SELF;
    }
    HRESULT ComposeWith(IMoniker* right, BOOL onlyIfNotGeneric, IMoniker** composite) override {
        if (!composite) return E_POINTER;
        *composite = nullptr;
        if (!right) return E_INVALIDARG;
        if (onlyIfNotGeneric) return MK_E_NEEDGENERIC;
        return CreateGenericComposite(this, right, composite);
    }
    HRESULT Enum(BOOL, IEnumMoniker** items) override {
        if (!items) return E_POINTER;
        *items = nullptr;
        return S_OK;
    }
    HRESULT IsEqual(IMoniker* other) override {
        if (!other) return E_INVALIDARG;
        if (KindOf(other) != Kind()) return S_FALSE;
        LPOLESTR name = nullptr;
        if (FAILED(other->GetDisplayName(nullptr, nullptr, &name))) return S_FALSE;
        bool same = DisplayName() == name;
        CoTaskMemFree(name);
        return same ? S_OK : S_FALSE;
    }
    HRESULT Hash(DWORD* hash) override {
        if (!hash) return E_POINTER;
        *hash = HashText(DisplayName());
        return S_OK;
    }
    HRESULT IsRunning(IBindCtx* bindContext, IMoniker* left, IMoniker* newlyRunning) override {
        if (newlyRunning && newlyRunning->IsEqual(this) == S_OK) return S_OK;
        ComPtr<IMoniker> full = WithLeft(left);
        ComPtr<IRunningObjectTable> table = TableFor(bindContext);
        if (!full || !table) return E_UNEXPECTED;
        return table->IsRunning(full.get());
    }
    HRESULT GetTimeOfLastChange(IBindCtx* bindContext, IMoniker* left, FILETIME* time) override {
        if (!time) return E_POINTER;
        ComPtr<IMoniker> full = WithLeft(left);
        ComPtr<IRunningObjectTable> table = TableFor(bindContext);
        if (!full || !table) return E_UNEXPECTED;
        return table->GetTimeOfLastChange(full.get(), time);
    }
    HRESULT Inverse(IMoniker** inverse) override {
        if (inverse) *inverse = nullptr;
        return MK_E_NOINVERSE;
    }
    HRESULT CommonPrefixWith(IMoniker*, IMoniker** prefix) override {
        if (prefix) *prefix = nullptr;
        return MK_E_NOPREFIX;
    }
    HRESULT RelativePathTo(IMoniker*, IMoniker** path) override {
        if (path) *path = nullptr;
        return E_NOTIMPL;
    }
    HRESULT GetDisplayName(IBindCtx*, IMoniker*, LPOLESTR* name) override {
        if (!name) return E_POINTER;
        *name = nullptr;
        return CopyToTaskMemory(DisplayName(), name);
    }
    HRESULT ParseDisplayName(IBindCtx*, IMoniker*, LPOLESTR, ULONG* eaten,
                             IMoniker** out) override {
        if (eaten) *eaten = 0;
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT IsSystemMoniker(DWORD* kindOut) override {
        if (!kindOut) return E_POINTER;
        *kindOut = Kind();
        return S_OK;
    }

  protected:
    virtual std::u16string DisplayName() const = 0;
    virtual DWORD Kind() const = 0;
    virtual CLSID ClassId_() const = 0;
    virtual HRESULT BindNotRunning(IBindCtx*, IMoniker*, REFIID, void**) {
        return MK_E_UNAVAILABLE;
    }

    // This moniker with what stands to its left.
    ComPtr<IMoniker> WithLeft(IMoniker* left) {
        ComPtr<IMoniker> full;
        if (!left)
            full = this;
        else
            CreateGenericComposite(left, this, full.put());
        return full;
    }

    HRESULT FindRunning(IBindCtx* bindContext, IMoniker* left, IUnknown** object) {
        ComPtr<IMoniker> full = WithLeft(left);
        ComPtr<IRunningObjectTable> table = TableFor(bindContext);
        if (!full || !table) return E_UNEXPECTED;
        return table->GetObject(full.get(), object);
    }
};

class FileMoniker : public MonikerBase {
  public:
    explicit FileMoniker(std::u16string path) : path_(std::move(path)) {}

  protected:
    std::u16string DisplayName() const override { return path_; }
    DWORD Kind() const override { return MKSYS_FILEMONIKER; }
    CLSID ClassId_() const override { return CLSID_FileMoniker; }

  private:
    const std::u16string path_;
};

class ClassMoniker : public MonikerBase {
  public:
    explicit ClassMoniker(REFCLSID clsid) : clsid_(clsid) {}

  protected:
    std::u16string DisplayName() const override {
        std::u16string braced = guid_to_u16string(clsid_);
        return u"clsid:" + braced.substr(1, braced.size() - 2) + u":";
    }
    DWORD Kind() const override { return MKSYS_CLASSMONIKER; }
    CLSID ClassId_() const override { return CLSID_ClassMoniker; }
    // Alone, a class moniker binds to its class object.
    HRESULT BindNotRunning(IBindCtx*, IMoniker* left, REFIID riid, void** ppv) override {
        if (left) return MK_E_UNAVAILABLE;
        return CoGetClassObject(clsid_, CLSCTX_ALL, nullptr, riid, ppv);
    }

  private:
    const CLSID clsid_;
};

class CompositeMoniker : public MonikerBase {
  public:
    explicit CompositeMoniker(std::vector<ComPtr<IMoniker>> elements)
        : elements_(std::move(elements)) {}

    HRESULT Enum(BOOL forward, IEnumMoniker** items) override {
        if (!items) return E_POINTER;
        std::vector<ComPtr<IMoniker>> order = elements_;
        if (!forward) std::reverse(order.begin(), order.end());
        *items = com::MakeMonikerEnumerator(std::move(order)).detach();
        return S_OK;
    }
    HRESULT IsEqual(IMoniker* other) override {
        if (!other) return E_INVALIDARG;
        if (KindOf(other) != MKSYS_GENERICCOMPOSITE) return S_FALSE;
        std::vector<ComPtr<IMoniker>> others = ElementsOf(other);
        if (others.size() != elements_.size()) return S_FALSE;
        for (std::size_t i = 0; i < others.size(); ++i)
            if (elements_[i]->IsEqual(others[i].get()) != S_OK) return S_FALSE;
        return S_OK;
    }
    HRESULT Hash(DWORD* hash) override {
        if (!hash) return E_POINTER;
        *hash = 0;
        for (auto& element : elements_) {
            DWORD part = 0;
            element->Hash(&part);
            *hash = ((*hash << 5) | (*hash >> 27)) ^ part;
        }
        return S_OK;
    }
    HRESULT GetDisplayName(IBindCtx* bindContext, IMoniker*, LPOLESTR* name) override {
        if (!name) return E_POINTER;
        *name = nullptr;
        std::u16string text;
        for (auto& element : elements_) {
            LPOLESTR part = nullptr;
            HRESULT hr = element->GetDisplayName(bindContext, nullptr, &part);
            if (FAILED(hr)) return hr;
            text += part;
            CoTaskMemFree(part);
        }
        return CopyToTaskMemory(text, name);
    }

  protected:
    std::u16string DisplayName() const override { return {}; }  // GetDisplayName asks the elements
    DWORD Kind() const override { return MKSYS_GENERICCOMPOSITE; }
    CLSID ClassId_() const override { return CLSID_CompositeMoniker; }
    // Not running as a whole: the last element binds with the rest to its left.
    HRESULT BindNotRunning(IBindCtx* bindContext, IMoniker* left, REFIID riid,
                           void** ppv) override {
        std::vector<ComPtr<IMoniker>> rest(elements_.begin(), elements_.end() - 1);
        ComPtr<IMoniker> restLeft = left;
        for (auto& element : rest) {
            ComPtr<IMoniker> next;
            HRESULT hr = CreateGenericComposite(restLeft.get(), element.get(), next.put());
            if (FAILED(hr)) return hr;
            restLeft = next;
        }
        return elements_.back()->BindToObject(bindContext, restLeft.get(), riid, ppv);
    }

  private:
    const std::vector<ComPtr<IMoniker>> elements_;  // two or more, none composite
};

}  // namespace

namespace com {

std::optional<MonikerDescription> DescribeMoniker(IMoniker* moniker) {
    MonikerDescription description;
    for (const auto& element : ElementsOf(moniker)) {
        const DWORD kind = KindOf(element.get());
        LPOLESTR name = nullptr;
        if ((kind != MKSYS_FILEMONIKER && kind != MKSYS_CLASSMONIKER) ||
            FAILED(element->GetDisplayName(nullptr, nullptr, &name)) || !name)
            return std::nullopt;
        description.emplace_back(kind, name);
        CoTaskMemFree(name);
    }
    return description;
}

ComPtr<IMoniker> MonikerFromDescription(const MonikerDescription& description) {
    ComPtr<IMoniker> whole;
    for (const auto& [kind, text] : description) {
        ComPtr<IMoniker> element, composed;
        if (kind == MKSYS_FILEMONIKER) {
            if (FAILED(CreateFileMoniker(text.c_str(), element.put()))) return nullptr;
        } else if (kind == MKSYS_CLASSMONIKER) {
            // "clsid:" and the CLSID without braces, then ":".
            constexpr std::u16string_view kPrefix = u"clsid:";
            if (!text.starts_with(kPrefix) || !text.ends_with(u":")) return nullptr;
            auto clsid = guid_from_string(
                u"{" + text.substr(kPrefix.size(), text.size() - kPrefix.size() - 1) + u"}");
            if (!clsid || FAILED(CreateClassMoniker(*clsid, element.put()))) return nullptr;
        } else {
            return nullptr;
        }
        if (!whole) {
            whole = element;
        } else if (SUCCEEDED(CreateGenericComposite(whole.get(), element.get(), composed.put()))) {
            whole = composed;
        } else {
            return nullptr;
        }
    }
    return whole;
}
ComPtr<IEnumMoniker> MakeMonikerEnumerator(std::vector<ComPtr<IMoniker>> items) {
    return make_com<MonikerEnumerator>(std::move(items));
}
}  // namespace com

HRESULT CreateFileMoniker(LPCOLESTR path, LPMONIKER* ppmk) {
    if (!ppmk) return E_POINTER;
    *ppmk = nullptr;
    if (!path) return E_INVALIDARG;
    *ppmk = make_com<FileMoniker>(std::u16string(path)).detach();
    return S_OK;
}

HRESULT CreateClassMoniker(REFCLSID rclsid, LPMONIKER* ppmk) {
    if (!ppmk) return E_POINTER;
    *ppmk = make_com<ClassMoniker>(rclsid).detach();
    return S_OK;
}

HRESULT CreateGenericComposite(LPMONIKER first, LPMONIKER rest, LPMONIKER* ppmk) {
    if (!ppmk) return E_POINTER;
    *ppmk = nullptr;
    if (!first && !rest) return E_INVALIDARG;
    if (!first || !rest) {
        *ppmk = first ? first : rest;
        (*ppmk)->AddRef();
        return S_OK;
    }
    std::vector<ComPtr<IMoniker>> elements = ElementsOf(first);
    for (auto& element : ElementsOf(rest)) elements.push_back(element);
    *ppmk = make_com<CompositeMoniker>(std::move(elements)).detach();
    return S_OK;
}
