/*
 * Runs style and dictionary checks on a real TranslationPreferences object and compares the
 * results with the reports a recording log received. The fixture points the engine at the built
 * install folder and fills a private user folder with the files the cases name. Two tests walk
 * tables of cases, replacing the log for each so that reports do not mix; the others cover
 * repeated validation and a missing log.
 */
#include "engine-server/frame/preference_validation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "ej-engine/dictionary/tbe_file.h"
#include "engine-server/frame/engine_data_folders.h"
#include "engine-server/frame/engine_test_support.h"
#include "engine-server/frame/error_log_test_support.h"
#include "engine-server/frame/translation_preferences.h"
#include "engine-server/frame/user_dictionary_table.h"
#include "framework/translation_preferences_ref.h"

namespace {

namespace fs = std::filesystem;

constexpr const char16_t* kSystem = u"builtin://Zentrovia E to J Dictionary.sdej";

// The part of a report the tables compare. The defaulted equality lets whole lists be compared, so
// the number and order of reports count too.
struct Code {
    LONG severity, code;
    bool operator==(const Code&) const = default;
};

// Lets a failed comparison print the pairs in readable form.
std::ostream& operator<<(std::ostream& out, const Code& c) {
    return out << "(" << c.severity << ", " << c.code << ")";
}

// The engine's own folders: the built install folder, and a private user data
// folder holding a user dictionary and an example archive.
class PreferenceValidationTest : public ::testing::Test {
  protected:
    PreferenceValidationTest() {
        ::setenv(kEngineDataFolderVariable, (fs::path(ZT_BINARY_DIR) / "share/ztpro/ej").c_str(),
                 1);
        // A folder named like a user dictionary: it exists but is no regular file, which the
        // Folder.ZPUEJ case needs. Creating it also creates the USER folder that Words.ZPUEJ goes
        // into.
        fs::create_directories(UserFolder() / "Folder.ZPUEJ");
        fs::create_directories(DataFolder() / "TMA");
        OpenUserDictionaryFile(WidePathOf(UserFolder() / "Words.ZPUEJ"), kCreateNewUserDictionary);
        // The empty file is put in place first; opening and closing it as an archive then prepares
        // it for the cases that expect Memory.ZPMEJ to be accepted.
        engine_testing::WriteFile(DataFolder() / "TMA/Memory.ZPMEJ", "");
        ej::TBE_File archive;
        archive.Open((DataFolder() / "TMA/Memory.ZPMEJ").string(), true);
        archive.Close();
    }
    fs::path DataFolder() const { return environment_.UserDataFolder() / "EJTranslation"; }
    fs::path UserFolder() const { return DataFolder() / "USER"; }

    // Built anew from preferences_ on each call, so it follows the object when a test replaces it.
    TranslationPreferencesRef Style() const { return TranslationPreferencesRef(Object()); }
    IUnknown* Object() const { return static_cast<ITranslationPreferences2*>(preferences_.get()); }
    IDispatch* Log() const { return log_.get(); }
    // Leaves out arguments and messages; a test that needs them reads log_->reports directly.
    std::vector<Code> Reports() const {
        std::vector<Code> codes;
        for (const Report& report : log_->reports) codes.push_back({report.severity, report.code});
        return codes;
    }
    UINT ChangeCount() const {
        UINT count = 0;
        preferences_->get_ChangeCount(&count);
        return count;
    }

    engine_testing::EngineEnvironment environment_;
    ComPtr<TranslationPreferences> preferences_ = make_com<TranslationPreferences>();
    ComPtr<RecordingErrorLog> log_ = make_com<RecordingErrorLog>();
};

TEST_F(PreferenceValidationTest, StylesAreBroughtUpToDateAndTheirProblemsReportedOnce) {
    struct Case {
        const char* what;
        std::vector<std::u16string> dictionaries;
        std::vector<std::pair<std::u16string, std::u16string>> preferences;
        HRESULT result;
        // Expected in the order of arrival. With two older system dictionaries, each replacement
        // warns with (2, 32); the list then holds the built-in one twice, and parsing fails with
        // (3, 12), as it does for a style that names it twice.
        std::vector<Code> reports;
        // Left empty where the list is not checked afterwards.
        std::vector<std::u16string> dictionariesAfter;
    } cases[] = {
        {"the built-in system dictionary alone", {kSystem}, {}, S_OK, {}, {kSystem}},
        {"with a user dictionary and an archive",
         {u"file:///Words.ZPUEJ", u"file:///Memory.ZPMEJ", kSystem},
         {},
         S_OK,
         {},
         {u"file:///Words.ZPUEJ", u"file:///Memory.ZPMEJ", kSystem}},
        {"an older system dictionary",
         {u"file:///C:/Old/Zentrovia.SD", u"file:///Words.ZPUEJ"},
         {},
         S_OK,
         {{2, 32}},
         {kSystem, u"file:///Words.ZPUEJ"}},
        {"no system dictionary", {u"file:///Words.ZPUEJ"}, {}, E_FAIL, {{3, 11}}, {}},
        {"two system dictionaries", {kSystem, kSystem}, {}, E_FAIL, {{3, 12}}, {}},
        {"a missing technical dictionary",
         {u"file:///Missing.TD", kSystem},
         {},
         E_FAIL,
         {{3, 2}},
         {}},
        {"learning without a learning folder",
         {kSystem},
         {{u"UseLearning", u"1"}},
         E_FAIL,
         {{3, 17}},
         {}},
        {"two older system dictionaries",
         {u"Zentrovia.sd", u"file:///Other.Sd"},
         {},
         E_FAIL,
         {{2, 32}, {2, 32}, {3, 12}},
         {kSystem, kSystem}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each case, so neither switches nor a parsed form left by the case
        // before can affect the result.
        preferences_ = make_com<TranslationPreferences>();
        log_ = make_com<RecordingErrorLog>();
        Style().SetDictionaryList(c.dictionaries);
        for (const auto& [name, value] : c.preferences) Style().SetPreference(name, value);
        // An older dictionary's replacement is a warning only, so that case still answers S_OK
        // although its report list is not empty.
        EXPECT_EQ(preferences_->Validate(Log()), c.result);
        EXPECT_EQ(Reports(), c.reports);
        // The switches an older style lacks are set whatever the outcome.
        EXPECT_EQ(
            Style().GetPreferenceOrEmpty(u"AutomaticallyAdjustLearningValuesBasedOnUserActions"),
            u"1");
        EXPECT_EQ(Style().GetPreferenceOrEmpty(u"HandleInputEMailPrefixes"), u"1");
        if (!c.dictionariesAfter.empty()) {
            EXPECT_EQ(Style().GetDictionaryList(), c.dictionariesAfter);
        }
    }
}

TEST_F(PreferenceValidationTest, SetSwitchesAreKeptAndAnUnchangedStyleIsNotParsedAgain) {
    Style().SetDictionaryList({kSystem});
    Style().SetPreference(u"HandleInputEMailPrefixes", u"0");
    // Taken after the two calls that set up the style, so the later differences count only what
    // validation changes.
    const UINT before = ChangeCount();
    EXPECT_EQ(preferences_->Validate(Log()), S_OK);
    EXPECT_EQ(ChangeCount(), before + 1);  // only the missing switch was set
    EXPECT_EQ(Style().GetPreferenceOrEmpty(u"HandleInputEMailPrefixes"), u"0");

    int handle = 0;
    // The handle stands for the parsed form. Getting the same one after a second validation shows
    // that the form was kept.
    ASSERT_EQ(preferences_->GetCachedTarnicPrefs(nullptr, &handle, 0), S_OK);
    EXPECT_EQ(preferences_->Validate(Log()), S_OK);
    int again = 0;
    ASSERT_EQ(preferences_->GetCachedTarnicPrefs(nullptr, &again, 0), S_OK);
    EXPECT_EQ(again, handle);
    // Both switches have values by now, so the second validation has nothing to set and the count
    // stays where the first left it.
    EXPECT_EQ(ChangeCount(), before + 1);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(PreferenceValidationTest, WithoutAnErrorLogABrokenStyleOnlyFails) {
    // A list without a system dictionary, which the table above expects to fail with (3, 11). With
    // no log to take that report, the return value is the only sign.
    Style().SetDictionaryList({u"file:///Words.ZPUEJ"});
    EXPECT_EQ(preferences_->Validate(nullptr), E_FAIL);
    EXPECT_EQ(preferences_->ValidateDictionary(BStr(u"Missing.ZPUEJ").get(), nullptr), E_FAIL);
}

TEST_F(PreferenceValidationTest, DictionaryFilesMustOpenAsWhatTheirSuffixSays) {
    const std::u16string user = WidePathOf(UserFolder());
    struct Case {
        // The names vary in form: a built-in title that is made up but has the right suffix, a
        // foreign folder whose last part exists in the user folder, and names that lead to no file
        // of the engine.
        std::u16string name;
        HRESULT result;
        std::vector<Code> reports;
        // A resolved path when the name leads into the engine's folders, as for Missing.ZPUEJ; the
        // name as given when it resolves to nothing, as for Notes.txt.
        std::u16string argument;  // the report's file name
    } cases[] = {
        {kSystem, S_OK, {}, u""},
        {u"builtin://Any title.SDEJ", S_OK, {}, u""},
        {u"file:///Words.ZPUEJ", S_OK, {}, u""},
        {u"C:\\somewhere\\else\\Words.ZPUEJ", S_OK, {}, u""},
        {u"file:///Memory.ZPMEJ", S_OK, {}, u""},
        {u"file:///Gone.ZPMEJ", E_FAIL, {{3, 2}}, WidePathOf(DataFolder() / "TMA/Gone.ZPMEJ")},
        {u"file:///Missing.ZPUEJ", E_FAIL, {{3, 2}}, user + u"/Missing.ZPUEJ"},
        {u"file:///Folder.ZPUEJ", E_FAIL, {{3, 2}}, user + u"/Folder.ZPUEJ"},
        {u"Notes.txt", E_FAIL, {{3, 2}}, u"Notes.txt"},
        {u"file:///..", E_FAIL, {{3, 2}}, u"file:///.."},
    };
    for (const Case& c : cases) {
        // Narrowed character by character, which is enough because the names in the table are
        // plain ASCII.
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        log_ = make_com<RecordingErrorLog>();
        EXPECT_EQ(preferences_->ValidateDictionary(BStr(c.name).get(), Log()), c.result);
        EXPECT_EQ(Reports(), c.reports);
        if (!c.reports.empty()) {
            // Checked with ASSERT, because bstrVal may be read only when the variant holds a
            // string.
            ASSERT_EQ(log_->reports[0].arg1.vt, VT_BSTR);
            EXPECT_EQ(bstr_view(log_->reports[0].arg1.bstrVal), c.argument);
        }
    }
    // The same preferences object served all the cases, so a count of 0 shows that checking a file
    // leaves the style unchanged.
    EXPECT_EQ(ChangeCount(), 0u);
}

}  // namespace
