#include "platform/com/dispatch_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/com/errorinfo.h"

namespace {

constexpr DISPID kAdd = 2;
constexpr DISPID kItem = 3;
constexpr DISPID kFail = 4;
constexpr DISPID kEcho = 5;

// {3C9D2E41-7A55-4F0B-9B1E-2D8C6A4F1E30}
constexpr IID IID_ISample{
    0x3C9D2E41, 0x7A55, 0x4F0B, {0x9B, 0x1E, 0x2D, 0x8C, 0x6A, 0x4F, 0x1E, 0x30}};

// A dual interface that does not name its base.
struct ISample : IDispatch {
    static constexpr const IID& iid = IID_ISample;
};

// Name is the default member; Add(a, [b = 10]); Item(index) fails outside 0..2.
class Sample : public DispatchObject<Sample, ISupportErrorInfo, ISample> {
  public:
    HRESULT InterfaceSupportsErrorInfo(REFIID riid) override {
        return IsEqualIID(riid, IID_ISample) ? S_OK : S_FALSE;
    }

    static const DispatchTable<Sample>& dispatch_table() {
        static const DispatchTable<Sample> table{
            {u"Name",
             DISPID_VALUE,
             DISPATCH_PROPERTYGET,
             {},
             [](Sample& self, DispatchCall& call) {
                 call.result = Variant(self.name_);
                 return S_OK;
             }},
            {u"Name",
             DISPID_VALUE,
             DISPATCH_PROPERTYPUT,
             {{VT_BSTR}},
             [](Sample& self, DispatchCall& call) {
                 self.name_ = bstr_view(call.args[0].bstrVal);
                 return S_OK;
             }},
            {u"Add",
             kAdd,
             DISPATCH_METHOD,
             {{VT_I4}, {VT_I4, true}},
             [](Sample&, DispatchCall& call) {
                 const LONG b = call.has(1) ? call.args[1].lVal : 10;
                 call.result = Variant(call.args[0].lVal + b);
                 return S_OK;
             }},
            {u"Item",
             kItem,
             DISPATCH_METHOD | DISPATCH_PROPERTYGET,
             {{VT_I4}},
             [](Sample&, DispatchCall& call) {
                 if (call.args[0].lVal < 0 || call.args[0].lVal > 2) {
                     ComPtr<ICreateErrorInfo> info;
                     CreateErrorInfo(info.put());
                     info->SetSource(const_cast<LPOLESTR>(u"Sample"));
                     info->SetDescription(const_cast<LPOLESTR>(u"No such item"));
                     SetErrorInfo(0, info.As<IErrorInfo>().get());
                     return DISP_E_BADINDEX;
                 }
                 call.result = Variant(call.args[0].lVal * 100);
                 return S_OK;
             }},
            {u"Fail",
             kFail,
             DISPATCH_METHOD,
             {},
             [](Sample&, DispatchCall&) -> HRESULT { throw HResultError(E_ACCESSDENIED); }},
            {u"Echo",
             kEcho,
             DISPATCH_METHOD,
             {{VT_VARIANT}},
             [](Sample&, DispatchCall& call) {
                 call.result = call.args[0];
                 return S_OK;
             }},
        };
        return table;
    }

  private:
    std::u16string name_ = u"initial";
};

// Builds DISPPARAMS from arguments in call order (stored reversed, as COM passes them).
struct Call {
    std::vector<Variant> reversed;
    std::vector<DISPID> named;
    DISPPARAMS params{};
    Variant result;
    EXCEPINFO exception{};
    UINT arg_error = 999;

    Call(std::initializer_list<Variant> args, bool put = false)
        : reversed(args.begin(), args.end()) {
        std::reverse(reversed.begin(), reversed.end());
        if (put) named.push_back(DISPID_PROPERTYPUT);
        params = {reversed.data(), named.data(), static_cast<UINT>(reversed.size()),
                  static_cast<UINT>(named.size())};
    }
    ~Call() {
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
    }
    HRESULT invoke(IDispatch* object, DISPID id, WORD flags) {
        return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, &result,
                              &exception, &arg_error);
    }
};

class DispatchTableTest : public ::testing::Test {
  protected:
    ComPtr<IDispatch> object = make_com<Sample>().As<IDispatch>();
};

TEST_F(DispatchTableTest, AnswersItsInterfacesAndIDispatch) {
    ASSERT_TRUE(object);
    ComPtr<ISample> sample = object.As<ISample>();
    ASSERT_TRUE(sample);
    EXPECT_EQ(static_cast<IDispatch*>(sample.get()), object.get());
    ComPtr<ISupportErrorInfo> support = object.As<ISupportErrorInfo>();
    ASSERT_TRUE(support);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ISample), S_OK);
    EXPECT_EQ(support.As<IDispatch>(), object);
}

TEST_F(DispatchTableTest, NamesResolveWithoutRegardToCase) {
    const char16_t* names[] = {u"aDD", u"name", u"ITEM"};
    const DISPID expected[] = {kAdd, DISPID_VALUE, kItem};
    for (int i = 0; i < 3; ++i) {
        LPOLESTR name = const_cast<LPOLESTR>(names[i]);
        DISPID id = 12345;
        EXPECT_EQ(object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id), S_OK);
        EXPECT_EQ(id, expected[i]);
    }
    LPOLESTR unknown[] = {const_cast<LPOLESTR>(u"Missing")};
    DISPID id = 0;
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, unknown, 1, 0, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);

    LPOLESTR with_parameter[] = {const_cast<LPOLESTR>(u"Add"), const_cast<LPOLESTR>(u"a")};
    DISPID ids[2];
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, with_parameter, 2, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], kAdd);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);
    EXPECT_EQ(object->GetIDsOfNames(IID_IDispatch, with_parameter, 1, 0, ids),
              DISP_E_UNKNOWNINTERFACE);
    UINT count = 9;
    EXPECT_EQ(object->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
}

TEST_F(DispatchTableTest, ArgumentsArriveInDeclarationOrderConverted) {
    struct Case {
        std::initializer_list<Variant> args;
        LONG sum;
    };
    const Case cases[] = {
        {{Variant(2), Variant(3)}, 5},
        {{Variant(u"40"), Variant(1.6)}, 42},
        {{Variant(1)}, 11},
        {{Variant(1), Variant::error(DISP_E_PARAMNOTFOUND)}, 11},
        {{Variant(-1), Variant(true)}, -2},
    };
    for (const Case& c : cases) {
        Call call(c.args);
        ASSERT_EQ(call.invoke(object.get(), kAdd, DISPATCH_METHOD), S_OK);
        EXPECT_EQ(call.result.vt, VT_I4);
        EXPECT_EQ(call.result.lVal, c.sum);
    }

    LONG referenced = 7;
    Variant by_reference;
    by_reference.vt = VT_I4 | VT_BYREF;
    by_reference.plVal = &referenced;
    Call call({by_reference, Variant(1)});
    ASSERT_EQ(call.invoke(object.get(), kAdd, DISPATCH_METHOD), S_OK);
    EXPECT_EQ(call.result.lVal, 8);

    // VT_VARIANT parameters take the value as passed.
    Call echo({Variant(u"as is")});
    ASSERT_EQ(echo.invoke(object.get(), kEcho, DISPATCH_METHOD), S_OK);
    EXPECT_EQ(bstr_view(echo.result.bstrVal), u"as is");
}

TEST_F(DispatchTableTest, BadCallsGiveTheirErrors) {
    struct Case {
        std::initializer_list<Variant> args;
        DISPID id;
        WORD flags;
        HRESULT hr;
        UINT arg_error;  // 999: not set
    };
    const Case cases[] = {
        {{Variant(1), Variant(2), Variant(3)}, kAdd, DISPATCH_METHOD, DISP_E_BADPARAMCOUNT, 999},
        {{}, kAdd, DISPATCH_METHOD, DISP_E_BADPARAMCOUNT, 999},
        {{Variant::error(DISP_E_PARAMNOTFOUND), Variant(2)},
         kAdd,
         DISPATCH_METHOD,
         DISP_E_PARAMNOTOPTIONAL,
         1},
        {{Variant(u"x"), Variant(2)}, kAdd, DISPATCH_METHOD, DISP_E_TYPEMISMATCH, 1},
        {{Variant(2), Variant(u"x")}, kAdd, DISPATCH_METHOD, DISP_E_TYPEMISMATCH, 0},
        {{Variant(1e12)}, kAdd, DISPATCH_METHOD, DISP_E_OVERFLOW, 0},
        {{Variant(1)}, 77, DISPATCH_METHOD, DISP_E_MEMBERNOTFOUND, 999},
        {{Variant(1)}, kAdd, DISPATCH_PROPERTYGET, DISP_E_MEMBERNOTFOUND, 999},
        {{Variant(u"v")}, kAdd, DISPATCH_PROPERTYPUT, DISP_E_MEMBERNOTFOUND, 999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hr);
        Call call(c.args);
        EXPECT_EQ(call.invoke(object.get(), c.id, c.flags), c.hr);
        EXPECT_EQ(call.arg_error, c.arg_error);
        EXPECT_EQ(call.result.vt, VT_EMPTY);
    }
    Call call({});
    EXPECT_EQ(object->Invoke(kAdd, IID_IDispatch, 0, DISPATCH_METHOD, &call.params, nullptr,
                             nullptr, nullptr),
              DISP_E_UNKNOWNINTERFACE);
}

TEST_F(DispatchTableTest, PropertyPutTakesTheNamedValue) {
    Call put({Variant(u"renamed")}, true);
    ASSERT_EQ(put.invoke(object.get(), DISPID_VALUE, DISPATCH_PROPERTYPUT), S_OK);
    Call get({});
    ASSERT_EQ(get.invoke(object.get(), DISPID_VALUE, DISPATCH_PROPERTYGET), S_OK);
    EXPECT_EQ(bstr_view(get.result.bstrVal), u"renamed");

    Call unnamed({Variant(u"x")});
    EXPECT_EQ(unnamed.invoke(object.get(), DISPID_VALUE, DISPATCH_PROPERTYPUT),
              DISP_E_PARAMNOTOPTIONAL);
    Call wrong_name({Variant(u"x")}, true);
    wrong_name.named[0] = 5;
    EXPECT_EQ(wrong_name.invoke(object.get(), DISPID_VALUE, DISPATCH_PROPERTYPUT),
              DISP_E_NONAMEDARGS);
    Call named_method({Variant(1)}, true);
    EXPECT_EQ(named_method.invoke(object.get(), kAdd, DISPATCH_METHOD), DISP_E_NONAMEDARGS);

    // The default member gives the object's value when it is converted.
    Variant as_object(object.get());
    Variant text;
    ASSERT_EQ(VariantChangeType(&text, &as_object, 0, VT_BSTR), S_OK);
    EXPECT_EQ(bstr_view(text.bstrVal), u"renamed");
    EXPECT_EQ(VariantChangeType(&text, &as_object, VARIANT_NOVALUEPROP, VT_BSTR),
              DISP_E_TYPEMISMATCH);
    Variant as_unknown(static_cast<IUnknown*>(object.get()));
    ASSERT_EQ(VariantChangeType(&text, &as_unknown, 0, VT_DISPATCH), S_OK);
    EXPECT_EQ(text.pdispVal, object.get());
}

TEST_F(DispatchTableTest, FailingHandlersRaiseExceptions) {
    Call item({Variant(1)});
    ASSERT_EQ(item.invoke(object.get(), kItem, DISPATCH_METHOD | DISPATCH_PROPERTYGET), S_OK);
    EXPECT_EQ(item.result.lVal, 100);

    Call bad({Variant(9)});
    EXPECT_EQ(bad.invoke(object.get(), kItem, DISPATCH_PROPERTYGET), DISP_E_EXCEPTION);
    EXPECT_EQ(bad.exception.scode, DISP_E_BADINDEX);
    EXPECT_EQ(bstr_view(bad.exception.bstrSource), u"Sample");
    EXPECT_EQ(bstr_view(bad.exception.bstrDescription), u"No such item");
    ComPtr<IErrorInfo> left;
    EXPECT_EQ(GetErrorInfo(0, left.put()), S_FALSE);

    Call thrown({});
    EXPECT_EQ(thrown.invoke(object.get(), kFail, DISPATCH_METHOD), DISP_E_EXCEPTION);
    EXPECT_EQ(thrown.exception.scode, E_ACCESSDENIED);
    EXPECT_EQ(thrown.exception.bstrDescription, nullptr);

    // Without an EXCEPINFO the caller gets the handler's code and the error info stays.
    Call bare({Variant(9)});
    EXPECT_EQ(object->Invoke(kItem, IID_NULL, 0, DISPATCH_METHOD, &bare.params, nullptr, nullptr,
                             nullptr),
              DISP_E_BADINDEX);
    EXPECT_EQ(GetErrorInfo(0, left.put()), S_OK);
}

TEST(DispatchTable, RejectsContradictoryTables) {
    using Member = DispatchMember<Sample>;
    auto ok = [](Sample&, DispatchCall&) { return S_OK; };
    EXPECT_THROW((DispatchTable<Sample>{Member{u"A", 1, DISPATCH_METHOD, {}, ok},
                                        Member{u"a", 2, DISPATCH_METHOD, {}, ok}}),
                 std::logic_error);
    EXPECT_THROW((DispatchTable<Sample>{Member{u"A", 1, DISPATCH_METHOD, {}, ok},
                                        Member{u"A", 1, DISPATCH_METHOD, {}, ok}}),
                 std::logic_error);
    EXPECT_THROW((DispatchTable<Sample>{Member{u"P", 1, DISPATCH_PROPERTYPUT, {}, ok}}),
                 std::logic_error);
}

}  // namespace
