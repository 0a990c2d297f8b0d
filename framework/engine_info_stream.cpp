#include "framework/engine_info_stream.h"

#include <vector>

#include "framework/ansi_text.h"
#include "framework/document-model/stream_write.h"
#include "framework/engine_suite.h"
#include "platform/com/comptr.h"
#include "platform/com/hresult_error.h"
#include "platform/com/memstream.h"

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

}  // namespace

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
