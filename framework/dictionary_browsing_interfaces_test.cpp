// The dictionary browsing service as a program sees it, from the framework
// alone: the editing part a user-dictionary editor calls by name binds its
// members, with the manager's own, as the type library numbers them.
#include "framework/dictionary_browsing_interfaces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/dispatch_test_support.h"
#include "platform/com/dual_interface.h"

namespace {

using com_testing::CallByDispId;
using com_testing::DispIdOf;

// Hear passes every argument of a recorded call through this pair of overloads: a text is recorded
// as its characters, an object only as present or null. A member with another argument type needs
// a further overload before Hear can take it.
std::u16string Show(BSTR text) { return std::u16string(bstr_view(text)); }
std::u16string Show(IDispatch* object) { return object ? u"object" : u"null"; }

// Records each call as "Method(arguments)".
class Recorder final : public ComObject<DualInterface<Recorder, IDictionaryBrowsing_UDEditing>> {
  public:
    static const DispatchTable<Recorder>& DispatchTableOf(REFIID iid) {
        return DescribedDispatchTableOf<Recorder, IDictionaryBrowsing_UDEditing>(iid);
    }

    // Holds the latest call alone, since Hear assigns before it appends. The test empties it
    // before each case, so a call that never arrives leaves no text behind that could pass for a
    // match.
    std::u16string heard;

    // IDictionaryBrowsing
    HRESULT get_TranslationPreferencesObject(IDispatch** prefs) override {
        // The out pointer is set to null before success is reported, so the caller never reads or
        // releases an indeterminate object.
        Hear(u"get_TranslationPreferencesObject");
        *prefs = nullptr;
        return S_OK;
    }
    HRESULT get_DictionaryBrowsingSchema(IDispatch** schema) override {
        Hear(u"get_DictionaryBrowsingSchema");
        *schema = nullptr;
        return S_OK;
    }
    // IDictionaryBrowsing_UDEditing
    HRESULT CreateNewUserDictionary(BSTR fileName) override {
        Hear(u"CreateNewUserDictionary", fileName);
        return S_OK;
    }
    HRESULT NewEntry(IDispatch** entry) override {
        Hear(u"NewEntry");
        *entry = nullptr;
        return S_OK;
    }
    HRESULT ValidateEntry(IDispatch* entry, IDispatch* errors) override {
        Hear(u"ValidateEntry", entry, errors);
        return S_OK;
    }
    HRESULT UpdateEntry(BSTR name, IDispatch* original, IDispatch* entry,
                        IDispatch* errors) override {
        Hear(u"UpdateEntry", name, original, entry, errors);
        return S_OK;
    }

  private:
    template <class... A>
    void Hear(std::u16string_view method, A... args) {
        heard = std::u16string(method) + u"(";
        // A braced list evaluates the pack from left to right, so the record keeps the order of
        // declaration. With no arguments the vector is simply empty.
        const std::vector<std::u16string> shown{Show(args)...};
        for (const std::u16string& one : shown) heard += one + u", ";
        // Cuts the separator after the last argument. A call without arguments still ends in "("
        // here and is left alone, which gives "NewEntry()".
        if (heard.ends_with(u", ")) heard.resize(heard.size() - 2);
        heard += u")";
    }
};

TEST(DictionaryBrowsingInterfaces, ProgramsCallTheEditingPartByName) {
    ComPtr<Recorder> recorder = make_com<Recorder>();
    // A borrowed pointer: recorder holds the reference and has to outlive every use of it,
    // including the cases that pass it as an argument.
    IDispatch* editing = static_cast<IDictionaryBrowsing_UDEditing*>(recorder.get());
    // Typed as IDispatch* so that the Variant made from it is an object argument that happens to
    // be null.
    IDispatch* const none = nullptr;
    struct Case {
        std::u16string name;
        DISPID id;
        WORD kind;
        std::vector<Variant> args;
        std::u16string heard;
    };
    // Number 8 comes from the inherited manager interface and 409 to 412 from the editing part, so
    // both halves of the table are exercised. The property is looked up without the get_ of its
    // C++ method. Object arguments mix null and non-null, so that most swaps of position would
    // change the recorded text.
    const Case cases[] = {
        {u"DictionaryBrowsingSchema",
         8,
         DISPATCH_PROPERTYGET,
         {},
         u"get_DictionaryBrowsingSchema()"},
        {u"CreateNewUserDictionary",
         409,
         DISPATCH_METHOD,
         {Variant(u"Mine.ZPUEJ")},
         u"CreateNewUserDictionary(Mine.ZPUEJ)"},
        {u"NewEntry", 410, DISPATCH_METHOD, {}, u"NewEntry()"},
        {u"ValidateEntry",
         411,
         DISPATCH_METHOD,
         {Variant(editing), Variant(none)},
         u"ValidateEntry(object, null)"},
        {u"UpdateEntry",
         412,
         DISPATCH_METHOD,
         {Variant(u"Mine.ZPUEJ"), Variant(none), Variant(editing), Variant(none)},
         u"UpdateEntry(Mine.ZPUEJ, null, object, null)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.name.begin(), c.name.end()));
        recorder->heard.clear();
        EXPECT_EQ(DispIdOf(editing, c.name), c.id);
        // Calls by the expected number, not by the one just resolved, so a wrong name and a wrong
        // member behind a number fail separately.
        EXPECT_EQ(CallByDispId(editing, c.id, c.kind, c.args).hr, S_OK);
        EXPECT_EQ(recorder->heard, c.heard);
    }
    // A member of another part is not this part's.
    EXPECT_EQ(DispIdOf(editing, u"Lookup"), DISPID_UNKNOWN);
}

}  // namespace
