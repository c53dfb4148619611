/*
 * Implements BSTR strings, VARIANT values and one-dimensional safe arrays on the C heap and
 * std::vector. A VARIANT's vt says which union member is live, and so what VariantClear must free
 * or release and what VariantCopy must duplicate. VariantChangeType builds on VariantCopy for
 * equal types and otherwise converts, mostly by way of a 64-bit integer. Safe arrays hold VARIANTs
 * and reuse these functions for each element. A VARIANT must be initialised before it is cleared
 * or used as a destination, because its old content is released first.
 */
#include "com/variant.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>
#include <string>

// A BSTR is preceded by its length in bytes, as on Windows.
BSTR SysAllocStringLen(const wchar_t* s, unsigned len) {
    // The block holds a 4-byte length, the characters and a terminator. The caller gets a pointer
    // just past the length, so only SysFreeString, which steps back by 4 bytes, may free it.
    auto* block = static_cast<char*>(std::malloc(sizeof(uint32_t) + (len + 1) * sizeof(wchar_t)));
    if (!block) return nullptr;
    uint32_t bytes = len * static_cast<uint32_t>(sizeof(wchar_t));
    std::memcpy(block, &bytes, sizeof bytes);
    auto* str = reinterpret_cast<wchar_t*>(block + sizeof(uint32_t));
    // Copies by count and not up to a terminator, so embedded nulls survive. Without a source the
    // text is zero-filled, for the caller to write into.
    if (s) std::memcpy(str, s, len * sizeof(wchar_t));
    else std::memset(str, 0, len * sizeof(wchar_t));
    str[len] = 0;
    return str;
}

// Measures up to the first null; text with embedded nulls needs SysAllocStringLen.
BSTR SysAllocString(const wchar_t* s) {
    if (!s) return nullptr;
    return SysAllocStringLen(s, static_cast<unsigned>(std::wcslen(s)));
}

void SysFreeString(BSTR s) {
    if (s) std::free(reinterpret_cast<char*>(s) - sizeof(uint32_t));
}

// The stored length is in bytes without the terminator: three characters of 2 bytes are stored as
// 6 and answered as 3.
unsigned SysStringLen(BSTR s) {
    if (!s) return 0;
    uint32_t bytes;
    std::memcpy(&bytes, reinterpret_cast<char*>(s) - sizeof(uint32_t), sizeof bytes);
    return bytes / static_cast<uint32_t>(sizeof(wchar_t));
}

CComBSTR& CComBSTR::operator=(const CComBSTR& o) {
    if (this != &o) {
        SysFreeString(m_str);
        m_str = o.m_str ? SysAllocStringLen(o.m_str, SysStringLen(o.m_str)) : nullptr;
    }
    return *this;
}

// Doesn't free anything, so calling it on a VARIANT that still owns a string or reference leaks
// that content.
void VariantInit(VARIANT* v) {
    std::memset(v, 0, sizeof *v);
    v->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* v) {
    if (!v) return E_POINTER;
    switch (v->vt) {
    case VT_BSTR: SysFreeString(v->bstrVal); break;
    case VT_DISPATCH:
        if (v->pdispVal) v->pdispVal->Release();
        break;
    case VT_UNKNOWN:
        if (v->punkVal) v->punkVal->Release();
        break;
    default:
        // VT_ARRAY is a flag added to the element type, so it can't be a case label of its own and
        // is tested here.
        if ((v->vt & VT_ARRAY) && v->parray) SafeArrayDestroy(v->parray);
        break;
    }
    // Back to VT_EMPTY, so clearing the same VARIANT twice doesn't free its content twice.
    VariantInit(v);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* dst, const VARIANT* src) {
    if (!dst || !src) return E_POINTER;
    // Releases what dst held, so dst must be a valid VARIANT and not raw memory.
    VariantClear(dst);
    *dst = *src;
    // The assignment above copied only the bits, so both now point at the same string, object or
    // array. Each case gives dst its own share: a new string, one more reference or a new array.
    switch (src->vt) {
    case VT_BSTR:
        dst->bstrVal = src->bstrVal ? SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal)) : nullptr;
        break;
    case VT_DISPATCH:
        if (dst->pdispVal) dst->pdispVal->AddRef();
        break;
    case VT_UNKNOWN:
        if (dst->punkVal) dst->punkVal->AddRef();
        break;
    default:
        if ((src->vt & VT_ARRAY) && src->parray) {
            auto* sa = new (std::nothrow) SAFEARRAY;
            if (!sa) {
                // dst still holds src's array pointer here; left in place, both would destroy the
                // same array.
                VariantInit(dst);
                return E_OUTOFMEMORY;
            }
            sa->vt = src->parray->vt;
            for (auto& it : src->parray->items) {
                VARIANT c;
                // VariantCopy clears its destination first, so c can't be left uninitialised.
                VariantInit(&c);
                VariantCopy(&c, &it);
                sa->items.push_back(c);
            }
            dst->parray = sa;
        }
        break;
    }
    return S_OK;
}

// Equal types are just copied, so even a type with no conversion, such as VT_DISPATCH, succeeds
// when it is asked for as itself. The result is built in r, and a failed conversion leaves dst as
// it was.
HRESULT VariantChangeType(VARIANT* dst, const VARIANT* src, VARTYPE vt) {
    if (!dst || !src) return E_POINTER;
    if (src->vt == vt) return VariantCopy(dst, src);
    VARIANT r;
    VariantInit(&r);
    r.vt = vt;
    auto asLong = [&](int64_t* out) -> HRESULT {
        switch (src->vt) {
        case VT_I2:
        case VT_I4:
        case VT_INT: *out = src->lVal; return S_OK;
        case VT_UI4: *out = static_cast<uint32_t>(src->lVal); return S_OK;
        case VT_I8: *out = src->llVal; return S_OK;
        // True counts as 1 here although it is stored as -1, so it converts to the number 1 and
        // the text "1".
        case VT_BOOL: *out = src->boolVal ? 1 : 0; return S_OK;
        case VT_R8: {
            // To the nearest integer, halves to even, as automation rounds.
            double d = std::nearbyint(src->dblVal);
            // Written as a negated range test so that NaN, which fails every comparison, is
            // refused too. With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
            if (!(d >= -9.0e18 && d <= 9.0e18)) return DISP_E_OVERFLOW;
            *out = static_cast<int64_t>(d);
            return S_OK;
        }
        case VT_BSTR: {
            if (!src->bstrVal) return DISP_E_TYPEMISMATCH;
            wchar_t* end = nullptr;
            errno = 0;
            long long v = std::wcstoll(src->bstrVal, &end, 10);
            // The whole text must be a number: empty text stops at the start and "12.5" stops at
            // the point, and both are mismatches.
            if (end == src->bstrVal || *end) return DISP_E_TYPEMISMATCH;
            // wcstoll clamps a number that is too large and reports it only through errno, which
            // is why errno is zeroed before the call.
            if (errno == ERANGE) return DISP_E_OVERFLOW;
            *out = v;
            return S_OK;
        }
        default: return DISP_E_TYPEMISMATCH;
        }
    };
    int64_t l = 0;
    HRESULT hr = S_OK;
    switch (vt) {
    case VT_I4:
    case VT_INT:
        if (FAILED(hr = asLong(&l))) return hr;
        if (l < INT32_MIN || l > INT32_MAX) return DISP_E_OVERFLOW;
        r.lVal = static_cast<int32_t>(l);
        break;
    case VT_I8:
        if (FAILED(hr = asLong(&l))) return hr;
        r.llVal = l;
        break;
    case VT_BOOL:
        if (FAILED(hr = asLong(&l))) return hr;
        r.boolVal = l ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case VT_R8:
        // Text is read directly as a double, because asLong would refuse "12.5".
        if (src->vt == VT_BSTR && src->bstrVal) {
            // Numbers in text are read in the C locale.
            wchar_t* end = nullptr;
            double d = std::wcstod(src->bstrVal, &end);
            if (end == src->bstrVal || *end) return DISP_E_TYPEMISMATCH;
            r.dblVal = d;
        } else if (SUCCEEDED(hr = asLong(&l))) {
            r.dblVal = static_cast<double>(l);
        } else {
            return hr;
        }
        break;
    case VT_BSTR: {
        if (src->vt == VT_R8) {
            wchar_t buf[40];
            // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as "0.3" and
            // 2.0 as "2".
            std::swprintf(buf, 40, L"%.15g", src->dblVal);
            r.bstrVal = SysAllocString(buf);
            break;
        }
        if (FAILED(hr = asLong(&l))) return hr;
        r.bstrVal = SysAllocString(std::to_wstring(l).c_str());
        break;
    }
    default: return DISP_E_TYPEMISMATCH;
    }
    // Runs after the last read of src, and r then passes its ownership to dst by plain assignment.
    VariantClear(dst);
    *dst = r;
    return S_OK;
}

// The lower bound is not used; elements are indexed from 0. Each starts as a zero value already
// marked with the array's type.
SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, long, unsigned count) {
    auto* sa = new (std::nothrow) SAFEARRAY;
    if (!sa) return nullptr;
    sa->vt = vt;
    sa->items.resize(count);
    for (auto& v : sa->items) {
        VariantInit(&v);
        v.vt = vt;
    }
    return sa;
}

HRESULT SafeArrayDestroy(SAFEARRAY* sa) {
    if (!sa) return S_OK;
    // VARIANT has no destructor, so deleting the array alone would leak the strings and references
    // in its elements.
    for (auto& v : sa->items) VariantClear(&v);
    delete sa;
    return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY* sa, long index, const VARIANT* v) {
    if (!sa || !v) return E_POINTER;
    if (index < 0 || static_cast<size_t>(index) >= sa->items.size()) return E_INVALIDARG;
    // Converts to the array's element type, so putting the text "7" into a VT_I4 array stores the
    // number 7. An element that can't be converted keeps its old value.
    return VariantChangeType(&sa->items[static_cast<size_t>(index)], v, sa->vt);
}

HRESULT SafeArrayGetElement(SAFEARRAY* sa, long index, VARIANT* v) {
    if (!sa || !v) return E_POINTER;
    if (index < 0 || static_cast<size_t>(index) >= sa->items.size()) return E_INVALIDARG;
    // The caller gets its own copy and must clear it.
    return VariantCopy(v, &sa->items[static_cast<size_t>(index)]);
}

unsigned SafeArrayCount(const SAFEARRAY* sa) {
    return sa ? static_cast<unsigned>(sa->items.size()) : 0;
}
