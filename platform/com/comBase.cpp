/*
 * Supplies the COM basics the host needs: interface ids, GUID text and creation, calls by name
 * through IDispatch, and an event source that acts as its own connection point. Sinks join through
 * Advise, which keeps one reference for each, and leave through Unadvise or when the source is
 * destroyed. fire calls the sinks in the order they joined. Arguments are given in natural order
 * and turned round here, because DISPPARAMS holds them last first.
 */
#include "com/comBase.h"
#include "com/connectionPoint.h"
#include "com/guidSeed.h"
#include "com/variant.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <random>

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_IConnectionPointContainer = {
    0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
const IID IID_IConnectionPoint = {0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
const IID IID_IProvideClassInfo2 = {0xA6BC3AC0, 0xDBAA, 0x11CE, {0x9D, 0xE3, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
const IID IID_IStream = {0x0000000C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

bool operator==(const GUID& a, const GUID& b) {
    // The fields of a GUID fill its 16 bytes without padding, so comparing raw bytes is exact.
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}
bool IsEqualGUID(const GUID& a, const GUID& b) {
    return a == b;
}

std::wstring StringFromGUID(const GUID& g) {
    wchar_t buf[64];
    std::swprintf(buf, 64, L"{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3, g.Data4[0],
                  g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return buf;
}

bool GUIDFromString(const std::wstring& s, GUID* out) {
    // 32 hex digits, 4 dashes and 2 braces make 38 characters. The closing brace is checked here
    // because the field count of swscanf would not show that it is missing.
    if (s.size() != 38 || s.front() != L'{' || s.back() != L'}') return false;
    unsigned v[11];
    if (std::swscanf(s.c_str(), L"{%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x}", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                     &v[6], &v[7], &v[8], &v[9], &v[10]) != 11)
        return false;
    // Reached only when all 11 fields were read, so a failed parse leaves *out as it was.
    out->Data1 = v[0];
    out->Data2 = static_cast<uint16_t>(v[1]);
    out->Data3 = static_cast<uint16_t>(v[2]);
    for (int i = 0; i < 8; ++i) out->Data4[i] = static_cast<uint8_t>(v[3 + i]);
    return true;
}

namespace {
// One generator for the run, seeded at random on first use. After seedGuids the same seed gives
// the same sequence of GUIDs.
std::mt19937_64& guidSource() {
    static std::mt19937_64 rng{std::random_device{}()};
    return rng;
}
}  // namespace

void seedGuids(uint64_t seed) {
    guidSource().seed(seed);
}

HRESULT CoCreateGuid(GUID* out) {
    std::mt19937_64& rng = guidSource();
    uint64_t a = rng(), b = rng();
    std::memcpy(out, &a, 8);
    std::memcpy(reinterpret_cast<char*>(out) + 8, &b, 8);
    // Marks a random (version 4) GUID: the top four bits become 4, so 0xABCD turns into 0x4BCD.
    // The next line sets the variant bits 10, so 0xFF turns into 0xBF.
    out->Data3 = static_cast<uint16_t>((out->Data3 & 0x0FFF) | 0x4000);
    out->Data4[0] = static_cast<uint8_t>((out->Data4[0] & 0x3F) | 0x80);
    return S_OK;
}

HRESULT invokeByName(IDispatch* disp, const wchar_t* name, VARIANT* result, VARIANT* args, unsigned argCount) {
    if (!disp) return E_POINTER;
    DISPID id = DISPID_UNKNOWN;
    const wchar_t* names[1] = {name};
    HRESULT hr = disp->GetIDsOfNames(IID_NULL, names, 1, 0, &id);
    // An unknown name ends here with the object's own error, and nothing is invoked.
    if (FAILED(hr)) return hr;
    std::vector<VARIANT> rev(args, args + argCount);
    // Arguments a, b, c are passed as c, b, a. With no arguments the pointer in DISPPARAMS is
    // null.
    std::vector<VARIANT> reversed(rev.rbegin(), rev.rend());
    DISPPARAMS dp{reversed.empty() ? nullptr : reversed.data(), nullptr, argCount, 0};
    return disp->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &dp, result, nullptr, nullptr);
}

// ---- connection point -------------------------------------------------------

comEventSource_c::~comEventSource_c() {
    for (auto& s : m_sinks)
        if (s.disp) s.disp->Release();
}

HRESULT comEventSource_c::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IConnectionPoint) {
        *out = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT comEventSource_c::Advise(IUnknown* sink, uint32_t* cookie) {
    if (!sink || !cookie) return E_POINTER;
    void* p = nullptr;
    // The sink answers for our event interface with its IDispatch.
    if (FAILED(sink->QueryInterface(m_iid, &p)) || !p) {
        // A sink that does not know the event interface may still take events through plain
        // IDispatch; one with neither is refused and nothing is stored.
        if (FAILED(sink->QueryInterface(IID_IDispatch, &p)) || !p) return E_NOINTERFACE;
    }
    // The reference QueryInterface gave is kept with the sink and released in Unadvise or the
    // destructor.
    m_sinks.push_back({m_next, static_cast<IDispatch*>(p)});
    *cookie = m_next++;
    return S_OK;
}

HRESULT comEventSource_c::Unadvise(uint32_t cookie) {
    for (auto it = m_sinks.begin(); it != m_sinks.end(); ++it) {
        if (it->cookie == cookie) {
            IDispatch* d = it->disp;
            // The entry goes before the release, since the release may destroy the sink and run
            // its code while this list is in use.
            m_sinks.erase(it);
            if (d) d->Release();
            return S_OK;
        }
    }
    return CONNECT_E_NOCONNECTION;
}

int comEventSource_c::fire(DISPID id, const std::vector<CComVariant>& args) {
    // A handler may unadvise (even its neighbours) while we fire: walk a copy
    // of the cookies and look each one up again.
    std::vector<uint32_t> cookies;
    // A sink that joins during the firing is not in this copy and first hears the next event.
    for (auto& s : m_sinks) cookies.push_back(s.cookie);
    int reached = 0;
    for (uint32_t c : cookies) {
        IDispatch* d = nullptr;
        for (auto& s : m_sinks)
            if (s.cookie == c) d = s.disp;
        // The sink has left since the cookies were copied.
        if (!d) continue;
        std::vector<VARIANT> rev;
        for (auto it = args.rbegin(); it != args.rend(); ++it) rev.push_back(*it);
        DISPPARAMS dp{rev.empty() ? nullptr : rev.data(), nullptr, static_cast<unsigned>(rev.size()), 0};
        CComVariant result;
        // The connection holds the sink's reference; a sink may delete
        // itself while it handles the event, so none is taken here.
        d->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &dp, &result, nullptr, nullptr);
        // Counts sinks called; what Invoke answered is not looked at.
        ++reached;
    }
    return reached;
}

HRESULT comEventSource_c::findConnectionPoint(REFIID iid, IConnectionPoint** cp) {
    if (!cp) return E_POINTER;
    *cp = nullptr;
    // The source serves a single event interface, the one in m_iid.
    if (iid != m_iid) return CONNECT_E_NOCONNECTION;
    // The caller gets a reference of its own and must release it.
    AddRef();
    *cp = this;
    return S_OK;
}

HRESULT comEventSource_c::defaultSourceGuid(uint32_t kind, GUID* out) const {
    if (!out) return E_POINTER;
    // Only the default source interface can be asked for; *out is untouched for another kind.
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) return E_INVALIDARG;
    *out = m_iid;
    return S_OK;
}
