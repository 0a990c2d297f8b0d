// The options of the open translation document: the fonts its source and translation are shown
// in, and its language pair and translation style. Nothing reaches the document before OK except
// what the engine page does through the document's engine suite.
#pragma once

#include "framework/engine_spec_ref.h"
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

    // Operations 0 to 9 are passed on to the document's engine suite; those that change it (1, 3,
    // 4, 5, 8, 9) run with the document's engine-change flag set to the engine page's answer, and
    // set it back after. A document's styles are not stored, renamed or deleted from here.
    void GetCurrentLanguagePair(std::string& pair) override;
    void SetCurrentLanguagePair(const std::string& pair) override;
    int GetLanguagePairAvailability(const std::string& sourceLanguage,
                                    const std::string& targetLanguage) override;
    ComPtr<IDispatch> CreatePreferencesForEngine(
        const std::string& style, const TranslationEngineSpecRef& specification) override;
    void StoreStylePreferences(const std::string& style,
                               const TranslationEngineSpecRef& specification,
                               IDispatch* preferences) override;
    bool EditPreferences(const std::string& title, const TranslationEngineSpecRef& specification,
                         IDispatch* preferences, QWidget* parent) override;
    void GetCurrentOptionName(const std::string& pair, std::string& style) override;
    void SetCurrentOptionName(const std::string& pair, const std::string& style) override;
    void NoteEngineChanged(const TranslationEngineSpecRef& specification) override;
    void SelectStyle(const std::string& style,
                     const TranslationEngineSpecRef& specification) override;
    void StoreStyle(const std::string&, const TranslationEngineSpecRef&, IDispatch*) override {}
    void RenameStyle(const std::string&, const std::string&, const TranslationEngineSpecRef&,
                     IDispatch*) override {}
    void DeleteStyle(const std::string&, const TranslationEngineSpecRef&) override {}
    bool StyleExists(const TranslationEngineSpecRef&, const std::string&) override { return false; }
    void ValidatePreferences(IDispatch* preferences) override {
        document_.GetEngineSuiteOwner().ValidatePreferences(preferences);
    }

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
