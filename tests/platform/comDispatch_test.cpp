// BSTR and VARIANT conversions as automation callers meet them, and the
// dispatch map's answers to names and arguments.
#include "afx/CCmdTarget.h"
#include "com/variant.h"
#include "support/hostFixture.h"

#include <cmath>
#include <string>

namespace {
CComVariant bstr(const wchar_t* s) {
    return CComVariant(s);
}

// Records what each call delivered, so the tests can tell a method that ran from a call refused
// before reaching it.
class dispTarget_c : public CCmdTarget {
public:
    dispTarget_c() { EnableAutomation(); }
    const afxDispMap_s* GetDispatchMap() const override {
        // Order matters: a method's id is its place in this list, counted from 1, and the raw
        // Invoke calls further down use ids 1 and 2 for OnAutoRoute and SetCount. The map is
        // static because callers receive a pointer to it.
        static const afxDispMap_s map{{
            afxDispMethod(L"OnAutoRoute", VT_I4, &dispTarget_c::OnAutoRoute),
            afxDispMethod(L"SetCount", VT_EMPTY, &dispTarget_c::SetCount),
            afxDispMethod(L"SetName", VT_BOOL, &dispTarget_c::SetName),
            afxDispMethod(L"Attach", VT_I4, &dispTarget_c::Attach),
        }};
        return &map;
    }
    // Returns the running count, so the result shows how many calls got through as well as that
    // this one did.
    int OnAutoRoute() { return ++routed; }
    void SetCount(int n) { count = n; }
    bool SetName(const wchar_t* s) {
        name = s;
        return !name.empty();
    }
    int Attach(IDispatch* d) {
        attached = d;
        return d ? 1 : 0;
    }

    int routed = 0;
    // Starts at a value no call passes, so a later 12 can only have come through SetCount.
    int count = -1;
    std::wstring name;
    // Starts as a non-null dummy that is only stored and compared. A null afterwards therefore
    // proves that Attach ran and was handed null.
    IDispatch* attached = reinterpret_cast<IDispatch*>(1);
};
}  // namespace

TEST(comBstr, LengthPrefixedAndCopiedDeep) {
    // The length is given, so the null inside the text counts: SysStringLen reports 5, where a
    // scan for the terminator would stop at 2.
    BSTR s = SysAllocStringLen(L"ab\0cd", 5);
    EXPECT_EQ(SysStringLen(s), 5u);
    // The terminator is added after the counted characters, at index 5, and is not part of the
    // length.
    EXPECT_EQ(s[5], L'\0');
    CComBSTR a(L"route"), b(a);
    // Writing through b's own buffer would change a as well if the copy shared it.
    b.m_str[0] = L'R';
    EXPECT_EQ(a.str(), L"route");
    EXPECT_EQ(b.str(), L"Route");
    // A null BSTR stands for empty text: its length is 0, and freeing it below does nothing.
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    SysFreeString(s);
    SysFreeString(nullptr);
}

TEST(comVariant, ChangeTypeAnswersTheValueOrAnError) {
    // Rows that expect an error leave want empty, as it is not read for them. Text must convert as
    // a whole: leading blanks pass, a tail such as "mm" does not. A number outside the int range
    // is an overflow, not a type mismatch.
    struct {
        const char* what;
        CComVariant in;
        VARTYPE to;
        HRESULT hr;
        CComVariant want;
    } cases[] = {
        {"int to text", CComVariant(int32_t(-42)), VT_BSTR, S_OK, bstr(L"-42")},
        {"text to int", bstr(L"  17"), VT_I4, S_OK, CComVariant(int32_t(17))},
        {"text with tail to int", bstr(L"17mm"), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {"empty text to int", bstr(L""), VT_I4, DISP_E_TYPEMISMATCH, {}},
        {"text past int", bstr(L"99999999999"), VT_I4, DISP_E_OVERFLOW, {}},
        {"bool to int", CComVariant(true), VT_I4, S_OK, CComVariant(int32_t(1))},
        {"zero to bool", CComVariant(int32_t(0)), VT_BOOL, S_OK, CComVariant(false)},
        {"int to bool", CComVariant(int32_t(5)), VT_BOOL, S_OK, CComVariant(true)},
        {"double to int rounds", CComVariant(2.7), VT_I4, S_OK, CComVariant(int32_t(3))},
        {"double half to even", CComVariant(2.5), VT_I4, S_OK, CComVariant(int32_t(2))},
        {"double past int", CComVariant(1e300), VT_I4, DISP_E_OVERFLOW, {}},
        {"not a number to int", CComVariant(std::nan("")), VT_I4, DISP_E_OVERFLOW, {}},
        {"double to text", CComVariant(2.5), VT_BSTR, S_OK, bstr(L"2.5")},
        {"text to double", bstr(L"0.125"), VT_R8, S_OK, CComVariant(0.125)},
        {"int to double", CComVariant(int32_t(3)), VT_R8, S_OK, CComVariant(3.0)},
        {"text to bool", bstr(L"0"), VT_BOOL, S_OK, CComVariant(false)},
        {"object to int", CComVariant(static_cast<IDispatch*>(nullptr)), VT_I4, DISP_E_TYPEMISMATCH, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for each row, so no value from an earlier conversion can satisfy the checks.
        CComVariant out;
        EXPECT_EQ(VariantChangeType(&out, &c.in, c.to), c.hr);
        if (FAILED(c.hr)) {
            EXPECT_EQ(out.vt, VT_EMPTY);
            continue;
        }
        // The type must agree first, because it selects which union member the switch reads. A
        // mismatch here ends the whole test, not just the row.
        ASSERT_EQ(out.vt, c.want.vt);
        switch (out.vt) {
        // Compared by content, since the two strings are separate allocations with different
        // addresses.
        case VT_BSTR: EXPECT_STREQ(out.bstrVal, c.want.bstrVal); break;
        case VT_R8: EXPECT_EQ(out.dblVal, c.want.dblVal); break;
        // VARIANT_TRUE is -1, so the int 5 has to be normalised to that and not carried over as 5.
        case VT_BOOL: EXPECT_EQ(out.boolVal, c.want.boolVal); break;
        default: EXPECT_EQ(out.lVal, c.want.lVal); break;
        }
    }
}

TEST(comVariant, SafeArrayConvertsOnPutAndCopiesDeep) {
    // Lower bound 0 and two elements, so 0 and 1 are the valid indexes; 2 and -1 are the nearest
    // ones outside.
    SAFEARRAY* sa = SafeArrayCreateVector(VT_BSTR, 0, 2);
    CComVariant seven(int32_t(7));
    // The array holds text, so the int 7 is stored as "7", which is what the copy gives back
    // below.
    EXPECT_EQ(SafeArrayPutElement(sa, 0, &seven), S_OK);
    EXPECT_EQ(SafeArrayPutElement(sa, 2, &seven), E_INVALIDARG);
    EXPECT_EQ(SafeArrayPutElement(sa, -1, &seven), E_INVALIDARG);
    CComVariant arr;
    // Setting the type and pointer by hand passes ownership of the array to arr, so the test must
    // not destroy sa itself.
    arr.vt = VT_ARRAY | VT_BSTR;
    arr.parray = sa;
    // Read only after the original is gone, so a copy that shared the array or its strings would
    // show up.
    CComVariant copy(arr);
    arr = CComVariant();  // destroys the first array
    CComVariant got;
    ASSERT_EQ(SafeArrayGetElement(copy.parray, 0, &got), S_OK);
    ASSERT_EQ(got.vt, VT_BSTR);
    EXPECT_STREQ(got.bstrVal, L"7");
    EXPECT_EQ(SafeArrayCount(copy.parray), 2u);
}

TEST(comDispatch, NamesWithoutCaseAndArgumentsConvertedOrRefused) {
    dispTarget_c t;
    // False asks for no added reference, so there is no Release here, and d is usable only while t
    // lives.
    IDispatch* d = t.GetIDispatch(false);
    ASSERT_NE(d, nullptr);

    CComVariant r;
    EXPECT_EQ(invokeByName(d, L"onautoroute", &r), S_OK);
    EXPECT_EQ(invokeByName(d, L"ONAUTOROUTE", &r), S_OK);
    EXPECT_EQ(r.vt, VT_I4);
    // The calls returned 1 and then 2, so both spellings reached the same method.
    EXPECT_EQ(r.lVal, 2);
    EXPECT_EQ(invokeByName(d, L"OnAutoRoutes", &r), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(t.routed, 2);

    // The rows run in order on one target and share r, and the checks after the loop depend on
    // that: the last row must stay the SetName call.
    struct {
        const char* what;
        const wchar_t* method;
        std::vector<CComVariant> args;
        HRESULT hr;
    } calls[] = {
        {"text converts to int", L"setcount", {bstr(L"12")}, S_OK},
        {"too many arguments", L"OnAutoRoute", {CComVariant(int32_t(1))}, DISP_E_BADPARAMCOUNT},
        {"too few arguments", L"SetCount", {}, DISP_E_BADPARAMCOUNT},
        {"text that is no int", L"SetCount", {bstr(L"twelve")}, DISP_E_TYPEMISMATCH},
        {"int for an object", L"Attach", {CComVariant(int32_t(5))}, DISP_E_TYPEMISMATCH},
        {"empty for an object", L"Attach", {CComVariant()}, S_OK},
        {"int for text", L"SetName", {CComVariant(int32_t(40))}, S_OK},
    };
    for (auto& c : calls) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(invokeByName(d, c.method, &r, c.args.data(), static_cast<unsigned>(c.args.size())), c.hr);
    }
    // Still the 12 from the first row: the calls with no argument and with "twelve" were refused
    // before SetCount ran.
    EXPECT_EQ(t.count, 12);
    // The int 5 was refused, then the empty argument arrived as a null pointer.
    EXPECT_EQ(t.attached, nullptr);
    EXPECT_EQ(t.name, L"40");
    // Left by the last row: 40 became the text "40", which is not empty, so SetName returned true.
    EXPECT_EQ(r.vt, VT_BOOL);
    EXPECT_EQ(r.boolVal, VARIANT_TRUE);

    // The wrong argument is named by its position in the reversed list.
    CComVariant args[2] = {CComVariant(int32_t(1)), bstr(L"x")};
    // The count is 1, so Invoke sees only the int at args[0] and not the text after it.
    DISPPARAMS dp{args, nullptr, 1, 0};
    // A value Invoke would not report for one argument, so the 0 checked below must have been
    // written by the failing call.
    unsigned argErr = 99;
    EXPECT_EQ(d->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &dp, &r, nullptr, &argErr), S_OK);
    // Moves the one-argument window on to the text "x", which is then at position 0 of the list
    // Invoke sees.
    dp.rgvarg = &args[1];
    EXPECT_EQ(d->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &dp, &r, nullptr, &argErr), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(argErr, 0u);
    // Ids are positions from 1; anything else, or a property get, is no member.
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(d->Invoke(0, IID_NULL, 0, DISPATCH_METHOD, &none, &r, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);
    // One past the four entries in the map; adding a method there would make this id valid.
    EXPECT_EQ(d->Invoke(5, IID_NULL, 0, DISPATCH_METHOD, &none, &r, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(d->Invoke(1, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &r, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);
    // Id 1 does exist, so the unchanged count shows that the property get did not run the method.
    EXPECT_EQ(t.routed, 2);
}
