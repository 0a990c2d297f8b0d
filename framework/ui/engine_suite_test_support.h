// An engine suite for the tests of the engine pages and sheets: it keeps a pair and the chosen
// style of each pair, stores styles as the engine-suite owner does (so the pages list them), and
// logs every operation that changes something (and, through a shared log, what the test's
// document is told).
#pragma once

#include <gtest/gtest.h>

#include <QMenu>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/engine_locator_test_support.h"
#include "framework/registry_prefs.h"
#include "framework/registry_value_lists.h"
#include "framework/ui/configure_engines_page.h"
#include "framework/ui/desktop_test_support.h"
#include "platform/com/no_dispatch_object.h"

namespace desktop_test {

inline QStringList MenuTexts(QMenu& menu) {
    QStringList texts;
    for (QAction* action : menu.actions())
        if (!action->isSeparator()) texts << action->text();
    return texts;
}

// Triggers the menu item with the text, as a click on it does.
inline void ChooseFromMenu(QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions())
        if (action->text() == text) return action->trigger();
    ADD_FAILURE() << "no entry " << text.toStdString();
}

// A pick in the page's engine chooser (1101) or style chooser (1102) menu.
inline void ChooseOnPage(ConfigureEnginesPage& page, int chooser, const QString& text) {
    if (chooser == 1101) {
        ASSERT_NE(page.EngineChooser(), nullptr);
        ChooseFromMenu(*page.EngineChooser()->MakeMenu(), text);
    } else {
        ASSERT_NE(page.StyleChooser(), nullptr);
        ChooseFromMenu(*page.StyleChooser()->MakeMenu(), text);
    }
}

class RecordingSuite : public ConfigureEnginesPage::ConfigureEnginesPageOwner {
  public:
    explicit RecordingSuite(std::vector<std::string>& log) : log_(log) {}

    std::string pair = "English to Japanese";
    std::map<std::string, std::string> chosen{{"English to Japanese", "Standard"}};
    std::string failOn;              // an operation that throws
    bool accept = false;             // what the style editor answers
    std::set<std::string> existing;  // what StyleExists answers true for

    // Stores the styles "Standard" and "Technical" of the English-to-Japanese test engine; the
    // registry must be the test's own.
    static void StoreTestStyles() {
        for (const char* style : {"Standard", "Technical"}) Store("Test E to J Engine 1.0", style);
    }

    void GetCurrentLanguagePair(std::string& out) override { out = pair; }
    void SetCurrentLanguagePair(const std::string& value) override {
        Log("SetCurrentLanguagePair " + value);
        pair = value;
    }
    int GetLanguagePairAvailability(const std::string&, const std::string& target) override {
        return target == "Spanish" ? 0 : 2;
    }
    ComPtr<IDispatch> CreatePreferencesForEngine(const std::string& style,
                                                 const TranslationEngineSpecRef& engine) override {
        Log("CreatePreferencesForEngine " + engine.GetTargetLanguage() + " " + style);
        return make_com<NoDispatchObject<IDispatch>>();
    }
    void StoreStylePreferences(const std::string& style, const TranslationEngineSpecRef&,
                               IDispatch* preferences) override {
        Log("StoreStylePreferences " + style + (preferences ? " with preferences" : ""));
    }
    bool EditPreferences(const std::string& title, const TranslationEngineSpecRef&,
                         IDispatch* preferences, QWidget* parent) override {
        Log("EditPreferences " + title + (preferences ? " with preferences" : "") +
            (parent ? " over a window" : ""));
        return accept;
    }
    void GetCurrentOptionName(const std::string& of, std::string& style) override {
        style = chosen[of];
    }
    void SetCurrentOptionName(const std::string& of, const std::string& style) override {
        Log("SetCurrentOptionName " + of + " " + style);
        chosen[of] = style;
    }
    void NoteEngineChanged(const TranslationEngineSpecRef&) override { Log("NoteEngineChanged"); }
    void SelectStyle(const std::string& style, const TranslationEngineSpecRef&) override {
        Log("SelectStyle " + style);
    }
    void StoreStyle(const std::string& style, const TranslationEngineSpecRef& engine,
                    IDispatch*) override {
        Log("StoreStyle " + style);
        Store(engine.GetFullName(), style);
    }
    void RenameStyle(const std::string& oldName, const std::string& newName,
                     const TranslationEngineSpecRef& engine, IDispatch*) override {
        Log("RenameStyle " + oldName + " " + newName);
        DeleteRegistryValueIfPresent(HKEY_CURRENT_USER, Key(engine.GetFullName()), oldName);
        Store(engine.GetFullName(), newName);
    }
    void DeleteStyle(const std::string& style, const TranslationEngineSpecRef& engine) override {
        Log("DeleteStyle " + style);
        DeleteRegistryValueIfPresent(HKEY_CURRENT_USER, Key(engine.GetFullName()), style);
    }
    bool StyleExists(const TranslationEngineSpecRef&, const std::string& style) override {
        return existing.count(style) != 0;
    }
    void ValidatePreferences(IDispatch*) override { Log("ValidatePreferences"); }

  private:
    static std::string Key(const std::string& engine) {
        return "Software\\Zentrovia\\ZTPro\\CommonPreferences\\Translation Engine\\" + engine;
    }
    static void Store(const std::string& engine, const std::string& style) {
        RegistryInterfaceOnKey key(CreatePreferenceKeyPath(
            {"Zentrovia", "ZTPro", "CommonPreferences", "Translation Engine", engine},
            KEY_ALL_ACCESS));
        key.WriteBinary(style.c_str(), 4, "PREF");
    }
    void Log(const std::string& entry) {
        log_.push_back(entry);
        if (entry.rfind(failOn, 0) == 0 && !failOn.empty()) throw std::runtime_error(entry);
    }

    std::vector<std::string>& log_;
};

// The test engines published and a suite that stores the test styles, in a
// COM apartment of the test's thread.
class EngineSuiteTest : public DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        engines_.emplace();
        RecordingSuite::StoreTestStyles();
    }
    void TearDown() override {
        engines_.reset();
        CoUninitialize();
        DesktopTest::TearDown();
    }

    std::optional<engine_locator_testing::TestEngineRegistration> engines_;
    std::vector<std::string> log_;
    RecordingSuite suite_{log_};
};

}  // namespace desktop_test
