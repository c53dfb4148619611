#pragma once
#include "afx/CCmdTarget.h"
#include "com/connectionPoint.h"

// A generic sink: connects a host object's default event interface to this
// object's event table.
class CControlItem : public CCmdTarget {
public:
    CControlItem();
    ~CControlItem() override;
    // Connects to the source's default event interface; 0 when the source
    // has no class information or no connection points.
    int attach(IUnknown* source);
    virtual void detach();
    int isConnected() const { return m_connection != nullptr; }

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    // The nested IDispatch that the connection point calls.
    struct XEventHandler final : IDispatch {
        CControlItem* owner = nullptr;
        HRESULT QueryInterface(REFIID iid, void** out) override;
        ULONG AddRef() override;
        ULONG Release() override;
        HRESULT GetTypeInfoCount(unsigned* count) override;
        HRESULT GetTypeInfo(unsigned, LCID, ITypeInfo**) override;
        HRESULT GetIDsOfNames(REFIID, const wchar_t**, unsigned, LCID, DISPID*) override;
        HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result, EXCEPINFO* excep,
                       unsigned* argErr) override;
    };
    XEventHandler m_xEventHandler;
    IUnknown* m_source = nullptr;
    IConnectionPoint* m_connection = nullptr;
    uint32_t m_cookie = 0;
    IID m_sourceIid{};
};
