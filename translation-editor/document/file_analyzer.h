// Asks the engine which document type a file to import declares, handing it the file's text.
#pragma once

#include <string>
#include <string_view>

#include "framework/translation_engine_interfaces.h"
#include "platform/com/comptr.h"
#include "platform/com/dispatch_table.h"

class FileAnalyzer {
  public:
    static constexpr std::size_t kPieceChars = 200;

    class FileAnalyzerTranslationSource;

    // fileName in the ANSI code page.
    FileAnalyzer(IDispatch* engine, std::string_view fileName, std::u16string text);
    // Leaves *docType as it is when the engine has no file analyzer; throws HResultError when
    // the engine fails.
    void AnalyzeFile(IDispatch** docType);

  private:
    ComPtr<IDispatch> engine_;
    std::u16string fileName_;
    std::u16string text_;
};

class FileAnalyzer::FileAnalyzerTranslationSource final
    : public DispatchObject<FileAnalyzerTranslationSource, ITranslationSource> {
  public:
    static const DispatchTable<FileAnalyzerTranslationSource>& DispatchTableOf(REFIID) {
        return DescribedDispatchTable<FileAnalyzerTranslationSource, ITranslationSource>();
    }
    explicit FileAnalyzerTranslationSource(std::u16string text) : text_(std::move(text)) {}
    HRESULT ReadCharacters(BSTR* data) override;

  private:
    const std::u16string text_;
    std::size_t readPosition_ = 0;
};
