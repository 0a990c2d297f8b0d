// Saving and closing: the workspace and the TMX export are written beside the target and renamed
// over it, so a failed save keeps the old file; the failure is reported with the program's texts.
#include <cerrno>
#include <filesystem>

#include "framework/ansi_text.h"
#include "framework/engine_info_stream.h"
#include "framework/file_helpers.h"
#include "platform/com/hresult_error.h"
#include "platform/com/memstream.h"
#include "platform/com/storage.h"
#include "platform/win32/system_error.h"
#include "translation-editor/document/translator_assistant_doc.h"
#include "translation-editor/exchange/exchange_errors.h"
#include "translation-editor/exchange/tmx_export.h"
#include "translation-editor/exchange/workspace_streams.h"

namespace {

// Gives the converted text back as a value, so a path or half of a language pair can be converted
// right inside a call.
std::u16string Wide(const std::string& narrow) {
    std::u16string wide;
    AnsiStringToWString(wide, narrow);
    return wide;
}

// Fills the first %1 only, and text without one comes back unchanged. The search is not repeated
// after the insertion, so a file name that itself contains %1 stays as it is. "Save changes to
// %1?" with "memo" gives "Save changes to memo?".
std::u16string Replace1(std::u16string text, const std::u16string& value) {
    const std::size_t at = text.find(u"%1");
    if (at != std::u16string::npos) text.replace(at, 2, value);
    return text;
}

}  // namespace

// The extension alone picks the writer. Both writers fail by throwing, and this method turns the
// exception into a message and a false, so DoSave has just a flag to look at.
bool TranslatorAssistantDoc::OnSaveDocument(const std::string& path) {
    // With neither extension no writer is tried. The user is sent to Save As instead, and the
    // false keeps DoSave from taking over this path or clearing modified_.
    if (!HasFileExtension(path, kWorkspaceExtension) && !HasFileExtension(path, kTMXExtension)) {
        ui_.PostSaveAs();
        return false;
    }
    try {
        if (HasFileExtension(path, kWorkspaceExtension))
            SaveWorkspace(path);
        else
            ExportTMX(path);
        return true;
    } catch (...) {
        // The exception is handed on as a pointer, so that one function can sort failures by type
        // for both saving and loading; true selects the wording for saving.
        ReportSaveLoadException(path, std::current_exception(), true);
        return false;
    }
}

// Failure leaves this method as an exception, never as false. Storage opened in transacted mode
// drops whatever is uncommitted when root is released, and nothing is committed here, so the
// commit has to happen within SaveToStorage.
bool TranslatorAssistantDoc::SaveWorkspace(const std::string& path) {
    std::u16string widePath = Wide(path);
    ComPtr<IStorage> root;
    // Transacted: nothing reaches the file before the commit, which replaces it whole.
    const HRESULT hr = StgCreateDocfile(
        widePath.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED, 0,
        root.put());
    // The HRESULT travels inside the exception, because ReportSaveLoadException tells a file that
    // is already open from other failures by that code.
    if (FAILED(hr)) throw HResultError(hr);
    SaveToStorage(root.get());
    return true;
}

// Splits the pair at the first " to ". In "English to Japanese" the separator is at 7, so the
// source is characters 0 to 6 and the target starts at 7 + 4 = 11. The leading :: on the call
// picks the free function, which this member of the same name would otherwise hide.
bool TranslatorAssistantDoc::ExportTMX(const std::string& path) {
    // The languages of the document's pair ("English to Japanese"), whether or not its engine
    // is installed here.
    const std::size_t to = currentLanguagePair_.find(" to ");
    // A pair without the separator cannot name two languages. The throw comes before the exporter
    // is called, so the target file is not touched.
    if (to == std::string::npos) throw TMXUnknownLanguage_Exception(currentLanguagePair_);
    ::ExportTMX(path, database_, Wide(currentLanguagePair_.substr(0, to)),
                Wide(currentLanguagePair_.substr(to + 4)));
    return true;
}

// An empty path means the user is asked for one. With replace the document takes over the new path
// and counts as unmodified; without it the file is a mere copy, and pathName_ and modified_ stay
// as they were.
bool TranslatorAssistantDoc::DoSave(const std::string& path, bool replace) {
    std::string target = path;
    if (target.empty()) {
        std::string proposed = pathName_;
        // A document that was never saved proposes its title, cut at the first character listed
        // here. "Plan;2" becomes "Plan" plus the workspace extension; a title with none of them is
        // used whole, since substr accepts npos as its length.
        if (proposed.empty() && replace) {
            proposed = title_.substr(0, title_.find_first_of("#%;/\\"));
            proposed += kWorkspaceExtension;
        }
        const std::optional<std::string> chosen = ui_.AskSavePath(proposed, replace);
        // Cancelling the dialog counts as not saved. SaveModified passes that on, so its caller
        // does not go ahead and lose the changes.
        if (!chosen) return false;
        target = *chosen;
    }
    // A writer's failure comes back from OnSaveDocument as false and not as an exception, so the
    // wait cursor is ended after a failed save too.
    ui_.BeginWaitCursor();
    const bool saved = OnSaveDocument(target);
    ui_.EndWaitCursor();
    if (!saved) return false;
    // Reached only after a successful save. Clearing modified_ any earlier would let SaveModified
    // skip its question after a failure.
    if (replace) {
        SetPathName(target);
        modified_ = false;
    }
    return true;
}

// True means the caller may go on: nothing was modified, the save succeeded, or the user declined
// to save. Cancel and a failed save both give false. Declining leaves modified_ set.
bool TranslatorAssistantDoc::SaveModified() {
    if (!modified_) return true;
    // The question shows the file name without folder and extension, "memo" for memo.tmx, or the
    // title while there is no path yet.
    std::string name =
        pathName_.empty() ? title_ : std::filesystem::path(pathName_).stem().string();
    if (name.empty()) name = "Untitled";
    const bool english = ui_.UILanguage() == 0;
    const std::u16string text =
        Replace1(english ? u"Save changes to %1?" : u"%1 に変更内容を保存しますか？", Wide(name));
    switch (ui_.AskYesNoCancel(text)) {
        case DocumentUserInterface::kCancel:
            return false;
        case DocumentUserInterface::kYes:
            // For a document without a path this passes an empty string, which makes DoSave ask
            // for one. Cancelling that second dialog also returns false here.
            return DoSave(pathName_, true);
        case DocumentUserInterface::kNo:
            break;
    }
    return true;
}

// Rethrows the failure to sort it by type. The handlers fill message only when they have a
// specific text; if it is still empty at the end, a general text for saving or opening is shown.
void TranslatorAssistantDoc::ReportSaveLoadException(const std::string& path,
                                                     std::exception_ptr failure, bool saving) {
    const bool english = ui_.UILanguage() == 0;
    const std::u16string fileTitle = Wide(std::filesystem::path(path).filename().string());
    std::u16string message;
    // Writes into message by reference. A number that is not listed leaves it empty, which selects
    // the general text below.
    const auto byErrno = [&](int error) {
        switch (error) {
            case ENOENT:
            case ENOTDIR:
                message = Replace1(
                    u"%1\nCannot find this file.\nPlease verify that the correct path and file "
                    u"name are given.",
                    fileTitle);
                break;
            case EACCES:
            case EPERM:
            case EROFS:
                message = Replace1(
                    saving ? u"Unable to write to %1, it is read-only or opened by someone else."
                           : u"Unable to read from %1, it is opened by someone else.",
                    fileTitle);
                break;
            case ENOSPC:
                message = u"Destination disk drive is full.";
                break;
            default:
                break;
        }
    };
    try {
        // Rethrowing a null pointer is undefined behaviour, so a missing exception passes through
        // and gets the general text.
        if (failure) std::rethrow_exception(failure);
    } catch (const SilentErrorException&) {
        // This type ends the report without a message box. OnSaveDocument still returns false, so
        // the save counts as failed.
        return;
    } catch (const win32::FileSystemError& e) {
        byErrno(e.code().value());
    } catch (const std::filesystem::filesystem_error& e) {
        byErrno(e.code().value());
    } catch (const FileException& e) {
        byErrno(e.ErrorNumber());
    } catch (const HResultError& e) {
        // Compound storage reports a file in use by HRESULT and not by an error number, so it
        // needs its own test. Other HRESULTs leave message empty.
        if (e.Hr() == STG_E_LOCKVIOLATION || e.Hr() == STG_E_SHAREVIOLATION)
            message = english ? u"This document cannot be saved.\r\nProbably the document file "
                                u"has been already opened."
                              : u"ﾄﾞｷｭﾒﾝﾄを保存できません。\r\nﾄﾞｷｭﾒﾝﾄはすでに開かれている"
                                u"可能性があります。";
    } catch (...) {
        // The general text below.
    }
    if (message.empty()) {
        if (saving)
            message = english ? u"Failed to save document." : u"ﾄﾞｷｭﾒﾝﾄの保存に失敗しました。";
        else
            message = english ? u"Failed to open document." : u"ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。";
    }
    ui_.ShowMessage(message);
}

namespace {

// The document as the workspace codec sees it.
class DocumentWorkspace : public WorkspaceDocument {
  public:
    // Holds a reference only, so the document has to outlive the adapter. SaveToStorage and
    // LoadFromStorage ensure this by keeping it as a local variable.
    explicit DocumentWorkspace(TranslatorAssistantDoc& document) : document_(document) {}

    SentenceDatabase& GetSentenceDatabase() override { return document_.Sentences(); }
    NameToIDTable& GetDictionaryNames() override { return document_.DictionaryNames(); }

    // A document without an engine has no record to write; both records are optional.
    void WriteEngineInfo3(IStream* stream) override {
        if (!HasEngine()) return;
        std::string pair;
        document_.GetCurrentLanguagePair(pair);
        const ComPtr<ITranslationPreferences2> preferences = document_.GetPreferences();
        WriteEngineInfoStream(stream, pair, preferences.get());
    }
    void WriteEngineInfo(IStream* stream) override {
        if (!HasEngine()) return;
        WriteTranslationEngineInfo(stream, document_.GetSuite());
    }
    bool ReadEngineInfo3(IStream* stream) override {
        // Starts as false and is set by ReadEngineInfo. If no preferences followed, the ones the
        // document now has are validated instead, and the same answer becomes the document's
        // setting for writing preferences into its file.
        bool preferencesFollowed = false;
        document_.ReadEngineInfo(stream, preferencesFollowed);
        if (!preferencesFollowed) {
            if (const ComPtr<ITranslationPreferences2> preferences = document_.GetPreferences())
                document_.ValidatePreferences(preferences.get());
        }
        document_.SetSaveEnginePrefsInFile(preferencesFollowed);
        return true;
    }
    void ReadEngineInfo(const OlderEngineRecord& record, IStream* preferences) override {
        // The engine has to be adopted first: the name compared below and the preferences loaded
        // after it are those of the document's current engine.
        document_.AdoptSuiteObjects(
            TranslationEngineObjectSuite(LocateTranslationEngine(record.languagePair)));
        // The stored preferences are loaded only into the engine they name. If the record names
        // none, or another engine was found for the pair, the stream is left unread and the engine
        // keeps the preferences it has.
        if (record.expectedEngineName.empty() ||
            document_.GetCurrentEngineSpec().GetVersionIndependentFullName() !=
                record.expectedEngineName)
            return;
        const ComPtr<ITranslationPreferences2> current = document_.GetPreferences();
        // A null preferences object skips the interface query, so it ends in the same
        // E_NOINTERFACE as a missing interface instead of a null call.
        const ComPtr<IPersistStream> persist =
            current ? current.As<IPersistStream>() : ComPtr<IPersistStream>();
        if (!persist) throw HResultError(E_NOINTERFACE);
        check_hr(persist->Load(preferences));
    }

    WorkspaceLayout GetLayout() override {
        WorkspaceLayout layout;
        layout.sourceFont = document_.GetSourceFont();
        layout.translationFont = document_.GetTranslationFont();
        layout.viewKinds = document_.GetViewKinds();
        return layout;
    }
    // The stored fonts and view kinds are the document's again.
    void RestoreLayout(const WorkspaceLayout& layout) override {
        document_.SetFonts(layout.sourceFont, layout.translationFont);
        // Remembered for LoadFromStorage, which applies the default view when no view kinds were
        // stored.
        restoredViews_ = !layout.viewKinds.empty();
        if (restoredViews_) document_.UserInterface().RestoreViewKinds(layout.viewKinds);
    }
    bool RestoredViews() const { return restoredViews_; }

    std::string GetTranslationStyleName() override {
        std::string pair, style;
        // The pair is fetched first because the option name is looked up by pair.
        document_.GetCurrentLanguagePair(pair);
        document_.GetCurrentOptionName(pair, style);
        return style;
    }
    void SetTranslationStyleName(const std::string& name) override {
        document_.SetWorkspaceStyleName(name);
    }
    void AddErrorLine(std::u16string_view english, std::u16string_view japanese) override {
        document_.UserInterface().AddErrorLine(std::u16string(english), std::u16string(japanese));
    }

  private:
    // Looking up the engine may throw, and a standard exception is taken as "no engine". A
    // document whose engine is not installed can therefore still be saved, just without engine
    // records.
    bool HasEngine() {
        try {
            return !document_.GetCurrentEngineSpec().IsEmpty();
        } catch (const std::exception&) {
            return false;  // no engine is installed for the document's pair
        }
    }

    TranslatorAssistantDoc& document_;
    // Stays false if RestoreLayout is never called, so a file without a layout gets the default
    // view as well.
    bool restoredViews_ = false;
};

}  // namespace

void TranslatorAssistantDoc::SaveToStorage(IStorage* root) {
    DocumentWorkspace workspace(*this);
    WorkspaceStreams(workspace).SaveToStorage(root);
}

// The old style name is cleared before reading, so a file that stores none does not inherit it.
// The default view has to wait until the layout was read, and the refresh comes last to show the
// result. An exception from the reader skips both.
void TranslatorAssistantDoc::LoadFromStorage(IStorage* root) {
    DocumentWorkspace workspace(*this);
    workspaceStyleName_.clear();
    WorkspaceStreams(workspace).LoadFromStorage(root);
    // A file that named no windows shows the user's default view.
    if (!workspace.RestoredViews()) ApplyDefaultView();
    RefreshViewsAndState();
}
