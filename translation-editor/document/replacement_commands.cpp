#include "translation-editor/document/replacement_commands.h"

#include <filesystem>

#include "framework/ansi_text.h"
#include "framework/narrow_text.h"
#include "framework/pre_post_translate_editor.h"
#include "framework/translator_assistant_prefs.h"
#include "platform/win32/folders.h"
#include "translation-editor/document/translator_assistant_doc.h"

namespace {

constexpr int kUserDataRootKind = 256;
constexpr int kMyDocumentsKind = 5;
constexpr long kPassProgressThreshold = 1000;

// Backslash-separated parts; empty parts dropped.
std::vector<std::string> SplitBackslashPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path + "\\") {
        if (c == '\\' || c == '/') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    return parts;
}

bool PreferenceOn(const char* name) {
    bool on = true;
    TranslatorAssistantPrefFile().ReadBool(name, on);
    return on;
}

}  // namespace

std::string FileNamePartOfPath(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ReadRegistryStringValueEx(HKEY root, const std::string& keyPath, const std::string& valueName,
                               std::string& value) {
    RegKey key;
    if (RegOpenKeyExA(root, keyPath.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) return false;
    DWORD type = 0, size = 0;
    if (RegQueryValueExA(key.get(), valueName.c_str(), nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    std::string buffer(size, '\0');
    if (RegQueryValueExA(key.get(), valueName.c_str(), nullptr, &type,
                         reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS)
        return false;
    buffer.resize(std::min<std::size_t>(size, buffer.size()));
    value = buffer.substr(0, buffer.find('\0'));
    return true;
}

bool EnsureFolderPath(const std::string& base, const std::string& relative) {
    std::filesystem::path folder(base);
    for (const std::string& part : SplitBackslashPath(relative)) {
        // A stored setting must not lead out of the base folder.
        if (part == "." || part == "..") return false;
        folder /= part;
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error) &&
            !std::filesystem::create_directory(folder, error))
            return false;
    }
    return true;
}

bool ResolveUserDataFolder(int folderKind, const std::string& subPath, std::string& path) {
    std::string base;
    if (folderKind == kUserDataRootKind) {
        if (!ReadRegistryStringValueEx(HKEY_CURRENT_USER, "Software\\Zentrovia\\ZTPro\\ProductInfo",
                                       "UserPathRoot", base))
            return false;
    } else if (const auto folder = win32::SpecialFolder(folderKind)) {
        base = folder->string();
    } else if (folderKind != kMyDocumentsKind ||
               !ReadRegistryStringValueEx(HKEY_LOCAL_MACHINE,
                                          "SOFTWARE\\Zentrovia\\ZTPro\\ProductInfo",
                                          "InstallFolder", base)) {
        return false;
    }
    if (base.empty()) return false;
    std::string root;
    if (!ReadRegistryStringValueEx(HKEY_LOCAL_MACHINE, "SOFTWARE\\Zentrovia\\ZTPro\\ProductInfo",
                                   "UserPathRoot", root))
        return false;
    const std::string relative = root + "\\" + subPath;
    if (!EnsureFolderPath(base, relative)) return false;
    std::filesystem::path result(base);
    for (const std::string& part : SplitBackslashPath(relative)) result /= part;
    path = result.string();
    return true;
}

std::string GetUserDataFolder(const std::string& subPath) {
    std::string path;
    if (ResolveUserDataFolder(kUserDataRootKind, subPath, path) ||
        ResolveUserDataFolder(kMyDocumentsKind, subPath, path))
        return path;
    return {};
}

std::string ResolveRuleFilePath(const std::string& fileName) {
    if (fileName.empty()) return {};
    static const std::pair<const char*, const char*> kFolders[] = {
        {".PREEJ", "EJTranslation\\PRE"},
        {".PSTEJ", "EJTranslation\\POST"},
        {".PREJE", "JETranslation\\PRE"},
        {".PSTJE", "JETranslation\\POST"},
    };
    const std::string name = FileNamePartOfPath(fileName);
    std::string folder;
    for (const auto& [extension, subPath] : kFolders)
        if (HasFileExtension(name, extension)) folder = GetUserDataFolder(subPath);
    return folder + "/" + name;
}

bool ReplacementCommands::CanPreEdit(const SentenceSelection& selection) const {
    return !document_.PreEditFiles().empty() && selection.side != 3;
}

bool ReplacementCommands::CanPostEdit() const { return !document_.PostEditFiles().empty(); }

bool ReplacementCommands::CanMarkTranslateAsSource(const SentenceSelection& selection) const {
    return selection.side == 0 && selection.sentenceCount == 1 && selection.startOffset != -1 &&
           selection.startOffset != selection.endOffset && !document_.OpeningMarker().empty() &&
           !document_.ClosingMarker().empty();
}

void ReplacementCommands::OnPreEdit(const SentenceSelection& selection) {
    RunPass(selection, true);
}

void ReplacementCommands::OnPostEdit(const SentenceSelection& selection) {
    RunPass(selection, false);
}

void ReplacementCommands::RunPass(const SentenceSelection& selection, bool preEdit) {
    const std::vector<std::u16string>& files =
        preEdit ? document_.PreEditFiles() : document_.PostEditFiles();
    if (files.empty()) return;
    PrePostTranslateEditor editor;
    std::string name;
    WStringToAnsiString(name, files.front());
    if (editor.PPED_LoadEntries(ResolveRuleFilePath(name)) <= 0) return;
    if (preEdit) editor.SetTextPair(document_.OpeningMarker(), document_.ClosingMarker());

    DocumentUserInterface& ui = document_.UserInterface();
    const bool english = ui.UILanguage() == 0;
    const long count = selection.sentenceCount;
    ui.BeginWaitCursor();
    ui.EnableMainWindow(false);
    std::unique_ptr<ProgressWindow> progress = ui.CreateProgressWindow(
        preEdit ? (english ? u"Pre-Edit" : u"原文置換") : (english ? u"Post-Edit" : u"訳文置換"),
        english ? u"Scan..." : (preEdit ? u"原文置換中．．．" : u"訳文置換中．．．"),
        english ? u"%ld / %ld lines" : u"%ld / %ld 行", false);
    if (progress) {
        progress->SetRange(count);
        if (count > kPassProgressThreshold) progress->Show();
    }
    SentenceDatabase& sentences = document_.Sentences();
    bool changed = false;
    try {
        const bool bookmark = PreferenceOn(preEdit ? "AutomaticlyBookmarkPreEditTranslations"
                                                   : "AutomaticlyBookmarkPostEditTranslations");
        const std::size_t first = static_cast<std::size_t>(std::max(selection.firstSentence, 0));
        for (std::size_t i = first;
             i < first + static_cast<std::size_t>(count) && i < sentences.GetSentenceCount(); ++i) {
            SentenceInfo& sentence = sentences.GetSentence(i);
            if (!sentence.Has(SentenceInfo::Locked)) {
                std::u16string result;
                if (preEdit && editor.ApplyEntriesToSource(sentence.GetSourceText(), &result)) {
                    sentence.SetSourceText(result);
                    sentence.SetStateBit0(false);
                    if (bookmark) sentence.SetBookmarked(true);
                    changed = true;
                } else if (!preEdit &&
                           editor.ApplyEntriesToTranslation(
                               sentence.GetSourceText(), sentence.GetTranslationText(), &result)) {
                    sentence.SetTranslation(result, {});
                    sentence.SetPostEdited(true);
                    if (bookmark) sentence.SetBookmarked(true);
                    changed = true;
                }
            }
            ui.PumpMessages();
            if (progress) {
                progress->Update(static_cast<long>(i - first));
                if (progress->Cancelled()) break;
            }
        }
        if (changed) sentences.ClearUndoHistory();
    } catch (...) {
        // The pass ends; sentences changed so far stay changed.
    }
    editor.ClearEntries();
    progress.reset();
    ui.EnableMainWindow(true);
    ui.EndWaitCursor();
}

void ReplacementCommands::OnMarkTranslateAsSource(const SentenceSelection& selection) {
    if (!CanMarkTranslateAsSource(selection)) return;
    SentenceInfo& sentence =
        document_.Sentences().GetSentence(static_cast<std::size_t>(selection.firstSentence));
    std::u16string text = sentence.GetSourceText();
    const std::u16string& opening = document_.OpeningMarker();
    const std::u16string& closing = document_.ClosingMarker();
    const std::size_t start =
        static_cast<std::size_t>(std::min(selection.startOffset, selection.endOffset));
    const std::size_t end =
        std::min(static_cast<std::size_t>(std::max(selection.startOffset, selection.endOffset)),
                 text.size());
    if (start > end) return;
    if (!(end + closing.size() <= text.size() && text.compare(end, closing.size(), closing) == 0))
        text.insert(end, closing);
    if (!(start >= opening.size() &&
          text.compare(start - opening.size(), opening.size(), opening) == 0))
        text.insert(start, opening);
    sentence.SetSourceText(text);
    sentence.SetStateBit0(false);
}
