#pragma once
#include "com/variant.h"

#include <vector>

struct IConnectionPoint : IUnknown {
    virtual HRESULT GetConnectionInterface(IID* iid) = 0;
    virtual HRESULT Advise(IUnknown* sink, uint32_t* cookie) = 0;
    virtual HRESULT Unadvise(uint32_t cookie) = 0;

protected:
    ~IConnectionPoint() = default;
};

struct IConnectionPointContainer : IUnknown {
    virtual HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** cp) = 0;

protected:
    ~IConnectionPointContainer() = default;
};

constexpr uint32_t GUIDKIND_DEFAULT_SOURCE_DISP_IID = 1;

struct IProvideClassInfo2 : IUnknown {
    virtual HRESULT GetGUID(uint32_t kind, GUID* out) = 0;

protected:
    ~IProvideClassInfo2() = default;
};

// A host object's connection point for its default event interface. The
// owner forwards its reference counting to it through `owner`.
class QMLAPI comEventSource_c : public IConnectionPoint {
public:
    comEventSource_c(IUnknown* owner, const IID& eventIid) : m_owner(owner), m_iid(eventIid) {}
    ~comEventSource_c();
    comEventSource_c(const comEventSource_c&) = delete;
    comEventSource_c& operator=(const comEventSource_c&) = delete;

    HRESULT QueryInterface(REFIID iid, void** out) override;
    ULONG AddRef() override { return m_owner->AddRef(); }
    ULONG Release() override { return m_owner->Release(); }
    HRESULT GetConnectionInterface(IID* iid) override {
        *iid = m_iid;
        return S_OK;
    }
    HRESULT Advise(IUnknown* sink, uint32_t* cookie) override;
    HRESULT Unadvise(uint32_t cookie) override;

    // Calls every advised sink's Invoke with the dispatch id and the
    // arguments (natural order). Answers the number of sinks reached.
    int fire(DISPID id, const std::vector<CComVariant>& args = {});
    int sinkCount() const { return static_cast<int>(m_sinks.size()); }
    // What a host object's container and class information answer for its
    // one event interface.
    HRESULT findConnectionPoint(REFIID iid, IConnectionPoint** cp);
    HRESULT defaultSourceGuid(uint32_t kind, GUID* out) const;
    const IID& iid() const { return m_iid; }

private:
    struct sink_s {
        uint32_t cookie;
        IDispatch* disp;
    };
    IUnknown* m_owner;
    IID m_iid;
    std::vector<sink_s> m_sinks;
    uint32_t m_next = 1;
};
