// The dictionary browsing service over the engine library and the dictionaries this build makes:
// what a browser meets when it asks the engine object for the service over its default style.
#include <gtest/gtest.h>

#include "engine-server/browsing/browsing_test_support.h"
#include "engine-server/frame/engine_test_support.h"
#include "engine-server/frame/error_log_test_support.h"
#include "framework/dictionary_browsing_interfaces.h"
#include "framework/translation_preferences_ref.h"
#include "je-server/browsing/dictionary_browsing_manager.h"
#include "je-server/browsing/je_browsing_interfaces.h"
#include "je-server/engine/halvorn_engine_wrapper.h"
#include "je-server/server/server_test_support.h"
#include "je-server/server/translation_engine.h"
#include "platform/com/apartment.h"
#include "platform/com/bstr.h"
#include "platform/com/safearray.h"
#include "platform/win32/codepage.h"

namespace {

using browsing_testing::Call;
using browsing_testing::CollectingCallback;
using browsing_testing::GetText;
using browsing_testing::PutText;

std::vector<std::u16string> Strings(IDispatch* entry, std::u16string name,
                                    std::vector<Variant> args) {
    return BstrSafeArrayToStrings(Call(entry, std::move(name), DISPATCH_PROPERTYGET, args));
}

// Takes the first base form of the translation; an entry that has none gives an empty string.
std::u16string English(IDispatch* entry) {
    const std::vector<std::u16string> forms =
        Strings(entry, u"TranslationInflection", {Variant(u"Base Form")});
    return forms.empty() ? u"" : forms[0];
}

// Gets the lookup and editing interfaces from one browsing object, made over the base fixture's
// engine_ and style_. A test that changes the style's dictionaries has to fetch both again.
class RealEngineBrowsing : public server_testing::RealEngineUse {
  protected:
    void SetUp() override {
        RealEngineUse::SetUp();
        // A skip or a failed assertion in the base returns only from the base's SetUp, so it must
        // be checked here before engine_ is used.
        if (IsSkipped() || HasFatalFailure()) return;
        ComPtr<IDispatch> browsing;
        ASSERT_EQ(engine_->GetDictionaryBrowsingInterface(style_.get(), browsing.put()), S_OK);
        browsing->QueryInterface(IID_IDictionaryBrowsing_Lookup, lookup_.put_void());
        browsing->QueryInterface(IID_IDictionaryBrowsing_UDEditing, editing_.put_void());
        // The results of the two queries are not looked at; an interface that is not offered
        // leaves its pointer empty and is caught here.
        ASSERT_TRUE(lookup_ && editing_);
    }
    void TearDown() override {
        // Released before the base cleans up, since as members they would otherwise live until the
        // fixture itself is destroyed.
        lookup_.reset();
        editing_.reset();
        RealEngineUse::TearDown();
    }

    // Hits arrive through the callback, so they are handed back only after it has seen the end.
    // The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    std::vector<ComPtr<IDispatch>> Lookup(std::u16string text, std::u16string mode) {
        auto callback = make_com<CollectingCallback>();
        EXPECT_EQ(lookup_->Lookup(BStr(text).get(), BStr(u"SourceText").get(), BStr(mode).get(),
                                  BStr(u"AnyPOS").get(), callback.get()),
                  S_OK);
        EXPECT_TRUE(callback->WaitForEnd());
        return callback->Hits();
    }

    engine_testing::EngineEnvironment environment_;
    ComPtr<IDictionaryBrowsing_Lookup> lookup_;
    ComPtr<IDictionaryBrowsing_UDEditing> editing_;
};

TEST_F(RealEngineBrowsing, TheBuiltDictionariesAnswerAnExactLookup) {
    const std::vector<ComPtr<IDispatch>> found = Lookup(u"猫", u"ExactMatch");
    ASSERT_FALSE(found.empty());
    // Every hit must have 猫 as its one base form, but a single hit with "cat" somewhere in its
    // English is enough.
    bool cat = false;
    for (const ComPtr<IDispatch>& entry : found) {
        EXPECT_EQ(Strings(entry.get(), u"SourceInflection", {Variant(u"Base Form")}),
                  std::vector<std::u16string>{u"猫"});
        const std::u16string english = English(entry.get());
        if (english.find(u"cat") != std::u16string::npos) cat = true;
    }
    EXPECT_TRUE(cat);
}

// A word of the user's own, in a dictionary made through the service, is found beside the
// built dictionaries' words, and only its own entry can be edited.
TEST_F(RealEngineBrowsing, AUserEntryIsFoundBesideTheBuiltOnes) {
    const std::filesystem::path folder = UserFolder();
    std::filesystem::create_directories(folder);
    const std::u16string user = Utf8ToUtf16((folder / "mine.ZPUJE").string());
    ASSERT_EQ(editing_->CreateNewUserDictionary(BStr(user).get()), S_OK);
    // The built dictionary is listed beside the new one so that a single lookup can hit both.
    TranslationPreferencesRef(style_.get())
        .SetDictionaryList({user, u"builtin://Zentrovia J to E Dictionary.sdje"});
    ComPtr<IDispatch> browsing;
    // Asked for again now that the style's list has changed, and both pointers are replaced, so
    // that the edits and lookups below work over the new list.
    ASSERT_EQ(engine_->GetDictionaryBrowsingInterface(style_.get(), browsing.put()), S_OK);
    browsing->QueryInterface(IID_IDictionaryBrowsing_Lookup, lookup_.put_void());
    browsing->QueryInterface(IID_IDictionaryBrowsing_UDEditing, editing_.put_void());

    ComPtr<IDispatch> entry;
    ASSERT_EQ(editing_->NewEntry(entry.put()), S_OK);
    PutText(entry.get(), u"SourcePartOfSpeech", {Variant(u"Noun")});
    // The last value of each list is the text to store and those before it say where: here 猫 goes
    // in as the "Base Form".
    PutText(entry.get(), u"SourceInflection", {Variant(u"Base Form"), Variant(u"猫")});
    PutText(entry.get(), u"TranslationTranslation", {Variant(LONG{0}), Variant(u"kitty")});
    PutText(entry.get(), u"TranslationAttribute",
            {Variant(LONG{0}), Variant(u"英品詞"), Variant(u"noun")});
    auto errors = make_com<RecordingErrorLog>();
    ASSERT_EQ(editing_->UpdateEntry(BStr(user).get(), nullptr, entry.get(), errors.get()), S_OK);
    EXPECT_TRUE(errors->reports.empty());

    int mine = 0, builtIn = 0;
    for (const ComPtr<IDispatch>& found : Lookup(u"猫", u"ExactMatch")) {
        ComPtr<IHalvornDictionaryLookupResultEntry> editable;
        // This interface marks an editable hit: an entry without it leaves the pointer empty and
        // is counted as built in.
        found->QueryInterface(IID_IHalvornDictionaryLookupResultEntry, editable.put_void());
        const std::u16string english = English(found.get());
        if (editable) {
            ++mine;
            EXPECT_EQ(english, u"kitty");
        } else {
            ++builtIn;
            // The user's word is the user's only, not also a read-only hit of the built ones.
            EXPECT_NE(english, u"kitty");
        }
    }
    // The user dictionary holds one entry, so exactly one editable hit is right. How many built
    // entries match depends on the data, so at least one is asked for.
    EXPECT_EQ(mine, 1);
    EXPECT_GT(builtIn, 0);
}

}  // namespace
