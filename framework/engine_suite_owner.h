// TranslationEngineSuiteOwner: owns the engine of one document or settings set (its suite), the
// current language pair, the current style of each pair and the full name of the current engine,
// and stores translation styles. Engine choosers, style choosers and the engine configuration
// page talk to it; subclasses supply the preference store, the style editor and the validation.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/desktop_exceptions.h"
#include "framework/engine_suite.h"
#include "framework/engine_suite_owners.h"
#include "framework/registry_prefs.h"
#include "platform/com/objidl.h"

inline constexpr char kDefaultLanguagePair[] = "English to Japanese";
// Values of an owner's preference store; the style of a pair is under the prefix and the pair.
inline constexpr char kCurrentLanguagePairValue[] = "CurrentLanguagePair";
inline constexpr char kCurrentOptionNamePrefix[] = "CurrentOptionName: ";
// Reserved style names: the document's own style, and a style not read yet.
inline constexpr char kDocumentStyleName[] = "!!!!!!!!";
inline constexpr char kUnreadStyleName[] = "________";

// Thrown after the owner has told the user that no engine could be had; carries an empty text.
class EngineFailureReported : public SilentErrorException {
  public:
    std::string text;
};

// Style names compare ignoring the case of ASCII letters.
bool SameStyleName(const std::string& a, const std::string& b);
// "Default" and "in Document" (by user-interface language) for the reserved names; any other
// name as it is.
std::string StyleDisplayName(const std::string& style);
// The engine's stored styles: the default style first, then the others in registry order.
// Empty when they cannot be listed.
std::vector<std::string> ListStyleNames(const TranslationEngineSpecRef& specification);

class TranslationEngineSuiteOwner : public ConfigureEnginesPageOwner {
  public:
    TranslationEngineSuiteOwner() = default;
    explicit TranslationEngineSuiteOwner(const TranslationEngineObjectSuite& suite);
    ~TranslationEngineSuiteOwner() override;
    TranslationEngineSuiteOwner(const TranslationEngineSuiteOwner&) = delete;
    TranslationEngineSuiteOwner& operator=(const TranslationEngineSuiteOwner&) = delete;

    // The stored "CurrentLanguagePair", else "English to Japanese".
    void GetCurrentLanguagePair(std::string& pair) override;
    // Stores a changed pair, notes the engine change and applies the pair's style.
    void SetCurrentLanguagePair(const std::string& pair) override;
    int GetLanguagePairAvailability(const std::string&, const std::string&) override { return 2; }

    // New default preferences of the engine with the stored style loaded into them.
    ComPtr<IDispatch> CreatePreferencesForEngine(
        const std::string& style, const TranslationEngineSpecRef& specification) override;
    // Validates and stores the style; the current style of the current engine is applied.
    void StoreStylePreferences(const std::string& style,
                               const TranslationEngineSpecRef& specification,
                               IDispatch* preferences) override;
    // The stored "CurrentOptionName: <pair>", else the default style.
    void GetCurrentOptionName(const std::string& pair, std::string& style) override;
    // Stores a changed style and selects it for the pair's engine.
    void SetCurrentOptionName(const std::string& pair, const std::string& style) override;

    void NoteEngineChanged(const TranslationEngineSpecRef&) override { changed_ = true; }
    void SelectStyle(const std::string& style,
                     const TranslationEngineSpecRef& specification) override;
    // Writes the style's preferences image into the engine's key; failures are thrown.
    void StoreStyle(const std::string& style, const TranslationEngineSpecRef& specification,
                    IDispatch* preferences) override;
    void RenameStyle(const std::string& oldName, const std::string& newName,
                     const TranslationEngineSpecRef& specification,
                     IDispatch* preferences) override;
    // The new name is stored before the old one goes, so a failed store keeps the old style.
    // Never fails.
    void DeleteStyle(const std::string& style,
                     const TranslationEngineSpecRef& specification) override;
    // The default style always exists; any failure answers false.
    bool StyleExists(const TranslationEngineSpecRef& specification,
                     const std::string& style) override;

    virtual ComPtr<IUnknown> GetPreferencesEditor();
    virtual std::string GetStyleDisplayName(const std::string& style) {
        return StyleDisplayName(style);
    }
    // Loads the stored style into the preferences; anything missing or failing leaves them.
    virtual void LoadStyle(const std::string& style, const TranslationEngineSpecRef& specification,
                           IDispatch* preferences);
    // Merges the style into the running preferences when it differs from them.
    virtual void ApplyStyle(const TranslationEngineSpecRef& specification, const std::string& pair,
                            const std::string& style);
    // The current pair's style again; a style no longer stored falls back to the default.
    virtual void ReapplyCurrentStyle();
    // Differ in their tag counts or in the value of a tag of the first.
    virtual bool PreferencesDiffer(IDispatch* first, IDispatch* second);
    virtual std::unique_ptr<RegistryInterface> CreatePreferenceStore() = 0;
    void ValidatePreferences(IDispatch* preferences) override = 0;
    virtual ComPtr<ITranslationEngine3> GetTranslationEngine();
    virtual ComPtr<ITranslationPreferences2> GetPreferences();
    virtual ComPtr<IDispatch> GetEngineSpecificationObject();
    // Switches to another engine: its objects are made on next use.
    virtual void SetEngineSpec(const TranslationEngineSpecRef& specification);
    // Takes over objects made elsewhere; handed-in preferences are not replaced by the stored
    // style.
    virtual void SetEngineObjects(ITranslationEngine3* engine,
                                  ITranslationPreferences2* preferences, IDispatch* specification);
    virtual std::string GetCurrentEngineFullName();
    virtual void SetCurrentEngineFullName(const std::string& name);
    virtual ComPtr<ITranslationEngine3> CreateEngineObjects();

    // The suite's specification, else the engine of the stored pair. A found engine that cannot
    // be taken over is reported (unless silent) and thrown as EngineFailureReported; failures of
    // the lookup itself pass through.
    TranslationEngineSpecRef GetCurrentEngineSpec();
    // Empty when no engine can be had.
    std::string GetCurrentEngineName();
    void EnsureEngineObjects();
    void ReleaseEngineObjects();
    void AdoptSuiteObjects(const TranslationEngineObjectSuite& suite);
    // Takes the engine of a "TranslationEngineInfo3" record (ReadTranslationEngineInfo3); the
    // preferences it carries are validated and kept in place of the stored style.
    void ReadEngineInfo(IStream* stream, bool& preferencesFollowed);
    // Null when the subclass gives none; then nothing is stored.
    RegistryInterface* GetPreferenceStore();
    TranslationEngineObjectSuite& GetSuite() { return suite_; }

    bool IsChanged() const { return changed_; }
    void SetChanged(bool changed) { changed_ = changed; }
    void SetSilent(bool silent) { silent_ = silent; }
    void SetNoLookup(bool noLookup) { noLookup_ = noLookup; }

  protected:
    // Shows error alert 304 with the text; the desktop half overrides it.
    virtual void ShowEngineError(const std::string& text);

  private:
    std::string ReadStored(const std::string& name, const std::string& fallback);
    void WriteStored(const std::string& name, const std::string& value);

    TranslationEngineObjectSuite suite_;
    bool changed_ = true;
    bool silent_ = false;
    bool noLookup_ = false;
    bool applyStoredStyle_ = true;
    std::unique_ptr<RegistryInterface> store_;
};

// The style editor of the engine; every failure but _NotSupported becomes _NotSupported.
ComPtr<IUnknown> GetPreferencesEditorForSpec(const TranslationEngineSpecRef& specification);
