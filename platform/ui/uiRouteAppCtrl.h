#pragma once
#include "afx/CObject.h"

#include <vector>

class uiAssemblyDoc_c;
class moComponent_c;
class moConnectionPoint_c;

// The routing application of an assembly document: which route document is
// active (being edited) and whether routing or flattening is going on. The
// host makes one for an assembly document when the routing library gives the
// document its command map.
class QMLAPI uiRouteAppCtrl_c : public CObject {
    DECLARE_DYNAMIC(uiRouteAppCtrl_c)
public:
    explicit uiRouteAppCtrl_c(uiAssemblyDoc_c* doc) : m_doc(doc) {}
    ~uiRouteAppCtrl_c() override;
    uiRouteAppCtrl_c(const uiRouteAppCtrl_c&) = delete;
    uiRouteAppCtrl_c& operator=(const uiRouteAppCtrl_c&) = delete;

    uiAssemblyDoc_c* getDocument() const { return m_doc; }
    // The active route document (a uiRouteFab_c of the routing library), or
    // null. It is also the document's uiAssemblyDoc_c::getActiveRoute.
    uiAssemblyDoc_c* getActiveRoute() const { return m_active; }
    // Makes a route document the active one (null: none). With own 1 the
    // controller keeps the document and frees it when the controller goes;
    // a document handed over twice is kept once. Logged as
    // "active route set <title>" or "active route set none".
    void setActiveRoute(uiAssemblyDoc_c* route, int own);
    // Leaves the active route: the document has no active route afterwards.
    // The route document itself stays where it is owned. Logged as "active
    // route removed" when there was one.
    void removeActiveRoute(int a, int b);
    // Whether a route is being edited (routing) or flattened; logged on change.
    void setAmRouting(int on);
    int isAmRouting() const { return m_routing; }
    void setAmFlattening(int on);
    int isAmFlattening() const { return m_flattening; }
    // Forgets (without freeing) a route document that is being destroyed.
    void forgetRoute(uiAssemblyDoc_c* route);
    // Starts a route at a connection point of a component of the document's
    // model, as dropping the component with routing on does (the route
    // sub-assembly from the routing library's route assembly template, the
    // route's type and diameter those of the point). Logged as "route start
    // at connection point answered <n>"; 1 started.
    int OnRouteStartAtConnPoint(moConnectionPoint_c* cp, moComponent_c* comp, int);
    // Whether a route may be started in the document (the int is the
    // host's): 1 unless a test sets another answer.
    int acceptsDocument(uiAssemblyDoc_c* doc, int) const { return doc ? m_accepts : 0; }
    void setAcceptsDocuments(int v) { m_accepts = v; }

private:
    uiAssemblyDoc_c* m_doc;
    uiAssemblyDoc_c* m_active = nullptr;
    std::vector<uiAssemblyDoc_c*> m_owned;  // route documents the controller frees
    int m_routing = 0;
    int m_flattening = 0;
    int m_accepts = 1;
};
