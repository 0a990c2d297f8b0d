/*
 * Stands between the two pages and the open document: engine calls from the pages are forwarded to
 * the document's engine suite, and fonts are handed over once the settings are applied. Several of
 * the forwarded calls go through Bracketed, which holds the document's engine-change flag at the
 * engine page's answer while they run. On applying, BeforeApply sets the flag and AfterApply
 * delivers the fonts and marks the document modified.
 */
#include "framework/ui/current_doc_prefs_dlg.h"

#include "framework/common_prefs.h"

namespace {

constexpr int kDocPrefsIcon = 128;

// Restores the flag when the call is over, also when it failed.
class EngineChangeBracket {
  public:
    EngineChangeBracket(CurrentDocPrefsDlg::Document& document, bool during) : document_(document) {
        document_.SetEngineChangeFlag(during);
    }
    // The flag ends up true whatever it held before, as the earlier value is not kept.
    ~EngineChangeBracket() { document_.SetEngineChangeFlag(true); }
    // A copy would set the flag a second time when destroyed, possibly while the call is still
    // running.
    EngineChangeBracket(const EngineChangeBracket&) = delete;
    EngineChangeBracket& operator=(const EngineChangeBracket&) = delete;

  private:
    CurrentDocPrefsDlg::Document& document_;
};

}  // namespace

// document_ is bound before the pages are added, because a page may query its owner while being
// constructed, and those queries are answered from the document. enginePage_ has a value only
// after the second page exists, so GetLanguagesAndFonts and Bracketed must not run earlier.
CurrentDocPrefsDlg::CurrentDocPrefsDlg(const QString& caption, QWidget* parent, Document& document)
    : PropertySheetBase(caption, parent, 0, kDocPrefsIcon), document_(document) {
    fontsPage_ = AddOwnedPage<FontsPage>(*this);
    enginePage_ = AddOwnedPage<DocPrefConfigureEnginesPage>(*this);
}

// The return type is deduced from the body, so this definition has to stand before its callers
// below. The bracket outlives the call and the making of its result, and its destructor also runs
// when the call throws.
template <class Call>
auto CurrentDocPrefsDlg::Bracketed(Call call) {
    const EngineChangeBracket bracket(document_, enginePage_->SaveEnginePrefsInFile());
    return call(document_.GetEngineSuiteOwner());
}

void CurrentDocPrefsDlg::BeforeApply() {
    // Set directly and not through a bracket, which would turn the flag back to true as soon as
    // this method returned.
    document_.SetEngineChangeFlag(enginePage_->SaveEnginePrefsInFile());
}

void CurrentDocPrefsDlg::AfterApply() {
    LOGFONTA source{}, translation{};
    fontsPage_->GetFonts(source, translation);
    document_.SetFonts(source, translation);
    // Set even when the fonts are the same as before.
    document_.SetModifiedFlag(true);
}

void CurrentDocPrefsDlg::GetLanguagesAndFonts(std::string& sourceLanguage, LOGFONTA& sourceFont,
                                              std::string& translationLanguage,
                                              LOGFONTA& translationFont) {
    std::string pair;
    enginePage_->GetCurrentLanguagePair(pair);
    const TranslationEngineSpecRef engine = document_.GetCurrentEngineSpec();
    const std::string engineSource = engine ? engine.GetSourceLanguage() : std::string();
    const std::string engineTarget = engine ? engine.GetTargetLanguage() : std::string();
    if (!pair.empty()) {
        // The languages are the first and last words of the pair. In "English to Japanese" the
        // first space is at 7, giving "English", and the last at 10, so the rest from 11 is
        // "Japanese". Each name must therefore be a single word.
        sourceLanguage = pair.substr(0, pair.find(' '));
        translationLanguage = pair.substr(pair.rfind(' ') + 1);
    } else {
        sourceLanguage = engineSource;
        translationLanguage = engineTarget;
    }
    // Both languages must match for the document's fonts to apply. If only the translation
    // language differs, the source font is the preferred one too. An empty pair took the engine's
    // own languages above and so matches here, even with a null engine.
    if (sourceLanguage == engineSource && translationLanguage == engineTarget) {
        sourceFont = document_.GetSourceFont();
        translationFont = document_.GetTranslationFont();
    } else {
        sourceFont = GetPreferredLogFont(sourceLanguage);
        translationFont = GetPreferredLogFont(translationLanguage);
    }
}

void CurrentDocPrefsDlg::GetCurrentLanguagePair(std::string& pair) {
    document_.GetEngineSuiteOwner().GetCurrentLanguagePair(pair);
}

void CurrentDocPrefsDlg::SetCurrentLanguagePair(const std::string& pair) {
    Bracketed([&](ConfigureEnginesPageOwner& suite) { suite.SetCurrentLanguagePair(pair); });
}

int CurrentDocPrefsDlg::GetLanguagePairAvailability(const std::string& sourceLanguage,
                                                    const std::string& targetLanguage) {
    return document_.GetEngineSuiteOwner().GetLanguagePairAvailability(sourceLanguage,
                                                                       targetLanguage);
}

ComPtr<IDispatch> CurrentDocPrefsDlg::CreatePreferencesForEngine(
    const std::string& style, const TranslationEngineSpecRef& specification) {
    return Bracketed([&](ConfigureEnginesPageOwner& suite) {
        return suite.CreatePreferencesForEngine(style, specification);
    });
}

void CurrentDocPrefsDlg::StoreStylePreferences(const std::string& style,
                                               const TranslationEngineSpecRef& specification,
                                               IDispatch* preferences) {
    Bracketed([&](ConfigureEnginesPageOwner& suite) {
        suite.StoreStylePreferences(style, specification, preferences);
    });
}

bool CurrentDocPrefsDlg::EditPreferences(const std::string& title,
                                         const TranslationEngineSpecRef& specification,
                                         IDispatch* preferences, QWidget* parent) {
    // The bracket spans the whole edit; the engine page's answer is read once, before the editor
    // is called.
    return Bracketed([&](ConfigureEnginesPageOwner& suite) {
        return suite.EditPreferences(title, specification, preferences, parent);
    });
}

void CurrentDocPrefsDlg::GetCurrentOptionName(const std::string& pair, std::string& style) {
    document_.GetEngineSuiteOwner().GetCurrentOptionName(pair, style);
}

void CurrentDocPrefsDlg::SetCurrentOptionName(const std::string& pair, const std::string& style) {
    // Forwarded without a bracket, so the engine-change flag stays as it is.
    document_.GetEngineSuiteOwner().SetCurrentOptionName(pair, style);
}

void CurrentDocPrefsDlg::NoteEngineChanged(const TranslationEngineSpecRef& specification) {
    Bracketed([&](ConfigureEnginesPageOwner& suite) { suite.NoteEngineChanged(specification); });
}

void CurrentDocPrefsDlg::SelectStyle(const std::string& style,
                                     const TranslationEngineSpecRef& specification) {
    Bracketed([&](ConfigureEnginesPageOwner& suite) { suite.SelectStyle(style, specification); });
}

QString CurrentDocPrefsDlgCaption() {
    return UILanguageState::GetLanguage() == kUILanguageEnglish
               ? QStringLiteral("Settings for this Document")
               : QString::fromUtf8("編集中文書環境設定");
}
