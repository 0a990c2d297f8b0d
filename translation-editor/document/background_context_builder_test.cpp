#include "translation-editor/document/background_context_builder.h"

#include <gtest/gtest.h>

#include <mutex>

#include "platform/com/apartment.h"
#include "platform/com/bstr.h"
#include "platform/com/marshal.h"
#include "platform/com/no_dispatch_object.h"
#include "platform/win32/sync.h"
#include "translation-editor/document/background_test_support.h"

namespace context_test {

class Context final : public NoDispatchObject<ITranslationSink, IAgileObject> {
  public:
    HRESULT WriteCharacters(BSTR) override { return S_OK; }
};

// Reads the whole preceding text and answers a new context each time.
class FakeProducer final : public NoDispatchObject<ITranslationContextProducer, IAgileObject> {
  public:
    HRESULT HasContext(LONG* result) override {
        *result = 1;
        return S_OK;
    }
    HRESULT BuildContext(IDispatch* initial, IDispatch* source, IDispatch** result) override {
        ++builds;
        gotInitial = initial != nullptr;
        ComPtr<ITranslationSource> reader;
        if (FAILED(source->QueryInterface(IID_ITranslationSource, reader.put_void())))
            return E_FAIL;
        for (;;) {
            BStr piece;
            if (FAILED(reader->ReadCharacters(piece.put()))) return E_FAIL;
            if (piece.empty()) break;
            pieces.push_back(piece.Length());
            read += piece.View();
        }
        *result = new Context;
        return S_OK;
    }
    int builds = 0;
    bool gotInitial = false;
    std::vector<UINT> pieces;
    std::u16string read;
};

class BackgroundContextBuilder : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
    void TearDown() override {
        EXPECT_TRUE(host->PumpUntilUnlocked());
        CoUninitialize();
    }
    std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();
};

TEST_F(BackgroundContextBuilder, BuildsOnceFromTheCRLFTextInPieces) {
    struct Case {
        std::u16string text;
        std::vector<UINT> pieces;
        std::u16string read;
    };
    const Case cases[] = {
        {u"", {}, u""},
        {std::u16string(250, u'a') + u"\nb", {200, 53}, std::u16string(250, u'a') + u"\r\nb"},
    };
    for (const Case& c : cases) {
        auto engine = make_com<FakeProducer>();
        auto initial = make_com<Context>();
        {
            ::BackgroundContextBuilder builder(engine.get(), host);
            builder.SetText(c.text, initial.get());
            builder.Start();
            ASSERT_TRUE(builder.WaitPumpingMessages(20000));
            ASSERT_EQ(builder.GetState(), ::BackgroundContextBuilder::Built);
            ComPtr<IDispatch> first = builder.GetContext();
            EXPECT_TRUE(first);
            EXPECT_EQ(builder.GetContext().get(), first.get());
        }
        EXPECT_EQ(engine->builds, 1);
        EXPECT_TRUE(engine->gotInitial);
        EXPECT_EQ(engine->pieces, c.pieces);
        EXPECT_EQ(engine->read, c.read);
    }
    EXPECT_TRUE(host->Lines().empty());
}

TEST_F(BackgroundContextBuilder, EngineWithoutProducerFailsWithOneLine) {
    auto engine = make_com<Context>();
    ::BackgroundContextBuilder builder(engine.get(), host);
    builder.SetText(u"before", nullptr);
    builder.Start();
    ASSERT_TRUE(builder.WaitPumpingMessages(20000));
    EXPECT_EQ(builder.GetState(), ::BackgroundContextBuilder::Failed);
    EXPECT_FALSE(builder.GetContext());
    EXPECT_EQ(host->Lines(), (std::vector<std::u16string>{
                                 u"HRESULT=0x80004002 error in BackgroundContextBuilderThread"}));
}

}  // namespace context_test
