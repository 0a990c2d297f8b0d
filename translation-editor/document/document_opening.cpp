// How a file name becomes a document: the kind by extension, the properties of text-like files,
// the reader of the kind, then the engine set-up for what was read.
#include <algorithm>
#include <filesystem>

#include "Tarnic/Utils/code_pages.h"
#include "framework/ansi_text.h"
#include "platform/com/storage.h"
#include "translation-editor/document/translator_assistant_doc.h"

namespace {

enum class OpenKind { Refused, OlderWorkspace, Workspace, TMX, PDF, Text };
enum EngineSetUp { kImport, kOlderWorkspace, kWorkspace };

OpenKind KindOfPath(const std::string& path) {
    const auto is = [&path](const char* extension) { return HasFileExtension(path, extension); };
    if (is(".ZTP") || is(".ZTW")) return OpenKind::OlderWorkspace;
    if (is(".wsp") || is(kWorkspaceExtension)) return OpenKind::Workspace;
    if (is(kTMXExtension)) return OpenKind::TMX;
    if (is(".pdf")) return OpenKind::PDF;
    if (is(".txt") || is(".htm") || is(".html") || is(".sgm") || is(".sgml")) return OpenKind::Text;
    return OpenKind::Refused;
}

std::vector<unsigned> InstalledCodePagesInOrder() {
    std::vector<unsigned> pages;
    for (const std::string& page : GetInstalledCodePages())
        pages.push_back(static_cast<unsigned>(std::strtoul(page.c_str(), nullptr, 10)));
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return pages;
}

}  // namespace

bool TranslatorAssistantDoc::OnOpenDocument(const std::string& path) {
    unsigned codePage = 0;
    if (!AskOpenDocumentProperties(path, codePage)) return false;
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        ShowInformation(u"Cannot find this file.\r\nPlease confirm the correct path & file name.",
                        u"ファイルが見つかりません。\r\nパスとファイル名が正しいかどうか確認して"
                        u"ください。");
        return false;
    }
    listsCurrent_ = false;
    EngineSetUp setUp = kImport;
    try {
        try {
            switch (KindOfPath(path)) {
                case OpenKind::Workspace: {
                    std::u16string widePath;
                    AnsiStringToWString(widePath, path);
                    ComPtr<IStorage> root;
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
                    if (!ImportTextDocument(path, 932, true)) return false;
                    break;
                case OpenKind::Text:
                    if (!ImportTextDocument(path, codePage, false)) return false;
                    break;
                case OpenKind::OlderWorkspace:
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
    modified_ = false;
    return true;
}

void TranslatorAssistantDoc::SetUpEngineAfterOpen(int kind) {
    try {
        const int markupKind = GetMarkupKind();
        const ComPtr<ITranslationPreferences2> preferences = GetPreferences();
        if (kind == kImport) {
            ValidatePreferences(preferences.get());
            EngineChanged();
            return;
        }
        std::string pair;
        GetCurrentLanguagePair(pair);
        if (kind == kOlderWorkspace) {
            ShowInformation(
                u"This document was made by an older version: its translation style "
                u"is set to the default.",
                u"旧バージョンの文書につき、翻訳スタイルを「標準設定」に設定します。");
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
    SetCurrentLanguagePair(properties.languagePair);
    SetCurrentOptionName(properties.languagePair, properties.styleName);
    SetMarkupKind(properties.fileTypeIndex < 0 ? 0 : properties.fileTypeIndex);
    const int index = properties.codePageIndex;
    if (index > 0 && static_cast<std::size_t>(index) <= properties.installedCodePages.size())
        codePage = properties.installedCodePages[static_cast<std::size_t>(index) - 1];
    return true;
}

bool TranslatorAssistantDoc::TranslationStyleExists(const std::string& style) {
    try {
        const std::vector<std::string> styles =
            ListStyleNames(TranslationEngineSuiteOwner::GetCurrentEngineSpec());
        return std::find(styles.begin(), styles.end(), style) != styles.end();
    } catch (...) {
        return false;
    }
}
