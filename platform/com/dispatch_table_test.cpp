/*
 * Drives a hand-written dispatch table through IDispatch, the way an automation client would, and
 * checks results, error codes and ownership. Sample supplies the handlers; its DispatchObject base
 * forwards GetIDsOfNames and Invoke to the table, which binds the arguments, runs the handler and
 * delivers the [out] values. Call packs arguments into DISPPARAMS and owns what comes back, while
 * Slots holds the variables that by-reference arguments point at. Both lend out raw pointers, so a
 * Slots must outlive the Call that uses it, and a Call's vectors may not be reallocated without
 * rebuilding its params.
 */
#include "platform/com/dispatch_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/com/errorinfo.h"

namespace {

// Name needs no constant because it is bound to DISPID_VALUE. A new id must also stay clear of 77,
// which BadCallsGiveTheirErrors uses as an id without a member.
constexpr DISPID kAdd = 2;
constexpr DISPID kItem = 3;
constexpr DISPID kFail = 4;
constexpr DISPID kEcho = 5;
constexpr DISPID kDivide = 6;
constexpr DISPID kAppend = 7;

// {3C9D2E41-7A55-4F0B-9B1E-2D8C6A4F1E30}
constexpr IID IID_ISample{
    0x3C9D2E41, 0x7A55, 0x4F0B, {0x9B, 0x1E, 0x2D, 0x8C, 0x6A, 0x4F, 0x1E, 0x30}};

// A dual interface that does not name its base.
struct ISample : IDispatch {
    static constexpr const IID& iid = IID_ISample;
};

// Name is the default member; Add(a, [b = 10]); Item(index) fails outside 0..2;
// quotient = Divide(a, b, [out] remainder); Append([in, out] text, suffix, [out] length).
class Sample : public DispatchObject<Sample, ISupportErrorInfo, ISample> {
  public:
    HRESULT InterfaceSupportsErrorInfo(REFIID riid) override {
        // By the COM convention S_OK says that failures of this interface leave rich error info on
        // the thread, as Item does, and S_FALSE that they do not.
        return IsEqualIID(riid, IID_ISample) ? S_OK : S_FALSE;
    }

    // The IID is ignored because there is a single set of names. The table is built on the first
    // call and shared by all Sample objects, so handlers keep no state of their own: they are
    // captureless lambdas, which convert to plain function pointers, and reach the object through
    // self. The two Name entries may share name and DISPID because their kinds differ.
    static const DispatchTable<Sample>& DispatchTableOf(REFIID) {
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
                 // Copies the characters into the object's own string; the BSTR belongs to the
                 // call's argument and does not outlive it.
                 self.name_ = bstr_view(call.args[0].bstrVal);
                 return S_OK;
             }},
            {u"Add",
             kAdd,
             DISPATCH_METHOD,
             {{VT_I4}, {VT_I4, true}},
             [](Sample&, DispatchCall& call) {
                 // Has(1) is false when b was left out or passed as DISP_E_PARAMNOTFOUND, and lVal
                 // would then not be a number to add. Add(1) thus gives 1 + 10 = 11.
                 const LONG b = call.Has(1) ? call.args[1].lVal : 10;
                 call.result = Variant(call.args[0].lVal + b);
                 return S_OK;
             }},
            {u"Item",
             kItem,
             DISPATCH_METHOD | DISPATCH_PROPERTYGET,
             {{VT_I4}},
             [](Sample&, DispatchCall& call) {
                 if (call.args[0].lVal < 0 || call.args[0].lVal > 2) {
                     // The error info is filled in first and then attached to the thread, where
                     // DispatchBinder::Finish picks it up after the handler has returned its
                     // failure code. The const_casts are there because the COM setters take
                     // non-const strings.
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
                 // Hands the argument back with its type intact, which lets a test see that a
                 // VT_VARIANT parameter is not converted.
                 call.result = call.args[0];
                 return S_OK;
             }},
            {u"Divide",
             kDivide,
             DISPATCH_METHOD,
             {{VT_I4}, {VT_I4}, DispatchParam::out(VT_I4), DispatchParam::retval(VT_INT)},
             [](Sample&, DispatchCall& call) {
                 const LONG a = call.args[0].lVal, b = call.args[1].lVal;
                 call.args[2].lVal = 99;  // must not reach the caller when the call fails
                 // Returning a failure here makes Invoke skip Deliver, so the 99 stays in args and
                 // the caller's variable keeps its old value.
                 if (b == 0) return DISP_E_DIVBYZERO;
                 call.args[2].lVal = a % b;
                 // Produces a VT_I4 although the member declares VT_INT for its retval, so the
                 // conversion to the declared type is exercised too.
                 call.result = Variant(a / b);
                 return S_OK;
             }},
            {u"Append",
             kAppend,
             DISPATCH_METHOD,
             {DispatchParam::in_out(VT_BSTR), {VT_BSTR}, DispatchParam::out(VT_VARIANT, true)},
             [](Sample&, DispatchCall& call) {
                 // Takes a copy before args[0] is replaced below, since the view points into the
                 // BSTR that args[0] holds.
                 std::u16string text(bstr_view(call.args[0].bstrVal));
                 text += bstr_view(call.args[1].bstrVal);
                 call.args[0] = Variant(text);
                 // An omitted [out] argument is a VT_ERROR placeholder with no caller variable
                 // behind it, so the length is stored only when a reference was passed. For "ab"
                 // and "cd" it is 4.
                 if (call.Has(2)) call.args[2] = Variant(static_cast<std::int32_t>(text.size()));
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
    // params points into this vector and into named. Changing an element in place is fine, but
    // growing either vector or copying the Call leaves params pointing at the wrong storage.
    std::vector<Variant> reversed;
    std::vector<DISPID> named;
    DISPPARAMS params{};
    Variant result;
    EXCEPINFO exception{};
    // 999 is larger than any argument index used here, so finding it after a call shows that
    // Invoke did not report an argument.
    UINT arg_error = 999;

    Call(std::initializer_list<Variant> args, bool put = false)
        : reversed(args.begin(), args.end()) {
        // Add(a, b) is stored as {b, a}. An index reported in arg_error counts in this order: 0 is
        // the last argument of the call, and with two arguments 1 is the first.
        std::reverse(reversed.begin(), reversed.end());
        // Named arguments pair up with the front of the reversed array, so this single name labels
        // the last argument in call order, which is the value of a property put.
        if (put) named.push_back(DISPID_PROPERTYPUT);
        params = {reversed.data(), named.data(), static_cast<UINT>(reversed.size()),
                  static_cast<UINT>(named.size())};
    }
    // Invoke hands the EXCEPINFO strings over to the caller. SysFreeString accepts null, so a call
    // that raised nothing needs no special case.
    ~Call() {
        SysFreeString(exception.bstrSource);
        SysFreeString(exception.bstrDescription);
        SysFreeString(exception.bstrHelpFile);
    }
    HRESULT Invoke(IDispatch* object, DISPID id, WORD flags) {
        return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, &result,
                              &exception, &arg_error);
    }
};

class DispatchTableTest : public ::testing::Test {
  protected:
    // The fixture is constructed anew for each test, so a name set by one test is not seen by
    // another.
    ComPtr<IDispatch> object = make_com<Sample>().As<IDispatch>();
};

TEST_F(DispatchTableTest, AnswersItsInterfacesAndIDispatch) {
    ASSERT_TRUE(object);
    ComPtr<ISample> sample = object.As<ISample>();
    ASSERT_TRUE(sample);
    // ISupportErrorInfo comes first in Sample's list but does not derive from IDispatch, so the
    // lookup passes over it and answers IDispatch with the ISample base.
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
        // Starts from a value that no member has, so a lookup that returned S_OK without storing
        // an id would be noticed.
        DISPID id = 12345;
        EXPECT_EQ(object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id), S_OK);
        EXPECT_EQ(id, expected[i]);
    }
    LPOLESTR unknown[] = {const_cast<LPOLESTR>(u"Missing")};
    DISPID id = 0;
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, unknown, 1, 0, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);

    // Names after the first stand for parameters, and the table records none. The call as a whole
    // fails, yet the member's own id is still filled in and only the second becomes
    // DISPID_UNKNOWN.
    LPOLESTR with_parameter[] = {const_cast<LPOLESTR>(u"Add"), const_cast<LPOLESTR>(u"a")};
    DISPID ids[2];
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, with_parameter, 2, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], kAdd);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);
    // The riid argument of GetIDsOfNames and Invoke is reserved and has to be IID_NULL; even
    // IID_IDispatch is refused.
    EXPECT_EQ(object->GetIDsOfNames(IID_IDispatch, with_parameter, 1, 0, ids),
              DISP_E_UNKNOWNINTERFACE);
    UINT count = 9;
    EXPECT_EQ(object->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
}

TEST_F(DispatchTableTest, ArgumentsArriveInDeclarationOrderConverted) {
    struct Case {
        // The array behind this initializer_list lives as long as cases only because the elements
        // are initialised in place as aggregates. Giving Case a constructor, or moving the lists
        // elsewhere, would leave it dangling.
        std::initializer_list<Variant> args;
        LONG sum;
    };
    // Conversion follows the VARIANT rules: "40" becomes 40 and 1.6 rounds to 2, giving 42; true
    // is -1 as a number, so -1 and true give -2. An omitted b and an explicit DISP_E_PARAMNOTFOUND
    // both fall back to 10.
    const Case cases[] = {
        {{Variant(2), Variant(3)}, 5},
        {{Variant(u"40"), Variant(1.6)}, 42},
        {{Variant(1)}, 11},
        {{Variant(1), Variant::Error(DISP_E_PARAMNOTFOUND)}, 11},
        {{Variant(-1), Variant(true)}, -2},
    };
    for (const Case& c : cases) {
        Call call(c.args);
        ASSERT_EQ(call.Invoke(object.get(), kAdd, DISPATCH_METHOD), S_OK);
        EXPECT_EQ(call.result.vt, VT_I4);
        EXPECT_EQ(call.result.lVal, c.sum);
    }

    // A plain [in] parameter also accepts a reference: the binder reads the 7 through the pointer,
    // and the handler sees an ordinary VT_I4.
    LONG referenced = 7;
    Variant by_reference;
    by_reference.vt = VT_I4 | VT_BYREF;
    by_reference.plVal = &referenced;
    Call call({by_reference, Variant(1)});
    ASSERT_EQ(call.Invoke(object.get(), kAdd, DISPATCH_METHOD), S_OK);
    EXPECT_EQ(call.result.lVal, 8);

    // VT_VARIANT parameters take the value as passed.
    Call echo({Variant(u"as is")});
    ASSERT_EQ(echo.Invoke(object.get(), kEcho, DISPATCH_METHOD), S_OK);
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
    // Indices count from the end of the call: with two arguments a bad first one is reported as 1
    // and a bad second one as 0. Wrong counts and unknown members concern no single argument, so
    // arg_error stays untouched. Add exists, but asking for it with a property flag still finds no
    // member, because the kind has to match as well as the id.
    const Case cases[] = {
        {{Variant(1), Variant(2), Variant(3)}, kAdd, DISPATCH_METHOD, DISP_E_BADPARAMCOUNT, 999},
        {{}, kAdd, DISPATCH_METHOD, DISP_E_BADPARAMCOUNT, 999},
        {{Variant::Error(DISP_E_PARAMNOTFOUND), Variant(2)},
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
        EXPECT_EQ(call.Invoke(object.get(), c.id, c.flags), c.hr);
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
    ASSERT_EQ(put.Invoke(object.get(), DISPID_VALUE, DISPATCH_PROPERTYPUT), S_OK);
    Call get({});
    ASSERT_EQ(get.Invoke(object.get(), DISPID_VALUE, DISPATCH_PROPERTYGET), S_OK);
    EXPECT_EQ(bstr_view(get.result.bstrVal), u"renamed");

    // Without the DISPID_PROPERTYPUT name the string does not count as the new value, so the value
    // is reported as missing.
    Call unnamed({Variant(u"x")});
    EXPECT_EQ(unnamed.Invoke(object.get(), DISPID_VALUE, DISPATCH_PROPERTYPUT),
              DISP_E_PARAMNOTOPTIONAL);
    Call wrong_name({Variant(u"x")}, true);
    // Overwrites the element in place, so params.rgdispidNamedArgs still points at it.
    wrong_name.named[0] = 5;
    EXPECT_EQ(wrong_name.Invoke(object.get(), DISPID_VALUE, DISPATCH_PROPERTYPUT),
              DISP_E_NONAMEDARGS);
    Call named_method({Variant(1)}, true);
    EXPECT_EQ(named_method.Invoke(object.get(), kAdd, DISPATCH_METHOD), DISP_E_NONAMEDARGS);

    // The default member gives the object's value when it is converted.
    Variant as_object(object.get());
    Variant text;
    // Conversion to a string asks the object for its DISPID_VALUE property, so this passes through
    // the table's Name getter and yields the value put above. VARIANT_NOVALUEPROP forbids that
    // step, which leaves no way to convert.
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
    // Some clients cannot tell a call from an indexed property get and send both flags; Item
    // declares both kinds and is found either way.
    ASSERT_EQ(item.Invoke(object.get(), kItem, DISPATCH_METHOD | DISPATCH_PROPERTYGET), S_OK);
    EXPECT_EQ(item.result.lVal, 100);

    Call bad({Variant(9)});
    EXPECT_EQ(bad.Invoke(object.get(), kItem, DISPATCH_PROPERTYGET), DISP_E_EXCEPTION);
    EXPECT_EQ(bad.exception.scode, DISP_E_BADINDEX);
    EXPECT_EQ(bstr_view(bad.exception.bstrSource), u"Sample");
    EXPECT_EQ(bstr_view(bad.exception.bstrDescription), u"No such item");
    ComPtr<IErrorInfo> left;
    // Finish has moved the error info into EXCEPINFO and off the thread, so a later failure cannot
    // pick up this description by mistake.
    EXPECT_EQ(GetErrorInfo(0, left.put()), S_FALSE);

    // The handler throws HResultError; Invoke catches it before it can cross the interface and
    // treats its code like a returned one. No error info was set, hence the null description.
    Call thrown({});
    EXPECT_EQ(thrown.Invoke(object.get(), kFail, DISPATCH_METHOD), DISP_E_EXCEPTION);
    EXPECT_EQ(thrown.exception.scode, E_ACCESSDENIED);
    EXPECT_EQ(thrown.exception.bstrDescription, nullptr);

    // Without an EXCEPINFO the caller gets the handler's code and the error info stays.
    Call bare({Variant(9)});
    EXPECT_EQ(object->Invoke(kItem, IID_NULL, 0, DISPATCH_METHOD, &bare.params, nullptr, nullptr,
                             nullptr),
              DISP_E_BADINDEX);
    // Reading the error info also removes it from the thread, so it does not carry over into the
    // tests that follow.
    EXPECT_EQ(GetErrorInfo(0, left.put()), S_OK);
}

// Where a by-reference argument points.
enum class Ref { i4, integer, variant, i2, bstr, by_value, null, missing, absent };

// The numbers start at -1 and the VARIANT as a string, so an untouched slot can be told from one
// that received a 2, a 3 or a 4. text is a bare BSTR that the struct does not free; a test that
// fills it must do so.
struct Slots {
    LONG i4 = -1;
    INT integer = -1;
    SHORT i2 = -1;
    BSTR text = nullptr;
    Variant variant{u"old"};

    // Builds the argument for one case. The by-reference kinds point into this object and own
    // nothing, by_value and missing give arguments that are no reference at all, and null is a
    // well-typed reference with no target.
    Variant Reference(Ref ref) {
        Variant v;
        switch (ref) {
            case Ref::i4:
                v.vt = VT_BYREF | VT_I4;
                v.plVal = &i4;
                break;
            case Ref::integer:
                v.vt = VT_BYREF | VT_INT;
                v.pintVal = &integer;
                break;
            case Ref::variant:
                v.vt = VT_BYREF | VT_VARIANT;
                v.pvarVal = &variant;
                break;
            case Ref::i2:
                v.vt = VT_BYREF | VT_I2;
                v.piVal = &i2;
                break;
            case Ref::bstr:
                v.vt = VT_BYREF | VT_BSTR;
                v.pbstrVal = &text;
                break;
            case Ref::by_value:
                return Variant(std::int32_t{0});
            case Ref::null:
                v.vt = VT_BYREF | VT_I4;
                v.plVal = nullptr;
                break;
            case Ref::missing:
                return Variant::Error(DISP_E_PARAMNOTFOUND);
            case Ref::absent:
                break;
        }
        return v;
    }
    // The value written through the reference; -1 when nothing was.
    LONG Written(Ref ref) const {
        switch (ref) {
            case Ref::i4:
                return i4;
            case Ref::integer:
                return integer;
            case Ref::variant:
                // The type is checked first because the initial VARIANT holds a string, whose bits
                // read as lVal would be meaningless.
                return variant.vt == VT_I4 || variant.vt == VT_INT ? variant.lVal : -1;
            default:
                return -1;
        }
    }
};

TEST_F(DispatchTableTest, OutParametersAreWrittenThroughReferences) {
    struct Case {
        Ref remainder;
        Ref quotient;  // absent: the quotient comes back in pVarResult
        LONG divisor;
        HRESULT hr;
        UINT arg_error;  // 999: not set
    };
    // Each call is 17 divided by the divisor, so 5 gives quotient 3 and remainder 2. A typed
    // reference must match the declared type, VT_I4 and VT_INT counting as one; VT_I2 is refused
    // rather than converted. A bad remainder has index 0 when it is the last argument, but 1 when
    // a quotient reference follows it.
    const Case cases[] = {
        {Ref::i4, Ref::absent, 5, S_OK, 999},
        {Ref::integer, Ref::absent, 5, S_OK, 999},
        {Ref::variant, Ref::absent, 5, S_OK, 999},
        {Ref::i4, Ref::i4, 5, S_OK, 999},
        {Ref::variant, Ref::variant, 5, S_OK, 999},
        {Ref::integer, Ref::variant, 5, S_OK, 999},
        // A failing call writes nothing.
        {Ref::i4, Ref::absent, 0, DISP_E_EXCEPTION, 999},
        {Ref::variant, Ref::variant, 0, DISP_E_EXCEPTION, 999},
        {Ref::by_value, Ref::absent, 5, DISP_E_TYPEMISMATCH, 0},
        {Ref::bstr, Ref::absent, 5, DISP_E_TYPEMISMATCH, 0},
        {Ref::i2, Ref::absent, 5, DISP_E_TYPEMISMATCH, 0},
        {Ref::null, Ref::absent, 5, E_INVALIDARG, 0},
        {Ref::missing, Ref::absent, 5, DISP_E_PARAMNOTOPTIONAL, 0},
        {Ref::bstr, Ref::i4, 5, DISP_E_TYPEMISMATCH, 1},
        {Ref::i4, Ref::bstr, 5, DISP_E_TYPEMISMATCH, 0},
        {Ref::i4, Ref::by_value, 5, DISP_E_TYPEMISMATCH, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.remainder) << " "
                                        << static_cast<int>(c.quotient) << " " << c.divisor);
        Slots remainder, quotient;
        std::vector<Variant> args{Variant(17), Variant(c.divisor),
                                  remainder.Reference(c.remainder)};
        // The quotient goes last, in the place of the [out, retval] parameter, and is then
        // delivered there instead of in pVarResult.
        if (c.quotient != Ref::absent) args.push_back(quotient.Reference(c.quotient));
        Call call({});
        call.reversed.assign(args.rbegin(), args.rend());
        // assign may have moved the vector's storage, so params is rebuilt from the new data
        // pointer and count.
        call.params = {call.reversed.data(), nullptr, static_cast<UINT>(args.size()), 0};

        EXPECT_EQ(call.Invoke(object.get(), kDivide, DISPATCH_METHOD), c.hr);
        EXPECT_EQ(call.arg_error, c.arg_error);
        const bool ok = c.hr == S_OK;
        EXPECT_EQ(remainder.Written(c.remainder), ok ? 2 : -1);
        if (c.quotient == Ref::absent) {
            // The handler's VT_I4 comes back as the declared type.
            EXPECT_EQ(call.result.vt, ok ? VT_INT : VT_EMPTY);
            if (ok) {
                EXPECT_EQ(call.result.lVal, 3);
            }
        } else {
            EXPECT_EQ(quotient.Written(c.quotient), ok ? 3 : -1);
            if (ok && c.quotient == Ref::variant) {
                EXPECT_EQ(quotient.variant.vt, VT_INT);
            }
            EXPECT_EQ(call.result.vt, VT_EMPTY);
        }
        // On success the old string is cleared and replaced by the declared VT_I4; on failure the
        // VARIANT must still be the string it started as.
        if (c.remainder == Ref::variant) {
            EXPECT_EQ(remainder.variant.vt, ok ? VT_I4 : VT_BSTR);
        }
        if (c.hr == DISP_E_EXCEPTION) {
            EXPECT_EQ(call.exception.scode, DISP_E_DIVBYZERO);
        }
    }

    Slots slots;
    // Divide takes at most four arguments, the fourth being the optional place for the retval, so
    // a fifth is one too many.
    Call extra(
        {Variant(1), Variant(1), slots.Reference(Ref::i4), slots.Reference(Ref::i4), Variant(1)});
    EXPECT_EQ(extra.Invoke(object.get(), kDivide, DISPATCH_METHOD), DISP_E_BADPARAMCOUNT);
}

TEST_F(DispatchTableTest, InOutParametersTakeAndReplaceTheirValue) {
    // A typed reference: the old string is freed and replaced.
    Slots typed;
    // The callee frees this string and stores a newly allocated one in its place, so the test
    // releases only the final value.
    typed.text = SysAllocString(u"ab");
    Call call({typed.Reference(Ref::bstr), Variant(u"cd")});
    ASSERT_EQ(call.Invoke(object.get(), kAppend, DISPATCH_METHOD), S_OK);
    EXPECT_EQ(bstr_view(typed.text), u"abcd");
    SysFreeString(typed.text);

    // A referenced VARIANT is converted on the way in and gets the declared type back.
    struct Case {
        Variant before;
        HRESULT hr;
        const char16_t* after;
    };
    // 12 is converted to "12" before the handler appends "cd". Null has no string form, so binding
    // fails and the VARIANT stays VT_NULL; text is the first of three arguments and is therefore
    // reported as index 2.
    const Case cases[] = {
        {Variant(u"ab"), S_OK, u"abcd"},
        {Variant(12), S_OK, u"12cd"},
        {Variant::Null(), DISP_E_TYPEMISMATCH, nullptr},
    };
    for (const Case& c : cases) {
        Slots text, length;
        // Set before Reference is called for clarity only in order, but it must precede Invoke,
        // which reads the incoming value through the pointer.
        text.variant = c.before;
        Call append({text.Reference(Ref::variant), Variant(u"cd"), length.Reference(Ref::variant)});
        EXPECT_EQ(append.Invoke(object.get(), kAppend, DISPATCH_METHOD), c.hr);
        if (!c.after) {
            EXPECT_EQ(append.arg_error, 2u);
            EXPECT_EQ(text.variant.vt, VT_NULL);
            continue;
        }
        ASSERT_EQ(text.variant.vt, VT_BSTR);
        EXPECT_EQ(bstr_view(text.variant.bstrVal), c.after);
        EXPECT_EQ(length.Written(Ref::variant), 4);
    }

    // The optional [out] may be left out.
    Slots text;
    // With two arguments the handler finds Has(2) false and skips the length; the text is still
    // written back.
    Call short_call({text.Reference(Ref::variant), Variant(u"!")});
    ASSERT_EQ(short_call.Invoke(object.get(), kAppend, DISPATCH_METHOD), S_OK);
    EXPECT_EQ(bstr_view(text.variant.bstrVal), u"old!");
}

TEST(DispatchTable, RejectsContradictoryTables) {
    using Member = DispatchMember<Sample>;
    auto ok = [](Sample&, DispatchCall&) { return S_OK; };
    // Names are compared without regard to case, so "A" and "a" with different ids would make a
    // lookup ambiguous.
    EXPECT_THROW((DispatchTable<Sample>{Member{u"A", 1, DISPATCH_METHOD, {}, ok},
                                        Member{u"a", 2, DISPATCH_METHOD, {}, ok}}),
                 std::logic_error);
    // The same name, id and kind twice leaves no way to choose a handler, unlike Sample's Name
    // pair, where get and put differ.
    EXPECT_THROW((DispatchTable<Sample>{Member{u"A", 1, DISPATCH_METHOD, {}, ok},
                                        Member{u"A", 1, DISPATCH_METHOD, {}, ok}}),
                 std::logic_error);
    // A property put needs at least one parameter, since the last one is the value.
    EXPECT_THROW((DispatchTable<Sample>{Member{u"P", 1, DISPATCH_PROPERTYPUT, {}, ok}}),
                 std::logic_error);
    // In turn: a retval that is not the last parameter, and two types that cannot be passed by
    // reference, VT_DECIMAL and an array.
    const std::vector<DispatchParam> unusable[] = {
        {DispatchParam::retval(VT_I4), {VT_I4}},
        {DispatchParam::out(VT_DECIMAL)},
        {DispatchParam::out(VT_ARRAY | VT_VARIANT)},
    };
    for (const auto& params : unusable)
        EXPECT_THROW((DispatchTable<Sample>{Member{u"M", 1, DISPATCH_METHOD, params, ok}}),
                     std::logic_error);
    // The value of a property put is purely an input, so declaring it [in, out] is refused.
    EXPECT_THROW((DispatchTable<Sample>{
                     Member{u"P", 1, DISPATCH_PROPERTYPUT, {DispatchParam::in_out(VT_I4)}, ok}}),
                 std::logic_error);
}

}  // namespace
