// The dispatch tables made from the member lists of two of the engine's
// interfaces: names, DISPIDs and kinds as listed, each argument reaching the
// C++ method as its parameter's type, and what the method writes reaching
// the caller as the listed type.
#include "framework/translation_engine_interfaces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/dispatch_test_support.h"
#include "platform/com/dual_interface.h"

namespace {

std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::u16string Show(BSTR text) { return std::u16string(bstr_view(text)); }
std::u16string Show(int number) { return Widen(std::to_string(number)); }
std::u16string Show(IDispatch* object) { return object ? u"object" : u"null"; }

HRESULT GiveText(std::u16string_view text, BSTR* out) {
    *out = BStr(text).detach();
    return S_OK;
}

// Records each call as "Method(arguments)" and answers from its arguments.
class Recorder final : public ComObject<DualInterface<Recorder, ITranslationEngine3>,
                                        DualInterface<Recorder, ITMAEditing>> {
  public:
    static const DispatchTable<Recorder>& DispatchTableOf(REFIID iid) {
        return DescribedDispatchTableOf<Recorder, ITranslationEngine3, ITMAEditing>(iid);
    }

    std::u16string heard;

    // ITranslationEngine3
    HRESULT get_TranslationEngineSpecification(IDispatch** spec) override {
        Hear(u"get_TranslationEngineSpecification");
        *spec = nullptr;
        return S_OK;
    }
    HRESULT ShallowClone(IDispatch**) override {
        Hear(u"ShallowClone");
        return E_NOTIMPL;
    }
    HRESULT get_Preferences(IDispatch** prefs) override {
        Hear(u"get_Preferences");
        return preferences_.copy_to(prefs);
    }
    HRESULT put_Preferences(IDispatch* prefs) override {
        Hear(u"put_Preferences", prefs);
        preferences_ = prefs;
        return S_OK;
    }
    HRESULT get_ErrorInterface(IDispatch**) override { return E_NOTIMPL; }
    HRESULT put_ErrorInterface(IDispatch*) override { return E_NOTIMPL; }
    HRESULT GetDefaultPreferences(IDispatch**) override { return E_NOTIMPL; }
    HRESULT Translate(BSTR sourceText, BSTR* translatedText) override {
        Hear(u"Translate", sourceText);
        return GiveText(Show(sourceText) + u" translated", translatedText);
    }
    HRESULT TranslateOneSentence(BSTR sourceText, BSTR* translatedText) override {
        Hear(u"TranslateOneSentence", sourceText);
        return GiveText(Show(sourceText) + u" once", translatedText);
    }
    HRESULT StartTranslation(IDispatch* source, IDispatch* sink, IDispatch* progress,
                             IDispatch* context, IDispatch** job) override {
        Hear(u"StartTranslation", source, sink, progress, context);
        *job = nullptr;
        return S_OK;
    }

    // ITMAEditing: errCode is 3 for a success, so that it shows.
    HRESULT GetErrorMessage(int errCode, BSTR* errMsg) override {
        Hear(u"GetErrorMessage", errCode);
        return GiveText(u"error " + Show(errCode), errMsg);
    }
    HRESULT GetDictionariesList(VARIANT* varDicts, int* errCode) override {
        Hear(u"GetDictionariesList");
        Variant(u"Archive").detach(varDicts);
        *errCode = 3;
        return S_OK;
    }
    HRESULT CreateDictionary(BSTR dictName, int* errCode) override {
        Hear(u"CreateDictionary", dictName);
        *errCode = 3;
        return S_OK;
    }
    HRESULT RemoveDictionary(BSTR dictName, int* errCode) override {
        Hear(u"RemoveDictionary", dictName);
        *errCode = 99;  // must not reach the caller: the call fails
        return E_ACCESSDENIED;
    }
    HRESULT Import(BSTR, BSTR, BSTR, IDispatch*, int*) override { return E_NOTIMPL; }
    HRESULT Export(BSTR dictName, BSTR exportFile, int dumpFormat, int* dumpItems,
                   int* errCode) override {
        Hear(u"Export", dictName, exportFile, dumpFormat);
        *dumpItems = dumpFormat * 10;
        *errCode = 3;
        return S_OK;
    }
    HRESULT AddEntry(BSTR dictName, BSTR srcText, BSTR trgText, int* errCode) override {
        Hear(u"AddEntry", dictName, srcText, trgText);
        *errCode = 3;
        return S_OK;
    }
    HRESULT DelEntry(BSTR, BSTR, BSTR, int*) override { return E_NOTIMPL; }
    HRESULT FindSimilarSentences(BSTR, int, int, VARIANT*, VARIANT*, VARIANT*, VARIANT*,
                                 int*) override {
        return E_NOTIMPL;
    }
    HRESULT MakeTargetBySim(BSTR, BSTR, BSTR, BSTR*, int*) override { return E_NOTIMPL; }
    HRESULT GetFullPath(BSTR fname, BSTR* fullpath, int* errCode) override {
        Hear(u"GetFullPath", fname);
        *errCode = 3;
        return GiveText(u"/archives/" + Show(fname), fullpath);
    }

  private:
    template <class... A>
    void Hear(std::u16string_view method, A... args) {
        heard = std::u16string(method) + u"(";
        const std::vector<std::u16string> shown{Show(args)...};
        for (std::size_t i = 0; i < shown.size(); ++i) heard += (i ? u", " : u"") + shown[i];
        heard += u")";
    }

    ComPtr<IDispatch> preferences_;
};

// A result as its type and value.
std::u16string Describe(const VARIANT& value) {
    switch (value.vt) {
        case VT_EMPTY:
            return u"";
        case VT_BSTR:
            return u"BSTR " + Show(value.bstrVal);
        case VT_INT:
            return u"INT " + Show(value.intVal);
        case VT_I4:
            return u"I4 " + Show(value.lVal);
        case VT_DISPATCH:
            return u"DISPATCH " + Show(value.pdispVal);
        default:
            return u"VARTYPE " + Show(value.vt);
    }
}

using com_testing::CallByDispId;
using com_testing::DispatchCallResult;
using com_testing::DispIdOf;

// A by-reference argument over a slot of the caller's.
Variant Reference(VARTYPE type, void* slot) {
    Variant reference;
    reference.vt = VT_BYREF | type;
    reference.byref = slot;
    return reference;
}

class DescribedInterfacesTest : public ::testing::Test {
  protected:
    ComPtr<Recorder> recorder = make_com<Recorder>();
    IDispatch* engine = static_cast<ITranslationEngine3*>(recorder.get());
    IDispatch* archives = static_cast<ITMAEditing*>(recorder.get());
};

TEST_F(DescribedInterfacesTest, MembersBindAsListed) {
    enum Through { kEngine, kArchives };
    struct Case {
        Through through;
        std::u16string name;
        DISPID id;
        WORD kind;
        std::vector<Variant> args;
        HRESULT hr;
        std::u16string heard;
        std::u16string result;
    };
    IDispatch* const none = nullptr;
    const Case cases[] = {
        {kEngine,
         u"Translate",
         141,
         DISPATCH_METHOD,
         {Variant(u"Hello")},
         S_OK,
         u"Translate(Hello)",
         u"BSTR Hello translated"},
        // Converted to the listed type before the method sees it.
        {kEngine,
         u"translate",
         141,
         DISPATCH_METHOD,
         {Variant(42)},
         S_OK,
         u"Translate(42)",
         u"BSTR 42 translated"},
        {kEngine,
         u"TranslateOneSentence",
         142,
         DISPATCH_METHOD,
         {Variant(u"Hi")},
         S_OK,
         u"TranslateOneSentence(Hi)",
         u"BSTR Hi once"},
        {kEngine,
         u"StartTranslation",
         151,
         DISPATCH_METHOD,
         {Variant(none), Variant(engine), Variant(none), Variant(none)},
         S_OK,
         u"StartTranslation(null, object, null, null)",
         u"DISPATCH null"},
        {kEngine,
         u"TranslationEngineSpecification",
         101,
         DISPATCH_PROPERTYGET,
         {},
         S_OK,
         u"get_TranslationEngineSpecification()",
         u"DISPATCH null"},
        {kEngine,
         u"ShallowClone",
         111,
         DISPATCH_METHOD,
         {},
         DISP_E_EXCEPTION,
         u"ShallowClone()",
         u""},
        {kArchives,
         u"GetErrorMessage",
         1,
         DISPATCH_METHOD,
         {Variant(u"7")},
         S_OK,
         u"GetErrorMessage(7)",
         u"BSTR error 7"},
        // errCode, the [out, retval], comes back as the listed VT_INT.
        {kArchives,
         u"CreateDictionary",
         3,
         DISPATCH_METHOD,
         {Variant(u"Mine")},
         S_OK,
         u"CreateDictionary(Mine)",
         u"INT 3"},
        {kArchives,
         u"AddEntry",
         7,
         DISPATCH_METHOD,
         {Variant(u"Mine"), Variant(u"a"), Variant(u"b")},
         S_OK,
         u"AddEntry(Mine, a, b)",
         u"INT 3"},
        {kArchives,
         u"RemoveDictionary",
         4,
         DISPATCH_METHOD,
         {Variant(u"Mine")},
         DISP_E_EXCEPTION,
         u"RemoveDictionary(Mine)",
         u""},
        // Too few arguments: the method is not called.
        {kArchives,
         u"AddEntry",
         7,
         DISPATCH_METHOD,
         {Variant(u"Mine")},
         DISP_E_BADPARAMCOUNT,
         u"",
         u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id);
        IDispatch* object = c.through == kEngine ? engine : archives;
        recorder->heard.clear();
        EXPECT_EQ(DispIdOf(object, c.name), c.id);
        DispatchCallResult outcome = CallByDispId(object, c.id, c.kind, c.args);
        EXPECT_EQ(outcome.hr, c.hr);
        EXPECT_EQ(recorder->heard, c.heard);
        EXPECT_EQ(Describe(outcome.result), c.result);
        if (c.hr == DISP_E_EXCEPTION) {
            EXPECT_EQ(outcome.scode, c.id == 111 ? E_NOTIMPL : E_ACCESSDENIED);
        }
    }
}

TEST_F(DescribedInterfacesTest, EachInterfaceAnswersItsOwnMembers) {
    EXPECT_EQ(DispIdOf(engine, u"GetErrorMessage"), DISPID_UNKNOWN);
    EXPECT_EQ(DispIdOf(archives, u"Translate"), DISPID_UNKNOWN);
    // DISPID 1 is GetErrorMessage through ITMAEditing only.
    EXPECT_EQ(CallByDispId(engine, 1, DISPATCH_METHOD, {Variant(1)}).hr, DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(CallByDispId(archives, 141, DISPATCH_METHOD, {Variant(u"x")}).hr,
              DISP_E_MEMBERNOTFOUND);
}

TEST_F(DescribedInterfacesTest, PropertyGetAndPutShareTheirDispId) {
    ASSERT_EQ(DispIdOf(engine, u"Preferences"), 120);
    // Another object: the recorder keeping itself would never be freed.
    const ComPtr<Recorder> preferences = make_com<Recorder>();
    IDispatch* given = static_cast<ITranslationEngine3*>(preferences.get());
    ASSERT_EQ(CallByDispId(engine, 120, DISPATCH_PROPERTYPUT, {Variant(given)}).hr, S_OK);
    EXPECT_EQ(recorder->heard, u"put_Preferences(object)");
    DispatchCallResult got = CallByDispId(engine, 120, DISPATCH_PROPERTYGET, {});
    ASSERT_EQ(got.hr, S_OK);
    EXPECT_EQ(recorder->heard, u"get_Preferences()");
    ASSERT_EQ(got.result.vt, VT_DISPATCH);
    EXPECT_EQ(got.result.pdispVal, given);
    EXPECT_EQ(CallByDispId(engine, 120, DISPATCH_METHOD, {}).hr, DISP_E_MEMBERNOTFOUND);
}

TEST_F(DescribedInterfacesTest, OutParametersReachTheCallersReferences) {
    int items = -1;
    DispatchCallResult exported = CallByDispId(
        archives, 6, DISPATCH_METHOD,
        {Variant(u"Mine"), Variant(u"out.txt"), Variant(2), Reference(VT_INT, &items)});
    ASSERT_EQ(exported.hr, S_OK);
    EXPECT_EQ(recorder->heard, u"Export(Mine, out.txt, 2)");
    EXPECT_EQ(items, 20);
    EXPECT_EQ(Describe(exported.result), u"INT 3");

    // The [out, retval] by reference too.
    BSTR path = nullptr;
    int errCode = -1;
    DispatchCallResult full =
        CallByDispId(archives, 11, DISPATCH_METHOD,
                     {Variant(u"Mine"), Reference(VT_BSTR, &path), Reference(VT_INT, &errCode)});
    ASSERT_EQ(full.hr, S_OK);
    EXPECT_EQ(Show(path), u"/archives/Mine");
    EXPECT_EQ(errCode, 3);
    EXPECT_EQ(full.result.vt, VT_EMPTY);
    SysFreeString(path);

    Variant list;
    ASSERT_EQ(CallByDispId(archives, 2, DISPATCH_METHOD, {Reference(VT_VARIANT, &list)}).hr, S_OK);
    EXPECT_EQ(Describe(list), u"BSTR Archive");
}

}  // namespace
