/*
 * Copies, clears and converts VARIANT values, and implements the owning Variant class on top of
 * those functions. A conversion checks the type, looks through a reference, and then lets coerce
 * build the result in a separate VARIANT that replaces the destination at the very end, so a
 * failed conversion leaves the old value alone. Numeric conversions go through the intermediate
 * Number, filled by number_of and written with range checks by store_number, so no pair of types
 * needs code of its own. The helpers set the type tag of their output last, and the callers rely
 * on an unset tag meaning that nothing is owned.
 */
#include "platform/com/variant.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/com/dispatch.h"
#include "platform/com/hresult_error.h"
#include "platform/com/safearray.h"

namespace {

constexpr VARTYPE kFlagMask = VT_ARRAY | VT_BYREF;

// Accepts a base type optionally combined with the array and reference flags. VT_VARIANT is valid
// behind a reference or as an array element but not on its own, and VT_EMPTY and VT_NULL are valid
// only without flags. Unknown base types drop out because vartype_value_size gives 0 for them.
bool valid_variant_type(VARTYPE vt) {
    if (vt & ~(VT_TYPEMASK | kFlagMask)) return false;
    const VARTYPE base = vt & VT_TYPEMASK;
    if (vt & VT_ARRAY) return base != VT_EMPTY && base != VT_NULL && vartype_value_size(base) != 0;
    if (vt & VT_BYREF) return vartype_value_size(base) != 0;
    return base == VT_EMPTY || base == VT_NULL ||
           (base != VT_VARIANT && vartype_value_size(base) != 0);
}

// A conversion makes a value of its own, so a reference type cannot be asked for.
bool valid_target_type(VARTYPE vt) {
    if (vt & VT_BYREF) return false;
    return valid_variant_type(vt);
}

bool is_unsigned_type(VARTYPE vt) {
    return vt == VT_UI1 || vt == VT_UI2 || vt == VT_UI4 || vt == VT_UINT || vt == VT_UI8;
}

// A shallow view of the value a by-reference VARIANT points to.
HRESULT dereference(const VARIANT& source, VARIANT& view) {
    view = source;
    if (!(source.vt & VT_BYREF)) return S_OK;
    if (!source.byref) return E_INVALIDARG;
    const VARTYPE type = source.vt & ~VT_BYREF;
    // One level of indirection is followed. A reference to a VARIANT that is itself a reference is
    // refused, so callers can count on a view without VT_BYREF.
    if (type == VT_VARIANT) {
        view = *source.pvarVal;
        return (view.vt & VT_BYREF) ? E_INVALIDARG : S_OK;
    }
    // The payload is zeroed first because the copy below may fill just part of it, for instance 2
    // bytes for a VT_I2.
    view.brecVal = {};
    view.vt = type;
    // A reference to an array points to the SAFEARRAY pointer, not to the elements.
    const std::size_t size = (type & VT_ARRAY) ? sizeof(SAFEARRAY*) : vartype_value_size(type);
    // The members of the union start at the same address, so copying raw bytes serves each type
    // without a switch. Pointers are copied as they are, so the view owns nothing and must not be
    // cleared.
    std::memcpy(&view.llVal, source.byref, size);
    return S_OK;
}

// A deep copy of source into out (which holds nothing); out is VT_EMPTY on failure.
HRESULT copy_value(const VARIANT& source, VARIANT& out) {
    // The plain copy is complete for numbers, dates and the like; the branches below give out its
    // own array, string or reference.
    out = source;
    // The copy of a reference refers to the same storage as the source and owns nothing.
    if (source.vt & VT_BYREF) return S_OK;
    HRESULT hr = S_OK;
    if (source.vt & VT_ARRAY) {
        hr = SafeArrayCopy(source.parray, &out.parray);
    } else if (source.vt == VT_BSTR) {
        if (source.bstrVal) {
            // Copied by byte length, so embedded zeros and odd lengths survive. A null string
            // stays null.
            out.bstrVal = SysAllocStringByteLen(reinterpret_cast<LPCSTR>(source.bstrVal),
                                                SysStringByteLen(source.bstrVal));
            if (!out.bstrVal) hr = E_OUTOFMEMORY;
        }
    } else if (source.vt == VT_UNKNOWN || source.vt == VT_DISPATCH) {
        // IDispatch derives from IUnknown, so punkVal serves both types.
        if (source.punkVal) source.punkVal->AddRef();
    }
    // After the plain copy out may still hold the source's pointer; emptying it keeps a caller
    // from freeing what the source owns.
    if (FAILED(hr)) VariantInit(&out);
    return hr;
}

// Moves result into dest once dest's old contents are freed.
HRESULT replace(VARIANT* dest, VARIANT& result) {
    // Clearing fails for an invalid type or an array that cannot be destroyed. The new value is
    // then freed so that it does not leak, and dest keeps what it had.
    HRESULT hr = VariantClear(dest);
    if (FAILED(hr)) {
        VariantClear(&result);
        return hr;
    }
    *dest = result;
    return S_OK;
}

// ---- numbers -------------------------------------------------------------

struct Number {
    // Tells which of the fields below holds the value; the others stay 0. Signed and unsigned
    // integers are kept apart so that the full range of both 64-bit types fits without rounding.
    enum class Kind { Signed, Unsigned, Real, Currency };
    Kind kind = Kind::Signed;
    std::int64_t i = 0;  // Signed; Currency (scaled by 10,000)
    std::uint64_t u = 0;
    double d = 0;
};

constexpr std::int64_t kCurrencyScale = 10000;
// 2^63, which a double holds exactly. The largest int64, one less, would round up to this same
// value.
constexpr double kTwo63 = 9223372036854775808.0;

Number signed_number(std::int64_t v) { return {Number::Kind::Signed, v, 0, 0}; }
Number unsigned_number(std::uint64_t v) { return {Number::Kind::Unsigned, 0, v, 0}; }
Number real_number(double v) { return {Number::Kind::Real, 0, 0, v}; }

// Round half to even, as automation rounds everywhere.
double round_even(double x) {
    // 2.5 has floor 2 and rest 0.5, and 2 is even, so it stays 2, while 3.5 goes to 4. For
    // negative values floor goes down: -2.5 gives -3 with rest 0.5, and -3 is odd, so the result
    // is -2.
    double r = std::floor(x);
    const double rest = x - r;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(r, 2.0) != 0)) r += 1;
    return r;
}

// Rounds half to even in integers, so no digits are lost through a double. Division truncates
// toward zero and the rest has the sign of the value: 25000 (2.5) gives 2, 35000 gives 4, and
// -35000 gives -3 with rest -5000 and so -4.
std::int64_t round_currency(std::int64_t scaled) {
    std::int64_t whole = scaled / kCurrencyScale;
    const std::int64_t rest = scaled % kCurrencyScale;
    const bool odd = (whole & 1) != 0;
    if (rest > 5000 || (rest == 5000 && odd)) ++whole;
    if (rest < -5000 || (rest == -5000 && odd)) --whole;
    return whole;
}

// 64-bit integers beyond 2^53 may lose their low digits here, which is why integer targets do not
// go through this function.
double to_double(const Number& n) {
    switch (n.kind) {
        case Number::Kind::Signed:
            return static_cast<double>(n.i);
        case Number::Kind::Unsigned:
            return static_cast<double>(n.u);
        case Number::Kind::Currency:
            return static_cast<double>(n.i) / kCurrencyScale;
        case Number::Kind::Real:
            break;
    }
    return n.d;
}

// The bounds are inclusive, and hi must not be negative because it is compared as unsigned below.
// A failing call may still have written out, so callers have to look at the result first.
HRESULT to_signed(const Number& n, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    switch (n.kind) {
        case Number::Kind::Signed:
            out = n.i;
            break;
        case Number::Kind::Currency:
            out = round_currency(n.i);
            break;
        case Number::Kind::Unsigned:
            // Compared before the cast, since a value above the int64 range would turn negative
            // and could pass the check at the end.
            if (n.u > static_cast<std::uint64_t>(hi)) return DISP_E_OVERFLOW;
            out = static_cast<std::int64_t>(n.u);
            break;
        case Number::Kind::Real: {
            if (!std::isfinite(n.d)) return DISP_E_OVERFLOW;
            const double r = round_even(n.d);
            // The range is checked after rounding: for -128 to 127, 127.5 rounds to 128 and
            // overflows, while -128.5 rounds to -128 and fits. For the int64 maximum the cast
            // already gives 2^63 and adding 1 changes nothing, so >= is needed to refuse 2^63
            // itself.
            if (r < static_cast<double>(lo) || r >= static_cast<double>(hi) + 1.0)
                return DISP_E_OVERFLOW;
            out = static_cast<std::int64_t>(r);
            break;
        }
    }
    return out < lo || out > hi ? DISP_E_OVERFLOW : S_OK;
}

// Negative values overflow unless they round to zero: -0.4 gives 0, -0.6 overflows.
HRESULT to_unsigned(const Number& n, std::uint64_t hi, std::uint64_t& out) {
    std::int64_t whole = 0;
    switch (n.kind) {
        case Number::Kind::Unsigned:
            out = n.u;
            break;
        case Number::Kind::Signed:
        case Number::Kind::Currency:
            whole = n.kind == Number::Kind::Signed ? n.i : round_currency(n.i);
            if (whole < 0) return DISP_E_OVERFLOW;
            out = static_cast<std::uint64_t>(whole);
            break;
        case Number::Kind::Real: {
            if (!std::isfinite(n.d)) return DISP_E_OVERFLOW;
            const double r = round_even(n.d);
            // For the uint64 maximum the cast rounds up to 2^64, the first value that does not
            // fit, and >= refuses it.
            if (r < 0 || r >= static_cast<double>(hi) + 1.0) return DISP_E_OVERFLOW;
            out = static_cast<std::uint64_t>(r);
            break;
        }
    }
    return out > hi ? DISP_E_OVERFLOW : S_OK;
}

HRESULT to_currency(const Number& n, std::int64_t& out) {
    // The largest whole amount that can be scaled, 922337203685477. Testing against it before
    // multiplying avoids signed overflow, which is undefined.
    constexpr std::int64_t limit = std::numeric_limits<std::int64_t>::max() / kCurrencyScale;
    switch (n.kind) {
        case Number::Kind::Currency:
            out = n.i;
            return S_OK;
        case Number::Kind::Signed:
            if (n.i > limit || n.i < -limit) return DISP_E_OVERFLOW;
            out = n.i * kCurrencyScale;
            return S_OK;
        case Number::Kind::Unsigned:
            if (n.u > static_cast<std::uint64_t>(limit)) return DISP_E_OVERFLOW;
            out = static_cast<std::int64_t>(n.u) * kCurrencyScale;
            return S_OK;
        case Number::Kind::Real:
            break;
    }
    if (!std::isfinite(n.d)) return DISP_E_OVERFLOW;
    // Rounding happens at the fourth decimal, after scaling: 1.5 becomes 15000.
    const double r = round_even(n.d * kCurrencyScale);
    // The bounds are not symmetric: -2^63 fits an int64 and 2^63 does not.
    if (r < -kTwo63 || r >= kTwo63) return DISP_E_OVERFLOW;
    out = static_cast<std::int64_t>(r);
    return S_OK;
}

// Tests the value without rounding, so 0.3 or a currency amount of 0.0001 counts as true.
bool is_nonzero(const Number& n) {
    switch (n.kind) {
        case Number::Kind::Unsigned:
            return n.u != 0;
        case Number::Kind::Real:
            return n.d != 0;
        default:
            return n.i != 0;
    }
}

// ---- text ----------------------------------------------------------------

std::u16string_view trim(std::u16string_view text) {
    // The range from tab to carriage return also covers line feed, vertical tab and form feed.
    auto space = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// Folds A to Z by hand, so the result does not depend on a locale.
bool equals_ascii_nocase(std::u16string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char16_t c = a[i];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        char d = b[i];
        if (d >= 'A' && d <= 'Z') d = static_cast<char>(d - 'A' + 'a');
        if (c != static_cast<unsigned char>(d)) return false;
    }
    return true;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Decimal text: [sign] digits [. digits] [e [sign] digits], spaces around.
HRESULT parse_number(std::u16string_view text, Number& out) {
    // The grammar is checked by hand first, because from_chars alone would also take words such as
    // "inf" and would stop quietly at trailing text.
    text = trim(text);
    std::string s;
    for (char16_t c : text) {
        if (c > 0x7F) return DISP_E_TYPEMISMATCH;
        s.push_back(static_cast<char>(c));
    }
    std::size_t pos = 0;
    const bool negative = pos < s.size() && s[pos] == '-';
    if (pos < s.size() && (s[pos] == '-' || s[pos] == '+')) ++pos;
    // The sign is left out of this range because from_chars for an unsigned type does not accept
    // one.
    const std::size_t digits_start = pos;
    std::size_t mantissa_digits = 0;
    while (pos < s.size() && is_digit(s[pos])) ++pos, ++mantissa_digits;
    const std::size_t digits_end = pos;
    bool integral = true;
    if (pos < s.size() && s[pos] == '.') {
        integral = false;
        ++pos;
        while (pos < s.size() && is_digit(s[pos])) ++pos, ++mantissa_digits;
    }
    // One digit on either side of the point is enough, so "5." and ".5" pass while "", "-" and "."
    // do not.
    if (mantissa_digits == 0) return DISP_E_TYPEMISMATCH;
    if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
        integral = false;
        ++pos;
        if (pos < s.size() && (s[pos] == '-' || s[pos] == '+')) ++pos;
        // An exponent needs a digit: "1e" and "1e+" are refused.
        if (pos == s.size() || !is_digit(s[pos])) return DISP_E_TYPEMISMATCH;
        while (pos < s.size() && is_digit(s[pos])) ++pos;
    }
    if (pos != s.size()) return DISP_E_TYPEMISMATCH;

    // Whole numbers are read as integers to stay exact: 9007199254740993 would become
    // 9007199254740992 as a double.
    if (integral) {
        std::uint64_t magnitude = 0;
        auto [end, ec] = std::from_chars(s.data() + digits_start, s.data() + digits_end, magnitude);
        (void)end;
        if (ec == std::errc()) {
            constexpr std::uint64_t max_signed = std::numeric_limits<std::int64_t>::max();
            if (!negative && magnitude > max_signed) {
                out = unsigned_number(magnitude);
                return S_OK;
            }
            // A positive magnitude above the signed maximum has returned already, so the extra 1
            // matters only for negative text and admits -9223372036854775808.
            if (magnitude <= max_signed + 1) {
                // Negating in unsigned arithmetic wraps and does not overflow, so even a magnitude
                // of 2^63 casts to the right value. Integers too large for both types fall through
                // and are read as a double.
                out = signed_number(negative ? static_cast<std::int64_t>(0 - magnitude)
                                             : static_cast<std::int64_t>(magnitude));
                return S_OK;
            }
        }
    }
    double value = 0;
    // from_chars accepts a leading minus but not a plus. s[0] exists because at least one digit
    // was found.
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    auto [end, ec] = std::from_chars(first, s.data() + s.size(), value);
    if (ec == std::errc::result_out_of_range) return DISP_E_OVERFLOW;
    if (ec != std::errc() || end != s.data() + s.size()) return DISP_E_TYPEMISMATCH;
    out = real_number(value);
    return S_OK;
}

// Keeps 7 significant digits for a float and 15 for a double, which hides binary noise such as the
// tail of 0.1. Letters are raised to capitals, so 1e20 reads "1E+20". Negative zero compares equal
// to 0 and loses its sign.
std::string format_real(double value, bool single) {
    if (value == 0) return "0";
    char buffer[64];
    auto result = single ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value),
                                         std::chars_format::general, 7)
                         : std::to_chars(buffer, buffer + sizeof buffer, value,
                                         std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

std::string format_currency(std::int64_t scaled) {
    const bool negative = scaled < 0;
    // Negated as unsigned because the smallest int64 has no positive counterpart.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / kCurrencyScale);
    std::uint64_t fraction = magnitude % kCurrencyScale;
    if (fraction) {
        // Adding 10000 and dropping the first digit keeps leading zeros: a fraction of 500 becomes
        // 10500, then "0500", and without trailing zeros "05", so 10500 reads "1.05".
        std::string digits = std::to_string(fraction + kCurrencyScale).substr(1);
        digits.erase(digits.find_last_not_of('0') + 1);
        text += '.' + digits;
    }
    return text;
}

// Takes ASCII text only, since each char is widened by itself. On failure out is left as it was.
HRESULT make_bstr(std::string_view ascii, VARIANT& out) {
    BSTR s = SysAllocStringLen(nullptr, static_cast<UINT>(ascii.size()));
    if (!s) return E_OUTOFMEMORY;
    for (std::size_t i = 0; i < ascii.size(); ++i) s[i] = static_cast<OLECHAR>(ascii[i]);
    out.bstrVal = s;
    out.vt = VT_BSTR;
    return S_OK;
}

// ---- conversions ---------------------------------------------------------

HRESULT number_of(const VARIANT& v, Number& n) {
    // Expects a value without reference or array flags. Types with no number in them, such as
    // VT_NULL, VT_ERROR and objects, end in the default branch.
    switch (v.vt) {
        case VT_EMPTY:
            n = signed_number(0);
            return S_OK;
        case VT_I1:
            // The cast fixes the sign, because plain char may be unsigned on some platforms.
            n = signed_number(static_cast<signed char>(v.cVal));
            return S_OK;
        case VT_I2:
            n = signed_number(v.iVal);
            return S_OK;
        case VT_I4:
            n = signed_number(v.lVal);
            return S_OK;
        case VT_INT:
            n = signed_number(v.intVal);
            return S_OK;
        case VT_I8:
            n = signed_number(v.llVal);
            return S_OK;
        case VT_BOOL:
            // VARIANT_TRUE is -1, so true converts to -1 in the signed types and not to 1.
            n = signed_number(v.boolVal);
            return S_OK;
        case VT_UI1:
            n = unsigned_number(v.bVal);
            return S_OK;
        case VT_UI2:
            n = unsigned_number(v.uiVal);
            return S_OK;
        case VT_UI4:
            n = unsigned_number(v.ulVal);
            return S_OK;
        case VT_UINT:
            n = unsigned_number(v.uintVal);
            return S_OK;
        case VT_UI8:
            n = unsigned_number(v.ullVal);
            return S_OK;
        case VT_R4:
            n = real_number(v.fltVal);
            return S_OK;
        case VT_R8:
            n = real_number(v.dblVal);
            return S_OK;
        case VT_DATE:
            // A date is a count of days held in a double, so it converts like any real number.
            n = real_number(v.date);
            return S_OK;
        case VT_CY:
            // The stored integer is already scaled by 10,000 and is taken over unchanged.
            n = {Number::Kind::Currency, v.cyVal.int64, 0, 0};
            return S_OK;
        case VT_BSTR:
            return parse_number(bstr_view(v.bstrVal), n);
        default:
            return DISP_E_TYPEMISMATCH;
    }
}

// May write the payload of out even when the value does not fit, but sets vt only on success, so
// out still counts as empty after a failure.
HRESULT store_number(const Number& n, VARTYPE vt, VARIANT& out) {
    std::int64_t s = 0;
    std::uint64_t u = 0;
    HRESULT hr = S_OK;
    switch (vt) {
        case VT_I1:
            hr = to_signed(n, -128, 127, s);
            out.cVal = static_cast<CHAR>(static_cast<signed char>(s));
            break;
        case VT_I2:
            hr = to_signed(n, -32768, 32767, s);
            out.iVal = static_cast<SHORT>(s);
            break;
        case VT_I4:
        case VT_INT:
            // Serves VT_INT as well, since both are 32-bit integers at the same place in the
            // union.
            hr =
                to_signed(n, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max(), s);
            out.lVal = static_cast<LONG>(s);
            break;
        case VT_I8:
            hr = to_signed(n, std::numeric_limits<std::int64_t>::min(),
                           std::numeric_limits<std::int64_t>::max(), s);
            out.llVal = s;
            break;
        case VT_UI1:
            hr = to_unsigned(n, 0xFF, u);
            out.bVal = static_cast<BYTE>(u);
            break;
        case VT_UI2:
            hr = to_unsigned(n, 0xFFFF, u);
            out.uiVal = static_cast<USHORT>(u);
            break;
        case VT_UI4:
        case VT_UINT:
            hr = to_unsigned(n, 0xFFFFFFFFu, u);
            out.ulVal = static_cast<ULONG>(u);
            break;
        case VT_UI8:
            hr = to_unsigned(n, std::numeric_limits<std::uint64_t>::max(), u);
            out.ullVal = u;
            break;
        case VT_R4: {
            const double d = to_double(n);
            // Infinity also exceeds FLT_MAX and is reported as an overflow.
            if (std::fabs(d) > FLT_MAX) hr = DISP_E_OVERFLOW;
            out.fltVal = static_cast<FLOAT>(d);
            break;
        }
        case VT_R8:
            out.dblVal = to_double(n);
            break;
        case VT_DATE: {
            // 1 January 100 to 31 December 9999.
            const double d = to_double(n);
            // Written as a negated range test so that NaN, for which both comparisons are false,
            // is refused too.
            if (!(d >= -657434.0 && d < 2958466.0)) hr = DISP_E_OVERFLOW;
            out.date = d;
            break;
        }
        case VT_CY:
            hr = to_currency(n, out.cyVal.int64);
            break;
        case VT_BOOL:
            out.boolVal = is_nonzero(n) ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        default:
            return DISP_E_BADVARTYPE;
    }
    if (SUCCEEDED(hr)) out.vt = vt;
    return hr;
}

// A boolean widens to all bits set in an unsigned type rather than overflowing.
HRESULT store_bool_unsigned(VARIANT_BOOL value, VARTYPE vt, VARIANT& out) {
    // True gives 255 in VT_UI1 and 65535 in VT_UI2, by cutting 64 set bits down to the width of
    // the target.
    const std::uint64_t bits = value ? ~std::uint64_t{0} : 0;
    // Cleared first so that the bytes beyond a narrow type are zero.
    out.ullVal = 0;
    switch (vt) {
        case VT_UI1:
            out.bVal = static_cast<BYTE>(bits);
            break;
        case VT_UI2:
            out.uiVal = static_cast<USHORT>(bits);
            break;
        case VT_UI4:
        case VT_UINT:
            out.ulVal = static_cast<ULONG>(bits);
            break;
        default:
            out.ullVal = bits;
            break;
    }
    out.vt = vt;
    return S_OK;
}

HRESULT bool_from_text(BSTR text, VARIANT& out) {
    // The two words are tried before numbers: " TRUE " is true, "0.0" is false, and "yes" fails as
    // a type mismatch.
    const std::u16string_view word = trim(bstr_view(text));
    bool value;
    if (equals_ascii_nocase(word, "true")) {
        value = true;
    } else if (equals_ascii_nocase(word, "false")) {
        value = false;
    } else {
        Number n;
        HRESULT hr = parse_number(word, n);
        if (FAILED(hr)) return hr;
        value = is_nonzero(n);
    }
    out.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    out.vt = VT_BOOL;
    return S_OK;
}

// Types that need their own text or have none are settled first; the rest go through Number and
// are formatted by its kind.
HRESULT to_text(const VARIANT& v, USHORT flags, VARIANT& out) {
    switch (v.vt) {
        case VT_EMPTY:
            return make_bstr("", out);
        case VT_BOOL:
            // Either flag selects the same English words; without them a boolean reads as its
            // number.
            if (flags & (VARIANT_ALPHABOOL | VARIANT_LOCALBOOL))
                return make_bstr(v.boolVal ? "True" : "False", out);
            return make_bstr(v.boolVal ? "-1" : "0", out);
        // A date has to be refused here, because number_of would accept it and the text would be a
        // bare count of days.
        case VT_DATE:
        case VT_NULL:
        case VT_ERROR:
            return DISP_E_TYPEMISMATCH;
        default:
            break;
    }
    Number n;
    HRESULT hr = number_of(v, n);
    if (FAILED(hr)) return hr;
    switch (n.kind) {
        case Number::Kind::Signed:
            return make_bstr(std::to_string(n.i), out);
        case Number::Kind::Unsigned:
            return make_bstr(std::to_string(n.u), out);
        case Number::Kind::Currency:
            return make_bstr(format_currency(n.i), out);
        case Number::Kind::Real:
            break;
    }
    // A float needs the shorter form: with 15 digits 0.1 would read 0.100000001490116.
    return make_bstr(format_real(n.d, v.vt == VT_R4), out);
}

// The value of an object's default member (DISPID_VALUE).
HRESULT default_value(IDispatch* object, LCID lcid, Variant& value) {
    if (!object) return DISP_E_TYPEMISMATCH;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    HRESULT hr = object->Invoke(DISPID_VALUE, IID_NULL, lcid, DISPATCH_PROPERTYGET, &none, &value,
                                nullptr, nullptr);
    // An object without a default member just cannot be converted, so the caller sees a type
    // mismatch. Other failures of the object pass through.
    return hr == DISP_E_MEMBERNOTFOUND ? DISP_E_TYPEMISMATCH : hr;
}

HRESULT query(IUnknown* object, REFIID iid, void** out) {
    *out = nullptr;
    // A null object converts to a null pointer of the other interface type, and that is a success.
    if (!object) return S_OK;
    HRESULT hr = object->QueryInterface(iid, out);
    return hr == E_NOINTERFACE ? DISP_E_TYPEMISMATCH : hr;
}

// Converts a non-reference value into out (which holds nothing). Sets out.vt
// only on success.
HRESULT coerce(const VARIANT& v, VARIANT& out, LCID lcid, USHORT flags, VARTYPE vt, bool nested) {
    const VARTYPE from = v.vt;
    // Covers arrays too: one with the same element type is copied, and other conversions from or
    // to an array are refused on the next line.
    if (from == vt) return copy_value(v, out);
    if ((from & VT_ARRAY) || (vt & VT_ARRAY)) return DISP_E_TYPEMISMATCH;
    switch (vt) {
        case VT_EMPTY:
            // VT_NULL does not become VT_EMPTY, while the reverse is allowed through the shared
            // branch below.
            if (from == VT_NULL) return DISP_E_TYPEMISMATCH;
            [[fallthrough]];
        case VT_NULL:
            if (from > VT_UINT || from == VT_ERROR) return DISP_E_TYPEMISMATCH;
            // The source value is dropped; the result carries nothing but its type.
            out.vt = vt;
            return S_OK;
        case VT_UNKNOWN: {
            if (from != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
            HRESULT hr = query(v.pdispVal, IID_IUnknown, reinterpret_cast<void**>(&out.punkVal));
            if (SUCCEEDED(hr)) out.vt = vt;
            return hr;
        }
        case VT_DISPATCH: {
            if (from != VT_UNKNOWN) return DISP_E_TYPEMISMATCH;
            HRESULT hr = query(v.punkVal, IID_IDispatch, reinterpret_cast<void**>(&out.pdispVal));
            if (SUCCEEDED(hr)) out.vt = vt;
            return hr;
        }
        default:
            break;
    }
    if (from == VT_DISPATCH) {
        // The default value of an object is read once. If that value is an object again, the
        // conversion stops here, so objects that refer to each other cannot cause endless
        // recursion.
        if ((flags & VARIANT_NOVALUEPROP) || nested) return DISP_E_TYPEMISMATCH;
        // Owns what the object returns and frees it on the way out, after the nested call has made
        // its own copy.
        Variant value;
        HRESULT hr = default_value(v.pdispVal, lcid, value);
        if (FAILED(hr)) return hr;
        return coerce(value, out, lcid, flags, vt, true);
    }
    if (vt == VT_ERROR || from == VT_ERROR) {
        // An error code travels as a 32-bit integer and back.
        const bool to_error = vt == VT_ERROR;
        const VARTYPE other = to_error ? from : vt;
        // Only the two 32-bit integer types convert to and from an error code, and the bits are
        // kept as they are, so a failure code with the top bit set reads as a negative VT_I4.
        if (other != VT_I4 && other != VT_UI4) return DISP_E_TYPEMISMATCH;
        out.lVal = v.lVal;
        out.vt = vt;
        return S_OK;
    }
    if (vt == VT_BSTR) return to_text(v, flags, out);
    // Has to come before the numeric path, where true is -1 and would overflow an unsigned type.
    if (from == VT_BOOL && is_unsigned_type(vt)) return store_bool_unsigned(v.boolVal, vt, out);
    // Has to come before the numeric path, which does not know the words "true" and "false".
    if (from == VT_BSTR && vt == VT_BOOL) return bool_from_text(v.bstrVal, out);
    // Refused explicitly, because otherwise "5" would pass as a number and become day 5.
    if (from == VT_BSTR && vt == VT_DATE) return DISP_E_TYPEMISMATCH;
    Number n;
    HRESULT hr = number_of(v, n);
    if (FAILED(hr)) return hr;
    return store_number(n, vt, out);
}

}  // namespace

// A result of 0 means that the type cannot be stored as a value, and the validity checks build on
// that. Adding a type here therefore makes it valid in a VARIANT too, and one that owns memory
// then also needs a branch in copy_value and VariantClear.
UINT vartype_value_size(VARTYPE vt) {
    switch (vt) {
        case VT_I1:
        case VT_UI1:
            return 1;
        case VT_I2:
        case VT_UI2:
        case VT_BOOL:
            return 2;
        case VT_I4:
        case VT_UI4:
        case VT_INT:
        case VT_UINT:
        case VT_R4:
        case VT_ERROR:
            return 4;
        case VT_I8:
        case VT_UI8:
        case VT_R8:
        case VT_CY:
        case VT_DATE:
            return 8;
        case VT_BSTR:
            return sizeof(BSTR);
        case VT_UNKNOWN:
        case VT_DISPATCH:
            return sizeof(void*);
        case VT_VARIANT:
            return sizeof(VARIANT);
        default:
            return 0;
    }
}

// Frees nothing and leaves the payload alone, so it suits raw memory; on a VARIANT that owns
// something it would leak.
void VariantInit(VARIANTARG* pvarg) {
    pvarg->vt = VT_EMPTY;
    pvarg->wReserved1 = pvarg->wReserved2 = pvarg->wReserved3 = 0;
}

HRESULT VariantClear(VARIANTARG* pvarg) {
    if (!pvarg) return E_INVALIDARG;
    // With an unknown type there is no telling what the payload owns, so the VARIANT is left
    // untouched.
    if (!valid_variant_type(pvarg->vt)) return DISP_E_BADVARTYPE;
    // A reference does not own what it points to, so only the tag is reset.
    if (!(pvarg->vt & VT_BYREF)) {
        if (pvarg->vt & VT_ARRAY) {
            HRESULT hr = SafeArrayDestroy(pvarg->parray);
            // The VARIANT keeps its type and the array when the array could not be destroyed.
            if (FAILED(hr)) return hr;
        } else if (pvarg->vt == VT_BSTR) {
            SysFreeString(pvarg->bstrVal);
        } else if (pvarg->vt == VT_UNKNOWN || pvarg->vt == VT_DISPATCH) {
            if (pvarg->punkVal) pvarg->punkVal->Release();
        }
    }
    pvarg->vt = VT_EMPTY;
    return S_OK;
}

HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc) {
    if (!pvargDest || !pvargSrc) return E_INVALIDARG;
    if (!valid_variant_type(pvargSrc->vt)) return DISP_E_BADVARTYPE;
    // Copying onto itself succeeds without touching the value.
    if (pvargDest == pvargSrc) return S_OK;
    // Copy before clearing: the source may live inside the destination's value.
    VARIANT copy;
    HRESULT hr = copy_value(*pvargSrc, copy);
    if (FAILED(hr)) return hr;
    return replace(pvargDest, copy);
}

// Unlike VariantCopy, follows a reference and copies the value behind it, so the result no longer
// depends on the storage of the source.
HRESULT VariantCopyInd(VARIANT* pvarDest, const VARIANTARG* pvargSrc) {
    if (!pvarDest || !pvargSrc) return E_INVALIDARG;
    if (!valid_variant_type(pvargSrc->vt)) return DISP_E_BADVARTYPE;
    VARIANT view;
    HRESULT hr = dereference(*pvargSrc, view);
    if (FAILED(hr)) return hr;
    // The VARIANT behind a reference brings a type of its own, which the first check has not seen.
    if (!valid_variant_type(view.vt)) return DISP_E_BADVARTYPE;
    VARIANT copy;
    hr = copy_value(view, copy);
    if (FAILED(hr)) return hr;
    return replace(pvarDest, copy);
}

HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT wFlags,
                          VARTYPE vt) {
    return VariantChangeTypeEx(pvargDest, pvarSrc, LOCALE_USER_DEFAULT, wFlags, vt);
}

HRESULT VariantChangeTypeEx(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, LCID lcid,
                            USHORT wFlags, VARTYPE vt) {
    if (!pvargDest || !pvarSrc) return E_INVALIDARG;
    // Source and target are checked first, so an unsupported type is reported as such and not as a
    // mismatch.
    if (!valid_variant_type(pvarSrc->vt) || !valid_target_type(vt)) return DISP_E_BADVARTYPE;
    VARIANT view;
    HRESULT hr = dereference(*pvarSrc, view);
    if (FAILED(hr)) return hr;
    if (!valid_variant_type(view.vt)) return DISP_E_BADVARTYPE;
    VARIANT result;
    // coerce expects an empty target and sets its type on success, so after a failure there is
    // nothing to free.
    VariantInit(&result);
    hr = coerce(view, result, lcid, wFlags, vt, false);
    if (FAILED(hr)) return hr;
    // Done last, so dest and source may be the same VARIANT and a failed conversion does not
    // change it.
    return replace(pvargDest, result);
}

// ---- Variant -------------------------------------------------------------

Variant::Variant(const Variant& other) : Variant() { check_hr(VariantCopy(this, &other)); }

// Starts out empty because VariantCopy clears its destination, which must not be raw memory.
Variant::Variant(const VARIANT& other) : Variant() { check_hr(VariantCopy(this, &other)); }

// Takes over the payload bit by bit and empties the source, so exactly one of the two frees it.
Variant::Variant(Variant&& other) noexcept : VARIANT(other) { VariantInit(&other); }

Variant::Variant(bool value) noexcept : Variant() {
    vt = VT_BOOL;
    boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

Variant::Variant(std::int32_t value) noexcept : Variant() {
    vt = VT_I4;
    lVal = value;
}

Variant::Variant(std::uint32_t value) noexcept : Variant() {
    vt = VT_UI4;
    ulVal = value;
}

Variant::Variant(std::int64_t value) noexcept : Variant() {
    vt = VT_I8;
    llVal = value;
}

Variant::Variant(double value) noexcept : Variant() {
    vt = VT_R8;
    dblVal = value;
}

Variant::Variant(std::u16string_view text) : Variant() {
    // The temporary gives up its string, which this object then owns. The type is set afterwards,
    // so the object stays VT_EMPTY until the string exists.
    bstrVal = BStr(text).detach();
    vt = VT_BSTR;
}

Variant::Variant(const OLECHAR* text) : Variant() {
    // A null pointer gives a VT_BSTR holding a null string, not an empty VARIANT.
    bstrVal = text ? BStr(text).detach() : nullptr;
    vt = VT_BSTR;
}

Variant::Variant(const BStr& text) : Variant() {
    // Copies the text first, so the caller's BStr keeps its own string.
    bstrVal = BStr(text).detach();
    vt = VT_BSTR;
}

Variant::Variant(IUnknown* object) noexcept : Variant() {
    // Takes a reference of its own; the caller keeps theirs. A null object still gives a value of
    // type VT_UNKNOWN.
    if (object) object->AddRef();
    punkVal = object;
    vt = VT_UNKNOWN;
}

Variant::Variant(IDispatch* object) noexcept : Variant() {
    if (object) object->AddRef();
    pdispVal = object;
    vt = VT_DISPATCH;
}

Variant Variant::Error(SCODE code) noexcept {
    Variant v;
    v.vt = VT_ERROR;
    v.scode = code;
    return v;
}

Variant Variant::Null() noexcept {
    Variant v;
    v.vt = VT_NULL;
    return v;
}

Variant& Variant::operator=(const Variant& other) {
    check_hr(VariantCopy(this, &other));
    return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept {
    // Moving onto itself would clear the value before taking it over.
    if (this != &other) attach(&other);
    return *this;
}

// Frees the old value, takes over the one in v and leaves v empty. v must be a different VARIANT,
// or its value is freed first and lost.
void Variant::attach(VARIANT* v) noexcept {
    VariantClear(this);
    static_cast<VARIANT&>(*this) = *v;
    VariantInit(v);
}

// Hands the value and its ownership to out, which is overwritten without being cleared, so it must
// not own anything.
void Variant::detach(VARIANT* out) noexcept {
    *out = *this;
    VariantInit(this);
}

HRESULT Variant::copy_to(VARIANT* out) const noexcept {
    if (!out) return E_POINTER;
    // Prepares out as raw memory, as for an [out] parameter: whatever it held is not freed, and
    // VariantCopy finds an empty destination to clear.
    VariantInit(out);
    return VariantCopy(out, this);
}
