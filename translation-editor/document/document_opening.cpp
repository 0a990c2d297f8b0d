// How a file name becomes a document: the kind by extension, the properties of text-like files,
// the reader of the kind, then the engine set-up for what was read.
#include <algorithm>
#include <filesystem>

#include "Tarnic/Utils/code_pages.h"
#include "framework/ansi_text.h"
#include "platform/com/hresult_error.h"
#include "platform/com/storage.h"
#include "translation-editor/document/translator_assistant_doc.h"
#include "translation-editor/exchange/old_workspace_import.h"

namespace {

enum class OpenKind { Refused, OlderWorkspace, Workspace, TMX, PDF, Text };
// Unscoped, so that a value converts to the int that SetUpEngineAfterOpen takes. TMX, PDF and text
// files all share kImport.
enum EngineSetUp { kImport, kOlderWorkspace, kWorkspace };

// Decides by the extension alone and never looks into the file. A workspace with a wrong extension
// is refused, and a text file named like a workspace fails later, when it is opened as storage.
OpenKind KindOfPath(const std::string& path) {
    const auto is = [&path](const char* extension) { return HasFileExtension(path, extension); };
    if (is(".ZTP") || is(".ZTW")) return OpenKind::OlderWorkspace;
    if (is(".wsp") || is(kWorkspaceExtension)) return OpenKind::Workspace;
    if (is(kTMXExtension)) return OpenKind::TMX;
    if (is(".pdf")) return OpenKind::PDF;
    if (is(".txt") || is(".htm") || is(".html") || is(".sgm") || is(".sgml")) return OpenKind::Text;
    return OpenKind::Refused;
}

// Gives the installed code pages as numbers in rising order, each once. The position in this list
// matters, because the dialog answers with an index into it.
std::vector<unsigned> InstalledCodePagesInOrder() {
    std::vector<unsigned> pages;
    for (const std::string& page : GetInstalledCodePages())
        pages.push_back(static_cast<unsigned>(std::strtoul(page.c_str(), nullptr, 10)));
    // Sorting numbers puts 932 before 1252, where sorting the strings would not. It has to come
    // before unique, which removes only equal neighbours.
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return pages;
}

}  // namespace

// Returns true when the document is ready for use and false when the user cancelled, the file was
// refused or reading failed. The steps are ordered: properties, existence, reading, engine set-up.
bool TranslatorAssistantDoc::OnOpenDocument(const std::string& path) {
    unsigned codePage = 0;
    if (!AskOpenDocumentProperties(path, codePage)) return false;
    std::error_code error;
    // With the error_code form a file system error gives false instead of an exception. A folder
    // is turned away here too, as it is no regular file.
    if (!std::filesystem::is_regular_file(path, error)) {
        ShowInformation(u"Cannot find this file.\r\nPlease confirm the correct path & file name.",
                        u"ファイルが見つかりません。\r\nパスとファイル名が正しいかどうか確認して"
                        u"ください。");
        return false;
    }
    // Cleared before anything is read, so it stays false whichever way the open ends.
    listsCurrent_ = false;
    EngineSetUp setUp = kImport;
    // The inner handler reports an exception to the user. One that leaves this handler reaches the
    // outer one, which drops whatever was read so far and returns false.
    try {
        try {
            switch (KindOfPath(path)) {
                case OpenKind::Workspace: {
                    std::u16string widePath;
                    AnsiStringToWString(widePath, path);
                    ComPtr<IStorage> root;
                    // Others may go on reading the file while it is loaded, but not write to it.
                    // The storage is released when this block ends, whether by break or by
                    // exception.
                    const HRESULT hr =
                        StgOpenStorage(widePath.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE,
                                       nullptr, 0, root.put());
                    if (FAILED(hr)) throw HResultError(hr);
                    ClearToOneEmptySentence();
                    LoadFromStorage(root.get());
                    SetPathName(path);
                    setUp = kWorkspace;
                    break;
                }
                case OpenKind::TMX:
                    OpenTMXDocument(path);
                    break;
                case OpenKind::PDF:
                    // The code page is fixed for PDF files, as the dialog offers none for them and
                    // codePage is still 0. A false result returns at once, without the clearing
                    // that an exception brings.
                    if (!ImportTextDocument(path, 932, true)) return false;
                    break;
                case OpenKind::Text:
                    if (!ImportTextDocument(path, codePage, false)) return false;
                    break;
                case OpenKind::OlderWorkspace:
                    ImportLegacyWorkspace(path);
                    setUp = kOlderWorkspace;
                    break;
                case OpenKind::Refused:
                    ShowInformation(u"This is not a workspace file for the Rivezurorud Idoredoza.",
                                    u"Rivezurorud Idoredozaで開けるファイル形式ではありません。");
                    return false;
            }
        } catch (...) {
            ReportStandardException(&ui_);
        }
    } catch (...) {
        ClearToOneEmptySentence();
        return false;
    }
    SetUpEngineAfterOpen(setUp);
    // Set last, so that changes made by the reading and the engine set-up do not leave a freshly
    // opened document marked as modified.
    modified_ = false;
    return true;
}

// Fits the engine and the style to what was read. An import only has its preferences validated,
// while both workspace kinds also get the engine set again and a style recorded. No exception gets
// out: the document stays open with engineError_ set.
void TranslatorAssistantDoc::SetUpEngineAfterOpen(int kind) {
    try {
        // Read before the engine is set and written back at the end, so the markup kind that came
        // with the document outlasts the change.
        const int markupKind = GetMarkupKind();
        const ComPtr<ITranslationPreferences2> preferences = GetPreferences();
        if (kind == kImport) {
            ValidatePreferences(preferences.get());
            EngineChanged();
            return;
        }
        std::string pair;
        // Taken before SetEngineSpec, so the style is recorded under the pair the document had
        // when it was opened.
        GetCurrentLanguagePair(pair);
        if (kind == kOlderWorkspace) {
            ShowInformation(
                u"This document was made by an older version: its translation style "
                u"is set to the default.",
                u"旧バージョンの文書につき、翻訳スタイルを「標準設定」に設定します。");
            // An empty name stands for the default style. A workspace saved with the style "Gone",
            // which is not listed any more, therefore ends with "".
            workspaceStyleName_.clear();
        } else if (!TranslationStyleExists(workspaceStyleName_)) {
            std::u16string style;
            AnsiStringToWString(style, workspaceStyleName_);
            ShowInformation(
                u"The translation style [ ^1 ] that this document used was not found. "
                u"The document's translation style is reset to the default.",
                u"この文書で以前使用していた翻訳スタイル[ ^1 ]が見つかりません。この"
                u"文書の翻訳スタイルは「標準設定」にリセットされます。",
                style);
            workspaceStyleName_.clear();
        }
        SetEngineSpec(TranslationEngineSuiteOwner::GetCurrentEngineSpec());
        stylePerPair_[pair] = workspaceStyleName_;
        SetMarkupKind(markupKind);
    } catch (...) {
        engineError_ = true;
    }
}

// The engine comes first, then its preferences, then the reader that works on them, and the
// sentences last. An exception on the way goes up to OnOpenDocument.
void TranslatorAssistantDoc::ImportLegacyWorkspace(const std::string& path) {
    SetSaveEnginePrefsInFile(true);
    ResetEngineDependentState();
    // Older workspaces are always English to Japanese.
    currentLanguagePair_ = kDefaultLanguagePair;
    // Looks for the engine by its name and falls back to one for the default language pair.
    TranslationEngineSpecRef specification =
        LocateTranslationEngine("Zentrovia PRO E to J Translation Engine");
    if (specification.IsEmpty()) specification = LocateTranslationEngine(kDefaultLanguagePair);
    SetEngineSpec(specification);

    const ComPtr<ITranslationPreferences2> preferences = GetPreferences();
    if (!preferences) throw HResultError(E_NOINTERFACE);
    ZTEJ40WorkspaceReader reader(path, preferences.get(), ui_.UILanguage() == 1);
    // The options of the file come back as an object of their own and are merged into the
    // preferences in one step.
    const ComPtr<ITranslationPreferences2> fileOptions =
        reader.ApplyToPreferences(preferences.get());
    check_hr(preferences->MergeInPreferences(fileOptions.get()));

    const auto log = [this](ZTEJ40WorkspaceReader& from) {
        for (const ImportLogLine& line : from.TakeLogLines())
            ui_.AddErrorLine(line.english, line.japanese);
    };
    // Messages are fetched once for the opening and again after each read, even a failed one, so
    // the reasons for a skipped sentence are not lost.
    log(reader);
    for (; !reader.AtEnd(); reader.NextSentence()) {
        SentenceTransferRecord record;
        std::uint32_t state = 0;
        const bool read = reader.ReadSentence(record, state, dictionaryNames_);
        log(reader);
        // The loop header still moves on, so an unreadable sentence is left out and the rest is
        // imported.
        if (!read) continue;
        // The reader and the sentence record both drop word entries outside the texts.
        SentenceInfo& sentence = database_.AppendSentence(record);
        // Turns the old state code into flags. Code 0 still needs scanning and translation, 1 only
        // translation; 2 and 6 are translated; 3, 4, 5 and 7 are post-edited as well.
        switch (state) {
            case 0:
                sentence.SetStateBit0(true);
                sentence.SetStateBit6(true);
                break;
            case 1:
                sentence.SetStateBit0(false);
                sentence.SetStateBit6(true);
                break;
            case 2:
            case 6:
                sentence.SetStateBit0(false);
                sentence.SetMachineTranslated(true);
                break;
            case 3:
            case 4:
            case 5:
            case 7:
                sentence.SetStateBit0(false);
                sentence.SetMachineTranslated(true);
                sentence.SetPostEdited(true);
                break;
            default:
                // With an unknown code, such as 8, the sentence is kept with the flags it got when
                // it was appended.
                ui_.AddErrorLine(u"Ignoring bad sentence state from workspace",
                                 u"無効な文設定データを無視しました。");
                break;
        }
    }
    EngineChanged();
    title_ = GetFileBaseName(path);
    InitDocumentLayout(false);
    // Saved through Save As: the framework's path step after the open does nothing for it.
    SkipNextSetPathName();
}

// Returns false only when the user cancels the dialog. Workspaces, TMX and SGML files need no
// dialog and return true with code page 0.
bool TranslatorAssistantDoc::AskOpenDocumentProperties(const std::string& path,
                                                       unsigned& codePage) {
    codePage = 0;
    OpenDocumentProperties properties;
    properties.path = path;
    if (HasFileExtension(path, ".txt")) {
        properties.fileTypeIndex = 0;
    } else if (HasFileExtension(path, ".htm") || HasFileExtension(path, ".html")) {
        properties.fileTypeIndex = 1;
    } else if (HasFileExtension(path, ".pdf")) {
        properties.fileTypeIndex = -1;
        properties.codePageIndex = -1;
    } else {
        return true;
    }
    GetCurrentLanguagePair(properties.languagePair);
    GetCurrentOptionName(properties.languagePair, properties.styleName);
    properties.installedCodePages = InstalledCodePagesInOrder();
    if (!ui_.AskOpenProperties(properties)) return false;
    // The pair is set before the style, which is stored for that pair; the user may have changed
    // both in the dialog.
    SetCurrentLanguagePair(properties.languagePair);
    SetCurrentOptionName(properties.languagePair, properties.styleName);
    // The -1 of a PDF is no markup kind and becomes 0, the same as plain text.
    SetMarkupKind(properties.fileTypeIndex < 0 ? 0 : properties.fileTypeIndex);
    const int index = properties.codePageIndex;
    // The index counts from 1; 0 and -1 mean that no page was chosen and leave codePage at 0. With
    // pages 932 and 1252, index 2 gives 1252.
    if (index > 0 && static_cast<std::size_t>(index) <= properties.installedCodePages.size())
        codePage = properties.installedCodePages[static_cast<std::size_t>(index) - 1];
    return true;
}

// A failure to list the styles counts as not found, so the caller resets to the default style
// instead of failing the open.
bool TranslatorAssistantDoc::TranslationStyleExists(const std::string& style) {
    try {
        const std::vector<std::string> styles =
            ListStyleNames(TranslationEngineSuiteOwner::GetCurrentEngineSpec());
        return std::find(styles.begin(), styles.end(), style) != styles.end();
    } catch (...) {
        return false;
    }
}
