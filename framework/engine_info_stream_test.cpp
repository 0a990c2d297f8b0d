#include "framework/engine_info_stream.h"

#include <vector>

#include "framework/document-model/stream_test_support.h"
#include "framework/document-model/stream_write.h"
#include "framework/engine_locator_test_support.h"
#include "framework/translation_preferences_ref.h"
#include "platform/com/hresult_error.h"
#include "platform/com/hresult_test_support.h"
#include "platform/com/memstream.h"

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

namespace {

ComPtr<IStream> MemoryStream(const std::vector<BYTE>& bytes) {
    ComPtr<IStream> stream;
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()), S_OK);
    ULONG written = 0;
    stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
    return stream;
}

std::u16string Output(TranslationEngineObjectSuite& suite) {
    return TranslationPreferencesRef(suite.GetPreferences().get()).GetPreferenceOrEmpty(u"Output");
}

}  // namespace

TEST_F(PublishedTestEngine, EngineInfoReadsBackOnlyForTheSameEngineAndValidatesWhatItLoads) {
    auto written = make_com<engine_locator_testing::TestPreferences>();
    written->values = {{u"Output", u"stored"}};
    auto record = make_com<LimitedStream>();
    WriteEngineInfoStream(record.get(), "English to Japanese",
                          static_cast<ITranslationPreferences2*>(written.get()));

    // What the validator saw: the "Output" of each preferences object it was given.
    std::vector<std::u16string> validated;
    const PreferencesValidator validate = [&](IDispatch* preferences) {
        validated.push_back(TranslationPreferencesRef(preferences).GetPreferenceOrEmpty(u"Output"));
    };
    TranslationEngineObjectSuite suite;
    bool followed = false;
    ReadTranslationEngineInfo3(MemoryStream(record->Bytes()).get(), suite, followed, validate);
    EXPECT_TRUE(followed);
    EXPECT_EQ(suite.GetSpec().GetFullName(), "Test E to J Engine 1.0");
    EXPECT_EQ(Output(suite), u"stored");
    EXPECT_EQ(validated, std::vector<std::u16string>{u"stored"});

    // Without preference bytes the engine keeps its own, and nothing was loaded to validate.
    followed = true;
    ReadTranslationEngineInfo3(
        MemoryStream(Join({Utf16(u"English to Japanese"), Utf16(u"Test E to J Engine")})).get(),
        suite, followed, validate);
    EXPECT_FALSE(followed);
    EXPECT_EQ(Output(suite), u"plain");
    EXPECT_EQ(validated.size(), 1u);

    // Preferences that fail validation are thrown out with the record: the suite is unchanged.
    TranslationEngineObjectSuite kept;
    EXPECT_EQ(ThrownHr([&] {
                  ReadTranslationEngineInfo3(MemoryStream(record->Bytes()).get(), kept, followed,
                                             [](IDispatch*) { throw HResultError(E_FAIL); });
              }),
              E_FAIL);
    EXPECT_TRUE(kept.GetSpec().IsEmpty());

    // The pair's engine is another one now: the stored preferences stay unread.
    Configure(0, u"English to Japanese->Test E to S Engine 2.0::**LATEST**");
    followed = false;
    ReadTranslationEngineInfo3(MemoryStream(record->Bytes()).get(), suite, followed, validate);
    EXPECT_FALSE(followed);
    EXPECT_EQ(suite.GetSpec().GetFullName(), "Test E to S Engine 2.0");
    EXPECT_EQ(Output(suite), u"plain");

    // Cut inside the engine name.
    std::vector<BYTE> cut = record->Bytes();
    cut.resize(45);
    EXPECT_EQ(ThrownHr([&] {
                  ReadTranslationEngineInfo3(MemoryStream(cut).get(), suite, followed, validate);
              }),
              CONVERT10_E_STG_FMT);
}

TEST_F(PublishedTestEngine, OlderEngineInfoHoldsTheFullNameAndThePreferences) {
    TranslationEngineObjectSuite suite(LocateTranslationEngine("English to Japanese"));
    auto stream = make_com<LimitedStream>();
    WriteTranslationEngineInfo(stream.get(), suite);
    std::vector<BYTE> image = Utf16(u"Output=plain\nDictionary=main\n");
    image.resize(image.size() - 2);  // the image has no zero unit of its own
    EXPECT_EQ(stream->Bytes(), Join({Utf16(u"Test E to J Engine 1.0"), image}));
}
