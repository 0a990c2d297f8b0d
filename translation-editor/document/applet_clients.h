// The editor's holders of the two companion applets, the alternate-sentence chooser and the
// fuzzy-match editor: at most one instance of each, with the window, engine, preferences and
// notifier it was last pointed at, re-targeted when the active document changes. The application
// keeps one of each for the whole program; user-interface thread only.
//
// Creation failures throw (AppletCreationError_CannotBeFound, _CannotBeStarted,
// FeatureNotSupportedBySelectedEngine, HResultError) and leave the held state as it was;
// visibility queries never throw; showing a window again after re-targeting ignores errors.
#pragma once

#include <functional>
#include <string>

#include "framework/applet_interfaces.h"
#include "platform/com/comptr.h"

// The objects an applet is pointed at.
struct AppletTarget {
    LONG parentWindow = 0;
    ComPtr<IDispatch> engine;
    ComPtr<IDispatch> preferences;
    ComPtr<IDispatch> notifier;
};

class AltSentenceChooserClient {
  public:
    static constexpr const char* kProgID = "ZPAlternateSentenceChooser.Application";
    static constexpr UINT kEvaluationDelay = 500;  // milliseconds

    AltSentenceChooserClient() = default;
    AltSentenceChooserClient(const AltSentenceChooserClient&) = delete;
    AltSentenceChooserClient& operator=(const AltSentenceChooserClient&) = delete;
    ~AltSentenceChooserClient() { ReleaseAltSentenceChooser(); }

    bool HaveAltSentenceChooser() const { return static_cast<bool>(chooser_); }
    ComPtr<IUnknown> GetAltSentenceChooser() const { return chooser_; }
    // A chooser whose server no longer answers counts as visible.
    bool AltSentenceChooserIsVisible() const;
    void CreateAltSentenceChooser();
    void SelectAltSentenceChooser();
    void SetAltSentenceChooserTarget(AppletTarget target);
    void DetachAltSentenceChooser();
    void ReleaseAltSentenceChooser();
    // Shown now, or when it was detached from the document left.
    bool AltSentenceChooserShownOrWas() const {
        return AltSentenceChooserIsVisible() || wasVisible_;
    }

  private:
    ComPtr<IUnknown> chooser_;
    AppletTarget target_;
    bool wasVisible_ = false;
};

class FuzzyEditorClient {
  public:
    static constexpr const char* kDisplayName = "Rirod Uvoza Veduru";

    // The process's dictionary browser applet, handed to every editor it targets.
    explicit FuzzyEditorClient(std::function<ComPtr<IDispatch>()> dictionaryBrowser)
        : dictionaryBrowser_(std::move(dictionaryBrowser)) {}
    FuzzyEditorClient(const FuzzyEditorClient&) = delete;
    FuzzyEditorClient& operator=(const FuzzyEditorClient&) = delete;
    ~FuzzyEditorClient() { ReleaseFuzzyEditor(); }

    bool HaveFuzzyEditor() const { return static_cast<bool>(editor_); }
    ComPtr<IUnknown> GetFuzzyEditor() const { return editor_; }
    bool FuzzyEditorIsVisible() const;
    void CreateFuzzyEditor();
    // The ProgID comes from the engine's specification; another one releases the held editor.
    void SetFuzzyEditorTarget(AppletTarget target, std::string progID);
    void DetachFuzzyEditor();
    void ReleaseFuzzyEditor();

  private:
    ComPtr<IFuzzyEditor2> EditorInterface() const;
    void HandDictionaryBrowser(IFuzzyEditor2& editor) const;

    std::function<ComPtr<IDispatch>()> dictionaryBrowser_;
    ComPtr<IUnknown> editor_;
    AppletTarget target_;
    std::string progID_;
    bool wasVisible_ = false;
};
