#pragma once
#include "app/hostInterfaces.h"

#include <string>
#include <vector>

class CAmApp;
class uiModelDoc_c;
class hostCommandManager_c;

// An add-in object registered with the host.
struct addinRecord_s {
    int cookie;
    std::wstring clsid;
    IDispatch* object;  // the host holds a reference
    std::wstring callback;
};

// The host application's COM face, with its event source.
class QMLAPI hostApplication_c final : public IQmlApp, public IConnectionPointContainer, public IProvideClassInfo2 {
public:
    explicit hostApplication_c(CAmApp* app);
    ~hostApplication_c();
    hostApplication_c(const hostApplication_c&) = delete;
    hostApplication_c& operator=(const hostApplication_c&) = delete;

    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override { return m_refs > 1 ? --m_refs : 1; }  // lives with the application
    HRESULT GetTypeInfoCount(unsigned* c) override {
        if (c) *c = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(unsigned, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, const wchar_t**, unsigned, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, unsigned*) override {
        return E_NOTIMPL;
    }

    HRESULT RegisterAddinObject(const wchar_t* clsid, int flags, IDispatch* object, int* cookie) override;
    HRESULT SetAddinCallback(int cookie, const wchar_t* methodName) override;
    HRESULT GetCommandManager(int cookie, ICommandManager** out) override;
    HRESULT GetFirstDocument(IUnknown** out) override;
    HRESULT GetActiveDocument(IQmlDoc** out) override;
    HRESULT GetOpenDocuments(IEnumQmlDocs** out) override;
    HRESULT GetOpenDocumentByName(const wchar_t* fileName, IQmlDoc** out) override;

    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** cp) override;
    HRESULT GetGUID(uint32_t kind, GUID* out) override;

    comEventSource_c& events() { return m_events; }
    const std::vector<addinRecord_s>& addins() const { return m_addins; }
    // Calls a method of the first registered add-in object by name; answers
    // the HRESULT and the result.
    HRESULT callAddin(const wchar_t* method, VARIANT* result, VARIANT* args = nullptr, unsigned argCount = 0);
    // Releases the host's references to add-in objects.
    void releaseAddins();
    hostCommandManager_c* commandManager() const { return m_cmdMgr; }
    // Test hook: the host answers no command manager.
    void setCommandManagerAvailable(bool on) { m_cmdMgrAvailable = on; }

private:
    CAmApp* m_app;
    ULONG m_refs = 1;
    comEventSource_c m_events;
    std::vector<addinRecord_s> m_addins;
    int m_nextCookie = 1;
    hostCommandManager_c* m_cmdMgr;
    bool m_cmdMgrAvailable = true;
};
