#include "app/hostCommandManager.h"
#include "afx/CString.h"
#include "log/hostLog.h"

namespace {
const IID IID_ICommandGroup = {0x6A1E2C01, 0x51B0, 0x4D7E, {0x9A, 0x10, 0x3C, 0x55, 0x21, 0x7E, 0x00, 0x01}};
const IID IID_ICommandManager = {0x6A1E2C01, 0x51B0, 0x4D7E, {0x9A, 0x10, 0x3C, 0x55, 0x21, 0x7E, 0x00, 0x02}};
}  // namespace

HRESULT hostCommandGroup_c::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ICommandGroup) { *out = static_cast<ICommandGroup*>(this); AddRef(); return S_OK; }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG hostCommandGroup_c::Release() {
    ULONG r = --m_refs;
    if (r == 0) delete this;
    return r;
}

HRESULT hostCommandGroup_c::AddCommandItem(const wchar_t* name, int userId, const wchar_t* commandMethod,
                                           const wchar_t* stateMethod, int* index) {
    m_items.push_back({name ? name : L"", userId, commandMethod ? commandMethod : L"", stateMethod ? stateMethod : L""});
    if (index) *index = static_cast<int>(m_items.size()) - 1;
    return S_OK;
}

HRESULT hostCommandGroup_c::Activate() {
    m_active = true;
    hostLogLine("command group activated " + std::to_string(m_userId) + " with " + std::to_string(m_items.size()) +
                " items");
    return S_OK;
}

hostCommandManager_c::~hostCommandManager_c() {
    for (auto* g : m_groups) g->Release();
}

HRESULT hostCommandManager_c::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ICommandManager) { *out = static_cast<ICommandManager*>(this); AddRef(); return S_OK; }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT hostCommandManager_c::CreateCommandGroup(int userId, const wchar_t* title, ICommandGroup** out) {
    if (!out) return E_POINTER;
    auto* g = new hostCommandGroup_c(userId, title ? title : L"");
    m_groups.push_back(g);
    hostLogLine("command group created " + std::to_string(userId) + " " + toUtf8(g->title()));
    g->AddRef();
    *out = g;
    return S_OK;
}

HRESULT hostCommandManager_c::RemoveCommandGroup(int userId) {
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it)
        if ((*it)->userId() == userId) {
            hostCommandGroup_c* g = *it;
            m_groups.erase(it);
            g->Release();
            hostLogLine("command group removed " + std::to_string(userId));
            return S_OK;
        }
    return E_INVALIDARG;
}
