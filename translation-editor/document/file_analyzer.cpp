/*
 * Finds the engine's file analyzer by QueryInterface and gives it the file name and a COM source
 * that deals out the text in pieces of at most kPieceChars.
 */
#include "translation-editor/document/file_analyzer.h"

#include <algorithm>

#include "framework/ansi_text.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"
#include "translation-editor/document/text_pieces.h"

FileAnalyzer::FileAnalyzer(IDispatch* engine, std::string_view fileName, std::u16string text)
    : engine_(engine), text_(std::move(text)) {
    AnsiStringToWString(fileName_, fileName);
}

void FileAnalyzer::AnalyzeFile(IDispatch** docType) {
    ComPtr<IZentroviaFileAnalyzer> analyzer;
    if (!engine_ ||
        FAILED(engine_->QueryInterface(IID_IZentroviaFileAnalyzer, analyzer.put_void())) ||
        !analyzer) {
        return;
    }
    // The source gets its own copy of the text, so an analyzer may hold it longer than this object
    // lives, and a second call starts again from the beginning.
    auto source = make_com<FileAnalyzerTranslationSource>(text_);
    BStr name(fileName_);
    HRESULT hr = analyzer->AnalyzeFile(name.get(), source.get(), docType);
    if (FAILED(hr)) throw HResultError(hr);
}

HRESULT FileAnalyzer::FileAnalyzerTranslationSource::ReadCharacters(BSTR* data) {
    return ReadNextPiece(text_, &readPosition_, kPieceChars, data);
}
