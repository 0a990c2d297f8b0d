#include "framework/engine_info_stream.h"

#include <vector>

#include "framework/ansi_text.h"
#include "framework/document-model/stream_write.h"
#include "framework/engine_suite.h"
#include "platform/com/comptr.h"
#include "platform/com/hresult_error.h"
#include "platform/com/memstream.h"
#include "platform/win32/global_memory.h"

namespace {

void WriteText(IStream* stream, std::u16string_view text) {
    std::vector<BYTE> bytes;
    bytes.reserve((text.size() + 1) * 2);
    for (char16_t unit : text) {
        bytes.push_back(static_cast<BYTE>(unit & 0xFF));
        bytes.push_back(static_cast<BYTE>(unit >> 8));
    }
    bytes.insert(bytes.end(), {0, 0});
    WriteStreamExact(stream, bytes.data(), static_cast<ULONG>(bytes.size()));
}

// Holds a global memory block locked.
class LockedBlock {
  public:
    explicit LockedBlock(HGLOBAL block) : block_(block), data_(GlobalLock(block)) {
        if (!data_) throw HResultError(E_OUTOFMEMORY);
    }
    ~LockedBlock() { GlobalUnlock(block_); }
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    const void* Data() const { return data_; }

  private:
    HGLOBAL block_;
    void* data_;
};

void WritePreferences(IStream* stream, IUnknown* preferences) {
    ComPtr<IPersistStream> persist;
    check_hr(ComPtr<IUnknown>(preferences).As(&persist));
    ComPtr<IStream> memory;
    check_hr(CreateStreamOnHGlobal(nullptr, TRUE, memory.put()));
    check_hr(persist->Save(memory.get(), FALSE));
    HGLOBAL block = nullptr;
    check_hr(GetHGlobalFromStream(memory.get(), &block));
    // The block may have grown beyond what was saved: only the stream's bytes are written.
    STATSTG stat{};
    check_hr(memory->Stat(&stat, STATFLAG_NONAME));
    const LockedBlock locked(block);
    WriteStreamExact(stream, locked.Data(), static_cast<ULONG>(stat.cbSize.QuadPart));
}

// A text up to its zero unit.
std::u16string ReadText(IStream* stream) {
    std::u16string text;
    for (;;) {
        BYTE unit[2];
        ULONG read = 0;
        check_hr(stream->Read(unit, 2, &read));
        if (read != 2) throw HResultError(CONVERT10_E_STG_FMT);
        const char16_t value = static_cast<char16_t>(unit[0] | (unit[1] << 8));
        if (value == 0) return text;
        text += value;
    }
}

// The bytes from the stream's position to its end.
ULONGLONG RemainingBytes(IStream* stream) {
    STATSTG stat{};
    check_hr(stream->Stat(&stat, STATFLAG_NONAME));
    ULARGE_INTEGER position{};
    check_hr(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &position));
    return stat.cbSize.QuadPart > position.QuadPart ? stat.cbSize.QuadPart - position.QuadPart : 0;
}

// Reads the rest of the stream in one call and has the preferences load it.
void LoadRemainingInto(IStream* stream, ULONG size, IUnknown* preferences) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block) throw HResultError(E_OUTOFMEMORY);
    ComPtr<IStream> memory;
    if (const HRESULT hr = CreateStreamOnHGlobal(block, TRUE, memory.put()); FAILED(hr)) {
        GlobalFree(block);
        throw HResultError(hr);
    }
    {
        void* data = GlobalLock(block);
        if (!data) throw HResultError(E_OUTOFMEMORY);
        ULONG read = 0;
        const HRESULT hr = stream->Read(data, size, &read);
        GlobalUnlock(block);
        check_hr(hr);
        if (read != size) throw HResultError(CONVERT10_E_STG_FMT);
    }
    ComPtr<IPersistStream> persist;
    check_hr(ComPtr<IUnknown>(preferences).As(&persist));
    check_hr(persist->Load(memory.get()));
}

}  // namespace

void ReadTranslationEngineInfo3(IStream* stream, TranslationEngineObjectSuite& suite,
                                bool& preferencesFollowed, const PreferencesValidator& validate) {
    std::string pair;
    WStringToAnsiString(pair, ReadText(stream));
    const std::u16string storedName = ReadText(stream);
    TranslationEngineObjectSuite located(LocateTranslationEngine(pair));
    located.CreateEngineObjects();
    if (located.GetSpec().GetVersionIndependentFullName() == storedName) {
        const ULONGLONG remaining = RemainingBytes(stream);
        if (remaining > 0xFFFFFFFFull) throw HResultError(E_OUTOFMEMORY);
        if (remaining > 0) {
            const ComPtr<ITranslationPreferences2> preferences = located.GetPreferences();
            LoadRemainingInto(stream, static_cast<ULONG>(remaining), preferences.get());
            validate(preferences.get());
        }
        preferencesFollowed = remaining > 0;
    }
    suite = located;
}

void WriteTranslationEngineInfo(IStream* stream, TranslationEngineObjectSuite& suite) {
    WriteText(stream, suite.GetSpec().GetFullNameW());
    WritePreferences(stream, suite.GetPreferences().get());
}

void WriteEngineInfoStream(IStream* stream, const std::string& languagePair,
                           IUnknown* preferences) {
    std::u16string pair;
    AnsiStringToWString(pair, languagePair);
    const TranslationEngineSpecRef engine = LocateTranslationEngine(languagePair);
    const std::u16string engineName = engine ? engine.GetVersionIndependentFullName() : u"";
    WriteText(stream, pair);
    WriteText(stream, engineName);
    if (preferences) WritePreferences(stream, preferences);
}
