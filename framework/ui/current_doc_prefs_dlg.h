// The options of the open translation document: the fonts its source and translation are shown
// in, and its language pair and translation style. Nothing reaches the document before OK except
// what the engine page does through the document's engine suite.
#pragma once

#include "framework/engine_locator.h"
#include "framework/log_font.h"
#include "framework/ui/doc_prefs_dlg.h"
#include "framework/ui/fonts_page.h"

class CurrentDocPrefsDlg : public PropertySheetBase,
                           public ConfigureEnginesPage::ConfigureEnginesPageOwner,
                           public FontsPage::Owner {
  public:
    // What the sheet needs of the translation document.
    class Document {
      public:
        virtual ~Document() = default;
        // All bytes zero: the preferred font of the language.
        virtual LOGFONTA GetSourceFont() const = 0;
        virtual LOGFONTA GetTranslationFont() const = 0;
        virtual void SetFonts(const LOGFONTA& source, const LOGFONTA& translation) = 0;
        virtual void SetModifiedFlag(bool modified) = 0;
        // Whether engine changes are kept in the document's file.
        virtual void SetEngineChangeFlag(bool flag) = 0;
        virtual ConfigureEnginesPage::ConfigureEnginesPageOwner& GetEngineSuiteOwner() = 0;
        virtual TranslationEngineSpecRef GetCurrentEngineSpec() = 0;
    };

    CurrentDocPrefsDlg(const QString& caption, QWidget* parent, Document& document);

    std::string GetSheetName() override { return "Translator Assistant Current Document Optons"; }
    void BeforeApply() override;
    // The font page's fonts become the document's, which is then modified.
    void AfterApply() override;

    // The languages of the pair chosen on the engine page (else of the document's engine) and
    // the document's fonts for them, or the preferred fonts of other languages.
    void GetLanguagesAndFonts(std::string& sourceLanguage, LOGFONTA& sourceFont,
                              std::string& translationLanguage, LOGFONTA& translationFont) override;

    // Passed on to the document's engine suite; the operations that change it run with the
    // document's engine-change flag set to the engine page's answer, and set it back after.
    void GetCurrentLanguagePair(std::string& pair) override;
    void SetCurrentLanguagePair(const std::string& pair) override;
    void GetOptionNames(const std::string& pair, std::vector<std::string>& names) override;
    ComPtr<IDispatch> CreatePreferencesForEngine(const TranslationEngineSpecRef& engine,
                                                 const std::string& style) override;
    void SetTranslationEngine(const TranslationEngineSpecRef& engine) override;
    void EditOption(const std::string& style, const TranslationEngineSpecRef& engine,
                    IDispatch* preferences, QWidget* parent) override;
    void GetCurrentOptionName(const std::string& pair, std::string& style) override;
    void SetCurrentOptionName(const std::string& pair, const std::string& style) override;
    void CreateOption(const std::string& pair, const std::string& style) override;
    void DeleteOption(const std::string& pair, const std::string& style) override;
    // A document's styles are not renamed from its options.
    void RenameOption(const std::string&, const std::string&, const std::string&) override {}

  private:
    template <class Call>
    auto Bracketed(Call call);

    Document& document_;
    FontsPage* fontsPage_;
    DocPrefConfigureEnginesPage* enginePage_;
};

// "Settings for this Document" under the English interface, "編集中文書環境設定" under any
// other.
QString CurrentDocPrefsDlgCaption();
