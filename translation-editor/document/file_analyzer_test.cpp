/*
 * Plays the engine's side of the file analysis: a fake analyzer reads the source it is handed,
 * records the name and piece lengths, and answers a document type or a chosen failure. The tests
 * check how the text is cut up and what reaches the caller.
 */
#include "translation-editor/document/file_analyzer.h"

#include <gtest/gtest.h>

#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"
#include "platform/com/no_dispatch_object.h"

namespace {

// Serves both as the document type answered and as an engine that has no file analyzer.
class DocType final : public NoDispatchObject<ITranslationSink> {
  public:
    HRESULT WriteCharacters(BSTR) override { return S_OK; }
};

class FakeAnalyzer final : public NoDispatchObject<IZentroviaFileAnalyzer> {
  public:
    explicit FakeAnalyzer(HRESULT answer = S_OK) : answer_(answer) {}
    HRESULT AnalyzeFile(BSTR fileName, IDispatch* source, IDispatch** docType) override {
        name = bstr_view(fileName);
        ComPtr<ITranslationSource> reader;
        if (FAILED(source->QueryInterface(IID_ITranslationSource, reader.put_void())))
            return E_FAIL;
        // A fixed six reads go past the end of both texts, showing that an exhausted source keeps
        // succeeding with empty pieces.
        for (int i = 0; i < 6; ++i) {
            BStr piece;
            if (FAILED(reader->ReadCharacters(piece.put()))) return E_FAIL;
            pieces.push_back(piece.Length());
        }
        if (FAILED(answer_)) return answer_;
        *docType = new DocType;
        return S_OK;
    }
    std::u16string name;
    std::vector<UINT> pieces;

  private:
    HRESULT answer_;
};

TEST(FileAnalyzer, EngineReadsTheTextInPiecesAndAnswersADocumentType) {
    struct Case {
        std::u16string text;
        std::vector<UINT> pieces;
    };
    // 450 characters come as 200, 200 and 50, then nothing; an empty text gives empty pieces from
    // the first read.
    const Case cases[] = {
        {u"", {0, 0, 0, 0, 0, 0}},
        {std::u16string(450, u'x'), {200, 200, 50, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        auto engine = make_com<FakeAnalyzer>();
        ::FileAnalyzer analyzer(engine.get(), "doc.sgm", c.text);
        ComPtr<IDispatch> docType;
        analyzer.AnalyzeFile(docType.put());
        EXPECT_TRUE(docType);
        EXPECT_EQ(engine->name, u"doc.sgm");
        EXPECT_EQ(engine->pieces, c.pieces);
    }
}

TEST(FileAnalyzer, NoAnalyzerLeavesTheAnswerAndEngineFailuresAreThrown) {
    // An engine without the interface is no error: the pointer stays null and nothing is thrown.
    auto notAnalyzer = make_com<DocType>();
    ComPtr<IDispatch> docType;
    ::FileAnalyzer(notAnalyzer.get(), "a", u"t").AnalyzeFile(docType.put());
    EXPECT_FALSE(docType);
    auto failing = make_com<FakeAnalyzer>(E_UNEXPECTED);
    EXPECT_THROW(::FileAnalyzer(failing.get(), "a", u"t").AnalyzeFile(docType.put()), HResultError);
}

}  // namespace
