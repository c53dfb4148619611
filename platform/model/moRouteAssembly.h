#pragma once
#include "model/moAssembly.h"

class moFabricatedRoute_c;

// A route sub-assembly: an assembly that holds one route object.
class QMLAPI moRouteAssembly_c : public moAssembly_c {
    DECLARE_DYNAMIC(moRouteAssembly_c)
public:
    moRouteAssembly_c() = default;
    moRouteAssembly_c(const CString& name, int a, int b) : m_name(name), m_arg1(a), m_arg2(b) {}
    ~moRouteAssembly_c() override;

    const CString& name() const { return m_name; }
    int arg1() const { return m_arg1; }
    int arg2() const { return m_arg2; }
    // The route object, null when the assembly has lost it.
    moFabricatedRoute_c* getRoute() const { return m_route; }
    // Takes ownership.
    void setRoute(moFabricatedRoute_c* r);
    // The host's text of the route sub-assembly: empty for a route built
    // from components; a route assembly with a text takes no connection
    // points when its route starts.
    const CString& getRouteText() const { return m_text; }
    void setRouteText(const CString& t) { m_text = t; }

private:
    CString m_name;
    int m_arg1 = 0;
    int m_arg2 = 0;
    moFabricatedRoute_c* m_route = nullptr;
    CString m_text;
};

// Route-assembly test of the host.
QMLAPI int isRouteAssembly(const moModel_c* m);
