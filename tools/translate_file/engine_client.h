// The English-to-Japanese engine as the command-line programs reach it: served by the program's
// own process under its registered class, as its server program would serve it, with a style of
// the built-in system dictionary and the user's own words; or another engine by its ProgID.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "framework/translation_engine_interfaces.h"
#include "platform/com/comptr.h"

// The user dictionary of the command-line programs, in the engine's user dictionary folder
// ($XDG_DATA_HOME/ztpro/EJTranslation/USER).
inline constexpr std::u16string_view kUserWordsDictionary = u"My Words.ZPUEJ";
std::filesystem::path UserWordsPath();

class EngineClient {
  public:
    // Throws std::runtime_error with what failed. The user's words are in the style when their
    // dictionary exists.
    EngineClient();
    // Another registered engine, by its ProgID, as its own server serves it and with the style
    // it makes.
    explicit EngineClient(std::u16string_view progID);
    ~EngineClient();
    EngineClient(const EngineClient&) = delete;
    EngineClient& operator=(const EngineClient&) = delete;

    std::u16string Translate(std::u16string_view text);
    // Whether the engine reads its texts as HTML, through its markup chain.
    void SetHTML(bool html);
    // The style's first user dictionary (its name as the style lists it); empty when none.
    std::u16string UserDictionary() const { return userDictionary_; }
    // The style becomes the user's words (made by now) before the system dictionary, or the
    // user's words alone.
    void UseUserWords();
    void UseOnlyUserWords();
    // The engine's first error report, as one line; empty when none came.
    std::string FirstError() const;
    // The dictionary service over the style.
    ComPtr<IDispatch> DictionaryBrowsing();

  private:
    void Put(std::u16string_view name, std::u16string_view value);
    std::vector<std::u16string> Dictionaries() const;
    void SetDictionaries(const std::vector<std::u16string>& names);

    class FirstReport;
    DWORD cookie_ = 0;
    ComPtr<FirstReport> errors_;
    ComPtr<ITranslationEngine3> engine_;
    ComPtr<IDispatch> preferences_;
    ComPtr<ITranslationPreferences2> style_;
    std::u16string userDictionary_;
};
