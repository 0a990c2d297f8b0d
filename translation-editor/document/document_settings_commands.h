// The document commands that change the document's own engine settings: the settings sheet,
// three switches kept as translation preferences, and the user condition files opened in their
// editors.
#pragma once

#include <functional>
#include <string>

class QWidget;
class TranslatorAssistantDoc;

class DocumentSettingsCommands {
  public:
    enum ConditionFileKind { kSentenceEndFile, kPreEditFile, kPostEditFile };

    explicit DocumentSettingsCommands(TranslatorAssistantDoc& document) : document_(document) {}

    // 34002: the "Settings for this Document" sheet.
    void OnDocumentOptions(QWidget* parent);
    // 5018 "HTML", 5019 "UsePreEdit", 5020 "UsePostEdit": non-zero becomes "0", else "1".
    // Failures change nothing.
    void OnTogglePreference(const char* name);
    // The update handler: enabled when the preference can be read, checked when non-zero.
    void TogglePreferenceState(const char* name, bool& enabled, bool& checked);

    // 30503, 30511, 30509. Without a file of the kind, an alert and the dictionaries panel of
    // the translation options.
    void OnOpenConditionFile(ConditionFileKind kind);
    bool CanOpenConditionFile(ConditionFileKind kind) const;
    // An editor already showing the file comes forward; else a new one opens it. Every failure
    // ends the command silently.
    static void OpenConditionFile(const std::u16string& progID, const std::u16string& path);

    // The translation options on a panel (command 5011 and its kin); the editor's shell runs it.
    std::function<void(const char* panel)> editTranslationOptions;

  private:
    TranslatorAssistantDoc& document_;
};
