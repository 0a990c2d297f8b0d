#include "framework/engine_info_stream.h"

#include <vector>

#include "framework/document-model/stream_test_support.h"
#include "framework/document-model/stream_write.h"
#include "framework/engine_locator_test_support.h"
#include "platform/com/hresult_test_support.h"

namespace {

// Preferences that save a few bytes and remember whether they were told to clear their flag.
class SavingPreferences final : public ComObject<IPersistStream> {
  public:
    BOOL clearDirty = -1;
    HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT IsDirty() override { return S_OK; }
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    HRESULT Save(IStream* stream, BOOL fClearDirty) override {
        clearDirty = fClearDirty;
        ULONG written = 0;
        return stream->Write("PREF", 4, &written);
    }
    HRESULT GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
};

std::vector<BYTE> Utf16(std::u16string_view text) {
    std::vector<BYTE> bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<BYTE>(unit & 0xFF));
        bytes.push_back(static_cast<BYTE>(unit >> 8));
    }
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

std::vector<BYTE> Join(std::initializer_list<std::vector<BYTE>> parts) {
    std::vector<BYTE> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace

using engine_locator_testing::PublishedTestEngine;

TEST_F(PublishedTestEngine, EngineInfoHoldsPairEngineNameAndPreferenceBytes) {
    auto stream = make_com<LimitedStream>();
    auto preferences = make_com<SavingPreferences>();
    WriteEngineInfoStream(stream.get(), "English to Japanese", preferences.get());
    EXPECT_EQ(
        stream->Bytes(),
        Join({Utf16(u"English to Japanese"), Utf16(u"Test E to J Engine"), {'P', 'R', 'E', 'F'}}));
    EXPECT_EQ(preferences->clearDirty, FALSE);

    // No engine for the pair and no preferences: an empty name and nothing after it.
    auto bare = make_com<LimitedStream>();
    WriteEngineInfoStream(bare.get(), "English to French", nullptr);
    EXPECT_EQ(bare->Bytes(), Join({Utf16(u"English to French"), Utf16(u"")}));
}

TEST_F(PublishedTestEngine, EngineInfoFailuresAreThrown) {
    auto stream = make_com<LimitedStream>();
    auto notPersistent = make_com<LimitedStream>();
    EXPECT_EQ(ThrownHr([&] {
                  WriteEngineInfoStream(stream.get(), "English to Japanese", notPersistent.get());
              }),
              E_NOINTERFACE);

    // Room for the names but not for all of the preferences.
    auto shortStream = make_com<LimitedStream>();
    shortStream->capacity =
        Join({Utf16(u"English to Japanese"), Utf16(u"Test E to J Engine")}).size() + 2;
    auto preferences = make_com<SavingPreferences>();
    EXPECT_EQ(ThrownHr([&] {
                  WriteEngineInfoStream(shortStream.get(), "English to Japanese",
                                        preferences.get());
              }),
              CONVERT10_E_STG_FMT);
}
