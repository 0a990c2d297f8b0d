// TranslationEngineObjectSuite: what a program needs to work with one translation engine (its
// specification, the engine, its preferences, the preferences editor and two further slots), and
// how the engine of a language pair is found: the engine configuration entries first, the engine
// locator after.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/engine_spec_ref.h"
#include "platform/com/comptr.h"

inline constexpr IID IID_IPreferencesEditor5 = EngineFamilyIID(0x65);

class TranslationEngineObjectSuite {
  public:
    TranslationEngineObjectSuite() = default;
    explicit TranslationEngineObjectSuite(const TranslationEngineSpecRef& specification);
    // Without a specification object the engine is asked for its own; a failure there leaves the
    // specification empty.
    TranslationEngineObjectSuite(ITranslationEngine3* engine, ITranslationPreferences2* preferences,
                                 IDispatch* specification);
    TranslationEngineObjectSuite(const TranslationEngineObjectSuite&) = default;
    TranslationEngineObjectSuite& operator=(const TranslationEngineObjectSuite&) = default;
    virtual ~TranslationEngineObjectSuite() = default;

    // Starts the engine and gives it its preferences (its current ones, else its defaults) when
    // either is missing. Throws TranslationEngineCreationError_CannotBeStarted (-1) without an
    // engine, TranslationPreferencesCreationError_CannotBeStarted without preferences, and the
    // HRESULT of a failing call; engine and preferences are then both dropped.
    virtual ComPtr<ITranslationEngine3> CreateEngineObjects();
    ComPtr<ITranslationPreferences2> GetPreferences();
    // The style editor applet of the specification, made on first use and given the preferences
    // as they are. Throws TranslationPreferencesCreationError_NotSupported (no editor),
    // _CannotBeFound (no registered class) or _CannotBeStarted, and E_NOINTERFACE for an object
    // that is no preferences editor.
    ComPtr<IUnknown> GetPreferencesEditor();
    bool HasFuzzyMatchEditor() const;
    // The engine's example-sentence editor for a file ("file:///" is put before a plain path):
    // the one that has the file open, else a new one shown with it. Throws
    // AppletCreationError_CannotBeFound or _CannotBeStarted ("TMA Browser"), E_NOINTERFACE for a
    // new object that is no example-sentence editor, and the HRESULT of a failing call.
    ComPtr<IDispatch> OpenTMAEditor(std::u16string_view path);

    const TranslationEngineSpecRef& GetSpec() const { return specification_; }
    bool HasEngine() const { return engine_ != nullptr; }
    // Puts in a specification; the objects of the old one are released.
    void SetSpec(const TranslationEngineSpecRef& specification);
    // Releases the five interfaces and keeps the specification.
    void ReleaseObjects();

  private:
    // Destroyed in reverse: the five interfaces, then the specification.
    TranslationEngineSpecRef specification_;
    ComPtr<ITranslationEngine3> engine_;
    ComPtr<ITranslationPreferences2> preferences_;
    ComPtr<IUnknown> preferencesEditor_;
    ComPtr<IUnknown> furtherInterface1_;
    ComPtr<IUnknown> furtherInterface2_;
};

// The parts of an engine configuration entry "<pair>-><engine name>::<version>"; none when the
// entry lacks "->" or "::".
struct EngineConfigEntry {
    std::string pair;
    std::string engineName;
    std::string version;  // "**LATEST**" asks for the newest version
};
std::optional<EngineConfigEntry> SplitEngineConfigEntry(std::string_view entry);

// The engine of a language pair (or of an engine name): the first configuration entry
// "EngineConfig_<n>" (n from 0 up to the first missing one) for exactly that name, else the
// locator's first engine of the pair, else the engine of that name. Empty when nothing is found,
// or when the configured version is not installed. Throws
// RegistryEntryNotFound, TranslationEngineLocatorCreationError and the locator's HRESULTs.
TranslationEngineSpecRef LocateTranslationEngine(std::string_view pair);
// The engine of the pair when the locator lists it, else of its first pair; E_NOINTERFACE when
// the locator lists no pair, or no engine for the pair. Ignores the configuration entries.
TranslationEngineSpecRef FindEngineForLanguagePair(std::string_view pair);

// A new object of an applet's class, by ProgID (ANSI); AppletCreationError_CannotBeFound or
// _CannotBeStarted carry the short name given.
ComPtr<IUnknown> CreateApplet(std::string_view progID, const char* shortName);
// CreateApplet with the short name "Dictionary Browser".
ComPtr<IUnknown> CreateDictionaryBrowserApplet(std::string_view progID);
// The user-dictionary editor that has the dictionary open (registered in the running object
// table under its class and the path), else a new one shown with it. Creation failures carry
// "User Dictionary Editor"; E_NOINTERFACE for a new object that is no such editor.
ComPtr<IDispatch> OpenUserDictionaryEditor(std::string_view progID, std::u16string_view path);
