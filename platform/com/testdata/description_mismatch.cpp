// Compiled by a test, never linked: the member list below agrees with its
// interface unless ZT_MISMATCH picks one way to disagree, and then the
// compilation must stop with the description check's message.
#include "platform/com/dispatch_table.h"

struct IProbe : IDispatch {
    virtual HRESULT Find(BSTR text, LONG start, LONG* found) = 0;
    virtual HRESULT Split(BSTR text, BSTR* head, BSTR* tail) = 0;

  protected:
    ~IProbe() = default;
};

#if !defined(ZT_MISMATCH)
#define ZT_FIND_PARAMS in(VT_BSTR), in(VT_I4), retval(VT_I4)
#define ZT_SPLIT_PARAMS in(VT_BSTR), out(VT_BSTR), retval(VT_BSTR)
#elif ZT_MISMATCH == 1  // a parameter left out
#define ZT_FIND_PARAMS in(VT_BSTR), retval(VT_I4)
#define ZT_SPLIT_PARAMS in(VT_BSTR), out(VT_BSTR), retval(VT_BSTR)
#elif ZT_MISMATCH == 2  // a string where the header has a number
#define ZT_FIND_PARAMS in(VT_BSTR), in(VT_BSTR), retval(VT_I4)
#define ZT_SPLIT_PARAMS in(VT_BSTR), out(VT_BSTR), retval(VT_BSTR)
#elif ZT_MISMATCH == 3  // the result described as an [in] parameter
#define ZT_FIND_PARAMS in(VT_BSTR), in(VT_I4), in(VT_I4)
#define ZT_SPLIT_PARAMS in(VT_BSTR), out(VT_BSTR), retval(VT_BSTR)
#elif ZT_MISMATCH == 4  // an [out, retval] before the last parameter
#define ZT_FIND_PARAMS in(VT_BSTR), in(VT_I4), retval(VT_I4)
#define ZT_SPLIT_PARAMS in(VT_BSTR), retval(VT_BSTR), out(VT_BSTR)
#endif

#define ZT_IProbe_MEMBERS(M) M(Find, 1, ZT_FIND_PARAMS) M(Split, 2, ZT_SPLIT_PARAMS)
ZT_DESCRIBE_INTERFACE(IProbe, ZT_IProbe_MEMBERS);
