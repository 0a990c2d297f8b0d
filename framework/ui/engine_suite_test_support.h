// An engine suite for the tests of the engine pages and sheets: it keeps a pair, styles per pair
// and the chosen style of each, and logs every operation it is asked for (and, through a shared
// log, what the test's document is told).
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/ui/configure_engines_page.h"
#include "platform/com/dispatch_test_support.h"

namespace desktop_test {

class RecordingSuite : public ConfigureEnginesPage::ConfigureEnginesPageOwner {
  public:
    explicit RecordingSuite(std::vector<std::string>& log) : log_(log) {}

    std::string pair = "English to Japanese";
    std::map<std::string, std::vector<std::string>> styles{
        {"English to Japanese", {"Standard", "Technical"}}, {"English to Korean", {"Plain"}}};
    std::map<std::string, std::string> chosen{{"English to Japanese", "Standard"}};
    std::string failOn;  // an operation that throws

    void GetCurrentLanguagePair(std::string& out) override { out = pair; }
    void SetCurrentLanguagePair(const std::string& value) override {
        Log("SetCurrentLanguagePair " + value);
        pair = value;
    }
    void GetOptionNames(const std::string& of, std::vector<std::string>& names) override {
        names = styles[of];
    }
    ComPtr<IDispatch> CreatePreferencesForEngine(const TranslationEngineSpecRef& engine,
                                                 const std::string& style) override {
        Log("CreatePreferencesForEngine " + engine.GetTargetLanguage() + " " + style);
        return make_com<NoDispatchObject<IDispatch>>();
    }
    void SetTranslationEngine(const TranslationEngineSpecRef& engine) override {
        Log("SetTranslationEngine " + engine.GetTargetLanguage());
    }
    void EditOption(const std::string& style, const TranslationEngineSpecRef&,
                    IDispatch* preferences, QWidget* parent) override {
        Log("EditOption " + style + (preferences ? " with preferences" : "") +
            (parent ? " over a window" : ""));
    }
    void GetCurrentOptionName(const std::string& of, std::string& style) override {
        style = chosen[of];
    }
    void SetCurrentOptionName(const std::string& of, const std::string& style) override {
        Log("SetCurrentOptionName " + of + " " + style);
        chosen[of] = style;
    }
    void CreateOption(const std::string& of, const std::string& style) override {
        Log("CreateOption " + style);
        styles[of].push_back(style);
    }
    void DeleteOption(const std::string& of, const std::string& style) override {
        Log("DeleteOption " + style);
        std::erase(styles[of], style);
    }
    void RenameOption(const std::string& of, const std::string& oldName,
                      const std::string& newName) override {
        Log("RenameOption " + oldName + " " + newName);
        for (std::string& name : styles[of])
            if (name == oldName) name = newName;
    }

  private:
    void Log(const std::string& entry) {
        log_.push_back(entry);
        if (entry.rfind(failOn, 0) == 0 && !failOn.empty()) throw std::runtime_error(entry);
    }

    std::vector<std::string>& log_;
};

}  // namespace desktop_test
