// Building a document from foreign files: text, HTML, SGML and PDF through the sentence-end
// finder, TMX through the exchange library's reader.
#include <fstream>
#include <iterator>

#include "Tarnic/Utils/code_pages.h"
#include "framework/ansi_text.h"
#include "framework/file_helpers.h"
#include "framework/narrow_text.h"
#include "framework/sgml_catalog_prefs.h"
#include "framework/translation_preferences_ref.h"
#include "framework/translator_assistant_prefs.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"
#include "translation-editor/document/document_text.h"
#include "translation-editor/document/file_analyzer.h"
#include "translation-editor/document/pdf_text.h"
#include "translation-editor/document/sgml_catalog_editor.h"
#include "translation-editor/document/translator_assistant_doc.h"
#include "translation-editor/exchange/exchange_errors.h"
#include "translation-editor/exchange/tmx_import.h"
#include "translation-editor/exchange/tmx_languages.h"

namespace {

// Returns the bytes exactly as stored, with no line-end translation, since the decoders and the
// TMX reader need the original bytes. A file that cannot be opened throws; an empty file gives an
// empty string.
std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) ThrowFileErrorFromErrno(path.c_str());
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) ThrowFileErrorFromErrno(path.c_str());
    return bytes;
}

// The "Don't Share Prefs for SGML Docs" step: a missing value is written as true.
bool KeepsOwnPreferencesForMarkup() {
    TranslatorAssistantPrefFile preferences;
    bool keep = true;
    // A false result means no value was stored. Writing the default back makes the setting
    // explicit for the next read.
    if (!preferences.ReadBool("Don't Share Prefs for SGML Docs", keep)) {
        keep = true;
        preferences.WriteDWORD("Don't Share Prefs for SGML Docs", 1);
    }
    return keep;
}

}  // namespace

// Returns false when the PDF cannot be read or the scan does not finish; errors on a text file
// arrive as exceptions. The title and layout are set last, so a false result leaves both untouched
// by this method.
bool TranslatorAssistantDoc::ImportTextDocument(const std::string& path, unsigned codePage,
                                                bool isPDF) {
    std::u16string text;
    if (isPDF) {
        std::string pdfText;
        if (!ReadPDFText(path, pdfText, ui_)) return false;
        // The PDF reader hands out UTF-8 whatever the caller asked for.
        text = DecodeTextToWide(reinterpret_cast<const std::uint8_t*>(pdfText.data()),
                                pdfText.size(), 65001);
    }
    // A PDF has been read by now, so a failed PDF read leaves the engine state alone. A text file
    // is read after this reset, so an error there finds the state already reset.
    ResetEngineDependentState();
    if (!isPDF) {
        std::string bytes = ReadWholeFile(path);
        // Code page 0 asks for detection from the bytes; another value is taken as given.
        if (codePage == 0)
            codePage = DetectTextCodePage(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                          bytes.size(), std::string());
        // The byte decoder stops at a zero byte; in a byte code page that byte is only ever
        // U+0000, which the document drops anyway, so it goes before decoding.
        if (!IsUTF16CodePage(codePage)) std::erase(bytes, '\0');
        // UTF-16 bytes arrive here with their zeros: "A" is 41 00, and dropping the 00 would
        // misalign the units after it.
        text = DecodeTextToWide(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                codePage);
    }
    text = NormalizeImportedText(text);
    // Runs before the scan, on the same normalized text. An exception midway keeps the preferences
    // already set, and the import carries on with them.
    try {
        ImportMarkupDocument(path, text);
    } catch (...) {
        // Markup handling never stops an import.
    }
    if (!ScanImportedText(text)) return false;
    title_ = GetFileBaseName(path);
    InitDocumentLayout(false);
    return true;
}

void TranslatorAssistantDoc::ImportMarkupDocument(const std::string& path,
                                                  const std::u16string& text) {
    const bool english = ui_.UILanguage() == 0;
    // Sets both switches each time so that a document is never left marked as SGML and HTML
    // together. The document type is written for SGML alone, so the HTML call passes an empty one.
    const auto storeMarkup = [this](bool sgml, const std::u16string& docType) {
        if (KeepsOwnPreferencesForMarkup()) SetSaveEnginePrefsInFile(true);
        const TranslationPreferencesRef preferences(GetPreferences().get());
        // Thrown to the caller, whose catch-all drops it, so the import goes on without markup
        // settings.
        if (!preferences.Preferences()) throw HResultError(E_NOINTERFACE);
        preferences.SetPreference(u"SGML", sgml ? u"1" : u"0");
        preferences.SetPreference(u"HTML", sgml ? u"0" : u"1");
        if (sgml) preferences.SetPreference(u"SGMLPublicDocTypeID", docType);
        RefreshViewsAndState();
    };

    const ComPtr<ITranslationEngine3> engine = GetTranslationEngine();
    ComPtr<IDispatch> result;
    FileAnalyzer(engine.get(), path, text).AnalyzeFile(result.put());
    // A null result means the analyzer handed back no document; the extension check below still
    // runs.
    if (result) {
        if (const ComPtr<IZentroviaSGMLDocument> document = result.As<IZentroviaSGMLDocument>()) {
            BStr docType;
            check_hr(document->GetDocType(docType.put()));
            const std::u16string type(docType.View());
            std::string catalogPath;
            // Just whether the type is found matters here; the path itself is not used afterwards.
            if (!SGMLCatalogPrefFile().GetCatalogPathForDocType(type, catalogPath)) {
                const std::u16string question =
                    english ? u"The SGML Document Type '" + type +
                                  u"' was not found in the catalog.  Do you wish to start the "
                                  u"Catalog Editor?"
                            : u"カタログの中に指定された SGML 文書タイプ '" + type +
                                  u"' が見つかりません。SGML Catalog Editor を開きますか？";
                if (ui_.AskOkCancel(question)) {
                    try {
                        // A failure to start is reported and goes no further, so the document type
                        // is still stored below, as it is when the user declines.
                        StartSGMLCatalogEditor(type);
                    } catch (...) {
                        ShowError(
                            u"The SGML Catalog Editor could not be opened. Please re-install "
                            u"the Zentrovia SGML components.",
                            u"SGML Catalog Editor を開くことができませんでした。Zentrovia SGML "
                            u"コンポーネントを再インストールしてください。");
                    }
                }
            }
            storeMarkup(true, type);
        }
    }
    if (HasFileExtension(path, ".htm") || HasFileExtension(path, ".html"))
        storeMarkup(false, std::u16string());
}

// Works in a fixed order: reset, read the sentences into the database, pass on the log, then
// switch languages. The language codes come from the importer, so the switch has to wait until the
// file has been read.
void TranslatorAssistantDoc::OpenTMXDocument(const std::string& path) {
    ResetEngineDependentState();
    const std::unique_ptr<TMXImportQuestions> questions = ui_.MakeTMXImportQuestions(path);
    if (!questions) throw HResultError(E_NOINTERFACE);
    // The reader parses the file's own bytes with no DTD: nothing is written beside it.
    std::string bytes = ReadWholeFile(path);
    WorkspaceXMLImporter importer(*questions);
    std::u16string widePath;
    AnsiStringToWString(widePath, path);
    try {
        importer.ReadDocument(bytes, database_);
    } catch (const TMXUserCancel_Exception&) {
        // A cancel ends without a message. The format error below shows its own message first and
        // then throws the same type, so the caller can treat both as already dealt with.
        throw SilentErrorException();
    } catch (const TMX_Exception&) {
        ShowError(
            u"The TMX file '" + widePath +
                u"' cannot be opened because it is not properly formatted.",
            u"TMX ファイル '" + widePath + u"' は、フォーマットが不正なため開くことができません。");
        throw SilentErrorException();
    }
    for (const std::string& line : importer.LogLines()) {
        std::u16string wide;
        AnsiStringToWString(wide, line);
        // A log line exists in one language, so it serves as both the English and the Japanese
        // text.
        ui_.AddErrorLine(wide, wide);
    }
    const auto nameOf = [](const std::u16string& code) {
        // A code with no known language name is used as it stands, so an unusual language still
        // yields a pair name.
        std::string name;
        WStringToAnsiString(name, TMXCodeToLanguageName(code).value_or(code));
        return name;
    };
    // Pairs are named by text such as "English to Japanese", source first.
    SwitchLanguagePair(nameOf(importer.SourceCode()) + " to " + nameOf(importer.TargetCode()));
    title_ = GetFileBaseName(path);
    InitDocumentLayout(false);
}
