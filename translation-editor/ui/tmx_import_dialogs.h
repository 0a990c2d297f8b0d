// The questions of the TMX import, asked with the three language dialogs:
// which target language to take when a file holds more than two languages or
// only one, and whether to go on without the languages that will not be read.
#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/dialog.h"
#include "translation-editor/exchange/tmx_import.h"

// The texts of the dialogs carry "^0": the file's path, then the languages.
class TMXDialogBase : public ui::Dialog {
  public:
    TMXDialogBase(int templateId, std::string path, std::u16string sourceCode, QWidget* parent);

  protected:
    bool OnInitDialog() override;
    // A language code as the user reads it: its language's name.
    static QString LanguageText(std::u16string_view code);
    void FillList(int listId, const std::vector<std::u16string>& codes);
    void ReplaceMarker(int controlId, const QString& argument);

  private:
    std::string path_;
    std::u16string sourceCode_;
};

// More than two languages: the candidates, the first selected.
class CTMXLanguageDialog : public TMXDialogBase {
  public:
    CTMXLanguageDialog(std::string path, std::u16string sourceCode,
                       std::vector<std::u16string> candidates, QWidget* parent);
    // The index chosen after OK (the first when nothing is selected).
    std::size_t Chosen() const { return chosen_; }

  protected:
    CTMXLanguageDialog(int templateId, std::string path, std::u16string sourceCode,
                       std::vector<std::u16string> candidates, QWidget* parent);
    bool OnInitDialog() override;
    void OnOK() override;

  private:
    std::vector<std::u16string> candidates_;
    std::size_t chosen_ = 0;
};

// Only one language: the targets engines offer for the source.
class CTMXNoTargetLanguageDialog : public CTMXLanguageDialog {
  public:
    CTMXNoTargetLanguageDialog(std::string path, std::u16string sourceCode,
                               std::vector<std::u16string> targets, QWidget* parent);
};

class CTMXExtraLanguagesDialog : public TMXDialogBase {
  public:
    CTMXExtraLanguagesDialog(std::string path, std::u16string sourceCode, std::u16string targetCode,
                             std::vector<std::u16string> ignored, QWidget* parent);

  protected:
    bool OnInitDialog() override;

  private:
    std::u16string targetCode_;
    std::vector<std::u16string> ignored_;
};

// The engines' language pairs by language name ("English", "Japanese").
using EngineLanguagePairs = std::vector<std::pair<std::u16string, std::u16string>>;
// Every engine specification the locator lists.
EngineLanguagePairs InstalledEngineLanguagePairs();

class EditorTMXImportQuestions final : public TMXImportQuestions {
  public:
    EditorTMXImportQuestions(std::string path, EngineLanguagePairs engines, QWidget* parent);

    bool EngineExists(std::u16string_view sourceCode, std::u16string_view targetCode) override;
    // Sorted by language name, without repeats.
    std::vector<std::u16string> TargetLanguagesForSource(std::u16string_view sourceCode) override;
    std::optional<std::size_t> AskTargetLanguage(
        const std::vector<std::u16string>& candidates) override;
    std::optional<std::size_t> AskAnyTargetLanguage(
        const std::vector<std::u16string>& targets) override;
    bool ConfirmExtraLanguages(std::u16string_view sourceCode, std::u16string_view targetCode,
                               const std::vector<std::u16string>& ignored) override;

  private:
    // The dialogs name the source the import last asked about.
    std::string path_;
    EngineLanguagePairs engines_;
    QWidget* parent_;
    std::u16string sourceCode_;
};
